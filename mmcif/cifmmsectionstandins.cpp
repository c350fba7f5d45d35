// Least forms of the phasing and refinement
// section builders, until those sections are built: each only explains the
// data name it is handed, as the item look-up does for a name no section
// owns. Each line below goes when its builder is built.
#include "mmcif/cifmmrefine.h"

void cifMMids::explainOnly(CifDataItem *item, const QString &dataName) const
{
    item->dataname = dataName.toLower();
    item->blockName = firstBlockName();
    item->note = QLatin1Char('#') + item->dataname + QLatin1Char('#');
}

void cifMMphase::getPhaseSetsMAD(CifDataItem *item) { explainOnly(item, item->dataname); }
void cifMMphase::getPhaseSetsMIR(CifDataItem *item) { explainOnly(item, item->dataname); }

void cifMMrefine::getRefineBisoData(CifDataItem *item) { explainOnly(item, item->dataname); }
void cifMMrefine::getRefineHighShellData(CifDataItem *item) { explainOnly(item, item->dataname); }
void cifMMrefine::getRefineRamaPlotData(CifDataItem *item) { explainOnly(item, item->dataname); }
void cifMMrefine::getRefineMissingResData(CifDataItem *item) { explainOnly(item, item->dataname); }
