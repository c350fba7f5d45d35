#ifndef KESTROW_MMCIF_CIFMMREFINE_H
#define KESTROW_MMCIF_CIFMMREFINE_H

#include "mmcif/cifmmphase.h"

class QWidget;

// The layer that builds the refinement section of an mmCIF paper.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifMMrefine : public cifMMphase
{
public:
    explicit cifMMrefine(QWidget *parent);
    ~cifMMrefine() override;

    // --- section builders of the mmCIF item look-up (cifmmsectionstandins.cpp) ---
    // The displacement treatment, the outer-shell refinement data (read under
    // the item's data name), the Ramachandran table and the omitted residues.
    void getRefineBisoData(CifDataItem *item);
    void getRefineHighShellData(CifDataItem *item);
    void getRefineRamaPlotData(CifDataItem *item);
    void getRefineMissingResData(CifDataItem *item);
};

#endif
