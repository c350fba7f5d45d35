#ifndef KESTROW_MMCIF_CIFMMXTL_H
#define KESTROW_MMCIF_CIFMMXTL_H

#include "mmcif/cifmmmol.h"

#include "common/cifloop.h"

#include <QList>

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

    // The loops the input wizards work on, from the first data block: 31
    // categories (entities, crystallization, crystal, cell, data collection,
    // phasing, refinement) in a fixed order, a category the block lacks as
    // one row of "?". Each category is also rewritten in the CIF pane as one
    // loop between "# kestrow ... loop start/end" lines. Positions 8, 9 and
    // 10 (counted from 1) are the crystallization components, solutions and
    // growth.
    QList<CifLoop> getWizXtlizeData();
};

#endif
