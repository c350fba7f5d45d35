/*
 * Tests how f.mm turns the crystal, cell and crystallization categories of an mmCIF into tables,
 * notes and records. Some tests ask getmmCifItem for an item by name and read the html and note
 * that come back; others call a builder such as getXtlGrow on an item from the fixture, or a getMM
 * wrapper that returns a string. The growth builders can also fill a list of records, and there
 * getXtlGrow has to run before getXtlGrowSol, which adds the solutions to the records already in
 * the list. The last test covers the loops for the wizard, which are read by position.
 */
#include "mmfixture.h"
#include "testrunner.h"

#include <QtTest>

// The crystal, cell and crystallization tables of an mmCIF and the loops of
// the crystallization wizard.
class MmCrystalTest : public QObject
{
    Q_OBJECT
private slots:
    void crystalCount_data();
    void crystalCount();
    void crystalTable_data();
    void crystalTable();
    void cellTable_data();
    void cellTable();
    void growthTableAndRecords();
    void solutionsTable();
    void cryoTable();
    void fixedLayoutRow_data();
    void fixedLayoutRow();
    void wizardLoopsLeaveTheCifAlone();
};

void MmCrystalTest::crystalCount_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QString>("check");
    // Two ids, against which the rows set a count of 2, 3 or 1. A count that agrees adds nothing
    // to the note.
    const QString ids12 = "loop_\n_exptl_crystal.id\n1\n2\n";
    QTest::newRow("agrees") << "_exptl.crystals_number 2\n" + ids12 << "";
    QTest::newRow("fewer ids") << "_exptl.crystals_number 3\n" + ids12
                               << "<p>(Warning: number of _exptl_crystal.id's is less than _exptl.crystals_number)</p>";
    QTest::newRow("more ids")
        << "_exptl.crystals_number 1\n" + ids12
        << "<p>(Warning: number of _exptl_crystal.id's is greater than _exptl.crystals_number)</p>";
    // An unknown count is not reported as a mismatch. The note gives the number of ids found and
    // lists them instead.
    QTest::newRow("no count") << "_exptl.crystals_number ?\nloop_\n_exptl_crystal.id\nA\nB\n"
                              << "<p>(2 _exptl_crystal.id found: A, B)</p>";
    QTest::newRow("no ids") << "_exptl.crystals_number 2\n"
                            << "<p><b>(Warning: no crystal identifiers _exptl_crystal.id!)</b></p>";
}

void MmCrystalTest::crystalCount()
{
    QFETCH(QString, cif);
    QFETCH(QString, check);
    MmFixture f("data_x\n" + cif);
    const CifDataItem item = f.mm.getmmCifItem("x", "_exptl.crystals_number", CifDataItem(), 0);
    // The comparison is exact, so a count that agrees must leave the note with the data name
    // alone.
    QCOMPARE(item.note, "#_exptl.crystals_number#" + check);
    QCOMPARE(item.dataname, QString("_exptl.crystals_number"));
    const QString line = f.mm.getMMcrystalInfo();
    QVERIFY2(line.contains("Number of crystals: "), qPrintable(line));
    QVERIFY(!line.contains("</p><p>"));
}

void MmCrystalTest::crystalTable_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // Several crystals: a column each, headed by its id.
    QTest::newRow("two crystals")
        << "loop_\n_exptl_crystal.id\n_exptl_crystal.size_max\n_exptl_crystal.size_mid\n_exptl_crystal.size_min\n"
           "_exptl_crystal.colour_primary\n_exptl_crystal.colour_modifier\n"
           "1 0.3 0.2 0.1 yellow pale\n2 0.3 0.2 0.1 colourless ?\n"
        << QStringList{"<td> </td><td>Crystal 1</td><td>Crystal 2</td>",
                       "<td>0.3 &#215; 0.2 &#215; 0.1</td><td>0.3 &#215; 0.2 &#215; 0.1</td>",
                       "<td>Pale yellow</td><td>Colourless</td>"}
        << QStringList{"Crystal shape", "<tr>"};
    // A loop with one row needs no heading with the crystal's id. The mid and min sizes are
    // missing, so the radius follows the largest size, with a word to say what it is.
    QTest::newRow("one looped crystal, radius and no size")
        << "loop_\n_exptl_crystal.id\n_exptl_crystal.size_rad\n_exptl_crystal.size_max\n1 0.15 0.3\n"
        << QStringList{"<td>0.3 &#215; 0.15 (radius)</td>"} << QStringList{"Crystal 1", "Crystal colour"};
    // The size row stays with an empty cell even when no size is given.
    QTest::newRow("no size at all") << "loop_\n_exptl_crystal.id\n_exptl_crystal.colour\n1 red\n"
                                    << QStringList{"Crystal size (mm)</td><td></td>", "<td>Red</td>"} << QStringList();
    // Items outside a loop take another form: each number is a link and the unit follows in the
    // cell. A row for the Matthews coefficient is there even without a value, while an absent
    // colour leaves no row.
    QTest::newRow("single crystal") << "_exptl_crystal.id 1\n_exptl_crystal.size_max 0.3\n_exptl_crystal.size_mid "
                                       "0.2\n_exptl_crystal.size_min 0.1\n"
                                    << QStringList{"0.3</A> &#215; <A", "0.1</A> mm</td>",
                                                   "V</i>~M~ (\\%A^3^ Da^-1^)</td><td></td>"}
                                    << QStringList{"Crystal colour", "NOT FOUND"};
    // Unknown sizes must leave neither a question mark nor the multiplication signs that would
    // have stood between them.
    QTest::newRow("single crystal, sizes unknown")
        << "_exptl_crystal.id 1\n_exptl_crystal.size_max ?\n_exptl_crystal.size_mid ?\n_exptl_crystal.size_min ?\n"
           "_exptl_crystal.density_Matthews ?\n"
        << QStringList{"Crystal size (mm)</td><td></td>", "Da^-1^)</td><td></td>"} << QStringList{"?", "&#215;"};
    // A single number keeps its unit and gets no multiplication sign.
    QTest::newRow("single crystal, one size") << "_exptl_crystal.id 1\n_exptl_crystal.size_max 0.3\n"
                                              << QStringList{"0.3</A> mm</td>"} << QStringList{"&#215;"};
    QTest::newRow("single crystal with radius only") << "_exptl_crystal.id 1\n_exptl_crystal.size_rad 0.15\n"
                                                     << QStringList{"0.15</A> mm (radius)</td>"} << QStringList();
}

void MmCrystalTest::crystalTable()
{
    QFETCH(QString, cif);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    MmFixture f("data_x\n" + cif);
    // Asking for the id by name returns the whole crystal table as the item's html.
    const CifDataItem item = f.mm.getmmCifItem("x", "_exptl_crystal.id", CifDataItem(), 0);
    for (const QString &text : present)
        QVERIFY2(item.html.contains(text), qPrintable(text + "\n" + item.html));
    for (const QString &text : absent)
        QVERIFY2(!item.html.contains(text), qPrintable(text + "\n" + item.html));
    QCOMPARE(item.dataname, QString("_exptl_crystal.id"));
    QVERIFY(item.note.startsWith("#_exptl_crystal.id#_exptl_crystal.colour#"));
    QVERIFY(item.note.endsWith("#Prints data for each _exptl_crystal.id[OwnFrame]"));
    QVERIFY(!f.mm.getMMcrystalData().contains("</p><p>"));
}

void MmCrystalTest::cellTable_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QString>("logged");
    // A hexagonal cell: a equals b, and gamma is 120. The rows set different crystal systems
    // against it, and a system that does not fit, or none, makes a log entry.
    const QString cell = "_cell.length_a 50.1\n_cell.length_b 50.1\n_cell.length_c 70.3\n_cell.angle_alpha 90.00\n"
                         "_cell.angle_beta 90.00\n_cell.angle_gamma 120.00\n";
    // The system fits the cell, so nothing is logged. The angles lose their empty decimals, 90.00
    // becoming 90. Layout 0 has a row for Z and none for mosaicity.
    QTest::newRow("hexagonal, view") << "_symmetry.cell_setting hexagonal\n_symmetry.space_group_name_H-M 'P 61'\n" +
                                            cell
                                     << 0
                                     << QStringList{"Crystal system, space group", "90, 90, 120", "50.1, 50.1, 70.3",
                                                    "<i>Z</i>"}
                                     << QStringList{"Mosaicity"} << "";
    // A monoclinic cell has alpha and gamma of 90, but gamma is 120 here, so the log gets a line.
    // Layout 1 has mosaicity in place of Z and names the space group without the crystal system.
    QTest::newRow("disagreeing system, fixed layout")
        << "_symmetry.cell_setting monoclinic\n_symmetry.space_group_name_H-M 'P 1 21 1'\n" + cell << 1
        << QStringList{"<td>Space group</td>", "Mosaicity (&deg;)</td><td></td>"} << QStringList{"<i>Z</i>"}
        << "Cell data for x indicate the following setting: ";
    // No crystal system is given, which is logged just like one that disagrees. Z is read from
    // Z_PDB.
    QTest::newRow("Z under the PDB's name")
        << "_cell.Z_PDB 8\n" + cell << 0 << QStringList{"<i>Z</i></td><td><A", ">8</A></td>"} << QStringList()
        << "Cell data for x indicate the following setting: ";
    // Without lengths and angles there is nothing to compare with a system, so the rows stay empty
    // and the log stays quiet.
    QTest::newRow("no cell items") << "_symmetry.space_group_name_H-M 'P 1'\n"
                                   << 0 << QStringList{"(&#197;)</td><td></td>", "(&#176;)</td><td></td>"}
                                   << QStringList{"NOT FOUND"} << "";
    // All six values are ?, which counts as no cell: the stated monoclinic system causes no log
    // entry. Layout 2 has neither mosaicity nor Z.
    QTest::newRow("a cell of '?'")
        << "_symmetry.cell_setting monoclinic\n_cell.length_a ?\n_cell.length_b ?\n_cell.length_c ?\n"
           "_cell.angle_alpha ?\n_cell.angle_beta ?\n_cell.angle_gamma ?\n"
        << 2 << QStringList{"<td>Space group</td>"} << QStringList{"Mosaicity", "<i>Z</i>"} << "";
}

void MmCrystalTest::cellTable()
{
    QFETCH(QString, cif);
    QFETCH(int, layout);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QFETCH(QString, logged);
    MmFixture f("data_x\n" + cif);
    // Loading the text may already have logged something. Only what is added after this point is
    // examined.
    const QString before = f.log();
    const QString table = f.mm.getMMcellData(layout);
    for (const QString &text : present)
        QVERIFY2(table.contains(text), qPrintable(text + "\n" + table));
    for (const QString &text : absent)
        QVERIFY2(!table.contains(text), qPrintable(text + "\n" + table));
    const QString log = f.log().mid(before.size());
    // Other messages are allowed here; only one about cell data would be wrong.
    if (logged.isEmpty())
        QVERIFY2(!log.contains("Cell data"), qPrintable(log));
    else
        QVERIFY2(log.contains(logged), qPrintable(log));
    // \a is the CIF code for the Greek letter alpha and must have been converted in the finished
    // table.
    QVERIFY(!table.contains("\\a") && !table.contains("</p><p>"));
    // The block's symmetry must equal the space group item, in the rows that leave that item out
    // too, where it equals what the fixture gives for an absent item.
    QCOMPARE(f.mm.datablocks.first().symmetry, f.item("_symmetry.space_group_name_H-M").value);
}

void MmCrystalTest::growthTableAndRecords()
{
    // No crystal ids: the growth loop's crystals become the columns.
    MmFixture f("data_x\nloop_\n_exptl_crystal_grow.crystal_id\n_exptl_crystal_grow.method\n_exptl_crystal_grow.temp\n"
                "_exptl_crystal_grow.temp_details\n_exptl_crystal_grow.seeding\n_exptl_crystal_grow.seeding_ref\n"
                "_exptl_crystal_grow.apparatus\n"
                "1 'VAPOR DIFFUSION' 293 ? ? ? ?\n2 batch ? 'room temperature' streak ref1 ?\n"
                "loop_\n_pdbx_exptl_crystal_grow_sol.crystal_id\n_pdbx_exptl_crystal_grow_sol.sol_id\n"
                "_pdbx_exptl_crystal_grow_sol.volume\n_pdbx_exptl_crystal_grow_sol.volume_units\n"
                "1 reservoir 500 ul\n1 buffer 2 ul\n");
    CifDataItem item = f.item("_exptl_crystal_grow.method");
    QList<CifXtlizationData> records;
    // The list starts empty and gets one record for each crystal in the growth loop, in loop
    // order.
    f.mm.getXtlGrow(&item, &records);
    // Crystal 2 has no temperature number, so its temp_details text takes the place, as written. A
    // seeding reference is put in brackets after the seeding text. A cell with nothing in it is
    // still there, so the columns stay in line.
    for (const char *text : {"<tr bgcolor=\"#e6e6e6\"><td> </td><td>Crystal 1</td><td>Crystal 2</td></tr>",
                             "<td>Vapor diffusion</td><td>Batch</td>", "<td>293</td><td>room temperature</td>",
                             "<td>Seeding</td><td></td><td>Streak (reference: Ref1)</td>",
                             "<td>Additional details</td><td> </td><td> </td>"})
        QVERIFY2(item.html.contains(QLatin1String(text)), qPrintable(QString(text) + "\n" + item.html));
    // The apparatus is ? for both crystals, so the whole row is dropped.
    QVERIFY(!item.html.contains("Apparatus"));
    QVERIFY(!item.html.contains("<tr>"));
    QCOMPARE(item.dataname, QString("_exptl_crystal_grow.method"));
    QVERIFY(item.note.endsWith("_exptl_crystal_grow. loop. <br>[OwnFrame]"));
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(1).tempDetails, QString("room temperature"));
    // The record holds the value as the CIF has it, ref1, while the table shows it with a capital.
    QCOMPARE(records.at(1).seedingRef, QString("ref1"));
    CifDataItem solutions = f.item("_pdbx_exptl_crystal_grow_sol.sol_id");
    // Takes the same list again: the solutions are hung on the record whose crystal they name.
    // Both belong to crystal 1, so record 0 gets two and record 1 none.
    f.mm.getXtlGrowSol(&solutions, &records);
    QCOMPARE(records.at(0).solutions.size(), 2);
    QCOMPARE(records.at(0).solutions.at(1).solId, QString("buffer"));
    // The block has no components loop, and the text is then null. That is more than being empty:
    // in Qt an empty QString need not be null.
    QVERIFY(records.at(0).solutions.at(0).componentsText.isNull());
    QVERIFY(records.at(1).solutions.isEmpty());
}

void MmCrystalTest::solutionsTable()
{
    // Crystal 1 is the only one declared, so the solution and the component of crystal 2 must not
    // reach the table. The same solution is spelled RESERVOIR and reservoir for the two crystals,
    // which would let the crystals mix if the solution id alone were matched.
    MmFixture f("data_x\n_exptl_crystal.id 1\n"
                "loop_\n_pdbx_exptl_crystal_grow_sol.crystal_id\n_pdbx_exptl_crystal_grow_sol.sol_id\n"
                "_pdbx_exptl_crystal_grow_sol.volume\n_pdbx_exptl_crystal_grow_sol.volume_units\n"
                "_pdbx_exptl_crystal_grow_sol.pH\n"
                "1 RESERVOIR 500 ul 7.5\n1 precipitant 1 ml ?\n2 reservoir 9 ml ?\n"
                "loop_\n_pdbx_exptl_crystal_grow_comp.crystal_id\n_pdbx_exptl_crystal_grow_comp.sol_id\n"
                "_pdbx_exptl_crystal_grow_comp.comp_name\n_pdbx_exptl_crystal_grow_comp.conc\n"
                "_pdbx_exptl_crystal_grow_comp.conc_range\n_pdbx_exptl_crystal_grow_comp.conc_units\n"
                "_pdbx_exptl_crystal_grow_comp.vexa_ph\n"
                "1 RESERVOIR 'PEG 4000' 20 ? % ?\n1 RESERVOIR Hepes ? 0.1-0.2 M 7.5\n"
                "1 precipitant NaCl 1 ? M ?\n2 reservoir 'other crystal' 5 ? M ?\n");
    // The item asked for belongs to the components, but the table is built under the name of the
    // solutions: the two categories share one table.
    const CifDataItem item = f.mm.getmmCifItem("x", "_pdbx_exptl_crystal_grow_comp.conc", CifDataItem(), 0);
    QCOMPARE(item.dataname, QString("_pdbx_exptl_crystal_grow_sol.crystal_id"));
    QVERIFY2(item.html.contains("<td>Reservoir</td><td>500 "), qPrintable(item.html));
    // Inside the brackets is the component's own pH and its range, used because conc is ?; the pH
    // after them is that of the whole solution.
    QVERIFY2(item.html.contains("Hepes (pH 7.5, 0.1-0.2 M), pH 7.5</td>"), qPrintable(item.html));
    QVERIFY2(item.html.contains("<td>Precipitant</td><td>1 "), qPrintable(item.html));
    // The precipitant has no pH, so its cell ends right after the component.
    QVERIFY2(item.html.contains("NaCl (1 M)</td>"), qPrintable(item.html));
    QVERIFY(!item.html.contains("other crystal") && !item.html.contains("Macromolecule"));
    // No solution data: one row of empty cells, one per crystal.
    MmFixture empty("data_x\nloop_\n_exptl_crystal.id\n1\n2\n");
    CifDataItem none = empty.item("_pdbx_exptl_crystal_grow_sol.crystal_id");
    empty.mm.getXtlGrowSol(&none);
    // One empty cell for the label and one for each of the two crystals.
    QCOMPARE(none.html, QString("<table><tr bgcolor=\"#e6e6e6\"><td></td><td></td><td></td></tr></table>"));
}

void MmCrystalTest::cryoTable()
{
    // Crystal 2 has two treatment rows and crystal 1 none. Crystal 3 is treated but not declared
    // as a crystal.
    MmFixture f(
        "data_x\nloop_\n_exptl_crystal.id\n1\n2\n"
        "loop_\n_pdbx_exptl_crystal_cryo_treatment.crystal_id\n"
        "_pdbx_exptl_crystal_cryo_treatment.cooling_details\n_pdbx_exptl_crystal_cryo_treatment.soaking_details\n"
        "2 'plunged in liquid nitrogen' ?\n2 'flash cooled' .\n3 other 'other crystal'\n");
    const CifDataItem item =
        f.mm.getmmCifItem("x", "_pdbx_exptl_crystal_cryo_treatment.cooling_details", CifDataItem(), 0);
    // Crystal 1 keeps an empty cell, the two rows of crystal 2 are joined with a space, and
    // crystal 3 is ignored. The only soaking text belongs to crystal 3, so there is no row for
    // soaking.
    QCOMPARE(item.html, QString("<table><tr bgcolor=\"#e6e6e6\"><td>Cooling</td><td></td>"
                                "<td>Plunged in liquid nitrogen Flash cooled</td></tr></table>"));
    QVERIFY(item.note.startsWith("#_pdbx_exptl_crystal_cryo_treatment.crystal_id#"));
    MmFixture none("data_x\n_exptl_crystal.id 1\n");
    QCOMPARE(none.mm.getMMcrystallizationCryo(), QString());
}

void MmCrystalTest::fixedLayoutRow_data()
{
    QTest::addColumn<QString>("growth");
    QTest::addColumn<QStringList>("present");
    // Method and temperature are missing as items and are picked out of the details: the method is
    // the text up to the temperature, and 291 goes into the temperature cell.
    QTest::newRow("method from the details")
        << "_exptl_crystal_grow.pdbx_details 'vapor diffusion, hanging drop, temperature 291 K, 20% PEG'\n"
        << QStringList{"<td>Method</td><td>Vapor diffusion, hanging drop</td>", "<td>Temperature (K)</td><td>291</td>"};
    // The drop alone can serve as the method. It is taken out of the details, and what is left
    // becomes the composition, starting with a capital.
    QTest::newRow("a drop only") << "_exptl_crystal_grow.pdbx_details 'sitting drop in 0.1 M HEPES'\n"
                                 << QStringList{"<td>Method</td><td>Sitting drop</td>",
                                                "<td>Temperature (K)</td><td></td>",
                                                "<td>Composition of reservoir solution</td><td>In 0.1 M "};
    // Given items win: the temperature is 277 and not the 291 of the details. The method is still
    // removed from the details, although they write it in capitals and without the comma, and the
    // temperature goes too, which leaves the PEG for the composition.
    QTest::newRow("method given") << "_exptl_crystal_grow.method 'Batch, under oil'\n_exptl_crystal_grow.temp 277\n"
                                     "_exptl_crystal_grow.pdbx_details 'BATCH under oil, temperature 291 K, 20% PEG'\n"
                                  << QStringList{"<td>Method</td><td>Batch, under oil</td>",
                                                 "<td>Temperature (K)</td><td>277</td>", "<td>, 20% peg</td>"};
}

void MmCrystalTest::fixedLayoutRow()
{
    QFETCH(QString, growth);
    QFETCH(QStringList, present);
    MmFixture f("data_x\n_exptl_crystal.id 1\n_exptl_crystal_grow.crystal_id 1\n" + growth);
    CifDataItem item = f.item("_exptl_crystal_grow.method");
    f.mm.getXtlGrowS(&item);
    for (const QString &text : present)
        QVERIFY2(item.html.contains(text), qPrintable(text + "\n" + item.html));
    // The fixed layout has 8 rows whatever the entry gives, and they are plain tr tags, unlike the
    // shaded rows of the other tables.
    QCOMPARE(item.html.count("<tr>"), 8);
    // The phrase must not remain in the composition after its number has been used or set aside.
    QVERIFY(!item.html.contains("temperature 291"));
}

void MmCrystalTest::wizardLoopsLeaveTheCifAlone()
{
    const QString cif = "data_first\n_cell.length_a 10\ndata_second\n_cell.length_a 20\n_cell.length_b 30\n"
                        "_exptl_crystal_grow.pH 7\n";
    MmFixture f(cif);
    // Reads the block with this name. Called without a name, as at the end of this test, it reads
    // the first block, where the length is 10 instead of 20.
    const QList<CifLoop> loops = f.mm.getWizXtlizeData("second");
    QCOMPARE(loops.size(), 31);
    // Building the loops must not write to the document, so its text is compared whole.
    QCOMPARE(f.document.toPlainText(), cif);
    // The position of a loop in the list is fixed, and the tests pin three of them: growth at 9,
    // cell at 12 and the refinement shells at 30, the last. Adding or moving a loop shifts what
    // callers find at these numbers.
    const CifLoop &cell = loops.at(12);
    QCOMPARE(cell.datanames.first(), QString("_cell.entry_id"));
    QCOMPARE(cell.getValues("_cell.length_a"), QStringList{"20"});
    // The CIF spells the name with pH, but the value is found under the lower-case name.
    QCOMPARE(loops.at(9).getValues("_exptl_crystal_grow.ph"), QStringList{"7"});
    QCOMPARE(loops.at(30).datanames.first(), QString("_refine_ls_shell.entry_id"));
    QCOMPARE(f.mm.getWizXtlizeData().at(12).getValues("_cell.length_a"), QStringList{"10"});
}

KESTROW_TEST(MmCrystalTest)
#include "mmcrystaltest.moc"
