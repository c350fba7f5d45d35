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

    // --- section builders of the mmCIF item look-up (cifmmsectionstandins.cpp) ---
    // The number of crystals, the crystal table, the cryo-treatment table,
    // the crystallization solutions and the crystal growth, each filling the
    // item of its data name.
    void getXtlNum(CifDataItem *item);
    void getXtlData(CifDataItem *item);
    void getXtlCryo(CifDataItem *item);
    void getXtlGrowSol(CifDataItem *item);
    void getXtlGrow(CifDataItem *item);

    // --- tables of the macromolecular preprint (cifmmsectionstandins.cpp) ---
    // The cell table (layout 0 the tables view, 1 the fixed layout) and the
    // crystallization table of the fixed layout, as preview HTML.
    QString getMMcellData(const int &layout);
    QString getMMcrystallizationS();
};

#endif
