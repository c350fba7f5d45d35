#ifndef KESTROW_PAPER_CIFZUNAPROGS_H
#define KESTROW_PAPER_CIFZUNAPROGS_H

#include "paper/cifequations.h"

class QWidget;

// The layer that builds the computing section of the paper.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifZunaProgs : public cifEquations
{
public:
    explicit cifZunaProgs(QWidget *parent);
    ~cifZunaProgs() override;
};

#endif
