#include "dialogs/ciftextedit.h"

#include "dialogs/ciflinelayout.h"

#include <QContextMenuEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

cifTextEdit::cifTextEdit(QWidget *parent) : QTextEdit(parent), cifFromHtm(parent)
{
    installLineLayout();
}

void cifTextEdit::setDocument(QTextDocument *document)
{
    QTextEdit::setDocument(document);
    installLineLayout();
}

// A CIF is plain, unwrapped text of often several hundred thousand lines:
// the line layout keeps typing in it as quick as in a short one.
void cifTextEdit::installLineLayout()
{
    QTextDocument *text = document();
    if (qobject_cast<cifLineLayout *>(text->documentLayout()))
        return;
    auto *layout = new cifLineLayout(text);
    layout->setPaintDevice(viewport());
    text->setDocumentLayout(layout);
}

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
    // The conversion writes what the CIF's version has no code for as its
    // numeric code and says so in the log.
    const QString coded = findreplaceUnicode(source->text());
    textCursor().insertFragment(QTextDocumentFragment::fromPlainText(coded));
    ensureCursorVisible();
}
