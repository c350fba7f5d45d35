// Standard formatting: one CIF value in the form the journal prints for its
// data name. The chain below is ordered: the first rule whose test holds
// formats the value, and a few prefix tests rely on standing where they do.

#include "convert/ciftohtm.h"
#include "convert/journalstyle.h"
#include "convert/pageedit.h"
#include "convert/writtentext.h"

#include <QHash>
#include <QLatin1String>

#include <functional>
#include <vector>

namespace {

enum class Test { Equals, BeginsWith, Contains };

enum class Action {
    Keep,          // the cleaned value
    Numbers,       // FormatNumbers with the rule's decimals
    NumbersMinus,  // the same, then every "-" as "&minus;"
    Minus,         // every "-" as "&minus;"
    InitCaps,      // first letter in upper case in every style
    CapsOutsideE,  // first letter in upper case outside the E and C+ styles
    Lower,         // all in lower case
    LowerNoUnknown,// all in lower case, "?" dropped
    LoopItem,      // geometry loop items are shown unformatted by the caller
    Branch         // a function of journalStyle
};

using BranchFunction = QString (*)(cifToHtm &, const QString &, const QString &);

struct Rule {
    Test test;
    const char *name;
    Action action;
    int decimals;
    BranchFunction branch;
    // The rule gives the lookup sentinel "NOT FOUND" an answer of its own.
    bool formsSentinel;
};

Rule keep(const char *name) { return {Test::Equals, name, Action::Keep, 0, nullptr, false}; }
Rule numbers(const char *name, int decimals) { return {Test::Equals, name, Action::Numbers, decimals, nullptr, false}; }
Rule act(const char *name, Action action, int decimals = 0) { return {Test::Equals, name, action, decimals, nullptr, false}; }
Rule branch(const char *name, BranchFunction function, bool formsSentinel = false)
{
    return {Test::Equals, name, Action::Branch, 0, function, formsSentinel};
}
Rule prefix(const char *name, Action action, int decimals = 0, BranchFunction function = nullptr)
{
    return {Test::BeginsWith, name, action, decimals, function, action == Action::LoopItem};
}

QString contactEmail(cifToHtm &, const QString &, const QString &value)
{
    return QStringLiteral("Correspondence e-mail: ") + value;
}

const std::vector<Rule> &chain()
{
    using namespace journalStyle;
    static const std::vector<Rule> rules = {
        // Head items. The formula weight stands before the formula prefix.
        branch("_publ_contact_author_email", contactEmail),
        keep("_chemical_name_systematic"),
        numbers("_chemical_formula_weight", 2),
        prefix("_chemical_formula_", Action::Branch, 0, formula),
        // Crystal system and space group.
        act("_symmetry_cell_setting", Action::InitCaps),
        act("_space_group_crystal_system", Action::InitCaps),
        branch("_symmetry_space_group_name_h-m", hermannMauguin),
        branch("_space_group_name_h-m_alt", hermannMauguin),
        {Test::Contains, "_space_group_ssg_name", Action::Branch, 0, superspaceGroup, false},
        // Cell and crystal.
        keep("_symmetry_space_group_name_hall"),
        branch("_cell_length_a", cellLength),
        branch("_cell_length_b", cellLength),
        branch("_cell_length_c", cellLength),
        branch("_cell_angle_alpha", cellAngle),
        branch("_cell_angle_beta", cellAngle),
        branch("_cell_angle_gamma", cellGamma),
        numbers("_cell_volume", 2),
        prefix("_cell_wave_vector", Action::Numbers, 5),
        numbers("_cell_formula_units_z", 1),
        keep("_cell_measurement_reflns_used"),
        numbers("_cell_measurement_theta_min", 1),
        numbers("_cell_measurement_theta_max", 1),
        branch("_cell_measurement_temperature", temperature),
        act("_exptl_crystal_description", Action::InitCaps),
        branch("_exptl_crystal_colour", crystalColour),
        act("_exptl_crystal_colour_primary", Action::Lower),
        act("_exptl_crystal_colour_lustre", Action::LowerNoUnknown),
        act("_exptl_crystal_colour_modifier", Action::LowerNoUnknown),
        numbers("_exptl_crystal_size_max", 2),
        numbers("_pd_spec_size_axial", 2),
        numbers("_exptl_crystal_size_mid", 2),
        numbers("_pd_spec_size_equat", 2),
        numbers("_exptl_crystal_size_min", 2),
        numbers("_pd_spec_size_thick", 2),
        branch("_pd_prep_temperature", temperature),
        keep("_pd_prep_pressure"),
        act("_pd_spec_shape", Action::CapsOutsideE),
        act("_pd_char_particle_morphology", Action::CapsOutsideE),
        act("_pd_char_colour", Action::CapsOutsideE),
        numbers("_exptl_crystal_size_rad", 2),
        numbers("_exptl_crystal_density_diffrn", 3),
        numbers("_exptl_crystal_density_meas", 3),
        act("_exptl_crystal_density_method", Action::CapsOutsideE),
        // Absorption, radiation and instrument.
        numbers("_exptl_absorpt_coefficient_mu", 2),
        numbers("_pd_char_absorp_coef_mu_calc", 2),
        numbers("_pd_char_absorp_coef_mu_obs", 2),
        branch("_exptl_absorpt_correction_type", absorptionCorrection),
        branch("_exptl_absorpt_process_details", absorptionProcess),
        numbers("_exptl_absorpt_correction_t_min", 3),
        numbers("_exptl_absorpt_correction_t_max", 3),
        branch("_diffrn_ambient_temperature", temperature),
        branch("_diffrn_radiation_type", radiationType),
        numbers("_diffrn_radiation_wavelength", 6),
        act("_diffrn_radiation_monochromator", Action::InitCaps),
        branch("_diffrn_measurement_device", measurementDevice),
        branch("_diffrn_measurement_device_type", measurementDevice),
        act("_pd_instr_location", Action::InitCaps),
        act("_pd_spec_mounting", Action::CapsOutsideE),
        act("_pd_spec_mount_mode", Action::CapsOutsideE),
        // Data collection, reflection counts and observed criteria.
        branch("_pd_meas_scan_method", scanMethod),
        branch("_diffrn_measurement_method", measurementMethod),
        numbers("_diffrn_reflns_number", 0),
        numbers("_diffrn_reflns_av_r_equivalents", 3),
        numbers("_diffrn_reflns_theta_min", 1),
        numbers("_diffrn_reflns_theta_max", 1),
        numbers("_diffrn_reflns_resolution_max", 2),
        numbers("_pd_meas_2theta_range_inc", 3),
        numbers("_pd_meas_2theta_range_min", 3),
        numbers("_pd_meas_2theta_range_max", 3),
        numbers("_pd_proc_2theta_range_min", 3),
        numbers("_pd_proc_2theta_range_max", 3),
        numbers("_pd_proc_2theta_range_inc", 3),
        keep("_pd_proc_wavelength"),
        act("_pd_proc_info_excluded_regions", Action::CapsOutsideE),
        act("_pd_proc_ls_pref_orient_corr", Action::CapsOutsideE),
        act("_pd_proc_ls_background_function", Action::CapsOutsideE),
        act("_pd_proc_ls_profile_function", Action::CapsOutsideE),
        act("_diffrn_reflns_limit_h_min", Action::Minus),
        act("_diffrn_reflns_limit_h_max", Action::Minus),
        act("_diffrn_reflns_limit_k_min", Action::Minus),
        act("_diffrn_reflns_limit_k_max", Action::Minus),
        act("_diffrn_reflns_limit_l_min", Action::Minus),
        act("_diffrn_reflns_limit_l_max", Action::Minus),
        keep("_diffrn_standards_number"),
        keep("_diffrn_standards_interval_count"),
        keep("_diffrn_standards_interval_time"),
        branch("_diffrn_standards_decay_%", standardsDecay),
        branch("_refine_special_details", refineSpecialDetails),
        numbers("_reflns_number_total", 0),
        numbers("_reflns_number_gt", 0),
        numbers("_reflns_number_observed", 0),
        branch("_reflns_threshold_expression", thresholdExpression),
        branch("_reflns_observed_criterion", thresholdExpression),
        branch("_reflns_observed_criterion_sigma_i", criterionSigmaI),
        branch("_reflns_observed_criterion_sigma_f", criterionSigmaF),
        // Structure-factor coefficient, matrix type and refinement figures.
        branch("_refine_ls_structure_factor_coef", structureFactorCoef),
        branch("_refine_ls_matrix_type", matrixType),
        prefix("_refine_ls_shell_r_factor", Action::Numbers, 3),
        prefix("_refine_ls_r_factor_r", Action::Numbers, 3),
        numbers("_refine_ls_r_factor_all", 3),
        numbers("_refine_ls_r_factor_gt", 3),
        numbers("_refine_ls_r_factor_obs", 3),
        numbers("_refine_ls_wr_factor_all", 3),
        numbers("_refine_ls_wr_factor_ref", 3),
        numbers("_refine_ls_goodness_of_fit_all", 2),
        numbers("_refine_ls_goodness_of_fit_ref", 2),
        numbers("_refine_ls_restrained_s_all", 2),
        numbers("_refine_ls_restrained_s_obs", 2),
        numbers("_pd_proc_ls_prof_r_factor", 3),
        numbers("_pd_proc_ls_prof_wr_factor", 3),
        numbers("_pd_proc_ls_prof_wr_expected", 3),
        numbers("_refine_ls_r_i_factor", 3),
        numbers("_refine_ls_number_reflns", 0),
        numbers("_refine_ls_number_parameters", 0),
        // Hydrogen treatment and weighting; the weighting texts blank the
        // lookup sentinel themselves.
        branch("_refine_ls_hydrogen_treatment", hydrogenTreatment),
        branch("_refine_ls_weighting_scheme", weightingScheme, true),
        branch("_refine_ls_weighting_details", weightingDetails, true),
        branch("_pd_proc_ls_weight", powderWeight, true),
        // Shifts, density, extinction, absolute structure, solution, geometry.
        branch("_refine_ls_shift/su_max", shiftMax),
        branch("_refine_ls_shift/su_max_lt", shiftMaxLessThan),
        numbers("_refine_ls_shift/su_mean", 3),
        numbers("_refine_diff_density_max", 2),
        act("_refine_diff_density_min", Action::NumbersMinus, 2),
        branch("_refine_ls_extinction_method", textWithPrograms),
        branch("_refine_ls_extinction_coef", extinctionCoef),
        branch("_refine_ls_abs_structure_details", textWithPrograms),
        act("_refine_ls_abs_structure_flack", Action::NumbersMinus, 999),
        act("_refine_ls_abs_structure_rogers", Action::NumbersMinus, 999),
        prefix("_atom_sites_solution_", Action::Branch, 0, solutionMethod),
        prefix("_geom_bond_", Action::LoopItem),
        prefix("_geom_contact_", Action::LoopItem),
        prefix("_geom_angle_", Action::LoopItem),
        prefix("_geom_torsion_", Action::LoopItem),
        prefix("_geom_hbond_", Action::LoopItem),
        // Headings of extra tables before their columns, which share the prefix.
        prefix("_geom_extra_table_", Action::Keep),
        prefix("_geom_extra_table", Action::LoopItem),
        prefix("_geom_table_footnote_", Action::Keep),
        prefix("_geom_table_headnote_", Action::Keep),
    };
    return rules;
}

// The first rule of the chain whose test holds. Names are unique among the
// equality tests, so one lookup finds that candidate; a prefix or contains
// test standing before it in the chain still wins.
const Rule *firstRule(const QString &name)
{
    struct Index {
        QHash<QString, int> equals;
        std::vector<int> others;
    };
    static const Index index = [] {
        Index built;
        for (int i = 0; i < int(chain().size()); ++i) {
            const Rule &rule = chain().at(i);
            if (rule.test == Test::Equals)
                built.equals.insert(QLatin1String(rule.name), i);
            else
                built.others.push_back(i);
        }
        return built;
    }();
    const int equal = index.equals.value(name, -1);
    for (const int i : index.others) {
        if (equal >= 0 && i > equal)
            break;
        const Rule &rule = chain().at(i);
        const QLatin1String literal(rule.name);
        if (rule.test == Test::BeginsWith ? name.startsWith(literal) : name.contains(literal))
            return &rule;
    }
    return equal >= 0 ? &chain().at(equal) : nullptr;
}

} // namespace

QString journalStyle::capsOutsideE(cifToHtm &layer, const QString &value)
{
    return layer.modeE || layer.modeCPlus ? value : layer.initcaps(value);
}

QString cifToHtm::StandardFormatting(const QString &dataName, const QString &value)
{
    // DDL1 and DDL2 spellings of one item are formatted alike.
    QString name = dataName.toLower();
    name.replace(QLatin1Char('.'), QLatin1Char('_'));

    // Text fields arrive with their delimiters; only one is removed at each end.
    QString text = value.trimmed();
    if (text.startsWith(QLatin1Char(';')))
        text = text.mid(1).trimmed();
    if (text.endsWith(QLatin1Char(';')))
        text = text.left(text.length() - 1).trimmed();
    text = text.isEmpty() ? QStringLiteral("&unitsp;") : pageEdit::ampersandsOfText(text);

    const Rule *rule = firstRule(name);
    if (!rule)
        return text;
    // The callers recognise the lookup sentinel only as written; a rule that
    // reshaped it ("NOT <i>F</i>OUND", "NOTFOUND") would let it reach the paper.
    if (text == QLatin1String("NOT FOUND") && !rule->formsSentinel)
        return text;

    // A change of letter case leaves an address as written.
    const auto cased = [&text](const std::function<QString(const QString &)> &change) {
        return writtenText::outside(text, change);
    };
    switch (rule->action) {
    case Action::Keep:
        return text;
    case Action::Numbers:
        return FormatNumbers(text, rule->decimals);
    case Action::NumbersMinus:
        return findreplace(FormatNumbers(text, rule->decimals), QStringLiteral("-"), QStringLiteral("&minus;"));
    case Action::Minus:
        return findreplace(text, QStringLiteral("-"), QStringLiteral("&minus;"));
    case Action::InitCaps:
        return noInitialCaps ? text : cased([this](const QString &held) { return initcaps(held); });
    case Action::CapsOutsideE:
        return noInitialCaps ? text
                             : cased([this](const QString &held) { return journalStyle::capsOutsideE(*this, held); });
    case Action::Lower:
        return cased([](const QString &held) { return held.toLower(); });
    case Action::LowerNoUnknown:
        text = cased([](const QString &held) { return held.toLower(); });
        return text == QLatin1String("?") ? QString(QLatin1String("")) : text;
    case Action::LoopItem:
        return QStringLiteral("CIFLOOPITEM");
    case Action::Branch:
        return rule->branch(*this, name, text);
    }
    return text;
}
