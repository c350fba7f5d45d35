/*
 * Routes prompts through instance() to one replaceable object, whose default methods run Qt's
 * dialogs. The methods that block hold a windowWork::scope, so inProgress() is true during the
 * nested event loop and whenDone() callbacks wait until it has returned. warning() and yesNo()
 * build on the virtual ask(), so an override of ask() answers them too.
 */
#include "services/prompter.h"

#include "services/windowwork.h"

#include <QDialog>
#include <QFileDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>

namespace
{

prompter *installedPrompter = nullptr;

} // namespace

prompter::~prompter() = default;

prompter *prompter::instance()
{
    static prompter interactive;
    return installedPrompter ? installedPrompter : &interactive;
}

void prompter::install(prompter *replacement)
{
    // Only the bare pointer is kept, so a replacement must be uninstalled before it is destroyed.
    installedPrompter = replacement;
}

// A modal run lets events in while the work that asked waits on the stack.
int prompter::ask(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                  const QStringList &buttons, int defaultIndex, int escapeIndex)
{
    const windowWork::scope asking;
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    QList<QPushButton *> added;
    for (const QString &label : buttons)
        added.append(box.addButton(label, QMessageBox::ActionRole));
    // An index outside the list, such as -1, sets no default button here.
    if (defaultIndex >= 0 && defaultIndex < added.size())
        box.setDefaultButton(added.at(defaultIndex));
    if (escapeIndex >= 0 && escapeIndex < added.size())
        box.setEscapeButton(added.at(escapeIndex));
    box.exec();
    // Buttons were appended in label order, so a position in added is the caller's index; a null
    // clickedButton() gives -1 and falls back to escapeIndex.
    const int chosen = added.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    return chosen == -1 ? escapeIndex : chosen;
}

QString prompter::openFileName(QWidget *parent, const QString &caption, const QString &folder,
                               const QString &filter)
{
    const windowWork::scope asking;
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString prompter::saveFileName(QWidget *parent, const QString &caption, const QString &start,
                               const QString &filter)
{
    const windowWork::scope asking;
    return QFileDialog::getSaveFileName(parent, caption, start, filter);
}

int prompter::exec(QDialog *dialog)
{
    const windowWork::scope asking;
    return dialog->exec();
}

void prompter::showProgress(QProgressDialog *dialog)
{
    dialog->setMinimumDuration(0);
    dialog->show();
}

void prompter::warning(QWidget *parent, const QString &title, const QString &text)
{
    ask(parent, QMessageBox::Warning, title, text, {QObject::tr("OK")}, 0, 0);
}

bool prompter::yesNo(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    // Yes is index 0 and the default; escaping returns 1, so a closed box counts as No.
    return ask(parent, icon, title, text, {QObject::tr("Yes"), QObject::tr("No")}, 0, 1) == 0;
}
