// Typing in the preprint: a plain character typed where the author goes on
// typing in a section text is put into the CIF at once, at the CIF place
// that matches the preprint cursor, so that the CIF keeps up with every key
// without a conversion of the whole frame. The frame is still converted
// when the cursor leaves it, which lays the item out anew.
#include "app/cifedit.h"

#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegExp>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>

namespace
{

// How many characters before both places must agree.
const int contextLength = 12;

// Line ends of the CIF and the blanks the preprint shows for them compare
// equal; so do the paragraph ends of the preprint.
QString comparable(QString text)
{
    for (QChar &character : text) {
        if (character == QLatin1Char('\n') || character == QChar::ParagraphSeparator ||
            character == QChar::LineSeparator || character == QChar::Nbsp)
            character = QLatin1Char(' ');
    }
    return text;
}

} // namespace

bool cifedit::keyCopyFrame(QTextFrame *frame) const
{
    if (!frame)
        return false;
    for (QTextFrame *candidate :
         {titleFrame, titleFootnoteFrame, keywordsFrame, synopsisFrame, abstractFrame, commentFrame, exptlPrepFrame,
          exptlRefinementFrame, acknowledgementsFrame, referencesFrame, figuresFrame}) {
        if (candidate && candidate == frame)
            return true;
    }
    return bodyFrame && frame->parentFrame() == bodyFrame;
}

bool cifedit::keyCopyPlace(QTextFrame *frame, int position)
{
    // The item the frame shows; a body section's cell lies in the body loop.
    QString block = QStringLiteral("BRELK");
    QString dataName = QStringLiteral("_publ_body_contents");
    if (!(bodyFrame && frame->parentFrame() == bodyFrame) && !frameItem(frame, &block, &dataName))
        return false;
    QTextCursor item;
    return selectEntireCifItem(block, dataName, &item) && position > item.selectionStart() &&
           position <= item.selectionEnd();
}

void cifedit::preprintEditRefused()
{
    QApplication::beep();
    statusBar()->showMessage(tr("The selection reaches beyond one section of the preprint: select within one "
                                "section to change it"),
                             5000);
}

void cifedit::takePlaceholder()
{
    QTextCursor cursor = textEditV->textCursor();
    if (cursor.hasSelection() || textEditV->isReadOnly())
        return;
    // A placeholder stands alone in its paragraph: a longer paragraph is not
    // read on every key.
    const QTextBlock paragraph = cursor.block();
    if (paragraph.length() > 40)
        return;
    const QString text = paragraph.text();
    for (const QString &placeholder :
         {QStringLiteral("Title (type here to add)"), QStringLiteral("(type here to add)")}) {
        if (text.trimmed() != placeholder)
            continue;
        const int start = paragraph.position() + text.indexOf(placeholder);
        cursor.setPosition(start);
        cursor.setPosition(start + placeholder.size(), QTextCursor::KeepAnchor);
        textEditV->setTextCursor(cursor);
        return;
    }
}

void cifedit::textEditVkeyEvent(QKeyEvent *event)
{
    if (cifClosed)
        return;
    // The placeholder of an empty section is the layout's: what the author
    // types takes its place.
    if (htmTextEdit::editingKey(event))
        takePlaceholder();
    // Nothing is logged here: a line for every key would bury the log.
    if (navigationMode == 6)
        return;
    keystrokeMirrored = false;
    const QTextCursor cursor = textEditV->textCursor();
    if (cursor.hasSelection() || cifWriteHold || updatesSuspended)
        return;
    lastKeyFrame = cursor.currentFrame();
    // Only typing that goes on at the recorded place is copied.
    if (cursor.position() != lastPreprintPosition) {
        lastPreprintPosition = cursor.position();
        return;
    }
    if (!keyCopyFrame(lastKeyFrame))
        return;
    static const QRegExp copied(QStringLiteral("[A-Za-z0-9\\!\"%\\[\\]\\{\\}\\<\\.,;:'#\\?/@&*\\(\\)\\-_=+ ]"));
    const QString text = event->text();
    if (text.size() != 1 || !copied.exactMatch(text))
        return;

    QTextCursor cif = followInCif ? textEdit->textCursor() : savedCifCursor;
    if (cif.isNull())
        return;
    // After a copied key the CIF cursor shows that key selected: the next
    // one goes after it, not in front of it.
    int at = cif.selectionStart();
    if (!lastKeyCopy.isNull() && cif.hasSelection() && cif.selectionEnd() == lastKeyCopy.position() &&
        cif.selectionEnd() - cif.selectionStart() == 1)
        at = cif.selectionEnd();
    // The CIF place must still be the preprint's: inside the frame's item,
    // with the same text before both. Otherwise the conversion of the frame
    // writes the key with the rest.
    QTextCursor before(textEditV->document());
    before.setPosition(cursor.position());
    before.setPosition(qMax(lastKeyFrame->firstPosition(), cursor.position() - contextLength), QTextCursor::KeepAnchor);
    const QString preprintBefore = comparable(before.selectedText());
    QTextCursor cifBefore(textEdit->document());
    cifBefore.setPosition(at);
    cifBefore.setPosition(qMax(0, at - preprintBefore.size()), QTextCursor::KeepAnchor);
    if (preprintBefore.isEmpty() || comparable(cifBefore.selectedText()) != preprintBefore ||
        !keyCopyPlace(lastKeyFrame, at))
        return;

    // An edit still waiting for the conversion (a deletion, say) would be
    // dropped with the copied key's hand-over: the key goes along with it.
    for (const QPointer<QTextFrame> &waiting : qAsConst(editedFrames)) {
        if (waiting)
            return;
    }

    QTextCursor insert(textEdit->document());
    insert.setPosition(at);
    const bool guard = cifInsertGuard;
    cifInsertGuard = true;
    insert.insertText(text);
    cifInsertGuard = guard;
    QTextCursor shown(textEdit->document());
    shown.setPosition(insert.position() - 1);
    shown.setPosition(insert.position(), QTextCursor::KeepAnchor);
    lastKeyCopy = insert;
    savedCifCursor = shown;
    if (followInCif) {
        cifInsertGuard = true;
        textEdit->setTextCursor(shown);
        cifInsertGuard = guard;
    }
    lastPreprintPosition = cursor.position() + 1;
    keystrokeMirrored = true;
    // A line grown past 80 characters is left to the conversion, which
    // wraps the item anew.
    const QTextBlock line = insert.block();
    if (insert.position() - line.position() > 80 || line.length() > 81)
        keystrokeMirrored = false;
}
