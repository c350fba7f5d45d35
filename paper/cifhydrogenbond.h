#ifndef KESTROW_PAPER_CIFHYDROGENBOND_H
#define KESTROW_PAPER_CIFHYDROGENBOND_H

#include <QString>

// One row of the hydrogen-bond loop (D donor, H hydrogen, A acceptor).
// Once the table is built, the symmetry fields hold their links, flag the
// row's cells, and the distances of a riding hydrogen are rounded.
struct Cifhydrogenbond {
    QString labelD;
    QString labelH;
    QString labelA;
    QString symmetryD;
    QString symmetryH;
    QString symmetryA;
    QString distanceDH;
    QString distanceHA;
    QString distanceDA;
    QString angleDHA;
    QString flag;
    QString typePair; // donor and acceptor types, "N---H...O"
};

#endif
