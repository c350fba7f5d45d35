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
