#ifndef KESTROW_PAPER_CIFTORSIONANGLE_H
#define KESTROW_PAPER_CIFTORSIONANGLE_H

#include <QString>

// One row of the torsion-angle loop. Once the row is laid out, the symmetry
// fields hold their links, angle its typographic form and flag the cells.
struct Ciftorsionangle {
    QString label1;
    QString label2;
    QString label3;
    QString label4;
    QString symmetry1;
    QString symmetry2;
    QString symmetry3;
    QString symmetry4;
    QString angle;
    QString flag;
};

#endif
