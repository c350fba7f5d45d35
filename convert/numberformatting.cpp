// Numbers in the typography of the journal's HTML: rounded with their
// standard uncertainty, a blank before the bracketed s.u., a zero before a
// bare decimal point and "&minus;" for the minus sign.

#include "convert/ciftohtm.h"
#include "convert/journalstyle.h"

#include <QLatin1String>

QString cifToHtm::FormatNumbers(const QString &value, int decimals)
{
    // "." is the CIF value "inapplicable", not a number with a trailing point:
    // dropping the point would leave nothing to show.
    if (value.trimmed() == QLatin1String("."))
        return value;

    QString text = decimals >= 0 && decimals <= 9 ? RoundUp(value, decimals) : value;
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
    if (text.size() > 1 && text.at(0) == QLatin1Char('-') && text.at(1).isDigit())
        text.replace(0, 1, QStringLiteral("&minus;"));
    return text;
}
