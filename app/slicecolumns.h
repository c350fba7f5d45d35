#ifndef KESTROW_APP_SLICECOLUMNS_H
#define KESTROW_APP_SLICECOLUMNS_H

#include <QString>
#include <QStringList>
#include <QStringView>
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

// Whether text (ASCII, its letters in lower case, such as "<tr") stands at
// position at of html in any letter case. Of the characters outside ASCII
// only the long s and the Kelvin sign fold to ASCII letters, which HTML's
// table tags do not hold, so such tags are compared as ASCII: a table of
// thousands of rows has tens of thousands of tags.
bool startsAt(QStringView html, int at, QLatin1String text);

// Whether the tag name name (as startsAt takes it, such as "tr" or "/table")
// stands at position at of html in any letter case, not followed by a
// letter or digit.
bool tagIs(QStringView html, int at, QLatin1String name);

// Whether a table element's cells carry widths of their own (its start tag
// is not looked at).
bool carriesWidths(QStringView table);

// A table element of the first row of table (a table element) and of the
// few rows per column whose cells show the most characters, in its start
// tag. The short tables a table is cut into make the same as the table.
QString measuringTable(QStringView table);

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
