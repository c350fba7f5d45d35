/*
 * Collects the loops the crystallization wizard edits, and holds the small conversions that the
 * crystal and crystallization table builders share. getWizXtlizeData walks the category table
 * below, spells out the full data names and asks for one loop per category. For the tables,
 * builderLoop brings looped and single items into one loop form, and sentenceCase can then tidy
 * chosen columns of it. At the end of that path shaded colours the rows, and fullFormatHtml or
 * entitiesHtml turns the finished text into preview HTML. The two HTML conversions differ in
 * strength, so a builder has to pick the one that fits its text.
 */
#include "mmcif/cifmmxtl.h"

namespace
{

// The categories whose loops the crystallization wizard is handed, in the
// order of the list it gets: each category with the names of its columns,
// spelled as the rewritten loops spell them (several are lower case on
// purpose; lookups in the CIF ignore case).
const struct {
    // The category without its closing dot, which getWizXtlizeData adds. The order of the rows is
    // the order of the loops in the result, and the wizard's components, solutions and growth are
    // found by position, so a new category placed before them would shift all three.
    const char *category;
    // Column names parted by exactly one space. Adjacent literals are joined as they stand, so a
    // line that is continued must end in a space: without it, "pdbx_number_of_molecules" and
    // "pdbx_parent_entity_id" would fuse into one name. A doubled space or one at the very end
    // would do harm too, since the split keeps empty parts and would ask for a column called
    // "_entity." with nothing after the dot.
    const char *names;
} wizardCategories[] = {
    {"_entity",
     "id details formula_weight src_method type pdbx_description pdbx_number_of_molecules "
     "pdbx_parent_entity_id pdbx_mutation pdbx_fragment pdbx_ec pdbx_modification "
     "pdbx_formula_weight_exptl pdbx_formula_weight_exptl_method pdbx_target_id"},
    {"_entity_name_sys", "entity_id name system"},
    {"_entity_src_gen",
     "entity_id gene_src_common_name gene_src_details gene_src_genus gene_src_species gene_src_strain "
     "gene_src_tissue gene_src_tissue_fraction host_org_common_name host_org_details host_org_genus "
     "host_org_species host_org_strain plasmid_details plasmid_name pdbx_gene_src_fragment "
     "pdbx_gene_src_gene pdbx_gene_src_scientific_name pdbx_gene_src_variant pdbx_gene_src_cell_line "
     "pdbx_gene_src_atcc pdbx_gene_src_organ pdbx_gene_src_organelle pdbx_gene_src_plasmid "
     "pdbx_gene_src_plasmid_name pdbx_gene_src_cell pdbx_gene_src_cellular_location "
     "pdbx_host_org_gene pdbx_host_org_organ pdbx_host_org_variant pdbx_host_org_cell_line "
     "pdbx_host_org_atcc pdbx_host_org_culture_collection pdbx_host_org_cell pdbx_host_org_organelle "
     "pdbx_host_org_cellular_location pdbx_host_org_scientific_name pdbx_host_org_strain "
     "pdbx_host_org_tissue pdbx_host_org_tissue_fraction pdbx_host_org_vector "
     "pdbx_host_org_vector_type pdbx_description expression_system_id gene_src_dev_stage "
     "start_construct_id pdbx_gene_src_ncbi_taxonomy_id pdbx_host_org_ncbi_taxonomy_id"},
    {"_entity_src_nat",
     "entity_id common_name details genus species strain tissue tissue_fraction "
     "pdbx_organism_scientific pdbx_secretion pdbx_fragment pdbx_variant pdbx_cell_line pdbx_atcc "
     "pdbx_cellular_location pdbx_organ pdbx_organelle pdbx_cell pdbx_plasmid_name "
     "pdbx_plasmid_details pdbx_ncbi_taxonomy_id"},
    {"_pdbx_entity_prod_protocol", "entity_id entry_id protocol protocol_type"},
    {"_struct_biol",
     "id details pdbx_parent_biol_id pdbx_formula_weight pdbx_formula_weight_method "
     "pdbx_aggregation_state pdbx_assembly_method"},
    {"_pdbx_exptl_crystal_cryo_treatment", "crystal_id final_solution_details soaking_details cooling_details annealing_details"},
    {"_pdbx_exptl_crystal_grow_comp", "crystal_id sol_id comp_name conc conc_range conc_units comp_id"},
    {"_pdbx_exptl_crystal_grow_sol", "crystal_id sol_id volume volume_units pH"},
    {"_exptl_crystal_grow",
     "crystal_id method details pdbx_details temp temp_details apparatus atmosphere method_ref ph "
     "pressure pressure_esd seeding seeding_ref temp_esd time pdbx_ph_range"},
    {"_exptl_crystal",
     "id colour colour_primary colour_modifier colour_lustre density_diffrn density_matthews "
     "density_meas density_meas_gt density_meas_lt density_meas_temp density_meas_temp_gt "
     "density_meas_temp_lt density_method density_percent_sol description f_000 preparation size_max "
     "size_mid size_min size_rad density_meas_esd density_meas_temp_esd pdbx_crystal_image_url "
     "pdbx_crystal_image_format"},
    {"_symmetry",
     "entry_id cell_setting int_tables_number space_group_name_hall space_group_name_h-m "
     "pdbx_full_space_group_name_h-m"},
    {"_cell",
     "entry_id angle_alpha angle_alpha_esd angle_beta angle_beta_esd angle_gamma angle_gamma_esd "
     "details formula_units_z length_a length_a_esd length_b length_b_esd length_c length_c_esd "
     "volume volume_esd z_pdb reciprocal_angle_alpha reciprocal_angle_beta reciprocal_angle_gamma "
     "reciprocal_angle_alpha_esd reciprocal_angle_beta_esd reciprocal_angle_gamma_esd "
     "reciprocal_length_a reciprocal_length_b reciprocal_length_c reciprocal_length_a_esd "
     "reciprocal_length_b_esd reciprocal_length_c_esd pdbx_unique_axis"},
    {"_diffrn_radiation",
     "diffrn_id collimation filter_edge inhomogeneity monochromator polarisn_norm polarisn_ratio "
     "probe type xray_symbol wavelength_id pdbx_monochromatic_or_laue_m_l pdbx_wavelength_list "
     "pdbx_wavelength pdbx_diffrn_protocol pdbx_analyzer"},
    {"_diffrn_detector",
     "diffrn_id details detector type area_resol_mean dtime pdbx_frames_total "
     "pdbx_collection_time_total pdbx_collection_date"},
    {"_diffrn_measurement", "diffrn_id details device device_details device_type method specimen_support"},
    {"_diffrn_source",
     "diffrn_id current details power size source target type voltage take-off_angle "
     "pdbx_synchrotron_beamline pdbx_synchrotron_site"},
    {"_diffrn",
     "id ambient_environment ambient_temp ambient_temp_details ambient_temp_esd crystal_id "
     "crystal_support crystal_treatment details ambient_pressure ambient_pressure_esd "
     "ambient_pressure_gt ambient_pressure_lt ambient_temp_gt ambient_temp_lt"},
    {"_reflns",
     "entry_id b_iso_wilson_estimate data_reduction_details data_reduction_method d_resolution_high "
     "d_resolution_low details limit_h_max limit_h_min limit_k_max limit_k_min limit_l_max "
     "limit_l_min number_all number_obs observed_criterion observed_criterion_f_max "
     "observed_criterion_f_min observed_criterion_i_max observed_criterion_i_min "
     "observed_criterion_sigma_f observed_criterion_sigma_i percent_possible_obs r_free_details "
     "rmerge_f_all rmerge_f_obs friedel_coverage number_gt threshold_expression pdbx_redundancy "
     "pdbx_rmerge_i_obs pdbx_rmerge_i_all pdbx_rsym_value pdbx_neti_over_av_sigmai "
     "pdbx_neti_over_sigmai pdbx_res_neti_over_av_sigmai_2 pdbx_res_neti_over_sigmai_2 "
     "pdbx_chi_squared pdbx_scaling_rejects pdbx_d_res_high_opt pdbx_d_res_low_opt "
     "pdbx_d_res_opt_method pdbx_rrim_i_all pdbx_rpim_i_all pdbx_d_opt"},
    {"_reflns_shell",
     "d_res_low d_res_high meani_over_sigi_all meani_over_sigi_obs number_measured_all "
     "number_measured_obs number_possible number_unique_all number_unique_obs percent_possible_all "
     "percent_possible_obs rmerge_f_all rmerge_f_obs rmerge_i_all rmerge_i_obs meani_over_sigi_gt "
     "meani_over_ui_all meani_over_ui_gt number_measured_gt number_unique_gt percent_possible_gt "
     "rmerge_f_gt rmerge_i_gt pdbx_redundancy pdbx_rsym_value pdbx_chi_squared "
     "pdbx_neti_over_sigmai_all pdbx_neti_over_sigmai_obs pdbx_rrim_i_all pdbx_rpim_i_all"},
    {"_computing",
     "entry_id cell_refinement data_collection data_reduction molecular_graphics publication_material "
     "structure_refinement structure_solution pdbx_structure_refinement_method pdbx_data_reduction_ii "
     "pdbx_data_reduction_ds"},
    {"_phasing", "method"},
    {"_phasing_set",
     "id cell_angle_alpha cell_angle_beta cell_angle_gamma cell_length_a cell_length_b cell_length_c "
     "detector_specific detector_type radiation_source_specific radiation_wavelength temp "
     "pdbx_temp_details pdbx_d_res_high pdbx_d_res_low"},
    {"_phasing_mad",
     "entry_id details method pdbx_d_res_low pdbx_d_res_high pdbx_reflns_acentric pdbx_reflns_centric "
     "pdbx_reflns pdbx_fom_acentric pdbx_fom_centric pdbx_fom pdbx_r_cullis_centric "
     "pdbx_r_cullis_acentric pdbx_r_cullis pdbx_r_kraut_centric pdbx_r_kraut_acentric pdbx_r_kraut "
     "pdbx_loc_centric pdbx_loc_acentric pdbx_loc pdbx_power_centric pdbx_power_acentric pdbx_power "
     "pdbx_number_data_sets pdbx_anom_scat_method"},
    {"_phasing_mad_set",
     "set_id clust_id d_res_high d_res_low expt_id f_double_prime f_prime wavelength "
     "wavelength_details pdbx_atom_type pdbx_f_prime_refined pdbx_f_double_prime_refined"},
    {"_phasing_mad_clust", "id expt_id number_set"},
    {"_phasing_mir",
     "entry_id details d_res_high d_res_low fom fom_acentric fom_centric method reflns "
     "reflns_acentric reflns_centric reflns_criterion pdbx_number_derivatives"},
    {"_phasing_mir_der",
     "id d_res_high d_res_low der_set_id details native_set_id number_of_sites power_acentric "
     "power_centric r_cullis_acentric r_cullis_anomalous r_cullis_centric reflns_acentric "
     "reflns_anomalous reflns_centric reflns_criteria pdbx_r_kraut_centric pdbx_r_kraut_acentric "
     "pdbx_r_kraut pdbx_loc_centric pdbx_loc_acentric pdbx_loc pdbx_fom_centric pdbx_fom_acentric "
     "pdbx_fom pdbx_power pdbx_r_cullis pdbx_reflns"},
    {"_pdbx_phasing_mr",
     "entry_id method_rotation d_res_high_rotation d_res_low_rotation sigma_f_rotation "
     "sigma_i_rotation reflns_percent_rotation method_translation d_res_high_translation "
     "d_res_low_translation sigma_f_translation sigma_i_translation reflns_percent_translation "
     "correlation_coeff_io_to_ic correlation_coeff_fo_to_fc r_factor r_rigid_body packing "
     "model_details native_set_id"},
    {"_refine",
     "entry_id aniso_b[1][1] aniso_b[1][2] aniso_b[1][3] aniso_b[2][2] aniso_b[2][3] aniso_b[3][3] "
     "b_iso_max b_iso_mean b_iso_min correlation_coeff_fo_to_fc correlation_coeff_fo_to_fc_free "
     "details diff_density_max diff_density_max_esd diff_density_min diff_density_min_esd "
     "diff_density_rms diff_density_rms_esd ls_abs_structure_details ls_abs_structure_flack "
     "ls_abs_structure_flack_esd ls_abs_structure_rogers ls_abs_structure_rogers_esd ls_d_res_high "
     "ls_d_res_low ls_extinction_coef ls_extinction_coef_esd ls_extinction_expression "
     "ls_extinction_method ls_goodness_of_fit_all ls_goodness_of_fit_all_esd ls_goodness_of_fit_obs "
     "ls_goodness_of_fit_obs_esd ls_hydrogen_treatment ls_matrix_type ls_number_constraints "
     "ls_number_parameters ls_number_reflns_all ls_number_reflns_obs ls_number_reflns_r_free "
     "ls_number_reflns_r_work ls_number_restraints ls_percent_reflns_obs ls_percent_reflns_r_free "
     "ls_r_factor_all ls_r_factor_obs ls_r_factor_r_free ls_r_factor_r_free_error "
     "ls_r_factor_r_free_error_details ls_r_factor_r_work ls_r_fsqd_factor_obs ls_r_i_factor_obs "
     "ls_redundancy_reflns_all ls_redundancy_reflns_obs ls_restrained_s_all ls_restrained_s_obs "
     "ls_shift_over_esd_max ls_shift_over_esd_mean ls_structure_factor_coef ls_weighting_details "
     "ls_weighting_scheme ls_wr_factor_all ls_wr_factor_obs ls_wr_factor_r_free ls_wr_factor_r_work "
     "occupancy_max occupancy_min overall_su_b overall_su_ml overall_su_r_cruickshank_dpi "
     "overall_su_r_free overall_fom_free_r_set overall_fom_work_r_set solvent_model_details "
     "solvent_model_param_bsol solvent_model_param_ksol ls_r_factor_gt ls_goodness_of_fit_gt "
     "ls_goodness_of_fit_ref ls_shift_over_su_max ls_shift_over_su_max_lt ls_shift_over_su_mean "
     "ls_shift_over_su_mean_lt pdbx_ls_sigma_i pdbx_ls_sigma_f pdbx_ls_sigma_fsqd "
     "pdbx_data_cutoff_high_absf pdbx_data_cutoff_high_rms_absf pdbx_data_cutoff_low_absf "
     "pdbx_isotropic_thermal_model pdbx_ls_cross_valid_method pdbx_method_to_determine_struct "
     "pdbx_starting_model pdbx_stereochemistry_target_values pdbx_r_free_selection_details "
     "pdbx_stereochem_target_val_spec_case pdbx_overall_esu_r pdbx_overall_esu_r_free "
     "pdbx_solvent_vdw_probe_radii pdbx_solvent_ion_probe_radii pdbx_solvent_shrinkage_radii "
     "pdbx_real_space_r pdbx_density_correlation pdbx_pd_number_of_powder_patterns "
     "pdbx_pd_number_of_points pdbx_pd_meas_number_of_points pdbx_pd_proc_ls_prof_r_factor "
     "pdbx_pd_proc_ls_prof_wr_factor pdbx_pd_marquardt_correlation_coeff pdbx_pd_fsqrd_r_factor "
     "pdbx_pd_ls_matrix_band_width"},
    {"_refine_ls_shell",
     "entry_id d_res_high d_res_low number_reflns_all number_reflns_obs number_reflns_r_free "
     "number_reflns_r_work percent_reflns_obs percent_reflns_r_free r_factor_all r_factor_obs "
     "r_factor_r_free r_factor_r_free_error r_factor_r_work redundancy_reflns_all "
     "redundancy_reflns_obs wr_factor_all wr_factor_obs wr_factor_r_free wr_factor_r_work "
     "pdbx_total_number_of_bins_used"},
};

} // namespace

cifMMxtl::cifMMxtl(QWidget *parent) : cifMMmol(parent) {}

cifMMxtl::~cifMMxtl() = default;

// Stands in for a whole bare "<tr>" tag. As it is no longer a bare tag itself, a table that goes
// through shaded a second time comes out unchanged.
const char cifMMxtl::shadedRow[] = "<tr bgcolor=\"#e6e6e6\">";

// The result has one loop per row of the table above, in the same order. Counted from 0, the
// crystallization components are at index 7, the solutions at 8 and the growth at 9.
QList<CifLoop> cifMMxtl::getWizXtlizeData(const QString &block)
{
    // The block is settled once, before the walk, so that all the loops come from the same block.
    const QString source = block.isEmpty() ? firstBlockName() : block;
    QList<CifLoop> loops;
    for (const auto &category : wizardCategories) {
        // For the row "_cell" the prefix is "_cell.", and its column "length_a" becomes
        // "_cell.length_a".
        const QString prefix = QLatin1String(category.category) + QLatin1Char('.');
        QStringList names;
        // The columns keep the order of the table, with the key column of most categories in
        // front. Blanks are the only separator, so the brackets of a name such as "aniso_b[1][1]"
        // pass through as part of it.
        for (const QString &column : QString::fromLatin1(category.names).split(QLatin1Char(' ')))
            names.append(prefix + column);
        // Read only: a wizard the user cancels must leave the CIF as it was.
        loops.append(createCifLoop(source, names, QString(), 0, QStringList()));
    }
    // No category is skipped on the way, even one the block lacks, so the length and the positions
    // are the same for each block and can be relied on by number.
    return loops;
}

// Lets a builder treat one crystal or many alike: it gets a loop either way and picks its cells by
// name. The names need at least one entry, with the key first, because the single-row path drops
// the first column on the strength of its value alone. The item is only read.
CifLoop cifMMxtl::builderLoop(const CifDataItem &item, const QStringList &names)
{
    // The names play no part here. A looped item brings its own columns, so a builder may meet
    // columns it did not ask for, or miss some that it did.
    if (item.looped)
        return CifLoop(item, QStringLiteral("nodots"));
    // Runs parallel to the names: each name adds exactly one value, an empty one if need be, so
    // that position k in one list belongs to position k in the other.
    QStringList values;
    for (const QString &name : names) {
        // The publisher's own names are not in the dictionary: checking them
        // would only log that they are missing from it.
        const int skipCheck = name.contains(QLatin1String(".vexa_")) ? 1 : 0;
        // Each name is looked up by itself, so the values may be given as separate single items in
        // the block and still end up side by side in one row.
        const QString value = mmCifItem(name, QString(), QString(), skipCheck).value;
        // Null marks become empty here so that the key test below needs only isEmpty: a key given
        // as "?" counts as missing, just like one that is not there.
        values << (nullvalue(value) ? QString() : value);
    }
    // Single items without their key belong to every crystal or set: a key
    // column of one empty value would match none of the ids and hide them.
    const int from = values.value(0).isEmpty() ? 1 : 0;
    // The list form is the number of columns, then the names, then the values. With the names
    // crystal_id, method and temp and the values "", "batch" and "293", from is 1 and the list
    // reads 2, method, temp, batch, 293. With the key "1" it would read 3, then all three names
    // and all three values.
    QStringList list{QString::number(names.size() - from)};
    // Names and values must be cut at the same place. Dropping the key from only one of them would
    // move each value under its neighbour's name and contradict the count in front.
    list << names.mid(from) << values.mid(from);
    // Empty values stay empty rather than becoming ".".
    return CifLoop(list, QStringLiteral("nodots"));
}

// Returns a new loop and leaves the one passed in as it was. Only the columns named are meant for
// formatting, so ids and numbers should be kept out of the list.
CifLoop cifMMxtl::sentenceCase(const CifLoop &loop, const QStringList &names)
{
    // The names are handed on in lower case whatever spelling the caller uses, so a builder can
    // pass the same mixed-case names it uses for its look-ups.
    QStringList lower;
    for (const QString &name : names)
        lower << name.toLower();
    // The formatting takes its word lists by address: proper names, genera, italic names and
    // upper-case abbreviations are the exceptions to plain sentence case. Its result is an
    // intermediate copy, which is taken apart into list form and built again below with "nodots".
    const CifLoop formatted =
        loop.formatItems(lower, QStringLiteral("nodots"), &properNames, &genera, &italicNames, &ucAbbreviations);
    // The copy writes an empty value as "."; the builders want it empty.
    return CifLoop(formatted.listForm(), QStringLiteral("nodots"));
}

// The stronger of the two conversions, for text that should also get the journal-style formatting.
// It works on a copy, so the caller's text is untouched.
QString cifMMxtl::fullFormatHtml(const QString &text)
{
    QString html = text;
    // Empty text skips the conversion altogether, which is what guarantees that an empty cell or
    // table stays empty instead of gaining markup.
    if (!html.isEmpty()) {
        bool ok = true;
        html = cifToHtmStr(html, QStringLiteral("fullformat"), &ok);
    }
    // Only a paragraph end directly followed by a paragraph start is replaced: "one</p><p>two"
    // becomes "one<br><br>two". The first opening tag and the last closing tag stay, so the text
    // remains a single paragraph with visible gaps.
    return html.replace(QLatin1String("</p><p>"), QLatin1String("<br><br>"));
}

// The lighter conversion, with no journal-style formatting. Tables arrive here with HTML tags and
// CIF codes such as ~M~ or \a side by side, so it has to run on the finished text, after the last
// label has been added. There is no test for empty text as in fullFormatHtml.
QString cifMMxtl::entitiesHtml(const QString &text)
{
    bool ok = true;
    // The replacement works in place on the string the conversion returns, so paragraph joins that
    // the conversion itself produces are caught as well as those already in the text.
    return ciftohtmEnts(text, appDir, &ok).replace(QLatin1String("</p><p>"), QLatin1String("<br><br>"));
}

// Takes its text by value, so the replacement changes a private copy and the caller's string keeps
// its plain rows.
QString cifMMxtl::shaded(QString text)
{
    // Matches the bare tag only, in lower case and without attributes: a row that already has a
    // colour or another attribute of its own keeps it. Builders therefore write plain "<tr>" tags
    // and shade the whole table once at the end.
    return text.replace(QLatin1String("<tr>"), QLatin1String(shadedRow));
}
