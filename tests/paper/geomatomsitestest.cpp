/*
 * Checks how atom sites are read from a CIF loop, how their labels are set for display and how
 * they are printed as a table of coordinates. Reading fills a caller's list as well as one kept by
 * the geometry object, and gives a site its HTML label and a search pattern if that label differs
 * from the plain one. The table is printed from a list of sites, while the formatting of running
 * text uses the labels and patterns stored in the blocks. Several tests therefore build sites by
 * hand and need no CIF text.
 */
#include "geomfixture.h"

#include "common/cifblock.h"

#include <QTest>

namespace
{

// One site read from a one-row atom-site loop of the given columns.
CifAtomSite readSite(GeomFixture &f, const QStringList &names, const QStringList &values)
{
    // Names and values pair up by position, so the lists must be equally long. The quotes keep a
    // value with special characters in one piece, but a value may not itself contain a double
    // quote followed by a blank.
    QString text = "data_a\nloop_\n" + names.join('\n') + "\n";
    for (const QString &value : values)
        text += "\"" + value + "\" ";
    // Replaces the whole text, so the fixture can start out empty.
    f.document.setPlainText(text + "\n");
    QList<CifAtomSite> sites;
    // A failed read gives a default site with an empty label, which the caller's comparison of
    // labels then reports.
    if (!f.geom.getAtomSiteData("a", &sites) || sites.size() != 1)
        return CifAtomSite();
    return sites.first();
}

} // namespace

class GeomAtomSitesTest : public QObject
{
    Q_OBJECT

private slots:
    void readsFixture();
    void labelFormatting_data();
    void labelFormatting();
    void flags_data();
    void flags();
    void laterColumnWins();
    void noAtomSites();
    void coordinatesTable();
    void coordinatesTableOfB();
    void labelFormatInText_data();
    void labelFormatInText();
};

void GeomAtomSitesTest::readsFixture()
{
    GeomFixture f(paperFixture("structure.cif"));
    QList<CifAtomSite> sites;
    QVERIFY(f.geom.getAtomSiteData("xtal", &sites));
    QCOMPARE(sites.size(), 6);
    // The geometry object keeps its own copy of the sites beside the caller's list.
    QCOMPARE(f.geom.atomSiteList.size(), 6);
    const CifAtomSite &o1 = sites.at(0);
    // Values are stored as text exactly as written, including -.5 without its zero and the
    // uncertainties in brackets. A property that the loop does not give is empty, while a null
    // value stays a point.
    QCOMPARE(QStringList({o1.label, o1.typeSymbol, o1.x, o1.y, o1.z, o1.uIso, o1.bIso, o1.adpType, o1.occupancy,
                          o1.disorderGroup}),
             QStringList({"O1", "O", "0.1234(2)", "-.5", "0.25", "0.0312(4)", "", "Uani", "1", "."}));
    // With no say from refinement flags a calculated position counts as not refined; flags_data
    // has the cases one by one.
    QCOMPARE(sites.at(2).refined, false);
    QCOMPARE(sites.at(2).calculated, true);
    QCOMPARE(sites.at(4).htmlLabel, QString("C5<i>A</i>"));
}

// Letters after the element symbol and the number are set italic, and an apostrophe becomes a
// prime. The type symbol tells where the element ends, so labels without a usable type keep their
// letters upright.
void GeomAtomSitesTest::labelFormatting_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("html");
    QTest::newRow("C1A") << "C1A"
                         << "C"
                         << "C1<i>A</i>";
    QTest::newRow("O1W") << "O1W"
                         << "O"
                         << "O1<i>W</i>";
    // The type takes both letters of Cl, so the l is part of the element and only the B turns
    // italic.
    QTest::newRow("Cl2B") << "Cl2B"
                          << "Cl"
                          << "Cl2<i>B</i>";
    QTest::newRow("C12 unchanged") << "C12"
                                   << "C"
                                   << "C12";
    QTest::newRow("prime") << "N1'"
                           << "N"
                           << "N1&prime;";
    // Without a known type the A might belong to anything, so it is left alone.
    QTest::newRow("null type") << "C1A"
                               << "?"
                               << "C1A";
    // The empty type stands for a loop without that column. The prime does not depend on the type
    // and is still set.
    QTest::newRow("no type column") << "C1A'"
                                    << ""
                                    << "C1A&prime;";
    // A backslash starts a CIF symbol code, and a tag put inside the label would break it, so the
    // label is left whole.
    QTest::newRow("code in the label") << "C\\a1A"
                                       << "C"
                                       << "C\\a1A";
    // The plus sign must be matched as a character and not as a repeat count.
    QTest::newRow("charged type taken literally") << "Fe3+A"
                                                  << "Fe3+"
                                                  << "Fe3+<i>A</i>";
    // As a regular expression Fe3+ would match Fe333 and turn the A italic. Taken literally the
    // type does not fit this label, so nothing changes.
    QTest::newRow("charged type not a pattern") << "Fe333A"
                                                << "Fe3+"
                                                << "Fe333A";
    // Unescaped, the open bracket would make the regular expression invalid.
    QTest::newRow("bracket in the type") << "C(1)a"
                                         << "C("
                                         << "C(1)<i>a</i>";
    // The angle brackets are escaped and only the letter between them is wrapped, so a label
    // cannot bring its own tags into the page.
    QTest::newRow("markup escaped") << "C1<b>"
                                    << "C"
                                    << "C1&lt;<i>b</i>&gt;";
}

void GeomAtomSitesTest::labelFormatting()
{
    QFETCH(QString, label);
    QFETCH(QString, type);
    QFETCH(QString, html);
    GeomFixture f;
    // An empty type leaves the column out altogether, which differs from a column that holds a
    // null value.
    const CifAtomSite site = type.isEmpty()
                                 ? readSite(f, {"_atom_site_label"}, {label})
                                 : readSite(f, {"_atom_site_label", "_atom_site_type_symbol"}, {label, type});
    QCOMPARE(site.label, label);
    QCOMPARE(site.htmlLabel, html);
    // A label that looks the same in HTML needs no search and has no pattern, which spares the
    // text formatting a useless replacement.
    QCOMPARE(site.labelPattern.isNull(), html == label);
    // The comparison above ends the test if it fails, so the pointer is set here. The label is
    // escaped in the pattern because a bracket or plus in it would otherwise act as an operator.
    if (html != label)
        QCOMPARE(site.labelPattern->pattern(), "\\b" + QRegExp::escape(label) + "\\b");
}

void GeomAtomSitesTest::flags_data()
{
    QTest::addColumn<QString>("calc");
    QTest::addColumn<QString>("refinement"); // "-": no refinement column
    QTest::addColumn<bool>("calculated");
    QTest::addColumn<bool>("refined");
    // Without a refinement column the calculation flag decides both results: d and the point mean
    // a measured and refined site, anything else tried here, even a question mark, a calculated
    // and unrefined one.
    QTest::newRow("d") << "d"
                       << "-" << false << true;
    QTest::newRow(".") << "."
                       << "-" << false << true;
    QTest::newRow("calc") << "calc"
                          << "-" << true << false;
    QTest::newRow("c") << "c"
                       << "-" << true << false;
    QTest::newRow("dum") << "dum"
                         << "-" << true << false;
    QTest::newRow("?") << "?"
                       << "-" << true << false;
    // Once the refinement column is there it alone decides on refined, so a calculated site can
    // count as refined and, further down with R, a measured one as not refined.
    QTest::newRow("flags P") << "calc"
                             << "P" << true << true;
    QTest::newRow("flags U") << "d"
                             << "U" << false << true;
    QTest::newRow("flags .") << "d"
                             << "." << false << true;
    QTest::newRow("flags R") << "d"
                             << "R" << false << false;
    QTest::newRow("flags DG") << "d"
                              << "DG" << false << false;
    QTest::newRow("flags S") << "d"
                             << "S" << false << false;
}

void GeomAtomSitesTest::flags()
{
    QFETCH(QString, calc);
    QFETCH(QString, refinement);
    QFETCH(bool, calculated);
    QFETCH(bool, refined);
    GeomFixture f;
    QStringList names = {"_atom_site_label", "_atom_site_calc_flag"};
    QStringList values = {"H1", calc};
    // The column and its value are added together to keep the two lists in step.
    if (refinement != "-") {
        names << "_atom_site_refinement_flags_posn";
        values << refinement;
    }
    const CifAtomSite site = readSite(f, names, values);
    QCOMPARE(site.calculated, calculated);
    QCOMPARE(site.refined, refined);
}

void GeomAtomSitesTest::laterColumnWins()
{
    GeomFixture f;
    // Both names fill the same property, and the one further right overwrites the other. The
    // capitals show that data names are matched without regard to case.
    const CifAtomSite site = readSite(
        f, {"_atom_site_label", "_atom_site_adp_type", "_ATOM_SITE_THERMAL_DISPLACE_TYPE"}, {"C1", "Uani", "Uiso"});
    QCOMPARE(site.adpType, QString("Uiso"));
}

void GeomAtomSitesTest::noAtomSites()
{
    // The last row has a label but no coordinate, so the loop ends in the middle of a row.
    GeomFixture f("data_a\n_cell_length_a 5\nloop_\n_atom_site_label\n_atom_site_fract_x\nC1 0.1\nC2\n");
    QList<CifAtomSite> sites;
    QVERIFY(f.geom.getAtomSiteData("a", &sites));
    QCOMPARE(sites.size(), 1); // the incomplete last row is dropped
    f.document.setPlainText("data_a\n_cell_length_a 5\n");
    // Emptied so that the check after the second call cannot be met or upset by the site from the
    // first.
    sites.clear();
    QVERIFY(!f.geom.getAtomSiteData("a", &sites));
    QVERIFY(sites.isEmpty());
    // A failed read leaves the geometry object's own list as it was, so it still holds the site of
    // the earlier text.
    QCOMPARE(f.geom.atomSiteList.size(), 1);
    QCOMPARE(f.geom.printAtomSiteData("a", sites), QString());
    QVERIFY(f.log().contains("No atom site data in datablock a?"));
}

void GeomAtomSitesTest::coordinatesTable()
{
    GeomFixture f(paperFixture("structure.cif"));
    QList<CifAtomSite> sites;
    QVERIFY(f.geom.getAtomSiteData("xtal", &sites));
    const QString table = f.geom.printAtomSiteData("xtal", sites);
    // The text is compared literally because the layout comments in it, such as hr6 around the
    // header row, are part of the output.
    QVERIFY(table.startsWith("<table><tr ><td><A href=\"xtal _atom_site_label\">Fractional atomic coordinates and "
                             "isotropic or equivalent isotropic displacement parameters (\\%A^2^)</A></td></tr></table>"
                             "<!-- coord --><table><!-- hr6 --><tr><td> </td><td><i>x</i></td><td><i>y</i></td>"
                             "<td><i>z</i></td><td><i>U</i>~iso~*/<i>U</i>~eq~</td><td>Occ. (<1)</td></tr>"
                             "<!-- hr6 -->"));
    QVERIFY(table.endsWith("<!-- hr6 --></table>"));
    // Printing tidies what reading kept: -.5 gets a minus sign and a zero, an uncertainty is set
    // off by a blank, and an occupancy of 1 leaves its cell empty.
    QVERIFY(table.contains("<tr><td>O1</td><td>0.1234 (2)</td><td>&minus;0.5</td><td>0.25</td><td>0.0312 (4)</td>"
                           "<td ></td></tr>"));
    // The star marks an isotropic value, as the column header says.
    QVERIFY(table.contains("<td>0.030*</td>"));
    QVERIFY(table.contains("<td >0.6</td></tr>"));
    QVERIFY(!table.contains("bgcolor"));

    // Without occupancies below 1 every row keeps its white cell.
    for (CifAtomSite &site : sites)
        site.occupancy = "1.0";
    // A null occupancy is no number below 1, so it does not bring the occupancy column back.
    sites[1].occupancy = "?";
    const QString full = f.geom.printAtomSiteData("xtal", sites);
    QVERIFY(full.contains("<td bgcolor=\"white\"></td></tr><!-- hr6 -->"));
    // The six sites and the header row have one white cell each, 6 + 1 = 7.
    QCOMPARE(full.count("<td bgcolor=\"white\"></td></tr>"), 7);
}

void GeomAtomSitesTest::coordinatesTableOfB()
{
    GeomFixture f;
    // Has a B value and no U value, so it can only be shown in a table of B.
    CifAtomSite first;
    first.label = "C1";
    first.bIso = "2.5(1)";
    first.adpType = "Biso";
    // Has both values, and the table must show 1.5 and not 0.02, since one column cannot mix the
    // two quantities. With no displacement type set it gets no star.
    CifAtomSite second;
    second.label = "C2";
    second.uIso = "0.02";
    second.bIso = "1.5";
    const QString table = f.geom.printAtomSiteData("b", {first, second});
    QVERIFY(table.contains("<td><i>B</i>~iso~*/<i>B</i>~eq~</td>"));
    QVERIFY(table.contains("<td>2.5 (1)*</td>"));
    QVERIFY(table.contains("<td>1.5</td>"));
}

void GeomAtomSitesTest::labelFormatInText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("formatted");
    // C1A is a site of the structure block and gets its stored HTML label. C2' is no site at all,
    // but the prime rule works on the text itself.
    QTest::newRow("label of a structure block") << "C1A---C2'"
                                                << "C1<i>A</i>---C2&prime;";
    // The site belongs to a block that is not marked as a structure, so its label is not looked
    // for.
    QTest::newRow("label of another block left") << "O1W"
                                                 << "O1W";
    QTest::newRow("whole words only") << "C1AB"
                                      << "C1AB";
    // Cg is set italic without any site of that name, with or without a number after it.
    QTest::newRow("centroid") << "Cg2 and Cg"
                              << "<i>Cg</i>2 and <i>Cg</i>";
    // Text that was formatted before must come out unchanged and not get a second pair of tags.
    QTest::newRow("centroid already italic") << "<i>Cg</i>2"
                                             << "<i>Cg</i>2";
    QTest::newRow("primes after a letter") << "N'' and C'''"
                                           << "N&prime;&prime; and C&prime;&prime;&prime;";
    // An apostrophe with a letter after it joins two words, so French text keeps it.
    QTest::newRow("elision is no prime") << "l'Acide and d'eau"
                                         << "l'Acide and d'eau";
    QTest::newRow("italic letter prime") << "<i>A</i>'"
                                         << "<i>A</i>&prime;";
}

void GeomAtomSitesTest::labelFormatInText()
{
    QFETCH(QString, text);
    QFETCH(QString, formatted);
    GeomFixture f;
    CifAtomSite c1a;
    // Label, HTML form and pattern are set together in the form that reading gives them, because
    // the formatting relies on the stored pattern.
    c1a.label = "C1A";
    c1a.htmlLabel = "C1<i>A</i>";
    c1a.labelPattern = QSharedPointer<const QRegExp>::create("\\bC1A\\b");
    CifAtomSite o1w;
    o1w.label = "O1W";
    o1w.htmlLabel = "O1<i>W</i>";
    o1w.labelPattern = QSharedPointer<const QRegExp>::create("\\bO1W\\b");
    Cifblock structure;
    structure.structure = true;
    structure.atomSites = {c1a};
    // Left without the structure mark on purpose, which is the sole difference in kind between the
    // two blocks.
    Cifblock other;
    other.atomSites = {o1w};
    QList<Cifblock> blocks = {structure, other};
    QCOMPARE(f.geom.atomlabelformat(&blocks, text), formatted);
}

KESTROW_TEST(GeomAtomSitesTest)
#include "geomatomsitestest.moc"
