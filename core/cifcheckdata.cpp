#include "core/cifcore.h"

// The dictionary check of one item. Until the dictionary look-ups and the
// checks themselves are built, a loaded dictionary defines nothing: the
// definition says so and nothing is reported. With no dictionary loaded the
// check returns at once and leaves the definition alone.
QString cifCore::checkCifData(const CifDataItem &item, dicDataItem *definition)
{
    if (dicForms.isEmpty() || !definition)
        return QString();
    definition->dataName = item.dataname.trimmed();
    definition->foundName = QStringLiteral("NOT FOUND");
    return QString();
}
