// Numbers in the typography of the journal's HTML: rounded with their
// standard uncertainty, a blank before the bracketed s.u., a zero before a
// bare decimal point and "&minus;" for the minus sign.

#include "convert/ciftohtm.h"
#include "convert/journalstyle.h"

#include <QLatin1String>

namespace
{

bool asciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The first place at or after at that is not an ASCII digit.
int afterDigits(const QString &text, int at)
{
    while (at < text.size() && asciiDigit(text.at(at)))
        ++at;
    return at;
}

// A number as rounding writes it: an optional minus, digits, optionally a
// point with digits behind it, and optionally a blank and an s.u. of digits
// in brackets. The spacing rows leave such a text as it is: a point is
// never next to a bracket, a blank or a sign, and no "&" stands in it; the
// blank that the row for "(" puts in front of the s.u. makes two, which
// the last row makes one again.
bool plainNumber(const QString &text)
{
    int at = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    int end = afterDigits(text, at);
    if (end == at)
        return false;
    if (end < text.size() && text.at(end) == QLatin1Char('.')) {
        at = end + 1;
        end = afterDigits(text, at);
        if (end == at)
            return false;
    }
    if (end == text.size())
        return true;
    if (text.size() - end < 4 || text.at(end) != QLatin1Char(' ') || text.at(end + 1) != QLatin1Char('(') ||
        !text.endsWith(QLatin1Char(')')))
        return false;
    return afterDigits(text, end + 2) == text.size() - 1;
}

} // namespace

QString cifToHtm::FormatNumbers(const QString &value, int decimals)
{
    // "." is the CIF value "inapplicable", not a number with a trailing point:
    // dropping the point would leave nothing to show.
    if (value.trimmed() == QLatin1String("."))
        return value;

    QString text = decimals >= 0 && decimals <= 9 ? RoundUp(value, decimals) : value;
    if (!plainNumber(text))
        text = journalStyle::replaceRows(text,
                                         {{".(", "("},
                                          {"(", " ("},
                                          {". (", " ("},
                                          {"&minus;.", "&minus;0."},
                                          {"&plusmn;.", "&plusmn;0."},
                                          {"-.", "&minus;0."},
                                          {"+.", "+0."},
                                          {" .", " 0."},
                                          {"  ", " "}});
    if (text.length() > 1 && text.at(0) == QLatin1Char('.') && text.at(1) >= QLatin1Char('0')
        && text.at(1) <= QLatin1Char('9'))
        text.prepend(QLatin1Char('0'));
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // Only a leading minus sign is typographic here; "10 -5" is left to the author.
    if (text.size() > 1 && text.at(0) == QLatin1Char('-') && text.at(1).isDigit()) {
        QString typographic;
        typographic.reserve(text.size() + 6);
        typographic += QLatin1String("&minus;");
        typographic.append(text.constData() + 1, text.size() - 1);
        text = typographic;
    }
    return text;
}
