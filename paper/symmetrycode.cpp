/*
 * Turns a site-symmetry code into operator text by splitting off its digits, finding the operation
 * with that id and rebuilding each coordinate from its rotation and its shifted translation.
 * transform drives the other functions coordinate by coordinate; the operations are only read.
 * Translations are appended directly to rotations, so each non-empty translation term must bring
 * its own sign.
 */
#include "paper/symmetrycode.h"

#include <QRegExp>

namespace
{

// Zero gives an empty text, so that an unshifted coordinate stays "x" and does not become "x+0".
QString signedInteger(long long value)
{
    if (value == 0)
        return QString();
    return value > 0 ? "+" + QString::number(value) : QString::number(value);
}

// A decimal integer with an optional sign; 0 for anything else.
long long integerValue(const QString &text, bool *ok = nullptr)
{
    bool converted = false;
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1Char('+')))
        digits.remove(0, 1);
    const long long value = digits.toLongLong(&converted);
    if (ok)
        *ok = converted;
    return converted ? value : 0;
}

bool nullCode(const QString &code)
{
    return code.isEmpty() || code == QLatin1String("?") || code == QLatin1String(".");
}

} // namespace

// The digit counts from 5, which is no shift, so 0 stands for a shift of -5
// as the CIF rule has it.
int symmetryCodes::digitShift(QChar digit)
{
    return digit.isDigit() ? digit.digitValue() - 5 : 0;
}

QString symmetryCodes::rotationPart(const QString &rotation)
{
    return rotation.startsWith(QLatin1Char('+')) ? rotation.mid(1) : rotation;
}

// Fractions keep their denominator ("1/2" one cell on is "+3/2"); a
// translation written as a decimal number ("0.5") keeps its value.
QString symmetryCodes::translationTerm(const QString &translation, int shift)
{
    if (translation.isEmpty())
        return signedInteger(shift);
    const int slash = translation.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        bool isInteger = false;
        const long long whole = integerValue(translation, &isInteger);
        if (isInteger)
            return signedInteger(whole + shift);
        bool isNumber = false;
        const double value = translation.trimmed().toDouble(&isNumber);
        if (!isNumber)
            return signedInteger(shift);
        // "0.5" with shift -1 gives "-0.5", with shift 1 "+1.5". Twelve significant digits keep
        // binary rounding residue out of the text.
        const double moved = value + shift;
        if (moved == 0.0)
            return QString();
        const QString text = QString::number(moved, 'g', 12);
        return moved > 0 ? "+" + text : text;
    }
    const long long numerator = integerValue(translation.left(slash));
    const QString denominatorText = translation.mid(slash + 1);
    // One cell is a whole denominator: "1/2" with shift -1 gives 1 + 2 * -1 = -1, so "-1/2".
    const long long moved = numerator + integerValue(denominatorText) * shift;
    const QString term = QString::number(moved) + "/" + denominatorText;
    return term.startsWith(QLatin1Char('-')) ? term : "+" + term;
}

QString symmetryCodes::transform(const QString &code, const QList<SymmetryCode> &operations, QStringList *notes)
{
    if (operations.isEmpty() || nullCode(code))
        return QString();
    QRegExp form(QStringLiteral("^(.*)_(\\d+)$"));
    QString id = code;
    QString digits;
    // "2_655" splits into id "2" and digits "655"; a code that does not match is an id as a whole.
    if (form.indexIn(code) == 0) {
        id = form.cap(1);
        digits = form.cap(2);
    }
    // Points into the caller's list, which must stay unchanged while it is used. The first of
    // several operations with one id wins.
    const SymmetryCode *found = nullptr;
    for (const SymmetryCode &operation : operations) {
        if (operation.id == id) {
            found = &operation;
            break;
        }
    }
    if (!found) {
        if (notes)
            notes->append(QStringLiteral("unknown"));
        return QString();
    }
    if (digits.isEmpty())
        return found->operation;

    // For "-x+1/2,y+1/2,-z" the digits "655" shift by 1, 0 and 0, giving "-x+3/2, y+1/2, -z".
    // Digits beyond the last coordinate are ignored.
    QStringList coordinates;
    for (int i = 0; i < found->terms.size(); ++i) {
        // value() gives an empty text where rotations or translations are shorter than terms,
        // instead of reading past their end.
        QString coordinate = rotationPart(found->rotations.value(i));
        if (i < digits.size()) {
            coordinate += translationTerm(found->translations.value(i), digitShift(digits.at(i)));
        } else {
            // A translation written first ("1/2+x4") has no sign of its own.
            coordinate += translationTerm(found->translations.value(i), 0);
            if (notes)
                notes->append(QStringLiteral("digits"));
        }
        coordinates << coordinate;
    }
    return coordinates.join(QStringLiteral(", "));
}
