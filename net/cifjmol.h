#ifndef KESTROW_NET_CIFJMOL_H
#define KESTROW_NET_CIFJMOL_H

#include "mmcif/cifmm.h"

#include <QPointer>
#include <QString>

class QWidget;
class procThread;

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

    // The working folder of the open CIF (no final "/"): made anew for every
    // load, it receives the copy "test.cif", the viewer's renderings and the
    // time-stamped copies of the figure images. Empty while no CIF is open.
    QString scratchFolder;
    // The process runner of the latest headless viewer run; null until one
    // has run. The figure list waits for it before it looks for renderings.
    QPointer<procThread> jmolProcess;
};

#endif
