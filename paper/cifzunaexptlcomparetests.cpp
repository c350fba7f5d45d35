#include "paper/cifzunaexptl.h"

#include "common/cifstringf.h"

#include <QRegExp>

#include <algorithm>

namespace
{

// A value that a reader would see as data: not a null marker, not the
// stand-in of a row the block lacks, not the word "none".
bool realValue(const QString &value)
{
    return !cifStringF::nullvalue(value) && value != QLatin1String("DUMMY") &&
           value.toLower() != QLatin1String("none");
}

// The cell text without its links, white space simplified.
QString cleaned(const QString &html)
{
    QString text = html;
    text.remove(QRegExp(QStringLiteral("<[Aa] [^>]+>")));
    text.remove(QRegExp(QStringLiteral("</[Aa]>")));
    return text.simplified();
}

// How many cells after the first show the first cell's text.
int cellsLikeFirst(const QList<CifDataItem> &row)
{
    const QString first = cleaned(row.first().html);
    int count = 0;
    for (int i = 1; i < row.size(); ++i)
        count += cleaned(row.at(i).html) == first ? 1 : 0;
    return count;
}

} // namespace

bool cifZunaExptl::allnullvalues(const QList<CifDataItem> &row)
{
    const QRegExp opening(QStringLiteral("<[Aa] [^>]+>"));
    QRegExp anchor(QStringLiteral("<[Aa] [^>]+>(.*)</[Aa]>"));
    anchor.setMinimal(true);
    for (const CifDataItem &cell : row) {
        // A cell standing for several items is judged by its link texts:
        // its value is only the first of them.
        if (cell.html.count(opening) >= 2) {
            int position = 0;
            while ((position = anchor.indexIn(cell.html, position)) >= 0) {
                if (realValue(anchor.cap(1).trimmed()))
                    return false;
                position += qMax(1, anchor.matchedLength());
            }
        } else if (realValue(cell.value)) {
            return false;
        }
    }
    return true;
}

namespace
{

// The texts of the item links of a cell, which may show other items than
// the one it was read as; the value of a cell without a link.
QStringList shownValues(const CifDataItem &cell)
{
    if (!cell.html.contains(QLatin1String("</a>"), Qt::CaseInsensitive))
        return {cell.value};
    QRegExp anchor(QStringLiteral("<[Aa] [^>]+>(.*)</[Aa]>"));
    anchor.setMinimal(true);
    QStringList texts;
    for (int position = 0; (position = anchor.indexIn(cell.html, position)) >= 0;
         position += qMax(1, anchor.matchedLength()))
        texts.append(anchor.cap(1).trimmed());
    return texts;
}

bool unknownCell(const CifDataItem &cell)
{
    const QStringList values = shownValues(cell);
    return std::all_of(values.cbegin(), values.cend(),
                       [](const QString &value) { return cifStringF::nullvalue(value); });
}

} // namespace

bool cifZunaExptl::allunknownvalues(const QList<CifDataItem> &row)
{
    return std::all_of(row.cbegin(), row.cend(), unknownCell);
}

void cifZunaExptl::printUnknownValues(QList<CifDataItem> *row)
{
    static const QString unknownLink = QStringLiteral("<[Aa] [^>]+>\\s*(\\?|\\.|NOT FOUND)?\\s*</[Aa]>");
    static const QRegExp bracketed(QStringLiteral("\\s*[\\(\\[]\\s*") + unknownLink + QStringLiteral("\\s*[\\)\\]]"));
    static const QRegExp single(unknownLink);
    for (CifDataItem &cell : *row) {
        if (unknownCell(cell)) {
            cell.html.clear();
            continue;
        }
        cell.html.remove(bracketed);
        cell.html.replace(single, QStringLiteral("--"));
    }
}

bool cifZunaExptl::allsamevalues(const QList<CifDataItem> &row)
{
    return row.size() < 2 || cellsLikeFirst(row) == row.size() - 1;
}

bool cifZunaExptl::alluniquevalues(const QList<CifDataItem> &row)
{
    // Only the first cell is compared with the others.
    return row.size() < 2 || cellsLikeFirst(row) == 0;
}

bool cifZunaExptl::msDataRow(const QList<CifDataItem> &row)
{
    for (const CifDataItem &cell : row) {
        if (cell.html.contains(QLatin1String("<!-- MS -->")))
            return true;
    }
    return false;
}
