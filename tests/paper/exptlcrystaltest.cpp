/*
 * Feeds CIF text, written inline or read from fixture files, to the experimental-table layer and
 * checks the crystal-data rows, the returned HTML and the log. A fixture parses the text into
 * block records; getCrystalData fills sectionRows with one entry per row and returns the table
 * built from them. It also writes facts such as hasHydrogen and spaceGroup back to the block's
 * record, so f.block(), which returns a copy, is called afresh for each build. The code argument
 * picks the layout: "C", with plus or minus signs for variants, gives a table of the block, and
 * "B" gives the rows for comparison.
 */
#include "exptlfixture.h"

#include "core/corefixture.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Qt Test runs the private slots in the order declared and calls a slot once per row of the slot
// with the same name and the suffix _data. Each test makes its own fixture, so no rows or log
// lines pass from one test to the next.
class ExptlCrystalTest : public QObject
{
    Q_OBJECT

private slots:
    void hydrogenFlag_data();
    void hydrogenFlag();
    void cellRows_data();
    void cellRows();
    void cellCheckLogged();
    void tableColumns();
    void singleCrystalTable();
    void comparisonPositions();
    void ownRules_data();
    void ownRules();
    void meltingPointBelowTemperature();
    void descriptionRows_data();
    void descriptionRows();
    void spaceGroupRow_data();
    void spaceGroupRow();
    void symmetryOperationsFootnote();
    void subsystemMatrices();
    void subsystemMatricesWithoutTeX();
    void realCifs_data();
    void realCifs();
};

// An H counts as hydrogen when a digit or a blank follows it. In 'Hg Ho2 Hf' a letter follows each
// H, so those three elements must not set the flag.
void ExptlCrystalTest::hydrogenFlag_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("hydrogen");
    QTest::newRow("H and a digit") << "'C6 H6'" << true;
    QTest::newRow("H and a blank") << "'C H Cl3'" << true;
    QTest::newRow("Hg, Ho and Hf") << "'Hg Ho2 Hf'" << false;
    QTest::newRow("H at the very end") << "'Cl H'" << false;
}

void ExptlCrystalTest::hydrogenFlag()
{
    QFETCH(QString, formula);
    QFETCH(bool, hydrogen);
    ExptlFixture f("data_h\n_chemical_formula_sum " + formula + "\n_refine_ls_hydrogen_treatment constr\n");
    // The crystal part has to be built first, because it records hasHydrogen. The refinement part
    // then gets a new copy of the record; a copy taken before this call would not carry the flag.
    f.exptl.getCrystalData(f.block(), "C");
    QCOMPARE(f.exptl.datablocks.first().hasHydrogen, hydrogen);
    f.exptl.getRefinementData(f.block(), "C");
    // The CIF gives the hydrogen treatment in each case, so whether the row appears depends on the
    // flag alone.
    QCOMPARE(f.names().contains("_refine_ls_hydrogen_treatment"), hydrogen);
}

// The labels column spells the cell rows expected: a, b, c for the lengths and A, B, G for alpha,
// beta, gamma. Parameters that the crystal system fixes or makes equal are left out, so a cubic
// cell shows just "a".
void ExptlCrystalTest::cellRows_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QStringList>("cell");
    QTest::addColumn<QString>("labels");
    const QStringList cubic{"5", "5", "5", "90", "90", "90"};
    QTest::newRow("cubic") << "cubic" << cubic << "a";
    QTest::newRow("mixed case") << "Orthorhombic" << QStringList{"5", "6", "7", "90", "90", "90"} << "abc";
    // The system has to match as a whole, apart from letter case. With words added it counts as
    // unknown, and all six parameters are shown, as for a missing system.
    QTest::newRow("further words") << "'cubic (a unique)'" << cubic << "abcABG";
    QTest::newRow("missing system") << "?" << cubic << "abcABG";
    QTest::newRow("monoclinic beta") << "monoclinic" << QStringList{"5", "6", "7", "90", "101.2(3)", "90"} << "abcB";
    // The monoclinic angle shown is the one that differs from 90: gamma here, since beta is 90.
    // When all three are 90, as in the next case, beta is shown.
    QTest::newRow("monoclinic c unique") << "monoclinic" << QStringList{"5", "6", "7", "90", "90", "95.1(2)"} << "abcG";
    QTest::newRow("monoclinic at 90") << "monoclinic" << QStringList{"5", "6", "7", "90", "90", "90"} << "abcB";
    QTest::newRow("rhombohedral axes") << "rhombohedral" << QStringList{"5", "5", "5", "80", "80", "80"} << "aA";
    // The same cell gives "acAG" under the name rhombohedral but only "ac" under trigonal, because
    // the trigonal rule leaves out the 90 and 120 degree angles. With equal axes and angles both
    // names give "aA".
    QTest::newRow("rhombohedral, hexagonal axes")
        << "rhombohedral" << QStringList{"5", "5", "17", "90", "90", "120"} << "acAG";
    QTest::newRow("trigonal alike") << "trigonal" << QStringList{"5", "5", "5", "80", "80", "80"} << "aA";
    QTest::newRow("trigonal") << "trigonal" << QStringList{"5", "5", "17", "90", "90", "120"} << "ac";
    QTest::newRow("tetragonal") << "tetragonal" << QStringList{"5", "5", "7", "90", "90", "90"} << "ac";
}

void ExptlCrystalTest::cellRows()
{
    QFETCH(QString, system);
    QFETCH(QStringList, cell);
    QFETCH(QString, labels);
    // The order must match that of letters below, since a position in one list is used as an index
    // into the other.
    const QStringList names{"length_a", "length_b", "length_c", "angle_alpha", "angle_beta", "angle_gamma"};
    QString text = "data_c\n_symmetry_cell_setting " + system + "\n";
    for (int i = 0; i < 6; ++i)
        text += "_cell_" + names.at(i) + " " + cell.at(i) + "\n";
    ExptlFixture f(text);
    f.exptl.getCrystalData(f.block(), "C-");
    const QString letters = "abcABG";
    QString found;
    for (const CifDataItem &item : f.exptl.sectionRows) {
        // mid(6) cuts off "_cell_", so "_cell_angle_beta" becomes "angle_beta", index 4, letter B.
        // Other rows, such as the space group, give -1 and are skipped. Letters are added in row
        // order, so the comparison checks the order of the rows too.
        const int at = names.indexOf(item.dataname.mid(6));
        if (at >= 0)
            found += letters.at(at);
    }
    QCOMPARE(found, labels);
    // The closing quote ends the data name inside the link, so a longer name cannot match. Rows
    // still hold the CIF code \%A for the angstrom sign.
    QVERIFY(f.row("_cell_length_a\"").startsWith("<i>a</i> = ") && f.row("_cell_length_a\"").endsWith(" \\%A"));

    f.exptl.getCrystalData(f.block(), "B");
    // The comparison row carries the system as a hidden HTML comment, without the CIF quotes. The
    // text is copied before remove() because that function changes the string in place.
    const QString setting = "<!-- cellsetting:" + QString(system).remove('\'') + " -->";
    QVERIFY(f.row("_cell_length_b\"").startsWith(setting));
    // Alpha is listed whatever the system, even for cubic. The count of one also shows that a
    // second build starts with empty rows: for "abcABG" the first build had already listed alpha.
    QCOMPARE(f.names().count("_cell_angle_alpha"), 1);
}

void ExptlCrystalTest::cellCheckLogged()
{
    // The lengths 5, 6, 7 with right angles contradict the cubic system given, so the check
    // reports the setting that the numbers point to.
    ExptlFixture f("data_k\n_symmetry_cell_setting cubic\n_cell_length_a 5\n_cell_length_b 6\n_cell_length_c 7\n"
                   "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n");
    f.exptl.getCrystalData(f.block(), "C-");
    QVERIFY2(f.log().contains("Cell data for k indicate the following setting: ORTHORHOMBIC"), qPrintable(f.log()));
    // The rows still follow the system given.
    QCOMPARE(f.names(), (QStringList{"_symmetry_space_group_name_H-M", "_cell_length_a"}));
}

// Rows fill the left column from top to bottom before the right one. Five rows need three lines:
// rows 1 to 3 stand on the left, 4 and 5 on the right, and the last right-hand cell stays empty.
void ExptlCrystalTest::tableColumns()
{
    // Five rows: formula, mass, system and group, a, volume.
    ExptlFixture f(
        "data_f\n_chemical_formula_sum 'Na Cl'\n_chemical_formula_weight 58.44\n_symmetry_cell_setting cubic\n"
        "_symmetry_space_group_name_H-M 'F m -3 m'\n_cell_length_a 5.64\n_cell_volume 179.4\n");
    const QString table = f.exptl.getCrystalData(f.block(), "C-");
    QCOMPARE(f.rows().size(), 5);
    QCOMPARE(table.count("<tr"), 3);
    QVERIFY(table.endsWith("</td><td></td></tr></table>"));
    QVERIFY(table.indexOf("58.44") < table.indexOf("179.4")); // row 2 on the left of row 5
    // A block without refinement items gives an empty string instead of a table with no rows, so
    // callers can join the parts without a check.
    ExptlFixture empty("data_n\n_cell_length_a 5\n");
    empty.exptl.getCrystalData(empty.block(), "C-");
    QCOMPARE(empty.exptl.getRefinementData(empty.block(), "C-"), QString());
}

// Compares the plain and the extended table of one block. Rows that only the extended table has
// begin with a "sup" marker, which stays in sectionRows and is taken out of the returned HTML.
void ExptlCrystalTest::singleCrystalTable()
{
    ExptlFixture f(paperFixture("exptl-single.cif"));
    const QString plain = f.exptl.getCrystalData(f.block(), "C");
    QVERIFY(plain.startsWith("<table><tr"));
    QVERIFY(!plain.contains("<!-- sup -->") && !plain.contains("F</i>(000)"));
    // Mo radiation needs no wavelength in the plain table.
    QVERIFY(plain.contains(" radiation</") && !plain.contains("&#955; = "));
    QCOMPARE(f.exptl.datablocks.first().spaceGroup, QString("P 21/c"));
    const QString extended = f.exptl.getCrystalData(f.block(), "C+");
    // The extra rows are present here, so the missing marker means it was stripped, not that the
    // rows were left out.
    QVERIFY(extended.contains("F</i>(000)") && !extended.contains("<!-- sup -->"));
    QVERIFY(f.row("Cell parameters from ").startsWith("<!-- sup -->"));
    QVERIFY(f.row("<i>D</i>~x~").startsWith("<!-- sup -->"));
    // The row spells lambda with the CIF code \l, while the finished table uses &#955;. A search
    // therefore has to use the form that belongs to the text being searched.
    QVERIFY(f.row("_diffrn_radiation_wavelength")
                .contains(" radiation, \\l = ")); // the extended table gives the wavelength
    QCOMPARE(f.names().last(), QString("_exptl_crystal_size_min"));
}

// In the comparison layout a row's position carries meaning: an item that the block lacks still
// takes its place, with the value DUMMY, so that later rows do not move up.
void ExptlCrystalTest::comparisonPositions()
{
    ExptlFixture f(paperFixture("exptl-single.cif"));
    f.exptl.getCrystalData(f.block(), "B");
    // The temperature and pressure stand at their fixed places; a block that
    // is not modulated holds the place of the wave-vector row.
    QCOMPARE(f.names().mid(0, 7), (QStringList{"_chemical_formula_sum", "_chemical_formula_weight",
                                               "_symmetry_space_group_name_H-M", "_cell_measurement_temperature",
                                               "_cell_measurement_pressure", "_cell_wave_vector_x",
                                               "_symmetry_space_group_name_hall"}));
    // Index 5 is the place of _cell_wave_vector_x in the list above.
    QCOMPARE(f.exptl.sectionRows.at(5).value, QString("DUMMY"));
    QCOMPARE(f.names().mid(f.names().size() - 4), (QStringList{"_exptl_crystal_description", "_exptl_crystal_colour",
                                                               "_exptl_crystal_size_min", "_pd_prep_temperature"}));
    QCOMPARE(f.exptl.sectionRows.last().value, QString("DUMMY"));

    ExptlFixture powder(paperFixture("exptl-powder.cif"));
    powder.exptl.getCrystalData(powder.block(), "B");
    QVERIFY(powder.names().contains("_cell_measurement_reflns_used"));
    // A powder block fills the same closing places with its own items: particle morphology for the
    // description, the powder colour for the crystal colour, and the axial size for the smallest
    // size.
    QCOMPARE(powder.names().mid(powder.names().size() - 4),
             (QStringList{"_pd_char_particle_morphology", "_pd_char_colour", "_pd_spec_size_axial",
                          "_pd_prep_temperature"}));
}

// Each case gives the CIF items, the layout code, a piece of text that finds the row, and the full
// row expected. The expected rows keep the sup marker and the ~ and ^ codes, because they are
// compared before the table is made.
void ExptlCrystalTest::ownRules_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QString>("expected");
    const QString above = itemLink("o", "_chemical_melting_point_gt", "400");
    QTest::newRow("melting point above") << "_chemical_melting_point_gt 400\n"
                                         << "C+"
                                         << "Melting"
                                         << "<!-- sup -->Melting point > " + above + " K";
    // The CIF lists the upper limit first, yet the row must read from low to high: 400--410. The
    // "greater than" item supplies the lower end.
    QTest::newRow("melting range") << "_chemical_melting_point_lt 410\n_chemical_melting_point_gt 400\n"
                                   << "C+"
                                   << "Melting"
                                   << "<!-- sup -->Melting point = " + above + "--" +
                                          itemLink("o", "_chemical_melting_point_lt", "410") + " K";
    // A comparison row holds the values alone, without label or unit. The piece ends with a quote
    // so that it matches the whole data name in the link.
    QTest::newRow("melting range, comparison")
        << "_chemical_melting_point_lt 410\n_chemical_melting_point_gt 400\n"
        << "B"
        << "_chemical_melting_point_lt\"" << above + "--" + itemLink("o", "_chemical_melting_point_lt", "410");
    const QString pressure = itemLink("o", "_diffrn_ambient_pressure_gt", "100");
    // A lone lower limit is written "= >100", whereas the melting point above drops the equals
    // sign. With an upper limit as well, the sign gives way to a range.
    QTest::newRow("pressure above") << "_diffrn_ambient_pressure_gt 100\n"
                                    << "C+-"
                                    << "<i>P</i>"
                                    << "<!-- sup --><i>P</i> = >" + pressure + " kPa";
    QTest::newRow("pressure range") << "_diffrn_ambient_pressure_gt 100\n_diffrn_ambient_pressure_lt 200\n"
                                    << "C+-"
                                    << "<i>P</i>"
                                    << "<!-- sup --><i>P</i> = " + pressure + "--" +
                                           itemLink("o", "_diffrn_ambient_pressure_lt", "200") + " kPa";
    const QString calculated = itemLink("o", "_exptl_crystal_density_diffrn", "1.5");
    // "Not_Measured" is a word and not a density, so the measured part is dropped and the
    // calculated value stands alone. The next case has a number, which is added in square
    // brackets.
    QTest::newRow("density not measured")
        << "_exptl_crystal_density_diffrn 1.5\n_exptl_crystal_density_meas Not_Measured\n"
        << "C+"
        << "D</i>~x~"
        << "<!-- sup --><i>D</i>~x~ = " + calculated + " Mg m^&minus;3^";
    QTest::newRow("density measured, comparison")
        << "_exptl_crystal_density_diffrn 1.5\n_exptl_crystal_density_meas 1.52\n"
        << "B"
        << "_density_diffrn"
        << calculated + " [<i>D</i>~m~ = " + itemLink("o", "_exptl_crystal_density_meas", "1.52") + "]";
    // Without a space group the system is still shown with a capital, and the comma meant to
    // separate it from the symbol remains.
    QTest::newRow("system without group")
        << "_symmetry_cell_setting triclinic\n"
        << "C-"
        << "_symmetry_cell_setting" << itemLink("o", "_symmetry_cell_setting", "Triclinic") + ", ";
}

void ExptlCrystalTest::ownRules()
{
    QFETCH(QString, items);
    QFETCH(QString, code);
    QFETCH(QString, piece);
    QFETCH(QString, expected);
    ExptlFixture f("data_o\n" + items);
    f.exptl.getCrystalData(f.block(), code);
    // Compares the whole row, so a stray marker, unit or separator fails as well as a wrong value.
    QCOMPARE(f.row(piece), expected);
}

void ExptlCrystalTest::meltingPointBelowTemperature()
{
    ExptlFixture f("data_m\n_chemical_melting_point 100\n_diffrn_ambient_temperature 150\n");
    f.exptl.getCrystalData(f.block(), "C+");
    // The warning, given because 100 is below 150, must be logged exactly once. It does not
    // suppress the row, as the next check shows.
    QCOMPARE(f.log().count("Melting point (100) is less than diffraction temperature (150)!"), 1);
    QVERIFY(!f.row("Melting point: ").isEmpty());
}

void ExptlCrystalTest::descriptionRows_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    const QString r = itemLink("d", "_exptl_crystal_size_rad", "0.2");
    QTest::newRow("radius alone") << "_exptl_crystal_size_rad 0.2\n"
                                  << "C" << r + " mm (radius)";
    QTest::newRow("radius alone, comparison") << "_exptl_crystal_size_rad 0.2\n"
                                              << "B" << r + " (radius)";
    // A colour standing alone opens its row and gets a capital: "red" becomes "Red". Colours given
    // in parts keep their case and are put in the order lustre, modifier, primary, whatever the
    // order in the CIF.
    QTest::newRow("colour without description") << "_exptl_crystal_colour red\n"
                                                << "C-+"
                                                << "<!-- sup -->" + itemLink("d", "_exptl_crystal_colour", "Red");
    QTest::newRow("colour in parts")
        << "_exptl_crystal_colour_primary red\n_exptl_crystal_colour_modifier dark\n_exptl_crystal_colour_lustre dull\n"
        << "C+-"
        << "<!-- sup -->" + itemLink("d", "_exptl_crystal_colour_lustre", "dull") + " " +
               itemLink("d", "_exptl_crystal_colour_modifier", "dark") + " " +
               itemLink("d", "_exptl_crystal_colour_primary", "red");
}

void ExptlCrystalTest::descriptionRows()
{
    QFETCH(QString, items);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    ExptlFixture f("data_d\n" + items);
    f.exptl.getCrystalData(f.block(), code);
    // contains() on a string list needs an entire row equal to the expected text; a partial match
    // is not enough. On failure all rows are printed.
    QVERIFY2(f.rows().contains(expected), qPrintable(f.rows().join("\n")));
}

void ExptlCrystalTest::spaceGroupRow_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("group");  // as the block's record keeps it
    QTest::addColumn<QString>("row");    // the shown symbol, empty: none
    QTest::addColumn<QString>("hall");   // the Hall symbol row's data name, empty: no row
    const QString system = "_space_group_crystal_system monoclinic\n";
    const QString p21 = "<i>P</i>2~1~";
    QTest::newRow("Hall symbol, current name") << system + "_space_group_IT_number 4\n_space_group_name_Hall 'P 2yb'\n"
                                               << "P 21" << p21 << "_space_group_name_hall";
    QTest::newRow("Hall symbol, old name") << system + "_symmetry_space_group_name_Hall '-P 2ybc'\n"
                                           << "P 21/c"
                                           << "<i>P</i>2~1~/<i>c</i>"
                                           << "_symmetry_space_group_name_hall";
    // The lookup ignores letter case, but the Hall row still shows the symbol as typed, "p 2YB".
    QTest::newRow("Hall symbol in other letter case") << system + "_space_group_name_Hall 'p 2YB'\n"
                                                      << "P 21" << p21 << "_space_group_name_hall";
    // The group's symbol is the one given, whatever the Hall symbol says.
    QTest::newRow("both symbols") << system + "_space_group_name_H-M_alt 'P 1 21/n 1'\n_space_group_name_Hall 'P 2yb'\n"
                                  << "P 1 21/n 1"
                                  << "<i>P</i>2~1~/<i>n</i>"
                                  << "_space_group_name_hall";
    // A number whose settings all have one symbol names it; one whose
    // settings differ names none.
    QTest::newRow("number of one symbol") << system + "_space_group_IT_number 4\n" << "P 21" << p21 << "";
    QTest::newRow("number of one setting") << "_symmetry_Int_Tables_number 19\n"
                                           << "P 21 21 21"
                                           << "<i>P</i>2~1~2~1~2~1~"
                                           << "";
    // Number 14 covers both P 21/c and P 21/n, among others, so the number alone cannot decide.
    // The record then holds "NOT FOUND" and the row shows no symbol.
    QTest::newRow("number of several symbols") << system + "_space_group_IT_number 14\n" << "NOT FOUND" << "" << "";
    // Neither source helps: the Hall symbol is unknown and number 14 is ambiguous. The Hall row
    // appears all the same, because it repeats what the CIF says.
    QTest::newRow("Hall symbol not in the list") << system + "_space_group_name_Hall 'P 2yq'\n_space_group_IT_number 14\n"
                                                 << "NOT FOUND" << "" << "_space_group_name_hall";
    QTest::newRow("nothing") << system << "NOT FOUND" << "" << "";
}

// A block that names its group by its Hall symbol or its number alone shows
// the group's Hermann-Mauguin symbol, linked as that item would be.
void ExptlCrystalTest::spaceGroupRow()
{
    QFETCH(QString, items);
    QFETCH(QString, group);
    QFETCH(QString, row);
    QFETCH(QString, hall);
    ExptlFixture f("data_g\n" + items);
    // The program folder and the group list are set up before the build, since these cases need a
    // Hall symbol or a number looked up. The other tests do without this step.
    f.exptl.appDir = QCoreApplication::applicationDirPath() + '/';
    f.exptl.getSpaceGroups();
    f.exptl.getCrystalData(f.block(), "C-+");
    QCOMPARE(f.exptl.datablocks.first().spaceGroup, group);
    // The piece has no leading underscore, so it finds both the _symmetry_space_group_name_H-M and
    // the _space_group_name_H-M_alt links.
    const QString shown = f.row("space_group_name_H-M");
    const QString systemLink = items.startsWith("_space_group_crystal_system")
                                   ? itemLink("g", "_space_group_crystal_system", "Monoclinic") + ", "
                                   : QString();
    // A symbol found by lookup has no item of its own in the CIF. Its link uses the older name
    // even when the block's other items have current names.
    const QString name = items.contains("_H-M_alt") ? "_space_group_name_H-M_alt" : "_symmetry_space_group_name_H-M";
    QCOMPARE(shown, row.isEmpty() ? QString() : systemLink + itemLink("g", name, row));
    // With no symbol, the system link and its trailing comma make up the whole row.
    if (row.isEmpty() && !systemLink.isEmpty())
        QCOMPARE(f.row("_space_group_crystal_system"), systemLink);
    // The expected symbol is cut from the CIF text: what follows "Hall '" up to the next quote.
    // For "_space_group_name_Hall 'P 2yb'" that is "P 2yb".
    QCOMPARE(f.row("Hall symbol:"), hall.isEmpty() ? QString()
                                                   : "<!-- sup -->Hall symbol:  " +
                                                         itemLink("g", hall, items.section("Hall '", 1).section('\'', 0, 0)));
    // No lookup marker reaches the log.
    QVERIFY2(!f.log().contains("NOT FOUND"), qPrintable(f.log()));
}

// Checks the long operations list at both stages: as a marked note inside its row, and as a line
// below the table that spans both columns and begins with a dagger.
void ExptlCrystalTest::symmetryOperationsFootnote()
{
    ExptlFixture f(paperFixture("exptl-modulated.cif"));
    const QString table = f.exptl.getCrystalData(f.block(), "C");
    const QString row = f.row("<!-- footnote -->");
    QVERIFY2(row.contains(
                 "<!-- footnote -->Symmetry operations: <a href=\"modulated "
                 "_space_group_symop_ssg_operation_algebraic\" >(1) <i>x</i><sub>1</sub>, "
                 "<i>x</i><sub>2</sub>, <i>x</i><sub>3</sub>, <i>x</i><sub>4</sub>; (2) &minus;<i>x</i><sub>1</sub>"),
             qPrintable(row));
    // The null third operation keeps its number.
    QVERIFY2(row.contains("+1/2; (4) <i>x</i><sub>1</sub>"), qPrintable(row));
    // In the table the note has moved under it and left its symbol.
    QVERIFY(!table.contains("<!-- footnote -->"));
    QVERIFY(table.contains("<td colspan=\"2\" class=\"tabledata\">&#8224; Symmetry operations: "));
    const QString vector = f.row("<b>q</b>");
    // A single wave vector is labelled q without a number; two vectors, as below, are labelled 1
    // and 2. The links name the data item only, so both vectors point to the same names.
    QCOMPARE(vector, "<b>q</b> = <a href=\"modulated _cell_wave_vector_x\" >0.182</a><b>a</b>* + "
                     "<a href=\"modulated _cell_wave_vector_z\" >0.322</a><b>c</b>*");

    // A negative component is subtracted, its minus sign typographic.
    ExptlFixture twoVectors(paperFixture("modulated5d.cif"));
    twoVectors.exptl.getCrystalData(twoVectors.block(), "C");
    QCOMPARE(twoVectors.row("<b>q</b>"),
             "<b>q</b>~1~ = <a href=\"mod5 _cell_wave_vector_x\" >0.31100</a><b>a</b>* + "
             "<a href=\"mod5 _cell_wave_vector_y\" >0.31100</a><b>b</b>*; <b>q</b>~2~ = "
             "<a href=\"mod5 _cell_wave_vector_x\" >0.31100</a><b>a</b>* &minus; "
             "<a href=\"mod5 _cell_wave_vector_y\" >0.31100</a><b>b</b>*");
}

// Each subsystem matrix of a composite crystal becomes a TeX equation: a record in equationList,
// an image file in tmpDir and an img tag in the wave-vector row.
void ExptlCrystalTest::subsystemMatrices()
{
    QTemporaryDir folder;
    ExptlFixture f(paperFixture("exptl-composite.cif"));
    // Set before the build, because the images are written into this folder. It is declared ahead
    // of the fixture and so outlives it, and its files are removed when the test ends.
    f.exptl.tmpDir = folder.path();
    f.exptl.getCrystalData(f.block(), "C");
    const QString row = f.row("<b>q</b>");
    QVERIFY2(row.startsWith("<b>q</b>~2~ = <a href=\"composite _cell_wave_vector_z\" >1.5</a><b>c</b>*"
                            "<!-- footnote --><a href=\"composite _cell_subsystem_code\"> <img src=\""),
             qPrintable(row));
    QCOMPARE(row.count("class=\"equationobject\" border=\"0\" align=\"middle\" />"), 2);
    QCOMPARE(f.exptl.equationList.size(), 2);
    const CifEquation first = f.exptl.equationList.first();
    QVERIFY(first.tex.startsWith("W^{1}=\\left(\\matrix{ 1 & 0 & 0 & 0 \\cr  0 & 1"));
    // A CIF value is typeset as text: no TeX command of the CIF runs.
    const QString second = f.exptl.equationList.at(1).tex;
    QVERIFY2(!second.contains("\\input{") && second.contains("\\char92 input\\{/etc/passwd\\}"), qPrintable(second));

    // A rebuild replaces the block's images and records rather than adding more.
    f.exptl.getCrystalData(f.block(), "C");
    QCOMPARE(f.exptl.equationList.size(), 2);
    const QStringList images = QDir(folder.path()).entryList({"object_*_tex.png"}, QDir::Files);
    // Everything checked so far holds without TeX, since tags and records are made in any case.
    // The checks below need real image files, and QSKIP leaves the test here if a program is
    // missing.
    if (QStandardPaths::findExecutable("tex").isEmpty() || QStandardPaths::findExecutable("dvipng").isEmpty())
        QSKIP("TeX or dvipng is not installed");
    QCOMPARE(images.size(), 2);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2); // nothing else is left behind
    QImageReader reader(folder.filePath(images.first()));
    // The PNG carries its own TeX source as a text entry, so the equation can be read back from
    // the image file.
    QVERIFY(reader.text("TeXsource").contains("\\matrix{"));
    QVERIFY(!f.exptl.equationList.at(1).image.isNull());
}

// Without TeX the build must still finish: the tags and the equation records stay, the image in
// the record is null, and each equation is reported.
void ExptlCrystalTest::subsystemMatricesWithoutTeX()
{
    QTemporaryDir folder;
    QTemporaryDir bashOnly;
    // The folder holds a link to bash and nothing else. With it as the whole PATH, a shell can be
    // started but tex and dvipng cannot be found, even on a machine that has them.
    QVERIFY(QFile::link(QStandardPaths::findExecutable("bash"), bashOnly.path() + "/bash"));
    ExptlFixture f(paperFixture("exptl-composite.cif"));
    f.exptl.tmpDir = folder.path();
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bashOnly.path()));
    f.exptl.getCrystalData(f.block(), "C");
    // PATH belongs to the whole process, so it is restored before the first check. A failing check
    // returns from the function at once and would leave the short PATH to the tests that follow.
    qputenv("PATH", path);
    QCOMPARE(f.log().count("No image of the TeX equation: "), 2);
    QVERIFY(f.log().contains("is not installed"));
    // Kept for a batch job, which names each on standard error.
    QCOMPARE(f.exptl.unmadeEquations.size(), 2);
    QVERIFY2(f.exptl.unmadeEquations.first().startsWith("No image of the TeX equation: ") &&
                 f.exptl.unmadeEquations.first().contains("; the equation: W^{1}="),
             qPrintable(f.exptl.unmadeEquations.first()));
    QCOMPARE(f.row("<img src=").count("<img src=\"" + folder.path() + "/object_"), 2);
    QCOMPARE(f.exptl.equationList.size(), 2);
    QVERIFY(f.exptl.equationList.first().image.isNull());
}

void ExptlCrystalTest::realCifs_data()
{
    addSharedCifRows();
}

// Builds every block of each shared file in both layouts and checks general rules only, because
// the content of these files varies.
void ExptlCrystalTest::realCifs()
{
    QFETCH(QString, fileName);
    if (fileName.isEmpty())
        QSKIP("shared fixtures folder ../shared/fixtures is absent");
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    ExptlFixture f(QString::fromUtf8(file.readAll()));
    for (int i = 0; i < f.exptl.datablocks.size(); ++i) {
        const QString table = f.allParts("C", i);
        // A block without experimental data gives an empty text, which is allowed. Otherwise the
        // joined parts must begin with a table.
        QVERIFY(table.isEmpty() || table.startsWith("<table>"));
        QVERIFY(!table.contains("<!-- sup -->") && !table.contains("<!-- footnote -->"));
        f.allParts("B", i);
        // The comparison layout must have rows even where the plain table is empty, because
        // missing items keep their places.
        QVERIFY(!f.exptl.sectionRows.isEmpty());
    }
}

// The class has Q_OBJECT and is defined in a .cpp file, so the moc output has to be included here,
// after the definition.
KESTROW_TEST(ExptlCrystalTest)
#include "exptlcrystaltest.moc"
