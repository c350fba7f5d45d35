// The character formatting commands of the preprint: subscript, superscript,
// in-line script, italic and bold on the preprint's selection. A symbol
// shown as an image takes the image of its raised or lowered form instead.
// Each command hands the changed frame on to the CIF once it is done.
#include "app/cifedit.h"

#include "dialogs/htmtextedit.h"

#include <QTextCursor>
#include <QTextDocumentFragment>

bool cifedit::preprintFormattingAllowed(const QString &description)
{
    // Without a CIF the command only says what it would do; while the
    // preprint shows the reference check, why it cannot act.
    if (currentFile.isEmpty()) {
        explain(description);
        return false;
    }
    if (refusedForReferenceCheck())
        return false;
    return !mmCifView && !comparisonTableView && preprintEditable && textEditV->hasFocus();
}

QString cifedit::scriptedSymbolHtml(QString html, QTextCharFormat::VerticalAlignment alignment)
{
    switch (alignment) {
    case QTextCharFormat::AlignSubScript:
        html = findreplace(html, QStringLiteral("/symbols/sup/"), QStringLiteral("/symbols/sub/"));
        html = findreplaceRex(html, QStringLiteral("/symbols/(?!sub/)"), QStringLiteral("/symbols/sub/"), 1);
        break;
    case QTextCharFormat::AlignSuperScript:
        html = findreplace(html, QStringLiteral("/symbols/sub/"), QStringLiteral("/symbols/sup/"));
        html = findreplaceRex(html, QStringLiteral("/symbols/(?!sup/)"), QStringLiteral("/symbols/sup/"), 1);
        break;
    default:
        html = findreplace(html, QStringLiteral("/symbols/sup/"), QStringLiteral("/symbols/"));
        html = findreplace(html, QStringLiteral("/symbols/sub/"), QStringLiteral("/symbols/"));
        break;
    }
    return html;
}

void cifedit::scriptSelection(QTextCharFormat::VerticalAlignment alignment, const QString &description)
{
    updatesSuspended = true;
    if (!preprintFormattingAllowed(description) || !textEditV->textCursor().hasSelection()) {
        updatesSuspended = false;
        return;
    }
    QTextCharFormat format;
    format.setVerticalAlignment(alignment);
    // One character at a time, the end read again at each step: a symbol
    // put back as a fragment may change the length of the selection. The
    // cursor moves this makes hand nothing over; the frame goes once, at the end.
    const bool guard = htmInsertGuard;
    htmInsertGuard = true;
    const int start = textEditV->textCursor().selectionStart();
    int position = start;
    while (position < textEditV->textCursor().selectionEnd()) {
        QTextCursor character(textEditV->document());
        character.setPosition(position);
        character.setPosition(position + 1, QTextCursor::KeepAnchor);
        const QString html = character.selection().toHtml();
        if (!html.contains(QLatin1String("/symbols/"))) {
            character.mergeCharFormat(format);
        } else {
            character.insertFragment(paneFragment(scriptedSymbolHtml(html, alignment)));
            // Keep the selection over the changed text.
            QTextCursor selection = textEditV->textCursor();
            if (selection.selectionEnd() < character.position()) {
                selection.setPosition(selection.selectionStart());
                selection.setPosition(character.position(), QTextCursor::KeepAnchor);
                textEditV->setTextCursor(selection);
            }
        }
        ++position;
    }
    htmInsertGuard = guard;
    preprintContentsChange(start, position - start, position - start);
    keystrokeMirrored = false;
    updatesSuspended = false;
    textEditV_cursorPositionChanged();
}

void cifedit::subscriptA_activated()
{
    scriptSelection(QTextCharFormat::AlignSubScript, tr("Make selected text subscript in preprint"));
}

void cifedit::superscriptA_activated()
{
    scriptSelection(QTextCharFormat::AlignSuperScript, tr("Make selected text superscript in preprint"));
}

void cifedit::normalscriptA_activated()
{
    scriptSelection(QTextCharFormat::AlignNormal, tr("Align selected text normally in preprint"));
}

void cifedit::italicAction_activated()
{
    if (!preprintFormattingAllowed(tr("Make selected text italic in preprint")))
        return;
    textEditV->setFontItalic(!textEditV->fontItalic());
    keystrokeMirrored = false;
    textEditV_cursorPositionChanged();
}

void cifedit::boldAction_activated()
{
    if (!preprintFormattingAllowed(tr("Make selected text bold in preprint")))
        return;
    textEditV->setFontWeight(textEditV->fontWeight() == 75 ? 50 : 75);
    keystrokeMirrored = false;
    textEditV_cursorPositionChanged();
}
