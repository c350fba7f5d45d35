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
};

#endif
