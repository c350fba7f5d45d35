#include "dialogs/htmtextedit.h"

#include "common/pagepicture.h"
#include "common/pagestylesheet.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QRegExp>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QToolTip>

bool htmTextEdit::editingKey(const QKeyEvent *event)
{
    for (const QKeySequence::StandardKey edit :
         {QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Delete, QKeySequence::DeleteStartOfWord,
          QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine,
          QKeySequence::InsertParagraphSeparator, QKeySequence::InsertLineSeparator}) {
        if (event->matches(edit))
            return true;
    }
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    const QString text = event->text();
    return !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\t'));
}

htmTextEdit::htmTextEdit(QWidget *parent) : QTextEdit(parent)
{
    setMouseTracking(true);
    // Lines break between words only. Breaking a word that is wider than
    // the pane makes the text layout search the rest of the word again for
    // every line: a CIF value of a megabyte without a blank would take
    // hours to show. Such a word runs past the pane's edge instead.
    setWordWrapMode(QTextOption::WordWrap);
}

void htmTextEdit::setHtmMenu(QMenu *menu)
{
    popupMenu = menu;
}

bool htmTextEdit::selectionWithinOneFrame(const QTextCursor &cursor)
{
    if (!cursor.hasSelection())
        return true;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QTextCursor first(cursor.document());
    first.setPosition(start);
    QTextCursor last(cursor.document());
    last.setPosition(end);
    QTextFrame *frame = first.currentFrame();
    if (frame != last.currentFrame())
        return false;
    for (const QTextFrame *child : frame->childFrames()) {
        // A frame that holds no position at all loses nothing: inserting
        // HTML with a picture (a unit space, say) leaves one behind.
        if (child->firstPosition() > child->lastPosition())
            continue;
        if (child->firstPosition() > start && child->lastPosition() < end)
            return false;
    }
    return true;
}

bool htmTextEdit::selectionReplaceable()
{
    if (selectionWithinOneFrame(textCursor()))
        return true;
    emit editRefused();
    return false;
}

void htmTextEdit::keyPressEvent(QKeyEvent *event)
{
    // Select All takes the text of the frame under the cursor: the whole
    // page typed over would take every section with it.
    if (event->matches(QKeySequence::SelectAll)) {
        QTextCursor all(document());
        if (!selectAllRange || !selectAllRange(textCursor(), &all)) {
            QTextFrame *frame = textCursor().currentFrame();
            all.setPosition(frame->firstPosition());
            all.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
        }
        setTextCursor(all);
        event->accept();
        return;
    }
    if (!isReadOnly() && editingKey(event) && !selectionReplaceable()) {
        event->accept();
        return;
    }
    emit keyPressed(event);
    QTextEdit::keyPressEvent(event);
}

void htmTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!isReadOnly() && !event->commitString().isEmpty() && !selectionReplaceable()) {
        event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

void htmTextEdit::dropEvent(QDropEvent *event)
{
    // A drop within the pane moves the selection: its place is emptied.
    if (!isReadOnly() && (event->source() == this || event->source() == viewport()) &&
        event->dropAction() == Qt::MoveAction && !selectionReplaceable()) {
        event->ignore();
        return;
    }
    QTextEdit::dropEvent(event);
}

void htmTextEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit htmDoubleClicked();
    QTextEdit::mouseDoubleClickEvent(event);
}

void htmTextEdit::mouseMoveEvent(QMouseEvent *event)
{
    const QString href = anchorAt(event->pos());
    if (!href.isEmpty()) {
        viewport()->setCursor(Qt::PointingHandCursor);
        emit anchorMouseover(event->globalPos(), href);
    } else {
        QToolTip::showText(QPoint(0, 0), QString());
        viewport()->setCursor(Qt::IBeamCursor);
    }
    QTextEdit::mouseMoveEvent(event);
}

void htmTextEdit::mouseReleaseEvent(QMouseEvent *event)
{
    const QString href = anchorAt(event->pos());
    if (!href.isEmpty())
        emit anchorClicked(event->globalPos(), href);
    QTextEdit::mouseReleaseEvent(event);
}

void htmTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (!textCursor().hasSelection())
        setTextCursor(cursorForPosition(event->pos()));
    emit showHtmPopup();
    event->accept();
}

QMimeData *htmTextEdit::createMimeDataFromSelection() const
{
    // The selection's cursor moves along with what is written inside it.
    const QTextCursor selection = textCursor();
    fillBetween(selection.selectionStart(), selection.selectionEnd());
    return QTextEdit::createMimeDataFromSelection();
}

void htmTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !selectionReplaceable())
        return;
    if (source->hasHtml()) {
        static const QRegExp wholeFragment(QStringLiteral("<(HTML|html|HEAD|head|BODY|body|!--StartFragment)"));
        static const QRegExp table(QStringLiteral("<(TABLE|table)[^>]*>"));
        const QString html = source->html();
        if (wholeFragment.indexIn(html) != -1 && table.indexIn(html) == -1) {
            insertHtml(guardHtml ? guardHtml(html) : html);
            return;
        }
    }
    // Markup written in the text takes effect; line breaks fold into blanks.
    if (source->hasText())
        insertHtml(guardHtml ? guardHtml(source->text()) : source->text());
}

QVariant htmTextEdit::loadResource(int type, const QUrl &name)
{
    // Every resource gets a value here: given none, the pane's document
    // opens the name itself, in the working folder (the opened CIF's, where
    // a FIFO would keep the window waiting for ever). An empty one is no
    // null value, which would count as none.
    const QVariant nothing(QByteArray(""));
    if (type == QTextDocument::StyleSheetResource) {
        const QString sheet = pageStyleSheet::read(name);
        return sheet.isEmpty() ? nothing : QVariant(sheet);
    }
    if (type != QTextDocument::ImageResource)
        return nothing;
    // Left without a value, the document would read the name itself, from
    // the working folder or wherever it leads: a refused picture gets the
    // mark of a missing one.
    const QImage picture = pagePicture::read(name, pictureFolder);
    return QPixmap::fromImage(picture.isNull() ? pagePicture::missingMark() : picture);
}
