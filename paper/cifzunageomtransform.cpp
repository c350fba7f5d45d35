#include "paper/cifzunageom.h"

#include <QRegExp>

namespace
{

// The lattice shift of a translation digit. The digit counts from 5, which
// is no shift, so 0 stands for a shift of -5 as the CIF rule has it.
int digitShift(QChar digit)
{
    return digit.isDigit() ? digit.digitValue() - 5 : 0;
}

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

// The translation of one coordinate moved by a whole number of cells.
// Fractions keep their denominator ("1/2" one cell on is "+3/2"); a
// translation written as a decimal number ("0.5") keeps its value.
QString translationTerm(const QString &translation, int shift)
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
        const double moved = value + shift;
        if (moved == 0.0)
            return QString();
        const QString text = QString::number(moved, 'g', 12);
        return moved > 0 ? "+" + text : text;
    }
    const long long numerator = integerValue(translation.left(slash));
    const QString denominatorText = translation.mid(slash + 1);
    const long long moved = numerator + integerValue(denominatorText) * shift;
    const QString term = QString::number(moved) + "/" + denominatorText;
    return term.startsWith(QLatin1Char('-')) ? term : "+" + term;
}

QString rotationPart(const QString &rotation)
{
    return rotation.startsWith(QLatin1Char('+')) ? rotation.mid(1) : rotation;
}

bool nullCode(const QString &code)
{
    return code.isEmpty() || code == QLatin1String("?") || code == QLatin1String(".");
}

const char unrecognisedCode[] = "Unrecognized symmetry code (not in listed symmetry operations): ";

} // namespace

bool cifZunaGeom::identityOperation(const QString &operation)
{
    static const QRegExp identity(QStringLiteral("^[+]?x,\\s*[+]?y,\\s*[+]?z$"));
    static const QRegExp superspaceIdentity(QStringLiteral("^[+]?[xyz]1,(\\s*[+]?[xyz]\\d+,)+\\s*[+]?[xyz]\\d+$"));
    return identity.exactMatch(operation) || superspaceIdentity.exactMatch(operation);
}

QString cifZunaGeom::transformSymcode(const QString &code)
{
    if (nullCode(code))
        return QString();
    if (symCodeList.isEmpty() && !symmetryCodeList.isEmpty())
        return transformSymmetryCode(code, symmetryCodeList);
    const QRegExp form(QStringLiteral("^\\-?\\d+\\.?\\d*_[0-9][0-9][0-9]"));
    QString work = code;
    if (form.indexIn(work) != 0) {
        work += QLatin1String("_555");
        if (form.indexIn(work) != 0)
            return QString();
    }
    const int underscore = work.indexOf(QLatin1Char('_'));
    const QString id = work.left(underscore);
    const QString digits = work.mid(underscore + 1, 3);

    for (const SymCode &operation : qAsConst(symCodeList)) {
        if (operation.id != id)
            continue;
        return rotationPart(operation.xRotation) + translationTerm(operation.xTranslation, digitShift(digits.at(0))) +
               ", " + rotationPart(operation.yRotation) +
               translationTerm(operation.yTranslation, digitShift(digits.at(1))) + ", " +
               rotationPart(operation.zRotation) + translationTerm(operation.zTranslation, digitShift(digits.at(2)));
    }
    logmsg(unrecognisedCode + code, 1);
    return QString();
}

QString cifZunaGeom::transformSymmetryCode(const QString &code, const QList<SymmetryCode> &operations)
{
    if (operations.isEmpty() || nullCode(code))
        return QString();
    QRegExp form(QStringLiteral("^(.*)_(\\d+)$"));
    QString id = code;
    QString digits;
    if (form.indexIn(code) == 0) {
        id = form.cap(1);
        digits = form.cap(2);
    }
    const SymmetryCode *found = nullptr;
    for (const SymmetryCode &operation : operations) {
        if (operation.id == id) {
            found = &operation;
            break;
        }
    }
    if (!found) {
        logmsg(unrecognisedCode + code, 1);
        return QString();
    }
    if (digits.isEmpty())
        return found->operation;

    QStringList coordinates;
    for (int i = 0; i < found->terms.size(); ++i) {
        QString coordinate = rotationPart(found->rotations.value(i));
        if (i < digits.size()) {
            coordinate += translationTerm(found->translations.value(i), digitShift(digits.at(i)));
        } else {
            // A translation written first ("1/2+x4") has no sign of its own.
            coordinate += translationTerm(found->translations.value(i), 0);
            logmsg("Symmetry transformation code error: " + code +
                       " has missing transformation codes (default value used)",
                   1);
        }
        coordinates << coordinate;
    }
    return coordinates.join(QStringLiteral(", "));
}
