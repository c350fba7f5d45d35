#include "paper/cifzunaexptl.h"

#include "common/cifstringf.h"
#include "common/textescape.h"
#include "paper/comparebuild.h"

#include <QRegExp>

namespace
{

// How a row is matched by its key.
enum Match { Equals, StartsWith, Contains };

// What decides whether a row is shown.
enum Show {
    Always,       // shown, unless merged into a headnote
    UnlessNull,   // hidden when no column has a value
    SupOffered,   // a chosen optional row, offered in the options page
    SupUnoffered, // a chosen optional row the options page does not offer
    NotAllPowder, // hidden in a table of powder blocks only
    PowderOnly    // hidden in a table without powder blocks
};

struct RowRule {
    Match match;
    const char *keys; // alternatives separated by "|"
    const char *label;
    Show show;
    const char *supKey;    // the optional row's key
    const char *headerKey; // offered as column heads when every value differs
    int headnote;          // the headnote text a merged row goes to, -1: never merged
    const char *before;    // the merged phrase: before + first cell + after
    const char *after;
};

constexpr int Common = CompareBuild::CommonValues;
constexpr int Conditions = CompareBuild::ExperimentConditions;

// The rows in the order their keys are tested; the first match decides. Rows
// with rules of their own (compareRuleRow) take only their place from here.
const RowRule crystalRules[] = {
    {Equals, "_chemical_formula_weight", "<i>M</i>~r~", Always, "", "", Common, ", <i>M</i>~r~ = ", ""},
    {StartsWith, "_chemical_formula_", "Chemical formula", Always, "", "Chemical_formula", Common, ", ", ""},
    {Contains, "_chemical_melting_point", "Melting point (K)", SupOffered, "Melting_point", "", Common,
     ", melting point ", " K"},
    {StartsWith, "_cell_wave_vector_", "Wave vectors", UnlessNull, "", "", -1, "", ""},
    {Equals, "_symmetry_cell_setting|_symmetry_space_group_name_h-m|_space_group_name_h-m_alt|"
             "_space_group_crystal_system",
     "Crystal system, space group", Always, "", "Space_group", Common, ", ", ""},
    {Contains, "_space_group_ssg", "Crystal system, space group", Always, "", "Space_group", Common, ", ", ""},
    {Equals, "_symmetry_space_group_name_hall|_space_group_name_hall", "Hall symbol", SupUnoffered, "Hall_symbol", "", -1, "", ""},
    {StartsWith, "_cell_length_", "<i>a</i>, <i>b</i>, <i>c</i> (\\%A)", Always, "", "", -1, "", ""},
    {StartsWith, "_cell_angle_", "\\a, \\b, \\g (\\%)", Always, "", "", -1, "", ""},
    {Equals, "_cell_volume", "<i>V</i> (\\%A^3^)", Always, "", "", -1, "", ""},
    {Equals, "_cell_formula_units_z", "<i>Z</i>", Always, "", "", Common, ", <i>Z</i> = ", ""},
    {Equals, "_cell_measurement_reflns_used", "No. of reflections for cell measurement", SupOffered,
     "Cell_measurement_reflections", "", -1, "", ""},
    {StartsWith, "_cell_measurement_theta_", "\\q range (\\%) for cell measurement", SupOffered,
     "Cell_measurement_theta_range", "", -1, "", ""},
    {Equals, "_cell_measurement_pressure", "Pressure (kPa)", SupOffered, "Pressure", "Pressure", Conditions, " at ",
     " kPa "},
    {StartsWith, "_diffrn_ambient_pressure", "Pressure (kPa)", SupOffered, "Pressure", "Pressure", Conditions,
     " at ", " kPa "},
    {Equals, "_cell_measurement_temperature|_diffrn_ambient_temperature", "Temperature (K)", Always, "",
     "Temperature", Conditions, " at ", " K "},
    {StartsWith, "_exptl_crystal_size_|_pd_spec_size_", "Crystal size (mm)", Always, "", "", -1, "", ""},
    {Equals, "_pd_spec_shape", "Specimen shape, size (mm)", Always, "", "", -1, "", ""},
    {Contains, "_pd_prep_", "Specimen preparation", SupOffered, "Specimen_preparation", "", -1, "", ""},
    {Contains, "_exptl_crystal_description", "Crystal shape", SupOffered, "Crystal_shape", "", -1, "", ""},
    {Equals, "_pd_char_particle_morphology", "Particle morphology", SupOffered, "Particle_morphology", "", -1, "",
     ""},
    {Equals, "_pd_char_colour", "Colour", SupOffered, "Specimen_colour", "", -1, "", ""},
    {StartsWith, "_exptl_crystal_colour", "Colour", SupOffered, "Specimen_colour", "", -1, "", ""},
    {StartsWith, "_exptl_crystal_density_", "<i>D</i>~<i>x</i>~ (Mg m^&minus;3^)", SupOffered, "Specimen_density",
     "", Common, ", <i>D</i>~<i>x</i>~ = ", " Mg m^&minus;3^"},
    {Equals, "_exptl_crystal_f_000", "<i>F</i>(000)", SupOffered, "F000", "", Common, ", <i>F</i>(000) = ", ""},
    {Equals, "_exptl_absorpt_coefficient_mu|_pd_char_atten_coef_mu_calc|_pd_char_atten_coef_mu_obs",
     "\\m (mm^&minus;1^)", Always, "", "", -1, "", ""},
    {Equals, "_diffrn_radiation_type|_diffrn_radiation_wavelength|_pd_proc_wavelength", "Radiation type", Always, "",
     "Radiation", -1, "", ""},
};

const RowRule collectionRules[] = {
    {StartsWith, "_diffrn_measurement_device", "Diffractometer", Always, "", "", -1, "", ""},
    {Equals, "_pd_instr_location", "Data collection method", Always, "", "", -1, "", ""},
    {Equals, "_diffrn_radiation_source|_diffrn_source", "Radiation source", SupOffered, "Radiation_source", "", -1,
     "", ""},
    {Equals, "_diffrn_radiation_monochromator", "Monochromator", SupOffered, "Monochromator", "", -1, "", ""},
    {Equals, "_diffrn_detector_area_resol_mean", "Detector resolution (pixels mm^&minus;1^)", SupOffered,
     "Detector_resolution", "", -1, "", ""},
    {Equals, "_pd_spec_mounting", "Specimen mounting", PowderOnly, "", "", -1, "", ""},
    {Equals, "_pd_spec_mount_mode", "Data collection mode", PowderOnly, "", "", -1, "", ""},
    {Equals, "_pd_meas_scan_method|_diffrn_measurement_method", "Scan method", Always, "", "", -1, "", ""},
    {Equals, "_cell_wave_vectors_meas_details", "Wave-vector determination", UnlessNull, "", "", -1, "", ""},
    {StartsWith, "_cell_wave_vectors_temp_", "Wave-vector determination temperature (K)", UnlessNull, "", "", -1, "",
     ""},
    {StartsWith, "_cell_wave_vectors_pressure_", "Wave-vector determination pressure (kPa)", UnlessNull, "", "", -1,
     "", ""},
    {Equals, "_exptl_absorpt_correction_type|_exptl_absorpt_process_details", "Absorption correction", UnlessNull, "",
     "", -1, "", ""},
    {StartsWith, "_exptl_absorpt_correction_t_", "  <i>T</i>~min~, <i>T</i>~max~", UnlessNull, "", "", -1, "", ""},
    {StartsWith, "_reflns_number_",
     "No. of measured, independent and<br>observed reflections", NotAllPowder, "", "", -1, "", ""},
    {Equals, "_diffrn_reflns_number", "No. of measured, independent and<br>observed reflections", NotAllPowder, "", "",
     -1, "", ""},
    {Equals, "_diffrn_reflns_av_r_equivalents", "<i>R</i>~int~", NotAllPowder, "", "", -1, "", ""},
    {Equals, "_diffrn_reflns_theta_max|_diffrn_reflns_theta_min", "\\q values (\\%)", UnlessNull, "", "", -1, "", ""},
    {Equals, "_pd_meas_2theta_range_inc|_pd_proc_2theta_range_inc|_pd_meas_2theta_range_min|"
             "_pd_proc_2theta_range_min|_pd_meas_2theta_range_max|_pd_proc_2theta_range_max|"
             "_pd_meas_2theta_fixed|_pd_proc_2theta_fixed",
     "2\\q values (\\%)", Always, "", "", -1, "", ""},
    {Equals, "_diffrn_sin_theta_over_lambda_max", "(sin \\q/\\l)~max~ (\\%A^&minus;1^)", SupOffered,
     "sin_theta_over_lambda_max", "", -1, "", ""},
    {Equals, "_pd_instr_dist_src/spec", "Distance from source to specimen (mm)", UnlessNull, "", "", -1, "", ""},
    {Equals, "_pd_instr_dist_spec/detc", "Distance from specimen to detector (mm)", UnlessNull, "", "", -1, "", ""},
    {StartsWith, "_diffrn_reflns_limit_", "Range of <i>h</i>, <i>k</i>, <i>l</i>", SupOffered, "hkl_range", "", -1,
     "", ""},
    {Equals, "_diffrn_standards_decay_%", "Intensity decay (%)", SupOffered, "Standard_reflections", "", -1, "", ""},
    {Contains, "_diffrn_standards_", "No. and frequency of standard reflections", SupOffered, "Standard_reflections",
     "", -1, "", ""},
};

const RowRule refinementRules[] = {
    {Equals, "_refine_ls_structure_factor_coef", "Refinement on", SupOffered, "Structure_factor_coefficient", "", -1,
     "", ""},
    {Equals, "_refine_ls_matrix_type", "Least squares matrix", SupUnoffered, "Least_squares_matrix", "", -1, "", ""},
    {StartsWith, "_refine_ls_r_factor|_refine_ls_wr_factor|_refine_ls_goodness_of_fit",
     "<i>R</i>[<i>F</i>^2^ > 2\\s(<i>F</i>^2^)], <i>wR</i>(<i>F</i>^2^), <i>S</i>", Always, "", "", -1, "", ""},
    {Equals, "_refine_ls_restrained_s_all|_refine_ls_restrained_s_obs",
     "<i>R</i>[<i>F</i>^2^ > 2\\s(<i>F</i>^2^)], <i>wR</i>(<i>F</i>^2^), <i>S</i>", Always, "", "", -1, "", ""},
    {Equals, "_pd_proc_ls_prof_r_factor|_pd_proc_ls_prof_wr_factor|_pd_proc_ls_prof_wr_expected|_refine_ls_r_i_factor",
     "<i>R</i> factors and goodness of fit", Always, "", "", -1, "", ""},
    {Equals, "_refine_ls_number_reflns", "No. of reflections", Always, "", "", -1, "", ""},
    {Equals, "_pd_proc_number_of_points|_pd_meas_number_of_points", "No. of data points", Always, "", "", -1, "",
     ""},
    {Equals, "_refine_ls_number_parameters", "No. of parameters", Always, "", "", -1, "", ""},
    {Equals, "_refine_ls_number_restraints", "No. of restraints", SupOffered, "Restraints", "", -1, "", ""},
    {Equals, "_refine_ls_number_constraints", "No. of constraints", SupOffered, "Constraints", "", -1, "", ""},
    {Equals, "_atom_sites_solution_primary", "Primary atom-site location", SupUnoffered, "Primary_atom_site_location",
     "", -1, "", ""},
    {Equals, "_atom_sites_solution_secondary", "Secondary atom-site location", SupUnoffered,
     "Secondary_atom_site_location", "", -1, "", ""},
    {Equals, "_atom_sites_solution_hydrogens", "Hydrogen-site location", SupUnoffered, "Hydrogen_site_location", "",
     -1, "", ""},
    {Equals, "_refine_ls_hydrogen_treatment|_refine_ls_mod_hydrogen_treatment", "H-atom treatment", UnlessNull, "", "",
     -1, "", ""},
    {StartsWith, "_refine_ls_weighting_", "Weighting scheme", SupOffered, "Weighting_scheme", "", -1, "", ""},
    {Equals, "_refine_ls_shift/su_max|_refine_ls_shift/su_max_lt", "(\\D/\\s)~max~", SupOffered,
     "_refine_ls_shift/su_max", "", -1, "", ""},
    {StartsWith, "_refine_diff_density_", "\\D\\r~max~, \\D\\r~min~ (e \\%A^&minus;3^)", NotAllPowder, "", "", -1,
     "", ""},
    {Equals, "_refine_ls_extinction_method|_refine_ls_extinction_expression", "Extinction method", SupOffered,
     "Extinction_method", "", -1, "", ""},
    {Equals, "_refine_ls_extinction_coef", "Extinction coefficient", SupOffered, "Extinction_method", "", -1, "", ""},
    {Equals, "_refine_ls_abs_structure_details", "Absolute structure", UnlessNull, "", "", -1, "", ""},
    {Equals, "_refine_ls_abs_structure_flack", "Absolute structure parameter", UnlessNull, "", "", -1, "", ""},
    {Equals, "_refine_ls_abs_structure_rogers", "Rogers parameter", UnlessNull, "", "", -1, "", ""},
    {Equals, "_pd_proc_info_excluded_regions", "Excluded region(s)", SupOffered, "Profile_excluded_regions", "", -1,
     "", ""},
    {Equals, "_pd_proc_ls_pref_orient_corr", "Preferred orientation correction", SupUnoffered,
     "Preferred_orientation_correction", "", -1, "", ""},
    {Equals, "_pd_proc_ls_background_function", "Background function", SupUnoffered, "Background_function", "", -1,
     "", ""},
    {Equals, "_pd_proc_ls_profile_function", "Profile function", SupOffered, "Profile_function", "", -1, "", ""},
};

bool keyMatches(const RowRule &rule, const QString &key)
{
    const QStringList alternatives = QString::fromLatin1(rule.keys).split(QLatin1Char('|'));
    for (const QString &alternative : alternatives) {
        if ((rule.match == Equals && key == alternative) || (rule.match == StartsWith && key.startsWith(alternative)) ||
            (rule.match == Contains && key.contains(alternative)))
            return true;
    }
    return false;
}

template <size_t N>
const RowRule *findRule(const RowRule (&rules)[N], const QString &key)
{
    for (const RowRule &rule : rules) {
        if (keyMatches(rule, key))
            return &rule;
    }
    return nullptr;
}

// The cell-setting marker of the length and angle rows: the crystal system
// when every column gives the same one, else "".
QString commonCrystalSystem(const QList<CifDataItem> &row)
{
    QRegExp marker(QStringLiteral("<!-- cellsetting:([^ ]+) -->"));
    if (row.isEmpty() || marker.indexIn(row.first().html) < 0)
        return QString();
    const QString system = textEscape::commentText(marker.cap(1));
    for (int i = 1; i < row.size(); ++i) {
        // Columns without the marker do not take part.
        if (marker.indexIn(row.at(i).html) >= 0 && textEscape::commentText(marker.cap(1)) != system)
            return QString();
    }
    return system.toUpper();
}

// A link of the cell row for the data name (a regular expression piece),
// its text captured; with a trailing comma when comma is set.
QString cellLink(const QString &name, bool comma)
{
    return QStringLiteral("<[Aa][^>]+href=[^>]+") + name + QStringLiteral("[^>]+>([^<]+)</[Aa]>") +
           (comma ? QStringLiteral(",") : QString());
}

void removeFromCells(QList<CifDataItem> *row, const QString &pattern)
{
    const QRegExp expression(pattern);
    for (CifDataItem &cell : *row)
        cell.html.remove(expression);
}

// The captured value of the link, without its standard uncertainty.
QString linkValue(const QString &html, const QString &pattern)
{
    QRegExp expression(pattern);
    if (expression.indexIn(html) < 0)
        return QString();
    return expression.cap(1).remove(QRegExp(QStringLiteral("\\(\\d+\\)"))).trimmed();
}

// The cell lengths a crystal system fixes are left out.
QString shortenedCellLengths(const QString &system, QList<CifDataItem> *row, const QString &label)
{
    if (system == QLatin1String("CUBIC")) {
        removeFromCells(row, QStringLiteral("(, )?<[Aa][^>]+href=[^>]+_cell_length_[bc][^>]+>[^<]+</[Aa]>,?"));
        return QStringLiteral("<i>a</i> (\\%A)");
    }
    if (system == QLatin1String("HEXAGONAL") || system == QLatin1String("TETRAGONAL")) {
        removeFromCells(row, cellLink(QStringLiteral("_cell_length_b"), true));
        return QStringLiteral("<i>a</i>, <i>c</i> (\\%A)");
    }
    if (system != QLatin1String("RHOMBOHEDRAL") && system != QLatin1String("TRIGONAL"))
        return label;
    bool anyC = false;
    const QString cPattern = cellLink(QStringLiteral("_cell_length_c"), false);
    for (CifDataItem &cell : *row) {
        const QString b = linkValue(cell.html, cellLink(QStringLiteral("_cell_length_b"), true));
        const QString c = linkValue(cell.html, cPattern);
        cell.html.remove(QRegExp(cellLink(QStringLiteral("_cell_length_b"), true)));
        if (b == c || cifStringF::nullvalue(c)) {
            cell.html.remove(QRegExp(cPattern));
            cell.html.remove(QLatin1Char(','));
        } else {
            anyC = true;
        }
    }
    return anyC ? QStringLiteral("<i>a</i>, <i>c</i> (\\%A)") : QStringLiteral("<i>a</i> (\\%A)");
}

// An angle of the cell text, or false when it cannot be read.
bool cellAngle(const QString &html, const QString &pattern, double *angle)
{
    const QString text = linkValue(html, pattern);
    bool ok = false;
    *angle = text.toDouble(&ok);
    return ok;
}

// The cell angles a crystal system fixes are left out, or the whole row.
QString shortenedCellAngles(const QString &system, QList<CifDataItem> *row, const QString &label, bool *hidden)
{
    const QString alpha = cellLink(QStringLiteral("_cell_angle_alpha"), false);
    const QString alphaComma = cellLink(QStringLiteral("_cell_angle_alpha"), true);
    const QString betaComma = cellLink(QStringLiteral("_cell_angle_beta"), true);
    const QString gamma = cellLink(QStringLiteral("_cell_angle_gamma"), false);
    if (system == QLatin1String("ORTHORHOMBIC") || system == QLatin1String("CUBIC") ||
        system == QLatin1String("HEXAGONAL") || system == QLatin1String("TETRAGONAL")) {
        *hidden = true;
        return label;
    }
    if (system == QLatin1String("MONOCLINIC")) {
        QChar axis;
        for (int i = 0; i < row->size(); ++i) {
            double beta = 0;
            double gammaValue = 0;
            if (!cellAngle(row->at(i).html, betaComma, &beta) || !cellAngle(row->at(i).html, gamma, &gammaValue))
                return label;
            const QChar own = beta != 90 ? QLatin1Char('b') : gammaValue != 90 ? QLatin1Char('g') : QChar();
            if (i == 0)
                axis = own;
            else if (own != axis)
                return label;
        }
        if (axis == QLatin1Char('b')) {
            removeFromCells(row, alphaComma);
            removeFromCells(row, QStringLiteral(", ") + gamma);
            return QStringLiteral("\\b (\\%)");
        }
        if (axis == QLatin1Char('g')) {
            removeFromCells(row, alphaComma);
            removeFromCells(row, betaComma);
            return QStringLiteral("\\g (\\%)");
        }
        return label;
    }
    if (system != QLatin1String("RHOMBOHEDRAL") && system != QLatin1String("TRIGONAL"))
        return label;
    bool e = false;
    bool d = false;
    for (int i = 0; i < row->size(); ++i) {
        double a = 0;
        double g = 0;
        if (!cellAngle(row->at(i).html, alpha, &a) || !cellAngle(row->at(i).html, gamma, &g))
            return label;
        const bool ownE = a != 90;
        const bool ownD = (g == 120 || g == 90) ? false : a != g;
        if (i == 0) {
            e = ownE;
            d = ownD;
        } else if (ownE != e || ownD != d) {
            return label;
        }
    }
    if (!e && !d) {
        *hidden = true;
        return label;
    }
    removeFromCells(row, betaComma);
    if (!e)
        removeFromCells(row, alphaComma);
    if (!d)
        removeFromCells(row, QStringLiteral("(,\\s+)?") + gamma);
    return e ? QStringLiteral("\\a (\\%)") : QStringLiteral("\\g (\\%)");
}

// The crystal system in the middle of a headnote sentence.
QString lowerSystemWords(QString text)
{
    static const char *const words[][2] = {
        {"Mono", "mono"}, {"Tri", "tri"}, {"Ortho", "ortho"}, {"Rhom", "rhom"}, {"Hex", "hex"}};
    for (const auto &word : words)
        text.replace(QLatin1String(word[0]), QLatin1String(word[1]));
    return text;
}

} // namespace

QString cifZunaExptl::compareRowLabel(CompareBuild *build, int section, const QString &key,
                                      QList<CifDataItem> *row, bool *hidden)
{
    const RowRule *rule = section == 0   ? findRule(crystalRules, key)
                          : section == 1 ? findRule(collectionRules, key)
                                         : findRule(refinementRules, key);
    *hidden = true;
    if (!rule)
        return QString();
    // A printed table shows no "?": a row that no block gives a value of is
    // left out, as a row of zeros is, and the other unknowns are blanked
    // before any value moves into a headnote.
    if (build->printed()) {
        if (allunknownvalues(*row))
            return QString();
        printUnknownValues(row);
    }
    QString label = QString::fromLatin1(rule->label);
    if (compareRuleRow(build, section, key, row, &label, hidden))
        return label;
    const bool allNull = allnullvalues(*row);
    const bool allSame = allsamevalues(*row);
    const QString supKey = QString::fromLatin1(rule->supKey);
    const QString headerKey = QString::fromLatin1(rule->headerKey);

    if (!headerKey.isEmpty() && !allNull && alluniquevalues(*row) && !build->availableHeaderItems.contains(headerKey))
        build->availableHeaderItems.append(headerKey);
    const bool heads = !headerKey.isEmpty() && build->headerItem == headerKey;

    switch (rule->show) {
    case Always:
        *hidden = false;
        break;
    case UnlessNull:
        *hidden = allNull;
        break;
    case NotAllPowder:
        *hidden = build->powder == CompareBuild::AllPowder;
        break;
    case PowderOnly:
        *hidden = build->powder == CompareBuild::NoPowder;
        break;
    case SupOffered:
    case SupUnoffered:
        if (!allNull && rule->show == SupOffered && !build->availableSupItems.contains(supKey))
            build->availableSupItems.append(supKey);
        *hidden = allNull || !(build->selectedSupItems.contains(supKey) || heads);
        break;
    }

    if (key.startsWith(QLatin1String("_cell_length_")))
        label = shortenedCellLengths(commonCrystalSystem(*row), row, label);
    else if (key.startsWith(QLatin1String("_cell_angle_")))
        label = shortenedCellAngles(commonCrystalSystem(*row), row, label, hidden);

    if (!*hidden && (key.contains(QLatin1String("_space_group")) || key.startsWith(QLatin1String("_symmetry_cell")) ||
                     key.startsWith(QLatin1String("_cell_wave_vector_")))) {
        if (extractFootnotes(row, &build->footnotes, &build->footnoteCounter))
            return label;
    }

    // Values every column shares move into a headnote sentence.
    // The temperature moves even when no column gives one.
    const bool nullMoves = headerKey == QLatin1String("Temperature");
    if (!*hidden && !heads && rule->headnote >= 0 && build->useHeadnotes && (!allNull || nullMoves) && allSame) {
        QString first = row->first().html;
        QString before = QString::fromLatin1(rule->before);
        if (key.contains(QLatin1String("_space_group")) || key.startsWith(QLatin1String("_symmetry_")))
            first = lowerSystemWords(first);
        if (rule->headnote == Conditions && supKey == QLatin1String("Pressure") &&
            first.contains(QLatin1String("temperature")))
            before = QStringLiteral(" and ");
        build->headnotes[rule->headnote] += before + first + QString::fromLatin1(rule->after);
        *hidden = true;
    }
    return label;
}

void cifZunaExptl::compareWriteRow(CompareBuild *build, const QString &label, const QList<CifDataItem> &row)
{
    struct HeadRow {
        const char *item;
        const char *label;
        const char *unit;
    };
    static const HeadRow headRows[] = {{"Temperature", "Temperature (K)", " K"},
                                       {"Chemical_formula", "Chemical formula", ""},
                                       {"Pressure", "Pressure (kPa)", " kPa"},
                                       {"Space_group", "Crystal system, space group", ""},
                                       {"Radiation", "Radiation type", ""}};
    QString unit;
    bool head = false;
    for (const HeadRow &pair : headRows) {
        if (build->headerItem == QLatin1String(pair.item) && label == QLatin1String(pair.label)) {
            head = true;
            unit = QLatin1String(pair.unit);
            break;
        }
    }
    const bool markup = build->markup();
    const QString labelCell = markup ? QStringLiteral("<row><entry>") + label + QStringLiteral("</entry>")
                                     : QStringLiteral("<tr><td>") + label + QStringLiteral("</td>");
    const QString rowEnd = markup ? QStringLiteral("</row>") : QStringLiteral("</tr>");
    auto endRow = [&](int table, QString text) {
        if (head) {
            text.replace(markup ? QStringLiteral("</entry>") : QStringLiteral("</td>"),
                         unit + (markup ? QStringLiteral("</entry>") : QStringLiteral("</td>")));
            const QString start = markup ? QStringLiteral("<row><entry>") + label + unit + QStringLiteral("</entry>")
                                         : QStringLiteral("<tr><td>") + label + unit + QStringLiteral("</td>");
            text.replace(0, start.size(),
                         markup ? QStringLiteral("<row><entry></entry>") : QStringLiteral("<tr><td> </td>"));
            build->heads[table] += text + rowEnd;
        } else {
            build->bodies[table] += text + rowEnd;
        }
    };
    QString text = labelCell;
    int table = 0;
    for (int j = 0; j < row.size(); ++j) {
        if (j > 0 && j % build->dataColumns == 0) {
            endRow(table, text);
            ++table;
            text = labelCell;
        }
        text += markup ? QStringLiteral("<entry>") + tableCellText(row.at(j).html) + QStringLiteral("</entry>")
                       : QStringLiteral("<td>") + row.at(j).html + QStringLiteral("</td>");
    }
    endRow(table, text);
}
