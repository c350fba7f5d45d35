/*
 * Turns the bond and contact loops into HTML tables of two columns whose symmetry codes are links.
 * keptDistances picks the rows, numberedCodeLink replaces the codes, and twoColumnTable arranges
 * the finished cells. getBonds clears the list of codes and the link counter while getContacts
 * carries on with them, so the bonds have to be done before the contacts. The entries stay in
 * bondList and contactList, with links in place of their codes and cell text in place of their
 * flag.
 */
#include "paper/cifzunageom.h"

#include "paper/geomloop.h"

namespace
{

// The order must match the list of names in keptDistances, since the fields index the row that is
// read; BondFieldCount gives its length.
enum BondField { Label1, Label2, Symmetry1, Symmetry2, Distance, Flag, BondFieldCount };

// The distance rows of a loop (bond or contact names, by prefix) that the
// listing keeps: flagged rows, or every complete row in mode "sup".
QList<Cifbond> keptDistances(const QStringList &loop, const QString &prefix, const QString &mode)
{
    const QStringList names = {prefix + "atom_site_label_1", prefix + "atom_site_label_2", prefix + "site_symmetry_1",
                               prefix + "site_symmetry_2",   prefix + "distance",          prefix + "publ_flag"};
    QList<Cifbond> kept;
    for (const QStringList &row : geomLoop::read(loop, BondFieldCount, geomLoop::exactNames(names)).rows) {
        if (!geomLoop::published(row.at(Flag), mode))
            continue;
        Cifbond bond;
        bond.label1 = row.at(Label1);
        bond.label2 = row.at(Label2);
        bond.symmetry1 = geomLoop::symmetryCodeAsRead(row.at(Symmetry1));
        bond.symmetry2 = geomLoop::symmetryCodeAsRead(row.at(Symmetry2));
        bond.distance = row.at(Distance);
        bond.flag = row.at(Flag);
        kept << bond;
    }
    return kept;
}

} // namespace

QString cifZunaGeom::getBonds(const QStringList &loop, const QString &mode)
{
    bondList.clear();
    geomCodes.clear();
    numberedCodes.clear();
    symLinkCount = 0;
    bondList = keptDistances(loop, QStringLiteral("_geom_bond_"), mode);
    QStringList pairs;
    // The entries are changed in place. Symmetry 1 is done before symmetry 2, so link numbers rise
    // from left to right within a bond.
    for (Cifbond &bond : bondList) {
        bond.symmetry1 = numberedCodeLink(bond.symmetry1);
        bond.symmetry2 = numberedCodeLink(bond.symmetry2);
        const QString labels =
            labelText(bond.label1) + bond.symmetry1 + "---" + labelText(bond.label2) + bond.symmetry2;
        // The flag is read for the shading before the finished cell text overwrites it.
        bond.flag = geometryCellPair(labels, bond.distance.toHtmlEscaped(), geomLoop::shaded(bond.flag, mode), 1);
        pairs << bond.flag;
    }
    return twoColumnTable(pairs);
}

QString cifZunaGeom::getContacts(const QStringList &loop, const QString &mode)
{
    // The codes and the link counter are not reset here, so numbering goes on from the bonds.
    contactList = keptDistances(loop, QStringLiteral("_geom_contact_"), mode);
    QStringList pairs;
    for (Cifbond &contact : contactList) {
        contact.symmetry1 = numberedCodeLink(contact.symmetry1);
        contact.symmetry2 = numberedCodeLink(contact.symmetry2);
        const QString labels =
            labelText(contact.label1) + contact.symmetry1 + "..." + labelText(contact.label2) + contact.symmetry2;
        contact.flag =
            geometryCellPair(labels, contact.distance.toHtmlEscaped(), geomLoop::shaded(contact.flag, mode), 2);
        pairs << contact.flag;

        // The wizard asks which kinds of atoms the contacts join.
        contact.typePair = atomTypePair(contact.label1, contact.label2, QStringLiteral("..."));
    }
    return twoColumnTable(pairs);
}

// Looks both labels up in atomSiteList and joins their element symbols: labels C1 and O2 of types
// C and O with "..." give "C...O". The result is empty if either label has no site or no type.
QString cifZunaGeom::atomTypePair(const QString &first, const QString &second, const QString &joiner) const
{
    QString firstType;
    QString secondType;
    for (const CifAtomSite &site : atomSiteList) {
        if (site.label == first)
            firstType = site.typeSymbol;
        if (site.label == second)
            secondType = site.typeSymbol;
        if (!firstType.isEmpty() && !secondType.isEmpty())
            return firstType + joiner + secondType;
    }
    return QString();
}

// Null codes give no link. A code is listed in geomCodes once, but each use gets its own link
// number: 2_655 used twice gives the targets _code1_2_655 and _code2_2_655.
QString cifZunaGeom::numberedCodeLink(const QString &code)
{
    if (code.isEmpty() || code == QLatin1String(".") || code == QLatin1String("?"))
        return QString();
    if (!geomCodes.contains(code))
        geomCodes << code;
    ++symLinkCount;
    return "<A href=\"symop _code" + QString::number(symLinkCount) + "_" + code.toHtmlEscaped() + "\">i</a>";
}

// Labels and value are inserted as they are, so the caller has to escape them. Two pairs of 30%
// and 20% fill a row.
QString cifZunaGeom::geometryCellPair(const QString &labels, const QString &value, bool shaded, int openerBlanks)
{
    // The bond list opens a shaded cell with one blank before bgcolor, the
    // other lists with two; the preprint builders compare the texts.
    if (shaded)
        return "<td width=\"30%\"" + QString(openerBlanks, QLatin1Char(' ')) + "bgcolor=\"#e0e3ff\">" + labels +
               "</td><td width=\"20%\" bgcolor=\"#e0e3ff\">" + value + "</td>";
    return "<td width=\"30%\">" + labels + "</td><td width=\"20%\">" + value + "</td>";
}

QString cifZunaGeom::twoColumnTable(const QStringList &pairs)
{
    // The word EMPTY, not an empty table, tells the caller that nothing was kept.
    if (pairs.isEmpty())
        return QStringLiteral("EMPTY");
    // The left column takes the extra entry: with five pairs half is 3, the rows hold 0 and 3, 1
    // and 4, and 2 beside blank cells.
    const int half = (pairs.size() + 1) / 2;
    QString table = QStringLiteral("<table>");
    for (int row = 0; row < half; ++row) {
        table += "<tr>" + pairs.at(row);
        table += half + row < pairs.size() ? pairs.at(half + row)
                                           : QStringLiteral("<td width=\"30%\"></td><td width=\"20%\"></td>");
        table += "</tr>";
    }
    return table + "</table>";
}
