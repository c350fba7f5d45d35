#ifndef KESTROW_SERVICES_LINEEDIT_H
#define KESTROW_SERVICES_LINEEDIT_H

#include <QLineEdit>
#include <QString>

// A one-line field that gives back its last accepted text when the user
// leaves it with an entry its validator does not accept.
class LineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit LineEdit(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private slots:
    void handleReturnPressed();

private:
    QString savedText;
};

#endif
