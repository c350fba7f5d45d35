#ifndef KESTROW_NET_CIFJMOL_H
#define KESTROW_NET_CIFJMOL_H

#include "mmcif/cifmm.h"

class QWidget;

// The layer that renders the molecular-viewer figures of the CIF.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifJmol : public cifMM
{
public:
    explicit cifJmol(QWidget *parent);
    ~cifJmol() override;

    // Renders the viewer scripts of the CIF to figures, from the copy
    // "test.cif" in the scratch folder. The headless viewer run is not built
    // yet; until it is, no figure is made.
    void printJmolFigs();
};

#endif
