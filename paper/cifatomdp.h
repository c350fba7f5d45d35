#ifndef KESTROW_PAPER_CIFATOMDP_H
#define KESTROW_PAPER_CIFATOMDP_H

#include <QString>

// One row of the anisotropic displacement loop; components as written.
struct CifAtomDP {
    QString label;
    QString adp11;
    QString adp12;
    QString adp13;
    QString adp22;
    QString adp23;
    QString adp33;
    QString kind; // "U" or "B", for the whole loop
};

#endif
