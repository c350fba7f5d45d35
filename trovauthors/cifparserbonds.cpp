// The bond graph over the rows of a CIF bond loop.

#include "trovauthors/cifparser.h"

#include "common/cifloop.h"

#include <QRegExp>

bool cifParser::isBond(const QString &distance)
{
    QString text = distance;
    text.remove(QRegExp(QStringLiteral("\\s*\\([^\\)]*\\)")));
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && value > 0.7;
}

QStringList cifParser::getAtomConnectivity(const QString &site, const BondTable *bonds, const QStringList &filter,
                                           bool exclude)
{
    QStringList result;
    for (const QStringList &row : *bonds) {
        if (row.size() < 3 || !isBond(row.at(2)))
            continue;
        QString neighbour;
        if (row.at(0) == site)
            neighbour = row.at(1);
        else if (row.at(1) == site)
            neighbour = row.at(0);
        else
            continue;
        if (neighbour.isEmpty())
            continue;
        if (!filter.isEmpty() && filter.contains(neighbour) == exclude)
            continue;
        if (!result.contains(neighbour))
            result.append(neighbour);
    }
    result.sort();
    return result;
}

QStringList cifParser::getConnectedGroup(const QString &site, const BondTable *bonds, const QStringList &filter,
                                         bool exclude)
{
    QStringList fragment = getAtomConnectivity(site, bonds, filter, exclude);
    int size = fragment.size();
    while (size > 0) {
        for (int i = 0; i < size; ++i) {
            for (const QString &neighbour : getAtomConnectivity(fragment.at(i), bonds, filter, exclude)) {
                if (!fragment.contains(neighbour))
                    fragment.append(neighbour);
            }
        }
        if (fragment.size() == size)
            break;
        size = fragment.size();
    }
    if (!fragment.contains(site))
        fragment.append(site);
    fragment.sort();
    return fragment;
}

QStringList cifParser::getConnectionEnvironment(const QStringList &fragment, const BondTable *bonds)
{
    QStringList environment;
    for (const QString &member : fragment) {
        for (const QString &neighbour : getAtomConnectivity(member, bonds, fragment, true)) {
            if (!environment.contains(neighbour))
                environment.append(neighbour);
        }
    }
    environment.sort();
    return environment;
}

bool cifParser::compareConnectionEnvironments(const QStringList &first, const QStringList &second,
                                              const BondTable *bonds)
{
    return getConnectionEnvironment(first, bonds).join(QLatin1Char(' ')) ==
           getConnectionEnvironment(second, bonds).join(QLatin1Char(' '));
}

QStringList cifParser::getConnectivity(const QString &site, const CifLoop *bondLoop)
{
    const BondTable rows = bondLoop->getRows(
        {QStringLiteral("_geom_bond_atom_site_label_1"), QStringLiteral("_geom_bond_atom_site_label_2"),
         QStringLiteral("_geom_bond_distance")},
        {site, site}, 1);
    return getAtomConnectivity(site, &rows, QStringList(), false);
}
