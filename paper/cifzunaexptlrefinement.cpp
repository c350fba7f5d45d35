/*
 * Builds the refinement section of the experimental table: R factors, counts, weighting, residual
 * density, extinction and absolute structure. getRefinementData combines the caller's block with
 * the layer's stored record, empties the shared sectionRows list and fills it in display order,
 * with separate paths for powder and single-crystal blocks. For the comparison code B each path
 * puts placeholders where the other has rows of its own, so a row added on one side needs a
 * counterpart on the other. Code C returns a finished table; other codes return an empty string
 * and leave their rows in sectionRows.
 */
#include "paper/cifzunaexptl.h"

#include "common/cifblock.h"
#include "common/cifloop.h"
#include "paper/exptlcode.h"

#include <QRegExp>
#include <QStringList>

namespace
{

// Put in front of labels of rows that depend on the extended setting, as in the crystal-data
// section.
const QString sup = QStringLiteral("<!-- sup -->");

QString withoutSu(const QString &value)
{
    QString bare = value;
    return bare.remove(QRegExp(QStringLiteral("\\(\\d+\\)"))).trimmed();
}

// The count with its noun, singular only for a value of exactly "1".
QString counted(const CifDataItem &item, const QString &noun)
{
    // The noun is chosen from the plain value because the display text may carry a link around the
    // number.
    return item.html + QLatin1Char(' ') + noun + (item.value == QLatin1String("1") ? QString() : QStringLiteral("s"));
}

} // namespace

// This clears the same sectionRows that the crystal-data section fills, so a caller that wants
// those rows must take them before calling here.
QString cifZunaExptl::getRefinementData(const Cifblock &block, const QString &journalCode)
{
    const ExptlCode code(journalCode);
    // The crystal-data table records the block's hydrogen flag and space
    // group on the layer's own record of the block; a caller's copy taken
    // before that table ran has neither.
    Cifblock record = block;
    // If the layer holds no record under this name, the flag and space group of the passed block
    // stand.
    if (const Cifblock *stored = blockRecord(block.name)) {
        record.hasHydrogen = stored->hasHydrogen;
        record.spaceGroup = stored->spaceGroup;
    }
    const QString name = record.name;
    sectionRows.clear();
    // Codes other than "C" and "B" make rows without labels and without the
    // rows that need the extended table, the comparison form or the tests.
    const bool other = !code.isC() && !code.isB();

    if (code.extended()) {
        CifDataItem item = exptlItem(name, QStringLiteral("_refine_ls_structure_factor_coef"));
        if (code.takenCore(item)) {
            if (code.isC())
                item.html = sup + QStringLiteral("Refinement on ") + item.html;
            sectionRows.append(item);
        }
        labelledRow(name, QStringLiteral("_refine_ls_matrix_type"), sup + QStringLiteral("Least-squares matrix: "),
                    code);
    }

    // Looked up once so that the class summary and the R-factor rows use the same labels for R and
    // wR.
    const RefinementFactors factors = refinementFactors(name);
    const QString classSummary = refinementClassSummary(name, factors.labels);
    if (record.powder)
        powderRFactorRows(name, classSummary, factors.fit, code);
    else
        crystalRFactorRows(name, classSummary, factors, code);

    CifDataItem item = exptlItem(name, QStringLiteral("_refine_ls_number_parameters"));
    if (code.takenCore(item)) {
        if (code.isC())
            item.html += QStringLiteral(" parameters");
        sectionRows.append(item);
    }
    item = exptlItem(name, QStringLiteral("_refine_ls_number_restraints"));
    if (code.taken(item)) {
        if (code.isC())
            item.html = counted(item, QStringLiteral("restraint"));
        sectionRows.append(item);
    }

    if (code.extended()) {
        item = exptlItem(name, QStringLiteral("_refine_ls_number_constraints"));
        if (code.taken(item)) {
            if (code.isC())
                item.html = sup + counted(item, QStringLiteral("constraint"));
            sectionRows.append(item);
        }
        labelledRow(name, QStringLiteral("_atom_sites_solution_primary"),
                    sup + QStringLiteral("Primary atom site location: "), code);
        labelledRow(name, QStringLiteral("_atom_sites_solution_secondary"),
                    sup + QStringLiteral("Secondary atom site location: "), code);
    }

    if (record.hasHydrogen) {
        if (code.extended()) {
            labelledRow(name, QStringLiteral("_atom_sites_solution_hydrogens"),
                        sup + QStringLiteral("Hydrogen site location: "), code);
        }
        item = exptlItem(name, QStringLiteral("_refine_ls_hydrogen_treatment"),
                         QStringLiteral("_refine_ls_mod_hydrogen_treatment"));
        // The treatment row is judged by its display text, and a code that shows null rows gets it
        // even when that text is null.
        if (code.showNullRows || !nullvalue(item.html))
            sectionRows.append(item);
    } else if (code.isB()) {
        // One placeholder for the hydrogen site location and one for the treatment, in the order
        // of the branch above.
        sectionRows.append(placeholder(name, QStringLiteral("_atom_sites_solution_hydrogens")));
        sectionRows.append(placeholder(name, QStringLiteral("_refine_ls_hydrogen_treatment")));
    }

    if (!other)
        weightingRows(name, code);

    // Largest shift/s.u.
    item = exptlItem(name, QStringLiteral("_refine_ls_shift/su_max"), QStringLiteral("_refine_ls_shift/su_max_lt"));
    if (code.isC()) {
        // The check comes first because it also logs the alert. With the operands swapped, a table
        // with extended rows would skip the call and a shift above 0.1 would go unreported.
        if (showRefineLsShiftSuMax({item}) || code.extendedRows) {
            if (code.takenCore(item)) {
                // A value given as an upper limit brings its own "<" sign, so the equals sign is
                // added only to a plain one: 0.15 reads "= 0.15". The marker is left out of a row
                // shown only because the shift is large.
                item.html = (code.extendedRows ? sup : QString()) + QStringLiteral("(\\D/\\s)~max~ ") +
                            (item.html.contains(QLatin1String("&lt; ")) ? QString() : QStringLiteral("= ")) + item.html;
                sectionRows.append(item);
            }
        }
    } else if (code.isB()) {
        // Added even when the value is null, so that the column keeps its length.
        sectionRows.append(item);
    }

    // Residual density.
    if (record.powder) {
        // The comparison form joins both densities in one row under the density_min name, so a
        // powder block holds that row with a single placeholder.
        if (code.isB())
            sectionRows.append(placeholder(name, QStringLiteral("_refine_diff_density_min")));
    } else {
        QString line;
        item = exptlItem(name, QStringLiteral("_refine_diff_density_max"));
        if (code.taken(item)) {
            if (code.isC()) {
                item.html = QStringLiteral("\\D\\r~max~ = ") + item.html + QStringLiteral(" e \\%A^&minus;3^");
                sectionRows.append(item);
            } else {
                line = item.html;
            }
        }
        item = exptlItem(name, QStringLiteral("_refine_diff_density_min"));
        if (code.taken(item)) {
            if (code.isC()) {
                item.html = QStringLiteral("\\D\\r~min~ = ") + item.html + QStringLiteral(" e \\%A^&minus;3^");
                sectionRows.append(item);
            } else {
                // The maximum is already in the line, so 0.35 and -0.28 come out as "0.35, -0.28".
                line += QStringLiteral(", ") + item.html;
            }
        }
        if (code.isB()) {
            item.html = line;
            sectionRows.append(item);
        }
    }

    // Extinction.
    if (code.extended()) {
        CifDataItem method = exptlItem(name, QStringLiteral("_refine_ls_extinction_method"));
        static const QRegExp none(QStringLiteral("\\bNONE|\\bNA|\\bN/A|\\bNOT\\s+APPLICABLE|\\bNOT\\s+APPLIED|\\?"));
        // A method such as "none" or "not applied" says that no correction was made. Turning it
        // into "?" makes the test that follows treat it as an unknown value instead of printing it
        // as a method.
        if (none.indexIn(method.value.toUpper()) >= 0)
            method.value = QStringLiteral("?");
        if (code.taken(method)) {
            QString text = (code.isC() ? sup + QStringLiteral("Extinction correction: ") : QString()) + method.html;
            // The row takes the item of the expression but begins with the method; the expression
            // is appended only when it has a value. The coefficient is looked at only in this
            // branch, so it does not appear without a method.
            CifDataItem expression = exptlItem(name, QStringLiteral("_refine_ls_extinction_expression"));
            if (!nullvalue(expression.value))
                text += QStringLiteral(", ") + expression.html;
            expression.html = text;
            sectionRows.append(expression);
            labelledRow(name, QStringLiteral("_refine_ls_extinction_coef"),
                        sup + QStringLiteral("Extinction coefficient: "), code);
        }
    }

    if (record.powder) {
        if (code.extended()) {
            labelledRow(name, QStringLiteral("_pd_proc_ls_background_function"),
                        sup + QStringLiteral("Background function: "), code);
            labelledRow(name, QStringLiteral("_pd_proc_ls_pref_orient_corr"),
                        sup + QStringLiteral("Preferred orientation correction: "), code);
        }
        if (code.isB()) {
            // A single-crystal block has its absolute-structure rows here, after two placeholders
            // for the powder rows above. Both kinds of block therefore run through background,
            // preferred orientation, details and the two parameters in the same order.
            for (const char *dummy : {"_refine_ls_abs_structure_details", "_refine_ls_abs_structure_Flack",
                                      "_refine_ls_abs_structure_Rogers"})
                sectionRows.append(placeholder(name, QLatin1String(dummy)));
        }
    } else {
        absoluteStructureRows(record, code);
    }
    return code.isC() ? exptlTable(sectionRows) : QString();
}

// Chooses the labels from the structure-factor coefficient, the threshold expression and whether
// JANA did the refinement, then the goodness of fit from the first listed name that has a value.
// The order of goodnessOfFitNames is thus the order of preference, and the list must not be empty.
cifZunaExptl::RefinementFactors cifZunaExptl::refinementFactors(const QString &block)
{
    RefinementFactors factors;
    const bool jana =
        exptlItem(block, QStringLiteral("_computing_structure_refinement")).value.contains(QLatin1String("JANA"));
    factors.labels = RefinementLabels::of(
        exptlItem(block, QStringLiteral("_refine_ls_structure_factor_coef")).value,
        exptlItem(block, QStringLiteral("_reflns_threshold_expression"), QStringLiteral("_reflns_observed_criterion"))
            .value,
        jana);
    const QStringList &names = RefinementLabels::goodnessOfFitNames();
    for (const QString &name : names) {
        factors.fit = exptlItem(block, name);
        if (!nullvalue(factors.fit.value))
            return factors;
    }
    // None given: the row asks for the first.
    factors.fit = exptlItem(block, names.first());
    return factors;
}

// Gives one linked phrase for the R factors of all reflection classes, or an empty string when
// there are none. An empty result matters to the callers: it lets the C table print each overall
// factor as a row of its own.
QString cifZunaExptl::refinementClassSummary(const QString &block, const RefinementLabels &labels)
{
    const CifDataItem classes = exptlItem(block, QStringLiteral("_refine_ls_class_code"), QString(), QString(), true);
    if (nullvalue(classes.value))
        return QString();
    const QStringList columns{QStringLiteral("_refine_ls_class_code"), QStringLiteral("_refine_ls_class_R_factor_gt"),
                              QStringLiteral("_refine_ls_class_wR_factor_all"),
                              QStringLiteral("_refine_ls_class_R_Fsqd_factor"),
                              QStringLiteral("_refine_ls_class_R_I_factor")};
    // Runs parallel to the columns by index, so both lists must change together. The first entry
    // is empty because the class code is printed last, in brackets, and the loop starts at column
    // 1.
    const QStringList phrases{QString(), labels.r + QStringLiteral(" = "),
                              QStringLiteral(", ") + labels.wr + QStringLiteral(" = "),
                              QStringLiteral(", <i>R</i>(<i>F</i>^2^) = "), QStringLiteral(", <i>R</i>~Bragg~ = ")};
    QString summary;
    for (const QStringList &row : CifLoop(classes, QString()).getRows(columns, QStringList(), 0)) {
        if (nullvalue(row.at(0)))
            continue;
        QString part;
        for (int column = 1; column < columns.size(); ++column) {
            if (!nullvalue(row.at(column)))
                part += phrases.at(column) + row.at(column);
        }
        if (part.isEmpty())
            continue;
        // A known code is replaced by its description; an unknown one is printed as it stands.
        const QString className = refnCodeDesc.contains(row.at(0)) ? refnCodeDesc.value(row.at(0)) : row.at(0);
        summary += QStringLiteral("; ") + part + QStringLiteral(" (") + className + QStringLiteral(")<!-- MS -->");
    }
    // Each class starts with "; ", so the first separator has to go. Two classes then read "R =
    // 0.045 (first); R = 0.080 (second)".
    summary = summary.remove(QRegExp(QStringLiteral("^\\s*;"))).trimmed();
    if (summary.isEmpty())
        return summary;
    // The loop may come from a different block than the one asked for, and the link then has to
    // name the block that holds it.
    return builderLink(classes.blockName.isEmpty() ? block : classes.blockName, QStringLiteral("_refine_ls_class_code"),
                       summary);
}

// Works in two layouts: a row for each factor in the C table without class figures, otherwise one
// line that collects the factors, the fit and the classes. The goodness of fit arrives from
// refinementFactors as a const reference and is copied, since its text is rewritten here.
void cifZunaExptl::powderRFactorRows(const QString &block, const QString &classSummary,
                                     const CifDataItem &goodnessOfFit, const ExptlCode &code)
{
    const bool separate = code.isC() && classSummary.isEmpty();
    QString line;
    struct Factor {
        const char *name;
        const char *label;
        // The profile factors join the line even with a null value if the code takes it, while the
        // last three factors are left out when null.
        bool onlyPresent; // joins the combined line only when given
    };
    const Factor factors[] = {{"_pd_proc_ls_prof_R_factor", "<i>R</i>~p~ = ", false},
                              {"_pd_proc_ls_prof_wR_factor", "<i>R</i>~wp~ = ", false},
                              {"_pd_proc_ls_prof_wR_expected", "<i>R</i>~exp~ = ", false},
                              {"_refine_ls_R_I_factor", "<i>R</i>~Bragg~ = ", true},
                              {"_refine_ls_R_factor_all", "<i>R</i>(<i>F</i>) = ", true},
                              {"_refine_ls_R_Fsqd_factor", "<i>R</i>(<i>F</i>^2^) = ", true}};
    bool first = true;
    for (const Factor &factor : factors) {
        CifDataItem item = exptlItem(block, QLatin1String(factor.name));
        const QString label = QLatin1String(factor.label);
        if (code.taken(item)) {
            if (separate) {
                item.html = label + item.html;
                sectionRows.append(item);
            } else if (first) {
                line = label + item.html;
            } else if (!factor.onlyPresent || !nullvalue(item.value)) {
                line += QStringLiteral(", ") + label + item.html;
            }
        }
        first = false;
    }
    CifDataItem fit = goodnessOfFit;
    if (nullvalue(fit.value)) {
        const CifDataItem restrained = exptlItem(block, QStringLiteral("_refine_ls_restrained_S_all"));
        if (!nullvalue(restrained.value))
            fit = restrained;
    }
    QString fitText;
    if (!nullvalue(fit.value)) {
        bool plain = false;
        // A bare number S is shown as its square: 1.5 gives 2.250. A value with an uncertainty,
        // such as "1.23(4)", does not convert, and the row then shows S itself.
        const double s = fit.value.toDouble(&plain);
        if (plain)
            fitText = QStringLiteral("\\c^2^ = ") + QString::number(s * s, 'f', 3);
    }
    if (fitText.isEmpty())
        fitText = QStringLiteral("<i>S</i> = ") + fit.html;
    if (separate) {
        if (code.taken(fit)) {
            fit.html = fitText;
            sectionRows.append(fit);
        }
    } else {
        if (code.taken(fit))
            line += QStringLiteral(", ") + fitText;
        if (!classSummary.isEmpty())
            line += QStringLiteral("; ") + classSummary;
        // When neither a factor nor the fit was taken, the line holds only "; " and the class
        // summary, so the separator is stripped from its start.
        line.remove(QRegExp(QStringLiteral("^\\s*;\\s*")));
        line.remove(QRegExp(QStringLiteral("\\s*;\\s*$")));
        fit.html = line;
        sectionRows.append(fit);
    }

    // The comparison form keeps the row's place even without a value.
    if (code.isC() || code.isB()) {
        CifDataItem points =
            exptlItem(block, QStringLiteral("_pd_proc_number_of_points"), QStringLiteral("_pd_meas_number_of_points"));
        if (code.isB()) {
            sectionRows.append(points);
        } else if (code.taken(points)) {
            points.html += QStringLiteral(" data points");
            sectionRows.append(points);
        }
    }
    if (code.extended()) {
        labelledRow(block, QStringLiteral("_pd_proc_info_excluded_regions"),
                    sup + QStringLiteral("Excluded region(s): "), code);
        labelledRow(block, QStringLiteral("_pd_proc_ls_profile_function"), sup + QStringLiteral("Profile function: "),
                    code);
    }
}

// Uses the same two layouts as the powder rows, with three figures: R, wR and S.
void cifZunaExptl::crystalRFactorRows(const QString &block, const QString &classSummary,
                                      const RefinementFactors &refinement, const ExptlCode &code)
{
    const bool separate = code.isC() && classSummary.isEmpty();
    // Each entry pairs up to three data names with a label. An empty list stands for the goodness
    // of fit already found by refinementFactors; any other entry must hold three names, with an
    // empty string as filler, because the loop reads positions 0 to 2.
    const QList<QPair<QStringList, QString>> factors{
        {{QStringLiteral("_refine_ls_R_factor_gt"), QStringLiteral("_refine_ls_R_factor_obs"), QString()},
         refinement.labels.r + QStringLiteral(" = ")},
        {{QStringLiteral("_refine_ls_wR_factor_ref"), QStringLiteral("_refine_ls_wR_factor_all"),
          QStringLiteral("_refine_ls_wR_factor_obs")},
         refinement.labels.wr + QStringLiteral(" = ")},
        {{}, QStringLiteral("<i>S</i> = ")}};
    QString line;
    // Declared outside the loop because the combined line needs an item to hang on. After the last
    // pass that is the goodness of fit, even if the code did not take it.
    CifDataItem item;
    for (int i = 0; i < factors.size(); ++i) {
        const QStringList &names = factors.at(i).first;
        item = names.isEmpty() ? refinement.fit : exptlItem(block, names.at(0), names.at(1), names.at(2));
        if (!code.takenCore(item))
            continue;
        const QString text = factors.at(i).second + item.html;
        if (separate) {
            item.html = text;
            sectionRows.append(item);
        } else {
            // Values of 0.041, 0.112 and 1.05 build up to "R = 0.041, wR = 0.112, S = 1.05".
            line = i == 0 ? text : line + QStringLiteral(", ") + text;
        }
    }
    if (!separate) {
        // Other codes show the line only when the classes add to it.
        const bool shown = code.isB() || !classSummary.isEmpty();
        if (!classSummary.isEmpty())
            line += QStringLiteral("; ") + classSummary;
        line.remove(QRegExp(QStringLiteral("^\\s*;\\s*")));
        if (shown) {
            item.html = line;
            sectionRows.append(item);
        }
    }

    item = exptlItem(block, QStringLiteral("_refine_ls_number_reflns"));
    if (code.takenCore(item)) {
        if (code.isC())
            item.html += QStringLiteral(" reflections");
        sectionRows.append(item);
    }
    if (code.isB()) {
        // These match the excluded regions and profile function that powderRFactorRows adds after
        // its data points, which share a place with the reflection count.
        sectionRows.append(placeholder(block, QStringLiteral("_pd_proc_info_excluded_regions")));
        sectionRows.append(placeholder(block, QStringLiteral("_pd_proc_ls_profile_function")));
    }
}

// A code with extended rows gets the weighting as a matter of course. Otherwise it appears only in
// the C table, and only when the details contain a coefficient of P above 10.
void cifZunaExptl::weightingRows(const QString &block, const ExptlCode &code)
{
    const CifDataItem details = exptlItem(block, QStringLiteral("_refine_ls_weighting_details"));
    const bool heavy = code.isC() && showWeightingScheme({details});
    const bool hidden = nullvalue(details.value) && !code.showNullRows && !code.forceCoreRows;
    if (!(code.extended() || (heavy && !hidden)))
        return;
    CifDataItem scheme = exptlItem(block, QStringLiteral("_refine_ls_weighting_scheme"));
    QString text = code.takenCore(scheme) ? scheme.html : QString();
    if (!nullvalue(details.value)) {
        // A scheme that shows nothing ("calc") is the formula of its details:
        // its empty link would read as an unknown value in a printed table.
        QString shown = text;
        // The markup is stripped from a copy to see whether anything visible remains; the text
        // itself keeps its link when it does.
        if (shown.remove(QRegExp(QStringLiteral("<[^>]*>"))).trimmed().isEmpty())
            text.clear();
        text += QLatin1Char(' ') + details.html;
    }
    text = text.trimmed();
    if (code.isC()) {
        // Only the C table drops an empty row; the comparison form goes on and adds it to keep the
        // place.
        if (text.isEmpty())
            return;
        if (code.extendedRows)
            text = sup + text;
    }
    scheme.html = text;
    sectionRows.append(scheme);
}

// Absolute structure has no meaning for a centric group, so such a block ends after the
// placeholders. The row order here is tied to the powder branch at the end of getRefinementData.
void cifZunaExptl::absoluteStructureRows(const Cifblock &block, const ExptlCode &code)
{
    const QString name = block.name;
    const QStringList names{QStringLiteral("_refine_ls_abs_structure_details"),
                            QStringLiteral("_refine_ls_abs_structure_Flack"),
                            QStringLiteral("_refine_ls_abs_structure_Rogers")};
    auto placeholders = [&]() {
        if (code.isB()) {
            for (const QString &dummy : names)
                sectionRows.append(placeholder(name, dummy));
        }
    };
    if (code.isB()) {
        sectionRows.append(placeholder(name, QStringLiteral("_pd_proc_ls_background_function")));
        sectionRows.append(placeholder(name, QStringLiteral("_pd_proc_ls_pref_orient_corr")));
    }
    // A block that names no group has nothing to look up.
    const int group = nullvalue(block.spaceGroup) ? -1 : checkSpaceGroup(block.spaceGroup, QStringLiteral("h-m"));
    if (group >= 0 && spaceGroups.at(group).centric) {
        placeholders();
        return;
    }
    CifDataItem details = exptlItem(name, names.at(0));
    static const QRegExp undetermined(
        QStringLiteral("\\bNONE|\\bNA|\\bN/A|\\bNOT\\s+APPLICABLE|\\bNOT\\s+APPLIED|\\bNOT\\s+DETERM|UNDETERMIN"));
    const QString upper = details.value.toUpper();
    const bool none = undetermined.indexIn(upper) >= 0 || details.value == QLatin1String(".");
    // A text such as "not determined" suppresses the rows even for codes that show null rows,
    // whereas a merely missing value is still shown for those codes.
    if (none || (nullvalue(details.value) && !code.showNullRows)) {
        placeholders();
        return;
    }
    if (code.isC())
        details.html = QStringLiteral("Absolute structure:  ") + details.html;
    sectionRows.append(details);
    // Each pair holds the word that rules a parameter out and the label of that parameter, in the
    // order of names after its first entry. Details that mention FLACK therefore keep the first
    // parameter and skip the second.
    const QList<QPair<QString, QString>> parameters{
        {QStringLiteral("ROGERS"), QStringLiteral("Absolute structure parameter: ")},
        {QStringLiteral("FLACK"), QStringLiteral("Rogers parameter: ")}};
    for (int i = 0; i < parameters.size(); ++i) {
        const QString &parameterName = names.at(i + 1);
        if (upper.contains(parameters.at(i).first)) {
            // The details name the other parameter: this one does not apply.
            if (code.isB())
                sectionRows.append(placeholder(name, parameterName));
            continue;
        }
        CifDataItem item = exptlItem(name, parameterName);
        if (!code.taken(item))
            continue;
        if (code.isC())
            item.html = parameters.at(i).second + item.html;
        sectionRows.append(item);
    }
}

// Tells whether a shift is large enough to show and logs an alert at the first such value. The
// sign and the uncertainty are ignored, so "-0.15(2)" counts and exactly 0.1 does not. Text that
// is not a number, such as "<0.001", is passed over.
bool cifZunaExptl::showRefineLsShiftSuMax(const QList<CifDataItem> &items)
{
    for (const CifDataItem &item : items) {
        bool ok = false;
        const double shift = withoutSu(item.value).toDouble(&ok);
        if (ok && qAbs(shift) > 0.1) {
            logmsg(QStringLiteral("ALERT: _refine_ls_shift/su_max > 0.1"), 2);
            return true;
        }
    }
    return false;
}

// Looks for a coefficient of P above 10, a number standing after a bracket or a blank and directly
// before the italic P. In "(0.05P)^2^ + 12.3P" the first match gives 0.05, the search goes on, and
// 12.3 makes the result true; exactly 10 would not.
bool cifZunaExptl::showWeightingScheme(const QList<CifDataItem> &items)
{
    const QRegExp coefficient(QStringLiteral("(\\(\\s*|\\s)([\\d\\.]+)<i>P</i>"));
    for (const CifDataItem &item : items) {
        int at = 0;
        while ((at = coefficient.indexIn(item.html, at)) >= 0) {
            if (coefficient.cap(2).toDouble() > 10)
                return true;
            // Continues behind the match just tested, and the minimum step of 1 keeps the loop
            // moving.
            at += qMax(1, coefficient.matchedLength());
        }
    }
    return false;
}
