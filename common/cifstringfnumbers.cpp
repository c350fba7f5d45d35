// Rounding of values with standard uncertainties and Roman numerals, the
// numeric operations of the string-utility layer.
#include "common/cifstringf.h"

#include <QRegExp>

#include <cmath>

namespace
{

// Rounding starts this many places behind the point and goes down one place
// at a time, so that a carry travels (1.2345 to two places gives 1.24).
const int firstRoundingPlace = 15;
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

double roundHalfUp(double x, int place)
{
    const double scale = std::pow(10.0, place);
    return std::floor(x * scale + 0.5) / scale;
}

// A rounded double as plain decimal text with at least the given decimals.
// False for magnitudes at which 15 digits turn to a positive exponent.
bool decimalText(double x, int decimals, QString *text)
{
    QString t = QString::number(x, 'g', 15);
    QRegExp exponent(QStringLiteral("^[-]?([\\d\\.]+)[Ee]([+\\-]?)(\\d+)$"), Qt::CaseSensitive, QRegExp::RegExp);
    if (exponent.indexIn(t) == 0) {
        if (exponent.cap(2) != QLatin1String("-"))
            return false;
        const int power = exponent.cap(3).toInt();
        const QString digits = cifStringF::findreplace(exponent.cap(1), QStringLiteral("."), QString());
        t = (t.startsWith(QLatin1Char('-')) ? QStringLiteral("-0.") : QStringLiteral("0.")) +
            QString(qMax(power - 1, 0), QLatin1Char('0')) + digits;
    }
    const int point = t.indexOf(QLatin1Char('.'), 1);
    if (point > 0) {
        while (t.size() - point - 1 < decimals)
            t += QLatin1Char('0');
    } else if (decimals != 0) {
        t += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    }
    *text = t;
    return true;
}

} // namespace

QString cifStringF::RoundUp(const QString &value, int decimals)
{
    if (value == QLatin1String("."))
        return value;
    QString w = normalisedStart(value.trimmed());
    if (QRegExp(QStringLiteral("^[-0-9][0-9.]")).indexIn(w) != 0 || QRegExp(QStringLiteral("^-[0.]+$")).indexIn(w) == 0)
        return value;

    int k = qMax(decimals, 0);
    QString firstNumber;
    // Each pass with an s.u. gives up one decimal, each pass of a value that
    // rounded to zero takes one more, up to the value's own: the passes end.
    for (;;) {
        const int end = numberLength(w);
        const QString number = w.left(end);
        if (firstNumber.isEmpty())
            firstNumber = number;
        const int point = number.indexOf(QLatin1Char('.'), 1);
        if (point < 0)
            return value;
        const int d = number.size() - point - 1;
        k = qMin(k, d);

        QString rest = w.mid(end).trimmed();
        QString uncertainty;
        for (int digits = 1; digits <= longestUncertainty; ++digits) {
            const QString pattern =
                QStringLiteral("^[(]") + QStringLiteral("\\d").repeated(digits) + QStringLiteral("[)]");
            if (QRegExp(pattern).indexIn(rest) == 0) {
                uncertainty = rest.mid(1, digits);
                rest = rest.mid(digits + 2);
            }
        }

        double x = number.toDouble();
        double s = uncertainty.isEmpty() ? 0.0 : uncertainty.toDouble() * std::pow(10.0, -d);
        for (int place = firstRoundingPlace; place >= k; --place) {
            x = roundHalfUp(x, place);
            s = roundHalfUp(s, place);
        }
        QString t;
        if (!decimalText(x, k, &t))
            return value;

        if (!uncertainty.isEmpty()) {
            double scaled = std::pow(10.0, k) * s;
            if (scaled == 0.0)
                scaled = 1.0;
            QString su = QString::number(scaled, 'g', 15);
            su = su.left(su.indexOf(QLatin1Char('.')) < 0 ? su.size() : su.indexOf(QLatin1Char('.')));
            w = t + QStringLiteral(" (") + su + QLatin1Char(')') + rest;
            // Judged on the digits shown, so that a product such as
            // 19.000000000000004 still counts as 19.
            if (su.toLongLong() <= largestUncertainty)
                return w;
            --k;
            continue;
        }
        if (QRegExp(QStringLiteral("^[0]\\.[0]+$")).exactMatch(t)) {
            if (t.size() >= firstNumber.size() || k == d)
                return value;
            ++k;
            continue;
        }
        return t + rest;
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
