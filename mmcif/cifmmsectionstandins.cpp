// Least forms of the crystal, data-collection, phasing and refinement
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

void cifMMxtl::getXtlNum(CifDataItem *item) { explainOnly(item, QStringLiteral("_exptl.crystals_number")); }
void cifMMxtl::getXtlData(CifDataItem *item) { explainOnly(item, item->dataname); }
void cifMMxtl::getXtlCryo(CifDataItem *item) { explainOnly(item, item->dataname); }
void cifMMxtl::getXtlGrowSol(CifDataItem *item) { explainOnly(item, item->dataname); }
void cifMMxtl::getXtlGrow(CifDataItem *item) { explainOnly(item, item->dataname); }

void cifMMcoll::getCollMeas(CifDataItem *item, const int &) { explainOnly(item, item->dataname); }
void cifMMcoll::getCollTemp(CifDataItem *item, const int &) { explainOnly(item, item->dataname); }
void cifMMcoll::getCollSrc(CifDataItem *item, const int &) { explainOnly(item, item->dataname); }
void cifMMcoll::getCollRad(CifDataItem *item, const int &) { explainOnly(item, item->dataname); }
void cifMMcoll::getCollDet(CifDataItem *item, const int &) { explainOnly(item, item->dataname); }
void cifMMcoll::getReflnShellData(CifDataItem *item, const int &) { explainOnly(item, item->dataname); }

void cifMMphase::getPhaseSetsMAD(CifDataItem *item) { explainOnly(item, item->dataname); }
void cifMMphase::getPhaseSetsMIR(CifDataItem *item) { explainOnly(item, item->dataname); }

void cifMMrefine::getRefineBisoData(CifDataItem *item) { explainOnly(item, item->dataname); }
void cifMMrefine::getRefineHighShellData(CifDataItem *item) { explainOnly(item, item->dataname); }
void cifMMrefine::getRefineRamaPlotData(CifDataItem *item) { explainOnly(item, item->dataname); }
void cifMMrefine::getRefineMissingResData(CifDataItem *item) { explainOnly(item, item->dataname); }
