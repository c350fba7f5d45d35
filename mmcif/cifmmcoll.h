#ifndef KESTROW_MMCIF_CIFMMCOLL_H
#define KESTROW_MMCIF_CIFMMCOLL_H

#include "mmcif/cifmmxtl.h"

class QWidget;

// The layer that builds the data-collection section of an mmCIF paper.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifMMcoll : public cifMMxtl
{
public:
    explicit cifMMcoll(QWidget *parent);
    ~cifMMcoll() override;

    // --- section builders of the mmCIF item look-up (cifmmsectionstandins.cpp) ---
    // The measurement, temperature, source, radiation and detector tables per
    // diffraction set and the reflection statistics, each filling the item of
    // its data name; layout 0 is the item look-up's.
    void getCollMeas(CifDataItem *item, const int &layout);
    void getCollTemp(CifDataItem *item, const int &layout);
    void getCollSrc(CifDataItem *item, const int &layout);
    void getCollRad(CifDataItem *item, const int &layout);
    void getCollDet(CifDataItem *item, const int &layout);
    void getReflnShellData(CifDataItem *item, const int &layout);

    // --- tables of the macromolecular preprint (cifmmsectionstandins.cpp) ---
    // Source, radiation, temperature and detector tables per diffraction set
    // and the reflection statistics, as preview HTML; layout 2 lists the
    // values of all sets in one cell.
    QString getMMdiffrnDataSrc(const int &layout);
    QString getMMdiffrnDataRad(const int &layout);
    QString getMMdiffrnDataTemp(const int &layout);
    QString getMMdiffrnDataDet(const int &layout);
    QString getMMreflnData(const int &layout);
};

#endif
