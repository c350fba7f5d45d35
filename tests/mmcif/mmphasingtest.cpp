/*
 * Checks how phasing methods decide which tables are written and how data set rows are put
 * together. The values of _phasing.method are kept in phasingMethods, which opens the MIR, MAD or
 * MR family; a table call reads them itself if none are held, and getMMphasingInfo() reads them
 * again. The set tables join rows of the MAD or MIR loops to the sets from getPhaseSets() by id
 * and take values from one or the other. Mismatched entry ids and absent sets are reported in the
 * log, which several tests read.
 */
#include "mmfixture.h"
#include "testrunner.h"

#include <QtTest>

namespace
{

// Two phasing sets, the second repeating the first's id; a lower-case
// source; a temperature given as "?".
const char setLoop[] = "loop_\n_phasing_set.id\n_phasing_set.radiation_wavelength\n"
                       "_phasing_set.radiation_source_specific\n_phasing_set.temp\n_phasing_set.pdbx_temp_details\n"
                       "_phasing_set.pdbx_d_res_high\n_phasing_set.pdbx_d_res_low\n"
                       "peak 0.979 synchrotron 100 'cold stream' 2.0 50.0\n"
                       "remote 0.900 'rotating anode' ? . 2.2 40.0\n"
                       "peak 1.5 other 90 ? 3.0 30.0\n";

// Only the head of the loop: tests append rows of seven values in this order. The low resolution
// limit comes before the high one, so 40.0 2.0 means low 40.0 and high 2.0, while the tables print
// high first.
const char madSetLoop[] = "loop_\n_phasing_MAD_set.set_id\n_phasing_MAD_set.clust_id\n_phasing_MAD_set.wavelength\n"
                          "_phasing_MAD_set.d_res_low\n_phasing_MAD_set.d_res_high\n_phasing_MAD_set.f_prime\n"
                          "_phasing_MAD_set.f_double_prime\n";

// Searching for "<tr" finds rows with attributes as well as bare ones, which "<tr>" would not.
int count(const QString &text, const QString &part)
{
    return text.count(part);
}

} // namespace

class MmPhasingTest : public QObject
{
    Q_OBJECT
private slots:
    void methodFamilies_data();
    void methodFamilies();
    void methodLine();
    void isomorphousDataTable();
    void entryIdCheck_data();
    void entryIdCheck();
    void phasingSets();
    void molecularReplacementSets();
    void anomalousSetsWithoutPhasingSets();
    void anomalousSetsMatched();
    void isomorphousSetsMatched();
};

// listSize is the length of phasingMethods after reading. The open column lists families in the
// order the test asks for them, MIR, MAD, MR, not in the order of the CIF.
void MmPhasingTest::methodFamilies_data()
{
    QTest::addColumn<QString>("methods");
    QTest::addColumn<int>("listSize");
    QTest::addColumn<QString>("open"); // families whose data tables are built
    // SAD belongs to the MAD family, and case does not matter for the match.
    QTest::newRow("SAD in any case") << "_phasing.method Sad\n" << 1 << "MAD";
    // The repeated MR is stored once, so three rows give two methods. SIRAS opens the MIR family.
    QTest::newRow("loop MR MR SIRAS") << "loop_\n_phasing.method\nMR\nMR\nSIRAS\n" << 2 << "MIR MR";
    // Without the item the list still gets one entry, but that entry opens no family.
    QTest::newRow("absent") << "" << 1 << "";
    // A method must match as a whole. Splitting at "-" or "/" would wrongly open both MAD and MR
    // here.
    QTest::newRow("compound names match no word") << "loop_\n_phasing.method\nSAD-MR\nMR/SAD\n" << 2 << "";
    QTest::newRow("MAD and MR") << "loop_\n_phasing.method\nMAD\nMR\n" << 2 << "MAD MR";
}

void MmPhasingTest::methodFamilies()
{
    QFETCH(QString, methods);
    QFETCH(int, listSize);
    QFETCH(QString, open);
    MmFixture f("data_x\n" + methods);
    QStringList opened;
    // The gate reads the methods by itself before the first table.
    if (!f.mm.getMMphasingDataMIR().isEmpty())
        opened << "MIR";
    QCOMPARE(f.mm.phasingMethods.size(), listSize);
    if (!f.mm.getMMphasingDataMAD().isEmpty())
        opened << "MAD";
    if (!f.mm.getMMphasingDataMR().isEmpty())
        opened << "MR";
    QCOMPARE(opened.join(' '), open);
    // These two stay empty for all the rows above, whatever methods are given.
    QVERIFY(f.mm.getMMphasingSetsAVE().isEmpty());
    QVERIFY(f.mm.getMMphasingDataDM().isEmpty());
}

void MmPhasingTest::methodLine()
{
    MmFixture f("data_x\n_phasing.method MAD\n");
    // The image path is appended directly, so appDir needs its trailing slash.
    f.mm.appDir = "/opt/app/";
    const QString line = f.mm.getMMphasingInfo();
    QVERIFY(line.startsWith("<p><A href=\"mmCifINFO _phasing.method\"> <img src=\"/opt/app/images/infowiz.png\"> "
                            "</A> Phasing method(s): "));
    QVERIFY(line.endsWith(">MAD</A></p>"));
    QCOMPARE(f.mm.phasingMethods, QStringList("MAD"));
    // A table asked for after the CIF changed, without a new line, still
    // sees the methods read last.
    f.setText("data_x\n_phasing.method MR\n");
    QVERIFY(f.mm.getMMphasingDataMR().isEmpty());
    QVERIFY(!f.mm.getMMphasingDataMAD().isEmpty());
}

void MmPhasingTest::isomorphousDataTable()
{
    // The figure of merit holds a paragraph break inside its value. In a table cell it has to
    // become "<br><br>", as checked below.
    MmFixture f("data_x\nloop_\n_phasing.method\nSIRAS\nMIR\n_phasing_MIR.d_res_high 2.5\n_phasing_MIR.d_res_low 30.0\n"
                "_phasing_MIR.details 'heavy atoms by Patterson'\n_phasing_MIR.fom '0.41</p><p>0.38'\n");
    const QString table = f.mm.getMMphasingDataMIR();
    QVERIFY(table.startsWith("<table>"));
    QCOMPARE(count(table, "<tr"), 6);
    QVERIFY2(table.contains("<td>Phasing method</td><td>SIRAS, "), qPrintable(table));
    // The range is high limit first, each limit with its own link. The dash may be the entity or
    // still the two hyphens of the CIF.
    QVERIFY(table.contains(">2.5</A>&#8211;<A ") || table.contains(">2.5</A>--<A "));
    QVERIFY(table.contains(">Heavy atoms by Patterson</A>"));
    QVERIFY(table.contains("<br><br>"));
    // Absent items keep their rows, shown as "?".
    QVERIFY(!table.contains("NOT FOUND"));
    QVERIFY(table.contains("<td>No. of derivatives</td><td><A"));
}

// message is the text the log must contain; an empty one means that no mismatch may be logged.
void MmPhasingTest::entryIdCheck_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("message");
    QTest::newRow("equal") << "_entry.id 1ABC\n_phasing_MAD.entry_id 1ABC\n" << "";
    // There is no _entry.id here, so the block name takes its place: the test's text starts with
    // data_x and the value is x, hence no message.
    QTest::newRow("entry absent, block name") << "_phasing_MAD.entry_id x\n" << "";
    // A "?" says nothing about the entry and is not compared.
    QTest::newRow("unknown value") << "_entry.id 1ABC\n_phasing_MAD.entry_id ?\n" << "";
    QTest::newRow("in database codes")
        << "_entry.id 1ABC\n_phasing_MAD.entry_id 2XYZ\nloop_\n_database_2.database_id\n_database_2.database_code\n"
           "PDB 2XYZ\n"
        << "does not correspond to _entry.id but is in _database_2.database_code list";
    QTest::newRow("elsewhere") << "_entry.id 1ABC\n_phasing_MAD.entry_id 2XYZ\n"
                               << "does not correspond to _entry.id";
}

void MmPhasingTest::entryIdCheck()
{
    QFETCH(QString, items);
    QFETCH(QString, message);
    MmFixture f("data_x\n_phasing.method MAD\n" + items);
    const QString table = f.mm.getMMphasingDataMAD();
    // The table keeps its nine rows whether or not the ids agree; a mismatch goes to the log and
    // does not hold back the table.
    QCOMPARE(count(table, "<tr"), 9);
    QVERIFY(table.contains(" (centric: ") && table.contains("; acentric: "));
    if (message.isEmpty()) {
        QVERIFY2(!f.log().contains("_phasing_MAD.entry_id = "), qPrintable(f.log()));
    } else {
        QVERIFY2(f.log().contains("_phasing_MAD.entry_id = "), qPrintable(f.log()));
        QVERIFY(f.log().contains(message));
        // The shorter message is also the beginning of the longer one, so contains() alone cannot
        // tell the two cases apart.
        QCOMPARE(f.log().contains("but is in"), message.contains("but is in"));
    }
}

void MmPhasingTest::phasingSets()
{
    MmFixture f(QString("data_x\n") + setLoop);
    const QList<CifPhasingSet> sets = f.mm.getPhaseSets();
    // Sets are not merged by id: both "peak" rows are kept, in file order.
    QCOMPARE(sets.size(), 3);
    // The plain field keeps the value as written, while the link shows it with a raised first
    // letter.
    QCOMPARE(sets.at(0).source, QString("synchrotron"));
    QCOMPARE(sets.at(0).sourceLink, QString("<A href=\"x _phasing_set.radiation_source_specific\">Synchrotron</A>"));
    // A "?" in a loop becomes an empty string, and the link is still built around nothing.
    QCOMPARE(sets.at(1).temp, QString());
    QCOMPARE(sets.at(1).tempLink, QString("<A href=\"x _phasing_set.temp\"></A>"));
    QCOMPARE(sets.at(2).id, QString("peak"));
    // A value of the CIF reaches the page as text.
    f.setText("data_x\nloop_\n_phasing_set.id\n_phasing_set.radiation_source_specific\n1 '<img src=x>'\n");
    QCOMPARE(f.mm.getPhaseSets().first().sourceLink,
             QString("<A href=\"x _phasing_set.radiation_source_specific\">&lt;img src=x&gt;</A>"));

    f.setText("data_x\n_phasing_set.id 1\n_phasing_set.pdbx_temp_details ?\n"
              "_phasing_set.radiation_source_specific 'rotating anode'\n");
    const QList<CifPhasingSet> single = f.mm.getPhaseSets();
    QCOMPARE(single.size(), 1);
    // Outside a loop nothing is blanked: an absent temperature reads "NOT FOUND" and a "?" stays
    // "?". Code that uses these fields has to expect both forms.
    QCOMPARE(single.first().temp, QString("NOT FOUND"));
    QCOMPARE(single.first().tempDetails, QString("?"));
    QVERIFY(single.first().sourceLink.contains(">Rotating anode"));
    // A null id means there is no set, just as when the category is absent.
    f.setText("data_x\n_phasing_set.id .\n");
    QVERIFY(f.mm.getPhaseSets().isEmpty());
    f.setText("data_x\n_cell.length_a 5\n");
    QVERIFY(f.mm.getPhaseSets().isEmpty());
}

void MmPhasingTest::molecularReplacementSets()
{
    // Repeats are recognised by exact spelling, so "MR" and "mr" both stay in the list, and both
    // match the family.
    MmFixture f(QString("data_x\nloop_\n_phasing.method\nMR\nmr\n") + setLoop);
    const QString text = f.mm.getMMphasingSetsMR();
    QCOMPARE(count(text, "<table>"), 2); // one table per matching method
    // Two tables of four rows: one for each of the three sets and one more.
    QCOMPARE(count(text, "<tr bgcolor=\"#e6e6e6\">"), 8);
    QVERIFY(text.contains("(<A href=\"x _phasing_set.pdbx_temp_details\">cold stream</A>)"));
    // Details of "?" or "." must take their brackets with them.
    QVERIFY(!text.contains("(<A href=\"x _phasing_set.pdbx_temp_details\"></A>)"));

    f.setText("data_x\n_phasing.method MR\n");
    // The gate reuses a list that is already filled. Clearing it makes the next call read the new
    // text. The method is MR again, so the empty result comes from the absent sets, not from the
    // gate.
    f.mm.phasingMethods.clear();
    QVERIFY(f.mm.getMMphasingSetsMR().isEmpty());
    QVERIFY(f.log().contains("No _phasing_set. data found"));
}

void MmPhasingTest::anomalousSetsWithoutPhasingSets()
{
    MmFixture f(QString("data_1abc\n_phasing.method MAD\n_phasing_MAD.entry_id 1abx\n") + madSetLoop +
                "peak 1 0.979 40.0 2.0 -8.1 4.2\nremote ? 0.900 40.0 2.1 -2.0 1.1\n");
    CifDataItem item = f.item("_phasing_MAD_set.set_id");
    f.mm.getPhaseSetsMAD(&item);
    // Two rows lack a phasing set, but the message is written once for the whole loop.
    QCOMPARE(f.log().count("No _phasing_set. data found"), 1);
    // The entry id given under _phasing_MAD differs from the block name, and the log offers it as
    // the place where the sets might be found.
    QVERIFY(f.log().contains("PDB ref. for _phasing_set data: 1abx?"));
    // The item was asked for with capitals; names in the result and in its links are lower-case.
    QCOMPARE(item.dataname, QString("_phasing_mad_set.set_id"));
    QVERIFY(item.note.endsWith("if found. [OwnFrame]"));
    QCOMPARE(item.html, item.value);
    QVERIFY2(item.html.contains("<td><A href=\"1abc _phasing_mad_set.wavelength\">0.979</A> \\%A "
                                "[<A href=\"1abc _phasing_mad_set.clust_id\">1</A>]</td>"),
             qPrintable(item.html));
    // A cluster of "?" stands as it is, without brackets.
    QVERIFY(item.html.contains("0.900</A> \\%A ?</td>"));
    // Two blank cells for each of the two rows, where values of a phasing set would stand.
    QCOMPARE(count(item.html, "<td> </td>"), 4);
    QVERIFY(!item.html.contains("<tr>"));
}

void MmPhasingTest::anomalousSetsMatched()
{
    // The three rows cover the cases: "peak" matches but lacks a wavelength and a high limit,
    // "remote" matches and has its own, and "none" matches no set.
    MmFixture f(QString("data_x\n_phasing.method MAD\n") + setLoop + madSetLoop +
                "peak 1 ? 40.0 ? -8.1 4.2\nremote 1 0.9 35.0 1.9 -2.0 1.1\nnone 1 0.95 40.0 2.2 . .\n");
    CifDataItem item = f.item("_phasing_MAD_set.set_id");
    f.mm.getPhaseSetsMAD(&item);
    const QString html = item.html;
    QVERIFY(!f.log().contains("No _phasing_set. data found"));
    // Matched with no own wavelength or limit: the set's (the first of two
    // sets with the same id).
    QVERIFY2(html.contains("<td><A href=\"x _phasing_set.radiation_wavelength\">0.979</A> \\%A</td>"), qPrintable(html));
    // The 2.0 belongs to the first "peak" set; a search that kept the last match would give 3.0.
    QVERIFY(html.contains("<td><A href=\"x _phasing_set.pdbx_d_res_high\">2.0</A>--"));
    QVERIFY(html.contains(">100</A> (<A href=\"x _phasing_set.pdbx_temp_details\">cold stream</A>)</td>"));
    // Matched with own limits: the row's, high first.
    QVERIFY(html.contains("<td><A href=\"x _phasing_mad_set.d_res_high\">1.9</A>--<A href=\"x "
                          "_phasing_mad_set.d_res_low\">35.0</A></td>"));
    // A row no phasing set matches says so.
    QVERIFY(html.contains("0.95</A> \\%A [<b>_phasing_set.id != _phasing_mad_set.set_id</b>]</td>"));
    // Both blank cells belong to the unmatched row.
    QCOMPARE(count(html, "<td> </td>"), 2);

    // The wrapper: one converted table per matching method.
    f.setText(QString("data_x\nloop_\n_phasing.method\nMAD\nSAD\n") + setLoop + madSetLoop + "peak 1 ? 40.0 ? 1 2\n");
    // Reads the methods of the new text. MAD and SAD both belong to the MAD family, so the same
    // sets are written twice.
    f.mm.getMMphasingInfo();
    const QString text = f.mm.getMMphasingSetsMAD();
    QCOMPARE(count(text, "<table"), 2);
    // The builder leaves the CIF code \%A in its text, and the wrapper turns it into the ångström
    // sign, as an entity or as the character itself.
    QVERIFY(text.contains("&#197;") || text.contains("\u00c5"));
    QVERIFY(!text.contains("\\%A"));
}

void MmPhasingTest::isomorphousSetsMatched()
{
    // Neither row has a known native set, so a match depends on the derivative set: "remote" is
    // the second phasing set, and "none" is not in the loop.
    MmFixture f(QString("data_x\n_phasing.method MIR\n") + setLoop +
                "loop_\n_phasing_MIR_der.id\n_phasing_MIR_der.native_set_id\n_phasing_MIR_der.der_set_id\n"
                "_phasing_MIR_der.details\n_phasing_MIR_der.d_res_low\n_phasing_MIR_der.d_res_high\n"
                "Hg nat remote 'soak 2 h' 30.0 2.8\nPt nat none 'soak 1 h' 25.0 3.1\n");
    CifDataItem item = f.item("_phasing_MIR_der.id");
    f.mm.getPhaseSetsMIR(&item);
    const QString html = item.html;
    // Native set "nat" is unknown, the derivative set "remote" matches.
    QVERIFY2(html.contains("<td><A href=\"x _phasing_set.radiation_source_specific\">Rotating anode</A></td>"),
             qPrintable(html));
    // Its own dResHigh is given: the set's limits.
    QVERIFY(html.contains("<td><A href=\"x _phasing_set.pdbx_d_res_high\">2.2</A>--"));
    // The second row matches no set: own limits, blank cells and the mark.
    QVERIFY(html.contains("<td><A href=\"x _phasing_mir_der.d_res_high\">3.1</A>--<A href=\"x "
                          "_phasing_mir_der.d_res_low\">25.0</A></td>"));
    QVERIFY(html.contains("Pt</A> [<b>_phasing_set.id != _phasing_mir_der.native/der_set_id</b>]</td>"));
    // An unmatched row leaves three cells blank here, against two in the MAD table.
    QCOMPARE(count(html, "<td> </td>"), 3);
    QVERIFY(item.note.endsWith("by id.  [OwnFrame]"));
}

KESTROW_TEST(MmPhasingTest)
#include "mmphasingtest.moc"
