/*
 * Checks the builders of table rows for bonds, angles, torsions, contacts and hydrogen bonds,
 * which give cells with named anchors and, beside them, script records and two lookups.
 * AnchoredFixture loads CIF text and reads its symmetry operations first; a test then passes the
 * fixture's members by address to a builder and compares what was filled in. Block number and row
 * number tie the outputs together: block 0 and row 3 give the id 0_contacts_3 in the anchor and
 * both lookups, and the last two fields of the script record. The order of the codes list gives
 * the numerals i, ii and so on.
 */
#include "geomfixture.h"

#include <QTest>

namespace
{

using Index = QMultiHash<QString, QString>;

// Gives block c with two operations, the identity as 1 and the inversion as 2, followed by a
// contact loop. The loop has six columns, so the rows passed in must hold six values each or the
// later values shift into the wrong columns.
QString contactLoop(const QString &rows)
{
    return "data_c\nloop_\n_symmetry_equiv_pos_site_id\n_symmetry_equiv_pos_as_xyz\n1 x,y,z\n2 -x,-y,-z\n"
           "loop_\n_geom_contact_atom_site_label_1\n_geom_contact_atom_site_label_2\n"
           "_geom_contact_site_symmetry_1\n_geom_contact_site_symmetry_2\n_geom_contact_distance\n"
           "_geom_contact_publ_flag\n" +
           rows;
}

// The block name must be the one later passed to the row builders, because the operations read
// here are what they turn a code such as 2_655 into.
struct AnchoredFixture : GeomFixture {
    explicit AnchoredFixture(const QString &text, const QString &block) : GeomFixture(text)
    {
        // Has to run before a row builder is called, since a code is only a number and a
        // translation until the list of operations is known.
        geom.getSymCodes(geom.findDatavalueLoop("_symmetry_equiv_pos_as_xyz",
                                                geom.findDataname(block, "_symmetry_equiv_pos_as_xyz"), 1));
        // Superspace operations are kept in a separate list under their own data name;
        // modulatedRows depends on it for codes in x1 to x4.
        geom.symmetryCodeList = geom.getSymmetryCodes(block, "_space_group_symop_ssg_operation_algebraic");
    }
    // Both input and output: an operation already in the list keeps its numeral, a new one is
    // appended and takes the next.
    QStringList codes;
    QString script;
    // Leads from the text of a value to the row ids that show it; a multi-hash, because several
    // rows may share one value.
    Index values;
    // Leads from labels joined by hyphens to row ids, in reading order and mostly in reverse order
    // too.
    Index labels;
};

} // namespace

class GeomAnchoredTest : public QObject
{
    Q_OBJECT

private slots:
    void contactRows();
    void flags_data();
    void flags();
    void scriptEscaping_data();
    void scriptEscaping();
    void labelChains_data();
    void labelChains();
    void scriptingOff();
    void modulatedRows();
    void hbondRows();
};

// Row ids count every loop row, so a skipped row leaves a gap; an identity
// or missing code gives no marker and the key part 1_555.
void GeomAnchoredTest::contactRows()
{
    // The second row lacks a label and gives no output, yet it uses up number 1. In 2_655 the
    // digits less 5 are the translation, so operation 2 becomes -x+1, -y, -z. The bare 2 of the
    // last row counts as 2_555 and has no translation.
    AnchoredFixture f(contactLoop("C1 O2 . 2_655 3.012(3) yes\nC1 ? . . 3.1 yes\nN1 O1' 1_555 1_555 3.2 no\n"
                                  "C1 O2 2 ? 3.3 y\n"),
                      "c");
    // Filled in beforehand so that the first row finds its operation and reuses numeral i, while
    // the last row has to add one and gets ii.
    f.codes << "-x+1, -y, -z";
    const QStringList rows =
        f.geom.getGeomContactCellsTagged("c", &f.codes, QString(), nullptr, 0, &f.script, &f.values, &f.labels);
    // The anchor name is the row id, a blank, then the atoms with their full codes. The prime of
    // O1' becomes a character reference in the name but stays as it is in the cell text.
    QCOMPARE(rows,
             QStringList(
                 {"<!-- trov=y --><td width=\"30%\"><a name=\"0_contacts_0 C1_1_555 O2_2_655\">C1...O2<!-- sc "
                  "-->^i^</a></td>"
                  "<td width=\"20%\"><a name=\"0_contacts_0 C1_1_555 O2_2_655\">3.012 (3)</a></td>",
                  "<!-- trov=n --><td width=\"30%\"><a name=\"0_contacts_2 N1_1_555 O1&apos;_1_555\">N1...O1'</a></td>"
                  "<td width=\"20%\"><a name=\"0_contacts_2 N1_1_555 O1&apos;_1_555\">3.2</a></td>",
                  "<!-- trov=y --><td width=\"30%\"><a name=\"0_contacts_3 C1_2_555 O2_1_555\">C1<!-- sc "
                  "-->^ii^...O2</a></td>"
                  "<td width=\"20%\"><a name=\"0_contacts_3 C1_2_555 O2_1_555\">3.3</a></td>"}));
    QCOMPARE(f.codes, QStringList({"-x+1, -y, -z", "-x, -y, -z"}));
    // A record keeps the symmetry code as read, even a point or question mark, and follows it with
    // the operation written out, which is empty for the identity. The flag is reduced to y or n.
    QCOMPARE(
        f.script,
        QString("contacts.push(new cifcontact(\"C1\", \"O2\", \".\", \"\", \"2_655\", \"-x+1, -y, -z\", \"3.012(3)\", "
                "\"y\", \"0\", \"0\"));\n"
                "contacts.push(new cifcontact(\"N1\", \"O1'\", \"1_555\", \"\", \"1_555\", \"\", \"3.2\", \"n\", "
                "\"0\", \"2\"));\n"
                "contacts.push(new cifcontact(\"C1\", \"O2\", \"2\", \"-x, -y, -z\", \"?\", \"\", \"3.3\", \"y\", "
                "\"0\", \"3\"));\n"));
    // The formatted value, without its blank, is filed beside the value as read.
    QCOMPARE(f.values.values("3.012(3)"), QStringList("0_contacts_0"));
    // A value without an uncertainty reads the same before and after formatting, so it is filed
    // once and not twice.
    QCOMPARE(f.values.count("3.2"), 1);
    // One entry for each of the three rows shown; the skipped row files nothing.
    QCOMPARE(f.values.size(), 3);
    // Rows 0 and 3 join the same two atoms under different symmetry codes. The lookup ignores the
    // codes, so both ids stand under one key.
    QCOMPARE(f.labels.values("C1-O2").size(), 2);
    QVERIFY(f.labels.values("O2-C1").contains("0_contacts_3"));
}

void GeomAnchoredTest::flags_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("expected");
    // Case does not matter for a yes, and the one-letter form counts as well.
    for (const char *yes : {"y", "Y", "yes", "YES"})
        QTest::newRow(yes) << yes << "y";
    // Both CIF null values count as no, so a row without a decision is not taken as flagged for
    // publication.
    for (const char *no : {"n", "no", "?", "."})
        QTest::newRow(no) << no << "n";
}

void GeomAnchoredTest::flags()
{
    QFETCH(QString, flag);
    QFETCH(QString, expected);
    AnchoredFixture f(contactLoop("C1 O2 . . 3.0 " + flag + "\n"), "c");
    const QStringList rows =
        f.geom.getGeomContactCellsTagged("c", &f.codes, QString(), nullptr, 0, &f.script, &f.values, &f.labels);
    QCOMPARE(rows.size(), 1);
    // The reduced flag goes to two places, the comment before the cell and the script record, and
    // the two must agree.
    QVERIFY(rows.first().startsWith("<!-- trov=" + expected + " -->"));
    QVERIFY(f.script.contains("\"3.0\", \"" + expected + "\", \"0\", \"0\""));
}

// CIF text cannot end the script string, the anchor's name or the cell's
// text it stands in; each place gets it back as read.
void GeomAnchoredTest::scriptEscaping_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("scriptForm");
    QTest::addColumn<QString>("keyForm");
    // Of these four labels only the one with a double quote differs from its CIF text in the
    // lookup key; the other keys are the labels as read.
    QTest::addColumn<QString>("indexForm");
    QTest::addColumn<QString>("cellForm");
    // A bare quote would end the script string and the name attribute alike, but each has its own
    // way to write it: a backslash in the script, a character reference in the markup.
    QTest::newRow("double quote") << "N1\""
                                  << "N1\\\""
                                  << "N1&quot;"
                                  << "N1\\\""
                                  << "N1&quot;";
    // In the key the backslash is a reference, or the page's conversion of
    // CIF markup would set the symbol code \a as a tag inside the name.
    QTest::newRow("backslash") << "C\\a1"
                               << "C\\\\a1"
                               << "C&#92;a1"
                               << "C\\a1"
                               << "C\\a1";
    // An HTML parser ends a script element at this tag even inside a string. The backslash before
    // the slash hides the tag from the parser and means nothing to the script.
    QTest::newRow("closing script tag") << "N</script>"
                                        << "N<\\/script>"
                                        << "N&lt;/script&gt;"
                                        << "N</script>"
                                        << "N&lt;/script&gt;";
    // Script text is not decoded for character references, so the ampersand stays there. In names
    // and cells it must be written as a reference, or the browser would show N& and not the label
    // as read.
    QTest::newRow("ampersand") << "N&amp;"
                               << "N&amp;"
                               << "N&amp;amp;"
                               << "N&amp;"
                               << "N&amp;amp;";
}

void GeomAnchoredTest::scriptEscaping()
{
    QFETCH(QString, label);
    QFETCH(QString, scriptForm);
    QFETCH(QString, keyForm);
    QFETCH(QString, indexForm);
    QFETCH(QString, cellForm);
    // The label goes in unquoted, so a test label may not contain a blank. Without symmetry
    // columns both atoms get 1_555 in the anchor, but the four symmetry fields of the record stay
    // empty.
    AnchoredFixture f("data_b\nloop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n"
                      "_geom_bond_distance\n_geom_bond_publ_flag\nC1 " +
                          label + " 1.5 yes\n",
                      "b");
    const QStringList rows =
        f.geom.getGeomBondCellsTagged("b", &f.codes, QString(), nullptr, 2, &f.script, &f.values, &f.labels);
    QCOMPARE(rows.size(), 1);
    QVERIFY(rows.first().contains("<a name=\"2_bonds_0 C1_1_555 " + keyForm + "_1_555\">C1---" + cellForm + "</a>"));
    QCOMPARE(f.script, "bonds.push(new cifbond(\"C1\", \"" + scriptForm +
                           "\", \"\", \"\", \"\", \"\", \"1.5\", \"y\", \"2\", \"0\"));\n");
    QCOMPARE(f.labels.value("C1-" + indexForm), QString("2_bonds_0"));
}

// The expected keys are the chain as written and its reverse. The reverse is left out when the end
// atoms are equal and, for a torsion, also when the middle atoms are equal: C1-C2-C2-C4 has no
// entry C4-C2-C2-C1.
void GeomAnchoredTest::labelChains_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("keys");
    const QString angle = "data_a\nloop_\n_geom_angle_atom_site_label_1\n_geom_angle_atom_site_label_2\n"
                          "_geom_angle_atom_site_label_3\n_geom_angle\n";
    const QString torsion = "data_a\nloop_\n_geom_torsion_atom_site_label_1\n_geom_torsion_atom_site_label_2\n"
                            "_geom_torsion_atom_site_label_3\n_geom_torsion_atom_site_label_4\n_geom_torsion\n";
    QTest::newRow("angle") << angle + "O1 C1 O2 120\n" << QStringList{"O1-C1-O2", "O2-C1-O1"};
    QTest::newRow("angle with equal ends") << angle + "O1 C1 O1 120\n" << QStringList{"O1-C1-O1"};
    QTest::newRow("torsion") << torsion + "C1 C2 C3 C4 60\n" << QStringList{"C1-C2-C3-C4", "C4-C3-C2-C1"};
    QTest::newRow("torsion with equal ends") << torsion + "C1 C2 C3 C1 60\n" << QStringList{"C1-C2-C3-C1"};
    QTest::newRow("torsion with equal middle") << torsion + "C1 C2 C2 C4 60\n" << QStringList{"C1-C2-C2-C4"};
}

void GeomAnchoredTest::labelChains()
{
    QFETCH(QString, text);
    QFETCH(QStringList, keys);
    AnchoredFixture f(text, "a");
    // Both builders run on every text. The one whose loop is absent adds nothing, so one test body
    // serves angles and torsions.
    f.geom.getGeomAngleCellsTagged("a", &f.codes, QString(), nullptr, 0, &f.script, &f.values, &f.labels);
    f.geom.getGeomTorsionCellsTagged("a", &f.codes, QString(), nullptr, 0, &f.script, &f.values, &f.labels);
    // On a multi-hash keys() repeats a key for each of its entries, so a chain filed twice would
    // show up here. Its order is arbitrary, hence the sorting of both lists.
    QStringList found = f.labels.keys();
    found.sort();
    keys.sort();
    QCOMPARE(found, keys);
}

// Without a script text, or with a negative block number, only cells.
void GeomAnchoredTest::scriptingOff()
{
    AnchoredFixture f(contactLoop("C1 O2 . . 3.0 yes\n"), "c");
    // The block number still goes into the anchor, here as -1, although the three outputs passed
    // in must stay untouched.
    const QStringList rows =
        f.geom.getGeomContactCellsTagged("c", &f.codes, QString(), nullptr, -1, &f.script, &f.values, &f.labels);
    QVERIFY(rows.first().contains("<a name=\"-1_contacts_0 C1_1_555 O2_1_555\">"));
    f.geom.getGeomContactCellsTagged("c", &f.codes, QString(), nullptr, 0, nullptr, nullptr, nullptr);
    // These checks speak for the call with -1, as the second call was given no outputs and has
    // only to cope with null pointers.
    QVERIFY(f.script.isEmpty());
    QVERIFY(f.values.isEmpty());
    QVERIFY(f.labels.isEmpty());
}

// A modulated row without any value gives no cell, no record and numbers
// no operation; a row with a minimum only leaves the other two empty.
void GeomAnchoredTest::modulatedRows()
{
    AnchoredFixture f(paperFixture("geommodulated.cif"), "mod");
    const QStringList rows =
        f.geom.getGeomBondCellsTagged("mod", &f.codes, QString(), nullptr, 1, &f.script, &f.values, &f.labels);
    QCOMPARE(rows.size(), 3);
    // The cell at index 1 has row number 2, so the row before it was skipped but counted. Average,
    // minimum and maximum have a cell each, and the anchor is the bare row id without atoms.
    QCOMPARE(rows.at(1),
             QString("<!-- trov=y --><td width=\"40%\"><a name=\"1_bonds_2\">Mo1---O5<!-- sc -->^i^</a></td>"
                     "<td width=\"20%\"><a name=\"1_bonds_2\"></a><!-- av --></td><td width=\"20%\"><a "
                     "name=\"1_bonds_2\">1.80</a><!-- min --></td><td width=\"20%\"><a "
                     "name=\"1_bonds_2\"></a><!-- max --></td>"));
    QCOMPARE(f.codes, QStringList({"-x1+1, x2, -x3, x4+1/2", "-x1, x2, -x3, x4+1/2"}));
    QVERIFY(!f.script.contains("O4"));
    // The single value field is empty in a modulated record; average, minimum and maximum follow
    // after the row number.
    QVERIFY(f.script.contains("bonds.push(new cifbond(\"Mo1\", \"O5\", \"\", \"\", \"2_655\", \"-x1+1, x2, -x3, "
                              "x4+1/2\", \"\", \"y\", \"1\", \"2\", \"\", \"1.80\", \"\"));\n"));
    QCOMPARE(f.values.values("1.80"), QStringList("1_bonds_2"));
}

// Hydrogen bonds: rows with two labels, "y" without a flag column, the
// header only with filled columns, display labels and rounded values.
void GeomAnchoredTest::hbondRows()
{
    // The second row lacks its hydrogen but has donor and acceptor, which is enough. The third has
    // one label and is dropped.
    AnchoredFixture f("data_h\nloop_\n_symmetry_equiv_pos_site_id\n_symmetry_equiv_pos_as_xyz\n1 x,y,z\n2 -x,-y,-z\n"
                      "loop_\n_geom_hbond_atom_site_label_D\n_geom_hbond_atom_site_label_H\n"
                      "_geom_hbond_atom_site_label_A\n_geom_hbond_site_symmetry_A\n_geom_hbond_distance_DH\n"
                      "_geom_hbond_distance_DA\n"
                      "O1 H1 O2 2 0.82(2) 2.654(3)\nN1 ? O1 ? ? 2.9\nC1 ? ? . 1 1\n",
                      "h");
    // Display labels are for the cell text alone: anchors, records and lookup keys keep the plain
    // O1, or links between them would break.
    QHash<QString, QString> labels{{"O1", "O<i>1</i>"}};
    QList<CifAtomSite> sites;
    QStringList used;
    const QStringList rows = f.geom.getGeomHbondCellsTagged("h", &f.codes, "round", &labels, &sites, &used, 0,
                                                            &f.script, &f.values, &f.labels);
    const QString anchor0 = "<a name=\"0_hinteractions_0 O1_1_555 H1_1_555 O2_2_555\">";
    const QString anchor1 = "<a name=\"0_hinteractions_1 N1_1_555 ?_1_555 O1_1_555\">";
    // The first entry is the header. The loop has no columns for the H...A distance or the angle,
    // so neither the header nor the rows have cells for them.
    QCOMPARE(rows, QStringList({"<td><i>D</i>---H...<i>A</i></td><td><i>D</i>---H (\\%A)</td><td><i>D</i>...<i>A</i> "
                                "(\\%A)</td>",
                                "<!-- trov=y --><td>" + anchor0 + "O<i>1</i>---H1...O2<!-- sc -->^i^</a></td><td>" +
                                    anchor0 + "0.82 (2)</a></td><td>" + anchor0 + "2.654 (3)</a></td>",
                                "<!-- trov=y --><td>" + anchor1 + "N1...O<i>1</i></a></td><td>" + anchor1 +
                                    "?</a></td><td>" + anchor1 + "2.9</a></td>"}));
    QCOMPARE(used, QStringList("-x, -y, -z"));
    QVERIFY(
        f.script.startsWith("hinteractions.push(new cifhinteraction(\"O1\", \"H1\", \"O2\", \"\", \"\", \"\", \"\", "
                            "\"2\", \"-x, -y, -z\", \"0.82(2)\", \"\", \"2.654(3)\", \"\", \"y\", \"0\", \"0\"));\n"));
    // Filed under the value as read and under the rounded value less its blank.
    QCOMPARE(f.values.values("0.82(2)"), QStringList({"0_hinteractions_0", "0_hinteractions_0"}));
    QCOMPARE(f.values.values("2.9"), QStringList("0_hinteractions_1"));
    // Two entries each for 0.82(2) and 2.654(3) and one for 2.9; the missing D---H distance of the
    // second row is not filed.
    QCOMPARE(f.values.size(), 5);
    QVERIFY(f.labels.contains("O2-H1-O1"));
    QVERIFY(f.labels.contains("O1-?-N1"));
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it.
KESTROW_TEST(GeomAnchoredTest)
#include "geomanchoredtest.moc"
