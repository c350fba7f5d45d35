#include "dialogs/ciftextedit.h"

#include <QContextMenuEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>

cifTextEdit::cifTextEdit(QWidget *parent) : QTextEdit(parent), cifFromHtm(parent) {}

void cifTextEdit::setCifMenu(QMenu *menu)
{
    popupMenu = menu;
}

void cifTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu works on the data name at the cursor: a click without a
    // selection moves the cursor there first, a selection stays as it is.
    if (!textCursor().hasSelection())
        setTextCursor(cursorForPosition(event->pos()));
    emit showCifPopup();
    event->accept();
}

void cifTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasHtml() && !source->hasText())
        return;
    const QString coded = findreplaceUnicode(source->text());
    // Whatever CIF cannot hold becomes "?", and the text ends at a NUL.
    const QString latin = QString::fromLatin1(coded.toLatin1().constData());
    textCursor().insertFragment(QTextDocumentFragment::fromPlainText(latin));
    ensureCursorVisible();
}
