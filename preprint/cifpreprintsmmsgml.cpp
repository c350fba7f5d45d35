// The tables of the macromolecular paper as article-markup table groups:
// the section tables of one paper table have different widths, so every
// narrower table is spread over the widest one's columns with spans.
#include "preprint/cifpreprints.h"

#include <QRegularExpression>

namespace
{

const QRegularExpression &firstRow()
{
    static const QRegularExpression expression(QStringLiteral("(<tr[^>]*>)(.*?</tr>)"),
                                               QRegularExpression::DotMatchesEverythingOption);
    return expression;
}

// The number of cells of a fragment's first row; none when it has no row.
int firstRowCells(const QString &fragment, int none)
{
    const QRegularExpressionMatch match = firstRow().match(fragment);
    return match.hasMatch() ? match.captured(2).count(QLatin1String("</td>")) : none;
}

QString entry(int from, int to, const QString &text)
{
    return QStringLiteral("<entry namest=\"col") + QString::number(from) + QStringLiteral("\" nameend=\"col") +
           QString::number(to) + QStringLiteral("\" align=\"left\" valign=\"top\">") + text +
           QStringLiteral("</entry>");
}

// One row of a fragment whose first row has h < n cells: the first cell in
// the first column (all of them when h is 1), the others sharing the rest
// in spans of s, the h-th taking the remainder l. A row with more cells
// than there are columns left puts the text of the surplus cells into its
// last entry, so that no span runs past the last column and nothing is lost.
QString spreadRow(const QString &content, int n, int h, int s, int l)
{
    static const QRegularExpression cell(QStringLiteral("<td[^>]*>(.*?)</td>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    struct Entry {
        int from;
        int to;
        QString text;
    };
    QList<Entry> entries;
    int column = 0;
    int k = 0;
    QRegularExpressionMatchIterator cells = cell.globalMatch(content);
    while (cells.hasNext()) {
        const QString text = cells.next().captured(1).trimmed();
        ++k;
        if (k == 1) {
            entries.append({1, h == 1 ? n : 1, text});
            column = h == 1 ? n + 1 : 2;
            continue;
        }
        if (column > n) {
            entries.last().text += QLatin1Char(' ') + text;
            continue;
        }
        const int width = k == h ? l : s;
        entries.append({column, qMin(column + width - 1, n), text});
        if (k != h)
            column += s;
        else
            column = n + 1;
    }
    QString row = QStringLiteral("<row>");
    for (const Entry &e : qAsConst(entries)) {
        if (e.from == 1 && e.to == 1)
            row += QStringLiteral("<entry align=\"left\" valign=\"top\">") + e.text + QStringLiteral("</entry>");
        else
            row += entry(e.from, e.to, e.text);
    }
    return row + QStringLiteral("</row>");
}

} // namespace

QString cifPreprints::htmTablesToSgml(QStringList fragments)
{
    int n = 2;
    for (const QString &fragment : qAsConst(fragments))
        n = qMax(n, firstRowCells(fragment, 0));

    static const QRegularExpression rowExpression(QStringLiteral("<tr[^>]*>(.+?)</tr>"),
                                                  QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tableStart(QStringLiteral("(<table[^>]*>)"));
    static const QRegularExpression trStart(QStringLiteral("<tr[^>]*>"));
    static const QRegularExpression tdStart(QStringLiteral("<td[^>]*>"));
    QString body;
    for (const QString &fragment : qAsConst(fragments)) {
        QString copy = fragment;
        const int h = firstRowCells(copy, 1);
        if (h < n) {
            const int s = h > 1 ? (n - 1) / (h - 1) : n;
            const int l = h > 1 ? s + (n - 1) % (h - 1) : 1;
            QString spread;
            int last = 0;
            QRegularExpressionMatchIterator rows = rowExpression.globalMatch(copy);
            while (rows.hasNext()) {
                const QRegularExpressionMatch match = rows.next();
                spread += copy.midRef(last, match.capturedStart() - last);
                spread += spreadRow(match.captured(1), n, h, s, l);
                last = match.capturedEnd();
            }
            spread += copy.midRef(last);
            copy = spread;
        }
        copy.remove(tableStart);
        copy.replace(trStart, QStringLiteral("<row>"));
        copy.replace(tdStart, QStringLiteral("<entry align=\"left\" valign=\"top\">"));
        copy.replace(QLatin1String("</tr>"), QLatin1String("</row>"));
        copy.replace(QLatin1String("</td>"), QLatin1String("</entry>"));
        copy.remove(QLatin1String("</table>"));
        body += copy;
    }
    QString group = QStringLiteral("<tgroup cols=\"") + QString::number(n) +
                    QStringLiteral("\" colsep=\"0\" rowsep=\"0\" align=\"left\">");
    for (int i = 1; i <= n; ++i)
        group += QStringLiteral("<colspec colnum=\"") + QString::number(i) + QStringLiteral("\" colname=\"col") +
                 QString::number(i) + QStringLiteral("\" align=\"left\">");
    return group + QStringLiteral("<tbody>") + body + QStringLiteral("</tbody></tgroup>");
}
