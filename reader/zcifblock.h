#ifndef KESTROW_READER_ZCIFBLOCK_H
#define KESTROW_READER_ZCIFBLOCK_H

#include "reader/zcifdata.h"
#include "reader/zcifloop.h"

#include <QList>
#include <QMultiHash>
#include <QString>
#include <QStringList>

// One data block or save frame of the reader's model, a plain value type.
// Its item table is multi-valued: a data name read twice has two entries,
// and a single-entry lookup finds the one added last.
class zCifBlock
{
public:
    zCifBlock() = default;
    zCifBlock(const QString &name, int lineNumber);

    // The entry chosen among the names (tried in the caller's order): the
    // first non-null value, else the first entry of the first name found (a
    // loop entry named with the lower-case name). *notFound is true only when
    // no name occurs in the block.
    zCifData getCifDataItem(const QStringList &names, bool *notFound) const;
    // The first loop, in block order, whose names line holds one of the
    // names (tried in the caller's order); a default loop and *notFound true
    // when none does.
    zCifLoop getCifLoop(const QStringList &names, bool *notFound) const;
    // The block's text without any marker or character that has no place
    // in a CIF; characters outside ASCII are kept.
    QString rawblock() const;
    // A new name, in the model and in the block's tagged text.
    void rename(const QString &newName);

    QString name; // header token as written, keyword included ("data_x", "save_y")
    QMultiHash<QString, zCifData> items; // key: lower-case data name
    int lineNumber = -1;
    QList<zCifLoop> loops;
    QString kind;      // "STRUCTURE" for a block with atom-site data
    QString blockText; // the block's text from its header line on, as the reader laid it out
    bool modulated = false;
    bool powder = false;
    bool chargeDensity = false;
    bool reflections = false;
};

#endif
