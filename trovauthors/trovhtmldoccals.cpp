// HTML tables to the article's CALS tables.

#include "trovauthors/trovhtmldoc.h"

#include "trovauthors/trovarticleforms.h"

#include <QRegularExpression>
#include <QSet>

#include <map>
#include <vector>

namespace {

const QRegularExpression::PatternOptions anyLine = QRegularExpression::DotMatchesEverythingOption;
const QRegularExpression::PatternOptions anyCase = anyLine | QRegularExpression::CaseInsensitiveOption;

// Every capture 1 (or whole match) of a pattern, left to right.
QStringList allMatches(const QRegularExpression &pattern, const QString &text, int group)
{
    QStringList found;
    for (QRegularExpressionMatchIterator it = pattern.globalMatch(text); it.hasNext();)
        found << it.next().captured(group);
    return found;
}

// The columns that row spans from rows above take, kept as runs of columns
// with the last row each reaches, so that placing a cell costs a look-up
// and a span of any width or height one entry.
class occupiedColumns
{
public:
    // The first column from c on that no span from above takes in row.
    qint64 firstFree(qint64 c, int row)
    {
        auto run = runs.upper_bound(c);
        if (run == runs.begin())
            return c;
        --run;
        // Runs that end before c, or that ended above this row, leave it
        // free; a run going on below moves it past the run's end.
        while (run != runs.end() && run->first <= c) {
            if (run->second.last < c)
                return c;
            if (run->second.until < row) {
                runs.erase(run);
                return c;
            }
            c = run->second.last + 1;
            ++run;
        }
        return c;
    }
    // Columns first to last taken down to row until (a later row than the
    // one placing them).
    void take(qint64 first, qint64 last, int until)
    {
        split(first);
        split(last + 1);
        std::vector<std::pair<qint64, Run>> pieces;
        qint64 next = first;
        auto run = runs.lower_bound(first);
        while (run != runs.end() && run->first <= last) {
            if (next < run->first)
                pieces.push_back({next, {run->first - 1, until}});
            pieces.push_back({run->first, {run->second.last, qMax(run->second.until, until)}});
            next = run->second.last + 1;
            run = runs.erase(run);
        }
        if (next <= last)
            pieces.push_back({next, {last, until}});
        for (const auto &piece : pieces)
            runs.insert(piece);
    }

private:
    struct Run {
        qint64 last;
        int until;
    };
    // The run holding column c, if it begins before c, becomes two at c.
    void split(qint64 c)
    {
        auto run = runs.upper_bound(c);
        if (run == runs.begin())
            return;
        --run;
        if (run->first < c && run->second.last >= c) {
            const Run tail{run->second.last, run->second.until};
            run->second.last = c - 1;
            runs.insert({c, tail});
        }
    }
    std::map<qint64, Run> runs; // by first column
};

} // namespace

QString trovHtmlDoc::htmTableToSgml(const QString &html, const QString &mode)
{
    const bool localMods = mode == QLatin1String("f_localmods");
    QString table = html;
    static const QRegularExpression tableStart(QStringLiteral("(<table\\s[^>]*>|<table>)"), anyCase);
    if (table.count(tableStart) > 1) {
        // The rows of an inner table become rows of this one.
        table.remove(QRegularExpression(QStringLiteral("^\\s*(<table\\s[^>]*>|<table>)"), anyCase));
        table.remove(QRegularExpression(QStringLiteral("</table\\s*>\\s*$"), anyCase));
        table.replace(tableStart, QStringLiteral("</td></tr>"));
        table.replace(QRegularExpression(QStringLiteral("</table\\s*>"), anyCase), QStringLiteral("<tr><td>"));
    }
    // A row runs to its end tag, a cell to its own; where the document
    // leaves an end tag out, as HTML lets it, a row ends at the next row or
    // the table's end, a cell at the next cell or the row's end.
    static const QRegularExpression rowPattern(QStringLiteral("<tr[^>]*>(.*?)(?:</tr>|(?=<tr[\\s>]|</table)|\\z)"),
                                               anyLine);
    static const QRegularExpression cellPattern(QStringLiteral("(<td[^>]*>.*?)(?:</td>|(?=<t[dh][\\s>])|\\z)"),
                                                anyLine);
    QList<QStringList> rows;
    int columns = 1;
    for (const QString &row : allMatches(rowPattern, table, 1)) {
        rows << allMatches(cellPattern, row, 1);
        columns = qMax(columns, rows.last().size());
    }
    // A table without rows has no body the article could hold: its caption
    // and notes stand alone.
    if (rows.isEmpty())
        return QString();

    static const QRegularExpression rowSpan(QStringLiteral("<td\\s[^>]*rowspan=\"?([1-9]+)[\\s\"]"), anyLine);
    static const QRegularExpression colSpan(QStringLiteral("<td\\s[^>]*colspan=\"?(\\d+)[\\s\"]"), anyLine);
    // A column span is no wider than the table: than its widest row, the
    // spans of each row counted up to its largest number of cells.
    QList<QVector<int>> spans;
    qint64 tableWidth = 1;
    for (const QStringList &cells : qAsConst(rows)) {
        spans.append(QVector<int>());
        qint64 width = 0;
        for (const QString &cell : cells) {
            const QRegularExpressionMatch cm = colSpan.match(cell);
            const int span = cm.hasMatch() ? cm.captured(1).toInt() : 0;
            spans.last().append(span);
            width += qBound(1, span, columns);
        }
        tableWidth = qMax(tableWidth, width);
    }

    static const QRegularExpression cellTag(QStringLiteral("(<td\\s[^>]*>|<td>)"), anyLine);
    static const QRegularExpression anyTag(QStringLiteral("<[^>]+>"), anyLine);
    static const QRegularExpression capitals(QStringLiteral("[A-Z]{40}"));
    occupiedColumns occupied;
    // The highest column an entry takes: spans from above move the cells
    // of a row past its widest row's width.
    qint64 usedColumns = 1;
    bool wideText = false;
    QString body = QStringLiteral("<tbody>");
    for (int k = 0; k < rows.size(); ++k) {
        body += QLatin1String("<row>");
        qint64 c = 1;
        for (int n = 0; n < rows.at(k).size(); ++n) {
            QString cell = rows.at(k).at(n);
            c = occupied.firstFree(c, k);
            int extraRows = 0;
            QString moreRows;
            const QRegularExpressionMatch rm = rowSpan.match(cell);
            if (rm.hasMatch() && rm.captured(1).toInt() >= 2) {
                extraRows = rm.captured(1).toInt() - 1;
                moreRows = QStringLiteral("morerows=\"%1\" ").arg(extraRows);
            }
            const qint64 span = qMin<qint64>(spans.at(k).at(n), tableWidth);
            const QString names =
                span >= 2 ? QStringLiteral("namest=\"col%1\" nameend=\"col%2\"").arg(c).arg(c + span - 1) : QString();
            const qint64 width = span >= 1 ? span : 1;
            if (extraRows > 0 && k + 1 < rows.size())
                occupied.take(c, c + width - 1, int(qMin<qint64>(qint64(k) + extraRows, rows.size() - 1)));
            usedColumns = qMax(usedColumns, c + width - 1);
            if (span >= 2)
                c += span - 1;
            cell.remove(cellTag);
            cell.remove(QStringLiteral("</td>"));
            if (localMods) {
                QString plain = cell;
                plain.remove(QChar(0x200B)).remove(QStringLiteral("&#8203;")).remove(anyTag);
                if (plain.contains(capitals))
                    wideText = true;
            }
            body += QStringLiteral("<entry ") + moreRows + names + QStringLiteral(" align=\"left\" valign=\"top\">") +
                    trovArticleForms::balancedFormats(cell.trimmed()) + QStringLiteral("</entry>");
            ++c;
        }
        // A row without cells (only header cells, say) keeps its place,
        // which the row spans above count, with one empty entry.
        if (rows.at(k).isEmpty()) {
            body += QLatin1String("<entry  align=\"left\" valign=\"top\"></entry>");
            usedColumns = qMax(usedColumns, occupied.firstFree(1, k));
        }
        body += QLatin1String("</row>");
    }
    body += QLatin1String("</tbody>");

    const bool wide = localMods && wideText;
    QString specs;
    for (qint64 n = 1; n <= usedColumns; ++n) {
        QString widthText;
        if (wide) {
            specs += n == 1 ? QStringLiteral("<?print show \"^colmaxw\"3cm>") : QStringLiteral("<?print show \"^colmaxw\"5.5cm>");
            if (n <= 2)
                widthText = QStringLiteral(" colwidth=\"4.233cm\"");
        }
        specs += QStringLiteral("<colspec colnum=\"%1\" colname=\"col%1\" align=\"left\"").arg(n) + widthText +
                 QLatin1Char('>');
    }
    QString result = QStringLiteral("<tgroup cols=\"%1\" colsep=\"0\" rowsep=\"0\" align=\"left\">").arg(usedColumns) +
                     specs + body + QStringLiteral("</tgroup>");
    if (wide)
        result.prepend(QStringLiteral("<?print show \"^colgutterval\"4pt++1*>"));

    static const QRegularExpression reference(
        QStringLiteral("<span\\s+class=\"trov_footnote_ref\"[^>]*>\\[(\\d+)\\]</span>"), anyLine);
    QString footnotes;
    // A footnote that two cells refer to is written once: its identifier
    // may stand only once in the article.
    QSet<int> written;
    int from = 0;
    for (QRegularExpressionMatch m = reference.match(result, from); m.hasMatch(); m = reference.match(result, from)) {
        const int i = m.captured(1).toInt();
        if (i >= 0 && i < footnoteList.size() && !written.contains(i)) {
            written.insert(i);
            footnotes += QStringLiteral("<tfn id=\"tfn%1\">").arg(i + 1) + footnoteList.at(i) + QStringLiteral("</tfn>");
        }
        const QString tag = QStringLiteral("<tfnr id=\"tfn%1\">").arg(i + 1);
        result.replace(m.capturedStart(), m.capturedLength(), tag);
        from = m.capturedStart() + tag.size();
    }
    if (!footnotes.isEmpty()) {
        footnotes.replace(QRegularExpression(QStringLiteral("<p\\s[^>]*>"), anyLine), QStringLiteral("<p>"));
        result += footnotes;
    }
    return result;
}
