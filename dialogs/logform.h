#ifndef KESTROW_DIALOGS_LOGFORM_H
#define KESTROW_DIALOGS_LOGFORM_H

#include <QDialog>
#include <QString>
#include <QTextCharFormat>

class QTextEdit;

// The log window: HTML messages in a read-only view whose links jump to
// places in the CIF pane.
class logForm : public QDialog
{
    Q_OBJECT

public:
    explicit logForm(QWidget *parent = nullptr);

    // Appends the message as a new paragraph and keeps it in view.
    void addMessage(const QString &message);

    // Everything logged so far, each message followed by "<br>".
    QString logText() const { return storedLog; }

signals:
    void logchanged();

private:
    QTextEdit *view;
    QTextCharFormat defaultFormat;
    QString storedLog;
};

#endif
