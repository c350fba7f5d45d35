// The editing commands of the two panes: cut, copy, paste, undo and redo act
// on the pane that has the focus; a paste into the CIF pane becomes CIF
// text with markup codes first. Also the printing of the CIF.
#include "app/cifedit.h"

#include "services/prompter.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "print/printedfile.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

void cifedit::ciffilePrint()
{
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintDialog dialog(&printer, this);
    if (prompter::instance()->exec(&dialog) == QDialog::Accepted)
        printedFile::asked(&printer, this, [this, &printer]() { textEdit->document()->print(&printer); });
}

void cifedit::editCutAction_activated()
{
    if (textEditV->hasFocus()) {
        if (textEditV->isReadOnly() || textEditV->selectionReplaceable())
            textEditV->cut();
    } else if (textEdit->hasFocus()) {
        textEdit->cut();
    }
}

void cifedit::editCopyAction_activated()
{
    if (textEditV->hasFocus())
        textEditV->copy();
    else if (textEdit->hasFocus())
        textEdit->copy();
}

void cifedit::undoAction()
{
    stepHistory(true);
}

void cifedit::redoAction()
{
    stepHistory(false);
}

void cifedit::stepHistory(bool undo)
{
    if (textEditV->hasFocus()) {
        QTextDocument *preprint = textEditV->document();
        // The preprint's own history holds the author's edits there since
        // the CIF last wrote into it; with none, the latest change came from
        // the CIF, and the step is the CIF's.
        if (!preprint->isUndoAvailable() && !preprint->isRedoAvailable())
            return stepCifHistory(undo, true);
        // The pane's own undo puts its cursor where the text changed. The
        // keys it took back were copied into the CIF as typed: that frame
        // goes over now, so the CIF loses them too without waiting for the
        // next key.
        undo ? textEditV->undo() : textEditV->redo();
        if (undo && takeBackAddedItem())
            return;
        handOverCursorFrame();
    } else if (textEdit->hasFocus()) {
        stepCifHistory(undo, false);
    }
}

void cifedit::stepCifHistory(bool undo, bool preprintFollows)
{
    // The pane's own undo puts the cursor where the text changed, so
    // that the preprint follows that item.
    updatesSuspended = cifUndoing = true;
    undo ? textEdit->undo() : textEdit->redo();
    updatesSuspended = cifUndoing = false;
    // From the CIF pane the update timer follows the cursor; from the
    // preprint the item is written at once.
    if (!preprintFollows || !preprintLive)
        return;
    const QScopedValueRollback<bool> following(preprintFollowsCif, true);
    if (comparisonTableView)
        updatePreprintB(1);
    else if (mmCifView)
        updatePreprintM(1);
    else
        updatePreprintC(1);
}

void cifedit::preprintStepAdded()
{
    // A change the CIF wrote into the preprint is no edit of the author's
    // there: taken back in the preprint alone, it would show a value the CIF
    // no longer holds. The preprint's history starts afresh after it, and
    // Undo in the preprint goes on through the CIF's history.
    if (textEditV->hasFocus() && !preprintFollowsCif)
        return;
    textEditV->document()->clearUndoRedoStacks();
    // No undo reaches back to the typing that added an item now.
    itemsAddedByTyping.clear();
}

void cifedit::handOverCursorFrame()
{
    keystrokeMirrored = false;
    forcePreprintSync = true;
    textEditV_cursorPositionChanged();
    forcePreprintSync = false;
}

bool cifedit::preprintPasteAllowed() const
{
    if (textEditV->isReadOnly() || currentFile.isEmpty() || mmCifView || refCheckActive || !preprintEditable)
        return false;
    // The paper's own text frames; tables, figures and author lists are generated.
    return symbolFrame(textEditV->textCursor().currentFrame());
}

void cifedit::editPasteAction_activated()
{
    if (!textEditV->hasFocus()) {
        if (textEdit->hasFocus())
            specialPasteCif();
        return;
    }
    if (textEditV->selectionReplaceable() && preprintPasteAllowed())
        specialPasteHtm();
}

QString cifedit::pastedCifText(QString text)
{
    // "~" and "^" are CIF's own sub- and superscript marks and a backslash
    // begins a CIF code: they pass the conversion untouched, so that codes
    // already in CIF form stay as they are, while the symbol codes that the
    // conversion writes keep their two backslashes ("\\times").
    // The pasted text ends at a NUL, before the conversion turns it into "?".
    const int nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    text.replace(QLatin1Char('~'), QLatin1String("#pasteTiLdE#"));
    text.replace(QLatin1Char('^'), QLatin1String("#pasteCiRcUmFlEx#"));
    text.replace(QLatin1Char('\\'), QLatin1String("#pasteBaCkSlAsH#"));
    text = htmToCifTranslation(text, symbolFont);
    text.replace(QLatin1String("#pasteTiLdE#"), QLatin1String("~"));
    text.replace(QLatin1String("#pasteCiRcUmFlEx#"), QLatin1String("^"));
    text.replace(QLatin1String("#pasteBaCkSlAsH#"), QLatin1String("\\"));
    // The conversion wrote what the CIF's version has no code for as its
    // numeric code and said so in the log.
    return text;
}

void cifedit::specialPasteCif()
{
    updatesSuspended = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QMimeData *data = clipboard->mimeData(QClipboard::Clipboard);
    const QString text = data && data->hasText() ? clipboard->text(QClipboard::Clipboard) : QString();
    if (!text.isEmpty()) {
        QTextCursor cursor = textEdit->textCursor();
        cursor.insertFragment(QTextDocumentFragment::fromPlainText(pastedCifText(text)));
        textEdit->setTextCursor(cursor);
    }
    QApplication::restoreOverrideCursor();
    updatesSuspended = false;
}
