// Least forms of the crystal and data-collection section builders, until
// those sections are built: each only explains the data name it is handed,
// as the item look-up does for a name no section owns, and each table of the
// macromolecular preprint is empty. Each line below goes when its builder is
// built.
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
QString cifMMxtl::getMMcellData(const int &) { return QString(); }
QString cifMMxtl::getMMcrystallizationS() { return QString(); }

void cifMMcoll::getCollMeas(CifDataItem *item, const int &) { explainOnly(item, item->dataname); }
void cifMMcoll::getCollTemp(CifDataItem *item, const int &) { explainOnly(item, item->dataname); }
void cifMMcoll::getCollSrc(CifDataItem *item, const int &) { explainOnly(item, item->dataname); }
void cifMMcoll::getCollRad(CifDataItem *item, const int &) { explainOnly(item, item->dataname); }
void cifMMcoll::getCollDet(CifDataItem *item, const int &) { explainOnly(item, item->dataname); }
void cifMMcoll::getReflnShellData(CifDataItem *item, const int &) { explainOnly(item, item->dataname); }
QString cifMMcoll::getMMdiffrnDataSrc(const int &) { return QString(); }
QString cifMMcoll::getMMdiffrnDataRad(const int &) { return QString(); }
QString cifMMcoll::getMMdiffrnDataTemp(const int &) { return QString(); }
QString cifMMcoll::getMMdiffrnDataDet(const int &) { return QString(); }
QString cifMMcoll::getMMreflnData(const int &) { return QString(); }
