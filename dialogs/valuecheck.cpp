/*
 * Judges one typed value: by its quotes, against a list of permitted values, or as a number within
 * a range. number() splits the text, rejects it at once when it does not read as a number, and
 * otherwise gathers its complaints about the s.u. and the limits into one string of paragraphs.
 * The limits are widened by three s.u., which uncertaintyOf first scales to the value.
 */
#include "dialogs/valuecheck.h"

#include "reader/zcifnumber.h"

#include <QRegExp>
#include <QStringList>

#include <cmath>

namespace
{

// The s.u. in the units of the number: 1.234(5) gives 0.005, 2.5E3(4) 400;
// an s.u. written with a point counts as it reads.
double uncertaintyOf(const QString &su, const QString &mantissa, const QString &exponent)
{
    if (su.isEmpty())
        return 0.0;
    QString digits = su;
    digits.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    double u = digits.toDouble();
    if (su.contains(QLatin1Char('.')))
        return u;
    const int point = mantissa.indexOf(QLatin1Char('.'));
    // The s.u. belongs to the last decimals; without a point it counts whole units, so 120(3)
    // gives 3.
    if (point >= 0)
        u *= std::pow(10.0, -(mantissa.length() - point - 1));
    if (!exponent.isEmpty()) {
        QString power = exponent;
        // toInt() would give 0 for "E3", so the letter goes first. For 2.5E3(4) the 4 has become
        // 0.4 by the one decimal, and 0.4 times 1000 is 400.
        power.remove(QLatin1Char('E')).remove(QLatin1Char('e'));
        u *= std::pow(10.0, power.toInt());
    }
    return u;
}

} // namespace

QChar valueCheck::delimiter(const QString &text)
{
    for (const QChar mark : {QLatin1Char('\''), QLatin1Char('"'), QLatin1Char(';')}) {
        if (text.startsWith(mark) && text.endsWith(mark))
            return mark;
    }
    return QChar();
}

bool valueCheck::permitted(const QString &dataName, const QString &text, const QString &enumeration)
{
    const QString name = dataName.toLower();
    // For the flags, in either spelling of the name, an empty text passes and case counts, unlike
    // in the comparisons below.
    if (name == QLatin1String("_atom_site_refinement_flags") || name == QLatin1String("_atom_site.refinement_flags")) {
        // Flags are letters written one after another.
        for (const QChar c : text) {
            if (!enumeration.contains(c))
                return false;
        }
        return true;
    }
    const QStringList values = enumeration.split(QStringLiteral(",\t"));
    // A list without the separator is one value, compared as it stands; an empty enumeration thus
    // admits only an empty text.
    if (values.size() < 2)
        return text.compare(enumeration, Qt::CaseInsensitive) == 0;
    for (const QString &value : values) {
        if (value.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// *ok ends true only when no paragraph was written, so a remark on the form of the s.u. fails the
// value just as a limit does.
QString valueCheck::number(const QString &name, const QString &text, const QString &range, bool *ok)
{
    *ok = true;
    QString messages;
    // The pattern alone lets "1.2.3" and ".." through; a number must also
    // read as one.
    ZCifNumber::Parts parts;
    bool isNumber = ZCifNumber::split(text, &parts);
    const QString mantissa = parts.mantissa.toString();
    const QString exponent = parts.exponent.toString();
    const double value = isNumber ? (mantissa + exponent).toDouble(&isNumber) : 0.0;
    if (!isNumber) {
        messages += QStringLiteral("<p>") + name + QStringLiteral(" should be a number</p>");
        if (text.contains(QRegExp(QStringLiteral("\\s"))))
            messages += QStringLiteral("<p>(There should not be any spaces)</p>");
        *ok = false;
        return messages;
    }
    QString su = parts.lastUncertainty.toString();
    // An s.u. before the exponent, as in 2.5(4)E3, is remarked on but still widens the range; with
    // one on each side, this first one is used.
    if (!parts.uncertainty.isEmpty()) {
        su = parts.uncertainty.toString();
        if (!exponent.isEmpty()) {
            messages += QStringLiteral("<p>The s.u. should follow exponent?</p> ");
            if (!parts.lastUncertainty.isEmpty())
                messages += QStringLiteral("<p>Two s.u.'s in ") + text + QStringLiteral("?</p>");
        }
    }
    if (su.contains(QLatin1Char('.')))
        messages += QStringLiteral("<p>The s.u. should not contain a decimal point</p>");
    const int colon = range.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        const double u = uncertaintyOf(su, mantissa, exponent);
        const QString lower = range.left(colon);
        const QString upper = range.mid(colon + 1);
        if (!lower.isEmpty()) {
            const double bound = lower.toDouble() - 3 * u;
            if (bound > value)
                messages += QStringLiteral("<p>Value below minimum (") + QString::number(bound, 'g', 6) +
                            QStringLiteral(")</p>");
        }
        if (!upper.isEmpty()) {
            // Example: 1.02(1) against "0:1" has u = 0.01, so the limit becomes 1.03 and the value
            // passes; a plain 1.02 is above the maximum of 1.
            const double bound = upper.toDouble() + 3 * u;
            if (value > bound)
                messages += QStringLiteral("<p>Value above maximum (") + QString::number(bound, 'g', 6) +
                            QStringLiteral(")</p>");
        }
    }
    *ok = messages.isEmpty();
    return messages;
}
