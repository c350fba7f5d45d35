// The per-structure tables of the preprint: the block headings, the
// experimental tables and the geometry tables of every structure block, in
// the two-pass layout of mode C, the one-pass layout of the other table
// styles, or after one comparison table in the research-paper styles.
#include "app/cifedit.h"

#include "app/geometryrows.h"
#include "app/geometryslices.h"
#include "app/preprintbuild.h"
#include "app/slicecolumns.h"
#include "common/textescape.h"
#include "convert/writtentext.h"
#include "dialogs/htmtextedit.h"

#include <QRegExp>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

namespace
{

// The table cells take half the width each; paragraph breaks in a value
// become line breaks.
QString cellReplacements(QString part)
{
    part.replace(QLatin1String("<td>"), QLatin1String("<td width=\"50%\">"));
    part.replace(QLatin1String("<td bgcolor="), QLatin1String("<td width=\"50%\" bgcolor="));
    part.replace(QLatin1String("</p><p>"), QLatin1String("<br>"));
    return part;
}

// Whether every row of the text's tables but the first of each (its column
// headings) shows plain values alone (see geometryRows::plainValues), a
// number's minus sign as the entity the number formatting writes, between
// tags of the table's own: the markup conversion leaves each such row alone,
// and the parts of a long table read the same made HTML apart as made whole.
bool plainTableRows(const QString &text)
{
    const QString minus = QStringLiteral("&minus;");
    QVector<QStringRef> values;
    int rows = 0; // the rows of the table so far, 0 outside a table
    for (int at = 0; at < text.size();) {
        int tag = text.indexOf(QLatin1Char('<'), at);
        if (tag < 0)
            tag = text.size();
        if (rows > 1 && tag > at) {
            QStringRef shown = text.midRef(at, tag - at);
            QString withoutMinus;
            if (shown.contains(QLatin1Char('&'))) {
                withoutMinus = shown.toString().remove(minus);
                shown = QStringRef(&withoutMinus);
            }
            if (!shown.trimmed().isEmpty() && !geometryRows::plainValues(shown, &values))
                return false;
        }
        if (tag == text.size())
            break;
        const int close = text.indexOf(QLatin1Char('>'), tag);
        if (close < 0)
            return false;
        if (sliceColumns::tagIs(text, tag + 1, QLatin1String("table")) ||
            sliceColumns::tagIs(text, tag + 1, QLatin1String("/table")))
            rows = 0;
        else if (sliceColumns::tagIs(text, tag + 1, QLatin1String("tr")))
            ++rows;
        at = close + 1;
    }
    return true;
}

} // namespace

void cifedit::nameTableCaptions(const QString &blockName, const QList<QString *> &texts)
{
    // The hidden comment of the table heads becomes the caption's text, the
    // block name as written, which the conversion of the tables writes as
    // plain text.
    const QString hidden = forComment(blockName).trimmed();
    const QString shown = QStringLiteral("for ") + writtenText::marked(blockForLabel(blockName));
    for (QString *text : texts)
        text->replace(hidden, shown);
}

void cifedit::preprintBlockTables(preprintBuild &build)
{
    const bool twoPass = build.mode == QLatin1String("C");
    const bool supplementary = build.mode == QLatin1String("C+");
    for (Cifblock &block : datablocks) {
        if (!block.structure)
            continue;
        // Known wrong values (such as "none" for a number) are put right
        // before the tables read them; a block without any keeps its text.
        autocorrectDataitemsInBlock(block.name);
        QList<CifAtomSite> sites;
        if (!getAtomSiteData(block.name, &sites))
            logmsg(QStringLiteral("No atom site data?"), 2);
        block.atomSites = sites;
        preprintProgress(build, 20, tr("Getting data tables..."));
        logmsg(QStringLiteral("Looking for experimental data in block ") + block.name.toHtmlEscaped(), 2);
        preprintBlockHeading(build, block);
        if (supplementary) {
            preprintBlockTextItem(build, block, QStringLiteral("_chemical_name_systematic"),
                                  QStringLiteral("_chemical_name_systematic not found"), true);
            preprintBlockTextItem(build, block, QStringLiteral("_exptl_special_details"),
                                  QStringLiteral("_exptl_special_details not found"), false);
        }
        preprintExptlTable(build, block);
        if (supplementary)
            preprintBlockTextItem(build, block, QStringLiteral("_refine_special_details"),
                                  QStringLiteral("_refine_special_details not found"), false);
        if (!twoPass)
            preprintGeometry(build, block, supplementary);
    }
    if (!twoPass)
        return;
    appendFrameTo(tablesFrame, build.commonFormat);
    for (Cifblock &block : datablocks) {
        if (block.structure)
            preprintGeometry(build, block, false);
    }
}

void cifedit::preprintBlockHeading(preprintBuild &build, Cifblock &block)
{
    QTextFrame *heading = appendFrameTo(tablesFrame, build.commonFormat);
    writeToFrame(heading,
                 QLatin1String("<font color=\"") + build.foreground + QLatin1String("\" face=\"Sans serif\"><b>(") +
                     block.name.toHtmlEscaped() + QLatin1String(")</b></font>"),
                 0);
}

void cifedit::preprintExptlTable(preprintBuild &build, Cifblock &block)
{
    const QString name = block.name;
    QString html = QStringLiteral("<!-- ") + textEscape::htmlComment(name) +
                   QStringLiteral(" --><table><tr><td><!-- sec --><i>Crystal data</i></td></tr></table>");
    logmsg(QStringLiteral("Looking for crystal data in block ") + name.toHtmlEscaped(), 2);
    html += cellReplacements(getCrystalData(block, build.tableCode));
    logmsg(QStringLiteral("Looking for data collection details in block ") + name.toHtmlEscaped(), 2);
    const QString collection = getCollectionData(block, build.tableCode);
    html += QStringLiteral("<br><br><table><tr><td><!-- sec --><i>Data collection</i></td></tr></table>") +
            cellReplacements(collection);
    logmsg(QStringLiteral("Looking for refinement data in block ") + name.toHtmlEscaped(), 2);
    const QString refinement = getRefinementData(block, build.tableCode);
    html += QStringLiteral("<br><br><table><tr><td><!-- sec --><i>Refinement</i></td></tr></table>") +
            cellReplacements(refinement);
    QTextFrame *frame = appendFrameTo(tablesFrame, QTextFrameFormat());
    tableFrames.append(frame);
    block.exptlFrame = frame;
    html.replace(QLatin1String("<table>"), QLatin1String("<table cellpadding=5>"));
    writeToFrame(frame, QStringLiteral("<p>") + html + QStringLiteral("</p>"), 0);
}

void cifedit::preprintBlockTextItem(preprintBuild &build, Cifblock &block, const QString &dataName,
                                    const QString &missing, bool always)
{
    const CifDataItem item = getCifData(block.name, dataName, QString(), QString(), 1, 0, 1);
    QString text;
    if (item.texTag != QLatin1String("TeX") &&
        (item.value == QLatin1String("NOT FOUND") || item.value == QLatin1String("?") ||
         item.value == QLatin1String("."))) {
        logmsg(missing, 2);
        text = QStringLiteral("&nbsp;");
    } else {
        text = preprintText(build, item, QStringLiteral("&nbsp;"), QStringLiteral("&nbsp;"), false, true);
    }
    if (!always && text == QLatin1String("&nbsp;"))
        return;
    QTextFrame *frame = appendFrameTo(tablesFrame, QTextFrameFormat());
    block.frames.append({block.name, dataName, frame});
    writeToFrame(frame, QStringLiteral("<p>") + text + QStringLiteral("</p>"), 0);
}

QString cifedit::preprintGeometryTable(preprintBuild &build, QString text, bool warn)
{
    Q_UNUSED(build);
    if (text == QLatin1String("?") || text.isEmpty())
        return QString();
    return geometryTableHtml(text, warn);
}

QString cifedit::geometryTableHtml(const QString &text, bool warn)
{
    bool tagsOk = true;
    QString html = cifToHtmStr(text, QString(), &tagsOk);
    if (!tagsOk && warn)
        logmsg(QStringLiteral("Warning: mismatched formatting tags in geometry tables"), 2);
    html.replace(QLatin1String("<table>"), QLatin1String("<table width=\"100%\" cellpadding=\"5\">"));
    QRegExp columnGroups(QStringLiteral("<colgroup .*</colgroup>"));
    columnGroups.setMinimal(true);
    html.remove(columnGroups);
    return html;
}

QString cifedit::geometryTablePart(const QString &text, bool warn)
{
    // A part made while the window is in use must not change whether the
    // preprint's edits go back into the CIF; a mismatch it finds marks the
    // preprint as the whole table's conversion would have.
    const bool suspended = updatesSuspended;
    const QString html = styleLinks(geometryTableHtml(text, warn), true, true);
    updatesSuspended = suspended;
    return html;
}

void cifedit::preprintGeometryFrame(preprintBuild &build, QTextFrame *frame, const QString &text, bool warn,
                                    bool plainRows)
{
    if (plainRows && frame && !cifClosed && text != QLatin1String("?") && !text.isEmpty() &&
        geometryTables->writeRaw(frame, QStringLiteral("<p>"), text, QStringLiteral("</p>"),
                                 [this, warn](const QString &part) { return geometryTablePart(part, warn); }))
        return;
    writeGeometryFrame(frame, QStringLiteral("<p>") + preprintGeometryTable(build, text, warn) + QStringLiteral("</p>"),
                       true, true, nullptr);
}

QTextFrame *cifedit::preprintTableFrame(const QString &cifName)
{
    QTextFrame *frame = appendFrameTo(tablesFrame, QTextFrameFormat());
    frame->setProperty("className", QStringLiteral("table"));
    frame->setProperty("cifName", cifName);
    tableFrames.append(frame);
    return frame;
}

void cifedit::preprintBondFrames(preprintBuild &build, Cifblock &block, const QString &geometry,
                                 const QString &hbonds, bool plainRows)
{
    block.bondFrame = preprintTableFrame(block.name + QStringLiteral(" _geom_bond"));
    preprintGeometryFrame(build, block.bondFrame, geometry, true, plainRows);
    block.hbondFrame = preprintTableFrame(block.name + QStringLiteral(" _geom_hbond"));
    preprintGeometryFrame(build, block.hbondFrame, hbonds, true, false);
}

void cifedit::preprintGeometry(preprintBuild &build, Cifblock &block, bool coordinates)
{
    preprintProgress(build, 20, tr("Getting geometry tables..."));
    logmsg(QStringLiteral("Looking for geometry tables in block ") + block.name.toHtmlEscaped(), 2);
    atomSiteList = block.atomSites;
    QString geometry, hbonds, coordinateTables;
    // The loops are read once for the tables and the rows that a key typed
    // into one of them is checked against.
    keepGeometryRows(true);
    preprintGeometryStrings(build.tableCode, &block, &geometry, &hbonds, &coordinateTables);
    rememberGeometryRows(block, build.tableCode.startsWith(QLatin1String("C+")) ? QStringLiteral("sup") : QString());
    keepGeometryRows(false);
    // The rows kept are each one line of plain values, which the markup
    // conversion leaves alone: the table's parts read the same made apart.
    const bool plainRows = geometryLoopRows->holds(block.name);
    if (build.structureCount > 1)
        nameTableCaptions(block.name, {&geometry, &hbonds, &coordinateTables});
    if (coordinates) {
        QTextFrame *frame = appendFrameTo(tablesFrame, QTextFrameFormat());
        tableFrames.append(frame);
        block.geomFrame = frame;
        // Tens of thousands of atom sites are made HTML only as the
        // preprint comes to them.
        preprintGeometryFrame(build, frame, coordinateTables, false, plainTableRows(coordinateTables));
    }
    preprintBondFrames(build, block, geometry, hbonds, plainRows);
    if (coordinates)
        preprintBlockTextItem(build, block, QStringLiteral("_geom_special_details"),
                              QStringLiteral("_geom_special_details details not found"), false);
}

void cifedit::preprintComparison(preprintBuild &build)
{
    // Known wrong values are put right before the table reads them. The
    // comparison table's options are read, never added to the CIF here.
    for (const Cifblock &block : qAsConst(datablocks)) {
        if (block.structure)
            autocorrectDataitemsInBlock(block.name);
    }
    const QString html = getDataCompareTable(0, QStringList(), QString(), QStringList(), 0, -1);
    QTextCursor first(textEditV->document());
    first.setPosition(tablesFrame->firstPosition());
    QTextFrame *frame = first.insertFrame(QTextFrameFormat());
    frame->setProperty("className", QStringLiteral("table"));
    frame->setProperty("cifName", QStringLiteral("_publ_exptl"));
    tableFrames.append(frame);
    for (Cifblock &block : datablocks)
        block.exptlFrame = frame;
    writeComparisonTable(frame, html);

    for (Cifblock &block : datablocks) {
        if (!block.structure)
            continue;
        atomSiteList = block.atomSites;
        QString geometry, hbonds;
        preprintGeometryStrings(build.tableCode, &block, &geometry, &hbonds, nullptr);
        if (build.structureCount > 1)
            nameTableCaptions(block.name, {&geometry, &hbonds});
        preprintBondFrames(build, block, geometry, hbonds, false);
    }
}

void cifedit::preprintRefinement(preprintBuild &build)
{
    if (build.mode == QLatin1String("E") || build.mode == QLatin1String("EX"))
        return;
    preprintProgress(build, 40, tr("Getting exptl_refinement..."));
    logmsg(QStringLiteral("Looking for _publ_section_exptl_refinement"), 2);
    const CifDataItem item =
        getCifData(QStringLiteral("BRELK"), QStringLiteral("_publ_section_exptl_refinement"), QString(), QString(), 1, 0, 1);
    QString text;
    if (item.texTag != QLatin1String("TeX") &&
        (item.value == QLatin1String("NOT FOUND") || item.value == QLatin1String("?") ||
         item.value == QLatin1String("."))) {
        logmsg(QStringLiteral("_publ_section_exptl_refinement not found"), 2);
        text = QStringLiteral("&nbsp;");
    } else {
        text = preprintText(build, item, QStringLiteral("&nbsp;"), QStringLiteral("&nbsp;"), false, true);
    }
    if (build.headingMode() && build.refinementFound) {
        const QString links =
            preprintInfoLink(build, QStringLiteral("addTrovBodyRowAction -1"), QStringLiteral("plus_16")) +
            QStringLiteral(" ") +
            preprintInfoLink(build, QStringLiteral("delExptlRefineAction -1"), QStringLiteral("delete_16"));
        exptlRefinementFrame = sectionHeadingTable(build, bodyFrame, QStringLiteral("_publ_section_exptl_refinement"),
                                                   QStringLiteral("Refinement"), links, &exptlRefinementHeadFrame);
        recordFrame(build.pubBlock, QStringLiteral("_publ_section_exptl_refinement"), exptlRefinementFrame);
    }
    writeToFrame(exptlRefinementFrame, QStringLiteral("<p>") + text + QStringLiteral("</p>"), 0);
}

void cifedit::preprintComputing(preprintBuild &build)
{
    preprintProgress(build, 50, tr("Getting computer programs..."));
    logmsg(QStringLiteral("Looking for computer program details"), 2);
    const QString programs = preprintComputerProgs(build.structureCount);
    if (!build.comparisonMode())
        writeToFrame(computingFrame, programs, 0);
}
