/*
 * Checks the page that sets the geometry of a CIF's data blocks side by side, both as a script of
 * records and as HTML tables. The mode string passed to getGeomCompareHtm chooses the form. Tests
 * search the page for exact fragments or count markers in it, and one test also examines the
 * document afterwards, since building the page must not edit it.
 */
#include "geomfixture.h"

#include <QTest>

namespace
{

// Setting length to 0 empties a JavaScript array in place. That is why the block records below
// hold slice() copies: without them, the next reset would empty the geometry of blocks already
// pushed.
const QString resetLine =
    "\nbonds.length=0;\ncontacts.length=0;\nangles.length=0;\ntorsions.length=0;\nhinteractions.length=0;\n";

// Both blocks have one flagged bond, but only the first has an angle, so the columns of the two
// blocks differ in length.
QString twoBlocks(const QString &first, const QString &second)
{
    const QString bond = "loop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n_geom_bond_distance\n"
                         "_geom_bond_publ_flag\nC1 C2 1.5 yes\n";
    const QString angle = "loop_\n_geom_angle_atom_site_label_1\n_geom_angle_atom_site_label_2\n"
                          "_geom_angle_atom_site_label_3\n_geom_angle\n_geom_angle_publ_flag\nC1 C2 C3 109 yes\n";
    return "data_" + first + "\n" + bond + angle + "\ndata_" + second + "\n" + bond;
}

} // namespace

class GeomCompareTest : public QObject
{
    Q_OBJECT

private slots:
    void scriptPage();
    void cifUntouched_data();
    void cifUntouched();
    void tablePage();
    void columnHeadings_data();
    void columnHeadings();
    void averagedBlock();
};

// Every block of the information loop gets its reset line and its record;
// only structure blocks get geometry records, numbered among themselves.
void GeomCompareTest::scriptPage()
{
    GeomFixture f(paperFixture("geomcompare.cif"));
    const QString page = f.geom.getGeomCompareHtm("JS");
    // The declaration of cifblocks stands inside a script comment, while the five geometry arrays
    // are really declared. The first block, publ, is not a structure: it has dots for its three
    // labels, the number -1 and no geometry records. The bond after the second reset therefore
    // belongs to block 0.
    QVERIFY(page.startsWith("/*\nvar cifblocks=new Array();\n*/\nvar bonds=new Array();\nvar contacts=new Array();\n"
                            "var angles=new Array();\nvar torsions=new Array();\nvar hinteractions=new Array();\n\n" +
                            resetLine +
                            "cifblocks.push(new cifblock(\"publ\", \".\", \".\", \".\", bonds.slice(), "
                            "contacts.slice(), angles.slice(), torsions.slice(), hinteractions.slice(), \"-1\", "
                            "\"inorganic\", \"\", \"\"));\n" +
                            resetLine +
                            "bonds.push(new cifbond(\"O1\", \"C1\", \"\", \"\", \".\", \"\", \"1.43(2)\", "
                            "\"y\", \"0\", \"0\"));\n"));
    // A record carries both the code as written, here 2, and the operation it stands for. The
    // block's CIF text goes into the last argument, with its line ends written as backslash and n.
    QVERIFY(page.contains("hinteractions.push(new cifhinteraction(\"O1\", \"H1\", \"O1\", \"\", \"\", \"\", \"\", "
                          "\"2\", \"-x, -y, -z\", \"0.82\", \"1.95\", \"2.76(1)\", \"170\", \"y\", \"0\", \"0\"));\n"
                          "cifblocks.push(new cifblock(\"I\", \"y\", \"y\", \"y\", bonds.slice(), contacts.slice(), "
                          "angles.slice(), torsions.slice(), hinteractions.slice(), \"0\", \"organic\", \"\", "
                          "\"data_I\\n_chemical_formula_sum 'C2 H6 O'\\n"));
    // Block II gets number 1, although it is the third in the page, because publ is not counted.
    // Its code 2_565 adds one cell along y, which gives y+1 in the operation.
    QVERIFY(page.contains(resetLine + "bonds.push(new cifbond(\"Cs1\", \"Cl1\", \"\", \"\", \"2_565\", "
                                      "\"-x+1/2, y+1, -z\", \"3.57(1)\", \"y\", \"1\", \"0\"));\n"
                                      "cifblocks.push(new cifblock(\"II\", \"y\", \"y\", \"y\","));
    QVERIFY(page.endsWith("\"));\n" + resetLine));
    // A real line break before the closing quote would end the script string too early, so the
    // text's last line end must be escaped as well.
    QVERIFY(!page.contains("\n\"));"));
}

// Building the page, in either mode, leaves the user's CIF as it was: no
// block identifiers, no information loop, no gathered loops are written.
void GeomCompareTest::cifUntouched_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("script") << "JS";
    QTest::newRow("tables") << "HTM";
}

void GeomCompareTest::cifUntouched()
{
    QFETCH(QString, mode);
    const QString cif = paperFixture("geomcompare.cif");
    GeomFixture f(cif);
    // Clearing the flag after loading means that a set flag later can come only from building the
    // page.
    f.document.setModified(false);
    const QString page = f.geom.getGeomCompareHtm(mode);
    QVERIFY(!page.isEmpty());
    QCOMPARE(f.document.toPlainText(), cif);
    QVERIFY(!f.document.isModified());
    // An edit followed by its reverse would restore the text but leave undo steps behind, so the
    // text comparison alone would miss it.
    QCOMPARE(f.document.availableUndoSteps(), 0);
    // The same page again: nothing was kept from the first build.
    QCOMPARE(f.geom.getGeomCompareHtm(mode), page);
}

// Block by block, kind by kind and side by side, each under the same
// footnote, then the hydrogen bonds under their own.
void GeomCompareTest::tablePage()
{
    GeomFixture f(paperFixture("geomcompare.cif"));
    const QString page = f.geom.getGeomCompareHtm("HTM");
    // Four tables have four footnotes, but (ii) occurs in three: one footnote ends at (i). The
    // marker against page breaks belongs to the first table alone.
    QCOMPARE(page.count("<div class=\"tablewrap\">"), 4);
    QCOMPARE(page.count("<!-- nopagebreak -->"), 1);
    QVERIFY(page.startsWith("<div class=\"tablewrap\"><!-- nopagebreak --><div class=\"tablehead\"><span "
                            "class=\"heading3\">Table 2. Selected geometric parameters (&Aring;, &deg;)</span>"));
    QCOMPARE(page.count("<p class=\"tablefootnotep\">Symmetry code(s):  (i) "), 4);
    QCOMPARE(page.count("; (ii) "), 3);
    QVERIFY(page.contains("<td colspan=\"2\">(I)</td><td colspan=\"2\">(II)</td>"));
    QVERIFY(page.contains("<span class=\"heading3\">Table 3. Selected hydrogen-bond parameters</span>"));
    QVERIFY(page.contains("<td colspan=\"5\">(I)</td>"));

    // With a folder set for the CIF, the same file gives three tables instead of four. The mode is
    // written js in small letters here and yields tables, so the script form depends on the
    // capitals.
    GeomFixture stored(paperFixture("geomcompare.cif"));
    stored.geom.cifFolder = "/papers";
    QCOMPARE(stored.geom.getGeomCompareHtm("js").count("<div class=\"tablewrap\">"), 3);

    // A block without geometry gives no page at all, not an empty frame.
    GeomFixture empty("data_e\n_cell_length_a 5\n");
    QCOMPARE(empty.geom.getGeomCompareHtm("HTM"), QString());
}

void GeomCompareTest::columnHeadings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("heading");
    // These names count as structure numbers and are put in brackets: a Roman numeral or digits,
    // with or without one letter after it, so 2b becomes (2b).
    for (const char *numbered : {"I", "IIa", "2", "2b"})
        QTest::newRow(numbered) << numbered << "(" + QString(numbered) + ")";
    // A digit after the letter, as in Ia2, or a plain word breaks that pattern, and the heading is
    // then the bare name.
    for (const char *plain : {"Ia2", "abc"})
        QTest::newRow(plain) << plain << plain;
}

void GeomCompareTest::columnHeadings()
{
    QFETCH(QString, name);
    QFETCH(QString, heading);
    GeomFixture f(twoBlocks(name, "other"));
    const QString page = f.geom.getGeomCompareHtm("HTM");
    QVERIFY2(page.contains("<td colspan=\"4\">" + heading + "</td>"), qPrintable(page));
    // The second block keeps its bare name whatever the first is called, so the brackets are
    // decided for each block separately.
    QVERIFY(page.contains("<td colspan=\"4\">other</td>"));
}

// Averaged values: their own row each under an Average/Minimum/Maximum
// header, and no kind-by-kind table.
void GeomCompareTest::averagedBlock()
{
    GeomFixture f(paperFixture("geommodulated.cif"));
    const QString js = f.geom.getGeomCompareHtm("JS");
    QVERIFY(js.contains("cifblocks.push(new cifblock(\"mod\", \"y\", \"y\", \"y\","));
    QVERIFY(js.contains("\"0\", \"inorganic\", \"MS\", \"data_mod\\n"));
    GeomFixture tables(paperFixture("geommodulated.cif"));
    const QString page = tables.geom.getGeomCompareHtm("HTM");
    // One table in total means that averaged values do not appear a second time in a table by
    // kind.
    QCOMPARE(page.count("<div class=\"tablewrap\">"), 1);
    QVERIFY(page.contains("<td> </td><td>Average</td><td>Minimum</td><td>Maximum</td></tr>"));
}

KESTROW_TEST(GeomCompareTest)
#include "geomcomparetest.moc"
