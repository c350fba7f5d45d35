/*
 * Turns the symmetry operations of a CIF loop into records whose coordinate terms are split into
 * variable part and translation. getSymCodes fills the member symCodeList for three-term
 * operations, which transformSymcode later searches by identifier. getSymmetryCodes returns its
 * list instead and takes operations of any number of terms. Both pass through normalisedOperation
 * and splitTerm, which expects text without blanks in lower case.
 */
#include "paper/cifzunageom.h"

#include "common/cifloop.h"
#include "paper/geomloop.h"

#include <QRegExp>

namespace
{

// Lower case, no white space at all: "-X+1/2, Y, -Z" becomes "-x+1/2,y,-z".
QString normalisedOperation(const QString &value)
{
    // simplified() makes tabs and line breaks into single blanks first, so that removing the blank
    // character alone clears all white space.
    return value.simplified().toLower().remove(QLatin1Char(' '));
}

// Splits a coordinate expression into its variable terms, joined in the
// order found, and the rest, which is the translation.
void splitTerm(const QString &term, const QRegExp &variable, QString *rotation, QString *translation)
{
    QString rest = term;
    QRegExp pattern = variable;
    int position = 0;
    rotation->clear();
    // After a removal the search resumes at the same position, where the remaining text has closed
    // up: "1/2+x-y" gives "+x-y" and leaves "1/2". The pattern must not match empty text, or the
    // loop would not end, and needs its first capture group.
    while ((position = pattern.indexIn(rest, position)) != -1) {
        rotation->append(pattern.cap(1));
        rest.remove(position, pattern.matchedLength());
    }
    *translation = rest;
}

// True when the identifier starts like a number, as the codes name them.
bool numericId(const QString &id)
{
    if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String("?"))
        return false;
    // Only the start has to match, so "2a" counts as a number too.
    return QRegExp(QStringLiteral("\\-?\\d+\\.?\\d*")).indexIn(id.trimmed()) == 0;
}

} // namespace

void cifZunaGeom::getSymCodes(const QStringList &loop)
{
    enum { Operation, Identifier, FieldCount };
    const auto fieldOf = [](const QString &name) {
        if (name == QLatin1String("_symmetry_equiv_pos_as_xyz") ||
            name == QLatin1String("_space_group_symop_operation_xyz"))
            return int(Operation);
        if (name == QLatin1String("_symmetry_equiv_pos_site_id") || name == QLatin1String("_space_group_symop_id"))
            return int(Identifier);
        return -1;
    };
    // An empty list has a meaning: transformSymcode then falls back on symmetryCodeList if that
    // holds anything.
    symCodeList.clear();
    const geomLoop::Rows read = geomLoop::read(loop, FieldCount, fieldOf);
    const QRegExp variable(QStringLiteral("([-+]*[1-9]*[xyz])"));

    for (const QStringList &row : read.rows) {
        SymCode code;
        code.id = row.at(Identifier);
        if (read.present.at(Operation)) {
            code.operation = normalisedOperation(row.at(Operation));
            code.xTerm = code.operation.section(QLatin1Char(','), 0, 0);
            code.yTerm = code.operation.section(QLatin1Char(','), 1, 1);
            code.zTerm = code.operation.section(QLatin1Char(','), 2, 3);
            // An incomplete operation is reported but still stored, which keeps list positions
            // equal to row positions for the numbering below.
            if (code.xTerm.isEmpty() || code.yTerm.isEmpty() || code.zTerm.isEmpty())
                logmsg("Warning: problem parsing symmetry code (incomplete?): " + code.operation, 1);
            splitTerm(code.xTerm, variable, &code.xRotation, &code.xTranslation);
            splitTerm(code.yTerm, variable, &code.yRotation, &code.yTranslation);
            splitTerm(code.zTerm, variable, &code.zRotation, &code.zTranslation);
        }
        symCodeList << code;
    }

    // Codes name operations by number: once one identifier is not a number,
    // the loop's own identifiers cannot be trusted and all go by position.
    for (const SymCode &code : qAsConst(symCodeList)) {
        if (numericId(code.id))
            continue;
        // Every entry is renumbered, numeric ones included: "1", "m", "7" become "1", "2", "3".
        // The break must follow, as one pass settles the whole list.
        for (int i = 0; i < symCodeList.size(); ++i)
            symCodeList[i].id = QString::number(i + 1);
        break;
    }
}

QList<SymmetryCode> cifZunaGeom::getSymmetryCodes(const QString &block, const QString &operationName)
{
    static const QList<QPair<QString, QString>> identifierOf = {
        {QStringLiteral("_space_group_symop_ssg_operation_algebraic"), QStringLiteral("_space_group_symop_ssg_id")},
        {QStringLiteral("_space_group_symop_operation_xyz"), QStringLiteral("_space_group_symop_id")},
        {QStringLiteral("_symmetry_equiv_pos_as_xyz"), QStringLiteral("_symmetry_equiv_pos_site_id")},
    };
    QString identifierName;
    for (const auto &pair : identifierOf) {
        if (pair.first == operationName)
            identifierName = pair.second;
    }
    QList<SymmetryCode> result;
    // An operation name outside the table gives an empty list.
    if (identifierName.isEmpty())
        return result;

    const CifDataItem item = getCifData(block, operationName, QString(), QString(), 1, 0, tableLoopMode);
    if (nullvalue(item.value))
        return result;
    const CifLoop loop(item, QString());
    const QList<QStringList> rows = loop.getRows({identifierName, operationName}, QStringList(), 0);
    // Digits after the letter belong to the variable: "-x4+1/2" splits into "-x4" and "+1/2". The
    // pattern in getSymCodes would leave the 4 in the translation.
    const QRegExp variable(QStringLiteral("([-+]*[1-9]*[xyz]\\d*)"));
    for (int r = 0; r < rows.size(); ++r) {
        SymmetryCode code;
        code.operation = normalisedOperation(rows.at(r).at(1));
        code.terms = code.operation.split(QLatin1Char(','));
        // One rotation and one translation are appended per term, so the three lists share their
        // indexes.
        for (const QString &term : qAsConst(code.terms)) {
            QString rotation;
            QString translation;
            splitTerm(term, variable, &rotation, &translation);
            code.rotations << rotation;
            code.translations << translation;
        }
        // Here a null identifier is replaced for its own row only: "5", "?", "7" become "5", "2",
        // "7".
        code.id = nullvalue(rows.at(r).at(0)) ? QString::number(r + 1) : rows.at(r).at(0);
        result << code;
    }
    return result;
}
