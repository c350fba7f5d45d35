#ifndef KESTROW_READER_CIF_H
#define KESTROW_READER_CIF_H

#include "reader/pdicdata.h"
#include "reader/zcifblock.h"
#include "reader/zcifcacheditem.h"
#include "reader/zciflinemap.h"
#include "reader/zcifreport.h"

#include <QList>
#include <QMultiHash>
#include <QRegExp>
#include <QString>
#include <QStringList>
#include <QVector>

// A whole CIF read into the reader's model: its blocks, the reports of the
// read and the values set aside while reading. Callers create a document
// with new and delete it; it owns everything it holds by value.
//
// blockPointers point into blocks. Once they are taken, no block is added
// to, removed from or moved within blocks, so the pointers stay valid for
// the document's life (until the next load); that is also why a document
// cannot be copied.
//
// Lookups take lists of alternative data names, in order of preference.
// Edits change the model and, on a tagged document, the tagged text that
// rawCif rebuilds; a refusal is a false result. Nothing here reports.
class cif
{
public:
    // Loads the file at once when its name is not empty (the result of that
    // load is dropped: construct with an empty name and call loadCif to see
    // it).
    explicit cif(const QString &fileName = QString(), const int &mode = -1,
                 const QString &onloadInstructions = QString(), const bool &untagged = true);
    cif(const cif &) = delete;
    cif &operator=(const cif &) = delete;

    // Load options; they act on the next load.
    void setOnloadInstructions(const QString &instructions);
    void setOnloadRequestList(const QList<QRegExp> &requests);
    void setOnloadCacheList(const QStringList &names); // no effect after clearOnloadCacheList
    void clearOnloadCacheList();                       // the next load sets nothing aside
    void useDictionaries(const QStringList &files);

    // Reads the file: mode -1 picks the macromolecular reader for a file
    // that mentions "_entry.id" or "_atom_site.id", else the core one.
    // False only when the file cannot be opened; every problem of the
    // content is a report. A second load replaces the blocks.
    bool loadCif(const QString &fileName, const int &mode, const bool &untagged);
    // What the CIF text holds where a value or loop was set aside while
    // reading: the value or loop itself, or the placeholder that stands for
    // it (the identifier, or the protected name's line of a loop), for a
    // text that carries the CIF without its bulky data. A text of
    // placeholders is no CIF to write out: it lacks those values.
    enum class setAside { PutBack, Placeholders };
    // The CIF text: as loaded, or rebuilt with the edits on a tagged
    // document.
    QString rawCif(setAside held = setAside::PutBack);

    // The entry chosen among the names: the first non-null value in name
    // order, else the first entry of the first name found. *notFound is true
    // only when no name occurs in the block.
    zCifData getCifDataItem(zCifBlock *block, const QStringList &names, bool *notFound);
    // The chosen entry's value, with lines folded by the CIF line-folding
    // protocol joined again.
    QString getCifDataValue(zCifBlock *block, const QStringList &names, zCifData *item, bool *notFound);
    zCifLoop getCifLoop(zCifBlock *block, const QStringList &names, bool *notFound);
    zCifLoop getCifLoop(const QString &blockName, const QStringList &names, bool *notFound);
    // 0 not found, 1 single item (*item), 2 looped item (*loop holds its loop).
    int getCifData(zCifBlock *block, const QStringList &names, zCifData *item, zCifLoop *loop);
    // By the block's stored name ("data_" included); 0 and nothing touched
    // when no block has that name.
    int getCifData(const QString &blockName, const QStringList &names, zCifData *item, zCifLoop *loop);

    // The value as written into CIF text, bare, quoted or as a text field;
    // the delimiter used goes to *delimiter.
    QString folioviewDataValue(const QString &value, QString *delimiter);
    // Replaces a single item's value, or adds the item when add is set.
    // False for a looped or repeated name, a missing one without add, and on
    // a tagged document when the item cannot be found in the block's text.
    bool replaceCifDataValue(zCifBlock *block, const QString &dataName, const QString &value, const bool &add);
    bool replaceCifDataValue(const QString &blockName, const QString &dataName, const QString &value,
                             const bool &add);
    // Replaces the loop that shares a data name with the new one (given in
    // list form), or adds it when add is set. False when there is nothing to
    // replace and add is not set, for a list form without data names, and on
    // a tagged document when the loop cannot be found in the block's text.
    bool replaceCifLoop(zCifBlock *block, const QStringList &listForm, const bool &add);
    // False, and nothing renamed, for a block that is not one of this
    // document's.
    bool renameDatablock(zCifBlock *block, const QString &newName);
    QString wrapTextField(const QString &text, const int &width);

    QString onloadInstructions; // the reader recognises "autocorrect" in it
    QList<QRegExp> onloadRequestList;
    QStringList onloadCacheList; // empty: the reader's own default list applies
    bool useCacheList = true;
    QString cifText;
    QString skeletonText; // tagged documents only
    QList<zCifBlock> blocks;
    QList<zCifBlock *> blockPointers;
    QMultiHash<QString, pDicData> dictionary;
    QList<zCifCachedItem> cachedItems;
    QList<zCifReport> reports;
    // The lines of cifText as loaded, which the blocks and loops count,
    // mapped to the lines of the file.
    zCifLineMap fileLines;
    QStringList dictionaryFiles;
    int cifVersion = 1;
    int targetVersion = 1; // 1 = CIF 1.1, 2 = CIF 2.0, 0 = the file's own forms
    bool tagged = false;

private:
    zCifBlock *blockNamed(const QString &name) const;
    // Where each block's marked name stands in the skeleton, in block order
    // (-1 when it is not there); each is looked for after the one before, so
    // that blocks of the same name each keep their own place.
    QVector<int> placeholders() const;
    QString restoreSetAside(const QString &text, bool asCifText) const;
};

#endif
