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
    // Both an empty "()" and a run that is not closed count as none.
    if (end == at + 1 || end >= text.size() || text.at(end) != QLatin1Char(')'))
        return -1;
    return end + 1;
}

bool isSign(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-');
}

} // namespace

double ZCifNumber::toDouble(const QStringRef &mantissa, const QStringRef &exponent, bool *ok)
{
    static const double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const auto library = [&]() {
        return exponent.isEmpty() ? mantissa.toDouble(ok) : (mantissa + exponent).toDouble(ok);
    };
    if (!exponent.isEmpty() || mantissa.isEmpty())
        return library();
    int at = 0;
    const bool negative = mantissa.at(0) == QLatin1Char('-');
    if (negative || mantissa.at(0) == QLatin1Char('+'))
        ++at;
    double digits = 0;
    int count = 0;
    int decimals = 0;
    bool point = false;
    for (; at < mantissa.size(); ++at) {
        const ushort c = mantissa.at(at).unicode();
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + (c - '0');
            ++count;
            decimals += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            // split lets through non-ASCII digits and more than one point; Qt's conversion decides
            // on those.
            return library();
        }
    }
    // decimals never exceeds count, so this limit also keeps the index within the table.
    if (count == 0 || count > 15)
        return library();
    *ok = true;
    // Up to 15 digits and these powers of ten are exact in a double, so only the division rounds:
    // "-12.50" is 1250 / 100, then negated.
    const double number = digits / powersOfTen[decimals];
    return negative ? -number : number;
}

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
    // The offsets are all within the text, so the pieces are made directly.
    parts->mantissa = QStringRef(&text, 0, at);

    // A run with a plus is not taken here but by the last test: "1.5(1+2)" fills only
    // lastUncertainty.
    int end = parenthesised(text, at, false);
    if (end >= 0) {
        parts->uncertainty = QStringRef(&text, at, end - at);
        at = end;
    }
    if (at < size && (text.at(at) == QLatin1Char('E') || text.at(at) == QLatin1Char('e'))) {
        end = at + 1;
        if (end < size && isSign(text.at(end)))
            ++end;
        const int first = end;
        while (end < size && end - first < 3 && text.at(end).isDigit())
            ++end;
        // An "E" without a digit is not consumed, so "5E" fails the final test, as does a fourth
        // exponent digit.
        if (end > first) {
            parts->exponent = QStringRef(&text, at, end - at);
            at = end;
        }
    }
    end = parenthesised(text, at, true);
    if (end >= 0) {
        parts->lastUncertainty = QStringRef(&text, at, end - at);
        at = end;
    }
    return at == size;
}
