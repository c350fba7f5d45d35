#ifndef KESTROW_MMCIF_CIFMMIDS_H
#define KESTROW_MMCIF_CIFMMIDS_H

#include "paper/cifzunaau.h"

class QWidget;

// The layer that explains mmCIF data names and keeps identifier lists.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifMMids : public cifZunaAu
{
public:
    explicit cifMMids(QWidget *parent);
    ~cifMMids() override;
};

#endif
