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
};

#endif
