#ifndef KESTROW_MMCIF_CIFMMXTL_H
#define KESTROW_MMCIF_CIFMMXTL_H

#include "mmcif/cifmmmol.h"

class QWidget;

// The layer that builds the crystal and crystallization sections of an mmCIF
// paper and the crystallization wizard's loops.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifMMxtl : public cifMMmol
{
public:
    explicit cifMMxtl(QWidget *parent);
    ~cifMMxtl() override;
};

#endif
