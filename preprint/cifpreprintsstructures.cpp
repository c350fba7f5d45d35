// The structure section of the static preprint: a division per structure
// block (heading, experimental tables, special details, coordinate,
// displacement, geometry and hydrogen-bond tables), then the paper's
// numbered tables in the order the CIF records, then the other extra
// tables; every table-number marker becomes a hidden "Table n" label.
#include "preprint/cifpreprints.h"
#include "preprint/preprinthtml.h"

#include "common/textescape.h"
#include "common/cifdataitem.h"

#include <QRegExp>
#include <QSet>

using namespace preprintHtml;

namespace
{

const QString publicationTable = QStringLiteral("_kestrow_info_datablock.publ_exptl");

QString heading3Division(const QString &wrapper, const QString &anchor, const QString &title)
{
    return QStringLiteral("\n<div class=\"") + wrapper + QStringLiteral("\"><a name=\"") + anchor +
           QStringLiteral("\"></a><span class=\"heading3\">") + title + QStringLiteral("</span><!-- endheading3span -->") +
           topLink;
}

// A table of the experimental-table builders in the preprint's table
// markup; cellClose is the end of a shaded cell's new opening tag.
QString rewriteExptlTable(QString table, const QString &shadedCell)
{
    if (!cifToHtm::tagpairsOK(table, QStringList())) {
        dropItalicBold(table);
    }
    table.replace(QLatin1String("<table>"),
                  QLatin1String("<table width=\"80%\" summary=\"\" class=\"tabledata\">\n<colgroup span=\"2\">\n"
                                "<col width=\"50%\"></col>\n<col width=\"50%\"></col>\n</colgroup>\n"));
    table.replace(QLatin1String("</table>"), QLatin1String("</table><!-- endtabledatatable -->"));
    table.replace(QLatin1String("<td>"), QLatin1String("<td width=\"50%\" class=\"tabledata\" >"));
    table.replace(QRegExp(QStringLiteral("<td bgcolor=[^>]+>")), shadedCell);
    table.replace(QLatin1String("</p><p>"), QLatin1String("<br>"));
    removeLinks(table);
    return table;
}

} // namespace

void cifPreprints::tableOrder(StructureState *state)
{
    const CifDataItem item =
        getCifData(QStringLiteral("BRELK"), QStringLiteral("_kestrow_info_tables.block_id"), QString(), QString(), 1, 1, 0);
    // A table named twice in the order is written once, at its first place:
    // two copies would carry one anchor twice and two numbers for one table.
    QSet<QString> named;
    if (item.looped) {
        const CifLoop loop(item, QStringLiteral("nodots"));
        const QStringList names{QStringLiteral("_kestrow_info_tables.block_id"),
                                QStringLiteral("_kestrow_info_tables.reference_item")};
        for (const QStringList &row : loop.getRows(names, QStringList(), 0)) {
            const QString block = blockNameById.value(row.value(0));
            const QString itemName = row.value(1);
            if (nullvalue(block) || nullvalue(itemName))
                continue;
            const QString key = block + QLatin1Char(' ') + itemName.toLower();
            if (named.contains(key))
                continue;
            named << key;
            state->order << qMakePair(block, itemName);
            if (itemName.toLower() == publicationTable)
                state->publicationTable = true;
        }
    }
    if (!state->order.isEmpty())
        return;
    getBlockLinkData(&datablocks);
    state->order << qMakePair(datablocks.isEmpty() ? QString() : datablocks.first().name, publicationTable);
    QList<QPair<QString, QString>> others;
    for (const Cifblock &block : qAsConst(datablocks)) {
        QList<QPair<QString, QString>> &list = block.structure ? state->order : others;
        if (block.structure) {
            list << qMakePair(block.name, QStringLiteral("_geom_bond_atom_site_label_1"))
                 << qMakePair(block.name, QStringLiteral("_geom_hbond_atom_site_label_D"));
        }
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const QString name = QStringLiteral("_geom_extra_table") + QLatin1Char(letter);
            if (findDataname(block.name, name + QStringLiteral("_col_1")) >= 0)
                list << qMakePair(block.name, name);
        }
    }
    state->order << others;
    state->publicationTable = true;
    state->defaultOrder = true;
}

QString cifPreprints::getPreprintHtmlStructures(const QString &mode, const QString &format, const QString &stem)
{
    Q_UNUSED(stem);
    StructureState state;
    state.mode = mode;
    state.format = format;
    QString result;
    setBlockUuids(&datablocks);
    getBlockLinkData(&datablocks);
    for (const Cifblock &block : qAsConst(datablocks))
        state.structureCount += block.structure ? 1 : 0;
    tableOrder(&state);

    int blockNumber = 0;
    // The table builders may list the blocks afresh: the walk goes over a
    // copy and puts each block's atom sites into the layer's record.
    const QList<Cifblock> blocks = datablocks;
    for (int index = 0; index < blocks.size(); ++index) {
        Cifblock block = blocks.at(index);
        if (!block.structure)
            continue;
        QList<CifAtomSite> sites;
        getAtomSiteData(block.name, &sites);
        block.atomSites = sites;
        if (index < datablocks.size() && datablocks.at(index).name == block.name)
            datablocks[index].atomSites = sites;
        const QString n = QString::number(++blockNumber);
        CifDataItem item;
        QString heading = getCifDataHtml(&item, block.name, QStringLiteral("_chemical_name_systematic"), QString(),
                                         QString(), format);
        heading.remove(QLatin1String("</p><p>"));
        const int bracket = QRegExp(QStringLiteral("[\\(\\[\\{]")).indexIn(block.name);
        const QString label = bracket == 0 ? block.name : QStringLiteral("(") + block.name + QStringLiteral(")");
        // The block name is CIF text: escaped where it meets the page.
        if (heading == QLatin1String("&#160;")) {
            heading = textEscape::htmlText(label);
        } else {
            heading.remove(QLatin1String("&#160;"));
            heading.remove(QLatin1String("&nbsp;"));
            if (state.structureCount > 1)
                heading += QLatin1Char(' ') + textEscape::htmlText(label);
        }
        contentsList << QStringLiteral("<li><a title=\"") + textEscape::htmlAttribute(label) +
                            QStringLiteral("\" href=\"#chemicalname") + n +
                            QStringLiteral("\">") + heading + QStringLiteral(" </a><ul>")
                     << QStringLiteral("<li><a title=\"Crystal data\" href=\"#crystaldata") + n +
                            QStringLiteral("\">Crystal data</a></li>")
                     << QStringLiteral("<li><a title=\"Data collection\" href=\"#datacollection") + n +
                            QStringLiteral("\">Data collection</a></li>")
                     << QStringLiteral("<li><a title=\"Refinement data\" href=\"#refinementdata") + n +
                            QStringLiteral("\">Refinement data</a></li>");
        QString blockText = QStringLiteral("<div class=\"datablock") + n + QStringLiteral("\">\n");
        const QString headingDivision = QStringLiteral("<div class=\"heading2\"><a name=\"chemicalname") + n +
                                        QStringLiteral("\"></a>") + heading + topLink +
                                        QStringLiteral("</div><!-- endheading2div -->");
        if (state.publicationTable)
            blockText += QStringLiteral("<!-- datablocklabel --><div class=\"zunac_oldstyle\">") + headingDivision +
                         QStringLiteral("</div><!-- enddatablocklabel -->\n");
        else
            blockText += headingDivision + QLatin1Char('\n');
        blockText += exptlTables(&state, block, n);
        blockText += specialDetails(state, block.name, n);
        blockText += geometryTables(&state, &block, n);
        result += blockText;
    }

    getExtraTables(format, &state.store, &state.extraKeys);
    QString ordered;
    for (const auto &pair : qAsConst(state.order)) {
        const QString itemName = pair.second.toLower();
        if (itemName.contains(publicationTable))
            ordered += state.store.value(publicationTable);
        else if (itemName.contains(QLatin1String("_geom_bond_")) || itemName.contains(QLatin1String("_geom_hbond_")))
            ordered += numberedGeometryTable(state, pair.first, itemName);
        else if (itemName.contains(QLatin1String("_geom_extra_table")))
            ordered += numberedExtraTable(&state, pair.first, itemName);
    }
    result += QStringLiteral("<div class=\"datablock999\">") + ordered + QStringLiteral("\n</div><!-- enddatablockdiv -->");
    result += remainingExtraTables(&state);

    const QString marker = QStringLiteral("<!-- tnum -->");
    int tableNumber = 0;
    for (int at = result.indexOf(marker); at >= 0; at = result.indexOf(marker, at)) {
        const QString label = QStringLiteral("<!-- <span class=\"tablenum\"><b>Table %1</b></span><br> -->").arg(++tableNumber);
        result.replace(at, marker.size(), label);
        at += label.size();
    }
    return result;
}

QString cifPreprints::exptlTables(StructureState *state, const Cifblock &block, const QString &number)
{
    const QString plainCell = QStringLiteral("<td width=\"50%\" class=\"tabledata\" >");
    const QString refinementCell = QStringLiteral("<td width=\"50%\" class=\"tabledata\">");
    // The table builders format values keeping the author's case of a
    // first letter; the switch is theirs alone.
    const bool savedCase = modeCPlus;
    auto build = [&](QString (cifZunaExptl::*builder)(const Cifblock &, const QString &), const QString &code) {
        modeCPlus = true;
        const QString table = (this->*builder)(block, code);
        modeCPlus = savedCase;
        return table;
    };
    auto layout = [&](const QString &code, const QString &form) {
        QString text = heading3Division(QStringLiteral("tablewrapcrystaldata") + form, QStringLiteral("crystaldata") + number,
                                        QStringLiteral("Crystal data")) +
                       rewriteExptlTable(build(&cifZunaExptl::getCrystalData, code), plainCell) +
                       QStringLiteral("</div><!-- endtablewrapcrystaldata") + form + QStringLiteral("div -->");
        const QString collection = build(&cifZunaExptl::getCollectionData, code);
        if (!collection.isEmpty())
            text += heading3Division(QStringLiteral("tablewrapdatacollection") + form,
                                     QStringLiteral("datacollection") + number, QStringLiteral("Data collection")) +
                    rewriteExptlTable(collection, plainCell) + QStringLiteral("</div><!-- endtablewrapdatacollection") +
                    form + QStringLiteral("div -->");
        const QString refinement = build(&cifZunaExptl::getRefinementData, code);
        if (!refinement.isEmpty())
            text += heading3Division(QStringLiteral("tablewraprefinementdata") + form,
                                     QStringLiteral("refinementdata") + number, QStringLiteral("Refinement")) +
                    rewriteExptlTable(refinement, refinementCell) +
                    QStringLiteral("</div><!-- endtablewraprefinementdata") + form + QStringLiteral("div -->");
        return text;
    };
    const bool supplement = state->mode == QLatin1String("C--");
    QString text = layout(QStringLiteral("C+-"), QStringLiteral("long"));
    if (state->publicationTable && !supplement && !state->store.contains(publicationTable)) {
        QString table = getDataCompareTable(2, QStringList(), QString(), QStringList(), 0, -1);
        table.replace(QLatin1String("<div class=\"tableheadwrap\"><p class=\"tablehead\" ><span class=\"tablenum\"><b>Table "
                                    "1</b></span><br />Experimental details</p></div><!-- endtableheadwrapdiv -->"),
                      QLatin1String("<p class=\"tableheadingx\" ><!-- tnum --></p><p class=\"tableheadingtextx\">"
                                    "Experimental details</p>"));
        table.replace(QLatin1String("<td "), QLatin1String("<td class=\"tabledata\" "));
        removeLinks(table);
        state->store.insert(publicationTable, table);
    }
    if (!supplement) {
        QString old = layout(state->mode == QLatin1String("C-") ? QStringLiteral("C-") : QStringLiteral("C"),
                             QStringLiteral("short"));
        text += QStringLiteral("\n<div class=\"zunac_oldstyle\">") + old + QStringLiteral("\n</div>");
    }
    return text;
}

QString cifPreprints::specialDetails(const StructureState &state, const QString &block, const QString &number)
{
    QString rows;
    const QList<QPair<QString, QString>> items{
        {QStringLiteral("_exptl_special_details"), QStringLiteral("Experimental")},
        {QStringLiteral("_geom_special_details"), QStringLiteral("Geometry")},
        {QStringLiteral("_refine_special_details"), QStringLiteral("Refinement")}};
    for (const auto &entry : items) {
        CifDataItem item;
        const QString value = getCifDataHtml(&item, block, entry.first, QString(), QString(), state.format);
        if (value != QLatin1String("&#160;"))
            rows += QStringLiteral("\n<tr><td class=\"tabledata\"><p><b>") + entry.second + QStringLiteral("</b>. ") + value +
                    QStringLiteral("</p></td></tr>");
    }
    if (rows.isEmpty())
        return QString();
    contentsList << QStringLiteral("<li class=\"specialdetails\"><a title=\"Special details\" href=\"#specialdetails") +
                        number + QStringLiteral("\">Special details</a></li>");
    return QStringLiteral("<div class=\"specialdetails\"><div class=\"tablewrap\"><a name=\"specialdetails") + number +
           QStringLiteral("\"></a><span class=\"heading3\">Special details</span><!-- endheading3span -->") + topLink +
           QStringLiteral("\n<table width=\"100%\" class=\"tabledata\">") + rows +
           QStringLiteral("</table></div></div><!-- endspecialdetailsdiv -->\n");
}
