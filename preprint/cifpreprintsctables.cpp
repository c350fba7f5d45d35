// The data-block tables of the interactive page and of the filled
// templates: the list of tables the author chose for the paper
// (_kestrow_info_tables), the tables found by block and kind, and their
// numbering in the order of that list.
#include "preprint/cifpreprintsc.h"

#include "common/cifloop.h"
#include "services/windowwork.h"

#include <QCoreApplication>
#include <QRegExp>

namespace {

// Must stay in lower case, as it is compared with lower-cased references. It is also the key of
// the comparison table in the map of tables.
const QString exptlTableItem = QStringLiteral("_kestrow_info_datablock.publ_exptl");


} // namespace

// Returns the author's rows as pairs of block name and reference item. Rows with a null block or
// reference stay in the result, but they set neither of the two flags.
QList<QStringList> cifPreprintsC::tableListFromCif(bool *listed, bool *exptlListed)
{
    const QString blockId = QStringLiteral("_kestrow_info_tables.block_id");
    const QString reference = QStringLiteral("_kestrow_info_tables.reference_item");
    const QStringList names = {blockId, reference};
    const CifLoop loop = loopOrOneRow(names, QString());
    QList<QStringList> rows = loop.getRows(names, QStringList(), 0);
    *listed = false;
    *exptlListed = false;
    for (QStringList &row : rows) {
        // listedTables reads both cells of every row too, so short rows are filled up here.
        while (row.size() < 2)
            row.append(QString());
        // An id that blockNameById does not know gives an empty name.
        row[0] = blockNameById.value(row.at(0));
        if (nullvalue(row.at(0)) || nullvalue(row.at(1)))
            continue;
        *listed = true;
        if (row.at(1).toLower() == exptlTableItem)
            *exptlListed = true;
    }
    return rows;
}

// Builds the list used when the CIF names no tables: the comparison table, then for each structure
// its bonds, hydrogen bonds and extra tables, and last the extra tables of the other blocks. Bond
// rows are added without a look at the data, because listedTables drops rows that have no table.
QList<QStringList> cifPreprintsC::defaultTableList()
{
    getBlockLinkData(&datablocks);
    QList<QStringList> list;
    // Without any data block there is no first block to hold the
    // comparison table's row: the list is empty.
    if (datablocks.isEmpty())
        return list;
    list.append({datablocks.first().name, exptlTableItem});
    QList<QStringList> others;
    for (const Cifblock &block : qAsConst(datablocks)) {
        QList<QStringList> &target = block.structure ? list : others;
        if (block.structure) {
            target.append({block.name, QStringLiteral("_geom_bond_atom_site_label_1")});
            target.append({block.name, QStringLiteral("_geom_hbond_atom_site_label_D")});
        }
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const QString name = QStringLiteral("_geom_extra_table") + QLatin1Char(letter);
            // An extra table counts as present when its first column is in the block; gaps between
            // the letters do no harm.
            if (findDataname(block.name, name + QStringLiteral("_col_1")) >= 0)
                target.append({block.name, name});
        }
    }
    return list + others;
}

// Fills the run's table texts, list and flags. pageCompareTable and placeListedTables read them,
// so this has to run before pageSections.
void cifPreprintsC::pageTables(PreprintRun *run, QString *extra)
{
    windowWork::letEventsRun();
    run->articleStructureContents.clear();
    run->supStructureContents.clear();
    QString script;
    const QStringList structures = getPreprintHtmlStructuresC(run->mode, run->format, run->baseName,
                                                              &run->articleStructureContents, &run->supStructureContents,
                                                              extra ? &script : nullptr);
    run->articleStructures = structures.value(0);
    run->supStructures = structures.value(1);
    if (extra)
        *extra += script;
    windowWork::letEventsRun();
    setBlockUuids(&datablocks);
    run->tableList = tableListFromCif(&run->tablesListed, &run->exptlTableListed);
    if (sectionEPreview || run->mode == QLatin1String("E"))
        run->exptlTableListed = false;
    // The author's own list takes precedence; the default one steps in only for variants with
    // these tables.
    if (!run->tablesListed && variantWithTablesC(run->variant)) {
        run->tableList = defaultTableList();
        run->tablesListed = true;
        run->exptlTableListed = true;
    }
}

// Collects the tables by the keys listedTables looks up, such as "x _geom" and "x _geom_hbonds"
// for block x. Bond tables come from the article text, extra tables from the supplementary text.
QHash<QString, QString> cifPreprintsC::tableMap(QString *article, QString *supplementary)
{
    const QString div = QStringLiteral("div");
    const QString outer = QStringLiteral("outer");
    QHash<QString, QString> map;
    for (const Cifblock &block : qAsConst(datablocks)) {
        const QString bonds = getElementByTagId(article, div, block.htmlId + QStringLiteral(" _geom_bonds"), outer);
        if (!bonds.isEmpty())
            map.insert(block.name + QStringLiteral(" _geom"), bonds);
        const QString hbonds = getElementByTagId(article, div, block.htmlId + QStringLiteral(" _geom_hbonds"), outer);
        if (!hbonds.isEmpty())
            map.insert(block.name + QStringLiteral(" _geom_hbonds"), hbonds);
    }
    const QRegExp idPattern(QStringLiteral("id=\"([^\"]+_geom_extra[^\"]+)\""));
    for (const QString &table : getElementsByTagClass(supplementary, div, QStringLiteral("tablewrapxtable"), outer)) {
        QRegExp pattern = idPattern;
        if (pattern.indexIn(table) >= 0)
            map.insert(datablockIdFromHtm(pattern.cap(1)), table);
    }
    return map;
}

QString cifPreprintsC::numberTable(QString entry, int number)
{
    QRegExp span(QStringLiteral("(<span[^>]+class=\"tablenum\"[^>]*>).*(</span>)"));
    // Minimal matching ends each span at its first closing tag; otherwise one match could run on
    // to the last span in the entry.
    span.setMinimal(true);
    return entry.replace(span, "\\1<b>Table " + QString::number(number) + "</b>\\2");
}

void cifPreprintsC::placeListedTables(PreprintRun *run)
{
    QHash<QString, QString> map = tableMap(&run->articleStructures, &run->supStructures);
    // The comparison table is not found by tableMap, so it is added here under the key its row
    // refers to.
    if (variantWithTablesC(run->variant) || run->exptlTableListed)
        map.insert(exptlTableItem, run->compareTable);
    QStringList placed; // the tables taken from the article's own text
    const QStringList sequence = listedTables(&run->tableList, map, nullptr, &placed, nullptr);
    // What the article's tables held besides the placed ones (unlisted
    // tables, the blocks' frames) is kept after the placed tables; its
    // tables are numbered on after them.
    QString rest = run->articleStructures;
    for (const QString &table : qAsConst(placed)) {
        // Searching for an empty string would give position 0, so empty entries are skipped. A
        // table listed twice is removed at the first pass and no longer found at the second.
        const int at = table.isEmpty() ? -1 : rest.indexOf(table);
        if (at >= 0)
            rest.remove(at, table.size());
    }
    run->articleStructures.clear();
    // When the comparison table is not listed, the tables that pageCompareTable took out go back
    // in front, each after the title with the same index. There may be fewer titles than tables.
    if (!run->exptlTableListed) {
        for (int i = 0; i < run->removedExptlTables.size(); ++i) {
            if (i < run->removedTitles.size())
                run->articleStructures += run->removedTitles.at(i);
            run->articleStructures += run->removedExptlTables.at(i);
        }
    }
    for (int k = 0; k < sequence.size(); ++k)
        run->articleStructures += numberTable(sequence.at(k), k + 1);
    // With three listed tables the remaining ones start at Table 4.
    run->articleStructures += numberTablesFrom(rest, sequence.size() + 1);
}

// Gives every number span in the text its own number, counting up, whereas numberTable puts one
// number into all spans of its entry. Two spans and a start of 4 give Table 4 and Table 5.
QString cifPreprintsC::numberTablesFrom(QString text, int number)
{
    QRegExp span(QStringLiteral("(<span[^>]+class=\"tablenum\"[^>]*>).*(</span>)"));
    span.setMinimal(true);
    for (int at = 0; (at = span.indexIn(text, at)) >= 0; ++number) {
        const QString numbered = span.cap(1) + "<b>Table " + QString::number(number) + "</b>" + span.cap(2);
        text.replace(at, span.matchedLength(), numbered);
        // The search goes on behind the inserted text; from the old position it would find the
        // same span again and never end.
        at += numbered.size();
    }
    return text;
}

// Returns the tables in the order of the list and lower-cases the references in the list itself. A
// null supplementary means the interactive page. Bond and extra rows without a table are left out,
// so they use up no number.
QStringList cifPreprintsC::listedTables(QList<QStringList> *list, const QHash<QString, QString> &map, QString *supplementary,
                                        QStringList *placed, bool *comparePlaced)
{
    const bool page = !supplementary;
    QStringList sequence;
    for (QStringList &row : *list) {
        row[1] = row.at(1).toLower();
        // These references are taken after the assignment above, since writing to the row can move
        // its storage.
        const QString &block = row.at(0);
        const QString &reference = row.at(1);
        if (reference.contains(exptlTableItem)) {
            // The table is a div: a paragraph cannot hold it.
            sequence.append(page ? "<div>" + map.value(exptlTableItem) + "</div>" : map.value(exptlTableItem));
            // Holds the text as it stands in the article, without the added div, so that
            // placeListedTables can find and remove it.
            placed->append(map.value(exptlTableItem));
            if (comparePlaced)
                *comparePlaced = true;
        } else if (reference.contains(QLatin1String("_geom_bond_")) || reference.contains(QLatin1String("_geom_hbond_"))) {
            const QString key = block + (reference.contains(QLatin1String("_geom_bond_")) ? QStringLiteral(" _geom")
                                                                                          : QStringLiteral(" _geom_hbonds"));
            if (!map.value(key).isEmpty()) {
                sequence.append(map.value(key));
                placed->append(map.value(key));
            }
        } else if (reference.contains(QLatin1String("_geom_extra_table"))) {
            // The key ends in the last character of the lower-cased reference: _geom_extra_tableB
            // in block x looks for "x _geom_extra_b".
            QString table = map.value(block + QStringLiteral(" _geom_extra_") + reference.right(1));
            if (table.isEmpty())
                continue;
            if (page) {
                // The marker becomes a number span with a provisional Table 1, which gives
                // numberTable a place for the real number.
                table.replace(QLatin1String("<!-- tnum -->"),
                              QLatin1String("<span class=\"tablenum\"><b>Table 1</b></span><br>"));
                table.replace(QLatin1String("class=\"tablehead\""), QLatin1String("class=\"tableheading\""));
            } else {
                // The table is in the article now, not a second time in
                // the supporting information.
                supplementary->remove(table);
            }
            sequence.append(table);
        }
    }
    return sequence;
}
