#ifndef KESTROW_MMCIF_CIFMM_H
#define KESTROW_MMCIF_CIFMM_H

#include "mmcif/cifmmrefine.h"

class QWidget;

// The top of the mmCIF layers: item look-up by section and the tables of an
// mmCIF paper.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifMM : public cifMMrefine
{
public:
    explicit cifMM(QWidget *parent);
    ~cifMM() override;
};

#endif
