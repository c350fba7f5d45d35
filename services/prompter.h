#ifndef KESTROW_SERVICES_PROMPTER_H
#define KESTROW_SERVICES_PROMPTER_H

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QDialog;
class QProgressDialog;
class QWidget;

// Every modal question, message box, file dialog and modal run of a dialog
// of the program goes through the prompter in use, so that tests can answer
// them without a person and nothing ever waits on a screen nobody sees.
// The base class asks the user with Qt's own dialogs; a test installs a
// derived prompter that answers from a script.
class prompter
{
public:
    virtual ~prompter();

    // The prompter in use: the installed one, else the interactive one.
    static prompter *instance();
    // Makes replacement (not owned; null restores the interactive one) the
    // prompter in use.
    static void install(prompter *replacement);

    // A message box with the given buttons, left to right; returns the index
    // of the button chosen, or escapeIndex when the box is closed or escaped.
    virtual int ask(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                    const QStringList &buttons, int defaultIndex, int escapeIndex);
    // A file to open or to save under; empty when the dialog is cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter);
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &start,
                                 const QString &filter);
    // Runs the dialog modally and returns its result code.
    virtual int exec(QDialog *dialog);
    // Shows at once the progress dialog of work that goes on meanwhile: the
    // work sets its value, lets events run and stops once it is cancelled.
    virtual void showProgress(QProgressDialog *dialog);

    // Forms of ask: a warning with one OK button, and a question answered Yes
    // (true) or No.
    void warning(QWidget *parent, const QString &title, const QString &text);
    bool yesNo(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text);
};

#endif
