// One complete preprint build: reset, layout, sections, the one dated line
// that records a first full-formatting build, the live or read-only outcome
// and the journal style recorded in the CIF; the rebuild in the current
// style; and the empty preprint of a CIF with no paper to show.
#include "app/cifedit.h"

#include "app/geometryslices.h"
#include "app/tablerows.h"

#include "services/prompter.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

namespace
{

const QString formattedMarker = QStringLiteral("# Formatted by Kestrow");

} // namespace

QString cifedit::currentModeCode() const
{
    const struct {
        bool set;
        const char *code;
    } modes[] = {{modeCPlus, "C+"}, {modeE, "E"}, {modeCE, "CE"}, {modeEE, "EE"}, {modeEX, "EX"}, {modeCB, "CB"}};
    for (const auto &mode : modes) {
        if (mode.set)
            return QLatin1String(mode.code);
    }
    return QStringLiteral("C");
}

void cifedit::buildCPreprint(const QString &mode, const QString &formattingOption)
{
    bodyRowMarker = -1;
    bodyCountMarker = -1;
    bodyLoopSize = -1;
    modeE = modeCPlus = modeCE = modeCB = modeEE = modeEX = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    preprintBusy = true;
    followInCif = followInPreprint = mmCifView = comparisonTableView = preprintLive = false;
    updatesSuspended = exportMode = exportSymbolImages = mismatchedMarkup = itemRemovedByEdit = false;
    unclosedMarks.clear();
    if (citationTagsShown) {
        removeBbrTags();
        citationTagsShown = false;
    }
    refCheckActive = false;

    if (!currentFile.isEmpty()) {
        const struct {
            const char *code;
            bool *flag;
            QAction *action;
        } modes[] = {{"C+", &modeCPlus, zunaCActionS}, {"E", &modeE, zunaEAction},  {"CE", &modeCE, zunaCEAction},
                     {"EE", &modeEE, zunaEEAction},    {"EX", &modeEX, zunaXAction}, {"CB", &modeCB, zunaBAction}};
        QAction *defaultAction = zunaCEAction;
        for (const auto &entry : modes) {
            if (mode == QLatin1String(entry.code)) {
                *entry.flag = true;
                defaultAction = entry.action;
            }
        }
        generateButton->setDefaultAction(defaultAction);
        // Once the short-article preview was shown, the interactive page
        // keeps the comparison table out of the paper's table list.
        if (modeE)
            sectionEPreview = true;

        geometryTables->forgetAll();
        tableFrameRows->forgetAll();
        textEditV->clear();
        // The equation images of the text are found through their search
        // paths; an equation inserted since the last build has only its
        // document resource, which the clearing dropped.
        refreshSearchPaths(textEditV->document());
        createDocLayout(mode);
        disableTextEditV(false);

        // Every build, the first one included, formats as the caller asks:
        // the sections are not written back into the CIF, so a first build
        // in full formatting would show a text that no later build shows.
        // The first build still records itself in the audit record.
        const bool formatted = findText(formattedMarker, 0, Qt::CaseSensitive) >= 0;
        // Laying the pane out after every frame written costs more than
        // writing it: each write lays out again what it touched, and a
        // geometry table holds thousands of rows. A document without a page
        // size is not laid out, so the build writes into one; given its size
        // back, the pane lays out what it shows at once and the rest a step
        // at a time while the window takes input.
        QTextDocument *preprint = textEditV->document();
        const QSizeF pageSize = preprint->pageSize();
        preprint->setPageSize(QSizeF(0, 0));
        geometryTables->hold(true);
        getZunaCPreprint(mode, formattingOption);
        geometryTables->hold(false);
        preprint->setPageSize(pageSize);
        if (!formatted)
            writeFormattedMarker();
        preprintLive = true;

        QString refusal;
        if (mismatchedMarkup) {
            refusal = tr("The CIF contains mismatched formatting tags.\n\n The error should be obvious in the "
                         "preprint\n or 'view log' for more details.\n\n The preprint has been set to 'read only' "
                         "-\n regenerate it when you have\n fixed the error in the CIF.");
            // The values whose superscript or subscript mark is left open,
            // at their lines as the pane now numbers them.
            const QStringList places = unclosedMarkPlaces();
            for (const QString &place : places)
                logmsg(QStringLiteral("Warning: mismatched formatting tags in ") + place.toHtmlEscaped() +
                           QStringLiteral(": a ^ or ~ left open, closed at the end of the value"),
                       2);
            if (!places.isEmpty())
                refusal += tr("\n\n A ^ or ~ is left open in %1%2.")
                               .arg(places.mid(0, 5).join(QStringLiteral(", ")),
                                    places.size() > 5 ? QStringLiteral(", ...") : QString());
        }
        else if (datablocks.isEmpty())
            refusal = tr("There are no datablocks in the CIF.\n\n The preprint has been set to 'read only' -\n "
                         "regenerate it when you have\n fixed the error in the CIF.");
        if (!refusal.isEmpty()) {
            prompter::instance()->warning(this, QStringLiteral("Kestrow"), refusal);
            disableTextEditV(true);
            updatesSuspended = true;
            followInCif = followInPreprint = false;
            modeFiveAction->setChecked(true);
        } else {
            disableTextEditV(false);
            // The sections are not written back into the CIF here: a build
            // shows the CIF in journal style and leaves its text as the user
            // wrote it.
            setMode(modeOneAction);
            modeOneAction->setChecked(true);
            refCheckActive = updatesSuspended = false;
            followInCif = followInPreprint = true;
        }
        QString currentBlock;
        listDatablocks(&currentBlock);
        // Recorded so that the next load opens the paper in this style
        // without asking for it.
        setKestrowinfo();
    }

    // The page as built is where the author's undo stops: undoing its
    // building would take sections away.
    textEditV->document()->clearUndoRedoStacks();
    itemsAddedByTyping.clear();
    QTextCursor start(textEditV->document());
    textEditV->setTextCursor(start);
    preprintBusy = false;
    QApplication::restoreOverrideCursor();
    textEdit->moveCursor(QTextCursor::Start);
    textEdit->setFocus();
}

void cifedit::writeFormattedMarker()
{
    if (datablocks.isEmpty())
        datablocks = getDatablocks();
    const QString dated = QDate::currentDate().toString(Qt::ISODate) + QLatin1Char(' ') + formattedMarker;
    QTextDocument *cifText = textEdit->document();
    const int existing = findDataname(QStringLiteral("BRELK"), QStringLiteral("_audit_update_record"));
    if (existing < 0) {
        int anchor = -1;
        const QString trovBlock = getTrovBlock(nullptr);
        if (trovBlock != QLatin1String("MULTIPLE TROV") && trovBlock != QLatin1String("NO TROV"))
            anchor = findDatablock(trovBlock);
        if (anchor < 0 && !datablocks.isEmpty())
            anchor = findDatablock(datablocks.first().name);
        QTextCursor cursor(cifText);
        if (anchor >= 0) {
            cursor.setPosition(anchor);
            // The line after the "data_" line; a "data_" line that ends the
            // text gets a line end first.
            if (!cursor.movePosition(QTextCursor::NextBlock)) {
                cursor.movePosition(QTextCursor::End);
                cursor.insertText(QStringLiteral("\n"));
            }
        } else {
            cursor.movePosition(QTextCursor::End);
        }
        const bool guard = cifInsertGuard;
        cifInsertGuard = true;
        cursor.insertText(QStringLiteral("\n_audit_update_record\n;\n") + dated + QStringLiteral("\n\n;\n"));
        cifInsertGuard = guard;
        textEdit->setTextCursor(cursor);
        return;
    }
    QString value = getCifData(QStringLiteral("BRELK"), QStringLiteral("_audit_update_record"), QString(), QString(),
                               0, 1, 1)
                        .value;
    // An unknown record ("?" or ".") is replaced, not kept in front of the line.
    if (value == QLatin1String("?") || value == QLatin1String(".") || value == QLatin1String("NOT FOUND"))
        value = dated + QLatin1Char('\n');
    else
        value += QStringLiteral("\n\n") + dated + QLatin1Char('\n');
    QTextCursor cursor;
    replaceCifItem(QStringLiteral("BRELK"), QStringLiteral("_audit_update_record"), value, QStringLiteral(";"),
                   &cursor);
    if (!cursor.isNull())
        textEdit->setTextCursor(cursor);
}

void cifedit::showNoPaper()
{
    preprintUpdateTimer->stop();
    textEditV->clear();
    tableFrames.clear();
    datablocks = getDatablocks();
    disableTextEditV(true);
    updatesSuspended = true;
    followInCif = followInPreprint = preprintLive = false;
}

void cifedit::rebuildCurrentPreprint()
{
    preprintBusy = true;
    updatesSuspended = true;
    textEdit->moveCursor(QTextCursor::Start);
    textEdit->setFocus();
    updatesSuspended = false;
    if (navigationMode == 6)
        restoreDefaultMode();
    logWindow->delMessages();
    datablocks = getDatablocks();
    // The rebuild keeps the style the user chose, mode C included, and gives
    // the blocks no new identifiers: it changes nothing in the CIF.
    buildCPreprint(currentModeCode(), QString());
    for (const QString &note : qAsConst(gatheringNotes))
        logmsg(note, 1);
    gatheringNotes.clear();
    preprintBusy = false;
}
