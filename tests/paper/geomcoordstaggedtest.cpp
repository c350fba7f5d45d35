/*
 * Checks the HTML table of atomic coordinates that printAtomSiteDataTagged builds from a list of
 * sites. Above the rows it may place a hidden block of notes on hydrogen treatment, disordered
 * groups and unrefined sites, and the row classes repeat the group numbers used there. The first
 * test reads its sites from a CIF fixture; the others make them by hand, so that refinement,
 * occupancy and disorder group can be set one at a time.
 */
#include "geomfixture.h"

#include <QTest>

namespace
{

// Makes a site with fixed coordinates. With the default occupancy of 1 and a dot for the group, a
// refined atom other than hydrogen gives no cause for a note, so a test shows just what it sets
// itself.
CifAtomSite site(const QString &label, const QString &type, bool refined, const QString &occupancy = "1",
                 const QString &group = ".")
{
    CifAtomSite s = atomSite(label, type);
    s.refined = refined;
    s.x = "0.1";
    s.y = "0.2";
    s.z = "0.3";
    s.uIso = "0.02";
    // Hydrogen is given an isotropic parameter and the other elements an anisotropic one, which is
    // the usual case in a structure.
    s.adpType = type == "H" ? "Uiso" : "Uani";
    s.occupancy = occupancy;
    s.disorderGroup = group;
    return s;
}

} // namespace

class GeomCoordsTaggedTest : public QObject
{
    Q_OBJECT

private slots:
    void fixtureTable();
    void hydrogenNote_data();
    void hydrogenNote();
    void disorderNotes();
    void plainTable();
};

void GeomCoordsTaggedTest::fixtureTable()
{
    GeomFixture f(paperFixture("structure.cif"));
    QList<CifAtomSite> sites;
    QVERIFY(f.geom.getAtomSiteData("xtal", &sites));
    const QString table = f.geom.printAtomSiteDataTagged("xtal", sites, 2);
    // The notes come in a fixed order: hydrogen count, disordered groups, then unrefined sites.
    // The groups are numbered from 1 in their bcolor class, and 0 is kept for the unrefined sites.
    // One refined hydrogen is spelled out as One.
    QVERIFY2(table.startsWith("<div class=\"tablewrapcoords\"><div class=\"tableheadwrap\"><p class=\"tablehead\">"
                              "<a name=\"coords\"></a>Fractional atomic coordinates and isotropic or equivalent "
                              "isotropic displacement parameters (\\%A^2^) <!-- for (xtal) --></p></div>"
                              "<!-- endtableheadwrapdiv --><div class=\"trovcheck_sites\" style=\"display:none;\">"
                              "<p>One H-atom position was refined; one was not refined or was subject to constraints "
                              "</p><p>The following sites form a disordered group:</p><p class=\"bcolor1\">C5A (occ. "
                              "0.6)</p><p>The following sites form a disordered group:</p><p class=\"bcolor2\">C5B "
                              "(occ. 0.4)</p><p>The following H sites were not refined or were subject to "
                              "constraints:</p><p class=\"bcolor0\">H1</p></div><table><tr><td> </td>"),
             qPrintable(table));
    // The last argument of the call, 2, is the prefix of the anchor names, which keeps them
    // distinct between tables. The blank last cell belongs to the occupancy column, present
    // because C5A and C5B are partly occupied.
    QVERIFY(table.contains("<tr class=\"site\"><td><a name=\"2_site_O1\" >O1</a></td><td>0.1234 (2)</td>"
                           "<td>&minus;0.5</td><td>0.25</td><td>0.0312 (4)</td><td> </td></tr>"));
    QVERIFY(table.contains("<tr class=\"site_unrefined\"><td><a name=\"2_site_H1\" >H1</a>"));
    QVERIFY(table.contains("<td>0.030*</td><td> </td></tr>"));
    // The 2 in the row class is the same number as in bcolor2 above, so the note and its rows can
    // be coloured alike.
    QVERIFY(table.contains("<tr class=\"site_disordered_2\"><td><a name=\"2_site_C5B\" >C5B</a>"));
    QVERIFY(table.contains("<td>0.4</td></tr>"));
    QVERIFY(table.endsWith("</table></div><!-- endtablewrapcoordsdiv -->"));
}

void GeomCoordsTaggedTest::hydrogenNote_data()
{
    QTest::addColumn<QString>("treatment"); // empty: no item
    QTest::addColumn<int>("refined");
    QTest::addColumn<QString>("note");
    const QString warning = "(Warning: _refine_ls_hydrogen_treatment reports %1)";
    // All cases use four hydrogen sites, so one refined leaves 3. The warning is added when the
    // item in the CIF disagrees with this count or is absent.
    const QString mixed = "<p>One H-atom position was refined; 3 were not refined or were subject to constraints ";
    QTest::newRow("mixed") << "mixed" << 1 << mixed + "</p>";
    // The item says constr, but one site is refined, so the note quotes the item's value in a
    // warning.
    QTest::newRow("constr quoted") << "constr" << 1 << mixed + warning.arg("constr") + "</p>";
    // The capital letter shows that the value is compared without regard to case: no warning
    // appears.
    QTest::newRow("all riding, Constr") << "Constr" << 0
                                        << "<p>H-atom positions were not refined or were subject to contraints</p>";
    QTest::newRow("all refined, refall") << "refall" << 4 << "<p>All H-atom positions were refined </p>";
    // From two on, the count is written in digits. With no item in the block, the warning says not
    // found in place of a value.
    QTest::newRow("two refined, no item")
        << "" << 2
        << "<p>2 H-atom positions were refined; 2 were not refined or were subject to constraints " +
               warning.arg("not found") + "</p>";
}

void GeomCoordsTaggedTest::hydrogenNote()
{
    QFETCH(QString, treatment);
    QFETCH(int, refined);
    QFETCH(QString, note);
    GeomFixture f(treatment.isEmpty() ? "data_h\n_cell_length_a 5\n"
                                      : "data_h\n_refine_ls_hydrogen_treatment " + treatment + "\n");
    QList<CifAtomSite> sites;
    // The first sites up to the wanted number are refined and the rest are not; with 2, that is H1
    // and H2.
    for (int i = 0; i < 4; ++i)
        sites << site("H" + QString::number(i + 1), "H", i < refined);
    const QString table = f.geom.printAtomSiteDataTagged("h", sites, 1);
    // The note is searched for right after the opening of the hidden block, so it has to be the
    // first one there.
    QVERIFY2(table.contains("style=\"display:none;\">" + note), qPrintable(table));
}

void GeomCoordsTaggedTest::disorderNotes()
{
    GeomFixture f;
    // Group -1 stands for disorder about a special position and 1 for an ordinary group. C6 and C7
    // are fully occupied, so the notes give them no occupancy, while C5 shows 0.5. In both notes
    // that name two sites, the later site of the list comes first.
    const QList<CifAtomSite> sites = {site("C5", "C", false, "0.5", "-1"), site("C6", "C", true, "1", "-1"),
                                      site("C7", "C", false, "1", "1"), site("O1", "O", true)};
    const QString table = f.geom.printAtomSiteDataTagged("[a]", sites, 3);
    // A name already in square brackets is printed as it is, whereas xtal in the first test gets
    // round ones.
    QVERIFY(table.contains("<!-- for [a] -->"));
    QVERIFY(table.contains("<p>The following sites are disordered about a special position:</p>"
                           "<p class=\"bcolor1\">C6, C5 (occ. 0.5)</p>"
                           "<p>The following sites form a disordered group:</p><p class=\"bcolor2\">C7</p>"
                           "<p>The following C sites were not refined or were subject to constraints:</p>"
                           "<p class=\"bcolor0\">C7, C5</p>"));
    // Both conditions hold for C5 and go into one class name, with the group number last. O1 is
    // refined and ordered and keeps the plain class.
    QVERIFY(table.contains("<tr class=\"site_unrefined_disordered_1\"><td><a name=\"3_site_C5\" >"));
    QVERIFY(table.contains("<tr class=\"site_unrefined_disordered_2\"><td><a name=\"3_site_C7\" >"));
    QVERIFY(table.contains("<tr class=\"site\"><td><a name=\"3_site_O1\" >"));
}

void GeomCoordsTaggedTest::plainTable()
{
    GeomFixture f;
    // The quote in the label is escaped inside the name attribute but not in the cell text, while
    // the less-than sign is escaped in both.
    CifAtomSite escaped = site("C1'<", "C", true);
    // With no U value and a B value set, the heading of the last column changes from U to B.
    escaped.uIso.clear();
    escaped.bIso = "2.1";
    const QString table = f.geom.printAtomSiteDataTagged("I", {escaped}, 2);
    // The site is refined, ordered and fully occupied, so both the notes block and the occupancy
    // column are left out.
    QCOMPARE(table, QString("<div class=\"tablewrapcoords\"><div class=\"tableheadwrap\"><p class=\"tablehead\">"
                            "<a name=\"coords\"></a>Fractional atomic coordinates and isotropic or equivalent "
                            "isotropic displacement parameters (\\%A^2^) <!-- for (I) --></p></div>"
                            "<!-- endtableheadwrapdiv --><table><tr><td> </td><td><i>x</i></td><td><i>y</i></td>"
                            "<td><i>z</i></td><td><i>B</i>~iso~*/<i>B</i>~eq~</td></tr><tr class=\"site\"><td>"
                            "<a name=\"2_site_C1&apos;&lt;\" >C1'&lt;</a></td><td>0.1</td><td>0.2</td><td>0.3</td>"
                            "<td>2.1</td></tr></table></div><!-- endtablewrapcoordsdiv -->"));
    // An empty site list gives no table, and the log names the data block.
    QCOMPARE(f.geom.printAtomSiteDataTagged("I", {}, 2), QString());
    QVERIFY(f.log().contains("No atom site data in datablock I?"));
}

KESTROW_TEST(GeomCoordsTaggedTest)
#include "geomcoordstaggedtest.moc"
