// The crystal system that six cell parameters imply, against the one stated.
#include "core/cifcore.h"

#include <QRegExp>

QString cifCore::checkCellData(const QString &crystalSystem, const QString &a, const QString &b, const QString &c,
                               const QString &alpha, const QString &beta, const QString &gamma)
{
    QString values[6] = {a, b, c, alpha, beta, gamma};
    for (QString &value : values) {
        value = findreplace(value, QStringLiteral("NOT FOUND"), QStringLiteral("?"));
        // A cell with a missing parameter is not judged.
        if (value == QLatin1String("?"))
            return QStringLiteral("OK");
    }
    double x[6];
    for (int i = 0; i < 6; ++i) {
        values[i].remove(QRegExp(QStringLiteral("\\(\\d+\\)")));
        if (i >= 3 && values[i] == QLatin1String("."))
            values[i] = QStringLiteral("90");
        bool ok = false;
        x[i] = values[i].toDouble(&ok);
        if (!ok)
            x[i] = 0;
    }
    // Exact comparisons: the values are compared as the CIF states them.
    const double la = x[0], lb = x[1], lc = x[2], al = x[3], be = x[4], ga = x[5];
    const bool positive = la > 0 && lb > 0 && lc > 0;
    const bool allRight = al == 90 && be == 90 && ga == 90;
    const bool sixRow = la != lb && lb != lc && positive;
    const QString stated = crystalSystem.toUpper();
    const auto verdict = [&stated](const QString &name, const QStringList &accepted) {
        return accepted.contains(stated) ? QStringLiteral("OK") : name;
    };
    if (la == lb && lb == lc && la >= 0 && allRight)
        return verdict(QStringLiteral("CUBIC"), {QStringLiteral("CUBIC")});
    if (la == lb && lb == lc && la > 0 && al == be && be == ga && al >= 90 && al <= 180)
        return verdict(QStringLiteral("TRIGONAL (RHOMBOHEDRAL)"),
                       {QStringLiteral("TRIGONAL"), QStringLiteral("RHOMBOHEDRAL")});
    if (la == lb && lb != lc && la > 0 && lc > 0 && al == 90 && be == 90 && ga == 120)
        return verdict(QStringLiteral("HEXAGONAL/TRIGONAL"), {QStringLiteral("TRIGONAL"), QStringLiteral("HEXAGONAL")});
    if (la == lb && lb != lc && la > 0 && lc > 0 && allRight)
        return verdict(QStringLiteral("TETRAGONAL"), {QStringLiteral("TETRAGONAL")});
    if (la != lb && lb != lc && la != lc && positive && allRight)
        return verdict(QStringLiteral("ORTHORHOMBIC"), {QStringLiteral("ORTHORHOMBIC")});
    if (sixRow && al == 90 && ga == 90 && be > 90)
        return verdict(QStringLiteral("MONOCLINIC"), {QStringLiteral("MONOCLINIC")});
    if (sixRow && al == 90 && be == 90 && ga > 90)
        return verdict(QStringLiteral("MONOCLINIC (c-unique setting)"), {QStringLiteral("MONOCLINIC")});
    if (sixRow && al != be && be != ga && al != ga && al > 0 && be > 0 && ga > 0)
        return verdict(QStringLiteral("TRICLINIC"), {QStringLiteral("TRICLINIC")});
    return QStringLiteral("OK");
}
