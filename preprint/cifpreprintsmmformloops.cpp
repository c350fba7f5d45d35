// The form loops of the mmCIF entry-form page: forty categories of the
// first block, each read as one loop (and rewritten in the CIF as one marked
// loop), in the order in which the page's scripts expect them.
#include "preprint/cifpreprints.h"

#include "common/cifloop.h"

namespace
{

// One form category: the data names the form shows, in order (written
// without the category), the free-text names that are set in sentence case,
// and whether it goes behind the list (the others go in front, so that the
// list holds them in the reverse of this order).
struct FormCategory {
    // The category is written without its closing dot, which fullNames adds. The entries of names
    // and sentenceCase are separated by spaces, and an empty sentenceCase means that the category
    // has no text to format. Each sentenceCase name repeats one from names, so a name that is
    // renamed or removed there has to be changed in both places.
    const char *category;
    bool appended;
    const char *names;
    const char *sentenceCase;
};

// The strings are split over several source lines and joined by the language without anything
// between them. Each line but the last of a string must therefore end in a space; otherwise
// section_acknowledgements and section_references would become one unknown name. The first name of
// a category deserves special care, because getHtmMMCifForms uses the first name of each loop as
// the name and id of its hidden input. Putting another name in front of entry_id in _cell would
// change the id under which the page holds that loop.
const FormCategory formCategories[] = {
    {"_publ", true,
     "entry_id requested_category section_title section_abstract section_synopsis section_acknowledgements "
     "section_references",
     ""},
    {"_vexa_publ_author", false,
     "id forename surname name_suffix name_prefix phone fax email note contact_author",
     ""},
    {"_vexa_publ_author_address", false,
     "id author_id department organization street city province code country country_code",
     ""},
    {"_publ_body", false,
     "element vexa_element label title format contents",
     ""},
    {"_vexa_publ_figure", false,
     "id caption",
     ""},
    {"_vexa_publ_figure_link", false,
     "figure_id id uri",
     ""},
    {"_entity", false,
     "id details formula_weight src_method type pdbx_description pdbx_number_of_molecules "
     "pdbx_parent_entity_id pdbx_mutation pdbx_fragment pdbx_ec pdbx_modification "
     "pdbx_formula_weight_exptl pdbx_formula_weight_exptl_method pdbx_target_id",
     "details src_method pdbx_description pdbx_mutation pdbx_modification"},
    {"_entity_src_gen", false,
     "entity_id gene_src_common_name gene_src_details gene_src_genus gene_src_species gene_src_strain "
     "gene_src_tissue gene_src_tissue_fraction host_org_common_name host_org_details host_org_genus "
     "host_org_species host_org_strain plasmid_details plasmid_name pdbx_gene_src_fragment "
     "pdbx_gene_src_gene pdbx_gene_src_scientific_name pdbx_gene_src_variant pdbx_gene_src_cell_line "
     "pdbx_gene_src_atcc pdbx_gene_src_organ pdbx_gene_src_organelle pdbx_gene_src_plasmid "
     "pdbx_gene_src_plasmid_name pdbx_gene_src_cell pdbx_gene_src_cellular_location pdbx_host_org_gene "
     "pdbx_host_org_organ pdbx_host_org_variant pdbx_host_org_cell_line pdbx_host_org_atcc "
     "pdbx_host_org_culture_collection pdbx_host_org_cell pdbx_host_org_organelle "
     "pdbx_host_org_cellular_location pdbx_host_org_scientific_name pdbx_host_org_strain "
     "pdbx_host_org_tissue pdbx_host_org_tissue_fraction pdbx_host_org_vector pdbx_host_org_vector_type "
     "pdbx_description expression_system_id gene_src_dev_stage start_construct_id "
     "pdbx_gene_src_ncbi_taxonomy_id pdbx_host_org_ncbi_taxonomy_id",
     "gene_src_common_name gene_src_details gene_src_strain"},
    {"_entity_src_nat", false,
     "entity_id common_name details genus species strain tissue tissue_fraction pdbx_organism_scientific "
     "pdbx_secretion pdbx_fragment pdbx_variant pdbx_cell_line pdbx_atcc pdbx_cellular_location pdbx_organ "
     "pdbx_organelle pdbx_cell pdbx_plasmid_name pdbx_plasmid_details pdbx_ncbi_taxonomy_id",
     "common_name details strain"},
    {"_pdbx_entity_prod_protocol", false,
     "entity_id entry_id protocol protocol_type",
     "protocol"},
    {"_struct_biol", false,
     "id details pdbx_parent_biol_id pdbx_formula_weight pdbx_formula_weight_method pdbx_aggregation_state "
     "pdbx_assembly_method",
     "details pdbx_formula_weight_method"},
    {"_struct_keywords", false,
     "entry_id text pdbx_keywords",
     "text"},
    {"_pdbx_exptl_crystal_cryo_treatment", false,
     "crystal_id final_solution_details soaking_details cooling_details annealing_details",
     "final_solution_details soaking_details cooling_details annealing_details"},
    {"_pdbx_exptl_crystal_grow_comp", false,
     "crystal_id sol_id comp_name conc conc_range conc_units comp_id vexa_ph",
     "comp_name"},
    {"_pdbx_exptl_crystal_grow_sol", false,
     "crystal_id sol_id volume volume_units pH",
     ""},
    {"_exptl_crystal_grow", false,
     "crystal_id method details pdbx_details temp temp_details apparatus atmosphere method_ref ph pressure "
     "pressure_esd seeding seeding_ref temp_esd time pdbx_ph_range",
     "method details pdbx_details temp_details apparatus atmosphere method_ref seeding seeding_ref"},
    {"_exptl_crystal", false,
     "id colour colour_primary colour_modifier colour_lustre density_diffrn density_matthews density_meas "
     "density_meas_gt density_meas_lt density_meas_temp density_meas_temp_gt density_meas_temp_lt "
     "density_method density_percent_sol description f_000 preparation size_max size_mid size_min size_rad "
     "density_meas_esd density_meas_temp_esd pdbx_crystal_image_url pdbx_crystal_image_format",
     ""},
    {"_symmetry", false,
     "entry_id cell_setting int_tables_number space_group_name_hall space_group_name_h-m "
     "pdbx_full_space_group_name_h-m",
     ""},
    {"_cell", false,
     "entry_id angle_alpha angle_alpha_esd angle_beta angle_beta_esd angle_gamma angle_gamma_esd details "
     "formula_units_z length_a length_a_esd length_b length_b_esd length_c length_c_esd volume volume_esd "
     "z_pdb reciprocal_angle_alpha reciprocal_angle_beta reciprocal_angle_gamma reciprocal_angle_alpha_esd "
     "reciprocal_angle_beta_esd reciprocal_angle_gamma_esd reciprocal_length_a reciprocal_length_b "
     "reciprocal_length_c reciprocal_length_a_esd reciprocal_length_b_esd reciprocal_length_c_esd "
     "pdbx_unique_axis",
     ""},
    {"_diffrn_radiation", false,
     "diffrn_id collimation filter_edge inhomogeneity monochromator polarisn_norm polarisn_ratio probe "
     "type xray_symbol wavelength_id pdbx_monochromatic_or_laue_m_l pdbx_wavelength_list pdbx_wavelength "
     "pdbx_diffrn_protocol pdbx_analyzer",
     "collimation monochromator pdbx_diffrn_protocol type pdbx_analyzer"},
    {"_diffrn_detector", false,
     "diffrn_id details detector type area_resol_mean dtime pdbx_frames_total pdbx_collection_time_total "
     "pdbx_collection_date",
     "details detector type"},
    {"_diffrn_measurement", false,
     "diffrn_id details device device_details device_type method specimen_support",
     "details device device_details device_type method specimen_support"},
    {"_diffrn_source", false,
     "diffrn_id current details power size source target type voltage take-off_angle "
     "pdbx_synchrotron_beamline pdbx_synchrotron_site",
     "details source type pdbx_synchrotron_beamline pdbx_synchrotron_site"},
    {"_diffrn", false,
     "id ambient_environment ambient_temp ambient_temp_details ambient_temp_esd crystal_id crystal_support "
     "crystal_treatment details ambient_pressure ambient_pressure_esd ambient_pressure_gt "
     "ambient_pressure_lt ambient_temp_gt ambient_temp_lt",
     "ambient_environment ambient_temp_details crystal_support crystal_treatment details"},
    {"_reflns", false,
     "entry_id b_iso_wilson_estimate data_reduction_details data_reduction_method d_resolution_high "
     "d_resolution_low details limit_h_max limit_h_min limit_k_max limit_k_min limit_l_max limit_l_min "
     "number_all number_obs observed_criterion observed_criterion_f_max observed_criterion_f_min "
     "observed_criterion_i_max observed_criterion_i_min observed_criterion_sigma_f "
     "observed_criterion_sigma_i percent_possible_obs r_free_details rmerge_f_all rmerge_f_obs "
     "friedel_coverage number_gt threshold_expression pdbx_redundancy pdbx_rmerge_i_obs pdbx_rmerge_i_all "
     "pdbx_rsym_value pdbx_neti_over_av_sigmai pdbx_neti_over_sigmai pdbx_res_neti_over_av_sigmai_2 "
     "pdbx_res_neti_over_sigmai_2 pdbx_chi_squared pdbx_scaling_rejects pdbx_d_res_high_opt "
     "pdbx_d_res_low_opt pdbx_d_res_opt_method pdbx_rrim_i_all pdbx_rpim_i_all pdbx_d_opt",
     ""},
    {"_reflns_shell", false,
     "d_res_low d_res_high meani_over_sigi_all meani_over_sigi_obs number_measured_all number_measured_obs "
     "number_possible number_unique_all number_unique_obs percent_possible_all percent_possible_obs "
     "rmerge_f_all rmerge_f_obs rmerge_i_all rmerge_i_obs meani_over_sigi_gt meani_over_ui_all "
     "meani_over_ui_gt number_measured_gt number_unique_gt percent_possible_gt rmerge_f_gt rmerge_i_gt "
     "pdbx_redundancy pdbx_rsym_value pdbx_chi_squared pdbx_neti_over_sigmai_all pdbx_neti_over_sigmai_obs "
     "pdbx_rrim_i_all pdbx_rpim_i_all",
     ""},
    {"_computing", false,
     "entry_id cell_refinement data_collection data_reduction molecular_graphics publication_material "
     "structure_refinement structure_solution pdbx_structure_refinement_method pdbx_data_reduction_ii "
     "pdbx_data_reduction_ds",
     ""},
    {"_phasing", true,
     "method",
     ""},
    {"_phasing_set", false,
     "id cell_angle_alpha cell_angle_beta cell_angle_gamma cell_length_a cell_length_b cell_length_c "
     "detector_specific detector_type radiation_source_specific radiation_wavelength temp "
     "pdbx_temp_details pdbx_d_res_high pdbx_d_res_low",
     ""},
    {"_phasing_mad", false,
     "entry_id details method pdbx_d_res_low pdbx_d_res_high pdbx_reflns_acentric pdbx_reflns_centric "
     "pdbx_reflns pdbx_fom_acentric pdbx_fom_centric pdbx_fom pdbx_r_cullis_centric pdbx_r_cullis_acentric "
     "pdbx_r_cullis pdbx_r_kraut_centric pdbx_r_kraut_acentric pdbx_r_kraut pdbx_loc_centric "
     "pdbx_loc_acentric pdbx_loc pdbx_power_centric pdbx_power_acentric pdbx_power pdbx_number_data_sets "
     "pdbx_anom_scat_method",
     ""},
    {"_phasing_mad_set", false,
     "set_id clust_id d_res_high d_res_low expt_id f_double_prime f_prime wavelength wavelength_details "
     "pdbx_atom_type pdbx_f_prime_refined pdbx_f_double_prime_refined",
     ""},
    {"_phasing_mad_clust", false,
     "id expt_id number_set",
     ""},
    {"_phasing_mir", false,
     "entry_id details d_res_high d_res_low fom fom_acentric fom_centric method reflns reflns_acentric "
     "reflns_centric reflns_criterion pdbx_number_derivatives",
     ""},
    {"_phasing_mir_der", false,
     "id d_res_high d_res_low der_set_id details native_set_id number_of_sites power_acentric "
     "power_centric r_cullis_acentric r_cullis_anomalous r_cullis_centric reflns_acentric reflns_anomalous "
     "reflns_centric reflns_criteria pdbx_r_kraut_centric pdbx_r_kraut_acentric pdbx_r_kraut "
     "pdbx_loc_centric pdbx_loc_acentric pdbx_loc pdbx_fom_centric pdbx_fom_acentric pdbx_fom pdbx_power "
     "pdbx_r_cullis pdbx_reflns",
     ""},
    {"_pdbx_phasing_mr", false,
     "entry_id method_rotation d_res_high_rotation d_res_low_rotation sigma_f_rotation sigma_i_rotation "
     "reflns_percent_rotation method_translation d_res_high_translation d_res_low_translation "
     "sigma_f_translation sigma_i_translation reflns_percent_translation correlation_coeff_io_to_ic "
     "correlation_coeff_fo_to_fc r_factor r_rigid_body packing model_details native_set_id",
     ""},
    {"_refine", false,
     "entry_id aniso_b[1][1] aniso_b[1][2] aniso_b[1][3] aniso_b[2][2] aniso_b[2][3] aniso_b[3][3] "
     "b_iso_max b_iso_mean b_iso_min correlation_coeff_fo_to_fc correlation_coeff_fo_to_fc_free details "
     "diff_density_max diff_density_max_esd diff_density_min diff_density_min_esd diff_density_rms "
     "diff_density_rms_esd ls_abs_structure_details ls_abs_structure_flack ls_abs_structure_flack_esd "
     "ls_abs_structure_rogers ls_abs_structure_rogers_esd ls_d_res_high ls_d_res_low ls_extinction_coef "
     "ls_extinction_coef_esd ls_extinction_expression ls_extinction_method ls_goodness_of_fit_all "
     "ls_goodness_of_fit_all_esd ls_goodness_of_fit_obs ls_goodness_of_fit_obs_esd ls_hydrogen_treatment "
     "ls_matrix_type ls_number_constraints ls_number_parameters ls_number_reflns_all ls_number_reflns_obs "
     "ls_number_reflns_r_free ls_number_reflns_r_work ls_number_restraints ls_percent_reflns_obs "
     "ls_percent_reflns_r_free ls_r_factor_all ls_r_factor_obs ls_r_factor_r_free ls_r_factor_r_free_error "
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
     "pdbx_pd_ls_matrix_band_width vexa_ls_restr_ncs_model_details",
     ""},
    {"_refine_ls_shell", false,
     "entry_id d_res_high d_res_low number_reflns_all number_reflns_obs number_reflns_r_free "
     "number_reflns_r_work percent_reflns_obs percent_reflns_r_free r_factor_all r_factor_obs "
     "r_factor_r_free r_factor_r_free_error r_factor_r_work redundancy_reflns_all redundancy_reflns_obs "
     "wr_factor_all wr_factor_obs wr_factor_r_free wr_factor_r_work pdbx_total_number_of_bins_used",
     ""},
    {"_refine_b_iso", false,
     "class details treatment value",
     ""},
    {"_vexa_ramachandran_plot", true,
     "sequence_range percent_most_favoured percent_additionally_allowed percent_generously_allowed "
     "percent_disallowed",
     ""},
    {"_vexa_publ_object", true,
     "id type content",
     ""},
};

// The result is the list of complete data names in the order of the string. Category _phasing with
// the names string method gives the one entry _phasing.method, and _cell with entry_id volume
// gives _cell.entry_id and _cell.volume. Capitals stay as they are in the table, so pH keeps its
// capital H. That matters to code that compares names exactly, as fillFormAuthors does with the
// author and address names.
QStringList fullNames(const char *category, const char *names)
{
    QStringList list;
    const QString prefix = QLatin1String(category) + QLatin1Char('.');
    // Splitting an empty string would otherwise give one empty piece, and the category would get a
    // name that is only its prefix, such as _publ. with nothing behind the dot. Skipping empty
    // pieces makes an empty string give an empty list, which getHtmFormLoopData tests to leave the
    // formatting out. It also makes a doubled space in the table harmless.
    for (const QString &name : QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        list.append(prefix + name);
    return list;
}

} // namespace

// The argument is 0 for a CIF that did not have the marker when the page was requested, and any
// other value switches the sentence-case formatting off. The caller must pass the state from
// before it wrote the marker itself; with the state after that, the free texts would never be
// formatted. The loops come back in page order, and the caller then fills authors, title and NCS
// text into them before it serialises them.
QList<CifLoop> cifPreprints::getHtmFormLoopData(int alreadyFormatted)
{
    // Each of the four word lists is a member that is requested only while it is empty, so later
    // calls for the same object reuse what the first one loaded. A list that is still empty after
    // its call is requested again next time. All four have to be in place before the loop over the
    // categories, because formatItems receives pointers to them. They are requested even when the
    // CIF is already formatted, although that path does not use them.
    if (ucAbbreviations.isEmpty())
        getUcAbbreviations(appDir + QStringLiteral("py/ucabbs.txt"));
    if (properNames.isEmpty())
        getProperNames(appDir + QStringLiteral("py/propernames.txt"));
    if (italicNames.isEmpty())
        getItalicNames(appDir + QStringLiteral("py/italicnames.txt"));
    if (genera.isEmpty())
        getGenera(appDir + QStringLiteral("py/genus.txt"));

    // The list grows at both ends. After _publ, _vexa_publ_author and _vexa_publ_author_address it
    // reads address, author, _publ, since the last two were put in front. When _phasing is reached
    // it goes behind _publ, and the finished list runs from _refine_b_iso at the front, through
    // _publ, to _phasing, _vexa_ramachandran_plot and _vexa_publ_object at the end.
    QList<CifLoop> loops;
    for (const FormCategory &form : formCategories) {
        // Only the first block feeds the form; further blocks of the CIF are not consulted here.
        // Without any block the name is an empty string, so the pass goes on and each category
        // still adds one loop to the list. The name is looked up again in each pass, so a change
        // of datablocks during the loop would be taken into account.
        const QString block = datablocks.isEmpty() ? QString() : datablocks.first().name;
        // The full list of names is handed over, not just those present in the CIF, so the request
        // for a category is the same for every document. The result replaces nothing in the table,
        // which is constant and can serve any number of calls.
        CifLoop loop = createCifLoop(block, fullNames(form.category, form.names), QString(), 2, QStringList());
        // The same prefixing is applied to both strings of the table entry, so the names to format
        // are spelled exactly like the names requested for the loop. For _struct_keywords this
        // gives the single name _struct_keywords.text, while entry_id and pdbx_keywords are left
        // out of the formatting.
        const QStringList sentenceCase = fullNames(form.category, form.sentenceCase);
        // The formatting belongs to the first visit only. On a later visit the texts may hold
        // capitals that a user has corrected by hand, and running the same rules over them again
        // could undo that work. The second test spares categories such as _cell, whose list is
        // empty. formatItems gives back a loop, so its result has to be assigned; the proper
        // names, genera, italic names and abbreviations go in by address, in that order.
        if (alreadyFormatted == 0 && !sentenceCase.isEmpty())
            loop = loop.formatItems(sentenceCase, QString(), &properNames, &genera, &italicNames, &ucAbbreviations);
        // The flag decides the end of the list, and with it the order of the hidden inputs in the
        // page. Moving an entry in the table or changing its flag therefore reorders the page. For
        // two entries A and B that are both put in front, the later one, B, comes first; two that
        // are appended keep their order, as _vexa_ramachandran_plot and _vexa_publ_object do.
        if (form.appended)
            loops.append(loop);
        else
            loops.prepend(loop);
    }
    // There is one loop for each table entry, since no pass skips its category. The caller relies
    // on the names and not on the count: it looks for the author and address loops by prefix and
    // recognises _publ and _refine by the category and dot of the first name.
    return loops;
}
