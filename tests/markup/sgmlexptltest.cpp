/*
 * Checks the experimental section and the bond tables that getSgmlExptl writes into an article.
 * The helpers at the top assemble small CIF texts; a test changes an argument or a row of them,
 * loads the result into a MarkupFixture and inspects the returned markup. Most checks look for
 * fragments, so order is verified only where a test uses startsWith or endsWith or pulls the id
 * numbers out of the text. The call can also write to the CIF document, which is why a test builds
 * its fixture afresh and reads the document after the call.
 */
#include "markupfixture.h"

#include <QRegularExpression>
#include <QTest>

namespace
{

// One structure block with the rows each list changes.
QString structure(const QString &name, const QString &theta = "20.0", const QString &restraints = "0",
                  const QString &more = QString())
{
    // theta and restraints go in as raw CIF values, so one with spaces would have to bring its own
    // quotes. The text in more must end with a newline, because the atom loop follows at once; it
    // may itself end in a loop, since the next loop_ closes that one. O1 and C1 are the labels
    // that the bond row in bonds refers to.
    return "data_" + name +
           "\n_symmetry_cell_setting monoclinic\n_symmetry_space_group_name_H-M 'P 21/c'\n"
           "_cell_length_a 7.123(2)\n_diffrn_radiation_type neutron\n_diffrn_radiation_wavelength 0.71073\n"
           "_exptl_absorpt_correction_type multi-scan\n_exptl_absorpt_correction_T_min 0.62\n"
           "_exptl_absorpt_correction_T_max 0.75\n_diffrn_reflns_theta_max " +
           theta + "\n_refine_ls_R_factor_gt 0.041\n_refine_ls_number_restraints " + restraints +
           "\n_refine_ls_weighting_scheme calc\n_refine_ls_abs_structure_details ?\n"
           "_refine_ls_abs_structure_Flack 0.1(2)\n_refine_diff_density_max 0.25\n" + more +
           "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
           "_atom_site_fract_z\nO1 O 0.1 0.2 0.3\nC1 C 0.3 0.4 0.5\n";
}

// The symmetry loop has to list at least two operators because the bond row uses 2_545: operator
// 2, then cell shifts of 5-5, 4-5 and 5-5, that is one cell back along b. The flag yes marks the
// bond for publication.
const QString bonds = "loop_\n_symmetry_equiv_pos_as_xyz\n'x, y, z'\n'-x, y+1/2, -z+1/2'\n"
                      "loop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n_geom_bond_distance\n"
                      "_geom_bond_site_symmetry_2\n_geom_bond_publ_flag\nO1 C1 1.352(2) 2_545 yes\n";

// Returning int lets QCOMPARE, which wants both sides of one type, take plain literals whatever
// integer type QString::count gives.
int count(const QString &text, const QString &piece)
{
    return text.count(piece);
}

// A table-order loop naming tables by the blocks' identifiers.
QString tableOrder(const QStringList &rows)
{
    // Each row must already hold two quoted values, the identifier of a block and the item that
    // stands for the table. The rows are taken in the given order, and that is the order the tests
    // expect for the tables.
    return "loop_\n_kestrow_info_tables.block_id\n_kestrow_info_tables.reference_item\n" + rows.join('\n') + '\n';
}

// Fixes the identifier in advance so that a row of tableOrder can name the block. The braces
// belong to the identifier and must be the same in both places.
QString blockId(const QString &id)
{
    return "_kestrow_datablock.id '" + id + "'\n";
}

// The pattern needs one capture group around the digits. Matches come back in text order with
// duplicates kept, so comparing the list with {1, 2, 3} proves the numbering, its order and the
// absence of repeats at once.
QList<int> numbers(const QString &text, const QString &pattern)
{
    QList<int> found;
    auto matches = QRegularExpression(pattern).globalMatch(text);
    while (matches.hasNext())
        found.append(matches.next().captured(1).toInt());
    return found;
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data, so the two
// names must change together.
class SgmlExptlTest : public QObject
{
    Q_OBJECT

private slots:
    void oneStructure();
    void thetaMax_data();
    void thetaMax();
    void refinementWithoutUnknowns_data();
    void refinementWithoutUnknowns();
    void refinementLabels_data();
    void refinementLabels();
    void twoStructures();
    void previousVersion();
    void layoutChoice_data();
    void layoutChoice();
    void comparisonRenumbersInPlacedOrder();
};

// The plain case: journal "c", one block, no table order. It pins the list layout that the other
// tests vary.
void SgmlExptlTest::oneStructure()
{
    MarkupFixture f(structure("I", "20.0", "0", bonds));
    const QString text = f.layer.getSgmlExptl("c", QString(), "ab1234", nullptr, QString());
    QVERIFY2(text.startsWith("<sec id=\"sec2.1\"><st>Crystal data</st><p><l type=\"UNORD\" id=\"l1\">"
                             "<?show [ce-startexplist]><li><p>"),
             qPrintable(text));
    // List ids count on through the sections: l1, l2 and l3 for the three lists, not l1 in each.
    QVERIFY(text.contains("<sec id=\"sec2.2\"><st>Data collection</st><p><l type=\"UNORD\" id=\"l2\">"));
    QVERIFY(text.contains("<sec id=\"sec2.3\"><st>Refinement</st><p><l type=\"UNORD\" id=\"l3\">"));
    // The wavelength is an item of its own; the space group an inline formula.
    QVERIFY(text.contains("<li><p>Neutron radiation</p></li><li><p>&lambda; = 0.71073 &Aring;</p></li>"));
    // The cell setting gets a capital letter, and the screw axis 21 of 'P 21/c' becomes 2_1 in TeX
    // notation.
    QVERIFY(text.contains("<li><p>Monoclinic, <fi type=\"tex\">P 2_1 /c </fi></p></li>"));
    // The transmission factors join the absorption correction's item.
    QVERIFY(text.contains(QRegularExpression("<li><p>Absorption correction: [^<]*(<\\?print show &softreturn;>[^<]*)+"
                                             "<it>T</it><inf>min</inf> = 0.62")));
    // No restraints, no weighting, no absolute structure without details.
    QVERIFY(!text.contains("restraint"));
    // The block does give a Flack value, 0.1(2), but its details are "?", and that alone keeps the
    // entry out.
    QVERIFY(!text.contains("Absolute structure"));
    QVERIFY(!text.contains("calc"));
    // One structure: no compound section, and the caption names no compound.
    QVERIFY(text.contains("<?show [ce-endexplist]></l></p></sec><?show [localmod id=\"pretable1\"]>"));
    // The caption ends right after the unit, so this piece would not match if " for (I)" were
    // added.
    QVERIFY(text.contains("<tbcaption>Selected bond lengths (&Aring;)</tbcaption>"));
    // The bond table is the last thing written; nothing closes after its paragraph, because no
    // compound section is open.
    QVERIFY(text.endsWith("</table></p>"));
    // Crystal data, data collection and refinement make three; a section around them for the
    // compound would make four.
    QCOMPARE(count(text, "<sec "), 3);
    QCOMPARE(count(text, "<?show [ce-midexplist]>"), 3);
    // Building the article gives the block its identifier in the CIF.
    QVERIFY(f.document.toPlainText().contains("_kestrow_datablock.id"));
}

// The quotient uses the wavelength 0.71073 from structure(): sin(20)/0.71073 = 0.342/0.71073 =
// 0.48, and sin(25)/0.71073 = 0.423/0.71073 = 0.59. The limit lies between the two rows. A theta
// that is no number gives neither the entry nor the alert.
void SgmlExptlTest::thetaMax_data()
{
    QTest::addColumn<QString>("theta");
    QTest::addColumn<bool>("kept");
    QTest::newRow("sin(theta)/lambda about 0.48") << "20.0" << true;
    QTest::newRow("sin(theta)/lambda about 0.59") << "25.0" << false;
    QTest::newRow("not a number") << "?" << false;
}

// One flag serves both checks because the entry and the alert go together: the angle is printed
// just when the log reports a low quotient.
void SgmlExptlTest::thetaMax()
{
    QFETCH(QString, theta);
    QFETCH(bool, kept);
    MarkupFixture f(structure("I", theta));
    const QString text = f.layer.getSgmlExptl("c", QString(), "ab1234", nullptr, QString());
    QCOMPARE(text.contains("&thetas;<inf>max</inf>"), kept);
    QCOMPARE(f.log().contains("ALERT: sin(theta)/lambda = "), kept);
}

// The refinement list gives no entry for an item whose value is "?" or ".";
// an entry of several items stays while one of them has a value.
void SgmlExptlTest::refinementWithoutUnknowns_data()
{
    QTest::addColumn<QStringList>("edits"); // pairs: text of the block, its replacement
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // This must repeat the two rows of structure() character for character, line breaks included.
    // Otherwise replace finds nothing and the row silently tests the unchanged block.
    const QString absolute = "_refine_ls_abs_structure_details ?\n_refine_ls_abs_structure_Flack 0.1(2)\n";
    // Both null values are covered, "?" for Flack and "." for Rogers. The details remain, so the
    // entry shrinks to them instead of vanishing.
    QTest::newRow("details given, parameters unknown")
        << QStringList{absolute, "_refine_ls_abs_structure_details 'Refined as an inversion twin'\n"
                                 "_refine_ls_abs_structure_Flack ?\n_refine_ls_abs_structure_Rogers .\n"}
        << QStringList{"<li><p>Absolute structure: Refined as an inversion twin</p></li>"}
        << QStringList{"Absolute structure parameter", "Rogers parameter", "= ?", "<p>? "};
    // The uncertainty is set off by a space: 0.1(2) in the CIF is expected as 0.1 (2).
    QTest::newRow("details and Flack parameter given, Rogers parameter missing")
        << QStringList{absolute, "_refine_ls_abs_structure_details 'Flack x from 1234 quotients'\n"
                                 "_refine_ls_abs_structure_Flack 0.1(2)\n"}
        << QStringList{"<li><p>Absolute structure parameter: 0.1 (2)</p></li>"} << QStringList{"Rogers parameter"};
    // The edit puts the parameter count in front of the R factor row and repeats that row's name,
    // so the value 0.041 still belongs to it. With no threshold expression in the block, the label
    // falls back to F squared > 2 sigma.
    QTest::newRow("parameter count unknown")
        << QStringList{"_refine_ls_R_factor_gt", "_refine_ls_number_parameters ?\n_refine_ls_R_factor_gt"}
        << QStringList{"<li><p><it>R</it>[<it>F</it><sup>2</sup> > 2&sigma;(<it>F</it><sup>2</sup>)] = 0.041</p></li>"}
        << QStringList{"parameters", "= ?", "<p>? "};
    // A list without an item is no list: the section keeps its paragraph.
    QTest::newRow("nothing known")
        << QStringList{"_refine_ls_R_factor_gt 0.041", "_refine_ls_R_factor_gt ?", "_refine_diff_density_max 0.25",
                       "_refine_diff_density_max ?"}
        << QStringList{"<st>Refinement</st><p><?tpb=12pt></p></sec>"} << QStringList{"<l ", "<li>"};
}

void SgmlExptlTest::refinementWithoutUnknowns()
{
    QFETCH(QStringList, edits);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QString cif = structure("I");
    // The pairs are applied one after the other, and each sees the result of the one before. The
    // condition i + 1 < size keeps an unpaired last entry from being read past the end.
    for (int i = 0; i + 1 < edits.size(); i += 2)
        cif.replace(edits.at(i), edits.at(i + 1));
    MarkupFixture f(cif);
    QString text = f.layer.getSgmlExptl("c", QString(), "ab1234", nullptr, QString());
    // The earlier sections are cut off because they hold lists of their own: "<l " and "<li>"
    // would otherwise be found in the crystal data and the row "nothing known" could not pass.
    text = text.mid(text.indexOf("<st>Refinement</st>"));
    for (const QString &piece : present)
        QVERIFY2(text.contains(piece), qPrintable(text));
    for (const QString &piece : absent)
        QVERIFY2(!text.contains(piece), qPrintable(piece + " in " + text));
}

// The article labels R and wR by the CIF's own refinement basis and
// threshold and gives S under whichever of its names the CIF uses.
void SgmlExptlTest::refinementLabels_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QStringList>("present");
    // The threshold is spelled without spaces here and is expected with them: I>3sigma(I) becomes
    // I > 3 sigma (I) in markup. The R value 0.041 comes from structure().
    QTest::newRow("on F, I > 3sigma(I), S under _obs")
        << "_refine_ls_structure_factor_coef F\n_reflns_threshold_expression I>3sigma(I)\n"
           "_refine_ls_wR_factor_ref 0.036\n_refine_ls_goodness_of_fit_obs 1.44\n"
        << QStringList{"<li><p><it>R</it>[<it>I</it> > 3&sigma;(<it>I</it>)] = 0.041</p></li>",
                       "<li><p><it>wR</it>(<it>F</it>) = 0.036</p></li>", "<li><p><it>S</it> = 1.44</p></li>"};
    // Basis and threshold are independent: wR is labelled with F squared while R keeps the
    // threshold on F. The short form sig gives the same entity as sigma.
    QTest::newRow("on F squared, F > 4sig(F)")
        << "_refine_ls_structure_factor_coef Fsqd\n_reflns_threshold_expression 'F > 4sig(F)'\n"
           "_refine_ls_wR_factor_ref 0.112\n_refine_ls_goodness_of_fit_ref 1.05\n"
        << QStringList{"<li><p><it>R</it>[<it>F</it> > 4&sigma;(<it>F</it>)] = 0.041</p></li>",
                       "<li><p><it>wR</it>(<it>F</it><sup>2</sup>) = 0.112</p></li>",
                       "<li><p><it>S</it> = 1.05</p></li>"};
}

void SgmlExptlTest::refinementLabels()
{
    QFETCH(QString, items);
    QFETCH(QStringList, present);
    // The items travel in the argument more, so they land in the block before its atom loop.
    MarkupFixture f(structure("I", "20.0", "0", items));
    QString text = f.layer.getSgmlExptl("c", QString(), "ab1234", nullptr, QString());
    text = text.mid(text.indexOf("<st>Refinement</st>"));
    for (const QString &piece : present)
        QVERIFY2(text.contains(piece), qPrintable(piece + " in " + text));
}

void SgmlExptlTest::twoStructures()
{
    // The block in the middle holds only a comment. It must take no section or list number, so the
    // second structure still gets sec2.2.
    MarkupFixture f(structure("I") + "data_notes\n_publ_section_comment 'x'\n" + structure("II", "20.0", "3"));
    const QString text = f.layer.getSgmlExptl("c", QString(), "ab1234", nullptr, QString());
    QVERIFY2(text.startsWith("<!-- I --><sec id=\"sec2.1\"><st>Compound (I)<schemer id=\"scheme1\"></st>"
                             "<sec id=\"sec2.1.1\"><st>Crystal data</st>"),
             qPrintable(text));
    // Both headings point to scheme1; the reference does not count up with the compound.
    QVERIFY(text.contains("<!-- II --><sec id=\"sec2.2\"><st>Compound (II)<schemer id=\"scheme1\"></st>"));
    // Three lists for each of two compounds, numbered straight through, while the section numbers
    // start again below each compound.
    QCOMPARE(numbers(text, "<l type=\"UNORD\" id=\"l(\\d+)\">"), QList<int>({1, 2, 3, 4, 5, 6}));
    QVERIFY(text.contains("<sec id=\"sec2.2.3\"><st>Refinement</st><p><l type=\"UNORD\" id=\"l6\">"));
    // Without tables a block's refinement ends with the spacing instruction,
    // and its compound section is closed.
    QCOMPARE(count(text, "<?show [ce-endexplist]></l><?tpb=12pt></p></sec></sec>"), 2);
    // A restraints count other than 0 stays.
    QCOMPARE(count(text, "restraint"), 1);
}

// The same CIF as in oneStructure, so that the differences come from the switch alone: a single
// structure now gets a compound section, but one without a title.
void SgmlExptlTest::previousVersion()
{
    MarkupFixture f(structure("I", "20.0", "0", bonds));
    // The switch has to be set before the call, which reads it while building the text.
    f.layer.sgmlOldE = true;
    const QString text = f.layer.getSgmlExptl("c", QString(), "ab1234", nullptr, QString());
    QVERIFY2(text.startsWith("<!-- I --><sec id=\"sec2.1\"><sec id=\"sec2.1.1\"><st>Crystal data</st>"),
             qPrintable(text));
    // The last closing tag belongs to the compound section, so here the table lies inside it.
    QVERIFY(text.endsWith("</table></p></sec>"));
    QVERIFY(!text.contains(" for (I)"));
}

// In each row either the lists or the comparison table is expected, not both. thinSpace does not
// simply follow the table: "c" with an order that applies keeps its lists and still expects the
// thin space.
void SgmlExptlTest::layoutChoice_data()
{
    QTest::addColumn<QString>("journal");
    QTest::addColumn<QString>("order");
    QTest::addColumn<bool>("lists");
    QTest::addColumn<bool>("comparisonTable");
    QTest::addColumn<bool>("thinSpace");
    // The identifier is the one that layoutChoice gives its block. The row for {nowhere} differs
    // only in that, and it must behave as if no order were there.
    const QString bondOnly = tableOrder({"'{b1}' '_geom_bond_atom_site_label_1'"});
    QTest::newRow("c without an order: classic") << "c" << QString() << true << false << false;
    QTest::newRow("x without an order: comparison table") << "x" << QString() << false << true << true;
    QTest::newRow("ce without an order: comparison table") << "ce" << QString() << false << true << true;
    QTest::newRow("c with an order: tables after the lists") << "c" << bondOnly << true << false << true;
    QTest::newRow("x with an order: comparison table put first") << "x" << bondOnly << false << true << true;
    QTest::newRow("order naming no block: classic")
        << "c" << tableOrder({"'{nowhere}' '_geom_bond_atom_site_label_1'"}) << true << false << false;
}

void SgmlExptlTest::layoutChoice()
{
    QFETCH(QString, journal);
    QFETCH(QString, order);
    QFETCH(bool, lists);
    QFETCH(bool, comparisonTable);
    QFETCH(bool, thinSpace);
    // Identifier, bonds and order all go into one block; the order loop comes last, so nothing of
    // it can fall into the bond loop.
    MarkupFixture f(structure("I", "20.0", "0", blockId("{b1}") + bonds + order));
    const QString text = f.layer.getSgmlExptl(journal, QString(), "ab1234", nullptr, QString());
    QCOMPARE(text.contains("<st>Crystal data</st>"), lists);
    QCOMPARE(text.contains("<tbcaption>Experimental details</tbcaption>"), comparisonTable);
    // Only the comparison layout keeps a value and its uncertainty together.
    QCOMPARE(text.contains("1.352&emsp14;(2)"), thinSpace);
    // The bond table must appear in every layout, whichever way the experimental data are set.
    QVERIFY2(text.contains("Selected bond lengths"), qPrintable(text));
}

void SgmlExptlTest::comparisonRenumbersInPlacedOrder()
{
    const QString order = tableOrder({"'{b2}' '_geom_bond_atom_site_label_1'", "'{b1}' '_kestrow_info_datablock.publ_exptl'",
                                      "'{b1}' '_geom_bond_atom_site_label_1'", "'{b2}' '_geom_bond_atom_site_label_1'",
                                      "'{b1}' '_geom_extra_tableB'"});
    // The order stands in the first block but names tables of both, so it governs the whole
    // document.
    MarkupFixture f(structure("I", "20.0", "0", blockId("{b1}") + bonds + order) +
                    structure("II", "20.0", "0", blockId("{b2}") + bonds));
    // Taken before the call for the comparison at the end. Both blocks already have an identifier,
    // so the call has no reason to write one as it does in oneStructure.
    const QString before = f.document.toPlainText();
    const QString text = f.layer.getSgmlExptl("c", QString(), "ab1234", nullptr, QString());
    // The table of II first, the comparison table, I, II again; no extra table B.
    QCOMPARE(numbers(text, " id=\"table(\\d+)\""), QList<int>({1, 2, 3, 4}));
    // Number 2 is missing because the second table placed is the comparison table, which gets no
    // such instruction; the count itself does not skip.
    QCOMPARE(numbers(text, " id=\"pretable(\\d+)\""), QList<int>({1, 3, 4}));
    // Footnote ids must run 1, 2, 3 and on through all tables. The minimum size keeps the loop
    // from passing on an empty list.
    const QList<int> footnotes = numbers(text, "<tfn id=\"tfnu(\\d+)\">");
    QVERIFY(footnotes.size() >= 3);
    for (int i = 0; i < footnotes.size(); ++i)
        QCOMPARE(footnotes.at(i), i + 1);
    QVERIFY(text.startsWith("<?show [localmod id=\"pretable1\"]>"));
    // With two structures the caption has to name its compound, and II comes first by the order,
    // not by its place in the CIF.
    QVERIFY(text.contains("Selected bond lengths (&Aring;) for (II)<schemer id=\"scheme1\">"));
    QVERIFY(!text.contains("<st>Crystal data</st>"));
    // Placing the comparison table writes none of its options into the CIF.
    QCOMPARE(f.document.toPlainText(), before);
}

// The class is declared in a source file, so the moc output has to be included below it; without
// that the Q_OBJECT members would have no definitions.
KESTROW_TEST(SgmlExptlTest)
#include "sgmlexptltest.moc"
