// The experimental table of several structures in the preprint: one column
// per structure, built by the comparison-table layer. Its options dialog
// opens from the table's options link, and the options applied there
// rebuild the table in place.
#include "app/cifedit.h"

#include "app/waitcursor.h"
#include "dialogs/exptloptionsfm.h"
#include "dialogs/htmtextedit.h"

#include <QRegExp>
#include <QTextFrame>

void cifedit::writeComparisonTable(QTextFrame *frame, QString html)
{
    // The replacement ends in a blank, so that a tag's own attributes follow it.
    html.replace(QRegExp(QStringLiteral("<table\\b")), QStringLiteral("<table cellpadding=5 "));
    writeToFrame(frame, QStringLiteral("<p>") + html + QStringLiteral("</p>"), 0);
}

void cifedit::exptlOptionsAction_activated()
{
    // There is no form before the first comparison table has been built.
    // The layer knows its window only as the options view; the window is this one.
    auto *form = static_cast<exptlOptionsFm *>(exptlOptionsDialog());
    if (!form)
        return;
    // However often the link is used, one confirmation rebuilds once.
    disconnect(form, &exptlOptionsFm::exptlOptionsDone, nullptr, nullptr);
    connect(form, &exptlOptionsFm::exptlOptionsDone, this, &cifedit::rebuildExptlTable);
    form->setVisible(true);
    form->raise();
    form->activateWindow();
}

void cifedit::rebuildExptlTable(const QStringList &blocks, const QString &headerItem, const QStringList &supItems,
                                const int &columns, const int &useHeadnotes)
{
    waitCursor wait;
    // The builder lets events run: meanwhile the panes' handlers keep still,
    // a timed update of the preprint takes the comparison view's path and
    // the work a batch run skips is skipped.
    const bool comparisonView = comparisonTableView;
    const bool batch = batchMode;
    preprintBusy = true;
    comparisonTableView = true;
    batchMode = true;
    const QString html = getDataCompareTable(0, blocks, headerItem, supItems, columns, useHeadnotes);
    comparisonTableView = comparisonView;
    batchMode = batch;
    if (tablesFrame) {
        for (QTextFrame *frame : tablesFrame->childFrames()) {
            if (frame->firstPosition() != frame->lastPosition() &&
                frame->property("cifName").toString() == QLatin1String("_publ_exptl")) {
                writeComparisonTable(frame, html);
                break;
            }
        }
    }
    // The tables are numbered again: the rewritten table gets back its
    // heading and links, the options link among them, and the stored table
    // order is written anew.
    numberHtmTables();
    preprintBusy = false;
}
