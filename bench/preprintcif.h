/*
 * Builds CIF text in memory, with no file access and no randomness, so repeated calls give the
 * same bytes. benchCif writes the publication block, then appends three calls of structureBlock,
 * which differ only in their block name. label and number format the atoms and coordinates, and
 * printcif.h uses them too. preprint.cpp searches for literal pieces of this text, such as
 * "data_s2", "C2 C3 1.391(2)" and "The text of section 7", so a change of wording or values here
 * must be made there as well.
 */
#ifndef KESTROW_BENCH_PREPRINTCIF_H
#define KESTROW_BENCH_PREPRINTCIF_H

#include <QByteArray>

// The CIF of the preprint benchmarks: a publication block with twenty body
// sections and three structure blocks of a 60-atom structure each (cell
// items, atom sites, anisotropic displacement parameters, bonds, angles,
// and torsion angles up to its size), about 1 MB in all.
namespace preprintCif
{

// Turns a zero-based index into a one-based label, with every fifth atom an oxygen: 0 gives O1, 1
// gives C2, 5 gives O6. Sixty atoms thus make 48 C and 12 O, as the formula in structureBlock
// says.
inline QByteArray label(int atom)
{
    return (atom % 5 == 0 ? "O" : "C") + QByteArray::number(atom + 1);
}

inline QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 4);
}

// targetBytes is a lower bound: the fixed loops are written whatever it is, and the last torsion
// row may run past it. It must exceed the size of those loops, or the torsion loop gets headers
// and no rows.
inline QByteArray structureBlock(int block, int targetBytes)
{
    const int atoms = 60;
    QByteArray text = "data_s" + QByteArray::number(block) +
                      "\n_cell_length_a 7.1234(3)\n_cell_length_b 11.0452(5)\n_cell_length_c 14.6671(6)\n"
                      "_cell_angle_alpha 90\n_cell_angle_beta 98.416(2)\n_cell_angle_gamma 90\n"
                      "_cell_volume 1141.56(8)\n_cell_formula_units_Z 4\n_chemical_formula_sum 'C48 O12'\n"
                      "_space_group_name_H-M_alt 'P 1 21/c 1'\n_diffrn_radiation_wavelength 0.71073\n"
                      "_refine_ls_R_factor_gt 0.0412\n_refine_ls_wR_factor_ref 0.1093\n"
                      "_chemical_name_systematic\n;\nA test compound\n;\n"
                      "loop_\n_symmetry_equiv_pos_as_xyz\n'x, y, z'\n'-x, y+1/2, -z+1/2'\n"
                      "'-x, -y, -z'\n'x, -y-1/2, z+1/2'\n";
    text += "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
            "_atom_site_fract_z\n_atom_site_U_iso_or_equiv\n_atom_site_adp_type\n";
    // The type symbol is the label's first letter, which works because both elements have
    // one-letter symbols.
    for (int atom = 0; atom < atoms; ++atom)
        text += label(atom) + ' ' + label(atom).left(1) + ' ' + number(0.01 * atom) + "(2) " +
                number(0.5 - 0.005 * atom) + "(2) " + number(0.2 + 0.003 * atom) + "(2) 0.0412(5) Uani\n";
    text += "loop_\n_atom_site_aniso_label\n_atom_site_aniso_U_11\n_atom_site_aniso_U_22\n"
            "_atom_site_aniso_U_33\n_atom_site_aniso_U_12\n_atom_site_aniso_U_13\n_atom_site_aniso_U_23\n";
    for (int atom = 0; atom < atoms; ++atom)
        text += label(atom) + " 0.0401(9) 0.0388(9) 0.0452(10) 0.0021(7) 0.0101(8) -0.0033(7)\n";
    text += "loop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n_geom_bond_distance\n"
            "_geom_bond_site_symmetry_2\n_geom_bond_publ_flag\n";
    // Stops one atom early because each row names its successor: 59 bonds, from O1 C2 1.390(2) on.
    for (int atom = 0; atom + 1 < atoms; ++atom)
        text += label(atom) + ' ' + label(atom + 1) + " 1.39" + QByteArray::number(atom % 10) + "(2) . " +
                "yes" + "\n";
    text += "loop_\n_geom_angle_atom_site_label_1\n_geom_angle_atom_site_label_2\n_geom_angle_atom_site_label_3\n"
            "_geom_angle\n_geom_angle_site_symmetry_1\n_geom_angle_site_symmetry_3\n_geom_angle_publ_flag\n";
    for (int atom = 0; atom + 2 < atoms; ++atom)
        text += label(atom) + ' ' + label(atom + 1) + ' ' + label(atom + 2) + " 120." +
                QByteArray::number(atom % 10) + "(2) . . " + "yes" + "\n";
    text += "loop_\n_geom_torsion_atom_site_label_1\n_geom_torsion_atom_site_label_2\n"
            "_geom_torsion_atom_site_label_3\n_geom_torsion_atom_site_label_4\n_geom_torsion\n"
            "_geom_torsion_site_symmetry_1\n_geom_torsion_site_symmetry_2\n_geom_torsion_site_symmetry_3\n"
            "_geom_torsion_site_symmetry_4\n_geom_torsion_publ_flag\n";
    // Torsions fill the block to its size, as a refinement program lists them all.
    for (int row = 0; text.size() < targetBytes; ++row) {
        // Each pass of 60 rows starts b one atom further on: row 0 gives O1 C2 C3 C4, row 60 gives
        // O1 C3 C4 C5. The modulo keeps every index within the listed atoms.
        const int a = row % atoms, b = (row / atoms + a + 1) % atoms;
        text += label(a) + ' ' + label(b) + ' ' + label((b + 1) % atoms) + ' ' + label((b + 2) % atoms) + " -17" +
                QByteArray::number(row % 10) + ".5(2) . . . . " + (row % 10 == 0 ? "yes" : "?") + "\n";
    }
    return text + "\n";
}

inline QByteArray benchCif()
{
    // This block must stay first: preprint.cpp takes index 2 of the window's data blocks for
    // data_s2.
    QByteArray text = "data_global\n_publ_section_title\n;\nThree structures\n;\n"
                      "_audit_update_record\n;\n2020-01-01 # Formatted by Kestrow\n;\n"
                      "_publ_section_abstract\n;\nThe abstract.\n;\n_publ_section_comment\n;\nThe comment.\n;\n"
                      "loop_\n_publ_author_name\n_publ_author_address\n'Kowalczyk, Marta'\n'Greenhaven'\n\n";
    // The paper body of the styles that have one: twenty sections.
    text += "loop_\n_publ_body_element\n_publ_body_title\n_publ_body_contents\n";
    // The comma after the number lets a search tell section 1 from sections 10 to 19.
    for (int row = 1; row <= 20; ++row)
        text += "section 'Section " + QByteArray::number(row) + "'\n;\nThe text of section " +
                QByteArray::number(row) + ", with \\a and \\b and a few more words.\n;\n";
    text += "\n";
    for (int block = 1; block <= 3; ++block)
        text += structureBlock(block, 340000);
    return text;
}

} // namespace preprintCif

#endif
