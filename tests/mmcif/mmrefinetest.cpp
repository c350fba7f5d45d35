/*
 * Checks the refinement figures that the fixture's mm object draws from mmCIF text, from atom
 * counts per class up to the whole refinement table in its modes 0 and 1. A test hands CIF text to
 * MmFixture, then either passes an item from f.item to a getRefine method that rewrites it in
 * place, or calls a getMMrefine method and searches the returned HTML. The model text is shared by
 * several tests, so a changed atom row shifts the expected numbers in more than one of them. In
 * the tables a figure taken from the model appears as a note such as #KJZ: 5//#.
 */
#include "mmfixture.h"
#include "testrunner.h"

#include <QDir>
#include <QtTest>

namespace
{

// A small model: protein (a hydrogen left out, a deuterium counted, two
// conformers of one atom), waters, a zinc ion, a ligand with B 10, 20, 30,
// an ionophore (no ion), a DNA base and a component missing from _chem_comp.
const char model[] = "loop_\n_chem_comp.id\n_chem_comp.type\n_chem_comp.name\n"
                     "ALA 'L-peptide linking' ALANINE\n"
                     "HOH non-polymer WATER\n"
                     "ZN ' non-polymer' 'ZINC ION'\n"
                     "LIG non-polymer 'SOME LIGAND'\n"
                     "IOP non-polymer IONOPHORE\n"
                     "DA 'DNA linking' \"2'-DEOXYADENOSINE\"\n"
                     "loop_\n_atom_site.label_comp_id\n_atom_site.type_symbol\n_atom_site.occupancy\n"
                     "_atom_site.label_alt_id\n_atom_site.B_iso_or_equiv\n"
                     "ALA N 1.0 . 10\nALA H 1.0 . 99\nALA D 1.0 . 20\nALA C 0.5 A 20\nALA C 0.5 B 30\n"
                     "ALA O 0.5 . 30\n"
                     "HOH O 1.0 . 40\nHOH O 1.0 . ?\nHOH ' h ' 1.0 . 5\n"
                     "ZN ZN 1.0 . 50\n"
                     "LIG C 1 . 10\nLIG C 1 . 20\nLIG C 1 . 30\nIOP C 1 . 60\n"
                     "DA P 1 . 15\nUNK C 1 . 10\n";

// A key that is missing reads as -1, which no count or mean B can be, so it fails the comparison
// instead of passing for a genuine 0.
double stat(const QHash<QString, double> &stats, const char *key)
{
    return stats.value(QLatin1String(key), -1);
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only supplies rows
// to the slot of the same name without the ending, which then runs once per row. The two names
// must therefore be changed together.
class MmRefineTest : public QObject
{
    Q_OBJECT
private slots:
    void modelStatistics();
    void modelStatisticsWithoutLoops_data();
    void modelStatisticsWithoutLoops();
    void outerShell();
    void omittedResidues_data();
    void omittedResidues();
    void ramachandranEntry_data();
    void ramachandranEntry();
    void bFactorTreatment();
    void refinementTable();
    void refinementTableCounts();
    void refinementTableUnknowns();
    void workingSet_data();
    void workingSet();
    void fixedLayoutRamachandran();
    void realCifs();
};

// Traces the shared model through the classes, one expected count and mean at a time, then loads a
// second text into the same fixture for the case of a ligand with two conformers.
void MmRefineTest::modelStatistics()
{
    // The model text has no data_ line of its own, so each test that uses it puts one in front.
    // Further items can then be added at its end, where the first data name closes the atom loop.
    MmFixture f(QString("data_x\n") + model);
    const QHash<QString, double> stats = f.mm.getMMrefineDataStats();
    // Ten entries are a number and a biso for each of the five classes: protein, nucleic, ligand,
    // ion and water.
    QCOMPARE(stats.size(), 10);
    // N, D, the two halves of one atom (1 together), O with occupancy 0.5
    // but no alternate id (1), and the unknown component: 5.
    QCOMPARE(stat(stats, "protein_number"), 5.0);
    // Conformers count with their occupancy in the mean too: 10, 20, 25,
    // 30 and 10 give 19.
    QCOMPARE(stat(stats, "protein_biso"), 19.0);
    // The third water row is a hydrogen written ' h ', so the type symbol has to be trimmed and
    // compared without regard to case. Counted, it would make three atoms.
    QCOMPARE(stat(stats, "water_number"), 2.0);
    // The unknown B of the second oxygen enters the mean as 0 and its atom still counts: (40 + 0)
    // / 2 = 20. Leaving that atom out would give 40.
    QCOMPARE(stat(stats, "water_biso"), 20.0);
    // The zinc component's type has a leading blank in the CIF and must still be recognised as a
    // non-polymer. Its name holds ION as a word of its own, while IONOPHORE merely begins with
    // those letters.
    QCOMPARE(stat(stats, "ion_number"), 1.0);
    QCOMPARE(stat(stats, "ligand_number"), 4.0); // the ionophore is a ligand
    // (10 + 20 + 30 + 60) / 4 = 30. With the ionophore taken for an ion the mean would be 20.
    QCOMPARE(stat(stats, "ligand_biso"), 30.0);
    // The one DA atom is known as nucleic by its component type, 'DNA linking'. The unknown
    // component has no type to go by and falls to protein.
    QCOMPARE(stat(stats, "nucleic_number"), 1.0);
    QCOMPARE(stat(stats, "nucleic_biso"), 15.0);

    // Two conformers of one atom, occupancy 0.5 each, B 20 and 30: one atom
    // of mean B 25.
    f.setText("data_x\nloop_\n_chem_comp.id\n_chem_comp.type\n_chem_comp.name\nLIG non-polymer L\nX non-polymer X\n"
              "loop_\n_atom_site.label_comp_id\n_atom_site.type_symbol\n_atom_site.occupancy\n"
              "_atom_site.label_alt_id\n_atom_site.B_iso_or_equiv\nLIG C 0.5 A 20\nLIG C 0.5 B 30\n");
    const QHash<QString, double> alternates = f.mm.getMMrefineDataStats();
    // The count is what shows the weighting by occupancy: 0.5 + 0.5 = 1, where counting rows would
    // give 2. The plain mean of 20 and 30 is 25 too, so the B check alone would not tell the two
    // apart.
    QCOMPARE(stat(alternates, "ligand_number"), 1.0);
    QCOMPARE(stat(alternates, "ligand_biso"), 25.0);
}

// Entries from which no statistics can be made, each for a different reason.
void MmRefineTest::modelStatisticsWithoutLoops_data()
{
    QTest::addColumn<QString>("cif");
    // The component stands as a single item and not in a loop. The one ALA atom is then not
    // counted, although its component is named.
    QTest::newRow("no chem_comp loop") << "_chem_comp.id ALA\nloop_\n_atom_site.label_comp_id\n_atom_site.id\nALA 1\n";
    // The atom loop has its headers but no rows, so there are no atoms to divide a sum of B values
    // by.
    QTest::newRow("empty atom_site loop") << "loop_\n_chem_comp.id\n_chem_comp.type\nALA x\nGLY x\n"
                                             "loop_\n_atom_site.label_comp_id\n_atom_site.id\n";
    QTest::newRow("no block") << "";
}

void MmRefineTest::modelStatisticsWithoutLoops()
{
    QFETCH(QString, cif);
    // The empty text is passed on without a data_ line, because adding one would create the very
    // block that the "no block" row has to do without.
    MmFixture f(cif.isEmpty() ? cif : "data_x\n" + cif);
    const QHash<QString, double> stats = f.mm.getMMrefineDataStats();
    // All ten keys must be there even when nothing was counted, so that callers can read them
    // without asking first.
    QCOMPARE(stats.size(), 10);
    // A mean over no atoms has to be 0 as well. A division of 0 by 0 would give NaN, which fails
    // this comparison.
    for (double value : stats)
        QCOMPARE(value, 0.0);
}

// The outer shell is the row with the smallest d_res_high, wherever it stands in the loop. The ?
// row must be passed over, since an unknown limit read as 0 would be smaller than 1.95 and win.
void MmRefineTest::outerShell()
{
    MmFixture f("data_x\nloop_\n_refine_ls_shell.d_res_high\n_refine_ls_shell.R_factor_R_work\n"
                "2.10 0.30\n1.95 0.35\n? 0.50\n2.00 0.33\n1.95 0.36\n");
    CifDataItem item = f.item("_refine_ls_shell.R_factor_R_work");
    f.mm.getRefineHighShellData(&item);
    // Two rows share the limit 1.95, and the first of them is taken: 0.35 and not 0.36.
    QCOMPARE(item.html, QString("<A href=\"x _refine_ls_shell.R_factor_R_work\">0.35</A>"));
    QCOMPARE(item.note, QString("#_refine_ls_shell.R_factor_R_work#"));
    // The limit itself can be asked for in the same way and comes from the same row.
    item = f.item("_refine_ls_shell.d_res_high");
    f.mm.getRefineHighShellData(&item);
    QVERIFY(item.html.endsWith(">1.95</A>"));

    // Without a shell loop there is nothing to choose from, and the item must keep the html it
    // came with.
    f.setText("data_x\n_refine_ls_shell.d_res_high 2.0\n");
    item = f.item("_refine_ls_shell.d_res_high");
    const QString before = item.html;
    f.mm.getRefineHighShellData(&item);
    QCOMPARE(item.html, before);
}

void MmRefineTest::omittedResidues_data()
{
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("cell");
    // 'not refined', 'Not   Refined' and missing all count as missing: case and the number of
    // blanks between the words make no difference.
    QTest::newRow("three missing") << "'not refined'\n'Not   Refined'\nmissing\n" << "3 missing";
    QTest::newRow("and a partial") << "'not refined'\n'Not   Refined'\nmissing\n'partial side chain'\n"
                                   << "3 missing, 1 partially refined";
    // With no missing residues the cell starts at the partial count. It has no "0 missing" in
    // front.
    QTest::newRow("partially alone") << "'partially refined'\nother\n" << "1 partially refined";
    // Other feature names are not counted at all, and the expected cell is empty.
    QTest::newRow("nothing counted") << "other\nthing\n" << "";
}

// Runs each list of feature names both through the item method and through getMMrefineMissingRes,
// which takes no item and reads the document itself.
void MmRefineTest::omittedResidues()
{
    QFETCH(QString, names);
    QFETCH(QString, cell);
    MmFixture f("data_x\nloop_\n_pdbx_feature_monomer.feature_name\n" + names);
    CifDataItem item = f.item("_pdbx_feature_monomer.feature_name");
    f.mm.getRefineMissingResData(&item);
    // The result is a small table of its own, or an empty string when nothing was counted, so a
    // caller can test for emptiness.
    QCOMPARE(item.value, cell.isEmpty() ? cell : "<table><tr><td>Omitted residues</td><td>" + cell + "</td></tr></table>");
    QCOMPARE(item.html, item.value);
    // The note is set for every row here, including the one with nothing to count.
    QVERIFY(item.note.startsWith("#_pdbx_feature_monomer.feature_name# Simply counts"));
    const QString wrapped = f.mm.getMMrefineMissingRes();
    QCOMPARE(wrapped.contains("Omitted residues"), !cell.isEmpty());
}

void MmRefineTest::ramachandranEntry_data()
{
    // The common loop header: a data row gives the sequence range and then four percentages, in
    // the order most favoured, additionally allowed, generously allowed, disallowed.
    const QString head = "loop_\n_vexa_ramachandran_plot.sequence_range\n_vexa_ramachandran_plot.percent_most_favoured\n"
                         "_vexa_ramachandran_plot.percent_additionally_allowed\n"
                         "_vexa_ramachandran_plot.percent_generously_allowed\n"
                         "_vexa_ramachandran_plot.percent_disallowed\n";
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QString>("table");
    // With a single range there is nothing to tell apart, so the range row is left out. The
    // disallowed row goes too, as its one value is unknown.
    QTest::newRow("one row") << head + "A 95.1 4.2 0.5 ?\n"
                             << "<table><tr><td>Most favoured regions (%)</td><td>95.1</td></tr><tr><td>Additionally "
                                "allowed regions (%)</td><td>4.2</td></tr><tr><td>Generously allowed regions (%)</td>"
                                "<td>0.5</td></tr></table>";
    // Two ranges give two value columns and a row of range names. A percentage row stays if at
    // least one range has a value, with an empty cell for the other (5 and blank). It goes if both
    // are ? or a point.
    QTest::newRow("two ranges") << head + "A 95 5 ? .\nB 90 ? . ?\n"
                                << "<table><tr><td>Sequence range</td><td>A</td><td>B</td></tr><tr><td>Most favoured "
                                   "regions (%)</td><td>95</td><td>90</td></tr><tr><td>Additionally allowed regions "
                                   "(%)</td><td>5</td><td></td></tr></table>";
    // The form for an entry without any percentage: all five labels, each with one empty cell.
    const QString empty = "<table><tr><td>Sequence range</td><td></td></tr><tr><td>Most favoured regions (%)</td><td>"
                          "</td></tr><tr><td>Additionally allowed regions (%)</td><td></td></tr><tr><td>Generously "
                          "allowed regions (%)</td><td></td></tr><tr><td>Disallowed regions (%)</td><td></td></tr>"
                          "</table>";
    // Known ranges do not help when no percentage is known. The blank form is used and A and B are
    // not named.
    QTest::newRow("ranges without percentages") << head + "A ? ? ? ?\nB . . . .\n" << empty;
    QTest::newRow("no data") << "_cell.length_a 5\n" << empty;
    // Single items are treated as one range, and 97.0 keeps its final zero because the value is
    // copied as text.
    QTest::newRow("single items") << "_vexa_ramachandran_plot.percent_most_favoured 97.0\n"
                                  << "<table><tr><td>Most favoured regions (%)</td><td>97.0</td></tr></table>";
}

void MmRefineTest::ramachandranEntry()
{
    QFETCH(QString, cif);
    QFETCH(QString, table);
    MmFixture f("data_x\n" + cif);
    CifDataItem item = f.item("_vexa_ramachandran_plot.sequence_range");
    f.mm.getRefineRamaPlotData(&item);
    QCOMPARE(item.value, table);
    // The method also renames the item, so the data name afterwards is not the one that was asked
    // for.
    QCOMPARE(item.dataname, QString("_pdbx_feature_sequence_range.feature_name"));
    QVERIFY(item.note.endsWith("Examples in error?  [OwnFrame]"));
    // The wrapped form has its coloured heading row in each of these cases, with or without data.
    QVERIFY(f.mm.getMMrefineRamaPlot().contains("<tr bgcolor=\"#e6e6e6\">"));
}

// One treatment for all classes is given by its bare name. Once there are two, each is followed by
// its classes in brackets.
void MmRefineTest::bFactorTreatment()
{
    MmFixture f("data_x\nloop_\n_refine_b_iso.class\n_refine_b_iso.treatment\nprotein isotropic\nwater isotropic\n");
    CifDataItem item = f.item("_refine_b_iso.treatment");
    f.mm.getRefineBisoData(&item);
    QCOMPARE(item.html, QString("<A href=\"x _refine_b_iso.treatment\">isotropic</A>"));
    // The note names the class item as well, even here, where no class is printed.
    QCOMPARE(item.note, QString("#_refine_b_iso.treatment#_refine_b_iso.class##class only printed if more than one "
                                "type of treatment"));
    f.setText("data_x\nloop_\n_refine_b_iso.class\n_refine_b_iso.treatment\nprotein isotropic\nmetal anisotropic\n"
              "water isotropic\n");
    item = f.item("_refine_b_iso.treatment");
    f.mm.getRefineBisoData(&item);
    // The order of the treatments follows no rule of the data.
    const QString text = item.html;
    // Each group is therefore looked for by itself, while the classes inside one group do keep the
    // order of the loop: protein before water.
    QVERIFY2(text.contains("isotropic (protein, water)") && text.contains("anisotropic (metal)"), qPrintable(text));
    // The closing tag comes after the last bracket, so the whole list lies inside the link.
    QVERIFY(text.endsWith(")</A>"));
    // One comma stands between protein and water, which leaves the other to part the two
    // treatments.
    QCOMPARE(text.count(", "), 2);
}

// Mode 0 with an entry whose stated counts partly disagree with the model, partly are 0 and partly
// are absent, to bring out the different forms a count can take.
void MmRefineTest::refinementTable()
{
    // The test set's number is a text field with a blank line in it, to see how line ends reach
    // the table. The two shell rows put 1.9 last, as the outer shell.
    MmFixture f(QString("data_x\n") + model +
                "_computing.pdbx_structure_refinement_method REFMAC\n_refine.ls_R_factor_obs 0.21\n"
                "_refine.ls_R_factor_all 0.25\n_refine.pdbx_ls_sigma_I 2.0\n_refine.ls_percent_reflns_obs 99.12\n"
                "_refine.solvent_model_details 'flat model'\n_refine.solvent_model_param_bsol 45.123\n"
                "_refine.ls_number_reflns_R_free\n;one\n\ntwo\n;\n_refine.ls_d_res_high 1.90\n_refine.ls_d_res_low 40\n"
                "loop_\n_refine_ls_shell.d_res_high\n_refine_ls_shell.R_factor_obs\n2.1 0.30\n1.9 0.4\n"
                "loop_\n_refine_ls_restr.type\n_refine_ls_restr.dev_ideal\nr_bond_refined_d 0.0123\n"
                "r_bond_other_d 0.002\nr_angle_refined_deg 1.5678\n"
                "_refine_hist.pdbx_number_atoms_protein 2012\n_refine_hist.pdbx_number_atoms_nucleic_acid 0\n"
                "_refine_hist.number_atoms_solvent 2\n_refine_hist.number_atoms_total 0\n");
    const QString table = f.mm.getMMrefineData(0);
    QVERIFY2(table.contains("<td>Refinement software</td><td><A"), qPrintable(table));
    QVERIFY(table.contains("pdbx_structure_refinement_method\"><i>REFMAC</i></A>"));
    // Each value as the entry writes it, however many decimals the other of its pair has.
    QVERIFY(table.contains(">0.21</A> (<A href=\"x _refine_ls_shell.R_factor_obs\">0.4</A>)"));
    // The low limit comes first, then the high one, then the outer shell's high limit in brackets:
    // 1.9, the smaller of 2.1 and 1.9.
    QVERIFY(table.contains(">40</A>&#8211;<A href=\"x _refine.ls_d_res_high\">1.90</A> (&#8211;<A href=\"x "
                           "_refine_ls_shell.d_res_high\">1.9</A>)"));
    // 99.12 is rounded to one decimal and stands as plain text, while the resolution limits above
    // are links holding the entry's own digits.
    QVERIFY(table.contains("<td>Completeness (%)</td><td>99.1</td>"));
    // The greater-than sign is accepted both escaped and bare.
    QVERIFY(table.contains("<i>I</i> &gt; ") || table.contains("<i>I</i> > "));
    // The entry states 2012 protein atoms and the model has 5, so the model's count follows as a
    // note. When the two agree there is no note, as refinementTableCounts shows.
    QVERIFY(table.contains(">2012</A> #KJZ: 5//#</td>"));
    // A stated count of 0 takes the row out, although the model has one nucleic acid atom. The
    // total, also stated as 0, is checked in the same way below.
    QVERIFY(!table.contains("Nucleic acid"));
    // The entry says nothing about ions, so the model's count stands by itself. The label may or
    // may not be indented with a hard space.
    QVERIFY(table.contains("<td>&nbsp;Ion</td><td>#KJZ: 1//#</td>") || table.contains("Ion</td><td>#KJZ: 1//#"));
    QVERIFY(table.contains("Ligand</td><td>#KJZ: 4//#</td>"));
    QVERIFY(table.contains("Water</td><td><A"));
    QVERIFY(!table.contains("Total</td>"));
    // The capital goes to the link's first character, leaving its text.
    QVERIFY(table.contains(">flat model</A>; <i>B</i><sub>SOL</sub> = 45.12</td>"));
    // Deviations are rounded to three decimals, 0.0123 to 0.012 and 1.5678 to 1.568. The bond
    // value is that of r_bond_refined_d, not the 0.002 of r_bond_other_d.
    QVERIFY(table.contains("Bonds (") && table.contains("<td>0.012</td>") && table.contains("<td>1.568</td>"));
    QVERIFY(table.contains("Overall average"));
    // In mode 0 an entry without Ramachandran data has no such section. Mode 1 keeps the row and
    // leaves its cell empty.
    QVERIFY(!table.contains("Ramachandran"));
    // These two breaks are the blank line of the text field.
    QVERIFY(table.contains("<br><br>"));
    QVERIFY(!table.contains("NOT FOUND"));
    // \%A is the CIF code for the angstrom sign and has to be translated before it reaches the
    // table.
    QVERIFY(!table.contains("\\%A"));
}

void MmRefineTest::refinementTableCounts()
{
    // The counts the CIF states agree with the model: values alone.
    MmFixture f(QString("data_x\n") + model +
                "_refine_hist.pdbx_number_atoms_protein 5\n_refine_hist.pdbx_number_atoms_ligand 4\n"
                "_refine_hist.number_atoms_solvent 9\n");
    // Mode 1 differs in its rows: it has no software row, but gives the average B of each class.
    const QString table = f.mm.getMMrefineData(1);
    QVERIFY2(table.contains("Protein</td><td><A href=\"x _refine_hist.pdbx_number_atoms_protein\">5</A></td>"),
             qPrintable(table));
    QVERIFY(table.contains("Ligand</td><td><A href=\"x _refine_hist.pdbx_number_atoms_ligand\">4</A></td>"));
    // 9 stated against 2 in the model brings the note back, in the same table where protein and
    // ligand agree.
    QVERIFY(table.contains("Solvent</td><td><A href=\"x _refine_hist.number_atoms_solvent\">9</A> #KJZ: 2//#"));
    QVERIFY(!table.contains("Refinement software"));
    // Average B per class, as notes, with one decimal.
    QVERIFY(table.contains("Protein</td><td>#KJZ: 19.0//#"));
    QVERIFY(table.contains("Ligand</td><td>#KJZ: 30.0//#"));
    QVERIFY(table.contains("Ion</td><td>#KJZ: 50.0//#"));
    QVERIFY(table.contains("Most favoured (%)</td><td></td>"));
    // The marker is absent without Ramachandran figures. fixedLayoutRamachandran, which supplies
    // them, expects it.
    QVERIFY(!table.contains("KJZMolProbity"));
}

// Values the entry does not give are empty cells, never a lookup's "?";
// a count the model gives where the entry gives none is the note alone.
void MmRefineTest::refinementTableUnknowns()
{
    MmFixture f(QString("data_x\n") + model +
                "_refine.ls_d_res_high 1.8\n_refine.ls_d_res_low 8.0\n_refine.overall_SU_R_Cruickshank_DPI ?\n"
                "_refine_hist.pdbx_number_atoms_protein ?\n_refine_hist.number_atoms_solvent ?\n");
    for (int mode : {0, 1}) {
        const QString table = f.mm.getMMrefineData(mode);
        QVERIFY2(table.contains("<td>Cruickshank DPI</td><td></td>"), qPrintable(table));
        QVERIFY(table.contains("Protein</td><td>#KJZ: 5//#</td>"));
        QVERIFY(table.contains("Solvent</td><td>#KJZ: 2//#</td>"));
        // No outer shell: the range has no brackets.
        QVERIFY(table.contains(">1.8</A></td>"));
        // Searching the whole table is possible because this entry has no shell loop: a shell
        // value may be shown as ?, as one row of workingSet_data expects.
        QVERIFY(!table.contains("?"));
    }
}

// The observed reflections take in the test set: they are the working set
// only less the test set, and labelled as all reflections where that
// cannot be made.
void MmRefineTest::workingSet_data()
{
    const QString shell = "loop_\n_refine_ls_shell.d_res_high\n_refine_ls_shell.number_reflns_R_work\n"
                          "_refine_ls_shell.number_reflns_obs\n_refine_ls_shell.number_reflns_R_free\n";
    // The link stops short of the last part of the data name. Each row adds R_work or obs, which
    // tells from which item the number was taken.
    const QString link = "<A href=\"x _refine.ls_number_reflns_";
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QString>("row");
    // A stated working set is quoted with its links, and nothing is calculated. The outer shell is
    // the 2.2 row.
    QTest::newRow("given") << "_refine.ls_number_reflns_R_work 12253\n_refine.ls_number_reflns_obs 12871\n"
                              "_refine.ls_number_reflns_R_free 618\n" + shell + "2.5 1500 1600 100\n2.2 2919 3059 140\n"
                           << "<td>No. of reflections, working set</td><td>" + link +
                                  "R_work\">12253</A> (<A href=\"x _refine_ls_shell.number_reflns_R_work\">2919</A>)"
                                  "</td>";
    // 12871 - 618 = 12253, and in the outer shell 3059 - 140 = 2919. The stated 4.80 % equals 618
    // / 12871, which confirms that the observed count includes the test set. Calculated numbers
    // have no link, as no single item holds them.
    QTest::newRow("observed less the test set")
        << "_refine.ls_number_reflns_R_work ?\n_refine.ls_number_reflns_obs 12871\n"
           "_refine.ls_number_reflns_R_free 618\n_refine.ls_percent_reflns_R_free 4.80\n" + shell + "2.5 ? 1600 100\n2.2 ? 3059 140\n"
        << "<td>No. of reflections, working set</td><td>12253 (2919)</td>";
    // Unknown in the outer shell, which neither count tells: shown as
    // unknown, as the test set's row beside it shows its own.
    QTest::newRow("an unknown outer shell")
        << "_refine.ls_number_reflns_R_work 12253\n_refine.ls_number_reflns_R_free 618\n" + shell +
               "2.5 1500 1600 100\n2.2 ? 3059 ?\n"
        << "<td>No. of reflections, working set</td><td>" + link +
               "R_work\">12253</A> (<A href=\"x _refine_ls_shell.number_reflns_R_work\">?</A>)</td>";
    // The overall number can be calculated, but the shell's test set is unknown, so the brackets
    // are left out altogether. No percentage is given here, and the subtraction is made all the
    // same.
    QTest::newRow("shell without its test set")
        << "_refine.ls_number_reflns_obs 12871\n_refine.ls_number_reflns_R_free 618\n" + shell + "2.2 ? 3059 ?\n"
        << "<td>No. of reflections, working set</td><td>12253</td>";
    // 63 of 459 reflections are 13.7 %: the 396 observed are the working set.
    QTest::newRow("a program's count of the working set")
        << "_refine.ls_number_reflns_obs 396\n_refine.ls_number_reflns_R_free 63\n"
           "_refine.ls_percent_reflns_R_free 13.7\n" + shell + "1.7 ? 22 3\n"
        << "<td>No. of reflections, working set</td><td>" + link +
               "obs\">396</A> (<A href=\"x _refine_ls_shell.number_reflns_obs\">22</A>)</td>";
    // An unknown test set leaves the observed count as it is, with its link, and the label loses
    // the words "working set".
    QTest::newRow("no test set") << "_refine.ls_number_reflns_obs 14312\n_refine.ls_number_reflns_R_free ?\n" +
                                        shell + "2.2 ? 3059 ?\n"
                                 << "<td>No. of reflections</td><td>" + link +
                                        "obs\">14312</A> (<A href=\"x _refine_ls_shell.number_reflns_obs\">3059</A>)"
                                        "</td>";
    // With no counts at all the label keeps "working set" beside an empty cell.
    QTest::newRow("none") << "_refine.ls_d_res_high 1.8\n" << "<td>No. of reflections, working set</td><td></td>";
}

void MmRefineTest::workingSet()
{
    QFETCH(QString, cif);
    QFETCH(QString, row);
    MmFixture f("data_x\n" + cif);
    for (int mode : {0, 1}) {
        const QString table = f.mm.getMMrefineData(mode);
        // The tag before and the row's end after the text make the match exact: an additional
        // bracket or cell would fail it.
        QVERIFY2(table.contains(">" + row + "</tr>"), qPrintable(table));
        // Two matches are the working set's row and the test set's row, so a row printed twice
        // would be noticed even if its text were right.
        QCOMPARE(table.count("No. of reflections"), 2);
        QVERIFY(table.contains("<td>No. of reflections, test set</td>"));
    }
}

void MmRefineTest::fixedLayoutRamachandran()
{
    MmFixture f("data_x\nloop_\n_vexa_ramachandran_plot.sequence_range\n_vexa_ramachandran_plot.percent_most_favoured\n"
                "_vexa_ramachandran_plot.percent_additionally_allowed\n_vexa_ramachandran_plot.percent_disallowed\n"
                "A 97.5 2.5 0.0\nB 96.0 3.0 ?\n");
    const QString table = f.mm.getMMrefineData(1);
    QVERIFY2(table.contains("Sequence range</td><td>A</td><td>B</td></tr>"), qPrintable(table));
    // Mode 1 puts the ranges side by side as well, and 96.0 keeps its zero.
    QVERIFY(table.contains("Favoured regions (%)</td><td>97.5</td><td>96.0</td>"));
    QVERIFY(!table.contains("Outliers"));
    // The loop has no generously allowed column, so there must be no row for it.
    QVERIFY(!table.contains("Generously"));
    QVERIFY(table.contains("<!-- KJZMolProbity -->"));
    // No model: the ligand's note of 0, and no average-B row for it.
    QVERIFY(table.contains("Ligand</td><td>#KJZ: 0//#</td>"));
    QCOMPARE(table.count("Ligand"), 1);
}

// Runs entries from the shared folder through statistics, both table modes and phasing. The
// expectations are general ones that hold for each file, not particular values.
void MmRefineTest::realCifs()
{
    // The macro declares folder, which the following lines use.
    KESTROW_REQUIRE_SHARED_FIXTURES(folder, "mmcif");
    const QStringList files = QDir(folder).entryList({"*.cif"}, QDir::Files, QDir::Name);
    // An empty folder would otherwise let the loop below pass without testing anything.
    QVERIFY(!files.isEmpty());
    for (const QString &name : files) {
        QFile file(QDir(folder).filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        MmFixture f(text);
        // A model is counted whole, however many atoms it has.
        if (text.contains("_atom_site.label_comp_id")) {
            const QHash<QString, double> stats = f.mm.getMMrefineDataStats();
            // An entry may be all protein or all nucleic acid, so it is the sum that must be above
            // 0.
            QVERIFY2(stats.value("protein_number") + stats.value("nucleic_number") > 0, qPrintable(name));
        }
        for (int mode : {0, 1}) {
            const QString table = f.mm.getMMrefineData(mode);
            QVERIFY2(table.startsWith("<table>") && table.endsWith("</table>"), qPrintable(name));
            QVERIFY2(table.contains("No. of non-H atoms") && table.contains("R.m.s. deviations"), qPrintable(name));
            QVERIFY2(!table.contains("NOT FOUND"), qPrintable(name));
        }
        // Has to come before phasingMethods is read in the next line.
        f.mm.getMMphasingInfo();
        // An entry of the list may hold several words. Joining and splitting again gives single
        // lower-case words, so that "sir" is not found inside "siras".
        const QStringList methods = f.mm.phasingMethods.join(' ').toLower().split(' ');
        const bool mr = methods.contains("mr");
        const bool mad = methods.contains("mad") || methods.contains("sad");
        const bool mir = methods.contains("mir") || methods.contains("sir") || methods.contains("miras") ||
                         methods.contains("siras");
        // Compared in both directions: a table must be there when its method is named and must be
        // empty when it is not. MAD has two methods to check, the sets and the data.
        QCOMPARE(!f.mm.getMMphasingDataMR().isEmpty(), mr);
        QCOMPARE(!f.mm.getMMphasingSetsMAD().isEmpty(), mad);
        QCOMPARE(!f.mm.getMMphasingDataMIR().isEmpty(), mir);
        QCOMPARE(!f.mm.getMMphasingDataMAD().isEmpty(), mad);
    }
}

// The moc output is included after the class because a Q_OBJECT class declared in a source file
// needs its meta-object code in that same file.
KESTROW_TEST(MmRefineTest)
#include "mmrefinetest.moc"
