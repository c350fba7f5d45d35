// Tables 1 to 3 of the macromolecular paper: the section tables of the
// mmCIF builders, each table's sections merged onto one column grid with
// sub-heading rows; in article markup as well for a submission.
#include "preprint/cifpreprints.h"
#include "preprint/cifpreprintsmm.h"
#include "preprint/mmtablecells.h"

#include <QRegularExpression>

namespace
{

// Gives a heading the form of a one-cell table, so that it can go into the same list as the
// section tables and be merged with them as a row.
QString subHeading(const QString &text)
{
    return QStringLiteral("<table><tr><td>") + text + QStringLiteral("</td></tr></table>");
}

// Strips the table tags and leaves the rows. The output of several builders can then be joined and
// handled by add as one section.
QString withoutTableTags(QString html)
{
    static const QRegularExpression start(QStringLiteral("(<table[^>]*>)"));
    html.remove(start);
    html.remove(QLatin1String("</table>"));
    return html;
}

// Writes the heading above a table, with the anchor that the contents entry of the same number
// links to. Without an outer-shell note an empty note paragraph is written in its place.
QString tableHead(int number, const QString &caption, bool outerShellNote)
{
    const QString n = QString::number(number);
    return QStringLiteral("<div class=\"tablehead\"><a name=\"table") + n +
           QStringLiteral("\"></a> <span class=\"heading3\">Table ") + n + QStringLiteral(". ") + caption +
           QStringLiteral("</span><!-- endheading3span --> <span class=\"toplink\"><a class=\"uplink\" "
                          "href=\"#top\">&#160;</a></span><!-- endtoplinkspan --></div><!-- endtableheaddiv -->") +
           (outerShellNote ? QStringLiteral("<div class=\"tableheadnote\"><p class=\"tableheadnotep\">Values for the "
                                            "outer shell are given in parentheses.</p></div><!-- endtableheadnotediv -->")
                           : QStringLiteral("<div class=\"tableheadnotep\"><p> </p></div><!-- endtableheadnotediv -->"));
}

// The link target is built from the number in the same way as the anchor in tableHead, so table 2
// is "table2" in both. A change to one needs the same change in the other.
QString contentsEntry(int number, const QString &caption)
{
    const QString n = QString::number(number);
    return QStringLiteral("<li class=\"table") + n + QStringLiteral("li\"><a class=\"downlink\" title=\"Table ") + n +
           QStringLiteral("\" href=\"#table") + n + QStringLiteral("\">Table ") + n + QStringLiteral(". ") + caption +
           QStringLiteral("</a></li>");
}

// Opens the article's table element and leaves it open; the caller adds the rows and the closing
// tag.
QString sgmlStart(int number, const QString &caption, bool outerShellNote)
{
    return QStringLiteral("<table frame=\"topbot\" colsep=\"0\" rowsep=\"0\" pgwide=\"0\" id=\"table") +
           QString::number(number) + QStringLiteral("\"><tbcaption>") + caption + QStringLiteral("</tbcaption>") +
           (outerShellNote ? QStringLiteral("<tbheadn><p>Values for the outer shell are given in parentheses.</p></tbheadn>")
                           : QString());
}

// White space around the tags of the table structure goes.
QString tightened(QString sgml)
{
    // The opening table tag is matched only without attributes, so the tag that sgmlStart writes
    // is not touched. White space inside a cell's text stays: " 2.1 A " becomes "2.1 A".
    static const QString tags =
        QStringLiteral("(<row>|<entry[^>]*>|<tbody>|<table>|</row>|</entry>|</tbody>|</table>)");
    static const QRegularExpression after(tags + QStringLiteral("\\s+"));
    static const QRegularExpression before(QStringLiteral("\\s+") + tags);
    sgml.replace(after, QStringLiteral("\\1"));
    sgml.replace(before, QStringLiteral("\\1"));
    return sgml;
}

// In order of table number, so that table n has the caption at n - 1. A crystallization paper uses
// the first two.
const QString captions[] = {QStringLiteral("Sample information"),
                            QStringLiteral("Data collection and structure solution statistics"),
                            QStringLiteral("Structure refinement and model validation")};

} // namespace

// Gathers the sections of each table from the builders, merges them and returns the HTML of all
// tables. The article markup goes to sgmlTables instead of the return value. The order of the add
// calls is the order of the sections in print.
QString cifPreprints::getMMCifPreprintTables(const QStringList &options)
{
    const bool crystallization = options.value(0) == QLatin1String("xtlize");
    const int tableCount = crystallization ? 2 : 3;
    // Entries are made before any data is read, for each table of the paper. This is sound because
    // a table without data is still printed with its heading, so its link has a target.
    for (int i = 0; i < tableCount; ++i)
        contentsList.append(contentsEntry(i + 1, captions[i]));

    // Every section as the reader sees it (author notes as the author's
    // copies show them, no unknown values shown as marks, no rows without a
    // value); a section that keeps no row is left out with its heading. The page keeps the builders'
    // marker comments, which show nothing; the article's cells keep them
    // and the author notes as the builders wrote them. Each table is a pair
    // of lists: the page's and the article's.
    using Lists = QPair<QStringList, QStringList>;
    const auto add = [](Lists *table, const QString &heading, const QString &html) {
        // The readers' copy alone decides whether a section is kept. Heading and rows are then
        // added to both lists or to neither, which keeps the page and the article in step.
        const QString rows = mmTableCells::forReaders(html, mmTableCells::Kept::Comments);
        if (rows.isEmpty())
            return;
        if (!heading.isEmpty()) {
            table->first << subHeading(heading);
            table->second << subHeading(heading);
        }
        table->first << rows;
        table->second << mmTableCells::forReaders(html, mmTableCells::Kept::NotesAndComments);
    };
    Lists table1;
    add(&table1, QStringLiteral("Macromolecule details"),
        mmSectionTable(crystallization ? QStringLiteral("getMMsourceP xtlize") : QStringLiteral("getMMsourceP")));
    add(&table1, QStringLiteral("Macromolecule production"), mmSectionTable(QStringLiteral("getMMproduction")));
    // An NMR or electron-microscopy entry has no crystal, no diffraction data
    // and no phasing (the cell such an entry gives is a placeholder).
    const bool diffraction = diffractionEntry();
    Lists table2;
    if (diffraction) {
        add(&table1, QStringLiteral("Crystallization and crystal data"),
            mmSectionTable(QStringLiteral("getMMcrystallization")));
        add(&table1, QStringLiteral("Crystallization solutions"),
            mmSectionTable(QStringLiteral("getMMcrystallizationSol")));
        add(&table1, QStringLiteral("Cryotreatment"), mmSectionTable(QStringLiteral("getMMcrystallizationCryo")));
        add(&table1, QStringLiteral("Crystal data"), mmSectionTable(QStringLiteral("getMMcrystalData")));
        add(&table1, QStringLiteral("Unit-cell data"), mmSectionTable(QStringLiteral("getMMcellData")));

        // Five builders feed one section without a heading, so a single test for remaining rows
        // covers them all. If one of them gives nothing, the rows of the others still appear.
        QString collection;
        for (const char *builder : {"getMMdiffrnDataSrc", "getMMdiffrnDataMeas", "getMMdiffrnDataRad",
                                    "getMMdiffrnDataDet", "getMMdiffrnDataTemp"})
            collection += mmSectionTable(QLatin1String(builder));
        QString reflections = mmSectionTable(QStringLiteral("getMMreflnData"));
        reflections += mmSectionTable(QStringLiteral("getMMdiffrnDataComp"));
        add(&table2, QString(), withoutTableTags(collection));
        add(&table2, QString(), withoutTableTags(reflections));
    }
    Lists table3;
    // For a crystallization paper table3 stays empty. It still gets the filler row below, but the
    // output loop stops at tableCount and does not print it.
    if (!crystallization) {
        for (const char *method : {"MAD", "MIR", "MR"}) {
            if (!diffraction)
                break;
            const QString data = mmSectionTable(QStringLiteral("getMMphasingData") + QLatin1String(method));
            // A method without phasing data is skipped, and its sets are then not asked for. A
            // paper may report more than one method; their rows follow each other in the order of
            // this loop.
            if (data.isEmpty())
                continue;
            add(&table2, QString(), withoutTableTags(data));
            add(&table2, QString(),
                withoutTableTags(mmSectionTable(QStringLiteral("getMMphasingSets") + QLatin1String(method))));
        }
        QString refinement = mmSectionTable(QStringLiteral("getMMrefineData"));
        refinement += mmSectionTable(QStringLiteral("getMMrefineDataStat"));
        add(&table3, QString(), withoutTableTags(refinement));
        add(&table3, QStringLiteral("Ramachandran plot analysis"),
            withoutTableTags(mmSectionTable(QStringLiteral("getMMrefineRamaPlot"))));
        add(&table3, QStringLiteral("Missing/partial residues"),
            withoutTableTags(mmSectionTable(QStringLiteral("getMMrefineMissingRes"))));
    }

    // A table the entry gives nothing for keeps one empty row, as the
    // article's table body needs one, and claims no outer-shell values.
    QList<Lists> lists{table1, table2, table3};
    // Says for tables 1 to 3 whether the heading explains the values in parentheses. The loop
    // below withdraws the claim for a table that has no section.
    bool outerShellNote[] = {false, true, true};
    for (int i = 0; i < lists.size(); ++i) {
        Lists &list = lists[i];
        // Looking at the page's list is enough, since add fills both lists together.
        if (list.first.isEmpty()) {
            list.first << QStringLiteral("<table><tr><td></td></tr></table>");
            list.second = list.first;
            outerShellNote[i] = false;
        }
    }
    static const QRegularExpression links(QStringLiteral("<[Aa]>|<[Aa][^>]+>|</[Aa]>|<CIF [^>]+>"));
    QString body;
    QString sgml;
    for (int i = 0; i < tableCount; ++i) {
        QString merged = htmTablesToSingleHtmlTable(lists.at(i).first);
        // Links and CIF tags are taken out while their text stays. This is done on the merged rows
        // alone, before tableHead is joined on, so that the anchor and the uplink of the heading
        // survive.
        merged.remove(links);
        merged.remove(QLatin1String("</CIF>"));
        body += QStringLiteral("<div class=\"tablewrap\">") + tableHead(i + 1, captions[i], outerShellNote[i]) +
                QStringLiteral("<div class=\"tabledatadiv\">") + merged +
                QStringLiteral("</div></div><!-- endtablewrapdiv -->");
        if (sgmlOutput)
            // An entry holds no paragraph: one that a CIF text writes in a
            // cell is a blank there.
            sgml += sgmlStart(i + 1, captions[i], outerShellNote[i]) + htmtosgml(htmTablesToSgml(lists.at(i).second), false) +
                    QStringLiteral("</table>");
    }

    static const QRegularExpression icon(QStringLiteral("<img\\s+src=[^>]+/images/infowiz.png\">"));
    // The quotes and ">" of CIF text come as references, which stay such.
    static const QRegularExpression bareAmpersand(QStringLiteral("&(?!#\\d\\d|amp|gt;|quot;)"));
    static const QRegularExpression emptyTable(QStringLiteral("(<table[^>]*>)\\s*</table>"));
    body.remove(icon);
    body = tidyHtml(mmPage::fixSymbolFont(body));
    body.replace(QLatin1String("<table style=\"table-layout:fixed\""), QLatin1String("<table"));
    body.replace(QLatin1String("<a "), QLatin1String("<A "));
    body.replace(QLatin1String("</a>"), QLatin1String("</A>"));
    // An ampersand that starts no known reference is written as a reference itself: the one in
    // "R&D" is changed, while &#945; stays because two digits follow the number sign.
    body.replace(bareAmpersand, QStringLiteral("&amp;"));
    // A table left without rows gets one empty row; the captured opening tag is put back with its
    // attributes.
    body.replace(emptyTable, QStringLiteral("\\1<tr><td></td></tr></table>"));
    if (crystallization)
        preprintBusy = false;
    if (sgmlOutput)
        sgmlTables = tightened(sgml);
    return QStringLiteral("<div class=\"tableareadiv\">") + body + QStringLiteral("</div>");
}

// Calls the table builder that has the given name and returns its HTML. An unknown name gives an
// empty string, and add leaves out a section without rows, so a misspelt name shows up only as a
// missing section. Names that callers put together, such as getMMphasingData with MIR, must be
// listed here in full.
QString cifPreprints::mmSectionTable(const QString &builder)
{
    if (builder == QLatin1String("getMMtitleInfo"))
        return getMMtitleInfo();
    if (builder == QLatin1String("getMMsource"))
        return getMMsource();
    if (builder == QLatin1String("getMMsourceP"))
        return getMMsourceP(QString());
    if (builder == QLatin1String("getMMsourceP xtlize"))
        return getMMsourceP(QStringLiteral("xtlize"));
    if (builder == QLatin1String("getMMproduction"))
        return getMMproduction();
    // The builders are kept as member pointers in three lists, because a pointer's type fixes both
    // the class and the parameters. A new builder belongs in the list with its class and
    // signature.
    const struct {
        const char *name;
        QString (cifMMrefine::*build)();
    } phasingAndRefinement[] = {
        {"getMMphasingInfo", &cifMMrefine::getMMphasingInfo},       {"getMMphasingDataMAD", &cifMMrefine::getMMphasingDataMAD},
        {"getMMphasingDataMIR", &cifMMrefine::getMMphasingDataMIR}, {"getMMphasingDataMR", &cifMMrefine::getMMphasingDataMR},
        {"getMMphasingSetsMAD", &cifMMrefine::getMMphasingSetsMAD}, {"getMMphasingSetsMIR", &cifMMrefine::getMMphasingSetsMIR},
        {"getMMphasingSetsMR", &cifMMrefine::getMMphasingSetsMR},   {"getMMrefineDataStat", &cifMMrefine::getMMrefineDataStat},
        {"getMMrefineRamaPlot", &cifMMrefine::getMMrefineRamaPlot}, {"getMMrefineMissingRes", &cifMMrefine::getMMrefineMissingRes},
    };
    for (const auto &section : phasingAndRefinement) {
        if (builder == QLatin1String(section.name))
            return (this->*section.build)();
    }
    if (builder == QLatin1String("getMMrefineData"))
        return getMMrefineData(0);
    // The crystal, crystallization and data-collection tables, in the
    // layout of the view and the page (0).
    const struct {
        const char *name;
        QString (cifMMcoll::*build)();
    } plainTables[] = {{"getMMcrystalInfo", &cifMMcoll::getMMcrystalInfo},
                       {"getMMcrystallization", &cifMMcoll::getMMcrystallization},
                       {"getMMcrystallizationSol", &cifMMcoll::getMMcrystallizationSol},
                       {"getMMcrystallizationCryo", &cifMMcoll::getMMcrystallizationCryo},
                       {"getMMcrystalData", &cifMMcoll::getMMcrystalData},
                       {"getMMcollectionInfo", &cifMMcoll::getMMcollectionInfo},
                       {"getMMdiffrnDataComp", &cifMMcoll::getMMdiffrnDataComp}};
    for (const auto &table : plainTables) {
        if (builder == QLatin1String(table.name))
            return (this->*table.build)();
    }
    // These builders take a layout number, so they cannot share the list above. The loop passes 0
    // to each of them.
    const struct {
        const char *name;
        QString (cifMMcoll::*build)(const int &);
    } layoutTables[] = {{"getMMcellData", &cifMMcoll::getMMcellData},
                        {"getMMdiffrnDataTemp", &cifMMcoll::getMMdiffrnDataTemp},
                        {"getMMdiffrnDataMeas", &cifMMcoll::getMMdiffrnDataMeas},
                        {"getMMdiffrnDataSrc", &cifMMcoll::getMMdiffrnDataSrc},
                        {"getMMdiffrnDataRad", &cifMMcoll::getMMdiffrnDataRad},
                        {"getMMdiffrnDataDet", &cifMMcoll::getMMdiffrnDataDet},
                        {"getMMreflnData", &cifMMcoll::getMMreflnData}};
    for (const auto &table : layoutTables) {
        if (builder == QLatin1String(table.name))
            return (this->*table.build)(0);
    }
    return QString();
}
