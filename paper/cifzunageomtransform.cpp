#include "paper/cifzunageom.h"

#include <QRegExp>

namespace
{

using symmetryCodes::digitShift;
using symmetryCodes::rotationPart;
using symmetryCodes::translationTerm;

bool nullCode(const QString &code)
{
    return code.isEmpty() || code == QLatin1String("?") || code == QLatin1String(".");
}

const char unrecognisedCode[] = "Unrecognized symmetry code (not in listed symmetry operations): ";

} // namespace

bool cifZunaGeom::identityOperation(const QString &operation)
{
    // Every row of a geometry table asks this, mostly of an empty text, so
    // the two forms "x, y, z" and "x1, x2, x3, x4" (as many as the
    // superspace has) are read by hand, field by field between the commas,
    // which none of their characters is: blanks (QChar::isSpace) before
    // all but the first field, an optional "+", the letter, and in the
    // superspace form digits (QChar::isDigit), "1" in the first field.
    const int size = operation.size();
    const QChar *text = operation.constData();
    int fields = 0;
    bool ordinary = true;   // still "x", "y", "z" in turn, without digits
    bool superspace = true; // still letters followed by digits
    for (int at = 0; at <= size; ++at, ++fields) {
        if (fields > 0) {
            while (at < size && text[at].isSpace())
                ++at;
        }
        if (at < size && text[at] == QLatin1Char('+'))
            ++at;
        if (at == size)
            return false;
        const QChar letter = text[at++];
        if (letter != QLatin1Char('x') && letter != QLatin1Char('y') && letter != QLatin1Char('z'))
            return false;
        const int digits = at;
        while (at < size && text[at].isDigit())
            ++at;
        if (at < size && text[at] != QLatin1Char(','))
            return false;
        ordinary = ordinary && at == digits && fields < 3 && letter == QLatin1Char("xyz"[fields]);
        superspace =
            superspace && at > digits && (fields > 0 || (at == digits + 1 && text[digits] == QLatin1Char('1')));
        if (!ordinary && !superspace)
            return false;
    }
    return fields >= 3 && ((ordinary && fields == 3) || superspace);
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
    QStringList notes;
    const QString result = symmetryCodes::transform(code, operations, &notes);
    for (const QString &note : qAsConst(notes)) {
        if (note == QLatin1String("unknown"))
            logmsg(unrecognisedCode + code, 1);
        else
            logmsg("Symmetry transformation code error: " + code +
                       " has missing transformation codes (default value used)",
                   1);
    }
    return result;
}
