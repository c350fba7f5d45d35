/*
 * Checks how anisotropic displacement parameters travel from a CIF loop to an HTML table.
 * getAtomSiteDP fills a list of CifAtomDP records from a named block, and that list then goes
 * either to printAtomSiteDP, which links the heading back to the CIF item, or to
 * printAtomSiteDPTagged, which wraps the table in divs and gives the atoms anchors. Printing works
 * from the records alone, so anchoredTable builds its list by hand and needs no document text.
 * Values stay strings throughout, with the standard uncertainty still attached.
 */
#include "geomfixture.h"

#include <QTest>

class GeomDisplacementTest : public QObject
{
    Q_OBJECT

private slots:
    void readsAndPrintsInComponentOrder();
    void kind_data();
    void kind();
    void anchoredTable();
    void missingLoop();
};

void GeomDisplacementTest::readsAndPrintsInComponentOrder()
{
    GeomFixture f(paperFixture("structure.cif"));
    QList<CifAtomDP> dps;
    QVERIFY(f.geom.getAtomSiteDP("xtal", &dps));
    QCOMPARE(dps.size(), 2);
    const CifAtomDP &o1 = dps.at(0);
    QCOMPARE(QStringList({o1.label, o1.adp11, o1.adp22, o1.adp33, o1.adp12, o1.adp13, o1.adp23, o1.kind}),
             QStringList({"O1", "0.011(1)", "0.022(1)", "0.033(1)", "0.012(1)", "0.013(1)", "-0.023(1)", "U"}));
    // Printing changes the strings it is given: 0.011(1) gains a space before the bracket, and the
    // hyphen of -0.023(1) becomes a minus entity.
    QCOMPARE(f.geom.printAtomSiteDP("xtal", dps),
             QString("<br><br><table><tr ><td><A href=\"xtal _atom_site_aniso_label\">Atomic displacement parameters "
                     "(\\%A^2^)</A></td></tr></table><!-- adp --><table><!-- hr7 --><tr><td> </td>"
                     "<td><i>U</i>^11^</td><td><i>U</i>^22^</td><td><i>U</i>^33^</td><td><i>U</i>^12^</td>"
                     "<td><i>U</i>^13^</td><td><i>U</i>^23^</td></tr><!-- hr7 -->"
                     "<tr><td>O1</td><td>0.011 (1)</td><td>0.022 (1)</td><td>0.033 (1)</td><td>0.012 (1)</td>"
                     "<td>0.013 (1)</td><td>&minus;0.023 (1)</td></tr>"
                     "<tr><td>N1</td><td>0.01</td><td>0.02</td><td>0.03</td><td>0.0012</td><td>0.0013</td>"
                     "<td>0.0023</td></tr><!-- hr7 --></table>"));
}

void GeomDisplacementTest::kind_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("adp11");
    QTest::newRow("U names") << QStringList{"_atom_site_aniso_U_11", "_atom_site_aniso_U_22"} << "U"
                             << "1";
    QTest::newRow("B names") << QStringList{"_atom_site_aniso_B_11", "_atom_site_aniso_B_22"} << "B"
                             << "1";
    // With both names present, the value line "1 2 C1" puts 1 under U and 2 under B. The later
    // column overwrites adp11 and decides the kind, which gives 2 and B.
    QTest::newRow("U and B: B, later column fills")
        << QStringList{"_atom_site_aniso_U_11", "_atom_site_aniso_B_11"} << "B"
        << "2";
}

void GeomDisplacementTest::kind()
{
    QFETCH(QStringList, names);
    QFETCH(QString, kind);
    QFETCH(QString, adp11);
    GeomFixture f("data_a\nloop_\n" + names.join('\n') + "\n_atom_site_aniso_label\n1 2 C1\n");
    QList<CifAtomDP> dps;
    QVERIFY(f.geom.getAtomSiteDP("a", &dps));
    QCOMPARE(dps.size(), 1);
    QCOMPARE(dps.at(0).label, QString("C1"));
    QCOMPARE(dps.at(0).kind, kind);
    QCOMPARE(dps.at(0).adp11, adp11);
    QVERIFY(f.geom.printAtomSiteDP("a", dps).contains("<td><i>" + kind + "</i>^11^</td>"));
    QVERIFY(f.geom.printAtomSiteDPTagged("a", dps, 1).contains("<td><i>" + kind + "</i>^11^</td>"));
}

void GeomDisplacementTest::anchoredTable()
{
    GeomFixture f;
    // The initialiser follows the member order of CifAtomDP, where the components run 11, 12, 13,
    // 22, 23, 33, while the table prints 11, 22, 33, 12, 13, 23. The values 1 to 6 therefore come
    // out as 1, 4, 6, 2, 3, 5.
    const QList<CifAtomDP> dps = {{"C1", "1", "2", "3", "4", "5", "6", "U"}, {"O1'\"&<", "", "", "", "", "", "", "U"}};
    const QString table = f.geom.printAtomSiteDPTagged("B1", dps, 2);
    QVERIFY(table.startsWith("<div class=\"tablewrapadps\"><div class=\"tableheadwrap\"><p class=\"tablehead\">"
                             "<a name=\"adps\"></a>Atomic displacement parameters (\\%A^2^) <!-- for (B1) --></p>"
                             "</div><!-- endtableheadwrapdiv --><table><tr><td> </td><td><i>U</i>^11^</td>"));
    QVERIFY(table.contains("<tr><td><a name=\"2_site_C1\" >C1</a></td><td>1</td><td>4</td><td>6</td><td>2</td>"
                           "<td>3</td><td>5</td></tr>"));
    // The anchor name escapes the apostrophe as well, which the visible label keeps as it is.
    QVERIFY2(table.contains("<a name=\"2_site_O1&apos;&quot;&amp;&lt;\" >O1'&quot;&amp;&lt;</a>"), qPrintable(table));
    QVERIFY(table.endsWith("</table></div><!-- endtablewrapadpsdiv -->"));
    // A title that already carries brackets is not put in a second pair, unlike the plain B1
    // above.
    QVERIFY(f.geom.printAtomSiteDPTagged("B1 (phase 2)", dps, 2).contains("<!-- for B1 (phase 2) -->"));
}

void GeomDisplacementTest::missingLoop()
{
    GeomFixture f("data_a\n_cell_length_a 5\n");
    // One record is put in beforehand, so a size of 1 afterwards shows that a failed read neither
    // clears nor extends the caller's list.
    QList<CifAtomDP> dps = {CifAtomDP()};
    QVERIFY(!f.geom.getAtomSiteDP("a", &dps));
    QCOMPARE(dps.size(), 1);
    QCOMPARE(f.geom.printAtomSiteDP("a", {}), QString());
    QCOMPARE(f.geom.printAtomSiteDPTagged("a", {}, 1), QString());
    QCOMPARE(f.log().count("No atom _atom_site_aniso_ data in datablock a?"), 2);
}

KESTROW_TEST(GeomDisplacementTest)
#include "geomdisplacementtest.moc"
