// Following the cursor of the preprint pane: on every move the pane is made
// editable only inside the paper's own texts, the CIF item that the frame or
// link under the cursor shows is selected in the CIF, missing items are
// offered, and an edited frame goes to the background converter.
#include "app/cifedit.h"

#include "convert/hcthread.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QRegExp>
#include <QStatusBar>
#include <QTextFrame>
#include <QWhatsThis>

namespace
{

const QString anyBlock = QStringLiteral("BRELK");

// The href of the link under the cursor, else its anchor name.
QString linkAt(const QTextCursor &cursor)
{
    const QTextCharFormat format = cursor.charFormat();
    if (!format.anchorHref().isEmpty())
        return format.anchorHref();
    return format.anchorNames().value(0);
}

} // namespace

void cifedit::setPreprintReadOnly(bool readOnly)
{
    textEditV->setReadOnly(readOnly);
}

bool cifedit::selectCifItem(const QString &block, const QString &dataName)
{
    const int position = findDataname(block, dataName);
    if (position < 0)
        return false;
    gotoCifPosNumber(position);
    return true;
}

void cifedit::textEditV_cursorPositionChanged()
{
    if (currentFile.isEmpty() || cifClosed || preprintBusy || htmInsertGuard)
        return;
    if (!textEditV->hasFocus() && !forcePreprintSync)
        return;
    const QTextCursor cursor = textEditV->textCursor();
    QTextFrame *frame = cursor.currentFrame();
    lookupRefAction->setEnabled(false);
    if (updatesSuspended)
        logmsg(QStringLiteral("NOTE: CIF updates suspended - see log"), 1);
    // Edits of frames the cursor has left go over now; the frame under the
    // cursor is handed over by its own rule below.
    if (navigationMode != 6) {
        const QList<QPointer<QTextFrame>> edited = editedFrames;
        for (const QPointer<QTextFrame> &changed : edited) {
            bool around = false;
            for (QTextFrame *up = frame; up && !around; up = up->parentFrame())
                around = up == changed;
            for (QTextFrame *up = changed; up && !around; up = up->parentFrame())
                around = up == frame;
            if (changed && !around)
                handOverFrame(changed);
        }
    }

    const QString link = linkAt(cursor);
    if (mmCifView && !link.isEmpty()) {
        statusBar()->showMessage(link);
        const QStringList words = link.split(QLatin1Char(' '));
        if (words.value(0) == QLatin1String("mmCifINFO")) {
            showMmCifInfo(words.value(1));
            return;
        }
    }
    const QString lowerLink = link.toLower();
    if (lowerLink == QLatin1String("readonly") || link.startsWith(QLatin1String("launchKestrowJmol")))
        return setPreprintReadOnly(true);
    if (lowerLink == QLatin1String("figlink")) {
        if (figureList.isEmpty())
            figureList = getFigs(currentFile, 0);
        else
            getFigCaptions(&figureList);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        writeFigs(QString());
        QApplication::restoreOverrideCursor();
        return setPreprintReadOnly(true);
    }

    lastPreprintPosition = cursor.position();
    if (!frame || !frame->parentFrame())
        return setPreprintReadOnly(true);
    // An image of a figure or scheme is not text to edit.
    QList<CifGraphic> *images = nullptr;
    int graphic = 0;
    int image = 0;
    if (imageAtCursor(false, &images, &graphic, &image))
        return setPreprintReadOnly(true);
    QVariant cifName = frame->property("cifName");
    if (!cifName.isValid())
        cifName = frame->parentFrame()->property("cifName");
    if (cifName.toString() == QLatin1String("_kestrow_funding_html")) {
        getFundingData();
        return setPreprintReadOnly(true);
    }

    const bool writeBack = preprintEditable && !updatesSuspended;
    QString block;
    QString dataName;
    QTextFrame *shown = nullptr;
    if ((modeCPlus || modeCE || modeEE || modeCB || mmCifView) &&
        blockFrameOf(frame, true, &block, &dataName, &shown)) {
        if (mmCifView) {
            setPreprintReadOnly(true);
            if (!link.isEmpty()) {
                statusBar()->showMessage(link);
                block = link.section(QLatin1Char(' '), 0, 0);
                dataName = link.section(QLatin1Char(' '), 1, 1);
            }
            if (selectCifItem(block, dataName))
                return;
        } else if (refCheckActive) {
            if (dataName.contains(QLatin1String("_publ_body_")))
                dataName = QStringLiteral("_publ_body_contents");
            selectCifItem(block, dataName);
            return;
        } else if (!writeBack || dataName == QLatin1String("_vexa_refine_instructions_details")) {
            // The refinement instructions are the refinement program's own
            // and are never written from the preprint.
            setPreprintReadOnly(true);
            if (frameEdited(shown)) {
                forgetEdits(shown);
                logmsg(tr("The preprint edit of %1 was not written into the CIF").arg(dataName), 1);
            }
            selectCifItem(block, dataName);
            return;
        } else {
            // "View preprint only" keeps the edit until the mode is left.
            setPreprintReadOnly(false);
            if (navigationMode != 6)
                handOverEdits(shown, block, dataName);
            return;
        }
    }

    // The fixed section frames: the innermost one around the cursor, unless
    // a selection reaches past both of its ends.
    QTextFrame *taken = nullptr;
    bool inside = false;
    for (QTextFrame *entry : qAsConst(sectionFrames)) {
        if (!entry || (entry != frame && entry != frame->parentFrame()))
            continue;
        if (!cursor.hasSelection() || cursor.selectionStart() >= entry->firstPosition() ||
            cursor.selectionEnd() <= entry->lastPosition()) {
            taken = entry;
            inside = true;
            continue;
        }
        QTextCursor cleared = cursor;
        cleared.clearSelection();
        textEditV->setTextCursor(cleared);
        taken = entry;
        inside = false;
        break;
    }

    if (navigationMode == 6) {
        // "View preprint only": the texts may be edited, nothing goes over.
        const QList<QTextFrame *> editable{titleFrame,       keywordsFrame,          synopsisFrame,
                                           abstractFrame,    commentFrame,           relatedLitFrame,
                                           manuscriptTextFrame, synthesisFrame,     refinementDetailsFrame,
                                           exptlPrepFrame,   bodyFrame,              exptlRefinementFrame,
                                           acknowledgementsFrame, referencesFrame,  figuresFrame};
        return setPreprintReadOnly(!(inside && taken && editable.contains(taken)));
    }
    if (!inside && !mmCifView)
        return setPreprintReadOnly(true);
    setPreprintReadOnly(false);
    if (refCheckActive && !link.isEmpty() && QRegExp(QStringLiteral("bbr[0-9][0-9][0-9]")).indexIn(link) == 0 &&
        selectCifItem(anyBlock, QStringLiteral("_publ_section_references")))
        return;
    if (comparisonTableView || mmCifView || !taken) {
        setPreprintReadOnly(true);
        keystrokeMirrored = false;
        return itemLinkPath(link);
    }
    fixedFrameRule(taken);
}

void cifedit::fixedFrameRule(QTextFrame *entry)
{
    if (entry == authorsFrame)
        return authorRule();
    if (entry == contactEmailFrame)
        return contactRule();
    const QString section = sectionDataName(entry);
    if (!section.isEmpty()) {
        sectionRule(entry, section);
        if (entry == referencesFrame)
            lookupRefAction->setEnabled(true);
        return;
    }
    QString block;
    QString dataName;
    if (entry == tablesFrame && blockFrameOf(textEditV->textCursor().currentFrame(), false, &block, &dataName)) {
        const bool writeBack = preprintEditable && !updatesSuspended;
        setPreprintReadOnly(!writeBack);
        handOverEdits(textEditV->textCursor().currentFrame(), block, dataName);
        if (!writeBack)
            selectCifItem(block, dataName);
        return;
    }
    // The computing details, the supplementary tables and every other frame
    // are generated: only their item links lead to the CIF.
    keystrokeMirrored = false;
    setPreprintReadOnly(true);
    itemLinkPath(linkAt(textEditV->textCursor()));
}

void cifedit::sectionRule(QTextFrame *entry, const QString &dataName)
{
    const bool writeBack = preprintEditable && !updatesSuspended;
    setPreprintReadOnly(!writeBack);
    handOverEdits(entry, anyBlock, dataName);
    if (!writeBack)
        selectCifItem(anyBlock, dataName);
}

void cifedit::handOverEdits(QTextFrame *section, const QString &block, const QString &dataName)
{
    const bool writeBack = preprintEditable && !updatesSuspended;
    // A key the key hook already copied into the CIF needs no conversion.
    if (writeBack && keystrokeMirrored) {
        keystrokeMirrored = false;
        forgetEdits(section);
        return;
    }
    if (!frameEdited(section))
        return;
    forgetEdits(section);
    if (!writeBack) {
        logmsg(tr("The preprint edit of %1 was not written into the CIF").arg(dataName), 1);
        return;
    }
    htmToCifWorker->startrun(frameHtmlForCif(section), symbolFont, block, dataName);
}

bool cifedit::blockFrameOf(QTextFrame *frame, bool parentToo, QString *block, QString *dataName,
                           QTextFrame **shown) const
{
    if (!frame)
        return false;
    for (const Cifblock &record : datablocks) {
        for (const CifHtmFrame &entry : record.frames) {
            if (entry.frame && (entry.frame == frame || (parentToo && entry.frame == frame->parentFrame()))) {
                *block = record.name;
                *dataName = entry.dataName;
                if (shown)
                    *shown = entry.frame;
                return true;
            }
        }
    }
    return false;
}

void cifedit::itemLinkPath(const QString &link)
{
    if (link.isEmpty())
        return;
    statusBar()->showMessage(link);
    QString block = link.section(QLatin1Char(' '), 0, 0);
    const QString dataName = link.section(QLatin1Char(' '), 1, 1);
    if (dataName.isEmpty())
        return;
    if (block.toUpper() != anyBlock) {
        for (const Cifblock &record : qAsConst(datablocks)) {
            if (record.name == block) {
                block = record.altName.isEmpty() ? record.name : record.altName;
                break;
            }
        }
    }
    QTextCursor found;
    const CifDataItem item = getDatavalue(block, dataName, 0, &found, 1);
    if (!found.isNull()) {
        if (followInCif || !(preprintEditable && !updatesSuspended))
            textEdit->setTextCursor(found);
        if (!refCheckActive && (item.value == QLatin1String("?") || item.value == QLatin1String(".")))
            requestItemInput(block, dataName);
        return;
    }
    if (refCheckActive)
        return;
    // An item the block lacks is added when the dictionary knows it as a
    // single item, so that the link leads somewhere to type its value.
    const dicDataItem definition = getDicData(dataName, QString());
    if (definition.foundName == QLatin1String("NOT FOUND") || definition.isList)
        return;
    const QTextCursor added = insertAfterDataLine(
        block, QStringLiteral("\n\n") + dataName + QStringLiteral("   ?\n#Added by Kestrow\n\n\n"));
    if (added.isNull())
        return;
    gotoCifPosNumber(added.selectionStart() + 2);
    logmsg(QStringLiteral("Added data item ") + dataName + QStringLiteral(" to data block ") + block, 1);
    requestItemInput(block, dataName);
}

void cifedit::showMmCifInfo(const QString &dataName)
{
    // The note of the section builder that owns the name lists the items it
    // prepared its value from.
    const QString block = firstBlockName();
    QString note = getmmCifItem(block, dataName, CifDataItem(), 0).note;
    note.replace(QLatin1String("##"), QLatin1String("<br>"));
    note.replace(QLatin1Char('#'), QLatin1String("<br>"));
    QWhatsThis::showText(QCursor::pos(),
                         QStringLiteral("<p><b>Data items extracted to prepare this item:</b></br>") + note +
                             QStringLiteral("</p>"));
}
