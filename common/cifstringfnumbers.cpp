// Rounding of values with standard uncertainties and Roman numerals, the
// numeric operations of the string-utility layer.
#include "common/cifstringf.h"

#include <QRegExp>

namespace
{

// The largest standard uncertainty, in units of the last decimal kept.
const int largestUncertainty = 19;
const int longestUncertainty = 5;

// Writes "-"/"+" followed by a point the way numbers are written.
QString normalisedStart(QString w)
{
    if (w.startsWith(QLatin1Char('.')))
        w.prepend(QLatin1Char('0'));
    else if (w.startsWith(QLatin1String("-.")) || w.startsWith(QLatin1String("+.")))
        w.insert(1, QLatin1Char('0'));
    else if (w.startsWith(QLatin1String("- .")) || w.startsWith(QLatin1String("+ .")))
        w.replace(1, 2, QStringLiteral("0."));
    if (w.startsWith(QLatin1Char('+')))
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
// double one place at a time carries 2.649 up to 2.7.
struct DecimalDigits {
    bool negative = false;
    QString whole;    // the digits before the point
    QString fraction; // the digits behind it
};

// A text that is not one number (such as 1.2.3) counts as zero.
DecimalDigits decimalDigits(const QString &number)
{
    DecimalDigits digits;
    QString text = number;
    digits.negative = text.startsWith(QLatin1Char('-'));
    if (digits.negative)
        text.remove(0, 1);
    const int point = text.indexOf(QLatin1Char('.'));
    digits.whole = point < 0 ? text : text.left(point);
    digits.fraction = point < 0 ? QString() : text.mid(point + 1);
    const QRegExp run(QStringLiteral("\\d*"));
    if (!run.exactMatch(digits.whole) || !run.exactMatch(digits.fraction))
        digits = DecimalDigits();
    return digits;
}

// Rounded once to the given decimals, half up (a half of a negative value
// goes towards zero, so -2.5 gives -2), written with exactly those decimals,
// without leading zeros and without the sign of a zero.
QString roundedText(const DecimalDigits &number, int decimals)
{
    QString kept = number.whole + number.fraction.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    const QString dropped = number.fraction.mid(decimals);
    bool up = false;
    if (!dropped.isEmpty()) {
        const QChar first = dropped.at(0);
        up = number.negative ? first > QLatin1Char('5') ||
                                   (first == QLatin1Char('5') && dropped.mid(1).contains(QRegExp(QStringLiteral("[1-9]"))))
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
    QString whole = kept.left(kept.size() - decimals);
    int leading = 0;
    while (leading < whole.size() - 1 && whole.at(leading) == QLatin1Char('0'))
        ++leading;
    whole = whole.mid(leading);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    const bool zero = !kept.contains(QRegExp(QStringLiteral("[1-9]")));
    QString text = (number.negative && !zero ? QStringLiteral("-") : QString()) + whole;
    if (decimals > 0)
        text += QLatin1Char('.') + kept.right(decimals);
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

} // namespace

QString cifStringF::RoundUp(const QString &value, int decimals)
{
    if (value == QLatin1String("."))
        return value;
    const QString w = normalisedStart(value.trimmed());
    if (QRegExp(QStringLiteral("^[-0-9][0-9.]")).indexIn(w) != 0 || QRegExp(QStringLiteral("^-[0.]+$")).indexIn(w) == 0)
        return value;

    const QString number = w.left(numberLength(w));
    const int point = number.indexOf(QLatin1Char('.'), 1);
    // Whole numbers are not rounded.
    if (point < 0)
        return value;
    const int own = number.size() - point - 1;
    int kept = qMin(qMax(decimals, 0), own);
    const DecimalDigits digits = decimalDigits(number);

    QString rest = w.mid(number.size()).trimmed();
    QString uncertainty;
    for (int length = 1; length <= longestUncertainty; ++length) {
        const QString pattern =
            QStringLiteral("^[(]") + QStringLiteral("\\d").repeated(length) + QStringLiteral("[)]");
        if (QRegExp(pattern).indexIn(rest) == 0) {
            uncertainty = rest.mid(1, length);
            rest = rest.mid(length + 2);
        }
    }

    if (!uncertainty.isEmpty()) {
        // One decimal fewer is kept while the s.u. in units of the last
        // decimal kept exceeds 19; both are rounded once, from the given
        // digits, at the scale finally kept.
        for (;; --kept) {
            if (kept < 0)
                return value;
            const long long shown = scaledUncertainty(uncertainty.toLongLong(), own - kept);
            if (shown <= largestUncertainty)
                return roundedText(digits, kept) + QStringLiteral(" (") + QString::number(shown) +
                       QLatin1Char(')') + rest;
        }
    }
    // A value that rounds to zero takes more decimals, up to its own, until
    // its first significant digit shows.
    for (;; ++kept) {
        const QString text = roundedText(digits, kept);
        if (!QRegExp(QStringLiteral("^[0]\\.[0]+$")).exactMatch(text))
            return text + rest;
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
