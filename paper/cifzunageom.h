#ifndef KESTROW_PAPER_CIFZUNAGEOM_H
#define KESTROW_PAPER_CIFZUNAGEOM_H

#include "paper/cifzunaprogs.h"

class QWidget;

// The layer that builds symmetry codes, atom-site, extra and geometry tables.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifZunaGeom : public cifZunaProgs
{
public:
    explicit cifZunaGeom(QWidget *parent);
    ~cifZunaGeom() override;
};

#endif
