#ifndef KESTROW_MMCIF_CIFMMMOL_H
#define KESTROW_MMCIF_CIFMMMOL_H

#include "mmcif/cifmmids.h"

class QWidget;

// The layer that builds the macromolecule section of an mmCIF paper.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifMMmol : public cifMMids
{
public:
    explicit cifMMmol(QWidget *parent);
    ~cifMMmol() override;
};

#endif
