#include "core/cifcore.h"

// The dictionary check of one item. Until the checks themselves are built,
// the item's definition says "NOT FOUND" and nothing is reported; callers
// that need a definition ask getDicData. With no dictionary loaded the check
// returns at once and leaves the definition alone.
QString cifCore::checkCifData(const CifDataItem &item, dicDataItem *definition)
{
    if (dicForms.isEmpty() || !definition)
        return QString();
    definition->dataName = item.dataname.trimmed();
    definition->foundName = QStringLiteral("NOT FOUND");
    return QString();
}
