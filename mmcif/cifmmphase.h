#ifndef KESTROW_MMCIF_CIFMMPHASE_H
#define KESTROW_MMCIF_CIFMMPHASE_H

#include "mmcif/cifmmcoll.h"

class QWidget;

// The layer that builds the phasing section of an mmCIF paper.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifMMphase : public cifMMcoll
{
public:
    explicit cifMMphase(QWidget *parent);
    ~cifMMphase() override;

    // Explains "_phasing.method": data name and note only, value as found.
    void getMMphaseMethods(CifDataItem *item);
    // --- section builders of the mmCIF item look-up (cifmmsectionstandins.cpp) ---
    // The phasing-set tables of anomalous and isomorphous phasing.
    void getPhaseSetsMAD(CifDataItem *item);
    void getPhaseSetsMIR(CifDataItem *item);
};

#endif
