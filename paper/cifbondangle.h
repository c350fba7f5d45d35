#ifndef KESTROW_PAPER_CIFBONDANGLE_H
#define KESTROW_PAPER_CIFBONDANGLE_H

#include <QString>

// One row of the bond-angle loop; label2 is the central atom. Once the row
// is laid out, the symmetry fields hold their links and flag the row's cells.
struct Cifbondangle {
    QString label1;
    QString label2;
    QString label3;
    QString symmetry1;
    QString symmetry2;
    QString symmetry3;
    QString angle;
    QString flag;
};

#endif
