/*
 * Checks the HTML geometry tables built for a data block, together with the script records and
 * lookup indexes made in the same pass. Each fixture parses a CIF text, and a copy of its first
 * block goes to getGeometryTablesHtmTagged, which returns the supplementary tables first and the
 * published ones second. The script text and the two indexes are passed by pointer and may be null
 * when only the tables are wanted. The sorting of formulas into organic and inorganic, which the
 * block's record also states, is tested on its own.
 */
#include "geomfixture.h"

#include "common/cifblock.h"

#include <QTest>

namespace
{

using Index = QMultiHash<QString, QString>;

// Six bonds, each with an operation of its own; rows 0, 1 and 4 published.
const QString sixBonds = "data_s\n_chemical_formula_sum 'C6 H6'\n"
                         "loop_\n_symmetry_equiv_pos_site_id\n_symmetry_equiv_pos_as_xyz\n1 x,y,z\n2 -x,y,-z\n"
                         "loop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n"
                         "_geom_bond_site_symmetry_2\n_geom_bond_distance\n_geom_bond_publ_flag\n"
                         "C1 C2 2_555 1.1 yes\nC1 C3 2_655 1.2 yes\nC1 C4 2_565 1.3 no\nC1 C5 2_556 1.4 no\n"
                         "C1 C6 2_455 1.5 yes\nC1 C7 . 1.6 no\n";

// Builds the two cells expected for one bond, with the first atom C1 and block number 0 fixed. The
// same anchor opens both cells. It names the row by its index in the CIF loop, so the index stays
// the same when a published table shows the row elsewhere.
QString bondRow(int index, const QString &flag, const QString &label, const QString &code, const QString &numeral,
                const QString &value)
{
    const QString anchor = "<a name=\"0_bonds_" + QString::number(index) + " C1_1_555 " + label + "_" + code + "\">";
    const QString marker = numeral.isEmpty() ? QString() : numeral;
    return "<!-- trov=" + flag + " --><td width=\"30%\">" + anchor + "C1---" + label + marker +
           "</a></td><td width=\"20%\">" + anchor + value + "</a></td>";
}

} // namespace

class GeomTaggedTablesTest : public QObject
{
    Q_OBJECT

private slots:
    void publishedRowsRenumbered();
    void highNumeralsRenumbered();
    void emptyBlock();
    void blockRecord();
    void formulaClass_data();
    void formulaClass();
};

// Supplementary rows pair the list's halves; the published rows are paired
// among themselves and their codes renumbered in order of use.
void GeomTaggedTablesTest::publishedRowsRenumbered()
{
    GeomFixture f(sixBonds);
    Cifblock block = f.geom.datablocks.at(0);
    const QStringList tables = f.geom.getGeometryTablesHtmTagged("C+-", &block, 0, nullptr, nullptr, nullptr);
    QCOMPARE(tables.size(), 2);
    const QString sc = "<!-- sc -->";
    // Six rows make halves of three, so 0 stands beside 3, 1 beside 4 and 2 beside 5. Numerals
    // follow the order of the loop, not of the layout: C5 has iv although it comes second on the
    // page. C7 has a null symmetry, which becomes 1_555 in the anchor and takes no numeral.
    QVERIFY(tables.at(0).contains("<table><tr>" + bondRow(0, "y", "C2", "2_555", sc + "^i^", "1.1") +
                                  bondRow(3, "n", "C5", "2_556", sc + "^iv^", "1.4") + "</tr><tr>" +
                                  bondRow(1, "y", "C3", "2_655", sc + "^ii^", "1.2") +
                                  bondRow(4, "y", "C6", "2_455", sc + "^v^", "1.5") + "</tr><tr>" +
                                  bondRow(2, "n", "C4", "2_565", sc + "^iii^", "1.3") +
                                  bondRow(5, "n", "C7", "1_555", "", "1.6") + "</tr></table>"));
    QVERIFY(tables.at(0).contains("Symmetry codes:  (i) &minus;<i>x</i>, <i>y</i>, &minus;<i>z</i>;  (ii) "));
    QVERIFY(tables.at(0).contains("(v) &minus;<i>x</i>&minus;1, <i>y</i>, &minus;<i>z</i>.</p>"));
    QVERIFY(tables.at(1).startsWith("<div class=\"geomtables\" id=\"s _geom_publ\"><div class=\"tablewrapgeom\" "
                                    "id=\"s _geom_bonds\" ><div class=\"tableheadwrap\"><p class=\"tablehead\" ><a "
                                    "name=\"geom\"></a><!-- tnum -->Selected bond lengths (&Aring;) <!-- for (s) "
                                    "--></p></div><!-- endtableheadwrapdiv -->"));
    // The three published rows split into two and one: 0 beside 4, then 1 with empty cells to fill
    // the line. The code of C6 was v in the full table and is iii here, because only three codes
    // are used, while its anchor still says row 4.
    QVERIFY(tables.at(1).contains("<table><tr>" + bondRow(0, "y", "C2", "2_555", "^i^", "1.1") +
                                  bondRow(4, "y", "C6", "2_455", "^iii^", "1.5") + "</tr><tr>" +
                                  bondRow(1, "y", "C3", "2_655", "^ii^", "1.2") + "<td> </td><td> </td></tr></table>"));
    // The footnote has to be renumbered with the rows, so iii now carries the operation of 2_455
    // and no fourth entry may be left over.
    QVERIFY(tables.at(1).contains("(iii) &minus;<i>x</i>&minus;1, <i>y</i>, &minus;<i>z</i>.</p>"));
    QVERIFY(!tables.at(1).contains("(iv)"));
}

// Numerals from xl on hold l and c; a published row using one is still
// renumbered and its operation listed in the published footnote.
void GeomTaggedTablesTest::highNumeralsRenumbered()
{
    QString text = "data_h\nloop_\n_symmetry_equiv_pos_site_id\n_symmetry_equiv_pos_as_xyz\n1 x,y,z\n";
    // Each operation k has a translation of its own, 1/k, and each bond uses a different one. The
    // numeral for k is therefore k - 1, and bond 42 gets 41, which is xli.
    for (int k = 2; k <= 42; ++k)
        text += QString("%1 x,y,z+1/%1\n").arg(k);
    text += "loop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n_geom_bond_site_symmetry_2\n"
            "_geom_bond_distance\n_geom_bond_publ_flag\n";
    // Only the last bond is published, so its numeral has to fall from xli to i and the footnote
    // has to hold a single operation, 1/42, under a heading in the singular.
    for (int k = 2; k <= 42; ++k)
        text += QString("C1 C%1 %1_555 1.5 %2\n").arg(k).arg(k == 42 ? "yes" : "no");
    GeomFixture f(text);
    Cifblock block = f.geom.datablocks.at(0);
    const QStringList tables = f.geom.getGeometryTablesHtmTagged("C+-", &block, 0, nullptr, nullptr, nullptr);
    QVERIFY(tables.at(0).contains("C1---C42<!-- sc -->^xli^"));
    QVERIFY(tables.at(1).contains("C1---C42^i^"));
    QVERIFY(tables.at(1).contains("Symmetry code:  (i) <i>x</i>, <i>y</i>, <i>z</i>+1/42.</p>"));
}

void GeomTaggedTablesTest::emptyBlock()
{
    GeomFixture f("data_e\n_cell_length_a 5\n");
    Cifblock block = f.geom.datablocks.at(0);
    QString script = "kept";
    Index values;
    Index pairs;
    // A block without geometry still yields both wrapping divisions, so the page keeps its ids.
    // With the index -1 the script that was passed in comes back unchanged.
    const QStringList tables = f.geom.getGeometryTablesHtmTagged("C+-", &block, -1, &script, &values, &pairs);
    QCOMPARE(tables,
             QStringList({"<div id=\"e _geom_all\"></div>", "<div class=\"geomtables\" id=\"e _geom_publ\"></div>"}));
    QCOMPARE(script, QString("kept"));
    QVERIFY(f.log().contains("No atom site data in datablock e?"));
}

// The block's record: arrays emptied, its rows' records, then a cifblock
// whose texts are escaped so the stored CIF cannot end the page's script.
void GeomTaggedTablesTest::blockRecord()
{
    GeomFixture f(sixBonds);
    Cifblock block = f.geom.datablocks.at(0);
    // Holds a double quote, a backslash and a closing script tag, the three things that would
    // break a quoted string inside a page's script.
    block.auxText = "data_s\n_publ_section_title 'a \"b\\c</script>'";
    block.modulated = true;
    // Text already present must survive, since the records are appended to it.
    QString script = "earlier;";
    Index values;
    Index pairs;
    f.geom.getGeometryTablesHtmTagged("C+-", &block, 3, &script, &values, &pairs);
    QVERIFY(script.startsWith("earlier;\nbonds.length=0;\ncontacts.length=0;\nangles.length=0;\ntorsions.length=0;\n"
                              "hinteractions.length=0;\nbonds.push(new cifbond(\"C1\", \"C2\", \"\", \"\", \"2_555\", "
                              "\"-x, y, -z\", \"1.1\", \"y\", \"3\", \"0\"));\n"));
    // The arrays are handed over through slice(), which copies them. Otherwise setting their
    // length to 0 for the next block would also empty the record of this one.
    QVERIFY(script.endsWith("cifblocks.push(new cifblock(\"s\", \"y\", \"y\", \"y\", bonds.slice(), contacts.slice(), "
                            "angles.slice(), torsions.slice(), hinteractions.slice(), \"3\", \"organic\", \"MS\", "
                            "\"data_s\\n_publ_section_title 'a \\\"b\\\\c<\\/script>'\"));\n"));
    // The indexes lead from a value or an atom pair to the row's anchor, made of block number and
    // loop index: 1.5 is row 4 of block 3. The pair can be found with its atoms in reverse order
    // to the loop, as C7-C1 here.
    QCOMPARE(values.values("1.5"), QStringList("3_bonds_4"));
    QCOMPARE(pairs.values("C7-C1"), QStringList("3_bonds_5"));
}

// Carbon must be recognised as a whole symbol, so the C in Cs, Cu or Cl does not count. Deuterium
// serves as hydrogen, a missing count is allowed, and carbon without hydrogen, as in "Fe3 C", is
// inorganic.
void GeomTaggedTablesTest::formulaClass_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("kind");
    QTest::newRow("benzene") << "C6 H6"
                             << "organic";
    QTest::newRow("deuterated") << "C6 D6"
                                << "organic";
    QTest::newRow("methane") << "C H4"
                             << "organic";
    QTest::newRow("caesium chloride") << "Cs Cl"
                                      << "inorganic";
    QTest::newRow("copper chloride") << "Cu Cl2"
                                     << "inorganic";
    QTest::newRow("carbon last") << "Fe3 C"
                                 << "inorganic";
}

void GeomTaggedTablesTest::formulaClass()
{
    QFETCH(QString, formula);
    QFETCH(QString, kind);
    GeomFixture f("data_f\n_chemical_formula_sum '" + formula + "'\n");
    QCOMPARE(f.geom.formulaClass("f"), kind);
}

KESTROW_TEST(GeomTaggedTablesTest)
#include "geomtaggedtablestest.moc"
