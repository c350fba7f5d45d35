/*
 * Builds the HTML tables of the macromolecular paper. Section tables that belong to one paper
 * table are measured by the cells of their first rows, the narrower ones are rebuilt with column
 * spans on the widest one's grid, and the bodies are joined under one table element. The finished
 * tables then get editable cells and are returned in an order that the template filler relies on.
 */
#include "preprint/cifpreprints.h"
#include "preprint/mmtablecells.h"

#include <QRegExp>

namespace
{

QRegExp minimal(const QString &pattern)
{
    QRegExp rx(pattern, Qt::CaseSensitive, QRegExp::RegExp);
    rx.setMinimal(true);
    return rx;
}

// The number of cells of a table's first row, 0 when it has no row.
int firstRowCells(const QString &table)
{
    QRegExp firstRow = minimal(QStringLiteral("(<tr[^>]*>)(.*</tr>)"));
    if (firstRow.indexIn(table) < 0)
        return 0;
    return firstRow.cap(2).count(QLatin1String("</td>"));
}

void removeTableTags(QString *text)
{
    text->remove(QRegExp(QStringLiteral("(<table[^>]*>)")));
    text->remove(QLatin1String("</table>"));
}

// Every row of table rebuilt on a grid of columns columns from its cells
// alone: the label cell first, the others spread with column spans.
QString spreadRows(QString table, int cells, int columns)
{
    // The label takes one column and the other cells share the rest. With 6 columns and 3 cells,
    // span is 5 / 2 = 2 and lastSpan is 2 + 5 % 2 = 3, so the row covers 1 + 2 + 3 = 6. The test
    // on cells also keeps the divisor from being zero.
    const int span = cells > 1 ? (columns - 1) / (cells - 1) : columns;
    const int lastSpan = cells > 1 ? span + (columns - 1) % (cells - 1) : 1;
    QRegExp rowRx = minimal(QStringLiteral("<tr[^>]*>(.+)</tr>"));
    QRegExp cellRx = minimal(QStringLiteral("<td[^>]*>(.*)</td>"));
    int from = 0;
    for (int at = rowRx.indexIn(table, from); at >= 0; at = rowRx.indexIn(table, from)) {
        const QString content = rowRx.cap(1);
        const int length = rowRx.matchedLength();
        QString rebuilt = QStringLiteral("<tr>");
        int k = 0;
        for (int c = cellRx.indexIn(content); c >= 0; c = cellRx.indexIn(content, c + cellRx.matchedLength())) {
            ++k;
            const QString text = cellRx.cap(1).trimmed();
            int cellSpan = span;
            if (k == 1)
                cellSpan = cells == 1 ? columns : 0;
            else if (k == cells)
                cellSpan = lastSpan;
            rebuilt += (cellSpan > 0 ? QStringLiteral("<td colspan=\"%1\">").arg(cellSpan) : QStringLiteral("<td>")) +
                       text + QStringLiteral("</td>");
            if (cellRx.matchedLength() <= 0)
                break;
        }
        rebuilt += QStringLiteral("</tr>");
        table = table.left(at) + rebuilt + table.mid(at + length);
        // Resumes behind the rebuilt row, whose length differs from the old one; a search from at
        // would find the same row again without end.
        from = at + rebuilt.size();
    }
    return table;
}

// The clean-up of a fixed-layout table for editing: no links, no row
// colours, each cell an editable division, a blank or null cell a
// non-breaking space. Spanned keeps the cell attributes of a merged table.
QString editableTable(QString table, bool spanned)
{
    table.remove(QRegExp(QStringLiteral("<[Aa]\\s+[^>]*>")));
    table.remove(QRegExp(QStringLiteral("</[Aa]>")));
    if (spanned) {
        table.replace(QRegExp(QStringLiteral("(<td\\s+[^>]*>)\\s*[\\?\\.]\\s*</td>")), QStringLiteral("\\1&nbsp;</td>"));
        table.replace(QRegExp(QStringLiteral("(<td\\s+[^>]*>)\\s*</td>")), QStringLiteral("\\1&nbsp;</td>"));
    } else {
        // Dropping the attributes first makes these cells bare, so that the two blank-cell
        // patterns below, which match bare cells, reach them as well.
        table.replace(QRegExp(QStringLiteral("<td\\s+[^>]*>")), QStringLiteral("<td>"));
    }
    table.replace(QRegExp(QStringLiteral("<td>\\s*[\\?\\.]\\s*</td>")), QStringLiteral("<td>&nbsp;</td>"));
    table.replace(QRegExp(QStringLiteral("<td>\\s*</td>")), QStringLiteral("<td>&nbsp;</td>"));
    table.remove(QLatin1String("bgcolor=\"#e6e6e6\""));
    if (spanned)
        table.replace(QRegExp(QStringLiteral("(<td\\s+[^>]*>)")), QStringLiteral("\\1<div class=\"editableTableCell\">"));
    table.replace(QLatin1String("<td>"), QLatin1String("<td><div class=\"editableTableCell\">"));
    table.replace(QLatin1String("</td>"), QLatin1String("</div></td>"));
    return mmTableCells::unpadded(table);
}

} // namespace

QString cifPreprints::htmTablesToSingleHtmlTable(QStringList tables)
{
    // Starting at 2 keeps columns - 1 above zero, so the width division below is defined even when
    // no table has a row.
    int columns = 2;
    for (const QString &table : qAsConst(tables))
        columns = qMax(columns, firstRowCells(table));
    QString body;
    for (QString table : qAsConst(tables)) {
        const int cells = firstRowCells(table);
        if (cells < columns)
            table = spreadRows(table, qMax(cells, 1), columns);
        removeTableTags(&table);
        body += table;
    }
    const int span = tables.isEmpty() ? 1 : columns - 1;
    const int width = tables.isEmpty() ? 80 : 80 / span;
    return QStringLiteral("<table><colgroup><col span=\"1\" class=\"firstcol\" width=\"20%\"></col><col span=\"%1\" "
                          "width=\"%2%\"></col></colgroup><tbody>")
               .arg(span)
               .arg(width) +
           body + QStringLiteral("</tbody></table>");
}

QStringList cifPreprints::getMMCifPreprintTablesS(const QStringList &)
{
    const QString source = getMMsourcePS(QString());
    const QString crystallization = getMMcrystallizationS();
    QString diffraction = getMMdiffrnDataSrc(2) + getMMdiffrnDataRad(2) + getMMdiffrnDataTemp(2) +
                          getMMdiffrnDataDet(2);
    // The four fragments become one string, so the first row found in it sets the cell count for
    // the rows of all four when they are spread.
    removeTableTags(&diffraction);
    QString collection = htmTablesToSingleHtmlTable({diffraction, getMMcellData(1), getMMreflnData(1)});
    collection.remove(minimal(QStringLiteral("<colgroup>.*</colgroup>")));
    const QString refinement = getMMrefineData(1);
    // The positions count: fillMMCifTemplateTables numbers the page markers from them and picks
    // its advice for indexes 2 and 3. The merged collection table is the one passed as spanned,
    // because its colspan attributes must survive.
    return {editableTable(source, false), editableTable(crystallization, false), editableTable(collection, true),
            editableTable(refinement, false)};
}
