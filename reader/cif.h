#ifndef KESTROW_READER_CIF_H
#define KESTROW_READER_CIF_H

#include "reader/pdicdata.h"
#include "reader/zcifblock.h"
#include "reader/zcifcacheditem.h"
#include "reader/zcifreport.h"

#include <QList>
#include <QMultiHash>
#include <QRegExp>
#include <QString>
#include <QStringList>

// A whole CIF read into the reader's model: its blocks, the reports of the
// read and the values set aside while reading. Callers create a document
// with new and delete it; it owns everything it holds by value.
//
// blockPointers point into blocks. Once they are taken, no block is added
// to, removed from or moved within blocks, so the pointers stay valid for
// the document's life; that is also why a document cannot be copied.
class cif
{
public:
    cif() = default;
    cif(const cif &) = delete;
    cif &operator=(const cif &) = delete;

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
    QStringList dictionaryFiles;
    int cifVersion = 1;
    int targetVersion = 1; // 1 = CIF 1.1, 2 = CIF 2.0, 0 = the file's own forms
    bool tagged = false;
};

#endif
