#ifndef KESTROW_MMCIF_CIFMMREFINE_H
#define KESTROW_MMCIF_CIFMMREFINE_H

#include "mmcif/cifmmphase.h"

#include <QHash>

class QWidget;

// The layer that builds the refinement section of an mmCIF paper.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifMMrefine : public cifMMphase
{
public:
    explicit cifMMrefine(QWidget *parent);
    ~cifMMrefine() override;

    // --- the refinement table (cifmmrefine.cpp) ---
    // Mode 0 for the tables view and preprint tables, 1 for the fixed-layout
    // tables (average B per class, Ramachandran rows and their marker).
    // The ligand row gives the model's count alone where it differs from the
    // entry's.
    QString getMMrefineData(const int &mode);
    // Both kept for their callers; they have nothing to add.
    QString getMMrefineInfo();
    QString getMMrefineDataStat();

    // --- model statistics (cifmmrefinestats.cpp) ---
    // Non-hydrogen atoms ("protein_number", "nucleic_number",
    // "ligand_number", "ion_number", "water_number") and their mean B
    // ("protein_biso", ...) per component class, counted from the atom sites.
    QHash<QString, double> getMMrefineDataStats();

    // --- detail entries (cifmmrefinedetails.cpp) ---
    // The displacement treatment, the outer-shell value (read under the
    // item's data name), the Ramachandran table and the omitted residues.
    void getRefineBisoData(CifDataItem *item);
    void getRefineHighShellData(CifDataItem *item);
    void getRefineRamaPlotData(CifDataItem *item);
    void getRefineMissingResData(CifDataItem *item);
    QString getMMrefineMissingRes();
    QString getMMrefineRamaPlot();

private:
    // Entry HTML as the tables view shows it: grey rows, markup converted.
    QString refineHtml(const QString &html);
    // The value of the looped _refine_ls_shell item in the row of the outer
    // shell (the smallest d_res_high); false when no row gives that limit.
    bool highShellValue(const CifDataItem &item, QString *value);
    // The refinement table's row of the working set's reflections.
    QString workingSetRow();
    // The r.m.s. deviation rows of the refinement table.
    QString restraintRows();
    // The refinement programs the software lists name (the general list,
    // then an NMR entry's), each once with its version, in one link; "" when
    // they name none.
    QString refinementPrograms();
    // The Ramachandran rows of the fixed layout, with their marker.
    QString ramachandranRows();
};

#endif
