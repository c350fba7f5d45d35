/*
 * Checks the two-column geometry lists and the hydrogen-bond table that are built from CIF loops
 * in list form: the number of names, the names, then the values row by row. getBonds, getContacts,
 * getAngles and getTorsions share one run of link numbers and one list of symmetry codes, which
 * getgeomfn turns into the footnote. getBonds starts that run afresh, so it has to be called
 * before the others. getHbonds keeps its own codes in hbondCodes and writes its own footnote. The
 * builders also leave records in bondList, contactList, torsionList and hbondList, which the tests
 * read back.
 */
#include "geomfixture.h"

#include <QTest>

namespace
{

// The values are cut into rows by the number of names, so each bond in the tests below has to
// supply its six values in exactly this order.
const QStringList bondNames = {"_geom_bond_atom_site_label_1", "_geom_bond_atom_site_label_2",
                               "_geom_bond_site_symmetry_1",   "_geom_bond_site_symmetry_2",
                               "_geom_bond_distance",          "_geom_bond_publ_flag"};

// Bond rows of the given flags, labels A1-B1, A2-B2, ..., without codes.
QStringList bondLoop(const QStringList &flags)
{
    QStringList values;
    // Row 2 with flag y becomes A2, B2, two points for the codes, 1.02 and y. The row number is in
    // both the labels and the distance, so a cell shows which row it came from.
    for (int i = 0; i < flags.size(); ++i) {
        const QString n = QString::number(i + 1);
        values << "A" + n << "B" + n << "."
               << "."
               << "1.0" + n << flags.at(i);
    }
    return listForm(bondNames, values);
}

// Cells of one unshaded entry. Two entries stand side by side in a table row, and 30 and 20
// percent for each add up to the full width.
QString plainPair(const QString &labels, const QString &value)
{
    return "<td width=\"30%\">" + labels + "</td><td width=\"20%\">" + value + "</td>";
}

// The number counts links over all the lists of a section, not codes, so the same code appears
// again under another number.
QString numberedLink(int number, const QString &code)
{
    return "<A href=\"symop _code" + QString::number(number) + "_" + code + "\">i</a>";
}

// Fills the right half of a table row when there is no entry left for it, so that the row keeps
// its four cells.
const QString emptyPair = "<td width=\"30%\"></td><td width=\"20%\"></td>";

// The three labels come first so that mid(0, 3) yields a loop without symmetry codes.
const QStringList hbondNames = {"_geom_hbond_atom_site_label_D", "_geom_hbond_atom_site_label_H",
                                "_geom_hbond_atom_site_label_A", "_geom_hbond_site_symmetry_D",
                                "_geom_hbond_site_symmetry_H",   "_geom_hbond_site_symmetry_A"};

} // namespace

class GeomListsTest : public QObject
{
    Q_OBJECT

private slots:
    void bondPair();
    void rowSelection_data();
    void rowSelection();
    void twoColumns_data();
    void twoColumns();
    void numberingRunsOn();
    void contactTypes();
    void labelsAndValuesEscaped();
    void torsionValues_data();
    void torsionValues();
    void hbondRow();
    void hbondColumns_data();
    void hbondColumns();
    void hbondRidingHydrogen();
};

void GeomListsTest::bondPair()
{
    GeomFixture f;
    const QString table =
        f.geom.getBonds(listForm(bondNames, {"C1", "O1", ".", "2 655", "1.234(2)", "yes"}), QString());
    QCOMPARE(table,
             "<table><tr>" + plainPair("C1---O1" + numberedLink(1, "2_655"), "1.234(2)") + emptyPair + "</tr></table>");
    QCOMPARE(f.geom.geomCodes, QStringList{"2_655"});
    QCOMPARE(f.geom.symLinkCount, 1);
}

void GeomListsTest::rowSelection_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("opener"); // empty: row dropped
    const QString plain = "<td width=\"30%\">";
    const QString shaded = "<td width=\"30%\" bgcolor=\"#e0e3ff\">";
    // Outside the supplementary mode a row needs a publication flag. Case does not matter, and
    // even "yep" passes, so more than the two spellings y and yes is accepted.
    for (const char *flag : {"y", "yes", "Yes", "YES", "yep"})
        QTest::newRow(qPrintable(QString("published %1").arg(flag))) << flag << "" << plain;
    // The flag is quoted in the row name so that the empty one remains visible in the test output.
    for (const char *flag : {"n", "no", "?", ".", ""})
        QTest::newRow(qPrintable(QString("dropped '%1'").arg(flag))) << flag << ""
                                                                     << "";
    QTest::newRow("sup y shaded") << "y"
                                  << "sup" << shaded;
    QTest::newRow("sup yes shaded") << "yes"
                                    << "sup" << shaded;
    // In supplementary mode every row tried here is kept and the shading marks the published ones.
    // That test is stricter than the one for selection: "yep" would be published but is not
    // shaded.
    QTest::newRow("sup yep plain") << "yep"
                                   << "sup" << plain;
    QTest::newRow("sup unflagged plain") << "no"
                                         << "sup" << plain;
}

void GeomListsTest::rowSelection()
{
    QFETCH(QString, flag);
    QFETCH(QString, mode);
    QFETCH(QString, opener);
    GeomFixture f;
    const QString table = f.geom.getBonds(bondLoop({flag}), mode);
    // When no row is left the builder returns the word EMPTY, not an empty string or a table
    // without rows, so callers have to compare with that word.
    if (opener.isEmpty())
        QCOMPARE(table, QString("EMPTY"));
    else
        QVERIFY2(table.startsWith("<table><tr>" + opener + "A1---B1</td>"), qPrintable(table));
}

void GeomListsTest::twoColumns_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("layout");
    // In a layout each group is a table row, a digit is the number of the entry and a hyphen an
    // empty half. Entries run down the left column first, which takes the larger half: five rows
    // give 1, 2, 3 on the left and 4, 5 on the right, hence "14 25 3-".
    QTest::newRow("one") << 1 << "1-";
    QTest::newRow("two") << 2 << "12";
    QTest::newRow("three") << 3 << "13 2-";
    QTest::newRow("four") << 4 << "13 24";
    QTest::newRow("five") << 5 << "14 25 3-";
}

void GeomListsTest::twoColumns()
{
    QFETCH(int, rows);
    QFETCH(QString, layout);
    GeomFixture f;
    QString expected = "<table>";
    for (const QString &row : layout.split(' ')) {
        expected += "<tr>";
        for (const QChar cell : row) {
            const QString n = cell;
            expected += cell == '-' ? emptyPair : plainPair("A" + n + "---B" + n, "1.0" + n);
        }
        expected += "</tr>";
    }
    // QVector serves only to make a list of the same flag repeated once for each row.
    QCOMPARE(f.geom.getBonds(bondLoop(QVector<QString>(rows, "y").toList()), QString()), expected + "</table>");
    QCOMPARE(f.geom.bondList.size(), rows);
}

void GeomListsTest::numberingRunsOn()
{
    GeomFixture f;
    // Leftovers of an earlier section, which getBonds has to discard before it collects its own
    // codes.
    f.geom.geomCodes = QStringList{"old"};
    f.geom.numberedCodes = QStringList{"old"};
    // The first bond has two codes and the second has one, as "?" counts as none. The third is
    // flagged n, so its 1_555 is neither linked nor collected. That makes three links but only two
    // different codes.
    f.geom.getBonds(listForm(bondNames, {"C1", "C2", "2_655", "3_565", "1", "y", "C3", "C4", "2_655", "?", "1", "y",
                                         "C5", "C6", "1_555", "", "1", "n"}),
                    QString());
    QCOMPARE(f.geom.symLinkCount, 3);
    QCOMPARE(f.geom.geomCodes, QStringList({"2_655", "3_565"}));
    QVERIFY(f.geom.numberedCodes.isEmpty());

    const QStringList contactNames = {"_geom_contact_atom_site_label_1", "_geom_contact_atom_site_label_2",
                                      "_geom_contact_site_symmetry_1",   "_geom_contact_site_symmetry_2",
                                      "_geom_contact_distance",          "_geom_contact_publ_flag"};
    const QString contacts = f.geom.getContacts(listForm(contactNames, {"O1", "N2", ".", "4_555", "2.9", "y"}), "");
    // The contacts carry on at 4, after the three links of the bonds.
    QVERIFY(contacts.contains("O1...N2" + numberedLink(4, "4_555")));

    const QStringList angleNames = {"_geom_angle_atom_site_label_1",
                                    "_geom_angle_atom_site_label_2",
                                    "_geom_angle_atom_site_label_3",
                                    "_geom_angle_site_symmetry_1",
                                    "_geom_angle_site_symmetry_2",
                                    "_geom_angle_site_symmetry_3",
                                    "_geom_angle",
                                    "_geom_angle_publ_flag"};
    const QString angles =
        f.geom.getAngles(listForm(angleNames, {"C1", "C2", "O1", ".", ".", "2_655", "-.5", "yes"}), "sup");
    // The code belongs to the third atom, so link 5 stands at the end of the label text. The angle
    // "-.5" is shown as written; only the torsion list adds the zero and the minus entity.
    QCOMPARE(angles, "<table><tr><td width=\"30%\"  bgcolor=\"#e0e3ff\">C1---C2---O1" + numberedLink(5, "2_655") +
                         "</td><td width=\"20%\" bgcolor=\"#e0e3ff\">-.5</td>" + emptyPair + "</tr></table>");

    const QStringList torsionNames = {
        "_geom_torsion_atom_site_label_1", "_geom_torsion_atom_site_label_2", "_geom_torsion_atom_site_label_3",
        "_geom_torsion_atom_site_label_4", "_geom_torsion_site_symmetry_1",   "_geom_torsion_site_symmetry_2",
        "_geom_torsion_site_symmetry_3",   "_geom_torsion_site_symmetry_4",   "_geom_torsion",
        "_geom_torsion_publ_flag"};
    const QString torsions = f.geom.getTorsions(
        listForm(torsionNames, {"C1", "C2", "C3", "C4", "5_555", ".", ".", "2_655", "60.1", "y"}), "");
    // Each link directly follows the atom whose code it is: number 6 after the first atom, number
    // 7 after the fourth.
    QVERIFY(torsions.contains("C1" + numberedLink(6, "5_555") + "---C2---C3---C4" + numberedLink(7, "2_655")));
    // 2_655 has been used three times but is listed once, where it first occurred. The footnote
    // follows this order.
    QCOMPARE(f.geom.geomCodes, QStringList({"2_655", "3_565", "4_555", "5_555"}));
    QCOMPARE(f.geom.getgeomfn(), QString("<table><tr><td>Symmetry codes: "
                                         "<A href=\"symopsfn _code_2_655\">i</a>; "
                                         "<A href=\"symopsfn _code_3_565\">i</a>; "
                                         "<A href=\"symopsfn _code_4_555\">i</a>; "
                                         "<A href=\"symopsfn _code_5_555\">i</a>.</td></tr></table>"));

    // A new section starts afresh.
    f.geom.getBonds(QStringList{"NOT FOUND"}, QString());
    QCOMPARE(f.geom.symLinkCount, 0);
    QVERIFY(f.geom.geomCodes.isEmpty());
    QCOMPARE(f.geom.getgeomfn(), QString());
}

void GeomListsTest::contactTypes()
{
    GeomFixture f;
    const QStringList names = {"_geom_contact_atom_site_label_1", "_geom_contact_atom_site_label_2",
                               "_geom_contact_publ_flag"};
    const QStringList loop = listForm(names, {"O1", "N2", "y", "O1", "C9", "y"});

    f.geom.getContacts(loop, QString());
    // The types come from atomSiteList and not from the labels, so the pair stays empty as long as
    // that list is empty.
    QCOMPARE(f.geom.contactList.at(0).typePair, QString());
    f.geom.atomSiteList = {atomSite("O1", "O"), atomSite("N2", "N")};
    const QString table = f.geom.getContacts(loop, QString());
    QCOMPARE(f.geom.contactList.at(0).typePair, QString("O...N"));
    // C9 is not among the atom sites, and one unknown atom is enough to leave the pair empty.
    QCOMPARE(f.geom.contactList.at(1).typePair, QString());
    // The loop has no distance column, yet the row is still written, with an empty value cell.
    QVERIFY(table.contains(plainPair("O1...N2", "")));
}

void GeomListsTest::labelsAndValuesEscaped()
{
    GeomFixture f;
    // Markup characters are placed in a label, a code and a distance at once. The code matters
    // most for the link: an unescaped quote would end the href early and break the rest of the
    // row.
    const QString table =
        f.geom.getBonds(listForm(bondNames, {"C1<b>", "O\"1", ".", "2_655\"><script>", "1.2&<i>", "y"}), QString());
    QVERIFY2(!table.contains("<b>") && !table.contains("<i>") && !table.contains("<script>"), qPrintable(table));
    QVERIFY(table.contains("C1&lt;b&gt;---O&quot;1"));
    QVERIFY(table.contains("_2_655&quot;&gt;&lt;script&gt;\">i</a>"));
    QVERIFY(table.contains(">1.2&amp;&lt;i&gt;</td>"));

    const QString hbonds = f.geom.getHbonds(listForm(hbondNames.mid(0, 3), {"N<1", "H&1", "O>2"}), "b", QString());
    QVERIFY2(hbonds.contains("N&lt;1---H&amp;1...O&gt;2"), qPrintable(hbonds));
}

void GeomListsTest::torsionValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("leading point") << ".5(3)"
                                   << "0.5(3)";
    QTest::newRow("minus point") << "-.5(3)"
                                 << "&minus;0.5(3)";
    QTest::newRow("minus") << "-65.2(3)"
                           << "&minus;65.2(3)";
    QTest::newRow("positive") << "179.1(2)"
                              << "179.1(2)";
    QTest::newRow("unknown") << "?"
                             << "?";
}

void GeomListsTest::torsionValues()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    GeomFixture f;
    // The loop has just one of the four label columns and no codes, which does not keep the row
    // from being built.
    const QString table = f.geom.getTorsions(
        listForm({"_geom_torsion_atom_site_label_1", "_geom_torsion", "_geom_torsion_publ_flag"}, {"C1", value, "y"}),
        QString());
    QVERIFY2(table.contains("<td width=\"20%\">" + shown + "</td>"), qPrintable(table));
    // The record holds the text as shown, with the zero and the minus entity already in place, not
    // the value from the CIF.
    QCOMPARE(f.geom.torsionList.at(0).angle, shown);
}

void GeomListsTest::hbondRow()
{
    // The special details are not part of the loop passed in; getHbonds looks them up in the
    // document under the block name.
    GeomFixture f("data_b\n_vexa_geom_hbonds_special_details 'Riding H atoms.'\n");
    const QStringList names = hbondNames + QStringList{"_geom_hbond_distance_DH", "_geom_hbond_publ_flag"};
    const QString table = f.geom.getHbonds(
        listForm(names, {"N1", "H1",    "O2",   ".", ".",  "2 655", "0.88", "y",     "N1", "H1",    "O3",  ".",
                         "?",  "2_655", "0.88", "n", "O1", "H2",    "O3",   "3_565", ".",  "2_655", "0.9", "yes"}),
        "b", QString());
    QCOMPARE(f.geom.hbondList.size(), 2);
    QCOMPARE(f.geom.hbondCodes, QStringList({"2_655", "3_565"}));
    // The flag member of a record holds the finished cells of the row, not the publication flag.
    // The table below has the same cells with widths added.
    QCOMPARE(f.geom.hbondList.at(0).flag,
             QString("<td>N1---H1...O2<A href=\"symop _code_2_655\">i</a></td><td>0.88</td>"));
    QVERIFY(table.contains("<tr><td width=\"40%\">N1---H1...O2<A href=\"symop _code_2_655\">i</a></td>"
                           "<td width=60%>0.88</td></tr>"));
    QVERIFY(table.startsWith("<br><br><table><tr ><td><A href=\"b _geom_hbond_atom_site_label_D\"><!-- tnum -->"
                             "Hydrogen-bond geometry (\\%A)</A></td></tr></table><table><tr><td>"));
    QVERIFY(table.contains("Riding H atoms."));
    QVERIFY(table.endsWith("<!-- symcodes --><table><tr><td>Symmetry codes: <A href=\"symopsfn _code_2_655\">i</a>; "
                           "<A href=\"symopsfn _code_3_565\">i</a>.</td></tr></table><!-- endhbonds -->"));
    // Without a flag column every row is published.
    QCOMPARE(f.geom.getHbonds(listForm(hbondNames.mid(0, 3), {"N1", "H1", "O2", "N2", "H2", "O2"}), "b", ""),
             f.geom.getHbonds(listForm(hbondNames.mid(0, 3), {"N1", "H1", "O2", "N2", "H2", "O2"}), "b", "sup"));
    // Two records after two more calls show that each call replaces the list and does not append
    // to it.
    QCOMPARE(f.geom.hbondList.size(), 2);
}

void GeomListsTest::hbondColumns_data()
{
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("width"); // 0: no widths
    // The label column takes 40 percent and the value columns share the other 60, so four get 15
    // each, two get 30 and one gets 60. The angstrom sign appears only if there is a distance;
    // without any value column the heading still shows the degree sign.
    QTest::newRow("all four") << QStringList{"DH", "HA", "DA", "DHA"} << " (\\%A, \\%)" << 15;
    QTest::newRow("D...A and angle") << QStringList{"DA", "DHA"} << " (\\%A, \\%)" << 30;
    QTest::newRow("angle only") << QStringList{"DHA"} << " (\\%)" << 60;
    QTest::newRow("D-H and H...A") << QStringList{"DH", "HA"} << " (\\%A)" << 30;
    QTest::newRow("none") << QStringList{} << " (\\%)" << 0;
}

void GeomListsTest::hbondColumns()
{
    QFETCH(QStringList, columns);
    QFETCH(QString, unit);
    QFETCH(int, width);
    GeomFixture f("data_b\n");
    QStringList names = hbondNames.mid(0, 3);
    QStringList values = {"N1", "H1", "O2"};
    for (const QString &column : columns) {
        names << (column == "DHA" ? "_geom_hbond_angle_DHA" : "_geom_hbond_distance_" + column);
        values << "1";
    }
    const QString table = f.geom.getHbonds(listForm(names, values), "b", "sup");
    // The count includes the label column. It is part of the rule marker, which occurs three
    // times: above the header row, below it and after the last row.
    const int n = columns.size() + 1;
    QVERIFY(table.contains("Hydrogen-bond geometry" + unit + "</A>"));
    QCOMPARE(table.count("<!-- hr" + QString::number(n) + " -->"), 3);
    if (width == 0) {
        QVERIFY(!table.contains("colgroup"));
        QVERIFY(table.contains("<!-- hr1 --><tr><td><i>D</i>---H...<i>A</i></td></tr><!-- hr1 -->"));
        return;
    }
    QString group = "\n<colgroup span=\"" + QString::number(n) + "\">\n<col width=\"40%\"></col>";
    for (int i = 1; i < n; ++i)
        group += "\n<col width=\"" + QString::number(width) + "%\"></col>";
    QVERIFY2(table.contains("<!-- hbonds --><table>" + group + "\n</colgroup>\n"), qPrintable(table));
    // One header cell and one data cell for each value column. The widths in the column group are
    // quoted, so this unquoted pattern does not count them.
    QCOMPARE(table.count("<td width=" + QString::number(width) + "%>"), 2 * columns.size());
}

void GeomListsTest::hbondRidingHydrogen()
{
    GeomFixture f;
    const QStringList names = hbondNames.mid(0, 3) + QStringList{"_geom_hbond_distance_DH", "_geom_hbond_distance_HA",
                                                                 "_geom_hbond_distance_DA", "_geom_hbond_angle_DHA"};
    const QStringList loop = listForm(names, {"O1", "H1", "N2", "0.8612(3)", "2.0456(3)", "2.8839(4)", "164.3(2)"});
    // These sites have no particular refinement setting, so the first pass shows the values
    // exactly as the loop gives them.
    f.geom.atomSiteList = {atomSite("O1", "O"), atomSite("H1", "H"), atomSite("N2", "N")};

    f.geom.getHbonds(loop, "b", "sup");
    Cifhydrogenbond bond = f.geom.hbondList.at(0);
    QCOMPARE(QStringList({bond.distanceDH, bond.distanceHA, bond.distanceDA, bond.angleDHA}),
             QStringList({"0.8612(3)", "2.0456(3)", "2.8839(4)", "164.3(2)"}));
    QCOMPARE(bond.typePair, QString("O---H...N"));

    // Once the hydrogen is marked as not refined, the values that depend on its position are
    // rounded: D-H and H...A to two decimals and the angle to none. D...A does not involve the
    // hydrogen and keeps its precision.
    f.geom.atomSiteList[1].refined = false;
    f.geom.getHbonds(loop, "b", "sup");
    bond = f.geom.hbondList.at(0);
    QCOMPARE(QStringList({bond.distanceDH, bond.distanceHA, bond.distanceDA, bond.angleDHA}),
             QStringList({cifStringF::RoundUp("0.8612(3)", 2), cifStringF::RoundUp("2.0456(3)", 2), "2.8839(4)",
                          cifStringF::RoundUp("164.3(2)", 0)}));
    // The expected strings come from RoundUp itself, so this makes sure that the rounding changed
    // something.
    QVERIFY(bond.distanceDH != "0.8612(3)");
}

KESTROW_TEST(GeomListsTest)
#include "geomliststest.moc"
