#ifndef KESTROW_CORE_CIFCORE_H
#define KESTROW_CORE_CIFCORE_H

#include "convert/ciftohtm.h"

class QWidget;

// The layer that finds, reads and replaces data blocks, data names, values
// and loops in the text of the CIF pane.
class cifCore : public cifToHtm
{
public:
    explicit cifCore(QWidget *parent);
    ~cifCore() override;
};

#endif
