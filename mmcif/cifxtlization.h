#ifndef KESTROW_MMCIF_CIFXTLIZATION_H
#define KESTROW_MMCIF_CIFXTLIZATION_H

#include <QList>
#include <QString>

// The crystallization conditions of a macromolecular structure as plain
// values: the growth table's builder makes one record per crystal and the
// solutions table's builder attaches each crystal's solutions with their
// components. Null values of the CIF arrive as empty texts.

// One component of a crystallization solution.
struct CifXtlizationComp {
    QString crystalId;
    QString solId;
    QString compId;
    QString compName; // in journal-style case
    QString conc;     // as stored, also when the table shows the range
    QString concRange;
    QString concUnits; // the raw unit code
    QString pH;
};

// One crystallization solution with its components.
struct CifXtlizationSol {
    QString crystalId;
    QString solId;      // in lower case the kind: macromolecule, precipitant, reservoir
    QString volumeText; // volume, a blank and the unit in CIF markup
    QString volume;
    QString volumeUnits; // the raw unit code
    QString pH;
    QString componentsText; // null when the solution has no component
    QList<CifXtlizationComp> components;
};

// The crystal-growth data of one crystal and its solutions.
struct CifXtlizationData {
    QString crystalId;
    QString method;
    QString temp;
    QString tempDetails;
    QString apparatus;
    QString atmosphere;
    QString pressure;
    QString time;
    QString seeding;
    QString seedingRef;
    QList<CifXtlizationSol> solutions;
};

#endif
