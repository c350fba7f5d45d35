#include "app/slicecolumns.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QVector>

#include <algorithm>
#include <numeric>
#include <cmath>

namespace
{

// The rows per column whose text is measured: the most characters need not
// be the widest in a proportional font.
const int rowsPerColumn = 3;
// A page on which no table of a preprint is squeezed.
const qreal unsqueezed = 1 << 20;
// The room a column that had to grow is given beyond what it needs, as a
// share of its width.
const qreal widenedRoom = 0.25;

// A width rounded up: a column narrower than its text by a fraction of a
// pixel breaks the text into two lines.
qreal wholePixels(qreal width)
{
    return std::ceil(width - 0.01);
}

struct row {
    int start = -1;       // the "<tr" tag
    int end = 0;          // the next row's, or the end tag of the table
    QVector<int> lengths; // the characters each cell shows
    QVector<int> cells;   // where each cell's tag name ends
    bool spans = false;   // a cell spans columns or rows
};

// Whether c is the ASCII letter letter (given in lower case) in either
// case, or the sign letter.
bool sameAscii(QChar c, char letter)
{
    const ushort code = c.unicode();
    return code == uchar(letter) || (letter >= 'a' && letter <= 'z' && code == uchar(letter - 'a' + 'A'));
}

} // namespace

bool sliceColumns::startsAt(QStringView html, int at, QLatin1String text)
{
    if (at < 0 || at + text.size() > html.size())
        return false;
    const QChar *here = html.data() + at;
    for (int index = 0; index < text.size(); ++index) {
        if (!sameAscii(here[index], text.at(index).toLatin1()))
            return false;
    }
    return true;
}

bool sliceColumns::tagIs(QStringView html, int at, QLatin1String name)
{
    const int end = at + name.size();
    return startsAt(html, at, name) && (end == html.size() || !html.at(end).isLetterOrNumber());
}

namespace
{

using sliceColumns::tagIs;

// Hands take each row of the table element html, with what its cells show:
// tags and comments show nothing, a character reference one character, a
// run of blanks one. take returns whether to go on.
template <typename Take> void scanRows(QStringView html, Take take)
{
    row current;
    bool blank = true;
    const int size = int(html.size());
    for (int at = 0; at < size; ++at) {
        const QChar character = html.at(at);
        if (character == QLatin1Char('<')) {
            const int end = int(html.indexOf(QLatin1Char('>'), at));
            if (end < 0)
                break;
            const bool rowStarts = tagIs(html, at + 1, QLatin1String("tr"));
            if (rowStarts || tagIs(html, at + 1, QLatin1String("/table"))) {
                if (current.start >= 0) {
                    current.end = at;
                    if (!take(current))
                        return;
                }
                // The row's lists keep their room for the next row.
                current.start = rowStarts ? at : -1;
                current.end = 0;
                current.lengths.clear();
                current.cells.clear();
                current.spans = false;
            } else if (current.start >= 0 &&
                       (tagIs(html, at + 1, QLatin1String("td")) || tagIs(html, at + 1, QLatin1String("th")))) {
                // A bare "<td>" has no attribute to span with.
                if (end > at + 3)
                    current.spans =
                        current.spans || html.mid(at, end - at).contains(QLatin1String("span"), Qt::CaseInsensitive);
                current.lengths.append(0);
                current.cells.append(at + 3);
                blank = true;
            }
            at = end;
            continue;
        }
        if (current.lengths.isEmpty())
            continue;
        if (character.isSpace()) {
            if (!blank)
                ++current.lengths.last();
            blank = true;
            continue;
        }
        if (character == QLatin1Char('&')) {
            // A reference's ";" within ten characters, looked for no further.
            const int end = int(html.mid(at, qMin(11, size - at)).indexOf(QLatin1Char(';')));
            if (end > 0)
                at += end;
        }
        ++current.lengths.last();
        blank = false;
    }
    if (current.start >= 0) {
        current.end = size;
        take(current);
    }
}

} // namespace

bool sliceColumns::carriesWidths(QStringView table)
{
    const int opening = int(table.indexOf(QLatin1Char('>')));
    if (opening < 0)
        return false;
    // "width" in any letter case, read as ASCII (no other character folds
    // to these letters), many times faster than the library's search in
    // any case over a table of thousands of rows.
    const QChar *text = table.data();
    const int size = int(table.size());
    for (int at = opening; at + 5 <= size; ++at) {
        if (sameAscii(text[at], 'w') && sameAscii(text[at + 1], 'i') && sameAscii(text[at + 2], 'd') &&
            sameAscii(text[at + 3], 't') && sameAscii(text[at + 4], 'h'))
            return true;
    }
    return false;
}

QString sliceColumns::measuringTable(QStringView table)
{
    if (table.isEmpty())
        return QString();
    struct chosen {
        int length;
        int start;
        int end;
    };
    // The longest cells of each column, the longest first.
    QVector<QVector<chosen>> longest;
    QVector<chosen> rows;
    scanRows(table, [&](const row &found) {
        if (rows.isEmpty()) // the column headings
            rows.append({0, found.start, found.end});
        if (longest.size() < found.lengths.size())
            longest.resize(found.lengths.size());
        for (int column = 0; column < found.lengths.size(); ++column) {
            QVector<chosen> &kept = longest[column];
            const int length = found.lengths.at(column);
            if (kept.size() == rowsPerColumn && kept.last().length >= length)
                continue;
            auto place = std::find_if(kept.begin(), kept.end(),
                                      [length](const chosen &other) { return other.length < length; });
            kept.insert(place, {length, found.start, found.end});
            if (kept.size() > rowsPerColumn)
                kept.removeLast();
        }
        return true;
    });
    for (const QVector<chosen> &kept : qAsConst(longest))
        rows += kept;
    // Each row once, in the order of the table.
    std::sort(rows.begin(), rows.end(), [](const chosen &one, const chosen &other) { return one.start < other.start; });
    QString measuring = table.left(table.indexOf(QLatin1Char('>')) + 1).toString();
    for (int index = 0; index < rows.size(); ++index) {
        const chosen &taken = rows.at(index);
        if (index > 0 && rows.at(index - 1).start == taken.start)
            continue;
        measuring += table.mid(taken.start, taken.end - taken.start);
    }
    return measuring + QLatin1String("</table>");
}

QVector<qreal> sliceColumns::measure(const QString &table, const QTextDocument *document, bool *shares)
{
    QTextDocument measuring;
    measuring.setDefaultFont(document->defaultFont());
    measuring.setDefaultStyleSheet(document->defaultStyleSheet());
    measuring.setDocumentMargin(document->documentMargin());
    measuring.setTextWidth(unsqueezed);
    QTextCursor(&measuring).insertFragment(QTextDocumentFragment::fromHtml(table));
    const QList<QTextFrame *> frames = measuring.rootFrame()->childFrames();
    auto *made = frames.size() == 1 ? qobject_cast<QTextTable *>(frames.first()) : nullptr;
    if (!made || made->columns() == 0)
        return {};
    // Laid out as wide as its cells, with an empty column after the last
    // that tells where the last ends.
    QTextTableFormat format = made->format();
    *shares = format.width().type() != QTextLength::VariableLength;
    format.setWidth(QTextLength());
    format.clearColumnWidthConstraints();
    made->setFormat(format);
    const int columns = made->columns();
    made->appendColumns(1);
    QAbstractTextDocumentLayout *layout = measuring.documentLayout();
    QVector<qreal> starts;
    for (int column = 0; column <= columns; ++column) {
        int at = 0;
        while (at < made->rows() && made->cellAt(at, column).column() != column)
            ++at;
        if (at == made->rows())
            return {};
        const QTextBlock block = measuring.findBlock(made->cellAt(at, column).firstPosition());
        starts.append(layout->blockBoundingRect(block).x());
    }
    // A fixed width is the column's with the cell padding, without the
    // spacing and the borders between cells.
    const qreal between = format.cellSpacing() + 2 * format.border();
    QVector<qreal> widths;
    for (int column = 0; column < columns; ++column)
        widths.append(qMax<qreal>(0, starts.at(column + 1) - starts.at(column) - between));
    return widths;
}

QStringList sliceColumns::attributes(const QVector<qreal> &widths, bool shares)
{
    const qreal total = std::accumulate(widths.begin(), widths.end(), qreal(0));
    QStringList given;
    for (const qreal width : widths) {
        if (!shares)
            given << QString::number(wholePixels(width));
        else
            given << QString::number(total > 0 ? std::floor(width * 10000 / total) / 100 : 0, 'f', 2) +
                         QLatin1Char('%');
    }
    return given;
}

QVector<qreal> sliceColumns::keptOrWidened(const QVector<qreal> &kept, const QVector<qreal> &measured)
{
    if (kept.size() != measured.size())
        return measured;
    QVector<qreal> widths = kept;
    for (int column = 0; column < widths.size(); ++column) {
        // Whole pixels, as the widths are given: other rows measured can
        // place a column a fraction of a pixel otherwise.
        if (wholePixels(measured.at(column)) > wholePixels(kept.at(column)))
            widths[column] = measured.at(column) * (1 + widenedRoom);
    }
    return widths;
}

QString sliceColumns::withWidths(const QString &table, const QStringList &widths)
{
    if (widths.isEmpty())
        return table;
    QString given;
    scanRows(table, [&](const row &found) {
        if (found.spans || found.cells.size() != widths.size())
            return true;
        given.reserve(table.size() + widths.size() * 16);
        int copied = 0;
        for (int cell = 0; cell < found.cells.size(); ++cell) {
            given += table.midRef(copied, found.cells.at(cell) - copied);
            given += QLatin1String(" width=\"") + widths.at(cell) + QLatin1Char('"');
            copied = found.cells.at(cell);
        }
        given += table.midRef(copied);
        return false;
    });
    return given.isEmpty() ? table : given;
}

bool sliceColumns::giveWidths(QTextTable *table, const QString &html)
{
    // The widths stand in the first row of as many cells as the table has
    // columns, none spanning: that row under the table's start tag and
    // heading makes the same columns as the whole.
    int first = -1;
    QStringRef widthRow;
    scanRows(html, [&](const row &found) {
        if (first < 0)
            first = found.start;
        if (found.spans || found.cells.size() != table->columns())
            return true;
        widthRow = html.midRef(found.start, found.end - found.start);
        return false;
    });
    if (widthRow.isNull())
        return false;
    QTextDocument made;
    QTextCursor(&made).insertFragment(
        QTextDocumentFragment::fromHtml(html.left(first) + widthRow + QLatin1String("</table>")));
    const QList<QTextFrame *> frames = made.rootFrame()->childFrames();
    auto *madeTable = frames.size() == 1 ? qobject_cast<QTextTable *>(frames.first()) : nullptr;
    if (!madeTable || madeTable->columns() != table->columns())
        return false;
    QTextTableFormat format = table->format();
    const QVector<QTextLength> widths = madeTable->format().columnWidthConstraints();
    if (format.columnWidthConstraints() != widths) {
        format.setColumnWidthConstraints(widths);
        table->setFormat(format);
    }
    return true;
}
