#ifndef KESTROW_COMMON_DICDATAITEM_H
#define KESTROW_COMMON_DICDATAITEM_H

#include <QString>
#include <QStringList>

// The dictionary definition of one data name, as a loaded dictionary gives
// it. In the text fields "null" marks an attribute the definition lacks.
struct dicDataItem
{
    QString dataName;           // the name asked for, trimmed
    QString foundName;          // the name the dictionary defines it under, or "NOT FOUND"
    QString type;               // type code; "null" when none
    QString typeConditions;     // DDL1 type conditions; "null" when none
    bool isList = false;        // the item must stand in a loop
    QString enumeration;        // permitted values joined by ",\t"; "null" when none
    QString enumerationDefault; // "null" when none
    QString enumerationRange;   // "min:max", either side may be empty; "null" when none
    QString definition;         // minimal HTML; "null" when none
    QString examples;           // HTML
    QString programNote;        // HTML paragraphs
    QStringList extraValues;    // earlier values from the user's side file
    QStringList categoryKeys;   // key data names of the item's category
    bool mandatory = false;
};

#endif
