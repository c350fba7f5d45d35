#ifndef KESTROW_COMMON_CIFDATAITEM_H
#define KESTROW_COMMON_CIFDATAITEM_H

#include "common/dicdataitem.h"

#include <QString>
#include <QStringList>

// One data item as the CIF text layer hands it to its callers. A plain
// value: copied freely, kept in lists. Positions are character positions in
// the CIF pane's document at the time of the lookup.
struct CifDataItem
{
    QString dataname;     // the name the value was found under, or the name asked for
    QString value;        // trimmed; "NOT FOUND" when absent
    QString blockName;    // the block asked for, as passed
    QStringList loopList; // list form of the item's loop: count, names, values row by row
    bool looped = false;
    QString html;         // preview HTML form of the value
    QString delimiter;    // ";", a quote character, or empty (per entry of loopList for loops)
    int namePosition = 0;
    int valueStart = 0;
    int valueEnd = 0;
    dicDataItem dicData;
    QString note;
    QString texTag;       // "TeX" for a text field opened by ";%T"
};

#endif
