#ifndef KESTROW_PAPER_CIFBOND_H
#define KESTROW_PAPER_CIFBOND_H

#include <QString>

// One row of the bond loop or of the contact loop. Once the row is laid
// out, the symmetry fields hold their links and flag holds the row's cells.
struct Cifbond {
    QString label1;
    QString label2;
    QString symmetry1;
    QString symmetry2;
    QString distance;
    QString flag;
    QString typePair; // contacts only: the two atom types, "O...N"
};

#endif
