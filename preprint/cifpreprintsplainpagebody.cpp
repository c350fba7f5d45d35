// The one-page HTML paper from the experimental tables on: every structure
// block's tables, the extra tables, the programs, acknowledgements,
// references and figures, and the numbering of the tables.
#include "preprint/cifpreprints.h"

#include "common/textescape.h"

#include <QRegExp>

namespace
{

// The geometry section's list tables run on as one table.
const char *const geometryRewrites[][2] = {
    {"<!-- bonds --><br><br><table>", "<table><!-- hr4 -->"},
    {"<!-- bonds -->", ""},
    {"</table><!-- contacts --><br><br><table>", "<tr><td></td></tr>"},
    {"<!-- contacts -->", ""},
    {"</table><!-- angles --><br><br><table>", "<tr><td></td></tr>"},
    {"<!-- angles -->", ""},
    {"</table><!-- torsions --><br><br><table>", "<tr><td></td></tr>"},
    {"<!-- torsions -->", ""},
    {"</table><!-- symcodes -->", "<!-- hr4 --></table><!-- symcodes -->"},
    {"<!-- symcodes --><br><br>", ""},
    {"<br><br><!-- symcodes -->", ""},
    {"<!-- symcodes -->", ""},
    {"</table><br><table>", "</table><table>"},
};

QString withoutLinks(const QString &text)
{
    QString result = text;
    result.replace(QRegExp(QStringLiteral("<[Aa] href=[^>]+>")), QString());
    result.replace(QRegExp(QStringLiteral("</[Aa]>")), QString());
    return result;
}

QString cellRewrite(const QString &rows)
{
    QString result = cifStringF::findreplace(rows, QStringLiteral("<td>"), QStringLiteral("<td width=50%>"));
    result = cifStringF::findreplace(result, QStringLiteral("<td bgcolor="), QStringLiteral("<td width=50% bgcolor="));
    return cifStringF::findreplace(result, QStringLiteral("</p><p>"), QStringLiteral("<br>"));
}

} // namespace

QString cifPreprints::plainPageBlockItem(const QString &block, const QString &dataName, const QString &message,
                                         const QString &options)
{
    const CifDataItem item = getCifData(block, dataName, QString(), QString(), 1, 0, 1);
    QString value = item.value;
    if (value == QLatin1String("NOT FOUND") || value == QLatin1String("?") || value == QLatin1String(".")) {
        logmsg(message, 2);
        return QString();
    }
    if (value.trimmed().isEmpty())
        return QString();
    bool ok = true;
    value = cifToHtmStr(options == QLatin1String("fullformat") ? formatBonds(value) : value, options, &ok);
    if (dataName == QLatin1String("_chemical_name_systematic"))
        value.remove(QStringLiteral("</p><p>"));
    if (!ok)
        logmsg(QStringLiteral("Warning: mismatched formatting tags in ") + item.dataname, 2);
    return value == QLatin1String("&nbsp;") ? QString() : QStringLiteral("<p>") + value + QStringLiteral("</p>");
}

QString cifPreprints::plainPageStructureBlock(Cifblock *block, const QString &style, const QString &options)
{
    const bool plus = style == QLatin1String("C+");
    QString page;
    QList<CifAtomSite> sites;
    if (!getAtomSiteData(block->name, &sites))
        logmsg(QStringLiteral("No atom site data?"), 2);
    block->atomSites = sites;
    const QString shownName = textEscape::htmlText(block->name);
    if (plus) {
        page += QStringLiteral("<p class=heading>(") + shownName + QStringLiteral(")</p>");
        page += plainPageBlockItem(block->name, QStringLiteral("_chemical_name_systematic"),
                                   QStringLiteral("_chemical_name_systematic not found"), options);
        page += plainPageBlockItem(block->name, QStringLiteral("_exptl_special_details"),
                                   QStringLiteral("_exptl_special_details not found"), options);
    }
    QString table = QStringLiteral("<!-- ") + textEscape::htmlComment(block->name) + QStringLiteral(" -->");
    if (!plus)
        table += QStringLiteral("<table><tr><td><b>(") + shownName + QStringLiteral(")</b></td></tr></table>");
    table += QStringLiteral("<table><tr><td><!-- sec --><i>Crystal data</i></td></tr></table>");
    table += cellRewrite(getCrystalData(*block, style));
    table += QStringLiteral("<br><br><table><tr><td><!-- sec --><i>Data collection</i></td></tr></table>");
    table += cellRewrite(getCollectionData(*block, style));
    table += QStringLiteral("<br><br><table><tr><td><!-- sec --><i>Refinement</i></td></tr></table>");
    table += cellRewrite(getRefinementData(*block, style));
    page += QStringLiteral("<p>") + table + QStringLiteral("</p>");
    if (plus)
        page += plainPageBlockItem(block->name, QStringLiteral("_refine_special_details"),
                                   QStringLiteral("_refine_special_details not found"), options);

    atomSiteList = block->atomSites;
    QString geometry = getGeometryTables(*block, style);
    if (geometry == QLatin1String("?") || geometry.isEmpty()) {
        geometry = QStringLiteral("&nbsp;");
    } else {
        bool ok = true;
        geometry = cifToHtmStr(geometry, QString(), &ok);
        for (const auto &rewrite : geometryRewrites)
            geometry.replace(QLatin1String(rewrite[0]), QLatin1String(rewrite[1]));
        if (!ok)
            logmsg(QStringLiteral("Warning: mismatched formatting tags in geometry tables"), 2);
    }
    geometry = findreplace(numsymcodesOld(geometry), QStringLiteral("<table>"), QStringLiteral("<table cellpadding=5>"));
    page += QStringLiteral("<p>") + withoutLinks(geometry) + QStringLiteral("</p>");
    if (plus)
        page += plainPageBlockItem(block->name, QStringLiteral("_geom_special_details"),
                                   QStringLiteral("_geom_special_details details not found"), options);
    return page;
}

QString cifPreprints::plainPageBody(const QString &mode, const QString &options)
{
    QString page;
    const QString style = mode == QLatin1String("C+") ? QStringLiteral("C+") : QStringLiteral("C");
    datablocks = getDatablocks();
    int structures = 0;
    for (Cifblock &block : datablocks) {
        if (!block.structure)
            continue;
        ++structures;
        page += plainPageStructureBlock(&block, style, options);
    }
    page += withoutLinks(getExtraTables(options, nullptr, nullptr));
    if (mode != QLatin1String("E"))
        page += QStringLiteral("<p>") +
                plainPageItem(QStringLiteral("_publ_section_exptl_refinement"), false, options,
                              QStringLiteral("refinement details")) +
                QStringLiteral("</p>");
    page += getComputerProgs(structures, 0, QStringList(), nullptr);

    QString thanks = getCifData(QStringLiteral("BRELK"), QStringLiteral("_publ_section_acknowledgements"), QString(),
                                QString(), 1, 0, 1)
                         .value;
    if (plainPageMissing(thanks)) {
        thanks = QStringLiteral("&nbsp;");
    } else {
        bool ok = true;
        thanks = cifToHtmStr(thanks, options, &ok);
        if (!ok)
            logmsg(QStringLiteral("Warning: mismatched formatting tags in acknowledgements"), 2);
    }
    page += QStringLiteral("<p>") + thanks + QStringLiteral("</p>");

    getReferences(0, QStringList());
    QString references;
    for (const CifReference &reference : qAsConst(paperRefs))
        references += (options == QLatin1String("fullformat") ? reference.markedText : reference.text) +
                      QStringLiteral("<br><br>");
    bool ok = true;
    references = cifToHtmStr(references, QStringLiteral("progformat"), &ok);
    if (!ok)
        logmsg(QStringLiteral("Warning: mismatched formatting tags in references"), 2);
    if (references == QLatin1String("NOT FOUND<br><br>"))
        references.clear();
    page += QStringLiteral("<p class=heading>References</p><p>") + references + QStringLiteral("</p>");

    if (mode != QLatin1String("E")) {
        QString captions;
        for (int n = 0; n < figureList.size(); ++n) {
            const CifGraphic &figure = figureList.at(n);
            if (figure.caption.isEmpty())
                continue;
            QString images;
            for (const CifHtmImageFrame &image : figure.frames)
                images += plainPageImage(image);
            bool captionOk = true;
            const QString caption = cifToHtmStr(
                options == QLatin1String("fullformat") ? formatBonds(figure.caption) : figure.caption, options,
                &captionOk);
            if (!captionOk)
                logmsg(QStringLiteral("Warning: mismatched formatting tags in figure captions"), 2);
            captions += images + QStringLiteral("<p><b>Figure ") + QString::number(n + 1) + QStringLiteral("</b></p><p>") +
                        caption + QStringLiteral("</p>");
        }
        page += QStringLiteral("<p class=heading>Figures</p><p>") + captions + QStringLiteral("</p>");
    }
    page += QStringLiteral("</body></html>");
    return page;
}

QString cifPreprints::numberPlainPageTables(const QString &page)
{
    QString result = page;
    const QString marker = QStringLiteral("<!-- tnum -->");
    int number = 0;
    int position = result.indexOf(marker);
    while (position >= 0) {
        const QString label = QStringLiteral("<span class=\"tablenum\"><b>Table ") + QString::number(++number) +
                              QStringLiteral("</b></span><br>");
        result.replace(position, marker.size(), label);
        position = result.indexOf(marker, position + label.size());
    }
    return result;
}
