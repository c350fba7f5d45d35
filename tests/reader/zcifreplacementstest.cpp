/*
 * Feeds small CIF texts to zCifParser, runs processReplacements on the text that comes back, and
 * compares both the changed text and the reports with what is expected. The control path is the
 * same throughout: a parser reads first, then the same parser runs the pass over the text it
 * returned. Table rows cover single changes, while separate tests cover several changes in one
 * text: the order of joined values, the place of later changes and the line numbers in reports.
 * The last test runs the pass over whole CIF files and reads the results again with a fresh
 * parser.
 */
#include "reader/zcifparser.h"

#include "readertesthelpers.h"
#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QTest>

using readertest::lineReports;
using readertest::read;

// The pass over a whole text once it is read: aliases of single items,
// wanted items built from their alternatives, the automatic corrections,
// and how their changes are applied and reported.
class ZCifReplacementsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests and pairs them by name: a slot ending in _data fills
    // the table for the slot without that ending, so both must be renamed together.
    void pass_data();
    void pass();
    void alternativesKeepTheirOrder();
    void laterChangesKeepTheirPlace();
    void reportLinesMove_data();
    void reportLinesMove();
    void realFilesReadAgain();
};

namespace {

// Reads the block text with a parser of the reader mode and runs the pass
// in passMode; the reports of the pass alone.
QString corrected(int readerMode, int passMode, const QString &body, QStringList *passReports)
{
    zCifParser parser(readerMode, QString());
    QList<zCifReport> reports;
    const QString text = read(&parser, QStringLiteral("data_x\n") + body, &reports);
    // A list of its own keeps the reports of the read, such as duplicate names, out of the
    // comparison.
    QList<zCifReport> added;
    const QString result = parser.processReplacements(text, passMode, &added);
    *passReports = lineReports(added);
    return result;
}

} // namespace

void ZCifReplacementsTest::pass_data()
{
    // Each row must stream its values in this column order and with these exact types; pass()
    // fetches them by column name.
    QTest::addColumn<int>("readerMode");
    QTest::addColumn<int>("passMode");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("reports");

    // The line feed is part of the string, so rows can append further items to it directly.
    const QString melting = "_chemical_melting_point '423-425 K'\n";
    // Even with the corrections of mode 2 switched on, an item that no rule concerns comes back
    // unchanged and leaves no report.
    QTest::newRow("nothing to change") << 10 << 2 << "_cell_length_a 5.1\n" << "data_x\n_cell_length_a 5.1\n"
                                       << QStringList();
    QTest::newRow("alias renamed, value kept as written")
        << 10 << 1 << "_vexa_refine_instruction_details 'a b'\n"
        << "data_x\n_vexa_refine_instructions_details 'a b'\n"
        << QStringList{"2 REPLACED _vexa_refine_instruction_details: Changed _vexa_refine_instruction_details to:\n"
                       " _vexa_refine_instructions_details 'a b'\n"};
    // The value stays in its column: the blanks after the name make up for
    // a shorter name, and give way to a longer one while one blank is left.
    QTest::newRow("shorter preferred name, value keeps its column")
        << 20 << 1 << "_refine_hist.rcsb_number_atoms_total   1234\n_refine_hist.d_res_high             1.5\n"
        << "data_x\n_refine_hist.number_atoms_total        1234\n_refine_hist.d_res_high             1.5\n"
        << QStringList{"2 REPLACED _refine_hist.rcsb_number_atoms_total: Changed "
                       "_refine_hist.rcsb_number_atoms_total to:\n _refine_hist.number_atoms_total        1234\n"};
    // The old name has 32 characters and 3 blanks, so the value starts after 35; the new name has
    // 33, so 2 blanks remain and the column holds.
    QTest::newRow("longer preferred name, value keeps its column")
        << 10 << 1 << "_vexa_refine_instruction_details   'a b'\n"
        << "data_x\n_vexa_refine_instructions_details  'a b'\n"
        << QStringList{"2 REPLACED _vexa_refine_instruction_details: Changed _vexa_refine_instruction_details to:\n"
                       " _vexa_refine_instructions_details  'a b'\n"};
    // With a single blank there is nothing to give up: the value moves one column to the right,
    // because name and value would otherwise run together.
    QTest::newRow("longer preferred name keeps one blank")
        << 10 << 1 << "_vexa_refine_instruction_details 'a b'\n"
        << "data_x\n_vexa_refine_instructions_details 'a b'\n"
        << QStringList{"2 REPLACED _vexa_refine_instruction_details: Changed _vexa_refine_instruction_details to:\n"
                       " _vexa_refine_instructions_details 'a b'\n"};
    // A line feed after the name is kept as it is, with no blanks added for the five characters
    // that the name loses.
    QTest::newRow("value on the next line")
        << 20 << 1 << "_refine_hist.rcsb_number_atoms_total\n1234\n"
        << "data_x\n_refine_hist.number_atoms_total\n1234\n"
        << QStringList{"2 REPLACED _refine_hist.rcsb_number_atoms_total: Changed "
                       "_refine_hist.rcsb_number_atoms_total to:\n _refine_hist.number_atoms_total\n1234\n"};
    // Names match whatever their case. The report gives the alias in lower case, not as the file
    // writes it.
    QTest::newRow("alias in capitals") << 10 << 1 << "_VEXA_Refine_Instruction_Details x\n"
                                       << "data_x\n_vexa_refine_instructions_details x\n"
                                       << QStringList{"2 REPLACED _vexa_refine_instruction_details: Changed "
                                                      "_vexa_refine_instruction_details to:\n"
                                                      " _vexa_refine_instructions_details x\n"};
    QTest::newRow("preferred item without value becomes a comment")
        << 10 << 1 << "_atom_site_symmetry_multiplicity\n;\n?\n;\n_atom_site_symetry_multiplicity 1.2\n"
        << "data_x\n#_atom_site_symmetry_multiplicity\n#;\n#?\n#;\n_atom_site_symmetry_multiplicity 1.2\n"
        << QStringList{"2 REPLACED _atom_site_symmetry_multiplicity: Changed _atom_site_symmetry_multiplicity "
                       "to:\n #_atom_site_symmetry_multiplicity\n#;\n#?\n#;\n",
                       "6 REPLACED _atom_site_symetry_multiplicity: Changed _atom_site_symetry_multiplicity to:\n"
                       " _atom_site_symmetry_multiplicity 1.2\n"};
    // Both items hold a value, so renaming the alias would give the block the same name twice, and
    // commenting one out would drop data. Neither is touched.
    QTest::newRow("preferred item with a value stays")
        << 10 << 1 << "_atom_site_symmetry_multiplicity 2\n_atom_site_symetry_multiplicity 1.2\n"
        << "data_x\n_atom_site_symmetry_multiplicity 2\n_atom_site_symetry_multiplicity 1.2\n" << QStringList();
    // An alias holding "?" has nothing to hand over, so the preferred item is not commented out
    // for it.
    QTest::newRow("alias without value stays")
        << 10 << 1 << "_atom_site_symmetry_multiplicity ?\n_atom_site_symetry_multiplicity ?\n"
        << "data_x\n_atom_site_symmetry_multiplicity ?\n_atom_site_symetry_multiplicity ?\n" << QStringList();
    QTest::newRow("a loop column is never renamed")
        << 10 << 1 << "loop_ _vexa_refine_instruction_details a b\n"
        << "data_x\nloop_ _vexa_refine_instruction_details a b\n" << QStringList();
    // The two names differ in more than the dot after the category: the preferred one also ends in
    // "_obs", so the change has to come from a table of names.
    QTest::newRow("built-in macromolecular alias")
        << 20 << 1 << "_refine_ls_number_reflns 1234\n" << "data_x\n_refine.ls_number_reflns_obs 1234\n"
        << QStringList{"2 REPLACED _refine_ls_number_reflns: Changed _refine_ls_number_reflns to:\n"
                       " _refine.ls_number_reflns_obs 1234\n"};
    // The new line goes directly after the alternative and before _a. The value is built, not
    // copied: 2 becomes 2\s(I). The report names the wanted item but carries the line of the
    // alternative, and quotes both.
    QTest::newRow("wanted item added after its alternative")
        << 20 << 1 << "_reflns.observed_criterion_sigma_i 2\n_a 1\n"
        << "data_x\n_reflns.observed_criterion_sigma_i 2\n_reflns.observed_criterion 2\\s(I)\n_a 1\n"
        << QStringList{"2 REPLACED _reflns.observed_criterion: Changed _reflns.observed_criterion to:\n"
                       " _reflns.observed_criterion_sigma_i 2\n_reflns.observed_criterion 2\\s(I)\n"};
    // Here the wanted item exists, so it is filled where it stands and keeps its line, while the
    // alternative stays as it was. The value holds a blank and therefore needs its quotes.
    QTest::newRow("wanted item without value filled")
        << 20 << 1 << "_computing.data_reduction ?\n_computing.pdbx_data_reduction_ii 'XDS 2'\n"
        << "data_x\n_computing.data_reduction 'XDS 2'\n_computing.pdbx_data_reduction_ii 'XDS 2'\n"
        << QStringList{"2 REPLACED _computing.data_reduction: Changed _computing.data_reduction to:\n"
                       " _computing.data_reduction 'XDS 2'\n"};
    // A quoted string cannot span lines, so the value becomes a text field with its semicolons at
    // line starts. The field brings its own final line feed, and the one that followed the "?"
    // remains, which leaves the empty line in the result.
    QTest::newRow("wanted item with a line feed becomes a text field")
        << 20 << 1 << "_computing.data_reduction ?\n_computing.pdbx_data_reduction_ii\n;\nXDS\nAIMLESS\n;\n"
        << "data_x\n_computing.data_reduction\n;XDS\nAIMLESS\n;\n\n_computing.pdbx_data_reduction_ii\n;\nXDS\n"
           "AIMLESS\n;\n"
        << QStringList{"2 REPLACED _computing.data_reduction: Changed _computing.data_reduction to:\n"
                       " _computing.data_reduction\n;XDS\nAIMLESS\n;\n"};
    // A value that would read as something else when written bare is
    // quoted.
    QTest::newRow("wanted value that looks like a data name")
        << 20 << 1 << "_computing.pdbx_data_reduction_ii '_x'\n"
        << "data_x\n_computing.pdbx_data_reduction_ii '_x'\n_computing.data_reduction '_x'\n"
        << QStringList{"2 REPLACED _computing.data_reduction: Changed _computing.data_reduction to:\n"
                       " _computing.pdbx_data_reduction_ii '_x'\n_computing.data_reduction '_x'\n"};
    // In mode 1 the same line that mode 2 splits into two limits passes through unchanged and
    // unreported.
    QTest::newRow("corrections wait for mode 2") << 0 << 1 << melting << "data_x\n" + melting << QStringList();

    // The corrections of mode 2.
    QTest::newRow("weighting formula moves to a new details item")
        << 0 << 2 << "_refine_ls_weighting_scheme 'calc w=1/[\\s^2^(Fo^2^)]'\n"
        << "data_x\n_refine_ls_weighting_scheme calc\n_refine_ls_weighting_details\n;\n"
           "calc w=1/[\\s^2^(Fo^2^)]\n;\n"
        << QStringList{"2 REPLACED _refine_ls_weighting_scheme: Changed _refine_ls_weighting_scheme to:\n"
                       " _refine_ls_weighting_scheme calc\n_refine_ls_weighting_details\n;\ncalc w=1/[\\s^2^(Fo^2^)]\n;\n"};
    // A details item exists, even if it only holds "?", so a second one would be a duplicate; the
    // formula is kept as a comment line instead. A formula without a keyword in front, as here,
    // still yields "calc".
    QTest::newRow("weighting formula beside details becomes a comment")
        << 0 << 2 << "_refine_ls_weighting_scheme 'w=1/x'\n_refine_ls_weighting_details ?\n"
        << "data_x\n_refine_ls_weighting_scheme calc\n#w=1/x\n\n_refine_ls_weighting_details ?\n"
        << QStringList{"2 REPLACED _refine_ls_weighting_scheme: Changed _refine_ls_weighting_scheme to:\n"
                       " _refine_ls_weighting_scheme calc\n#w=1/x\n"};
    // Nothing follows the keyword, so there is no text to move and the item must not be rewritten
    // or reported.
    QTest::newRow("weighting keyword alone stays") << 0 << 2 << "_refine_ls_weighting_scheme calc\n"
                                                    << "data_x\n_refine_ls_weighting_scheme calc\n"
                                                    << QStringList();
    // The whole original value goes to the details item, keyword included, so the author's wording
    // survives although the type is cut down to "multi-scan".
    QTest::newRow("absorption method with program")
        << 0 << 2 << "_exptl_absorpt_correction_type 'multi-scan SADABS'\n"
        << "data_x\n_exptl_absorpt_correction_type multi-scan\n_exptl_absorpt_process_details\n;\n"
           "multi-scan SADABS\n;\n"
        << QStringList{"2 REPLACED _exptl_absorpt_correction_type: Changed _exptl_absorpt_correction_type to:\n"
                       " _exptl_absorpt_correction_type multi-scan\n_exptl_absorpt_process_details\n;\n"
                       "multi-scan SADABS\n;\n"};
    QTest::newRow("absorption by an old program name")
        << 0 << 2 << "_exptl_absorpt_correction_type 'empirical (DIFABS)'\n_exptl_absorpt_process_details ?\n"
        << "data_x\n_exptl_absorpt_correction_type empirical\n#empirical (DIFABS)\n\n"
           "_exptl_absorpt_process_details ?\n"
        << QStringList{"2 REPLACED _exptl_absorpt_correction_type: Changed _exptl_absorpt_correction_type to:\n"
                       " _exptl_absorpt_correction_type empirical\n#empirical (DIFABS)\n"};
    // The value holds no keyword at all; "psi-scan" is derived from the citation, and the citation
    // itself is kept as a comment.
    QTest::newRow("absorption citing North only")
        << 0 << 2 << "_exptl_absorpt_correction_type 'North et al.'\n_exptl_absorpt_process_details ?\n"
        << "data_x\n_exptl_absorpt_correction_type psi-scan\n#North et al.\n\n_exptl_absorpt_process_details ?\n"
        << QStringList{"2 REPLACED _exptl_absorpt_correction_type: Changed _exptl_absorpt_correction_type to:\n"
                       " _exptl_absorpt_correction_type psi-scan\n#North et al.\n"};
    QTest::newRow("absorption keyword alone stays") << 0 << 2 << "_exptl_absorpt_correction_type numerical\n"
                                                     << "data_x\n_exptl_absorpt_correction_type numerical\n"
                                                     << QStringList();
    // The "<" moves from the value into the item name. The older "esd" spelling of the name leads
    // to the same "su" limit item.
    QTest::newRow("shift limit to its own item")
        << 0 << 2 << "_refine_ls_shift/esd_max <0.001\n" << "data_x\n_refine_ls_shift/su_max_lt 0.001\n"
        << QStringList{"2 REPLACED _refine_ls_shift/esd_max: Changed _refine_ls_shift/esd_max to:\n"
                       " _refine_ls_shift/su_max_lt 0.001\n"};
    QTest::newRow("shift limit beside an empty limit item")
        << 0 << 2 << "_refine_ls_shift/su_max <0.001\n_refine_ls_shift/su_max_lt ?\n"
        << "data_x\n_refine_ls_shift/su_max_lt 0.001\n# _refine_ls_shift/su_max_lt ?\n"
        << QStringList{"2 REPLACED _refine_ls_shift/su_max: Changed _refine_ls_shift/su_max to:\n"
                       " _refine_ls_shift/su_max_lt 0.001\n",
                       "3 REPLACED _refine_ls_shift/su_max_lt: Changed _refine_ls_shift/su_max_lt to:\n"
                       " # _refine_ls_shift/su_max_lt ?\n"};
    // Once the "<" and the blank after it are gone, "0.001 (all)" still contains a blank; without
    // quotes "(all)" would be read as a stray string.
    QTest::newRow("shift limit with a blank") << 0 << 2 << "_refine_ls_shift/su_max '< 0.001 (all)'\n"
                                              << "data_x\n_refine_ls_shift/su_max_lt '0.001 (all)'\n"
                                              << QStringList{"2 REPLACED _refine_ls_shift/su_max: Changed "
                                                             "_refine_ls_shift/su_max to:\n"
                                                             " _refine_ls_shift/su_max_lt '0.001 (all)'\n"};
    // Moving 0.001 would either duplicate the limit item or overwrite 0.002, so both lines stay.
    QTest::newRow("shift limit beside a limit with a value stays")
        << 0 << 2 << "_refine_ls_shift/su_max <0.001\n_refine_ls_shift/su_max_lt 0.002\n"
        << "data_x\n_refine_ls_shift/su_max <0.001\n_refine_ls_shift/su_max_lt 0.002\n" << QStringList();
    // The larger number becomes the upper limit and is written first, the smaller one the lower
    // limit, and the unit is dropped: '423-425 K' gives _lt 425 and _gt 423. One line becomes two,
    // which matters to the line numbers of later reports.
    QTest::newRow("melting range")
        << 0 << 2 << melting << "data_x\n_chemical_melting_point_lt 425\n_chemical_melting_point_gt 423\n"
        << QStringList{"2 REPLACED _chemical_melting_point: Changed _chemical_melting_point to:\n"
                       " _chemical_melting_point_lt 425\n_chemical_melting_point_gt 423\n"};
    // With a limit item already present, both limits share one line and the empty item turns into
    // a comment, so the text keeps its number of lines.
    QTest::newRow("melting range beside an empty lower limit")
        << 0 << 2 << melting + "_chemical_melting_point_gt ?\n"
        << "data_x\n_chemical_melting_point_lt 425 _chemical_melting_point_gt 423\n#_chemical_melting_point_gt ?\n"
        << QStringList{"2 REPLACED _chemical_melting_point: Changed _chemical_melting_point to:\n"
                       " _chemical_melting_point_lt 425 _chemical_melting_point_gt 423\n",
                       "3 REPLACED _chemical_melting_point_gt: Changed _chemical_melting_point_gt to:\n"
                       " #_chemical_melting_point_gt ?\n"};
    QTest::newRow("melting upper limit") << 0 << 2 << "_chemical_melting_point <200\n"
                                         << "data_x\n_chemical_melting_point_lt 200\n"
                                         << QStringList{"2 REPLACED _chemical_melting_point: Changed "
                                                        "_chemical_melting_point to:\n _chemical_melting_point_lt 200\n"};
    // Only the number is carried over: the unit and the note on decomposition do not reach the new
    // item.
    QTest::newRow("melting lower limit with decomposition")
        << 0 << 2 << "_chemical_melting_point '> 573 K (dec.)'\n" << "data_x\n_chemical_melting_point_gt 573\n"
        << QStringList{"2 REPLACED _chemical_melting_point: Changed _chemical_melting_point to:\n"
                       " _chemical_melting_point_gt 573\n"};
    // A single temperature with its unit stays the melting point: written
    // as an upper limit it would say something else.
    QTest::newRow("melting point with a unit") << 0 << 2 << "_chemical_melting_point '453 K'\n"
                                               << "data_x\n_chemical_melting_point 453\n"
                                               << QStringList{"2 REPLACED _chemical_melting_point: Changed "
                                                              "_chemical_melting_point to:\n _chemical_melting_point 453\n"};
    // A limit item that holds a value of its own is never written twice.
    QTest::newRow("melting limit beside a limit with a value")
        << 0 << 2 << "_chemical_melting_point <200\n_chemical_melting_point_lt 190\n"
        << "data_x\n_chemical_melting_point <200\n_chemical_melting_point_lt 190\n" << QStringList();
    // The uncertainty in parentheses belongs to the number, so this value is already in its final
    // form.
    QTest::newRow("plain melting point stays") << 0 << 2 << "_chemical_melting_point 453(2)\n"
                                               << "data_x\n_chemical_melting_point 453(2)\n" << QStringList();
    // A number inside other words is not picked out, since that would turn an estimate into a
    // measured value.
    QTest::newRow("melting point in words stays") << 0 << 2 << "_chemical_melting_point 'about 400'\n"
                                                  << "data_x\n_chemical_melting_point 'about 400'\n" << QStringList();
    // With two values under one name, the pass changes neither, although each alone would become
    // an upper limit.
    QTest::newRow("item given twice is left alone")
        << 0 << 2 << "_chemical_melting_point <200\n_chemical_melting_point <100\n"
        << "data_x\n_chemical_melting_point <200\n_chemical_melting_point <100\n" << QStringList();
}

void ZCifReplacementsTest::pass()
{
    QFETCH(int, readerMode);
    QFETCH(int, passMode);
    QFETCH(QString, body);
    QFETCH(QString, result);
    QFETCH(QStringList, reports);
    QStringList found;
    // The call also fills the list compared below, so it has to come first. QCOMPARE leaves the
    // test when it fails, so the reports of a row are compared only if its text matched.
    QCOMPARE(corrected(readerMode, passMode, body, &found), result);
    QCOMPARE(found, reports);
}

// Every alternative the block holds adds its value, in the table's order,
// and a value given twice counts once.
void ZCifReplacementsTest::alternativesKeepTheirOrder()
{
    // The helper assigns to this list instead of appending, so one variable can serve both calls.
    QStringList reports;
    // The block gives sigma_i first, yet the result is '3\s(F), 2\s(I)': the F part leads because
    // the table lists it first.
    QCOMPARE(corrected(20, 1,
                       "_reflns.observed_criterion ?\n_reflns.observed_criterion_sigma_i 2\n"
                       "_reflns.observed_criterion_sigma_f 3\n",
                       &reports),
             QStringLiteral("data_x\n_reflns.observed_criterion '3\\s(F), 2\\s(I)'\n"
                            "_reflns.observed_criterion_sigma_i 2\n_reflns.observed_criterion_sigma_f 3\n"));
    // Three alternatives give XDS, XDS and SAINT, which join to 'XDS, SAINT'. Section 1 is the
    // second line of the result, after data_x.
    QCOMPARE(corrected(20, 1,
                       "_computing.data_reduction ?\n_computing.pdbx_data_reduction_ds XDS\n"
                       "_computing.ndb_data_reduction_ii XDS\n_computing.rcsb_data_reduction_ii SAINT\n",
                       &reports)
                 .section('\n', 1, 1),
             QStringLiteral("_computing.data_reduction 'XDS, SAINT'"));
}

// A change that shortens its span moves every later change, which still
// lands on its own item.
void ZCifReplacementsTest::laterChangesKeepTheirPlace()
{
    QStringList reports;
    // Both preferred names are one character longer than their aliases, so a position taken before
    // the first rename is one off for the second item. The untouched items _b and _c would show
    // any misplaced cut.
    QCOMPARE(corrected(10, 1,
                       "_vexa_refine_instruction_details x\n_b 1\n_atom_site_symetry_multiplicity 2\n_c 3\n",
                       &reports),
             QStringLiteral("data_x\n_vexa_refine_instructions_details x\n_b 1\n_atom_site_symmetry_multiplicity 2\n"
                            "_c 3\n"));
    // One report for each rename: the untouched items between and after them add none.
    QCOMPARE(reports.size(), 2);
}

void ZCifReplacementsTest::reportLinesMove_data()
{
    QTest::addColumn<QString>("head"); // what stands between the data_ line and the items changed
    // Each report with a line as "level data name: file's line/text's line".
    QTest::addColumn<QStringList>("reports");
    // The weighting scheme adds four lines, which move every report below
    // it in the text; the range adds one below its own line.
    QTest::newRow("the text's lines are the file's")
        << QString()
        << QStringList{"ERROR _cell_length_a: 5/10", "REPLACED _refine_ls_weighting_scheme: 2/2",
                       "REPLACED _chemical_melting_point: 3/7"};
    // The file's lines stay: the pass changed the text, not the file.
    QTest::newRow("an embedded file set aside above")
        << QStringLiteral("_shelx_res_file\n;\nTITL x\nEND\n;\n")
        << QStringList{"ERROR _cell_length_a: 10/12", "REPLACED _refine_ls_weighting_scheme: 7/4",
                       "REPLACED _chemical_melting_point: 8/9"};
}

// Lines that a change adds move the reports of the lines below it in the
// text, the pass's own included, but never a report without a line.
void ZCifReplacementsTest::reportLinesMove()
{
    QFETCH(QString, head);
    QFETCH(QStringList, reports);
    zCifParser parser(0, QString());
    QList<zCifReport> found;
    // The repeated _cell_length_a is there to give the read an error below both changed items, so
    // that it has to take both shifts.
    const QString text = read(&parser,
                              "data_x\n" + head +
                                  "_refine_ls_weighting_scheme 'calc w=1'\n_chemical_melting_point '423-425 K'\n"
                                  "_cell_length_a 5\n_cell_length_a 5\n",
                              &found);
    // The list that already holds the reports of the read is handed over, because the pass must
    // correct their text lines as well as append its own reports.
    parser.processReplacements(text, 2, &found);
    QStringList named;
    for (const zCifReport &report : qAsConst(found)) {
        // A line of -1 marks a report on no particular line; adding a shift to it would make it
        // point at a real one.
        if (report.line < 0)
            QCOMPARE(report.textLine, -1);
        else
            named.append(QStringLiteral("%1 %2: %3/%4")
                             .arg(report.level, report.dataName)
                             .arg(report.line)
                             .arg(report.textLine));
    }
    // The order counts too: the error of the read comes first, although its line is the lowest,
    // and the reports of the pass follow.
    QCOMPARE(named, reports);
}

// Real CIFs come out of the correcting pass as CIFs with the same blocks,
// with no error that the file did not have.
void ZCifReplacementsTest::realFilesReadAgain()
{
    KESTROW_REQUIRE_SHARED_FIXTURES(folder, "cif");
    const QStringList files = QDir(folder).entryList({"*.cif"}, QDir::Files);
    // Without this check an empty folder would let the test pass with nothing tested.
    QVERIFY(!files.isEmpty());
    // Only the level ERROR counts, so the REPLACED reports and warnings do not affect the
    // comparison.
    auto errors = [](const QList<zCifReport> &reports) {
        int count = 0;
        for (const zCifReport &report : reports)
            count += report.level == QLatin1String("ERROR") ? 1 : 0;
        return count;
    };
    for (const QString &name : files) {
        QFile file(QDir(folder).filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString original = QString::fromUtf8(file.readAll());
        zCifParser parser(20, QString());
        QList<zCifReport> reports;
        const QString text = read(&parser, original, &reports);
        const int blocks = parser.blocks.size();
        // This has to be counted before the pass runs, because the pass is given the same list and
        // may add to it.
        const int before = errors(reports);
        const QString corrected = parser.processReplacements(text, 2, &reports);
        // A new parser makes sure that nothing left from the first read can influence how the
        // corrected text is understood.
        zCifParser again(0, QString());
        QList<zCifReport> againReports;
        read(&again, corrected, &againReports);
        // A quote or text field left open by a change could swallow a following block header,
        // which would show here as a missing block. The file name is the message because the loop
        // has no row names to tell the files apart.
        QVERIFY2(again.blocks.size() == blocks, qPrintable(name));
        // Fewer errors are accepted, since a correction may remove one; only an increase means
        // that the pass damaged the text.
        QVERIFY2(errors(againReports) <= before, qPrintable(name));
    }
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the moc output
// has to be included after it.
KESTROW_TEST(ZCifReplacementsTest)
#include "zcifreplacementstest.moc"
