#include "trovauthors/reflogtextedit.h"

#include "trovauthors/findrepform.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>

reflogTextEdit::reflogTextEdit(QWidget *parent) : QTextEdit(parent)
{
    findAction = new QAction(QStringLiteral("Find..."), this);
    findAction->setShortcut(QKeySequence::Find);
    findAction->setStatusTip(QStringLiteral("Find/replace"));
    connect(findAction, &QAction::triggered, this, &reflogTextEdit::findreplace);
    addAction(findAction);
}

void reflogTextEdit::findreplace()
{
    const QString selected = textCursor().selectedText();
    if (!dialog)
        dialog = new trovauthors::findRepForm(this, selected, this);
    else if (!selected.isEmpty())
        dialog->setFindText(selected);
    dialog->show();
}

void reflogTextEdit::closeEvent(QCloseEvent *event)
{
    if (dialog)
        dialog->close();
    event->accept();
}

void reflogTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->addAction(findAction);
    menu->exec(event->globalPos());
    delete menu;
}
