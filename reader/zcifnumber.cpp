#include "reader/zcifnumber.h"

namespace {

// A parenthesised run of the characters accepted, at offset at; its end, or
// -1 when there is none.
int parenthesised(const QString &text, int at, bool plusAllowed)
{
    if (at >= text.size() || text.at(at) != QLatin1Char('('))
        return -1;
    int end = at + 1;
    while (end < text.size()
           && (text.at(end).isDigit() || text.at(end) == QLatin1Char('.')
               || (plusAllowed && text.at(end) == QLatin1Char('+'))))
        ++end;
    if (end == at + 1 || end >= text.size() || text.at(end) != QLatin1Char(')'))
        return -1;
    return end + 1;
}

bool isSign(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-');
}

} // namespace

bool ZCifNumber::split(const QString &text, Parts *parts)
{
    *parts = Parts();
    const int size = text.size();
    int at = 0;
    if (at < size && isSign(text.at(at)))
        ++at;
    const int digits = at;
    while (at < size && (text.at(at).isDigit() || text.at(at) == QLatin1Char('.')))
        ++at;
    if (at == digits)
        return false;
    parts->mantissa = text.midRef(0, at);

    int end = parenthesised(text, at, false);
    if (end >= 0) {
        parts->uncertainty = text.midRef(at, end - at);
        at = end;
    }
    if (at < size && (text.at(at) == QLatin1Char('E') || text.at(at) == QLatin1Char('e'))) {
        end = at + 1;
        if (end < size && isSign(text.at(end)))
            ++end;
        const int first = end;
        while (end < size && end - first < 3 && text.at(end).isDigit())
            ++end;
        if (end > first) {
            parts->exponent = text.midRef(at, end - at);
            at = end;
        }
    }
    end = parenthesised(text, at, true);
    if (end >= 0) {
        parts->lastUncertainty = text.midRef(at, end - at);
        at = end;
    }
    return at == size;
}
