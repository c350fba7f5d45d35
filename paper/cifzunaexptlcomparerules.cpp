/*
 * Decides, row by row, how a table that compares structures presents each CIF item: its label,
 * whether the row appears, and whether a value shared by the columns moves into headnote prose
 * instead. compareRuleRow picks a rule by section and data name, may trim the cells, and keeps
 * offered choices and sentence fragments in the CompareBuild passed to it. Later rows extend or
 * complete fragments left by earlier ones, so the order in which rows arrive shapes the sentences.
 * compareRefinementSentence tidies the refinement text afterwards, clearing placeholders that no
 * row filled.
 */
#include "paper/cifzunaexptl.h"

#include "common/cifstringf.h"
#include "paper/comparebuild.h"

#include <QRegExp>

#include <algorithm>

namespace
{

// Starting label for the R factor rows; it stays in place whenever no heading built from the
// blocks' own labels can be used.
const QString generalHeading = QStringLiteral("<i>R</i> factors and goodness of fit");

// Applies the steps in list order, each to the result of the one before, so an early step can
// create or destroy text that a later one looks for. Matching is case-sensitive and hits every
// occurrence. The text is taken by value, so the caller's string stays as it was.
QString replaced(QString text, const QList<QPair<const char *, const char *>> &steps)
{
    for (const auto &step : steps)
        text.replace(QLatin1String(step.first), QLatin1String(step.second));
    return text;
}

} // namespace

// Returns true when a rule here has settled the row, and false to leave the row to the caller.
// Sections 0 and 1 have their own rules; any other number is treated as refinement. Most headnotes
// grow by appending, so passing the same row twice with one build would repeat its phrase.
bool cifZunaExptl::compareRuleRow(CompareBuild *build, int section, const QString &key, QList<CifDataItem> *row,
                                  QString *label, bool *hidden)
{
    // Null markers, DUMMY and the word "none" all count as no value here. The result is taken
    // before any rule edits the cells.
    const bool allNull = allnullvalues(*row);
    // Says that one value can speak for the whole row. A row with a single column also passes, so
    // with headnotes on, a table of one structure moves its values into prose too.
    const bool common = build->useHeadnotes && allsamevalues(*row);
    // Keeps the cell's markup, links included, so tests on this string can match data names inside
    // link tags as well as visible text. The guard is needed because first() must not be called on
    // an empty list.
    const QString first = row->isEmpty() ? QString() : row->first().html;
    // These two flags are both false for a mixed table, which is why several rules below have a
    // third label.
    const bool allPowder = build->powder == CompareBuild::AllPowder;
    const bool noPowder = build->powder == CompareBuild::NoPowder;
    // Indexing a QStringList does not make it grow, so the build must already hold an entry for
    // every headnote index used below.
    QStringList &notes = build->headnotes;
    // An optional row: offered when some column has a value; shown when chosen.
    auto optional = [&](const QString &supKey, bool offered) {
        // An item is offered once however many rows share its key. Passing false for offered only
        // stops the offer: the row still shows if its key has been selected already.
        if (offered && !allNull && !build->availableSupItems.contains(supKey))
            build->availableSupItems.append(supKey);
        *hidden = allNull || !build->selectedSupItems.contains(supKey);
    };

    if (section == 0) {
        if (key == QLatin1String("_diffrn_radiation_type") || key == QLatin1String("_diffrn_radiation_wavelength") ||
            key == QLatin1String("_pd_proc_wavelength")) {
            *label = QStringLiteral("Radiation type");
            // Radiation can serve as a column head only if it tells the columns apart. The test
            // compares the first cell with the others, not every pair.
            if (!allNull && alluniquevalues(*row))
                build->availableHeaderItems.append(QStringLiteral("Radiation"));
            // Shown as column heads, when chosen, by the row writer.
            *hidden = build->headerItem != QLatin1String("Radiation") && common;
            if (*hidden) {
                // Lowers the capital because the words now stand in mid-sentence, after "with".
                const QString h = replaced(first, {{"Synchr", "synchr"}, {"Neut", "neut"}});
                QString &conditions = notes[CompareBuild::ExperimentConditions];
                // The lookahead skips "radiation_" as found in data names within link tags, so
                // only the word itself counts. If it is there, it need not be added. Otherwise it
                // goes before the wavelength: "Mo, \l = 0.71" becomes "Mo radiation, \l = 0.71".
                // With no wavelength it goes at the end.
                if (first.contains(QRegExp(QStringLiteral("radiation(?!_)"))))
                    conditions += QStringLiteral(" with ") + h + QLatin1Char(' ');
                else if (h.contains(QLatin1String(", \\l =")))
                    conditions += QStringLiteral(" with ") +
                                  QString(h).replace(QStringLiteral(", \\l ="), QStringLiteral(" radiation, \\l ="));
                else
                    conditions += QStringLiteral(" with ") + h + QStringLiteral(" radiation ");
            }
            return true;
        }
        if (key == QLatin1String("_exptl_absorpt_coefficient_mu") || key.startsWith(QLatin1String("_pd_char_atten_coef_mu"))) {
            *label = QStringLiteral("\\m (mm^&minus;1^)");
            bool dummies = true;
            for (const CifDataItem &cell : qAsConst(*row))
                dummies = dummies && cell.value == QLatin1String("DUMMY");
            *hidden = allPowder && dummies;
            return true;
        }
        if (key.startsWith(QLatin1String("_exptl_crystal_size_")) || key.startsWith(QLatin1String("_pd_spec_size_")) ||
            key == QLatin1String("_pd_spec_shape")) {
            *label = noPowder ? QStringLiteral("Crystal size (mm)") : QStringLiteral("Specimen shape, size (mm)");
            *hidden = false;
            return true;
        }
        const bool shape = key.contains(QLatin1String("_exptl_crystal_description"));
        if (shape || key == QLatin1String("_pd_char_particle_morphology")) {
            optional(shape ? QStringLiteral("Crystal_shape") : QStringLiteral("Particle_morphology"), true);
            *label = noPowder ? QStringLiteral("Crystal shape")
                     : allPowder ? QStringLiteral("Particle morphology")
                                 : QStringLiteral("Crystal shape/particle morphology");
            // Only a table without powder data has this label, so the headnote never calls a
            // powder specimen a crystal. The user must also have selected the row, as optional has
            // just cleared hidden.
            if (!*hidden && shape && common && *label == QLatin1String("Crystal shape")) {
                notes[CompareBuild::CrystalDescription] += QStringLiteral("Crystal shape: ") + first.toLower();
                *hidden = true;
            }
            return true;
        }
        if (key == QLatin1String("_pd_char_colour") || key.startsWith(QLatin1String("_exptl_crystal_colour"))) {
            optional(QStringLiteral("Specimen_colour"), true);
            *label = QStringLiteral("Colour");
            // The colour is added in brackets after the shape, as in "Crystal shape: plate
            // (colourless)". It therefore depends on the shape row having come first and gone into
            // the headnote; otherwise the colour remains a table row.
            if (!*hidden && common && !notes.at(CompareBuild::CrystalDescription).isEmpty()) {
                notes[CompareBuild::CrystalDescription] += QStringLiteral(" (") + first.toLower() + QLatin1Char(')');
                *hidden = true;
            }
            return true;
        }
        if (key.contains(QLatin1String("_pd_prep_"))) {
            *label = QStringLiteral("Specimen preparation");
            // Returning before the call to optional also keeps the item from being offered in a
            // table without powder data.
            if (noPowder) {
                *hidden = true;
                return true;
            }
            optional(QStringLiteral("Specimen_preparation"), true);
            if (!*hidden && common) {
                // The steps turn a bare participle into a sentence: "Prepared at 300 K" becomes
                // "The specimen was prepared at 300 K". A text starting in another way goes in
                // unchanged.
                notes[CompareBuild::SpecimenPreparation] =
                    replaced(first, {{"Prepared", "The specimen was prepared"}, {"Cooled", "The specimen was cooled"}});
                *hidden = true;
            }
            return true;
        }
        return false;
    }

    if (section == 1) {
        if (key.startsWith(QLatin1String("_diffrn_measurement_device"))) {
            *label = QStringLiteral("Diffractometer");
            *hidden = !allNull && common;
            if (*hidden)
                notes[CompareBuild::ExperimentConditions] += QStringLiteral(" using a ") + first;
            return true;
        }
        if (key == QLatin1String("_diffrn_measurement_method") || key == QLatin1String("_pd_meas_scan_method")) {
            *label = allPowder || (noPowder && key == QLatin1String("_diffrn_measurement_method"))
                         ? QStringLiteral("Scan method")
                         : QStringLiteral("Data collection method");
            *hidden = false;
            // Only here does the row depend on the user's selection; in the other cases it is
            // always shown.
            if (noPowder && key == QLatin1String("_diffrn_measurement_method")) {
                optional(QStringLiteral("Scan_method"), true);
                if (!*hidden && common) {
                    // This assignment starts the data collection sentence afresh, while the theta
                    // rule below only appends to it. The scan method must come first, or the theta
                    // phrase would be lost.
                    QString &text = notes[CompareBuild::DataCollection];
                    text = QStringLiteral("Data collection used ") + first;
                    // Completes the phrase without doubling the word: "\w" gives "Data collection
                    // used \w scans", while "\w scans" is left alone.
                    if (!first.contains(QLatin1String("scan")))
                        text += QStringLiteral(" scans");
                    *hidden = true;
                }
            }
            return true;
        }
        if (key == QLatin1String("_exptl_absorpt_correction_type") ||
            key == QLatin1String("_exptl_absorpt_process_details")) {
            *label = QStringLiteral("Absorption correction");
            // An absorption row without values still shows if the table has any single-crystal
            // column, and is dropped only for powder tables.
            if (allNull) {
                *hidden = allPowder;
            } else if (common && first.contains(QLatin1String("_exptl_absorpt_process_details"))) {
                // Order matters: line breaks become commas first, and the last step removes the
                // space this can leave before a comma. "Multi-scan <br>details" ends as
                // "Absorption was corrected for by multi-scan methods, details".
                notes[CompareBuild::Absorption] = replaced(
                    first, {{"<br>", ", "},
                            {"\\y scan", "Absorption was corrected for by \\y scan methods"},
                            {"Multi-scan", "Absorption was corrected for by multi-scan methods"},
                            {"Numerical", "Absorption was corrected for by numerical methods"},
                            {"Part of", "Absorption correction was part of"},
                            {"For a", "Absorption correction was for a"},
                            {" ,", ","}});
                *hidden = true;
            } else {
                *hidden = false;
            }
            return true;
        }
        if (key.startsWith(QLatin1String("_reflns_number_")) || key == QLatin1String("_diffrn_reflns_number")) {
            *hidden = allPowder;
            // Matches a link to the observation criterion with its brackets. Capture 0 is the
            // whole piece for the heading; capture 5 is the link text alone.
            QRegExp criterion(QStringLiteral("([\\(\\[]?)(<a [^>]+)(_reflns_threshold_expression|_reflns_observed_"
                                             "criterion)([^\"]*\"\\s*>)(.*)(</a>)([\\)\\]]|$)"),
                              Qt::CaseInsensitive);
            // Shortest matching keeps the link text from running on to a later closing tag in the
            // same cell.
            criterion.setMinimal(true);
            QString shown;
            QStringList criteria;
            for (const CifDataItem &cell : qAsConst(*row)) {
                // Cells that state no criterion are passed over, so they do not prevent a common
                // heading.
                if (criterion.indexIn(cell.html) < 0)
                    continue;
                if (shown.isEmpty())
                    shown = criterion.cap(0);
                // Compares link texts only, so columns whose links differ in target but show the
                // same criterion count as one.
                if (!criteria.contains(criterion.cap(5)))
                    criteria.append(criterion.cap(5));
            }
            // With exactly one distinct criterion it moves to the label and leaves the cells. With
            // two, each cell has to keep its own; with none there is nothing to move.
            if (criteria.size() == 1) {
                *label = QStringLiteral("No. of measured, independent and<br /> observed ") + shown +
                         QStringLiteral(" reflections");
                for (CifDataItem &cell : *row)
                    cell.html.remove(criterion);
            } else {
                *label = QStringLiteral("No. of measured, independent and<br /> observed reflections");
            }
            return true;
        }
        if (key == QLatin1String("_diffrn_reflns_theta_max") || key == QLatin1String("_diffrn_reflns_theta_min")) {
            *hidden = false;
            if (!noPowder) {
                *label = allPowder ? QStringLiteral("2\\q values (\\%)") : QStringLiteral("\\q values (\\%)");
                return true;
            }
            const QRegExp fromMin(QStringLiteral(", \\\\q~min~ =.*$"));
            // Reduces "\q~max~ = 27.5, \q~min~ = 2.1" to "27.5", since the label or the sentence
            // already names the quantity.
            auto thetaMax = [&](QString text) {
                text.remove(QStringLiteral("\\q~max~ = "));
                return text.remove(fromMin);
            };
            if (showThetaMax(*row)) {
                *label = QStringLiteral("\\q~max~ (\\%)");
                for (CifDataItem &cell : *row)
                    cell.html = thetaMax(cell.html);
            } else {
                *label = QStringLiteral("\\q values (\\%)");
                // The full range is shown only on request, whereas the maximum alone is shown
                // without being selected.
                optional(QStringLiteral("Reflection_theta_range"), true);
            }
            QString &collection = notes[CompareBuild::DataCollection];
            // Sameness is tested again instead of reusing common, because the cells may have been
            // trimmed above: columns with equal maxima but different minima now agree. The phrase
            // starts with "and", so it needs an existing data collection sentence.
            if (!*hidden && allsamevalues(*row) && !collection.isEmpty() && build->useHeadnotes) {
                // The string in first was copied before the cells were trimmed, so it must be
                // reduced here as well.
                collection += QStringLiteral(" and \\q~max~ was ") + thetaMax(first) + QStringLiteral("\\%");
                *hidden = true;
            }
            return true;
        }
        if (key.contains(QLatin1String("_2theta_range_")) || key.endsWith(QLatin1String("_2theta_fixed"))) {
            *label = allPowder ? QStringLiteral("2\\q values (\\%)") : QStringLiteral("\\q values (\\%)");
            *hidden = false;
            return true;
        }
        if (key == QLatin1String("_diffrn_sin_theta_over_lambda_max")) {
            *label = QStringLiteral("(sin \\q/\\l)~max~ (\\%A^&minus;1^)");
            const QString supKey = QStringLiteral("sin_theta_over_lambda_max");
            *hidden = allNull;
            if (allNull)
                return true;
            if (!build->availableSupItems.contains(supKey))
                build->availableSupItems.append(supKey);
            // Selects the item by default when the build's flags allow it. This must happen before
            // hidden is worked out from the selection, which is why optional is not used here.
            if (build->supLoopCreated && !build->noSupItems && !build->selectedSupItems.contains(supKey))
                build->selectedSupItems.append(supKey);
            *hidden = !build->selectedSupItems.contains(supKey);
            return true;
        }
        if (key.contains(QLatin1String("_diffrn_standards_"))) {
            // Powder tables settle the row here as hidden; for others neither label nor hidden is
            // touched.
            if (allPowder) {
                *hidden = true;
                return true;
            }
            return false; // the optional row of the table
        }
        return false;
    }

    // Refinement.
    QString &refinement = notes[CompareBuild::Refinement];
    // A count of the refinement: into its placeholder in the headnote text,
    // or appended with the joining words.
    auto count = [&](const QString &placeholder, const QString &joining) {
        // Nulls or differing counts keep the row in the table, and the sentence is left untouched.
        if (allNull || !common) {
            *hidden = false;
            return;
        }
        *hidden = true;
        // The placeholder minus its "XX" supplies the noun: with a value of 120, "XX parameters"
        // becomes "120 parameters". Without a template sentence the result is appended, for
        // example " on 120 parameters".
        if (refinement.contains(placeholder))
            refinement.replace(placeholder, first + placeholder.mid(2));
        else
            refinement += joining + first + placeholder.mid(2);
    };
    if (key == QLatin1String("_refine_ls_structure_factor_coef")) {
        optional(QStringLiteral("Structure_factor_coefficient"), true);
        if (!*hidden && common) {
            // Lays down the template that the count rows fill in. It must come before them, or
            // they would append their own phrases and these placeholders would stay empty.
            refinement += QStringLiteral(" Refinement (XX parameters, XX restraints, XX constraints) was carried out on ") +
                          first;
            *hidden = true;
        }
        return true;
    }
    const bool firstKind = key.startsWith(QLatin1String("_refine_ls_r_factor")) ||
                           key.startsWith(QLatin1String("_refine_ls_wr_factor")) ||
                           key.startsWith(QLatin1String("_refine_ls_goodness_of_fit")) ||
                           key == QLatin1String("_refine_ls_restrained_s_all") ||
                           key == QLatin1String("_refine_ls_restrained_s_obs");
    const bool secondKind = key == QLatin1String("_pd_proc_ls_prof_r_factor") ||
                            key == QLatin1String("_pd_proc_ls_prof_wr_factor") ||
                            key == QLatin1String("_pd_proc_ls_prof_wr_expected") ||
                            key == QLatin1String("_refine_ls_r_i_factor");
    if (firstKind || secondKind) {
        *hidden = false;
        *label = generalHeading;
        // Rows carrying the MS marker keep the general heading and their cell texts as they are.
        if (noPowder && !msDataRow(*row)) {
            // One heading with the bare values when every block labels its
            // R factors alike; each cell keeps its labels when they differ.
            QList<RefinementLabels> labels;
            // One entry per cell in row order, so that index i below pairs a cell with the labels
            // of its own block.
            for (const CifDataItem &cell : qAsConst(*row))
                labels.append(refinementFactors(cell.blockName).labels);
            const bool alike = std::all_of(labels.cbegin(), labels.cend(), [&labels](const RefinementLabels &each) {
                return each.r == labels.first().r && each.wr == labels.first().wr;
            });
            // Rows of the second kind take the first block's heading even when labels differ; the
            // first kind needs them alike. The emptiness test comes first because all_of is true
            // for an empty list, which has no first().
            if (!labels.isEmpty() && (alike || !firstKind)) {
                *label = labels.first().heading();
                for (int i = 0; i < row->size(); ++i) {
                    // Each cell loses its own block's prefixes, not those of the first block, so
                    // the values come out bare even where the labels differ.
                    for (const QString &prefix : {labels.at(i).r + QStringLiteral(" ="),
                                                  labels.at(i).wr + QStringLiteral(" ="), QStringLiteral("<i>S</i> =")})
                        (*row)[i].html.remove(prefix);
                }
            }
        }
        return true;
    }
    if (key == QLatin1String("_refine_ls_number_reflns")) {
        *hidden = allPowder;
        if (noPowder) {
            *label = QStringLiteral("No. of reflections");
            for (CifDataItem &cell : *row)
                cell.html = findreplace(cell.html, QStringLiteral(" reflections"), QString());
        } else {
            *label = QStringLiteral("No. of reflections/data points");
        }
        return true;
    }
    // In a mixed table the label equals the one given to the reflection count above, so both kinds
    // of count read as the same quantity.
    if (key == QLatin1String("_pd_proc_number_of_points") || key == QLatin1String("_pd_meas_number_of_points")) {
        *label = build->powder == CompareBuild::MixedPowder ? QStringLiteral("No. of reflections/data points")
                                                            : QStringLiteral("No. of data points");
        *hidden = false;
        return true;
    }
    if (key == QLatin1String("_refine_ls_number_parameters")) {
        *label = QStringLiteral("No. of parameters");
        count(QStringLiteral("XX parameters"), QStringLiteral(" on "));
        return true;
    }
    if (key == QLatin1String("_refine_ls_number_restraints")) {
        *label = QStringLiteral("No. of restraints");
        const bool selected = build->selectedSupItems.contains(QStringLiteral("Restraints"));
        // Zero restraints everywhere is seldom worth a row, so it is offered as a choice and
        // hidden until selected. Once selected, or with any other value, the row goes on to the
        // common count rule.
        if (allsamevalues(*row) && !row->isEmpty() && row->first().value == QLatin1String("0")) {
            if (!build->availableSupItems.contains(QStringLiteral("Restraints")))
                build->availableSupItems.append(QStringLiteral("Restraints"));
            if (!selected) {
                *hidden = true;
                return true;
            }
        }
        count(QStringLiteral("XX restraints"), QStringLiteral(" with "));
        return true;
    }
    if (key == QLatin1String("_refine_ls_number_constraints")) {
        *label = QStringLiteral("No. of constraints");
        optional(QStringLiteral("Constraints"), true);
        // Unlike the other counts, constraints are optional and cannot open the refinement text:
        // their phrase begins with "and with". If that text is still empty, the row stays in the
        // table.
        if (!*hidden && common && !refinement.isEmpty()) {
            *hidden = true;
            if (refinement.contains(QLatin1String("XX constraints")))
                refinement.replace(QStringLiteral("XX constraints"), first + QStringLiteral(" constraints"));
            else
                refinement += QStringLiteral(" and with ") + first + QStringLiteral(" constraints");
        }
        return true;
    }
    if (key == QLatin1String("_refine_ls_hydrogen_treatment") || key == QLatin1String("_refine_ls_mod_hydrogen_treatment")) {
        *label = QStringLiteral("H-atom treatment");
        *hidden = allNull || common;
        if (!allNull && common) {
            // Each step supplies the missing verb: "H-atom parameters constrained" becomes "H-atom
            // parameters were constrained". A text saying that there are no H atoms is erased. The
            // spaces around it keep the phrase apart from other text in this headnote.
            notes[CompareBuild::HAtoms] += QLatin1Char(' ') +
                                           replaced(first, {{"No H atoms present", ""},
                                                            {"parameters not", "parameters were not"},
                                                            {"parameters refined", "parameters were refined"},
                                                            {"coordinates refined", "coordinates were refined"},
                                                            {"atoms treated", "atoms were treated"},
                                                            {"parameters constrained", "parameters were constrained"}}) +
                                           QLatin1Char(' ');
        }
        return true;
    }
    if (key.startsWith(QLatin1String("_refine_ls_weighting_"))) {
        *label = QStringLiteral("Weighting scheme");
        // When showWeightingScheme returns true, the row needs no selection and is not offered;
        // otherwise the user decides.
        if (showWeightingScheme(*row))
            *hidden = false;
        else
            optional(QStringLiteral("Weighting_scheme"), true);
        if (!*hidden && common) {
            *hidden = true;
            // Either continues the refinement sentence or starts one with its own subject. Counts
            // appended later would land behind the scheme, so their rows belong before this one.
            if (!refinement.isEmpty())
                refinement += QStringLiteral("; the weighting scheme was ") + first;
            else
                refinement = QStringLiteral("The weighting scheme was ") + first;
        }
        return true;
    }
    if (key == QLatin1String("_refine_ls_shift/su_max") || key == QLatin1String("_refine_ls_shift/su_max_lt")) {
        *label = QStringLiteral("(\\D/\\s)~max~");
        // This value has no headnote form: it stays in the table even if all columns agree.
        if (showRefineLsShiftSuMax(*row))
            *hidden = false;
        else
            optional(QStringLiteral("_refine_ls_shift/su_max"), true);
        return true;
    }
    QString &extinction = notes[CompareBuild::Extinction];
    if (key == QLatin1String("_refine_ls_extinction_method") || key == QLatin1String("_refine_ls_extinction_expression")) {
        *label = QStringLiteral("Extinction method");
        optional(QStringLiteral("Extinction_method"), true);
        if (!*hidden && common) {
            // Replaces any earlier extinction text, so the coefficient has to be added after the
            // method.
            extinction = QStringLiteral("Extinction was corrected for using ") + first;
            *hidden = true;
        }
        return true;
    }
    if (key == QLatin1String("_refine_ls_extinction_coef")) {
        *label = QStringLiteral("Extinction coefficient");
        // Shares its key with the method row, so one selection brings in both.
        optional(QStringLiteral("Extinction_method"), true);
        // The phrase begins with a semicolon and needs the method sentence before it; without that
        // sentence the coefficient remains a row.
        if (!*hidden && common && !extinction.isEmpty()) {
            extinction += QStringLiteral("; the extinction coefficient was ") + first;
            *hidden = true;
        }
        return true;
    }
    QString &absolute = notes[CompareBuild::AbsoluteStructure];
    if (key == QLatin1String("_refine_ls_abs_structure_details")) {
        *label = QStringLiteral("Absolute structure");
        *hidden = allPowder || allNull || common;
        if (!allPowder && !allNull && common)
            absolute = QStringLiteral("The absolute structure was obtained using ") + first;
        return true;
    }
    if (key == QLatin1String("_refine_ls_abs_structure_flack") || key == QLatin1String("_refine_ls_abs_structure_rogers")) {
        const bool flack = key.endsWith(QLatin1String("flack"));
        *label = flack ? QStringLiteral("Absolute structure parameter") : QStringLiteral("Rogers parameter");
        *hidden = allPowder || allNull;
        // Without a sentence from the details row there is nothing to continue, so even a shared
        // parameter stays in the table.
        if (!*hidden && common && !absolute.isEmpty()) {
            absolute += (flack ? QStringLiteral("; the absolute structure parameter was ")
                               : QStringLiteral("; the Rogers parameter was ")) +
                        first;
            *hidden = true;
        }
        return true;
    }
    const bool background = key == QLatin1String("_pd_proc_ls_background_function");
    if (background || key == QLatin1String("_pd_proc_ls_profile_function")) {
        *label = background ? QStringLiteral("Background function") : QStringLiteral("Profile function");
        // The background function is not offered from here, yet it shows if its key is already
        // selected. The profile function is both offered and tested.
        optional(background ? QStringLiteral("Background_function") : QStringLiteral("Profile_function"), !background);
        if (!*hidden && common) {
            QString &profile = notes[CompareBuild::Profile];
            // Closes the sentence already there, so either function may come first: " The profile
            // function was A. The background function was B".
            if (!profile.isEmpty())
                profile += QLatin1Char('.');
            profile += (background ? QStringLiteral(" The background function was ")
                                   : QStringLiteral(" The profile function was ")) +
                       first;
            *hidden = true;
        }
        return true;
    }
    // Unknown refinement items leave label, hidden and notes as they were.
    return false;
}

// Works on a copy and returns the finished text. Counts already filled in no longer contain "XX"
// and so survive the clearing.
QString cifZunaExptl::compareRefinementSentence(QString text)
{
    // The first two placeholders take their leading comma with them. Parameters come first inside
    // the brackets and have none, so the comma after them is handled next.
    for (const char *placeholder : {", XX constraints", ", XX restraints", "XX parameters"})
        text.remove(QLatin1String(placeholder));
    // If only restraints were filled in, "(, 5 restraints)" becomes "(5 restraints)"; if nothing
    // was, the empty brackets go in the following step.
    text.replace(QStringLiteral("(, "), QStringLiteral("("));
    text.remove(QStringLiteral("()"));
    text = text.trimmed();
    // Fragments made only of counts lack a subject: "on 120 parameters" becomes "Refinement was on
    // 120 parameters". An empty text also gets the prefix, so it does not come back empty.
    if (!text.contains(QLatin1String("Refinement ")) && !text.contains(QLatin1String("The weighting scheme ")))
        text.prepend(QStringLiteral("Refinement was "));
    return text;
}
