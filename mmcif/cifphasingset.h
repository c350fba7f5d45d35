#ifndef KESTROW_MMCIF_CIFPHASINGSET_H
#define KESTROW_MMCIF_CIFPHASINGSET_H

#include <QString>

// One phasing data set ("_phasing_set") of an mmCIF: seven values as the CIF
// gives them, and the same seven as links to their items, which the phasing
// tables show. A plain value.
struct CifPhasingSet
{
    QString id;
    QString wavelength;
    QString source;
    QString temp;
    QString tempDetails;
    QString dResHigh;
    QString dResLow;
    QString idLink;
    QString wavelengthLink;
    QString sourceLink; // its shown text begins with a capital
    QString tempLink;
    QString tempDetailsLink;
    QString dResHighLink;
    QString dResLowLink;
};

#endif
