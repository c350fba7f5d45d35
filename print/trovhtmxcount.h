#ifndef KESTROW_PRINT_TROVHTMXCOUNT_H
#define KESTROW_PRINT_TROVHTMXCOUNT_H

#include "print/countingprinter.h"
#include "print/trovhtmx.h"
#include "print/trovhtmxpagestate.h"

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QTextBlock>
#include <QVector>

class QAbstractTextDocumentLayout;
class QTextDocument;
class QTextLayout;
class QTextTable;
class QTextTableCell;

// The paginator's count of the characters that reach the page, which the
// counting printer counts: by the items of the paper as its reader counts
// them, each table and paragraph once and whole, however the print laid it
// out in pieces, and by the places in the paper of the characters drawn.
namespace paperCount {

// An item of the paper as its reader counts it: a table (all of it, where
// the flow of a long document was cut into pieces between its rows), a
// paragraph (and the parts that a cut of it made), or another item; the
// characters the print shows of it, and where it begins in its document.
struct Item {
    PrintItem item;
    qint64 held = 0;
    int start = 0;
};


// The items of the paper, of items (those of its document before a long
// flow was cut into pieces), whose long tables read in pieces have rows.
QVector<Item> itemsOf(const QVector<PrintItem> &items, const QHash<QTextTable *, trovHtmX::TableRows> *rows);

// The item of the paper (of doc) that each printed item is of: where its
// first paragraph stands in doc, where the flow was cut into pieces; that
// of the item before where this is not known.
QVector<int> indexes(const QVector<PrintItem> &printed, const QVector<Item> &paper, const QTextDocument *doc);

// The log's lines for the items of the paper of which fewer characters
// reached the page than they hold, or some more than once (as counted by
// counter, item by item), in the document named.
QStringList notes(const QVector<Item> &paper, const CountingPrinter &counter, const QString &document);

// A paragraph's text drawn from layout (its own or another of its text),
// whose origin stands at origin in the painter's present coordinates: one
// line of it, or (-1) any.
CountingPrinter::Placed place(const QTextBlock &block, const QTextLayout *layout, const QPointF &origin,
                              int line = -1);

// The paragraphs that a draw of a document's whole layout may paint at a
// place of the document, of the cells of rows first to last of a table in
// it. The draw paints the paragraphs in their order: the one found last
// and those after it are looked at first, then each cell's paragraphs,
// which stand one below the other.
class LaidOutParagraphs : public CountingPrinter::Finder
{
public:
    LaidOutParagraphs(QAbstractTextDocumentLayout *layout, QTextTable *table, int first, int last);

    bool find(const QPointF &at, int candidate, CountingPrinter::Placed *placed) const override;

private:
    template<typename Take>
    bool inCell(const QTextTableCell &cell, const QPointF &at, const Take &take) const;
    static QRectF boxOf(const QTextBlock &block, const QPointF &origin);
    bool holds(const QTextBlock &block, const QPointF &at) const;

    QAbstractTextDocumentLayout *layout;
    QTextTable *table;
    int first;
    int last;
    mutable QTextBlock found;
    mutable CountingPrinter::Placed foundPlaced;
    mutable QRectF foundBox;
};

} // namespace paperCount

#endif
