// The citations that the reference check found, shown in the preprint: each
// text item's CIF text comes back with its citations marked by anchors, and
// the item's frame gets it as preview HTML in which a matched citation links
// to its reference, an uncertain one is followed by blue links to the
// candidates and a suspicious one is red. The CIF itself is not changed.
#include "app/cifedit.h"

#include "common/cifloop.h"

#include <QRegExp>
#include <QTextFrame>

namespace
{

// The anchors as the checker writes them; every quantifier matches as
// little as it can, so that no match runs on into the next anchor.
QRegExp citationPattern(const char *pattern)
{
    QRegExp expression(QLatin1String(pattern), Qt::CaseInsensitive);
    expression.setMinimal(true);
    return expression;
}

const char anyAnchor[] = "<a\\s*[^>]+title=\"([^\"]*)\"[^>]+class=\"citationquery(red|green|blue)\"[^>]*>(.*)</a>";
const char redAnchor[] = "(<a\\s*[^>]+)(title=\")([^\"]*)(\"[^>]+class=\"citationqueryred\"[^>]*>)(.*)(</a>)";
const char greenAnchor[] =
    "(<a\\s*[^>]+href=\")([^\"]+)(\"[^>]+title=\")([^\"]*)(\"[^>]+class=\"citationquerygreen\"[^>]*>)(</a>)";
const char blueAnchor[] =
    "(<a\\s*[^>]+href=\")([^\"]+)(\"[^>]+title=\")([^\"]*)(\"[^>]+class=\"citationqueryblue\"[^>]*>)(.*)(</a>)";

const QStringList textSections = {
    QStringLiteral("_publ_section_abstract"),          QStringLiteral("_publ_section_comment"),
    QStringLiteral("_publ_section_exptl_prep"),        QStringLiteral("_publ_section_exptl_refinement"),
    QStringLiteral("_publ_manuscript_text"),           QStringLiteral("_publ_section_related_literature"),
    QStringLiteral("_publ_section_acknowledgements"), QStringLiteral("_publ_section_figure_captions")};

const QStringList experimentalItems = {
    QStringLiteral("_diffrn_radiation_type"),         QStringLiteral("_diffrn_measurement_device_type"),
    QStringLiteral("_diffrn_measurement_device"),     QStringLiteral("_pd_instr_location"),
    QStringLiteral("_exptl_absorpt_correction_type"), QStringLiteral("_exptl_absorpt_process_details"),
    QStringLiteral("_refine_ls_weighting_scheme"),    QStringLiteral("_pd_proc_ls_weight"),
    QStringLiteral("_refine_ls_weighting_details"),   QStringLiteral("_refine_ls_extinction_method"),
    QStringLiteral("_pd_proc_ls_pref_orient_corr"),   QStringLiteral("_pd_proc_ls_profile_function"),
    QStringLiteral("_refine_ls_abs_structure_details")};

const QStringList computingItems = {
    QStringLiteral("_computing_data_collection"),     QStringLiteral("_computing_data_reduction"),
    QStringLiteral("_computing_cell_refinement"),     QStringLiteral("_computing_structure_solution"),
    QStringLiteral("_computing_structure_refinement"), QStringLiteral("_computing_molecular_graphics"),
    QStringLiteral("_computing_publication_material")};

const QString bodyContents = QStringLiteral("_publ_body_contents");

} // namespace

QString cifedit::citationLinks(QString text)
{
    // A matched citation's empty anchor points at its reference.
    text.replace(citationPattern(greenAnchor), QStringLiteral("\\1\\4\\3\\4\\5\\6"));
    // Suspicious text links to no reference ("bbr000") and is red.
    text.replace(citationPattern(redAnchor),
                 QStringLiteral("\\1 href=\"bbr000\" \\2\\3\\4<font color=\"red\">\\5</font>\\6"));
    // An uncertain citation keeps its text, followed by a blue link to each
    // candidate reference.
    QRegExp blue = citationPattern(blueAnchor);
    for (int at = blue.indexIn(text); at >= 0; at = blue.indexIn(text, at)) {
        QString links;
        for (const QString &number : blue.cap(4).split(QRegExp(QStringLiteral("\\s+"))))
            links += QLatin1String("<a href=\"bbr") + number + QLatin1String("\"><font color=\"blue\">bbr") + number +
                     QLatin1String("</font></a>");
        const QString anchorText = blue.cap(6);
        text.replace(at, blue.matchedLength(), anchorText + links);
        at += links.size();
    }
    return text;
}

QString cifedit::citationHtml(const QString &text)
{
    bool tagsOk = true;
    return cifToHtmStr(citationLinks(text), QString(), &tagsOk);
}

void cifedit::showCitations(const QString &key, const QString &text, QString *relatedLiteratureHtml,
                            QString *manuscriptHtml)
{
    QString block = key.section(QLatin1Char(' '), 0, 0);
    if (block.startsWith(QLatin1String("data_")))
        block.remove(0, 5);
    const QString dataName = key.section(QLatin1Char(' '), 1, 1).toLower();
    if (citationPattern(anyAnchor).indexIn(text) < 0)
        return;

    if (textSections.contains(dataName)) {
        QTextFrame *frame = nullptr;
        QString *kept = nullptr;
        if (modeEX) {
            if (dataName == QLatin1String("_publ_manuscript_text")) {
                frame = manuscriptTextFrame;
                kept = manuscriptHtml;
            } else if (dataName == QLatin1String("_publ_section_exptl_prep")) {
                frame = synthesisFrame;
            } else if (dataName == QLatin1String("_publ_section_exptl_refinement")) {
                frame = refinementDetailsFrame;
            }
        } else if (modeE) {
            if (dataName == QLatin1String("_publ_section_related_literature")) {
                frame = relatedLitFrame;
                kept = relatedLiteratureHtml;
            }
        } else {
            const struct {
                const char *dataName;
                QTextFrame *frame;
            } sections[] = {{"_publ_section_abstract", abstractFrame},
                            {"_publ_section_comment", commentFrame},
                            {"_publ_section_exptl_prep", exptlPrepFrame},
                            {"_publ_section_exptl_refinement", exptlRefinementFrame},
                            {"_publ_section_acknowledgements", acknowledgementsFrame}};
            for (const auto &section : sections) {
                if (dataName == QLatin1String(section.dataName))
                    frame = section.frame;
            }
            if (dataName == QLatin1String("_publ_section_figure_captions")) {
                // The captions keep the numbered form the preprint gives them.
                bool tagsOk = true;
                const QString html = figureFrameHtml(citationLinks(text), QString(), &tagsOk);
                writeToFrame(figuresFrame, html, 0);
                return;
            }
        }
        if (!frame)
            return;
        const QString html = QLatin1String("<p>") + citationHtml(text) + QLatin1String("</p>");
        writeToFrame(frame, html, 0);
        if (kept)
            *kept = html;
        return;
    }

    const Cifblock *record = nullptr;
    for (const Cifblock &candidate : qAsConst(datablocks)) {
        if (candidate.name.compare(block, Qt::CaseInsensitive) == 0) {
            record = &candidate;
            break;
        }
    }
    const QString link = block + QLatin1Char(' ') + dataName;
    if (experimentalItems.contains(dataName)) {
        if (record)
            replaceInFrame(record->exptlFrame, link, citationHtml(text));
    } else if (computingItems.contains(dataName)) {
        replaceInFrame(computingFrame, link, citationHtml(text));
    } else if (dataName == bodyContents) {
        if (record)
            showBodyCitations(*record, text);
    } else if (QRegExp(QStringLiteral("_geom_extra_table_head|_geom_table_head|_geom_table_foot"))
                   .indexIn(dataName) >= 0) {
        const QString table = block + QLatin1String(" _extra_table") + dataName.right(1);
        for (const CifExtraTable &shown : qAsConst(extraTables)) {
            const QString name = shown.blockName + QLatin1String(" _extra_table") + shown.tableId;
            if (name.compare(table, Qt::CaseInsensitive) == 0) {
                replaceInFrame(extraTableFrame(name), link, citationHtml(text));
                break;
            }
        }
    }
    // An extra table's columns are drawn with the whole table: a column's
    // citations cannot be shown apart from it, and the table stays as built.
}

void cifedit::showBodyCitations(const Cifblock &block, const QString &loopText)
{
    const CifLoop loop(findDatavalueLoopFromString(loopText, nullptr), QStringLiteral("nodots"));
    const bool hasElement = loop.columnIndex.contains(QStringLiteral("_publ_body_element"));
    QStringList names{QStringLiteral("_publ_body_title"), bodyContents};
    if (hasElement)
        names.append(QStringLiteral("_publ_body_element"));
    const QList<QStringList> rows = loop.getRows(names, QStringList(), 0);
    for (int row = 0; row < rows.size(); ++row) {
        if (hasElement && !nullvalue(rows.at(row).at(2)) && !rows.at(row).at(2).contains(QLatin1String("section")))
            continue;
        const QString html = citationHtml(rows.at(row).at(1));
        // Only the styles that show the body loop as sections have its frames.
        if (html.isEmpty() || !(modeCE || modeEE || modeCB))
            continue;
        const QString frameName = bodyContents + QLatin1Char('_') + QString::number(row + 1);
        for (const CifHtmFrame &frame : block.frames) {
            if (frame.dataName.toLower() == frameName) {
                writeToFrame(frame.frame, QLatin1String("<p>") + html + QLatin1String("</p>"), 0);
                break;
            }
        }
    }
}
