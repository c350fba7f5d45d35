#ifndef KESTROW_BENCH_GEOMETRYBLOCK_H
#define KESTROW_BENCH_GEOMETRYBLOCK_H

#include <QString>
#include <QStringList>

#include <functional>

// One large generated structure block for the geometry benchmarks: 500 atom
// sites with anisotropic parameters, 2 000 bonds, 4 000 angles, 8 000
// torsion angles and 200 hydrogen bonds, a quarter of the rows carrying a
// site-symmetry code. Loops hold one row per line, as refinement programs
// write them: the table readers read a loop whatever its length.
namespace geometryBlock
{

const int sites = 500;

inline QString label(int i)
{
    return QStringLiteral("C%1").arg(i % sites + 1);
}

// A quarter of the rows name a symmetry image.
inline QString code(int row)
{
    static const char *codes[] = {"2_655", "3_565", "2_454", "4_556"};
    return row % 4 == 0 ? QString::fromLatin1(codes[(row / 4) % 4]) : QStringLiteral(".");
}

// A loop of rows, several to a line.
inline QString loop(const QStringList &names, int rows, int perLine, const std::function<QString(int)> &row)
{
    QString text = "loop_\n" + names.join('\n') + "\n";
    for (int i = 0; i < rows; ++i)
        text += row(i) + ((i + 1) % perLine == 0 ? "\n" : "  ");
    return text + "\n";
}

inline QString structureBlock()
{
    QString text = "data_big\n_refine_ls_hydrogen_treatment constr\n";
    text += "loop_\n_symmetry_equiv_pos_site_id\n_symmetry_equiv_pos_as_xyz\n1 'x, y, z'\n2 '-x+1/2, y+1/2, "
            "-z+1/2'\n3 '-x, -y, -z'\n4 'x+1/2, -y+1/2, z+1/2'\n";
    text += loop({"_atom_site_label", "_atom_site_type_symbol", "_atom_site_fract_x", "_atom_site_fract_y",
                  "_atom_site_fract_z", "_atom_site_U_iso_or_equiv", "_atom_site_adp_type", "_atom_site_occupancy"},
                 sites, 1, [](int i) {
                     return label(i) + " C 0." + QString::number(1000 + i) + "(2) 0.2345(3) -.1234(4) 0.0312(5) Uani 1";
                 });
    text += loop({"_atom_site_aniso_label", "_atom_site_aniso_U_11", "_atom_site_aniso_U_22", "_atom_site_aniso_U_33",
                  "_atom_site_aniso_U_12", "_atom_site_aniso_U_13", "_atom_site_aniso_U_23"},
                 sites, 1, [](int i) { return label(i) + " 0.031(1) 0.032(1) 0.033(1) 0.001(1) -0.002(1) 0.003(1)"; });
    text += loop({"_geom_bond_atom_site_label_1", "_geom_bond_atom_site_label_2", "_geom_bond_site_symmetry_2",
                  "_geom_bond_distance", "_geom_bond_publ_flag"},
                 2000, 1, [](int i) { return label(i) + " " + label(i + 1) + " " + code(i) + " 1.523(3) yes"; });
    text += loop({"_geom_angle_atom_site_label_1", "_geom_angle_atom_site_label_2", "_geom_angle_atom_site_label_3",
                  "_geom_angle_site_symmetry_3", "_geom_angle", "_geom_angle_publ_flag"},
                 4000, 1, [](int i) {
                     return label(i) + " " + label(i + 1) + " " + label(i + 2) + " " + code(i) + " 109.5(2) yes";
                 });
    text += loop({"_geom_torsion_atom_site_label_1", "_geom_torsion_atom_site_label_2",
                  "_geom_torsion_atom_site_label_3", "_geom_torsion_atom_site_label_4", "_geom_torsion_site_symmetry_4",
                  "_geom_torsion", "_geom_torsion_publ_flag"},
                 8000, 1, [](int i) {
                     return label(i) + " " + label(i + 1) + " " + label(i + 2) + " " + label(i + 3) + " " + code(i) +
                            " -65.2(3) yes";
                 });
    text += loop({"_geom_hbond_atom_site_label_D", "_geom_hbond_atom_site_label_H", "_geom_hbond_atom_site_label_A",
                  "_geom_hbond_site_symmetry_A", "_geom_hbond_distance_DH", "_geom_hbond_distance_HA",
                  "_geom_hbond_distance_DA", "_geom_hbond_angle_DHA", "_geom_hbond_publ_flag"},
                 200, 1,
                 [](int i) { return label(i) + " H1 " + label(i + 7) + " " + code(i) + " 0.88 2.01 2.85(2) 160 yes"; });
    return text;
}

} // namespace geometryBlock

#endif
