#ifndef KESTROW_PAPER_GEOMCOMPARECELLS_H
#define KESTROW_PAPER_GEOMCOMPARECELLS_H

#include <QList>
#include <QStringList>

// The cells the comparison page gathers, one entry per compared block (the
// same position is the same block in every list).
struct GeomCompareCells {
    QList<QStringList> kinds[4]; // bonds, contacts, angles, torsions
    QList<QStringList> hbonds;   // per block: its header cells, then one entry per row
    QStringList headings;        // per block: its column heading
    QStringList geometryCodes;   // operations of the four kinds, in order of first use
    QStringList hbondCodes;      // operations of the hydrogen-bond cells
    int largest[4] = {0, 0, 0, 0};
};

#endif
