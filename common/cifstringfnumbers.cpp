// Rounding of values with standard uncertainties and Roman numerals, the
// numeric operations of the string-utility layer.
#include "common/cifstringf.h"

#include <QStringView>
#include <QVarLengthArray>

namespace
{

// Rounding runs for every number of a long geometry table, so its tests of
// characters are plain loops.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool allDigits(QStringView text)
{
    for (const QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

// Whether a number stands at the start of text: an optional sign, then a
// digit or a point and a digit.
bool numberAtStart(QStringView text)
{
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))
        text = text.mid(1);
    if (text.startsWith(QLatin1Char('.')))
        text = text.mid(1);
    return !text.isEmpty() && isAsciiDigit(text.at(0));
}

// Whether the text behind a number (and its s.u.) goes on as an expression,
// "+ 0.0018 * \\l": after blanks an arithmetic operator, and after blanks
// again a number. A unit ("mm-1", "Mg m-3") or a note ("(at 100 K)") is no
// expression, whatever digits it holds. The multiplication and plus-minus
// signs count in their CIF codes too.
bool expressionFollows(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    static const char16_t *const operators[] = {u"+", u"-", u"*", u"/", u"\u00d7", u"\u00b1", u"\\\\times", u"\\+-"};
    for (const char16_t *sign : operators) {
        const QStringView form(sign);
        if (text.startsWith(form))
            return numberAtStart(text.mid(form.size()).trimmed());
    }
    return false;
}

bool holdsNonZeroDigit(QStringView text)
{
    for (const QChar c : text)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            return true;
    return false;
}

// A number's start: a sign or digit followed by a digit or point.
bool startsNumber(const QString &w)
{
    return w.size() >= 2 && (w.at(0) == QLatin1Char('-') || isAsciiDigit(w.at(0))) &&
           (isAsciiDigit(w.at(1)) || w.at(1) == QLatin1Char('.'));
}

// A minus sign followed only by zeros and points.
bool negativeZero(const QString &w)
{
    if (w.size() < 2 || w.at(0) != QLatin1Char('-'))
        return false;
    for (int i = 1; i < w.size(); ++i)
        if (w.at(i) != QLatin1Char('0') && w.at(i) != QLatin1Char('.'))
            return false;
    return true;
}

// "(" followed by exactly that many digits and ")" at the start of text.
bool uncertaintyAtStart(QStringView text, int length)
{
    if (text.size() < length + 2 || text.at(0) != QLatin1Char('(') || text.at(length + 1) != QLatin1Char(')'))
        return false;
    for (int i = 1; i <= length; ++i)
        if (!text.at(i).isDigit())
            return false;
    return true;
}

// "0." followed by one or more zeros.
bool zeroWithDecimals(const QString &text)
{
    if (text.size() < 3 || text.at(0) != QLatin1Char('0') || text.at(1) != QLatin1Char('.'))
        return false;
    for (int i = 2; i < text.size(); ++i)
        if (text.at(i) != QLatin1Char('0'))
            return false;
    return true;
}

// The largest standard uncertainty, in units of the last decimal kept.
const int largestUncertainty = 19;
const int longestUncertainty = 5;

// Writes "-"/"+" followed by a point the way numbers are written.
QString normalisedStart(QString w)
{
    const QChar first = w.isEmpty() ? QChar() : w.at(0);
    const bool sign = first == QLatin1Char('-') || first == QLatin1Char('+');
    if (first == QLatin1Char('.'))
        w.prepend(QLatin1Char('0'));
    else if (sign && w.size() >= 2 && w.at(1) == QLatin1Char('.'))
        w.insert(1, QLatin1Char('0'));
    else if (sign && w.size() >= 3 && w.at(1) == QLatin1Char(' ') && w.at(2) == QLatin1Char('.'))
        w.replace(1, 2, QStringLiteral("0."));
    if (first == QLatin1Char('+'))
        w.remove(0, 1);
    return w;
}

// The first character of w and the run of digits and points behind it.
int numberLength(const QString &w)
{
    int end = 1;
    while (end < w.size() &&
           (w.at(end) == QLatin1Char('.') || (w.at(end) >= QLatin1Char('0') && w.at(end) <= QLatin1Char('9'))))
        ++end;
    return end;
}

// A number as its decimal digits. Rounding works on these digits, never on
// a binary double: 1.035 is not quite 1.035 as a double, and rounding a
// double one place at a time carries 2.649 up to 2.7. The digits are views
// of the number's text, as rounding runs for every number of a long table.
struct DecimalDigits {
    bool negative = false;
    QStringView whole;    // the digits before the point
    QStringView fraction; // the digits behind it
};

// A text that is not one number (such as 1.2.3) counts as zero.
DecimalDigits decimalDigits(QStringView number)
{
    DecimalDigits digits;
    QStringView text = number;
    digits.negative = text.startsWith(QLatin1Char('-'));
    if (digits.negative)
        text = text.mid(1);
    const int point = int(text.indexOf(QLatin1Char('.')));
    digits.whole = point < 0 ? text : text.left(point);
    digits.fraction = point < 0 ? QStringView() : text.mid(point + 1);
    if (!allDigits(digits.whole) || !allDigits(digits.fraction))
        digits = DecimalDigits();
    return digits;
}

// Rounded once to the given decimals, half up (a half of a negative value
// goes towards zero, so -2.5 gives -2), written with exactly those decimals,
// without leading zeros and without the sign of a zero; room is what the
// caller will append.
QString roundedText(const DecimalDigits &number, int decimals, int room = 0)
{
    QVarLengthArray<QChar, 32> kept;
    kept.append(number.whole.data(), int(number.whole.size()));
    const QStringView given = number.fraction.left(decimals);
    kept.append(given.data(), int(given.size()));
    for (int i = int(given.size()); i < decimals; ++i)
        kept.append(QLatin1Char('0'));
    const QStringView dropped = number.fraction.mid(decimals);
    bool up = false;
    if (!dropped.isEmpty()) {
        const QChar first = dropped.at(0);
        up = number.negative ? first > QLatin1Char('5') ||
                                   (first == QLatin1Char('5') && holdsNonZeroDigit(dropped.mid(1)))
                             : first >= QLatin1Char('5');
    }
    if (up) {
        int i = kept.size() - 1;
        for (; i >= 0 && kept.at(i) == QLatin1Char('9'); --i)
            kept[i] = QLatin1Char('0');
        if (i >= 0)
            kept[i] = QChar(kept.at(i).unicode() + 1);
        else
            kept.prepend(QLatin1Char('1'));
    }
    const QStringView all(kept.constData(), kept.size());
    QStringView whole = all.left(kept.size() - decimals);
    int leading = 0;
    while (leading < whole.size() - 1 && whole.at(leading) == QLatin1Char('0'))
        ++leading;
    whole = whole.mid(leading);
    const bool zero = !holdsNonZeroDigit(all);
    QString text;
    text.reserve(int(whole.size()) + decimals + 2 + room);
    if (number.negative && !zero)
        text += QLatin1Char('-');
    if (whole.isEmpty())
        text += QLatin1Char('0');
    else
        text.append(whole.data(), int(whole.size()));
    if (decimals > 0) {
        text += QLatin1Char('.');
        const QStringView shown = all.right(decimals);
        text.append(shown.data(), int(shown.size()));
    }
    return text;
}

// An s.u. given in units of the value's last decimal, brought to a scale
// that many decimals coarser, rounded half up; a zero is shown as 1.
long long scaledUncertainty(long long uncertainty, int coarser)
{
    if (coarser >= 2 * longestUncertainty)
        return 1;
    long long scale = 1;
    for (int i = 0; i < coarser; ++i)
        scale *= 10;
    const long long scaled = (uncertainty + scale / 2) / scale;
    return scaled == 0 ? 1 : scaled;
}

// The s.u.'s digits as a number, as QString::toLongLong reads them.
long long uncertaintyValue(QStringView digits)
{
    long long value = 0;
    for (const QChar c : digits) {
        if (!isAsciiDigit(c))
            return digits.toLongLong();
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace

QString cifStringF::RoundUp(const QString &value, int decimals)
{
    if (value == QLatin1String("."))
        return value;
    const QString w = normalisedStart(value.trimmed());
    if (!startsNumber(w) || negativeZero(w))
        return value;

    const QStringView number = QStringView(w).left(numberLength(w));
    const int point = int(number.indexOf(QLatin1Char('.'), 1));
    // Whole numbers are not rounded.
    if (point < 0)
        return value;
    const int own = int(number.size()) - point - 1;
    int kept = qMin(qMax(decimals, 0), own);
    const DecimalDigits digits = decimalDigits(number);

    QStringView rest = QStringView(w).mid(number.size()).trimmed();
    QStringView uncertainty;
    for (int length = 1; length <= longestUncertainty; ++length) {
        if (uncertaintyAtStart(rest, length)) {
            uncertainty = rest.mid(1, length);
            rest = rest.mid(length + 2);
        }
    }

    // An expression that only begins with a number is not rounded in part.
    if (expressionFollows(rest))
        return value;

    if (!uncertainty.isEmpty()) {
        // One decimal fewer is kept while the s.u. in units of the last
        // decimal kept exceeds 19; both are rounded once, from the given
        // digits, at the scale finally kept.
        const long long given = uncertaintyValue(uncertainty);
        for (;; --kept) {
            if (kept < 0)
                return value;
            const long long shown = scaledUncertainty(given, own - kept);
            if (shown <= largestUncertainty) {
                QString text = roundedText(digits, kept, int(rest.size()) + 6);
                text += QLatin1String(" (");
                if (shown >= 10)
                    text += QLatin1Char(char('0' + shown / 10));
                text += QLatin1Char(char('0' + shown % 10));
                text += QLatin1Char(')');
                text.append(rest.data(), int(rest.size()));
                return text;
            }
        }
    }
    // A value that rounds to zero takes more decimals, up to its own, until
    // its first significant digit shows.
    for (;; ++kept) {
        QString text = roundedText(digits, kept, int(rest.size()));
        if (!zeroWithDecimals(text)) {
            text.append(rest.data(), int(rest.size()));
            return text;
        }
        if (text.size() >= number.size() || kept >= own)
            return value;
    }
}

QString cifStringF::intToRomNum(int number)
{
    if (number > 99)
        return QString::number(number);
    static const char *const tens[] = {"", "x", "xx", "xxx", "xl", "l", "lx", "lxx", "lxxx", "xc"};
    static const char *const units[] = {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix"};
    if (number < 1)
        return QString();
    return QLatin1String(tens[number / 10]) + QLatin1String(units[number % 10]);
}
