// The closing sections of the preprint: acknowledgements, funding,
// references, figures and extra tables.
#include "app/cifedit.h"

#include "app/preprintbuild.h"
#include "dialogs/htmtextedit.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

// Fills the closing frames of a preprint whose layout already exists, moving the progress from 60
// to 90. Each section is read from the CIF, turned into display text and written into its own
// frame, with a placeholder where acknowledgements or references are absent. The build argument
// supplies mode, formatting option and heading style, while the figure list is a member that
// outlives the call and decides whether figures are searched for again.
void cifedit::preprintClosing(preprintBuild &build)
{
    preprintProgress(build, 60, tr("Getting acknowledgement..."));
    logmsg(QStringLiteral("Looking for _publ_section_acknowledgements"), 2);
    const CifDataItem item = getCifData(QStringLiteral("BRELK"), QStringLiteral("_publ_section_acknowledgements"),
                                        QString(), QString(), 1, 0, 1);
    QString text;
    // Tells a quoted question mark or full stop from a bare one: '?' in quotes gets the
    // placeholder below, while a bare ? falls through to the next branch and becomes a blank.
    const bool delimited = !item.delimiter.isEmpty();
    if (item.texTag == QLatin1String("TeX")) {
        text = preprintText(build, item, QStringLiteral("&nbsp;"), QString(), false, false);
    } else if (item.value == QLatin1String("NOT FOUND")) {
        text = QStringLiteral("(type here to add)");
        logmsg(QStringLiteral("_publ_section_acknowledgements not found"), 2);
    } else if ((item.value == QLatin1String("?") || item.value == QLatin1String(".")) && delimited) {
        text = QStringLiteral("(type here to add)");
    } else if (item.value == QLatin1String(".") || item.value == QLatin1String("?")) {
        // A bare "?" is the CIF's unknown value: shown like a bare ".", empty.
        text = QStringLiteral("&nbsp;");
    } else {
        text = preprintConvert(build, item.value, build.option, item.dataname);
    }
    // The blank doubles as the sign that there is nothing to head, so a bare ? gets no heading,
    // whereas the placeholder does, giving the author a titled place to type.
    if (text != QLatin1String("&nbsp;") && computingFrame) {
        QTextFrame *heading = insertFrameAfter(computingFrame, build.commonFormat);
        QTextCursor cursor(heading->firstCursorPosition());
        cursor.insertFragment(paneFragment(
            QLatin1String("<font color=\"") + build.foreground +
            QLatin1String("\" face=\"Sans serif\"><A href=\"zunaCifINFO _publ_section_acknowledgements\"> <img src=\"") +
            appDir + QLatin1String("images/info_16") + build.iconSuffix +
            QLatin1String(".png\"></A> <b>Acknowledgements</b></font>")));
    }
    // Runs with or without a heading, so a bare ? still gives the frame a paragraph holding one
    // blank.
    writeToFrame(acknowledgementsFrame, QStringLiteral("<p>") + text + QStringLiteral("</p>"), 0);

    writeToFrame(fundingFrame, fundingStatementHtml(), 0);

    preprintProgress(build, 70, tr("Getting references..."));
    logmsg(QStringLiteral("Looking for _publ_section_references"), 2);
    QString references;
    for (const QString &reference : preprintReferences(build.option))
        references += reference + QStringLiteral("\n\n");
    // Each entry was joined with two line ends, so a lone "NOT FOUND" arrives as "NOT FOUND\n\n"
    // and an equality test would miss it. An empty list leaves the string empty and takes the same
    // placeholder.
    if (references.startsWith(QLatin1String("NOT FOUND")) || references.isEmpty())
        references = QStringLiteral("(type here to add)");
    bool tagsOk = true;
    references = cifToHtmStr(references, QStringLiteral("progformat"), &tagsOk);
    if (!tagsOk)
        logmsg(QStringLiteral("Warning: mismatched formatting tags in references"), 2);
    writeToFrame(referencesFrame, references, 0);

    // The figures found by an earlier build keep their numbers and images;
    // only their captions are read again.
    imagesShown = false;
    // An earlier build that found no figures also leaves the list empty, so the search is then
    // repeated.
    if (figureList.isEmpty()) {
        figureList = getFigs(figSearch == 1 ? currentFile : QString(), 0);
        // A search beside the CIF has attached the viewer's renderings already.
        if (figSearch != 1)
            getFigLinksJmol(&figureList);
    } else {
        getFigCaptions(&figureList);
    }
    // Mode E skips only the writing: the figure list has been gathered above all the same, and the
    // progress goes from 70 straight to 90.
    if (build.mode != QLatin1String("E")) {
        preprintProgress(build, 80, tr("Getting figure captions..."));
        logmsg(QStringLiteral("Looking for _publ_section_figure_captions"), 2);
        writeFigs(build.option);
    }

    preprintProgress(build, 90, tr("Getting any extra tables..."));
    logmsg(QStringLiteral("Looking for any extra tables"), 2);
    getExtraTableFrames(build.option);
    // Of the codes currentModeCode can return, this leaves C+, E and EX to get the heading.
    const bool headingless = build.mode == QLatin1String("C") || build.mode == QLatin1String("CE") ||
                             build.mode == QLatin1String("CB") || build.mode == QLatin1String("EE");
    if (!extraTables.isEmpty() && !headingless && extraTablesFrame) {
        QTextFrame *heading = insertFrameAt(extraTablesFrame->firstPosition(), build.commonFormat);
        QTextCursor cursor(heading->firstCursorPosition());
        cursor.insertFragment(paneFragment(preprintLabel(build, QStringLiteral("Extra tables"))));
    }
}
