/*
 * Tests the dictionary checks from the smallest part upwards: one value against a hand-made
 * definition, then items and loops read from a text, then the whole run over a CIF. Most checks
 * return their findings as HTML paragraphs, and the item and loop checks put the position where
 * the checked values end in front. Tests that need definitions open a dicForm and append it to
 * core.dicForms before they look anything up. Those working on blocks by list fill core.datablocks
 * first. The remaining tests cover cell metrics, special values, space group symbols and
 * corrections made in the text itself.
 */
#include "corefixture.h"

#include "app/cifsyntaxhighlighter.h"
#include "dialogs/dicform.h"

#include <QCoreApplication>
#include <QTextBlock>
#include <QTextLayout>

// The dictionary checks of the text core: one value against its definition,
// items, loops, the whole-CIF run, the cell, the special values and the
// automatic corrections of the pane's text.
class CifCoreDictCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void value_data();
    void value();
    void cell_data();
    void cell();
    void special_data();
    void special();
    void meltingPoint();
    void exemptNames();
    void plainDictionaryNames();
    void dictionaryNames_data();
    void dictionaryNames();
    void entryCache();
    void loopKeys();
    void itemCheckLogsAndMarks();
    void wholeRun();
    void spaceGroupPair();
    void autocorrect_data();
    void autocorrect();

private:
    // The dictionaries are expected in a dic folder beside the test program, not in the current
    // directory.
    static QString dicFolder() { return QCoreApplication::applicationDirPath() + QStringLiteral("/dic/"); }
};

// A row describes a definition (type, range, permitted values, mandatory or not), then the item,
// then the exact message. An open side of a range is left out, as in "0.0:" for a minimum only,
// and "null" stands for no restriction.
void CifCoreDictCheckTest::value_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("enumeration");
    QTest::addColumn<bool>("mandatory");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("expected");
    const QString n = QStringLiteral("null");
    QTest::newRow("number in range") << "numb" << "0.0:" << n << false << "_x" << "1.234(5)" << "" << "";
    // A limit is widened by three standard uncertainties. With a minimum of 0 and an s.u. of 1 the
    // limit becomes -3, so -3 just passes and -4 in the next row fails. The message shows the
    // widened limit, not the one in the dictionary.
    QTest::newRow("on limit within s.u.") << "numb" << "0.0:" << n << false << "_x" << "-3(1)" << "" << "";
    QTest::newRow("below limit") << "numb"
                                 << "0.0:" << n << false << "_x"
                                 << "-4(1)"
                                 << ""
                                 << "<p>_x value (-4(1)) below minimum (-3)</p>";
    // The s.u. counts in the last digits of the value: (1) on 1.05 is 0.01. The limit becomes 1.0
    // + 3 x 0.01 = 1.03, which 1.05 exceeds.
    QTest::newRow("above limit, s.u. scaled") << "numb" << ":1.0" << n << false << "_x" << "1.05(1)" << ""
                                              << "<p>_x value (1.05(1)) above maximum (1.03)</p>";
    // The exponent scales the s.u. as well. 1.5e3(2) means 1500 with an s.u. of 200, so the limit
    // is 1000 + 600 = 1600 and the value passes. An unscaled s.u. would have it reported.
    QTest::newRow("s.u. after exponent") << "numb" << ":1000" << n << false << "_x" << "1.5e3(2)" << "" << "";
    // The delimiter alone is the fault here; 12 would be a valid number.
    QTest::newRow("quoted number") << "numb" << "0.0:" << n << false << "_x" << "12" << "'"
                                   << "<p>_x 12 should be a number (with no delimiters)</p>";
    QTest::newRow("not a number") << "numb" << n << n << false << "_x" << "1.2a" << ""
                                  << "<p>_x 1.2a should be a number</p>";
    QTest::newRow("mandatory missing") << "numb" << n << n << true << "_x" << "?" << ""
                                       << "<p>Mandatory item missing (_x) ?</p>";
    // Only "?" counts as missing. A dot is accepted for a mandatory item, even where the type is
    // numeric.
    QTest::newRow("mandatory dot") << "numb" << n << n << true << "_x" << "." << "" << "";
    // The wrong type does not stop the range check, so both messages come in one answer. There is
    // no s.u., so the minimum stays at 4.
    QTest::newRow("integer with point") << "int"
                                        << "4:" << n << false << "_x"
                                        << "3.0"
                                        << ""
                                        << "<p>_x 3.0 should be an integer</p><p>_x value (3.0) below minimum (4)</p>";
    // The first s.u. stands before the exponent and the second after it, which gives two separate
    // messages joined by a blank.
    QTest::newRow("two s.u.") << "numb" << n << n << false << "_x" << "1.2(3)e-2(4)" << ""
                              << "<p>Warning: s.u. should follow exponent: _x 1.2(3)e-2(4)?</p> "
                                 "<p>Two s.u.'s in 1.2(3)e-2(4)?</p>";
    QTest::newRow("s.u. with point") << "numb" << n << n << false << "_x" << "12(3.5)" << ""
                                     << "<p>esd contains decimal point: _x 12(3.5)</p>";
    // A code must be one word. A blank in a quoted value is reported, and a tab in a bare one two
    // rows below, while a bare value with a blank passes.
    QTest::newRow("code quoted with blank") << "code" << n << n << false << "_x" << "single crystal" << "'"
                                            << "<p>_x single crystal should be single code word? (type: code)</p>";
    QTest::newRow("code bare blank") << "code" << n << n << false << "_x" << "a b" << "" << "";
    QTest::newRow("code bare tab") << "code" << n << n << false << "_x" << "a\tb" << ""
                                   << "<p>_x a\tb should be single code word? (type: code)</p>";
    // The text itself is a single line; the semicolon delimiter is what makes it unfit for this
    // type.
    QTest::newRow("line as text field") << "line" << n << n << false << "_x" << "one" << ";"
                                        << "<p>_x one should be single line of text? (type: line)</p>";
    // Month and day need two digits each, so 2012-1-5 is refused.
    QTest::newRow("bad date") << "yyyy-mm-dd" << n << n << false << "_x" << "2012-1-5" << ""
                              << "<p>_x 2012-1-5 should be a date (type: yyyy-mm-dd)</p>";
    QTest::newRow("symop") << "symop" << n << n << false << "_x" << "2_555" << "" << "";
    // 2_555 passes above, while the zero in the middle of 505 makes this one fail.
    QTest::newRow("bad symop") << "symop" << n << n << false << "_x" << "3_505" << ""
                               << "<p>_x 3_505 should be a symmetry code (type: symop)</p>";
    QTest::newRow("uchar3") << "uchar3" << n << n << false << "_x" << "ab" << ""
                            << "<p>_x ab should be a single character (type: uchar3)</p>";
    // Bare, the question mark would be a null value. In quotes it is a literal character, so the
    // user is warned.
    QTest::newRow("quoted question mark") << "char" << n << n << false << "_x" << "?" << "'"
                                          << "<p>Warning: use of delimiters with a question mark ('?') indicates "
                                             "that the value of _x is literally a question mark (i.e. do not use "
                                             "delimiters around a question mark as a place holder)</p>";
    // Permitted values are joined by a comma and a tab. YES differs from yes only in case, which
    // matters for char, and the message says so.
    QTest::newRow("case, char") << "char" << n << "yes,\tno" << false << "_x" << "YES" << ""
                                << "<p>_x = YES not a permitted value (yes,\tno)<br>(case-sensitive)</p>";
    // For ucode the case is ignored when there is a list to choose from. With a single permitted
    // value, as in the next row, the comparison is case-sensitive again.
    QTest::newRow("case, ucode") << "ucode" << n << "yes,\tno" << false << "_x" << "YES" << "" << "";
    QTest::newRow("single value, ucode") << "ucode" << n << "yes" << false << "_x" << "YES" << ""
                                         << "<p>_x = YES not a permitted value (yes)<br>(case-sensitive)</p>";
    // A publication flag gets a different hint from the case message above, although the fault is
    // the same.
    QTest::newRow("publication flag") << "char" << n << "yes,\tno" << false << "_geom_bond_publ_flag" << "Yes" << ""
                                      << "<p>_geom_bond_publ_flag = Yes not a permitted value (yes,\tno)<br>(try "
                                         "using the table editor to fix this problem)</p>";
    // A blank in the value may stand for an underscore in the list, so this matches
    // single_crystal.
    QTest::newRow("blank for underscore") << "char" << n << "single_crystal,\tpowder" << false << "_x"
                                          << "single crystal" << "'" << "";
    // The message is HTML, so the "<" of the value has to be written as an entity. Otherwise <c>
    // would be taken for a tag and vanish from the log.
    QTest::newRow("not permitted, escaped") << "char" << n << "a,\tb" << false << "_x" << "<c>" << ""
                                            << "<p>_x = &lt;c> not a permitted value (a,\tb)</p>";
    // DX begins with the permitted D but is refused, as X is not among the flags.
    QTest::newRow("refinement flags") << "char" << n << "D,\tG,\tR" << false << "_atom_site_refinement_flags"
                                      << "DX" << "" << "<p>_atom_site_refinement_flags = DX not a permitted value "
                                                       "(D,\tG,\tR)</p>";
}

// Builds the definition by hand, so the result does not depend on a dictionary file.
void CifCoreDictCheckTest::value()
{
    QFETCH(QString, type);
    QFETCH(QString, range);
    QFETCH(QString, enumeration);
    QFETCH(bool, mandatory);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, delimiter);
    QFETCH(QString, expected);
    // The braces matter: with QString() this line would declare a function and not an object.
    CoreFixture cif(QString{});
    dicDataItem entry;
    entry.type = type;
    entry.enumerationRange = range;
    entry.enumeration = enumeration;
    entry.mandatory = mandatory;
    CifDataItem item;
    item.dataname = name;
    item.value = value;
    item.delimiter = delimiter;
    QCOMPARE(cif.core.checkDataTypeAndValue(entry, item), expected);
}

// The expected text is OK if there is nothing to object to, otherwise the crystal system that the
// numbers suggest.
void CifCoreDictCheckTest::cell_data()
{
    QTest::addColumn<QStringList>("cell"); // system, a, b, c, alpha, beta, gamma
    QTest::addColumn<QString>("expected");
    QTest::newRow("monoclinic") << QStringList{"monoclinic", "10.123(2)", "12.456(3)", "8.901(2)", "90", "101.23(1)", "90"}
                                << "OK";
    // One angle is not 90, so the cell cannot be orthorhombic as stated.
    QTest::newRow("stated wrongly") << QStringList{"orthorhombic", "10.1", "12.4", "8.9", "90", "101.2", "90"}
                                    << "MONOCLINIC";
    QTest::newRow("c unique") << QStringList{"triclinic", "10.1", "12.4", "8.9", "90", "90", "103.5"}
                              << "MONOCLINIC (c-unique setting)";
    // The values are compared without their uncertainties: 7.5(1) and 7.50(2) both become 7.5, so
    // a equals b and three right angles make the cell tetragonal.
    QTest::newRow("tetragonal, s.u. removed") << QStringList{"orthorhombic", "7.5(1)", "7.50(2)", "12.1", "90", "90", "90"}
                                              << "TETRAGONAL";
    // The comparison is exact. 7.501 and 7.5 count as different lengths, so a near match does not
    // lead to a suggestion.
    QTest::newRow("no tolerance") << QStringList{"orthorhombic", "7.501", "7.5", "12.1", "90", "90", "90"} << "OK";
    // The suggestion for equal lengths is not made when a equals c and b differs.
    QTest::newRow("a equals c") << QStringList{"triclinic", "7.5", "8.1", "7.5", "90", "90", "90"} << "OK";
    // A length that could not be found leaves nothing to judge, and the stated system is accepted.
    QTest::newRow("missing value") << QStringList{"cubic", "NOT FOUND", "5", "5", "90", "90", "90"} << "OK";
    QTest::newRow("dots") << QStringList{"cubic", ".", ".", ".", ".", ".", "."} << "OK";
    // Dots for the angles do not end the check as dots for the whole cell do. With lengths 5, 6
    // and 7 the answer is ORTHORHOMBIC.
    QTest::newRow("dot angles") << QStringList{"monoclinic", "5", "6", "7", ".", ".", "."} << "ORTHORHOMBIC";
    // A cell with a = b and gamma 120 fits both trigonal and hexagonal, so either statement must
    // be accepted and the suggestion below names both.
    QTest::newRow("hexagonal stated trigonal") << QStringList{"trigonal", "5", "5", "9", "90", "90", "120"} << "OK";
    QTest::newRow("hexagonal stated cubic") << QStringList{"cubic", "5", "5", "9", "90", "90", "120"}
                                            << "HEXAGONAL/TRIGONAL";
    // Three equal lengths with three equal angles that are not 90 mark the rhombohedral setting.
    QTest::newRow("rhombohedral") << QStringList{"triclinic", "5", "5", "5", "95", "95", "95"}
                                  << "TRIGONAL (RHOMBOHEDRAL)";
}

void CifCoreDictCheckTest::cell()
{
    QFETCH(QStringList, cell);
    QFETCH(QString, expected);
    CoreFixture cif(QString{});
    QCOMPARE(cif.core.checkCellData(cell.at(0), cell.at(1), cell.at(2), cell.at(3), cell.at(4), cell.at(5), cell.at(6)),
             expected);
}

// The last column says whether a finding is expected. The wording is left open; the test asks only
// that it names the item and the value.
void CifCoreDictCheckTest::special_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("reported");
    QTest::newRow("colourless") << "_exptl_crystal_colour" << "colourless" << false;
    QTest::newRow("two modifiers") << "_exptl_crystal_colour" << "dark metallic blue" << false;
    // Outer blanks, capitals and a hyphen between colour words make no difference.
    QTest::newRow("hyphen, blanks, capitals") << "_exptl_crystal_colour" << "  Light Yellowish-brown " << false;
    // Neither the modifier "pale" nor the spelling "colorless" in the next row is accepted.
    QTest::newRow("pale") << "_exptl_crystal_colour" << "pale yellow" << true;
    QTest::newRow("colorless") << "_exptl_crystal_colour" << "colorless" << true;
    QTest::newRow("formula") << "_chemical_formula_sum" << "C12 H10 N2 O" << false;
    // Tildes are markup for a subscript and do not belong in a formula. The name is recognised in
    // any letter case.
    QTest::newRow("formula markup") << "_Chemical_Formula_Moiety" << "C~12~" << true;
    // The name with a dot is not one this check looks at, so the caret goes unreported.
    QTest::newRow("dotted formula") << "_chemical_formula.sum" << "C^2" << false;
}

void CifCoreDictCheckTest::special()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, reported);
    CoreFixture cif(QString{});
    const QString message = cif.core.specialCheck(name, value);
    QCOMPARE(!message.isEmpty(), reported);
    // A finding names the item and the value it is about.
    if (reported)
        QVERIFY2(message.contains(name) && message.contains(value.toHtmlEscaped()), qPrintable(message));
}

// The strings serve as input and output. Unset ones are filled from the CIF, the melting point
// here from its _gt item, while values already set are used as they are. The steps build on each
// other: the second call still works with the temperature that the first one read.
void CifCoreDictCheckTest::meltingPoint()
{
    CoreFixture cif(QStringList{"data_a", "_chemical_melting_point_gt 120", "_diffrn_ambient_temperature 150(2)"});
    QString melting;
    QString temperature;
    // The CIF gives a melting point of 120 and a measurement at 150, so the crystal would have
    // been liquid and the check fails.
    QVERIFY(!cif.core.meltingPointOK("a", &melting, &temperature));
    QCOMPARE(melting, QStringLiteral("120"));
    QCOMPARE(temperature, QStringLiteral("150(2)"));
    melting = QStringLiteral("150(2)");
    QVERIFY(cif.core.meltingPointOK("a", &melting, &temperature)); // equal values pass
    // An unknown melting point cannot contradict the temperature, and the "?" must not be
    // overwritten.
    melting = QStringLiteral("?");
    temperature = QStringLiteral("293");
    QVERIFY(cif.core.meltingPointOK("a", &melting, &temperature));
    QCOMPARE(melting, QStringLiteral("?"));
}

// Names that the dictionaries are not expected to define. The match ignores case and also works in
// the middle of a name, as with oxdiff, but a name that only resembles a standard one is not
// exempt.
void CifCoreDictCheckTest::exemptNames()
{
    QVERIFY(cifCore::dictionaryException("_SHELX_res_file"));
    QVERIFY(!cifCore::dictionaryException("_diffrn_ambient_temperature_gtx"));
    QVERIFY(cifCore::dictionaryException("_x_oxdiff_y"));
    QVERIFY(!cifCore::dictionaryException("_cell_length_a"));
}

// Names from the CIF that could reach outside the dictionary folder.
void CifCoreDictCheckTest::plainDictionaryNames()
{
    QVERIFY(cifCore::isPlainDictionaryName("cif_pd.dic"));
    // Both kinds of slash are refused, as are the names that stand for a folder itself.
    for (const char *name : {"", ".", "..", "../cif_core.dic", "/etc/passwd", "dic\\x.dic"})
        QVERIFY2(!cifCore::isPlainDictionaryName(QString::fromLatin1(name)), name);
}

// cif_core.dic comes first in every answer, whether or not the CIF names it, and is not listed
// twice.
void CifCoreDictCheckTest::dictionaryNames_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("no blocks") << QStringList{"# nothing"} << QStringList{"cif_core.dic"};
    // The name is put in lower case before comparing, so this is the core dictionary again and no
    // second entry.
    QTest::newRow("capitals") << QStringList{"data_a", "_audit_conform_dict_name CIF_CORE.DIC"}
                              << QStringList{"cif_core.dic"};
    // The blank is read as an underscore, which turns the quoted value into cif_pd.dic.
    QTest::newRow("blank for underscore")
        << QStringList{"data_a", "_audit_conform_dict_name 'cif pd.dic'"} << QStringList{"cif_core.dic", "cif_pd.dic"};
    QTest::newRow("bare name") << QStringList{"data_a", "_audit_conform_dict_name cif_rho.dic"}
                               << QStringList{"cif_core.dic", "cif_rho.dic"};
    // Every value in the loop counts, not just the first one.
    QTest::newRow("looped") << QStringList{"data_a", "loop_", "_audit_conform_dict_name", "cif_core.dic", "cif_pd.dic"}
                            << QStringList{"cif_core.dic", "cif_pd.dic"};
    QTest::newRow("null") << QStringList{"data_a", "_audit_conform_dict_name ?"} << QStringList{"cif_core.dic"};
    // A block's own data asks for its dictionary before the next block's names.
    QTest::newRow("powder block first") << QStringList{"data_a", "_pd_proc_ls_prof_r_factor 0.1", "data_b",
                                                       "_audit_conform_dict_name cif_ms.dic"}
                                        << QStringList{"cif_core.dic", "cif_pd.dic", "cif_ms.dic"};
}

// getDictionaries goes by the block list, so that has to be filled first.
void CifCoreDictCheckTest::dictionaryNames()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, names);
    CoreFixture cif(lines);
    cif.core.datablocks = cif.core.getDatablocks();
    QCOMPARE(cif.core.getDictionaries(), names);
}

// Only exact hits are kept, and nothing kept outlives the dictionaries it
// came from.
void CifCoreDictCheckTest::entryCache()
{
    // Both dictionary forms are created with cif.owner as parent, which deletes them; the test
    // must not do so itself.
    CoreFixture cif(QString{});
    auto *core = new dicForm(&cif.owner, dicFolder() + QStringLiteral("cif_core.dic"));
    cif.core.dicForms.append(core);
    // The blanks around the name are dropped before the search, and the entry is kept under the
    // trimmed name.
    QCOMPARE(cif.core.getDicData(" _cell_length_a ", "").foundName, QStringLiteral("_cell_length_a"));
    QCOMPARE(cif.core.dicItemCache.size(), 1);
    QCOMPARE(cif.core.dicItemCache.at(0).dataName, QStringLiteral("_cell_length_a"));
    // Asking again uses the kept entry, and a name that is not found adds none, so the size
    // remains 1.
    cif.core.getDicData("_cell_length_a", "");
    cif.core.getDicData("_no_such_item", "");
    QCOMPARE(cif.core.dicItemCache.size(), 1);

    // Another dictionary takes the first one's place: its definitions judge.
    cif.core.dicForms.clear();
    // Taking the form out of dicForms is not enough. A kept entry for _cell_length_a would still
    // answer below, although the new dictionary does not define that name.
    cif.core.clearDicCache();
    auto *other = new dicForm(&cif.owner, testrunner::ownFixture(QStringLiteral("dic/cif_pairs.dic")));
    cif.core.dicForms.append(other);
    QCOMPARE(cif.core.getDicData("_cell_length_a", "").foundName, QStringLiteral("NOT FOUND"));
    QCOMPARE(cif.core.getDicData("_pair.n", "").type, QStringLiteral("int"));
}

// The fixture dictionary makes _pair.a and _pair.b together the category key, so no two rows may
// agree in both. Three loops cover equal keys, a missing key and null keys.
void CifCoreDictCheckTest::loopKeys()
{
    CoreFixture cif(QStringList{"data_t", "loop_", "_pair.a", "_pair.b", "_pair.n", "'x,y' z 1", "x 'y,z' 2",
                                "X Y 3", "x y 4.5", "loop_", "_pair.a", "_pair.n", "p 1", "", "loop_", "_pair.a",
                                "_pair.b", "? ?", "? ?"});
    dicForm pairs(&cif.owner, testrunner::ownFixture(QStringLiteral("dic/cif_pairs.dic")));
    cif.core.dicForms.append(&pairs);

    // Values holding "," never make two different rows equal.
    QString answer = cif.core.fetchAndCheckLoop("t", cif.lineStart(1));
    QCOMPARE(answer, QString::number(cif.lineStart(8) + 7) +
                         " <p>Duplicate keys: _pair.a, _pair.b(x,y)</p><p>_pair.n 4.5 should be an integer</p>");
    answer = cif.core.fetchAndCheckLoop("t", cif.lineStart(9));
    // Only the messages are compared here; the position in front is cut off at the first blank.
    QCOMPARE(answer.section(' ', 1), QStringLiteral("<p>Warning: category key '_pair.b' not in loop with '_pair.a'</p>"));
    // Question marks are compared like any other value, so two rows of them count as duplicates.
    answer = cif.core.fetchAndCheckLoop("t", cif.lineStart(14));
    QCOMPARE(answer.section(' ', 1), QStringLiteral("<p>Duplicate keys: _pair.a, _pair.b(?,?)</p>"));
}

// Follows one faulty value through all the places where it must show up: the returned answer, the
// link in the log, the error stored with the text block and the wavy underline.
void CifCoreDictCheckTest::itemCheckLogsAndMarks()
{
    CoreFixture cif(QStringList{"data_a", "_cell_length_a abc", "_shelx_res_file x"});
    cifSyntaxHighlighter highlighter(&cif.document, true);
    // The core marks lines through this pointer, so it has to be set before the check.
    cif.core.cifHighlighter = &highlighter;
    CifDataItem item = cif.core.getCifData("a", "_cell_length_a", "", "", 1, 0, 1);
    QCOMPARE(cif.log(), QString()); // no dictionary: nothing is checked

    dicForm core(&cif.owner, dicFolder() + QStringLiteral("cif_core.dic"));
    cif.core.dicForms.append(&core);
    // The item is read again because its definition is looked up while reading. The first copy
    // dates from before the dictionary was added.
    item = cif.core.getCifData("a", "_cell_length_a", "", "", 1, 0, 1);
    QCOMPARE(item.dicData.type, QStringLiteral("numb"));
    const QString answer = cif.core.checkCifData(item, &item.dicData);
    QCOMPARE(answer, QString::number(item.valueEnd) + " <p>_cell_length_a abc should be a number</p>");
    // The link points to the last character of the value, one before the end position in the
    // answer.
    QVERIFY(cif.log().contains(QStringLiteral("href=\"%1\">go to line").arg(item.valueEnd - 1)));
    const QTextBlock marked = cif.document.findBlockByNumber(1);
    const auto *data = dynamic_cast<syntaxBlockData *>(marked.userData());
    QVERIFY(data && data->errors.size() == 1);
    // The error covers the whole line and not just the value.
    QCOMPARE(data->errors.at(0).length, marked.text().size());
    // Looks at the formats in the block's layout, where a highlighter puts its result, so it tests
    // what would be drawn and not just the stored error.
    const auto underlined = [&cif](int line) {
        for (const QTextLayout::FormatRange &range : cif.document.findBlockByNumber(line).layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline)
                return true;
        }
        return false;
    };
    QVERIFY(underlined(1)); // painted

    item = cif.core.getCifData("a", "_shelx_res_file", "", "", 1, 1, 1);
    // An exempt name gives -1 as position and no message, and its line is not underlined.
    QCOMPARE(cif.core.checkCifData(item, &item.dicData), QStringLiteral("-1 "));
    QVERIFY(!underlined(2));
}

// Runs the complete check over a text that holds one fault of each kind. The numbers beside the
// lines are the block numbers used by the links and marks below.
void CifCoreDictCheckTest::wholeRun()
{
    CoreFixture cif(QStringList{
        "stray",                        // 0
        "# comment",                    // 1
        "DATA_t extra",                 // 2
        "_cell_length_a abc",           // 3
        "_cell_length_b 5.0",           // 4
        "_cell_length_c",               // 5
        ";",                            // 6
        "7",                            // 7
        ";",                            // 8
        "_Cell_Length_B 6.0",           // 9
        "_shelx_res_file x",            // 10
        "_unknown_item 1",              // 11
        "loop_",                        // 12
        "_atom_site_label",             // 13
        "_atom_site_fract_x",           // 14
        "C1 0.5",                       // 15
        "C2 abc",                       // 16
        "_[local]_cod_database_code 7", // 17
        "save_",                        // 18
        "_a0 x",                        // 19
    });
    dicForm core(&cif.owner, dicFolder() + QStringLiteral("cif_core.dic"));
    cif.core.dicForms.append(&core);
    cif.core.validationAddress = QStringLiteral("https://validation.test/");
    cif.core.parseCif();
    const QString log = cif.log();
    // Builds a link as it appears in the log; its target is the start position of the line.
    const auto link = [&cif](int line, const QString &label) {
        return QStringLiteral("<a href=\"%1\">%2</a>").arg(cif.lineStart(line)).arg(label);
    };
    const QStringList expected{
        "Starting Kestrow checking...",
        "Non-comment text found outside datablock  (" + link(0, "go to item") + ")",
        "Invalid string following DATA_t (" + link(2, "go to item") + ")",
        "_cell_length_a abc should be a number",
        "_cell_length_c 7 should be a number (with no delimiters)",
        // On a line of its own.
        "<br>Duplicate dataname " + link(9, "here?"),
        "_unknown_item not found in dictionary",
        "_atom_site_fract_x abc should be a number",
        link(12, "go to loop"),
        // Any CIF data name is an item, known or not.
        "_[local]_cod_database_code not found in dictionary",
        "Unexpected string found " + link(18, "here") + " (this message will not be repeated)",
        "Finished Kestrow checking",
        "For full crystallographic checking, visit https://validation.test/",
    };
    int from = 0;
    // Each search starts behind the previous hit, so a piece in the wrong place fails. The message
    // then shows the missing piece and the rest of the log.
    for (const QString &piece : expected) {
        const int at = log.indexOf(piece, from);
        QVERIFY2(at >= 0, qPrintable(piece + "\n--- in ---\n" + log.mid(from)));
        from = at + piece.size();
    }
    // The exempt item leaves no trace in the log.
    QVERIFY(!log.contains("_shelx_res_file"));
    QCOMPARE(log.count("Unexpected string"), 1);
    // The item after the stray save_ is still checked, so an unexpected string does not end the
    // run.
    QVERIFY(log.contains("_a0 not found in dictionary"));
    // The faulty item and loop lines are marked for the highlighter.
    for (int line : {3, 5, 11, 12})
        QCOMPARE(cif.document.findBlockByNumber(line).userState(), 999);
    // An item without a fault keeps -1, the state Qt gives a block that was never marked.
    QCOMPARE(cif.document.findBlockByNumber(4).userState(), -1);
}

// The log grows from block to block. Block a must therefore be checked first, while it can still
// be compared with an empty text.
void CifCoreDictCheckTest::spaceGroupPair()
{
    CoreFixture cif(QStringList{"data_a", "_symmetry_space_group_name_H-M 'P 21/c'",
                                "_symmetry_space_group_name_Hall '-p 2ybc'", "data_b",
                                "_symmetry_space_group_name_H-M 'P21/c'", "_space_group_name_Hall '-P 2yn'",
                                "data_c", "_symmetry_space_group_name_H-M 'P 21/c'"});
    // The folder has to be known before the space group lists are loaded, and the lists before the
    // first symbol is checked.
    cif.core.appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    cif.core.getSpaceGroups();
    Cifblock block;
    block.name = QStringLiteral("a");
    cif.core.checkSpaceGroupSymbols(block);
    // The Hall symbol is written with a small p here and still matches, so case is ignored.
    QCOMPARE(cif.log(), QString());
    block.name = QStringLiteral("b");
    cif.core.checkSpaceGroupSymbols(block);
    // P21/c belongs to -P 2ybc, whereas -P 2yn describes the n-glide setting. The Hall symbol is
    // found although it stands under the name without _symmetry.
    QVERIFY(cif.log().contains("do not seem to correspond to the same space group"));
    block.name = QStringLiteral("c");
    cif.core.checkSpaceGroupSymbols(block);
    // With no Hall symbol the pair cannot be confirmed, so two messages follow: the missing item,
    // with its name in lower case, and the general warning.
    QVERIFY(cif.log().contains("_symmetry_space_group_name_hall not found for block c"));
    QVERIFY(cif.log().endsWith("Warning: space groups not in lists?<br>"));
}

// Each row holds the lines before and after correction. The blanks in the results are part of the
// comparison.
void CifCoreDictCheckTest::autocorrect_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("hydrogens none") << QStringList{"_atom_sites_solution_hydrogens None"}
                                    << QStringList{"_atom_sites_solution_hydrogens ."};
    // With two blanks the phrase is not recognised, and the value stays as it is.
    QTest::newRow("density two blanks") << QStringList{"_exptl_crystal_density_meas 'not  measured'"}
                                        << QStringList{"_exptl_crystal_density_meas 'not  measured'"};
    // The value is a limit and no number, so it moves to the _lt item without its "<", and the
    // renamed item is left with "?".
    QTest::newRow("old shift name with limit")
        << QStringList{"_refine_ls_shift/esd_max <0.001"}
        << QStringList{"_refine_ls_shift/su_max  ?", "_refine_ls_shift/su_max_lt  0.001"};
    // Renamed in place: the value keeps its column, and its line.
    QTest::newRow("old shift name, value in its column")
        << QStringList{"_refine_ls_shift/esd_max           0.001", "_refine_ls_wR_factor_ref           0.1"}
        << QStringList{"_refine_ls_shift/su_max            0.001", "_refine_ls_wR_factor_ref           0.1"};
    QTest::newRow("old shift name, value on the next line")
        << QStringList{"_refine_ls_shift/esd_max", "0.001"} << QStringList{"_refine_ls_shift/su_max", "0.001"};
    // The _lt item exists but is null, so it takes over the limit in place and no second one is
    // added.
    QTest::newRow("shift with null limit")
        << QStringList{"_refine_ls_shift/su_max <0.001", "_refine_ls_shift/su_max_lt ?"}
        << QStringList{"_refine_ls_shift/su_max ?", "_refine_ls_shift/su_max_lt 0.001"};
    // A range is split: the upper end 152 goes to _lt and the lower end 150 to _gt, while the item
    // itself becomes unknown.
    QTest::newRow("melting range") << QStringList{"_chemical_melting_point '150 - 152'"}
                                   << QStringList{"_chemical_melting_point   ?", "_chemical_melting_point_lt  152",
                                                  "_chemical_melting_point_gt  150"};
    QTest::newRow("melting limit, null limit item")
        << QStringList{"_chemical_melting_point <200", "_chemical_melting_point_lt ?"}
        << QStringList{"_chemical_melting_point   ?", "_chemical_melting_point_lt 200"};
    // The limit item holds another value: the melting point stays as written.
    QTest::newRow("melting limit kept")
        << QStringList{"_chemical_melting_point <200", "_chemical_melting_point_lt 180"}
        << QStringList{"_chemical_melting_point <200", "_chemical_melting_point_lt 180"};
    // The unit behind the number keeps this from being read as a range, so nothing is changed.
    QTest::newRow("melting left alone") << QStringList{"_chemical_melting_point 150-152K"}
                                        << QStringList{"_chemical_melting_point 150-152K"};
}

void CifCoreDictCheckTest::autocorrect()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    // The same lines go into two blocks, and only data_s has an atom site label. The copy in
    // data_p must come out untouched.
    CoreFixture cif(QStringList{"data_s"} + before + QStringList{"_atom_site_label C1", "data_p"} + before);
    // The corrections work through the block list, so it has to be filled before the call.
    cif.core.datablocks = cif.core.getDatablocks();
    cif.core.autocorrectDataitems();
    // Only the structure block is changed.
    QCOMPARE(cif.text(), (QStringList{"data_s"} + after + QStringList{"_atom_site_label C1", "data_p"} + before)
                             .join('\n'));
}

KESTROW_TEST(CifCoreDictCheckTest)
#include "cifcoredictchecktest.moc"
