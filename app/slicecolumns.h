#ifndef KESTROW_APP_SLICECOLUMNS_H
#define KESTROW_APP_SLICECOLUMNS_H

#include <QString>
#include <QStringList>
#include <QVector>

class QTextDocument;
class QTextTable;

// The columns of the short tables a large table is cut into (see
// geometrySlices). The document lays each table out on its own, its columns
// as wide as its own cells need: where the cells carry no widths, the
// columns of one table stand elsewhere than those of the next, and the run
// no longer reads as one table. The widths the whole table needs are
// measured on a small table of its first row and the rows whose cells show
// the most characters, and the first row of each short table is given them.
namespace sliceColumns
{

// Whether a table element's cells carry widths of their own (its start tag
// is not looked at).
bool carriesWidths(const QString &table);

// A table element of the first row of tables (short tables cut from one,
// each a table element) and of the few rows per column whose cells show the
// most characters, in the start tag of the first.
QString measuringTable(const QStringList &tables);

// The widths of the columns of table (as measuringTable makes it, made
// HTML) laid out whole in a document like document, as wide as their cells
// need, in pixels; shares tells whether the table has a width of its own.
// Empty when table makes no table.
QVector<qreal> measure(const QString &table, const QTextDocument *document, bool *shares);

// The width attributes that give columns those widths: pixels for a table as
// wide as its cells, the shares of its width for a table that has a width of
// its own.
QStringList attributes(const QVector<qreal> &widths, bool shares);

// The widths for a table written again whose columns were given kept: kept
// while measured fits into them; else measured, with room for a few more
// characters in each column that grew, so that a value typed longer key by
// key does not give every table of the run new widths at each key.
QVector<qreal> keptOrWidened(const QVector<qreal> &kept, const QVector<qreal> &measured);

// The table element with widths given to the cells of its first row of as
// many cells as widths (none spanning columns); as it was when widths is
// empty or no row has as many.
QString withWidths(const QString &table, const QStringList &widths);

// Gives table the column widths html (the table element it is written of,
// as withWidths made it) gives, in place: the rest of the table stays. False,
// with nothing changed, when html has no row of as many cells as the table
// has columns.
bool giveWidths(QTextTable *table, const QString &html);

} // namespace sliceColumns

#endif
