#ifndef KESTROW_PAPER_SYMMETRYCODE_H
#define KESTROW_PAPER_SYMMETRYCODE_H

#include <QString>
#include <QStringList>

// One symmetry operation of any dimension: three coordinates, or more for a
// superspace operation (x1, x2, x3, x4, ...). terms, rotations and
// translations hold one entry per coordinate, in the same order.
struct SymmetryCode {
    QString operation; // lower case, no blanks, coordinates separated by bare commas
    QStringList terms;
    QStringList rotations;
    QStringList translations;
    QString id;
};

#endif
