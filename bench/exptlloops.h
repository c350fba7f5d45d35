#ifndef KESTROW_BENCH_EXPTLLOOPS_H
#define KESTROW_BENCH_EXPTLLOOPS_H

#include <QString>

// An atom-site loop of 300 sites and a bond loop of 600 bonds, appended to
// each block of the experimental-table benchmarks so that every lookup walks
// a block of realistic size.
inline QString structureLoops()
{
    QString text = "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
                   "_atom_site_fract_z\n_atom_site_U_iso_or_equiv\n";
    for (int i = 1; i <= 300; ++i)
        text += QStringLiteral("C%1 C 0.%2(2) 0.2345(3) -.1234(4) 0.0312(5)\n").arg(i).arg(1000 + i);
    text += "loop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n_geom_bond_distance\n"
            "_geom_bond_publ_flag\n";
    for (int i = 0; i < 600; ++i)
        text += QStringLiteral("C%1 C%2 1.523(3) yes\n").arg(i % 300 + 1).arg((i + 1) % 300 + 1);
    return text;
}

#endif
