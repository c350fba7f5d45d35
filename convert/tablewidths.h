#ifndef KESTROW_CONVERT_TABLEWIDTHS_H
#define KESTROW_CONVERT_TABLEWIDTHS_H

#include "convert/htmltokens.h"

#include <QHash>
#include <QString>
#include <QVector>

// The widths a table asks for, as Qt's reader reads them from its tags, and
// those that make a table wider than its column fit it. Qt's layout gives
// each column the width its first cell with a width asks for (a share of a
// spanning cell's), in pixels or in per cent of the table, and the table
// its own: cells of more than 100 % together leave the last columns the
// least room their text needs, past the table's edge, and a table (or
// cells) of more pixels or per cent than its column runs past the sheet's
// edge. A browser's table layout scales such widths down to what the box
// holds; the print does so too.
namespace tableWidths {

// A width as Qt's reader reads the "width" attribute of a table or cell.
struct length {
    enum Type { Variable, Fixed, Percentage };
    Type type = Variable;
    double value = 0;
};
length read(const QString &page, const htmlTokens::Token &tag);

// The padding of a table's cells, in pixels, as Qt's reader reads it from
// the table's start tag.
double cellPadding(const QString &page, const htmlTokens::Token &table);
// How much narrower than the table a cell spanning all of it is, in
// pixels: its padding and the spacing and border beside it (table: the
// start tag's token, -1 for none).
double cellInset(const QString &page, const QVector<htmlTokens::Token> &tokens, int table);

// A cell of a table as the print sets it: its start tag (an index of the
// page's tokens) and its spans.
struct placed {
    int token;
    int span;
    int rowSpan;
};

// The widths that a table whose start tag is tokens[table] (-1: a table
// that Qt's reader makes of rows written outside one), of the rows given,
// writes anew to fit room pixels: by the index of a tag, the new value of
// its "width" attribute. Empty where the table fits: a table that fits
// keeps its widths as written. A table in a cell (inCell), which Qt's
// layout sets within its cell whatever width it asks for, keeps its own.
QHash<int, QString> fitted(const QString &page, const QVector<htmlTokens::Token> &tokens, int table,
                           const QVector<QVector<placed>> &rows, double room, bool inCell);

} // namespace tableWidths

#endif
