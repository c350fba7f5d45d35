#include "convert/tablewidths.h"

#include <QLatin1String>
#include <QtNumeric>

#include <algorithm>

namespace tableWidths {

namespace
{

using htmlTokens::Token;

// A number of pixels of the table's tag, as Qt's reader reads it, or
// otherwise.
double pixelsOf(const QString &page, const Token &tag, QLatin1String name, double otherwise)
{
    bool read = false;
    const double value = htmlTokens::attributeValue(page, tag, name).toDouble(&read);
    return read && qIsFinite(value) && value >= 0 ? value : otherwise;
}

bool counts(double value)
{
    return qIsFinite(value) && value > 0;
}

} // namespace

length read(const QString &page, const Token &tag)
{
    const QString written = htmlTokens::attributeValue(page, tag, QLatin1String("width"));
    length width;
    bool read = false;
    width.value = written.toDouble(&read);
    if (read) {
        width.type = length::Fixed;
        return width;
    }
    const QString trimmed = written.trimmed();
    if (trimmed.endsWith(QLatin1Char('%'))) {
        width.value = trimmed.left(trimmed.size() - 1).toDouble(&read);
        if (read)
            width.type = length::Percentage;
    }
    return width;
}

double cellPadding(const QString &page, const Token &table)
{
    return pixelsOf(page, table, QLatin1String("cellpadding"), 0);
}

namespace
{

// A table's spacing between its cells and the width of its border, in
// pixels, as Qt's reader reads them (none: 0, the default spacing 2).
void spacingAndBorder(const QString &page, const QVector<Token> &tokens, int table, double *spacing, double *border)
{
    *spacing = table < 0 ? 2 : pixelsOf(page, tokens.at(table), QLatin1String("cellspacing"), 2);
    *border = table < 0 ? 0 : pixelsOf(page, tokens.at(table), QLatin1String("border"), 0);
}

} // namespace

double cellInset(const QString &page, const QVector<Token> &tokens, int table)
{
    double spacing = 0;
    double border = 0;
    spacingAndBorder(page, tokens, table, &spacing, &border);
    return 2 * (table < 0 ? 0 : cellPadding(page, tokens.at(table))) + 2 * spacing + 2 * border;
}

QHash<int, QString> fitted(const QString &page, const QVector<Token> &tokens, int table,
                           const QVector<QVector<placed>> &rows, double room, bool inCell)
{
    // The column widths as Qt's reader sets them: a cell goes after the
    // columns that cells of rows above span down into, and a column takes
    // the width of its first cell that has one.
    QVector<length> columns;
    struct spanned {
        int untilRow = 0; // the first row below the cell
        int span = 1;
    };
    QVector<spanned> spans;
    for (int r = 0; r < rows.size(); ++r) {
        int column = 0;
        for (const placed &cell : rows.at(r)) {
            while (column < spans.size() && spans.at(column).untilRow > r)
                column += std::max(1, spans.at(column).span);
            const int span = std::max(1, cell.span);
            if (columns.size() < column + span) {
                columns.resize(column + span);
                spans.resize(column + span);
            }
            const length width = read(page, tokens.at(cell.token));
            for (int c = column; c < column + span; ++c) {
                if (columns.at(c).type == length::Variable) {
                    columns[c] = width;
                    if (span > 1)
                        columns[c].value /= span;
                }
                spans[c] = {r + std::max(1, cell.rowSpan), span};
            }
            column += span;
        }
    }
    double percent = 0;
    double pixels = 0;
    for (const length &column : qAsConst(columns)) {
        if (!counts(column.value))
            continue;
        if (column.type == length::Percentage)
            percent += column.value;
        else if (column.type == length::Fixed)
            pixels += column.value;
    }

    QHash<int, QString> widths;
    double pixelScale = 1;
    double padding = table < 0 ? 0 : cellPadding(page, tokens.at(table));
    double spacing = 0;
    double border = 0;
    spacingAndBorder(page, tokens, table, &spacing, &border);
    if (table >= 0) {
        const Token &tag = tokens.at(table);
        // (A table in a cell is set within its cell whatever it asks for.)
        const length own = inCell ? length() : read(page, tag);
        // (not a number, or one without end, is beyond any room)
        if ((own.type == length::Percentage && !(own.value <= 100)) || (own.type == length::Fixed && !(own.value <= room)))
            widths.insert(table, QStringLiteral("100%"));
        if (own.type == length::Fixed && counts(own.value) && own.value > room)
            pixelScale = room / own.value;
    }
    // The cells' own room: the table's, less their padding and the spacing
    // and border around them.
    const double cellsRoom = room - columns.size() * 2 * padding - (columns.size() + 1) * spacing - 2 * border;
    if (pixels * pixelScale > cellsRoom)
        pixelScale = std::max(0.0, cellsRoom) / pixels;
    const double percentScale = percent > 100 ? 100 / percent : 1;
    if (pixelScale == 1 && percentScale == 1)
        return widths;
    for (const QVector<placed> &row : rows) {
        for (const placed &cell : row) {
            const length width = read(page, tokens.at(cell.token));
            if (!qIsFinite(width.value))
                continue;
            if (width.type == length::Percentage && percentScale != 1)
                widths.insert(cell.token, QString::number(width.value * percentScale, 'g', 6) + QLatin1Char('%'));
            else if (width.type == length::Fixed && pixelScale != 1 && width.value > 0)
                widths.insert(cell.token, QString::number(width.value * pixelScale, 'g', 6));
        }
    }
    return widths;
}

} // namespace tableWidths
