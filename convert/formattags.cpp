/*
 * Finds italic and bold tags by searching for their shared ending and looking back at the
 * characters before it.
 */
#include "convert/formattags.h"

#include "convert/textsearch.h"

FormatTagPlaces::FormatTagPlaces(const QString &html)
{
    for (const Tag start : {ItalicStart, BoldStart}) {
        const QChar pair[2] = {QLatin1Char(start == ItalicStart ? 'i' : 'b'), QLatin1Char('>')};
        const QStringView end(pair, 2);
        // The search starts at 1 because html.at(at - 1) is read for each match.
        for (int at = textSearch::find(html, end, 1); at >= 0; at = textSearch::find(html, end, at + 1)) {
            if (html.at(at - 1) == QLatin1Char('<'))
                places[start].append(at - 1);
            else if (at >= 2 && html.at(at - 1) == QLatin1Char('/') && html.at(at - 2) == QLatin1Char('<'))
                places[start + 1].append(at - 2);
        }
    }
}
