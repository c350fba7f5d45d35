/*
 * Turns a loop of angles or torsions into a two-column HTML table. Both methods take the same
 * path: angleNames fixes the column order, geomLoop::read delivers rows in it, the publication
 * flag and the mode filter them, and each kept row becomes a cell pair of joined atom labels and a
 * value. The kept rows are also stored in angleList or torsionList, which the call clears first.
 */
#include "paper/cifzunageom.h"

#include "paper/geomloop.h"

namespace
{

// The names of an angle loop's columns: the labels and codes of each atom,
// then the value and the flag.
QStringList angleNames(const QString &prefix, const QString &valueName, int atoms)
{
    // The fixed row.at indexes rely on this order: three atoms give labels 0 to 2, codes 3 to 5,
    // value 6 and flag 7; four atoms put the value at 8 and the flag at 9.
    QStringList names;
    for (int i = 1; i <= atoms; ++i)
        names << prefix + "atom_site_label_" + QString::number(i);
    for (int i = 1; i <= atoms; ++i)
        names << prefix + "site_symmetry_" + QString::number(i);
    return names << valueName << prefix + "publ_flag";
}

// Typographic minus and a leading zero for torsion values: "-.5(3)" is
// "&minus;0.5(3)".
QString torsionValue(const QString &value)
{
    if (value.startsWith(QLatin1Char('.')))
        return "0" + value;
    // Must come before the test for a plain minus, which would also accept -.5 and leave out the
    // zero.
    if (value.startsWith(QLatin1String("-.")))
        return "&minus;0" + value.mid(1);
    if (value.startsWith(QLatin1Char('-')))
        return "&minus;" + value.mid(1);
    return value;
}

} // namespace

QString cifZunaGeom::getAngles(const QStringList &loop, const QString &mode)
{
    angleList.clear();
    const QStringList names = angleNames(QStringLiteral("_geom_angle_"), QStringLiteral("_geom_angle"), 3);
    QStringList pairs;
    for (const QStringList &row : geomLoop::read(loop, names.size(), geomLoop::exactNames(names)).rows) {
        // Rejected rows leave before numberedCodeLink is called, so their symmetry codes are not
        // passed to it.
        if (!geomLoop::published(row.at(7), mode))
            continue;
        Cifbondangle angle{row.at(0), row.at(1), row.at(2), numberedCodeLink(geomLoop::symmetryCodeAsRead(row.at(3))),
                           QString(), QString(), row.at(6), row.at(7)};
        angle.symmetry2 = numberedCodeLink(geomLoop::symmetryCodeAsRead(row.at(4)));
        angle.symmetry3 = numberedCodeLink(geomLoop::symmetryCodeAsRead(row.at(5)));
        const QString labels = labelText(angle.label1) + angle.symmetry1 + "---" + labelText(angle.label2) +
                               angle.symmetry2 + "---" + labelText(angle.label3) + angle.symmetry3;
        // flag is read as the publication flag and then overwritten with the finished cell pair,
        // so the entries of angleList carry HTML there.
        angle.flag = geometryCellPair(labels, angle.angle.toHtmlEscaped(), geomLoop::shaded(angle.flag, mode), 2);
        pairs << angle.flag;
        angleList << angle;
    }
    return twoColumnTable(pairs);
}

QString cifZunaGeom::getTorsions(const QStringList &loop, const QString &mode)
{
    torsionList.clear();
    const QStringList names = angleNames(QStringLiteral("_geom_torsion_"), QStringLiteral("_geom_torsion"), 4);
    QStringList pairs;
    for (const QStringList &row : geomLoop::read(loop, names.size(), geomLoop::exactNames(names)).rows) {
        if (!geomLoop::published(row.at(9), mode))
            continue;
        Ciftorsionangle torsion;
        torsion.label1 = row.at(0);
        torsion.label2 = row.at(1);
        torsion.label3 = row.at(2);
        torsion.label4 = row.at(3);
        torsion.symmetry1 = numberedCodeLink(geomLoop::symmetryCodeAsRead(row.at(4)));
        torsion.symmetry2 = numberedCodeLink(geomLoop::symmetryCodeAsRead(row.at(5)));
        torsion.symmetry3 = numberedCodeLink(geomLoop::symmetryCodeAsRead(row.at(6)));
        torsion.symmetry4 = numberedCodeLink(geomLoop::symmetryCodeAsRead(row.at(7)));
        // Escaped before the rewrite, which brings its own entity.
        torsion.angle = torsionValue(row.at(8).toHtmlEscaped());
        const QString labels = labelText(torsion.label1) + torsion.symmetry1 + "---" + labelText(torsion.label2) +
                               torsion.symmetry2 + "---" + labelText(torsion.label3) + torsion.symmetry3 + "---" +
                               labelText(torsion.label4) + torsion.symmetry4;
        // The value is already escaped and may hold the minus entity, so it goes in as it is;
        // escaping it here, as getAngles does, would show the entity as text.
        torsion.flag = geometryCellPair(labels, torsion.angle, geomLoop::shaded(row.at(9), mode), 2);
        pairs << torsion.flag;
        torsionList << torsion;
    }
    return twoColumnTable(pairs);
}
