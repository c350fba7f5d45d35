#ifndef KESTROW_PAPER_GEOMHBONDCOLUMNS_H
#define KESTROW_PAPER_GEOMHBONDCOLUMNS_H

#include "common/cifatomsite.h"

#include <QList>
#include <QStringList>

// The hydrogen-bond loop as both hydrogen-bond cell builders read it.
namespace geomHbond
{

enum Column {
    LabelD,
    LabelH,
    LabelA,
    SymmetryD,
    SymmetryH,
    SymmetryA,
    DistanceDH,
    DistanceHA,
    DistanceDA,
    AngleDHA,
    Flag
};

// The eleven data names in Column order.
const QStringList &columns();
// How many of the labels D, H and A a row has; rows need two.
int labelCount(const QStringList &row);
// The header cells of the four value columns, in Column order.
const QStringList &headings();
// Whether a label of the loop names the atom site: the site's label, or
// that label followed by the part marker ("N1^a", "H1'^b") with which
// geometry loops tell apart the atoms of the parts of a disordered group.
bool namesSite(const QString &label, const CifAtomSite &site);
// True when the row's H atom is a hydrogen site refined freely (the donor's
// own site is passed over): its values then keep four decimals.
bool refinedHydrogen(const QStringList &row, const QList<CifAtomSite> *sites);
// One entry per code-list position: the operation where the table used it.
void appendUsedCodes(const QStringList &codes, const QList<int> &used, QStringList *usedCodes);

} // namespace geomHbond

#endif
