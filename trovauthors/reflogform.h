#ifndef KESTROW_TROVAUTHORS_REFLOGFORM_H
#define KESTROW_TROVAUTHORS_REFLOGFORM_H

#include <QDialog>

class reflogTextEdit;

// The reference checker's log window, "Reference parser": its messages in
// one editable pane with find and replace.
class reflogForm : public QDialog
{
    Q_OBJECT

public:
    explicit reflogForm(QWidget *parent = nullptr);
    reflogTextEdit *pane() const { return textEdit; }

public slots:
    void appendMessage(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    reflogTextEdit *textEdit;
};

#endif
