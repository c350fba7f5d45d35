#ifndef KESTROW_BENCH_PRINTCIF_H
#define KESTROW_BENCH_PRINTCIF_H

#include "preprintcif.h"

#include <QByteArray>

// The one-block CIFs of the print benchmarks, as refinement programs write
// them for a large structure: a publication block, and a structure block
// whose size is taken up by long loops of bonds and angles, or by a long
// atom-site loop. The last row of each long loop carries a value no other
// row has, so that a benchmark can see that its table was printed to the
// end.
namespace printCif
{

const char *const title = "A long structure";
const char *const abstract = "The abstract of a long structure.";
// The last bond, the last angle and the last atom site as the printed
// tables show them.
const char *const lastBond = "1.4567 (8)";
const char *const lastAngle = "99.87 (9)";
const char *const lastSite = "0.98765 (4)";

inline QByteArray head()
{
    return QByteArray("data_global\n_publ_section_title\n;\n") + title + "\n;\n_publ_section_abstract\n;\n" + abstract +
           "\n;\n_publ_section_comment\n;\nThe comment.\n;\nloop_\n_publ_author_name\n_publ_author_address\n"
           "'Kowalczyk, Marta'\n'Greenhaven'\n\n"
           "data_s1\n_cell_length_a 17.1234(3)\n_cell_length_b 21.0452(5)\n_cell_length_c 24.6671(6)\n"
           "_cell_angle_alpha 90\n_cell_angle_beta 98.416(2)\n_cell_angle_gamma 90\n_cell_volume 8941.56(8)\n"
           "_cell_formula_units_Z 4\n_chemical_formula_sum 'C320 O80'\n_space_group_name_H-M_alt 'P 1 21/c 1'\n"
           "_diffrn_radiation_wavelength 0.71073\n_refine_ls_R_factor_gt 0.0412\n_refine_ls_wR_factor_ref 0.1093\n"
           "_chemical_name_systematic\n;\nA large test compound\n;\n"
           "loop_\n_symmetry_equiv_pos_as_xyz\n'x, y, z'\n'-x, y+1/2, -z+1/2'\n'-x, -y, -z'\n'x, -y-1/2, z+1/2'\n";
}

inline QByteArray siteLoopHead()
{
    return "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
           "_atom_site_fract_z\n_atom_site_U_iso_or_equiv\n_atom_site_adp_type\n";
}

inline QByteArray site(int atom, const QByteArray &x)
{
    return preprintCif::label(atom) + ' ' + preprintCif::label(atom).left(1) + ' ' + x + ' ' +
           preprintCif::number(0.5 - 0.00002 * atom) + "(2) " + preprintCif::number(0.2 + 0.00003 * atom) +
           "(2) 0.0412(5) Uani\n";
}

// About size bytes: 400 atom sites, then bonds and angles in equal parts,
// every fiftieth of them flagged for the paper.
inline QByteArray bondAngleCif(int size)
{
    const int atoms = 400;
    QByteArray text = head() + siteLoopHead();
    for (int atom = 0; atom < atoms; ++atom)
        text += site(atom, preprintCif::number(0.001 * atom) + "(2)");
    const int half = (size - text.size()) / 2;
    QByteArray bonds = "loop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n_geom_bond_distance\n"
                       "_geom_bond_site_symmetry_2\n_geom_bond_publ_flag\n";
    for (int row = 0; bonds.size() < half; ++row)
        bonds += preprintCif::label(row % atoms) + ' ' + preprintCif::label((row + 1 + row / atoms) % atoms) + " 1.39" +
                 QByteArray::number(row % 10) + "(2) " + (row % 4 ? "." : "2_655") + (row % 50 ? " ?\n" : " yes\n");
    QByteArray angles = "loop_\n_geom_angle_atom_site_label_1\n_geom_angle_atom_site_label_2\n"
                        "_geom_angle_atom_site_label_3\n_geom_angle\n_geom_angle_site_symmetry_1\n"
                        "_geom_angle_site_symmetry_3\n_geom_angle_publ_flag\n";
    for (int row = 0; angles.size() < half; ++row)
        angles += preprintCif::label(row % atoms) + ' ' + preprintCif::label((row + 1) % atoms) + ' ' +
                  preprintCif::label((row + 2 + row / atoms) % atoms) + " 120." + QByteArray::number(row % 10) + "(2) . " +
                  (row % 3 ? "." : "3_565") + (row % 50 ? " ?\n" : " yes\n");
    return text + bonds + "C1 C3 1.4567(8) . ?\n" + angles + "C1 C2 C4 99.87(9) . . ?\n\n";
}

// About size bytes of atom sites.
inline QByteArray atomSiteCif(int size)
{
    QByteArray text = head() + siteLoopHead();
    int atom = 0;
    for (; text.size() < size; ++atom)
        text += site(atom, preprintCif::number(0.00001 * atom) + "(2)");
    return text + site(atom, "0.98765(4)") + "\n";
}

} // namespace printCif

#endif
