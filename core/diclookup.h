#ifndef KESTROW_CORE_DICLOOKUP_H
#define KESTROW_CORE_DICLOOKUP_H

#include "common/dicdataitem.h"

#include <QString>
#include <QStringList>

// A loaded dictionary as the CIF text layer asks it: the definition of one
// data name and the names of one category. The dictionary browser window
// implements it; the layer keeps its list of dictionaries in this form, so
// that it depends on no window.
class dicLookup
{
public:
    virtual ~dicLookup() = default;

    // The dictionary's file name, without its folder.
    virtual QString cifdicName() const = 0;
    // The definition of dataName; foundName is "NOT FOUND" when the
    // dictionary has none. folder, when not empty, is the user folder whose
    // side file adds earlier values.
    virtual dicDataItem getDictionaryData(const QString &dataName, const QString &folder) = 0;
    // The data names the dictionary defines in category.
    virtual QStringList getDatanamesInCategory(const QString &category) const = 0;
};

#endif
