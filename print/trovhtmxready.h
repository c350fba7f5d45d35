#ifndef KESTROW_PRINT_TROVHTMXREADY_H
#define KESTROW_PRINT_TROVHTMXREADY_H

#include "print/longtablesplit.h"
#include "print/trovhtmx.h"
#include "print/trovhtmxtablerows.h"

#include <QHash>
#include <QString>
#include <QVector>

class QTextDocument;
class QTextTable;

// A print document whose long tables were read in pieces: the whole text,
// where it was cut, and the documents of the pieces (owned), table by table.
struct trovHtmX::Pieces {
    ~Pieces();
    QString html;
    LongTableSplit split;
    QVector<QVector<QTextDocument *>> docs;
};

// A print document readied for a print: laid out for its columns, with its
// pieces, its ruled tables measured (a long table over all its pieces).
struct trovHtmX::Readied {
    ~Readied();
    // The document laid out: the document itself, or a clone (owned, as
    // the pieces then are).
    QTextDocument *doc = nullptr;
    QVector<QVector<QTextDocument *>> pieces;
    // A document too tall for one layout, laid out in pieces that are
    // printed in its place, in order (owned; flowpieces.h).
    QVector<QTextDocument *> flow;
    bool clones = false;
    // The printer and columns it was readied for (readiedKey).
    QString key;
    QHash<QTextTable *, TableRows> rows;
};

#endif
