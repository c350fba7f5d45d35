/*
 * Builds the experimental part from a caller's list of block and item pairs. Every table of every
 * block is generated first and stored under a key made of block name and table kind; the list then
 * picks tables from that store in its own order. The numbers the builders gave are provisional,
 * and each placed table is renumbered by its final position. A comparison table in the list makes
 * the tables the whole result; otherwise the compound sections with their experimental lists are
 * built and put in front.
 */
#include "markup/cifsgml.h"

#include "common/cifblock.h"

#include <QHash>
#include <QRegExp>

// The comparison layout of the experimental part: the paper's tables in the
// order the caller lists them, renumbered in that order, after the sections
// of the structure blocks, or alone when the comparison table across the
// blocks carries the experimental details.

namespace
{

// A value and its standard uncertainty kept together by a thin space.
void thinSpaceUncertainties(QString *table)
{
    // Turns "1.234 (5)" into "1.234&emsp14;(5)"; a minus sign lies outside the match and is kept.
    static const QRegExp uncertainty(QStringLiteral("([\\d\\.]*\\d)\\s(\\(\\d+\\))"));
    table->replace(uncertainty, QStringLiteral("\\1&emsp14;\\2"));
}

// The order matters: an entry holding only blanks is first emptied and then given its single
// space. Filling empty entries first would let the trimming take that space away again.
void tidyEntries(QString *table)
{
    table->replace(QRegExp(QStringLiteral("\\s+</entry>")), QStringLiteral("</entry>"));
    table->replace(QRegExp(QStringLiteral("<entry>\\s+")), QStringLiteral("<entry>"));
    table->replace(QStringLiteral("<entry></entry>"), QStringLiteral("<entry> </entry>"));
}

// Numbers the table as the n-th placed one and its footnotes on from *footnote.
QString renumbered(QString table, int n, int *footnote)
{
    // The leading quote in each prefix keeps the "table" pass from touching "pretable" ids. As
    // third placed table, "pretable7" becomes "pretable3" and "table7" becomes "table3".
    for (const QString &prefix : {QStringLiteral(" id=\"pretable"), QStringLiteral(" id=\"table")}) {
        QRegExp id(prefix + QStringLiteral("\\d+\""));
        int at = 0;
        const QString replacement = prefix + QString::number(n) + QLatin1Char('"');
        while ((at = id.indexIn(table, at)) >= 0) {
            table.replace(at, id.matchedLength(), replacement);
            // The replacement matches the pattern itself, so the search must go on behind it or
            // the loop would never end.
            at += replacement.size();
        }
    }
    QRegExp tfn(QStringLiteral("<tfn[^>]*>"));
    int at = 0;
    while ((at = tfn.indexIn(table, at)) >= 0) {
        ++*footnote;
        table.replace(at, tfn.matchedLength(), QStringLiteral("<tfn id=\"tfnu") + QString::number(*footnote) +
                                                   QStringLiteral("\">"));
        // Moves past the "<tfn" just written, which would otherwise match again. The shortest new
        // tag, <tfn id="tfnu1">, has 16 characters, so a step of 14 cannot skip a following
        // footnote.
        at += 14;
    }
    return table;
}

} // namespace

QString cifSgml::getSgmlExptlNew(const QList<QStringList> &tableOrder, const QString &journal, const QString &,
                                 const QString &, QString *, const QString &)
{
    getBlockLinkData(&datablocks);
    const int structures = structureCount();
    const bool newTables = journal == QLatin1String("ce") || journal == QLatin1String("x");
    int tables = 0;
    int footnotes = 0;

    QHash<QString, QString> store;
    for (int i = 0; i < datablocks.size(); ++i) {
        const QString name = datablocks.at(i).name;
        if (datablocks.at(i).structure) {
            QStringList geometry = newTables ? getGeomSgmlNew(&datablocks[i], &tables, &footnotes)
                                             : getGeomSgml(&datablocks[i], &tables, &footnotes);
            // Guarantees the two entries read below, bond geometry and hydrogen bonds; an empty
            // one is stored but never placed.
            while (geometry.size() < 2)
                geometry.append(QString());
            const QString caption =
                QStringLiteral(" for ") + compoundLabel(name) + QStringLiteral("<schemer id=\"scheme1\">");
            for (QString &table : geometry) {
                thinSpaceUncertainties(&table);
                if (structures < 2)
                    table.remove(caption);
            }
            store.insert(name + QStringLiteral(" _geom"), geometry.at(0));
            store.insert(name + QStringLiteral(" _geom_hbond"), geometry.at(1));
        }
        // Runs for blocks without a structure too, since they can have extra tables of their own.
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            QString extra = getExtraTableSgml(name, QString(QLatin1Char(letter)), &tables, &footnotes, QString());
            if (newTables) {
                extra.remove(QRegExp(QStringLiteral("<\\?show\\s+\"\"\\[ctablerule[^>]+>")));
                extra.remove(QRegExp(QStringLiteral("<\\?show\\s+\\[localmod\\s+id=\"pretable[^>]+>")));
            }
            tidyEntries(&extra);
            if (!extra.isEmpty())
                store.insert(name + QStringLiteral(" _geom_extra_") + QLatin1Char(letter), extra);
        }
    }

    QStringList placed;
    bool comparison = false;
    for (const QStringList &row : tableOrder) {
        const QString block = row.value(0);
        const QString item = row.value(1);
        QString key;
        // The block name in such a row is not used, as the comparison table covers the blocks
        // together.
        if (item.contains(QLatin1String("_kestrow_info_datablock.publ_exptl"))) {
            // Reads the options stored in the CIF and writes nothing back.
            placed.append(QStringLiteral("<p>") +
                          getDataCompareTable(3, QStringList(), QString(), QStringList(), 0, -1) +
                          QStringLiteral("</p>"));
            comparison = true;
            continue;
        }
        // For block "I", "_geom_extra_tableB" gives the key "I _geom_extra_B". These keys must
        // match those used when storing. An item of no known kind, or one without a table, is
        // skipped and takes up no number.
        if (item.contains(QLatin1String("_geom_bond_")))
            key = block + QStringLiteral(" _geom");
        else if (item.contains(QLatin1String("_geom_hbond_")))
            key = block + QStringLiteral(" _geom_hbond");
        else if (item.contains(QLatin1String("_geom_extra_table")))
            key = block + QStringLiteral(" _geom_extra_") + item.right(1);
        const QString table = key.isEmpty() ? QString() : store.value(key);
        if (!table.isEmpty())
            placed.append(table);
    }

    QString tablesText;
    int footnote = 0;
    for (int n = 0; n < placed.size(); ++n)
        tablesText += renumbered(placed.at(n), n + 1, &footnote);
    if (comparison)
        return tablesText;

    const bool numbering = sgmlOldE || structures >= 2;
    QString section;
    int lists = 0;
    int compound = 0;
    for (int i = 0; i < datablocks.size(); ++i) {
        const Cifblock block = datablocks.at(i);
        if (!block.structure)
            continue;
        // Counts structure blocks only, so the section numbers stay consecutive when other blocks
        // lie between them.
        ++compound;
        QString blockText = sgmlCompoundHead(block, compound, numbering, structures);
        sgmlExptlLists(i, compound, numbering, &lists, &blockText);
        // Closes the paragraph and the refinement subsection that the list builder leaves open;
        // the compound section around them was opened only when numbering is on.
        section += blockText + QStringLiteral("</p></sec>");
        if (numbering)
            section += QStringLiteral("</sec>");
    }
    if (compound >= 2) {
        section.replace(QStringLiteral("<!-- <st>"), QStringLiteral("<st>"));
        section.replace(QStringLiteral("</st> -->"), QStringLiteral("</st>"));
    }
    return section + tablesText;
}
