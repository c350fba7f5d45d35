/*
 * Checks how refinement data in CIF text become table rows, R-factor labels and alerts. Most tests
 * build an ExptlFixture from CIF text, call a builder such as getRefinementData() with a mode
 * string like "C" or "B", and then read the rows it left behind rather than the returned HTML. The
 * label tests call RefinementLabels::of() directly, with no CIF at all. Qt Test pairs a slot with
 * the slot of the same name ending in _data and runs it once for each row that slot adds.
 */
#include "exptlfixture.h"

#include "paper/refinementlabels.h"
#include "testrunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

namespace
{

// The refinement rows of a structure refined on F, with the observed
// reflections I > 3 sigma(I) and the goodness of fit under its older name.
const QString refinedOnF = "data_f\n_refine_ls_structure_factor_coef F\n_reflns_threshold_expression I>3sigma(I)\n"
                           "_refine_ls_R_factor_gt 0.0284\n_refine_ls_wR_factor_ref 0.0361\n"
                           "_refine_ls_goodness_of_fit_obs 1.44\n_refine_ls_number_reflns 3319\n";

} // namespace

class ExptlRefinementTest : public QObject
{
    Q_OBJECT

private slots:
    void shiftSuAlert_data();
    void shiftSuAlert();
    void shiftSuRow_data();
    void shiftSuRow();
    void weightingScheme_data();
    void weightingScheme();
    void emptyBlock();
    void restraints_data();
    void restraints();
    void absoluteStructure_data();
    void absoluteStructure();
    void classSummaryAndJana();
    void powderChiSquared_data();
    void powderChiSquared();
    void comparisonPlaceholders_data();
    void comparisonPlaceholders();
    void refinementLabels_data();
    void refinementLabels();
    void refinementFactorsOfTheCif_data();
    void refinementFactorsOfTheCif();
};

// The alert needs a magnitude strictly above 0.1: 0.1 itself stays quiet, while -0.2 raises it as
// 0.2 does. A value with a standard uncertainty counts by its number, so 0.15(3) is taken as 0.15.
// An upper limit such as <0.2 raises nothing.
void ExptlRefinementTest::shiftSuAlert_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("alert");
    QTest::newRow("0.2") << "0.2" << true;
    QTest::newRow("exactly 0.1") << "0.1" << false;
    QTest::newRow("0.15(3)") << "0.15(3)" << true;
    QTest::newRow("-0.2") << "-0.2" << true;
    QTest::newRow("an upper limit") << "<0.2" << false;
}

void ExptlRefinementTest::shiftSuAlert()
{
    QFETCH(QString, value);
    QFETCH(bool, alert);
    ExptlFixture f;
    CifDataItem item;
    item.value = value;
    // The same item is passed twice on purpose: with 0.2 the result is true, yet the count below
    // must be 1, so two offending values still give a single message.
    QCOMPARE(f.exptl.showRefineLsShiftSuMax({item, item}), alert);
    // The log may hold the message with its > escaped for HTML or plain. The two search texts
    // cannot match the same spot, so their sum is the true number of alerts.
    QCOMPARE(f.log().count("ALERT: _refine_ls_shift/su_max &gt; 0.1") +
                 f.log().count("ALERT: _refine_ls_shift/su_max > 0.1"),
             alert ? 1 : 0);
}

// An empty expected text stands for a row that must not appear. 0.2 earns a row of its own in the
// plain table and 0.05 does not.
void ExptlRefinementTest::shiftSuRow_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("large: in the plain table") << "0.2"
                                               << "(\\D/\\s)~max~ = " + itemLink("r", "_refine_ls_shift/su_max", "0.2");
    QTest::newRow("small: left out") << "0.05" << QString();
}

void ExptlRefinementTest::shiftSuRow()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    ExptlFixture f("data_r\n_refine_ls_shift/su_max " + value + "\n");
    f.exptl.getRefinementData(f.block(), "C");
    QCOMPARE(f.row("(\\D/\\s)"), expected);
}

// What counts is a number in front of P: 12.5 makes the scheme heavy, 0.0345 and 0.35 do not, and
// exactly 10 is still not heavy. Two of the rows put a blank before the number, so the blank must
// not hide it.
void ExptlRefinementTest::weightingScheme_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("heavy");
    QTest::newRow("12.5 after a blank") << "w = 1/[(0.0345<i>P</i>)^2^ + 12.5<i>P</i>]" << true;
    QTest::newRow("small coefficients") << "w = 1/[(0.0345<i>P</i>)^2^ + 0.35<i>P</i>]" << false;
    QTest::newRow("exactly 10") << "w = 1/[( 10<i>P</i>)^2^]" << false;
}

void ExptlRefinementTest::weightingScheme()
{
    QFETCH(QString, html);
    QFETCH(bool, heavy);
    // Only html is filled in, since the scheme is judged from the formatted text and not from the
    // raw value.
    CifDataItem item;
    item.html = html;
    QCOMPARE(cifZunaExptl::showWeightingScheme({item}), heavy);
}

// A block without refinement items still gives the full "C" table, with a question mark for what
// is absent. The row positions checked here are fixed, so adding or moving a row in the builder
// means changing these indexes.
void ExptlRefinementTest::emptyBlock()
{
    ExptlFixture f("data_e\n_cell_length_a 5\n");
    const QString table = f.exptl.getRefinementData(f.block(), "C");
    // The tail of a linked placeholder, used below to check that an unknown number takes the
    // plural noun.
    const QString q = "?</A>";
    const QStringList rows = f.rows();
    QCOMPARE(rows.size(), 11);
    QCOMPARE(rows.at(0), "<i>R</i>[<i>F</i>^2^ > 2\\s(<i>F</i>^2^)] = " + itemLink("e", "_refine_ls_R_factor_gt", "?"));
    QVERIFY(rows.at(3).endsWith(q + " reflections") && rows.at(4).endsWith(q + " parameters") &&
            rows.at(5).endsWith(q + " restraints"));
    QVERIFY(rows.at(6).startsWith("\\D\\r~max~ = ") && rows.at(7).startsWith("\\D\\r~min~ = "));
    QVERIFY(rows.at(8).startsWith("Absolute structure:  ") && rows.at(9).startsWith("Absolute structure parameter: ") &&
            rows.at(10).startsWith("Rogers parameter: "));
    // Eleven entries go into six tr elements, so an entry does not get a table row to itself.
    QCOMPARE(table.count("<tr"), 6);

    // The same object has just built eleven rows. With nothing to show in this mode, the call must
    // return no text and also leave none of those earlier rows behind.
    QCOMPARE(f.exptl.getRefinementData(f.block(), "C+-"), QString());
    QVERIFY(f.exptl.sectionRows.isEmpty());
}

// The singular goes with the exact text "1" only. "1." has the same numeric value but takes the
// plural, so the choice rests on the text and not on the number.
void ExptlRefinementTest::restraints_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("noun");
    QTest::newRow("one") << "1"
                         << " restraint";
    QTest::newRow("two") << "2"
                         << " restraints";
    QTest::newRow("one with a decimal point") << "1."
                                              << " restraints";
}

void ExptlRefinementTest::restraints()
{
    QFETCH(QString, value);
    QFETCH(QString, noun);
    ExptlFixture f("data_r\n_refine_ls_number_restraints " + value + "\n_refine_ls_number_constraints " + value + "\n");
    f.exptl.getRefinementData(f.block(), "C+");
    QCOMPARE(f.row("restraint"), itemLink("r", "_refine_ls_number_restraints", value) + noun);
    // noun.replace() changes noun itself, turning " restraints" into " constraints", so this
    // comparison has to come after the one for restraints.
    QCOMPARE(f.row("constraint"), "<!-- sup -->" + itemLink("r", "_refine_ls_number_constraints", value) +
                                      noun.replace("restraint", "constraint"));
}

// Expected are the labels of the rows that may appear, in order; an empty list means that the
// table says nothing about absolute structure.
void ExptlRefinementTest::absoluteStructure_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QStringList>("rows");
    const QString acentric = "_symmetry_space_group_name_H-M 'P 21 21 21'\n";
    // In a centrosymmetric group the rows are dropped, even when the CIF gives a Flack value as
    // the next cases do.
    QTest::newRow("centrosymmetric group") << "_symmetry_space_group_name_H-M 'P 21/c'\n" << QStringList();
    QTest::newRow("centrosymmetric group with a Flack parameter")
        << "_symmetry_space_group_name_H-M 'P 1 21/n 1'\n_refine_ls_abs_structure_details 'Flack (1983)'\n"
           "_refine_ls_abs_structure_Flack 0.02(3)\n"
        << QStringList();
    // A group named by its Hall symbol alone is looked up as well.
    QTest::newRow("centrosymmetric group by its Hall symbol")
        << "_space_group_name_Hall '-P 2ybc'\n_refine_ls_abs_structure_details 'Flack (1983)'\n"
           "_refine_ls_abs_structure_Flack 0.02(3)\n"
        << QStringList();
    // Without a space group the structure is not taken to be centrosymmetric, so the rows stay.
    QTest::newRow("no group") << "_refine_ls_abs_structure_details 'Flack (1983)'\n_refine_ls_abs_structure_Flack 0.1(3)\n"
                              << QStringList{"Absolute structure:  ", "Absolute structure parameter: "};
    QTest::newRow("not determined") << acentric + "_refine_ls_abs_structure_details 'Not determined'\n"
                                    << QStringList();
    // Naming Flack in the details is enough to bring the parameter row, although no Flack value is
    // given.
    QTest::newRow("naming Flack") << acentric + "_refine_ls_abs_structure_details 'Flack (1983)'\n"
                                  << QStringList{"Absolute structure:  ", "Absolute structure parameter: "};
    // When the details name both methods, only the details row is expected, with neither parameter
    // row.
    QTest::newRow("naming both") << acentric + "_refine_ls_abs_structure_details 'Flack and Rogers'\n"
                                 << QStringList{"Absolute structure:  "};
}

void ExptlRefinementTest::absoluteStructure()
{
    QFETCH(QString, items);
    QFETCH(QStringList, rows);
    ExptlFixture f("data_a\n_chemical_formula_sum C6\n" + items);
    f.exptl.appDir = QCoreApplication::applicationDirPath() + '/';
    f.exptl.getSpaceGroups();
    // The record as the block list held it before the crystal data were
    // read, as the HTML preprint hands its copy to all three builders.
    const Cifblock listed = f.block();
    f.exptl.getCrystalData(listed, "C");
    f.exptl.getCollectionData(listed, "C");
    f.exptl.getRefinementData(listed, "C");
    QStringList found;
    for (const QString &row : f.rows()) {
        // Only the label is kept, so the values do not matter here. Because found follows the row
        // order and would hold a repeated row twice, the comparison also catches wrong order and
        // duplicates.
        for (const char *label : {"Absolute structure:  ", "Absolute structure parameter: ", "Rogers parameter: "}) {
            if (row.startsWith(label))
                found.append(label);
        }
    }
    QCOMPARE(found, rows);
    // No lookup marker reaches a message.
    QVERIFY2(!f.log().contains("NOT FOUND"), qPrintable(f.log()));
    // The comparison form keeps its fixed list of items: these three names close it in all the
    // cases above, including the centrosymmetric ones where the table shows no such row.
    f.exptl.getRefinementData(listed, "B");
    QCOMPARE(f.names().mid(f.names().size() - 3),
             (QStringList{"_refine_ls_abs_structure_details", "_refine_ls_abs_structure_Flack",
                          "_refine_ls_abs_structure_Rogers"}));
}

void ExptlRefinementTest::classSummaryAndJana()
{
    ExptlFixture f(paperFixture("exptl-modulated.cif"));
    f.exptl.getCollectionData(f.block(), "C");
    f.exptl.getRefinementData(f.block(), "C");
    // The R line must come first although the collection data were built on the same object just
    // before.
    const QString line = f.exptl.sectionRows.first().html;
    // The refinement program's CIF names no basis: refined on F, over the
    // reflections of its own threshold, the classes' R factors alike.
    QVERIFY2(line.startsWith("<i>R</i>[<i>I</i> > 3\\s(<i>I</i>)] = " +
                             itemLink("modulated", "_refine_ls_R_factor_gt", "0.039") + ", <i>wR</i>(<i>F</i>) = "),
             qPrintable(line));
    // The link opens before the first class and is still open after the main reflections; the
    // closing tag is looked for at the very end of the line.
    QVERIFY(line.contains("; <a href=\"modulated _refine_ls_class_code\" ><i>R</i>[<i>I</i> > 3\\s(<i>I</i>)] = "
                          "0.031, <i>wR</i>(<i>F</i>) = 0.040 (main reflections)<!-- MS -->; "));
    QVERIFY(line.endsWith("(first-order satellites)<!-- MS --></a>")); // the class without values is left out
}

// A plain goodness of fit is shown squared, to three decimals: 2 gives 2 × 2 = 4.000. One with a
// standard uncertainty is not squared but shown as S with its own link.
void ExptlRefinementTest::powderChiSquared_data()
{
    QTest::addColumn<QString>("fit");
    QTest::addColumn<QString>("text");
    QTest::newRow("2") << "2"
                       << "\\c^2^ = 4.000";
    QTest::newRow("with an s.u.") << "1.05(2)"
                                  << "<i>S</i> = <A href=\"powder _refine_ls_goodness_of_fit_all\">1.05";
}

void ExptlRefinementTest::powderChiSquared()
{
    QFETCH(QString, fit);
    QFETCH(QString, text);
    QString cif = paperFixture("exptl-powder.cif");
    // QString::replace() does nothing when the text is not found, so the fixture must keep this
    // item written just so, or the second case would test the fixture's own value.
    cif.replace("_refine_ls_goodness_of_fit_all 2", "_refine_ls_goodness_of_fit_all " + fit);
    ExptlFixture f(cif);
    f.exptl.getRefinementData(f.block(), "C");
    // The row is found by the text and must also begin with it, so a match in the middle of some
    // other row fails.
    QVERIFY2(f.row(text).startsWith(text), qPrintable(f.rows().join("\n")));
    QCOMPARE(f.row(" data points"), itemLink("powder", "_pd_proc_number_of_points", "5500") + " data points");
}

// Lists the items that do not apply to each kind of structure, in the order of the form: powder
// items for a single crystal, and hydrogen, density minimum and absolute structure items for a
// powder without hydrogen.
void ExptlRefinementTest::comparisonPlaceholders_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("placeholders");
    QTest::newRow("single crystal") << "exptl-single.cif"
                                    << QStringList{"_pd_proc_info_excluded_regions", "_pd_proc_ls_profile_function",
                                                   "_pd_proc_ls_background_function", "_pd_proc_ls_pref_orient_corr"};
    QTest::newRow("powder, no hydrogen") << "exptl-powder.cif"
                                         << QStringList{
                                                "_atom_sites_solution_hydrogens", "_refine_ls_hydrogen_treatment",
                                                "_refine_diff_density_min",       "_refine_ls_abs_structure_details",
                                                "_refine_ls_abs_structure_Flack", "_refine_ls_abs_structure_Rogers"};
}

void ExptlRefinementTest::comparisonPlaceholders()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, placeholders);
    ExptlFixture f(paperFixture(fixture));
    // In this mode the result is delivered through sectionRows, and the returned text is empty.
    QCOMPARE(f.allParts("B"), QString());
    QStringList found;
    for (const CifDataItem &item : qAsConst(f.exptl.sectionRows)) {
        // Both fields must hold the marker, so an item with a real value in either of them is not
        // counted as a placeholder.
        if (item.value == "DUMMY" && item.html == "DUMMY")
            found.append(item.dataname);
    }
    QCOMPARE(found, placeholders);
}

// The basis picks the symbol in wR, and the threshold supplies the multiple of sigma and, for a
// basis of F or Inet, the quantity compared. The last flag only changes what is assumed when the
// CIF is silent.
void ExptlRefinementTest::refinementLabels_data()
{
    QTest::addColumn<QString>("basis");
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<bool>("jana");
    QTest::addColumn<QString>("r");
    QTest::addColumn<QString>("wr");
    const QString f2 = "<i>F</i>^2^";
    const QString rF2 = "<i>R</i>[" + f2 + " > 2\\s(" + f2 + ")]";
    const QString wrF2 = "<i>wR</i>(" + f2 + ")";
    const QString wrF = "<i>wR</i>(<i>F</i>)";
    // "?" and the lookup's "NOT FOUND" both count as not given, which leaves F squared and 2
    // sigma.
    QTest::newRow("nothing given") << "?"
                                   << "NOT FOUND" << false << rF2 << wrF2;
    QTest::newRow("F squared, I > 2 sigma(I)") << "Fsqd"
                                               << "I>2\\s(I)" << false << rF2 << wrF2;
    QTest::newRow("F squared, sigma written out") << "Fsqd"
                                                  << ">2sigma(I)" << false << rF2 << wrF2;
    QTest::newRow("F squared, threshold on F squared") << "Fsqd"
                                                       << "F^2^>2.0\\s(F^2^)" << false << rF2 << wrF2;
    QTest::newRow("F squared, I > 3 sigma(I)")
        << "Fsqd"
        << "I > 3\\s(I)" << false << "<i>R</i>[" + f2 + " > 3\\s(" + f2 + ")]" << wrF2;
    QTest::newRow("F, I > 3 sigma(I)") << "F"
                                       << "I>3sigma(I)" << false << "<i>R</i>[<i>I</i> > 3\\s(<i>I</i>)]" << wrF;
    // Trailing zeros go, so 3.00 is printed as 3, and u(I) is read as sigma(I).
    QTest::newRow("F, I > 3.00u(I)") << "F"
                                     << "I>3.00u(I)" << false << "<i>R</i>[<i>I</i> > 3\\s(<i>I</i>)]" << wrF;
    QTest::newRow("F, I > 2/s(I)") << "F"
                                   << "I>2/s(I)" << false << "<i>R</i>[<i>I</i> > 2\\s(<i>I</i>)]" << wrF;
    // Here the threshold's own quantity is kept: F stays F and does not become I.
    QTest::newRow("F, F > 4sig(F)") << "F"
                                    << "F > 4sig(F)" << false << "<i>R</i>[<i>F</i> > 4\\s(<i>F</i>)]" << wrF;
    // The fallback for a basis of F is 2 sigma on I, unlike the 3 sigma on F assumed for JANA
    // below.
    QTest::newRow("F, no threshold") << "F"
                                     << "?" << false << "<i>R</i>[<i>I</i> > 2\\s(<i>I</i>)]" << wrF;
    QTest::newRow("net intensities") << "Inet"
                                     << "I>2\\s(I)" << false << "<i>R</i>[<i>I</i> > 2\\s(<i>I</i>)]"
                                     << "<i>wR</i>(<i>I</i>)";
    // A threshold that cannot be read gives the same labels as one that is absent, not an empty or
    // partial label.
    QTest::newRow("a threshold not understood") << "Fsqd"
                                                << "see text" << false << rF2 << wrF2;
    QTest::newRow("JANA, nothing given") << "?"
                                         << "?" << true << "<i>R</i>[<i>F</i> > 3\\s(<i>F</i>)]" << wrF;
    // What the CIF states wins over the JANA defaults, for the basis as well as for the threshold.
    QTest::newRow("JANA, the CIF's own basis")
        << "Fsqd"
        << "I>3\\s(I)" << true << "<i>R</i>[" + f2 + " > 3\\s(" + f2 + ")]" << wrF2;
}

void ExptlRefinementTest::refinementLabels()
{
    QFETCH(QString, basis);
    QFETCH(QString, threshold);
    QFETCH(bool, jana);
    QFETCH(QString, r);
    QFETCH(QString, wr);
    const RefinementLabels labels = RefinementLabels::of(basis, threshold, jana);
    QCOMPARE(labels.r, r);
    QCOMPARE(labels.wr, wr);
    QCOMPARE(labels.heading(), r + ", " + wr + ", <i>S</i>");
}

// The R line of the table and of the comparison form, and the goodness of
// fit, over CIFs refined on F and one refined on F squared.
void ExptlRefinementTest::refinementFactorsOfTheCif_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("r");
    QTest::addColumn<QString>("wr");
    // Holds the item name and its value with one blank between them; the test splits them again at
    // the first blank.
    QTest::addColumn<QString>("fit");
    const QString rI3 = "<i>R</i>[<i>I</i> > 3\\s(<i>I</i>)] = ";
    const QString wrF = "<i>wR</i>(<i>F</i>) = ";
    QTest::newRow("ours: on F, I > 3sigma(I), S under _obs")
        << refinedOnF << "f" << rI3 << wrF << "_refine_ls_goodness_of_fit_obs 1.44";
    // The two values differ so that the expected 1.44 proves _gt is preferred to _all. The text is
    // copied first because replace() works in place and refinedOnF is a shared constant.
    QTest::newRow("ours: S under _gt and _all")
        << QString(refinedOnF).replace("fit_obs 1.44", "fit_gt 1.44\n_refine_ls_goodness_of_fit_all 1.50") << "f" << rI3
        << wrF << "_refine_ls_goodness_of_fit_gt 1.44";
    QTest::newRow("ours: S only under _all") << QString(refinedOnF).replace("fit_obs", "fit_all") << "f" << rI3 << wrF
                                             << "_refine_ls_goodness_of_fit_all 1.44";
    const QString shared = testrunner::sharedFixtures("cif");
    const auto sharedText = [&shared](const char *name) {
        QFile file(shared + '/' + name);
        // A file that cannot be opened yields empty text. Its case then fails when the named block
        // is not found, rather than passing unnoticed.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    // Without the shared CIFs only the three cases above run; the test is not skipped as a whole.
    if (shared.isEmpty())
        return;
    QTest::newRow("7000063: on F, I>3.00u(I)")
        << sharedText("7000063.cif") << "7000063" << rI3 << wrF << "_refine_ls_goodness_of_fit_ref 1.08";
    QTest::newRow("7105573: on F, I>2/s(I)")
        << sharedText("7105573-no-Z.cif") << "7105573"
        << "<i>R</i>[<i>I</i> > 2\\s(<i>I</i>)] = " << wrF << "_refine_ls_goodness_of_fit_ref 1.23";
    QTest::newRow("1000000: on F squared, S _ref before _all") << sharedText("1000000.cif") << "1000000"
                                                               << "<i>R</i>[<i>F</i>^2^ > 2\\s(<i>F</i>^2^)] = "
                                                               << "<i>wR</i>(<i>F</i>^2^) = "
                                                               << "_refine_ls_goodness_of_fit_ref 1.08";
}

void ExptlRefinementTest::refinementFactorsOfTheCif()
{
    QFETCH(QString, cif);
    QFETCH(QString, block);
    QFETCH(QString, r);
    QFETCH(QString, wr);
    QFETCH(QString, fit);
    const QString fitName = fit.section(' ', 0, 0);
    const QString fitValue = fit.section(' ', 1);
    ExptlFixture f(cif);
    int index = 0;
    // The block is looked up by name, so its position in the CIF does not matter. When no name
    // matches, index ends at the list's size and the check below stops the test before
    // block(index) is reached.
    while (index < f.exptl.datablocks.size() && f.block(index).name != block)
        ++index;
    QVERIFY(index < f.exptl.datablocks.size());
    f.exptl.getRefinementData(f.block(index), "C");
    const QStringList rows = f.rows();
    // The size is tested first because at() must not be called beyond the end; this also covers
    // the access to row 2 below.
    QVERIFY2(rows.size() > 3 && rows.at(0).startsWith(r) && rows.at(1).startsWith(wr), qPrintable(rows.join('\n')));
    QCOMPARE(rows.at(2), "<i>S</i> = " + itemLink(block, fitName, fitValue));
    // The comparison form's one line, which the preprint's table shows.
    f.exptl.getRefinementData(f.block(index), "B");
    // The table spreads R, wR and S over three rows, whereas this form joins them with commas, so
    // the row is found by its R label and must end with S.
    const QString line = f.row(r);
    QVERIFY2(line.contains(", " + wr) && line.endsWith(", <i>S</i> = " + itemLink(block, fitName, fitValue)),
             qPrintable(f.rows().join('\n')));
}

// The class is declared in a .cpp file and not in a header, so the meta-object code that Q_OBJECT
// calls for has to be included from the .moc file below.
KESTROW_TEST(ExptlRefinementTest)
#include "exptlrefinementtest.moc"
