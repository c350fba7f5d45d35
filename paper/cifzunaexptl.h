#ifndef KESTROW_PAPER_CIFZUNAEXPTL_H
#define KESTROW_PAPER_CIFZUNAEXPTL_H

#include "paper/cifzunageom.h"

class QWidget;

// The layer that builds the experimental tables of one or several blocks.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifZunaExptl : public cifZunaGeom
{
public:
    explicit cifZunaExptl(QWidget *parent);
    ~cifZunaExptl() override;
};

#endif
