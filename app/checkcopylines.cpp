#include "app/checkcopylines.h"

#include <algorithm>

checkCopyLines::checkCopyLines(const QString &paneText, const QList<zCifCachedItem> &held)
{
    // As QString::trimmed takes them away.
    for (int i = 0; i < paneText.size() && paneText.at(i).isSpace(); ++i)
        dropped += paneText.at(i) == QLatin1Char('\n') ? 1 : 0;

    // Every place the text names a held value, as the values are put back.
    QVector<QPair<int, int>> places; // position in the pane's text, lines more
    for (const zCifCachedItem &item : held) {
        const QString token = item.looped ? item.protectedName + QLatin1Char(' ') + item.placeholder : item.placeholder;
        QString text = item.text;
        if (item.looped && text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        const int more = text.count(QLatin1Char('\n')) - token.count(QLatin1Char('\n'));
        if (token.isEmpty() || more == 0)
            continue;
        for (int at = paneText.indexOf(token); at >= 0; at = paneText.indexOf(token, at + token.size()))
            places.append({at, more});
    }
    std::sort(places.begin(), places.end());
    int line = 1;
    int counted = 0;
    for (const QPair<int, int> &place : qAsConst(places)) {
        for (; counted < place.first; ++counted)
            line += paneText.at(counted) == QLatin1Char('\n') ? 1 : 0;
        expanded.append({line, place.second});
    }
}

int checkCopyLines::paneLine(int copyLine) const
{
    int line = copyLine + dropped;
    int more = 0; // lines the copy has more above the place looked at
    for (const QPair<int, int> &place : expanded) {
        const int start = place.first + more;
        if (line <= start)
            break;
        if (line <= start + place.second)
            return place.first;
        more += place.second;
    }
    return line - more;
}
