// Pasting into the preprint and inserting symbols: what the clipboard or
// the symbol picker gives goes into a text frame of the paper and is handed
// on to the CIF; a symbol chosen while the CIF pane was in use goes into
// the CIF as CIF markup.
#include "app/cifedit.h"

#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QRegExp>
#include <QTextCursor>
#include <QTextFrame>

bool cifedit::symbolFrame(QTextFrame *frame) const
{
    if (!frame)
        return false;
    for (QTextFrame *candidate :
         {titleFrame, titleFootnoteFrame, keywordsFrame, acknowledgementsFrame, synopsisFrame, abstractFrame,
          commentFrame, exptlPrepFrame, exptlRefinementFrame, referencesFrame, figuresFrame, synthesisFrame,
          refinementDetailsFrame, manuscriptTextFrame, relatedLitFrame}) {
        if (candidate && candidate == frame)
            return true;
    }
    // The blocks' own text frames, the body sections among them.
    for (const Cifblock &block : qAsConst(datablocks)) {
        if (block.frame5 && block.frame5 == frame)
            return true;
        for (const CifHtmFrame &named : block.frames) {
            if (named.frame == frame)
                return true;
        }
    }
    return false;
}

void cifedit::trackFocusedPane()
{
    // The pane the author worked in last: the symbol picker takes the focus
    // from it, so its symbol goes to the pane recorded here.
    for (QTextEdit *pane : {static_cast<QTextEdit *>(textEdit), static_cast<QTextEdit *>(textEditV)}) {
        connect(pane, &QTextEdit::cursorPositionChanged, this, [this, pane]() {
            if (pane->hasFocus())
                lastFocusedPane = pane;
        });
    }
}

void cifedit::specialPasteHtm()
{
    if (!preprintPasteAllowed())
        return;
    takePlaceholder();
    updatesSuspended = true;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const QMimeData *data = QApplication::clipboard()->mimeData();
    bool asText = true;
    if (data && data->hasHtml()) {
        static const QRegExp document(QStringLiteral("<(HTML|html|HEAD|head|BODY|body|!--StartFragment)"));
        static const QRegExp table(QStringLiteral("<(TABLE|table)[^>]*>"));
        static const QRegExp equation(QStringLiteral("<img[^>]+src=[^>]+(object_\\d+_tex)\\.[^>]+>"));
        const QString html = data->html();
        QTextFrame *frame = textEditV->textCursor().currentFrame();
        const bool equationsAllowed =
            frame && (frame == commentFrame || frame == exptlPrepFrame || frame == exptlRefinementFrame);
        if (document.indexIn(html) != -1) {
            if (table.indexIn(html) != -1) {
                logmsg(tr("Html on clipboard contains tables - pasting as text"), 1);
                logmsg(tr("Try using the table wizard to import tables"), 2);
            } else if (equation.indexIn(html) != -1 && !equationsAllowed) {
                logmsg(tr("Html on clipboard contains equation objects that are only permitted in the comment "
                          "and experimental details sections"),
                       2);
            } else {
                // The clipboard itself is not logged: it may hold anything.
                updatesSuspended = false;
                textEditV->paste();
                asText = false;
            }
        }
    }
    // Text goes in as text: "<" and "&" stay the characters they are.
    if (asText && data && data->hasText()) {
        updatesSuspended = false;
        textEditV->insertPlainText(data->text());
    }
    updatesSuspended = false;
    QApplication::restoreOverrideCursor();
}

void cifedit::insertSymbol(QString html)
{
    if (lastFocusedPane && lastFocusedPane != textEditV) {
        if (currentFile.isEmpty())
            return;
        textEdit->insertPlainText(htmToCifTranslation(html, symbolFont));
        // The preprint follows at once, although the picker has the focus.
        keystrokeMirrored = false;
        forcedCursorUpdate = true;
        textEdit_cursorPositionChanged();
        forcedCursorUpdate = false;
        return;
    }
    if (!textEditV->selectionReplaceable() || textEditV->isReadOnly() ||
        !symbolFrame(textEditV->textCursor().currentFrame()))
        return;
    takePlaceholder();
    textEditV->insertHtml(guardedPage(html, pageGuard::Exit::Pane));
    updatesSuspended = false;
    keystrokeMirrored = false;
    forcePreprintSync = true;
    textEditV_cursorPositionChanged();
    forcePreprintSync = false;
}
