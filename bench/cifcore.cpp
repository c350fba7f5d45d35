// bench_cifcore: the text core's lookups and one replacement on a large CIF
// in the CIF pane's document, the work a preprint build does.
//
//   bench_cifcore
//
// It generates a CIF of about 5 MB with three blocks, shaped like a paper's
// supplementary CIF: a publication block, then two structure blocks, each
// with its experimental items, atom and geometry loops and, at its end, the
// embedded instruction and reflection files. Then it makes 300 getCifData
// calls for the usual publication and experimental data names (some absent,
// some under alternative names, as a preprint build makes them) and times
// replaceCifItem in each block. A second layout puts all the reflection data
// in the last block. The block list made on opening comes first, as in the
// main window; it takes the text core's snapshot of the text, which the
// lookups then read and each replacement brings up to date.
// Targets: 300 lookups under 40 ms in total, one replacement under 2 ms.
// Every lookup must find the value the CIF holds under the name or its
// alternative, or none for an item left out; every replacement must read
// back in its block, and leave the other blocks as they were.

#include "benchreport.h"

#include "core/cifcore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <cstdio>

namespace
{

// Reflection lines in the structure blocks of the two layouts: spread over
// both blocks (the usual case of two structures, each with its embedded
// files), or all in the last block.
const int spreadReflections = 86000; // about 2.5 MB in each structure block
const int lastReflections = 175000;  // about 5 MB in the last block

struct Lookup {
    QString name;
    QString alternative;
};

const QList<Lookup> publicationLookups{{"_publ_contact_author_name", ""},
                                       {"_publ_contact_author_address", ""},
                                       {"_publ_contact_author_email", ""},
                                       {"_publ_contact_author_phone", ""},
                                       {"_publ_contact_author_fax", ""},
                                       {"_publ_requested_journal", ""},
                                       {"_publ_requested_category", ""},
                                       {"_publ_section_title", ""},
                                       {"_publ_section_title_footnote", ""},
                                       {"_publ_section_synopsis", ""},
                                       {"_publ_section_abstract", ""},
                                       {"_publ_section_keywords", ""},
                                       {"_publ_section_comment", ""},
                                       {"_publ_section_introduction", ""},
                                       {"_publ_section_experimental", ""},
                                       {"_publ_section_exptl_prep", ""},
                                       {"_publ_section_exptl_refinement", ""},
                                       {"_publ_section_exptl_solution", ""},
                                       {"_publ_section_discussion", ""},
                                       {"_publ_section_acknowledgements", ""},
                                       {"_publ_section_references", ""},
                                       {"_publ_section_related_literature", ""},
                                       {"_publ_section_figure_captions", ""},
                                       {"_publ_section_table_legends", ""},
                                       {"_publ_author_name", ""},
                                       {"_publ_author_address", ""},
                                       {"_publ_author_footnote", ""},
                                       {"_publ_contact_letter", ""},
                                       {"_publ_manuscript_text", ""},
                                       {"_journal_coeditor_code", ""}};

const QList<Lookup> experimentalLookups{{"_chemical_name_systematic", ""},
                                        {"_chemical_name_common", ""},
                                        {"_chemical_formula_moiety", ""},
                                        {"_chemical_formula_sum", ""},
                                        {"_chemical_formula_weight", ""},
                                        {"_chemical_melting_point", ""},
                                        {"_space_group_crystal_system", "_symmetry_cell_setting"},
                                        {"_space_group_name_H-M_alt", "_symmetry_space_group_name_H-M"},
                                        {"_space_group_name_Hall", "_symmetry_space_group_name_Hall"},
                                        {"_cell_length_a", ""},
                                        {"_cell_length_b", ""},
                                        {"_cell_length_c", ""},
                                        {"_cell_angle_alpha", ""},
                                        {"_cell_angle_beta", ""},
                                        {"_cell_angle_gamma", ""},
                                        {"_cell_volume", ""},
                                        {"_cell_formula_units_Z", ""},
                                        {"_cell_measurement_temperature", ""},
                                        {"_cell_measurement_reflns_used", ""},
                                        {"_cell_measurement_theta_min", ""},
                                        {"_cell_measurement_theta_max", ""},
                                        {"_exptl_crystal_description", ""},
                                        {"_exptl_crystal_colour", ""},
                                        {"_exptl_crystal_size_max", ""},
                                        {"_exptl_crystal_size_mid", ""},
                                        {"_exptl_crystal_size_min", ""},
                                        {"_exptl_crystal_density_diffrn", ""},
                                        {"_exptl_crystal_F_000", ""},
                                        {"_exptl_absorpt_coefficient_mu", ""},
                                        {"_exptl_absorpt_correction_type", ""},
                                        {"_exptl_absorpt_correction_T_min", ""},
                                        {"_exptl_absorpt_correction_T_max", ""},
                                        {"_exptl_absorpt_process_details", ""},
                                        {"_exptl_special_details", ""},
                                        {"_diffrn_ambient_temperature", ""},
                                        {"_diffrn_radiation_wavelength", ""},
                                        {"_diffrn_radiation_type", ""},
                                        {"_diffrn_source", ""},
                                        {"_diffrn_measurement_device_type", ""},
                                        {"_diffrn_measurement_method", ""},
                                        {"_diffrn_detector_area_resol_mean", ""},
                                        {"_diffrn_reflns_number", ""},
                                        {"_diffrn_reflns_av_R_equivalents", ""},
                                        {"_diffrn_reflns_theta_min", ""},
                                        {"_diffrn_reflns_theta_max", ""},
                                        {"_diffrn_reflns_limit_h_min", ""},
                                        {"_diffrn_reflns_limit_h_max", ""},
                                        {"_diffrn_standards_number", ""},
                                        {"_diffrn_standards_interval_count", ""},
                                        {"_diffrn_standards_decay_%", ""},
                                        {"_reflns_number_total", ""},
                                        {"_reflns_number_gt", ""},
                                        {"_reflns_threshold_expression", ""},
                                        {"_refine_ls_structure_factor_coef", ""},
                                        {"_refine_ls_R_factor_gt", ""},
                                        {"_refine_ls_wR_factor_ref", ""},
                                        {"_refine_ls_goodness_of_fit_ref", ""},
                                        {"_refine_ls_number_reflns", ""},
                                        {"_refine_ls_number_parameters", ""},
                                        {"_refine_ls_number_restraints", ""},
                                        {"_refine_ls_hydrogen_treatment", ""},
                                        {"_refine_ls_weighting_details", ""},
                                        {"_refine_ls_shift/su_max", "_refine_ls_shift/esd_max"},
                                        {"_refine_diff_density_max", ""},
                                        {"_refine_diff_density_min", ""},
                                        {"_refine_ls_extinction_method", ""},
                                        {"_refine_ls_abs_structure_details", ""},
                                        {"_refine_ls_abs_structure_Flack", ""},
                                        {"_refine_special_details", ""},
                                        {"_computing_data_collection", ""},
                                        {"_computing_cell_refinement", ""},
                                        {"_computing_data_reduction", ""},
                                        {"_computing_structure_solution", ""},
                                        {"_computing_structure_refinement", ""},
                                        {"_computing_molecular_graphics", ""},
                                        {"_computing_publication_material", ""},
                                        {"_geom_special_details", ""},
                                        {"_atom_sites_solution_primary", ""},
                                        {"_atom_sites_solution_hydrogens", ""}};

// What the CIF holds: the value written under each name, by block and name.
using Written = QHash<QPair<QString, QString>, QString>;

// The items a refinement program writes, in its order; a few of those looked
// up are left out, as real files leave them out.
QString experimentalItems(int structure, Written *written)
{
    const QString block = QStringLiteral("s%1").arg(structure);
    QString text;
    int i = 0;
    for (const Lookup &lookup : experimentalLookups) {
        ++i;
        if (i % 9 == 4)
            continue; // absent from the file
        const QString name = lookup.alternative.isEmpty() || i % 2 ? lookup.name : lookup.alternative;
        const QString value =
            name.endsWith(QLatin1String("details"))
                ? QStringLiteral("Details of structure %1, given in\n a few lines of text.").arg(structure)
                : QStringLiteral("%1.%2(3)").arg(structure * 10 + i).arg(i % 7);
        (*written)[{block, lookup.name}] = value;
        if (value.contains(QLatin1Char('\n')))
            text += name + QStringLiteral("\n;\n ") + value + QStringLiteral("\n;\n");
        else
            text += name + QLatin1Char(' ') + value + QLatin1Char('\n');
    }
    return text;
}

QString structureBlock(int structure, int reflectionLines, Written *written)
{
    QString text = QStringLiteral("data_s%1\n").arg(structure);
    text += experimentalItems(structure, written);
    text += QStringLiteral("loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
                           "_atom_site_fract_z\n_atom_site_U_iso_or_equiv\n");
    for (int a = 0; a < 60; ++a)
        text += QStringLiteral("C%1 C 0.%2(3) 0.%3(3) 0.%4(3) 0.0%5(2)\n")
                    .arg(a)
                    .arg(1000 + a * 13)
                    .arg(2000 + a * 7)
                    .arg(3000 + a * 11)
                    .arg(10 + a % 50);
    text += QStringLiteral("loop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n_geom_bond_distance\n"
                           "_geom_bond_publ_flag\n");
    for (int b = 0; b < 70; ++b)
        text += QStringLiteral("C%1 C%2 1.%3(3) ?\n").arg(b % 60).arg((b + 1) % 60).arg(380 + b);
    text += QStringLiteral("_shelx_res_file\n;\n");
    for (int r = 0; r < 600; ++r)
        text += QStringLiteral("C%1   1   0.%2   0.%3   0.%4  11.00000   0.03000\n")
                    .arg(r % 60)
                    .arg(10000 + r)
                    .arg(20000 + r)
                    .arg(30000 + r);
    text += QStringLiteral(";\n_shelx_hkl_file\n;\n");
    for (int h = 0; h < reflectionLines; ++h)
        text += QStringLiteral("%1%2%3%4%5\n")
                    .arg(h % 41 - 20, 4)
                    .arg(h % 23 - 11, 4)
                    .arg(h % 17 - 8, 4)
                    .arg(h % 9973 * 0.37, 8, 'f', 2)
                    .arg(h % 97 * 0.11 + 1, 8, 'f', 2);
    text += QStringLiteral(";\n");
    return text;
}

QString benchCif(int firstReflections, int secondReflections, Written *written)
{
    QString text = QStringLiteral("data_global\n");
    int i = 0;
    for (const Lookup &lookup : publicationLookups) {
        if (++i % 6 == 0)
            continue;
        if (lookup.name.startsWith(QLatin1String("_publ_author_")))
            continue;
        const QString value = QStringLiteral("Text of %1,\n over two lines.").arg(lookup.name);
        (*written)[{QStringLiteral("global"), lookup.name}] = value;
        text += lookup.name + QStringLiteral("\n;\n ") + value + QStringLiteral("\n;\n");
    }
    text += QStringLiteral("loop_\n_publ_author_name\n_publ_author_address\n");
    QStringList names;
    QStringList addresses;
    for (int a = 0; a < 6; ++a) {
        names << QStringLiteral("Author %1, A.").arg(a);
        addresses << QStringLiteral("Department %1\nUniversity").arg(a);
        text +=
            QLatin1Char('\'') + names.last() + QStringLiteral("'\n;\n") + addresses.last() + QStringLiteral("\n;\n");
    }
    // A looped item's values, joined as the lookups ask (join mode 1).
    (*written)[{QStringLiteral("global"), QStringLiteral("_publ_author_name")}] = names.join(QStringLiteral(", "));
    (*written)[{QStringLiteral("global"), QStringLiteral("_publ_author_address")}] =
        addresses.join(QStringLiteral(", "));
    return text + structureBlock(1, firstReflections, written) + structureBlock(2, secondReflections, written);
}

double milliseconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Runs the lookups and replacements on one layout.
void runLayout(BenchReport &report, const QString &title, int firstReflections, int secondReflections)
{
    QWidget owner;
    QTextDocument document;
    // Only a document with a layout reports where it changed, as the CIF
    // pane's does. The plain-text layout lays out nothing ahead, so the
    // figures are the text core's own; a QTextEdit's layout adds its own
    // time to every edit of a large text, whoever makes it.
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    Written written;
    const QString text = benchCif(firstReflections, secondReflections, &written);
    document.setPlainText(text);
    cifCore core(&owner);
    core.setTextEdit(&document);
    // The block list the main window makes on opening takes the text core's
    // snapshot of the text; the lookups then read that.
    QElapsedTimer listing;
    listing.start();
    core.datablocks = core.getDatablocks();
    const double listingTime = milliseconds(listing);
    QElapsedTimer copy;
    copy.start();
    const int copied = document.toRawText().size();
    std::printf("\n%s\nCIF: %.2f MB, %d lines, %d blocks; one copy of its whole text takes %.1f ms\n",
                qPrintable(title), text.size() / 1e6, document.blockCount(), int(core.datablocks.size()),
                milliseconds(copy));
    std::printf("block list on opening (takes the snapshot): %.1f ms\n", listingTime);
    Q_UNUSED(copied)

    // 300 lookups: the publication block's items twice (the preprint and its
    // check ask again), then the experimental items of each structure block.
    QList<QPair<QString, Lookup>> lookups;
    for (int pass = 0; pass < 2; ++pass) {
        for (const Lookup &lookup : publicationLookups)
            lookups.append({QStringLiteral("global"), lookup});
    }
    for (const QString &block : {QStringLiteral("s1"), QStringLiteral("s2")}) {
        for (const Lookup &lookup : experimentalLookups)
            lookups.append({block, lookup});
    }
    while (lookups.size() < 300)
        lookups.append({QStringLiteral("s2"), experimentalLookups.at(lookups.size() % experimentalLookups.size())});
    lookups = lookups.mid(0, 300);

    // The value found, or "NOT FOUND", against what the CIF holds.
    int found = 0;
    QStringList wrong;
    const auto verify = [&](const QPair<QString, Lookup> &lookup, const CifDataItem &item) {
        const QString expected = written.value({lookup.first, lookup.second.name}, QStringLiteral("NOT FOUND"));
        found += item.value != QLatin1String("NOT FOUND");
        if (item.value != expected && wrong.size() < 3)
            wrong << QStringLiteral("%1 %2: %3").arg(lookup.first, lookup.second.name, item.value.left(40));
    };
    QHash<QString, double> perBlock;
    QHash<QString, int> callsPerBlock;
    QElapsedTimer total;
    total.start();
    QList<CifDataItem> items;
    for (const auto &lookup : qAsConst(lookups)) {
        QElapsedTimer one;
        one.start();
        items << core.getCifData(lookup.first, lookup.second.name, lookup.second.alternative, QString(), 1, 0, 1);
        perBlock[lookup.first] += milliseconds(one);
        ++callsPerBlock[lookup.first];
    }
    const double lookupTime = milliseconds(total);
    for (int k = 0; k < lookups.size(); ++k)
        verify(lookups.at(k), items.at(k));
    for (const QString &block : {QStringLiteral("global"), QStringLiteral("s1"), QStringLiteral("s2")})
        std::printf("  block %-6s %3d calls %8.1f ms\n", qPrintable(block), callsPerBlock.value(block),
                    perBlock.value(block));
    report.check(title + QStringLiteral(": every lookup finds the value the CIF holds, or none"), wrong.isEmpty(),
                 wrong.isEmpty()
                     ? QStringLiteral("%1 of %2 found, the others left out of the CIF").arg(found).arg(lookups.size())
                     : wrong.join(QStringLiteral("; ")));
    report.atMost(title + QStringLiteral(": 300 getCifData calls"), lookupTime, 40, "ms");

    // The same calls when no block list came first: the first call takes
    // the snapshot.
    core.setTextSnapshotEnabled(false);
    core.setTextSnapshotEnabled(true);
    found = 0;
    wrong.clear();
    QElapsedTimer fresh;
    fresh.start();
    items.clear();
    for (const auto &lookup : qAsConst(lookups))
        items << core.getCifData(lookup.first, lookup.second.name, lookup.second.alternative, QString(), 1, 0, 1);
    const double freshTime = milliseconds(fresh);
    for (int k = 0; k < lookups.size(); ++k)
        verify(lookups.at(k), items.at(k));
    report.check(title + QStringLiteral(": the same from a new snapshot"), wrong.isEmpty(),
                 wrong.isEmpty() ? QStringLiteral("%1 found").arg(found) : wrong.join(QStringLiteral("; ")));
    report.atMost(title + QStringLiteral(": the same 300 calls taking the snapshot first"), freshTime, 40, "ms");

    const QList<QPair<QString, QString>> replacements{
        {"global", "_publ_section_title"}, {"s1", "_refine_special_details"}, {"s2", "_cell_measurement_temperature"}};
    const QString newValue = QStringLiteral("A new value for the paper");
    double worst = 0;
    QStringList notWritten;
    for (const auto &replacement : replacements) {
        QTextCursor cursor;
        QElapsedTimer one;
        one.start();
        core.replaceCifItem(replacement.first, replacement.second, newValue, QString(), &cursor);
        const double time = milliseconds(one);
        worst = qMax(worst, time);
        written[replacement] = newValue;
        std::printf("replaceCifItem %s in %s: %.2f ms\n", qPrintable(replacement.second), qPrintable(replacement.first),
                    time);
    }
    // Each new value in its block; the same names in the other blocks keep
    // theirs.
    for (const QString &block : {QStringLiteral("global"), QStringLiteral("s1"), QStringLiteral("s2")}) {
        for (const auto &replacement : replacements) {
            const QString expected = written.value({block, replacement.second}, QStringLiteral("NOT FOUND"));
            const QString value = core.getCifData(block, replacement.second, QString(), QString(), 1, 0, 1).value;
            if (value != expected)
                notWritten << QStringLiteral("%1 %2: %3").arg(block, replacement.second, value.left(40));
        }
    }
    report.check(title + QStringLiteral(": each replacement reads back in its block, the other blocks unchanged"),
                 notWritten.isEmpty(),
                 notWritten.isEmpty() ? QStringLiteral("3 replaced, 6 kept") : notWritten.join(QStringLiteral("; ")));
    report.atMost(title + QStringLiteral(": the slowest replacement"), worst, 2, "ms");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchReport report;
    runLayout(report, QStringLiteral("reflection files in both structure blocks"), spreadReflections,
              spreadReflections);
    runLayout(report, QStringLiteral("reflection file in the last block only"), 0, lastReflections);
    return report.exitCode();
}
