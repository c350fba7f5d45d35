/*
 * Tests the expression only at digits where a word can begin, so plain character checks pass over
 * every other place.
 */
#include "convert/numberledexpression.h"

NumberLedExpression::NumberLedExpression(const QString &pattern)
    : anchored(QLatin1Char('^') + pattern, Qt::CaseSensitive, QRegExp::RegExp)
{
}

int NumberLedExpression::indexIn(const QString &text, int from) const
{
    const QChar *data = text.constData();
    const int size = text.size();
    for (int at = from; at < size; ++at) {
        if (!data[at].isDigit())
            continue;
        // QRegExp's word characters: "\b" fails behind one of them.
        if (at > 0 && (data[at - 1].isLetterOrNumber() || data[at - 1].isMark() || data[at - 1] == QLatin1Char('_')))
            continue;
        // With CaretAtOffset the "^" put before the pattern stands at this digit, so no match can
        // begin further on.
        if (anchored.indexIn(text, at, QRegExp::CaretAtOffset) == at)
            return at;
    }
    return -1;
}
