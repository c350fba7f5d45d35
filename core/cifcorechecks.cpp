// Least forms of the value checks that the experimental tables need: the
// space-group lookup, the cell against its crystal system and the melting
// point against the diffraction temperature. The dictionary-driven checking
// builds the full forms; these answer the same questions the same way.
#include "core/cifcore.h"

#include <QRegExp>

#include <cmath>

namespace
{

// The number of a CIF value without its standard uncertainty.
bool cellNumber(const QString &value, double *number)
{
    QString bare = value;
    bare.remove(QRegExp(QStringLiteral("\\(\\d+\\)")));
    bool ok = false;
    *number = bare.trimmed().toDouble(&ok);
    return ok;
}

bool sameLength(double x, double y)
{
    return std::fabs(x - y) <= 0.001 * std::max(std::fabs(x), std::fabs(y));
}

bool sameAngle(double x, double y)
{
    return std::fabs(x - y) < 0.01;
}

} // namespace

int cifCore::checkSpaceGroup(const QString &symbol, const QString &notation)
{
    if (spaceGroups.isEmpty()) {
        logmsg(QStringLiteral("Warning: space group lists empty (missing resource file)"), 2);
        return -1;
    }
    const QString wanted = symbol.trimmed();
    const QString kind = notation.toLower();
    for (int i = 0; i < spaceGroups.size(); ++i) {
        const CifSpaceGroup &group = spaceGroups.at(i);
        if (kind.contains(QLatin1String("h-m")) && (group.hmSymbol == wanted || group.hmAltSymbol == wanted))
            return i;
        if (kind.contains(QLatin1String("hall")) && group.hallSymbol == wanted)
            return i;
    }
    logmsg(QStringLiteral("Warning: space group ") + wanted.toHtmlEscaped() + QStringLiteral(" not found in lists"), 1);
    return -1;
}

QString cifCore::checkCellData(const QString &crystalSystem, const QString &a, const QString &b, const QString &c,
                               const QString &alpha, const QString &beta, const QString &gamma)
{
    double x[6];
    const QString values[6] = {a, b, c, alpha, beta, gamma};
    for (int i = 0; i < 6; ++i) {
        // Without all six numbers there is nothing to compare.
        if (!cellNumber(values[i], &x[i]))
            return QStringLiteral("OK");
    }
    const bool ab = sameLength(x[0], x[1]);
    const bool abc = ab && sameLength(x[1], x[2]);
    const bool al90 = sameAngle(x[3], 90);
    const bool be90 = sameAngle(x[4], 90);
    const bool ga90 = sameAngle(x[5], 90);
    const bool right = al90 && be90 && ga90;
    const bool hexagonal = ab && al90 && be90 && sameAngle(x[5], 120);
    const bool rhombohedral = abc && sameAngle(x[3], x[4]) && sameAngle(x[4], x[5]) && !al90;

    QString indicated = QStringLiteral("TRICLINIC");
    if (abc && right)
        indicated = QStringLiteral("CUBIC");
    else if (hexagonal)
        indicated = QStringLiteral("HEXAGONAL/TRIGONAL");
    else if (rhombohedral)
        indicated = QStringLiteral("TRIGONAL (RHOMBOHEDRAL)");
    else if (ab && right)
        indicated = QStringLiteral("TETRAGONAL");
    else if (right)
        indicated = QStringLiteral("ORTHORHOMBIC");
    else if (al90 && ga90)
        indicated = QStringLiteral("MONOCLINIC");
    else if (al90 && be90)
        indicated = QStringLiteral("MONOCLINIC (c-unique setting)");

    const QString system = crystalSystem.trimmed().toUpper();
    bool fits = true;
    if (system == QLatin1String("MONOCLINIC"))
        fits = (al90 && ga90) || (al90 && be90);
    else if (system == QLatin1String("ORTHORHOMBIC"))
        fits = right;
    else if (system == QLatin1String("TETRAGONAL"))
        fits = ab && right;
    else if (system == QLatin1String("TRIGONAL") || system == QLatin1String("RHOMBOHEDRAL"))
        fits = hexagonal || rhombohedral;
    else if (system == QLatin1String("HEXAGONAL"))
        fits = hexagonal;
    else if (system == QLatin1String("CUBIC"))
        fits = abc && right;
    return fits ? QStringLiteral("OK") : indicated;
}

bool cifCore::meltingPointOK(const QString &block, QString *meltingPoint, QString *temperature)
{
    QString melting = *meltingPoint;
    QString diffraction = *temperature;
    if (melting.isEmpty())
        melting =
            getCifData(block, QStringLiteral("_chemical_melting_point"), QStringLiteral("_chemical_melting_point_lt"),
                       QStringLiteral("_chemical_melting_point_gt"), 1, 0, 1)
                .value;
    if (diffraction.isEmpty())
        diffraction =
            getCifData(block, QStringLiteral("_diffrn_ambient_temperature"), QString(), QString(), 1, 0, 1).value;
    if (nullvalue(melting) || nullvalue(diffraction))
        return true;
    *meltingPoint = melting;
    *temperature = diffraction;
    double m = 0;
    double t = 0;
    if (!cellNumber(melting, &m) || !cellNumber(diffraction, &t))
        return true;
    return !(m > 0 && t > 0 && m < t);
}
