#include "paper/cifzunageom.h"

#include "common/cifblock.h"
#include "common/cifdataitem.h"

#include <QRegExp>

namespace
{

const QString headingOpener = QStringLiteral("<br><br><table><tr ><td><A href=\"");
const QString headingCloser = QStringLiteral("</A></td></tr></table>");
const QString filler = QStringLiteral("<td> </td><td> </td>");
// What an out-string drops from a part: the breaks before its tables.
const QString breaks = QStringLiteral("<br><br><table>");

// "Symmetry code(s): (i) x, y, z; ..." for the used entries of a code list;
// numerals follow the positions, so empty entries leave gaps.
QString footnoteText(const QStringList &codes)
{
    QString text;
    int used = 0;
    for (int i = 0; i < codes.size(); ++i) {
        if (codes.at(i).isEmpty())
            continue;
        ++used;
        text += " (" + cifStringF::intToRomNum(i + 1) + ") " + cifZunaGeom::footnoteOperation(codes.at(i));
        if (i != codes.size() - 1)
            text += ";";
    }
    if (text.isEmpty())
        return text;
    text.remove(QRegExp(";\\s*$"));
    return (used == 1 ? "Symmetry code: " : "Symmetry codes: ") + text;
}

QString selectedTitle(bool bonds, bool contacts, bool angles, bool torsions)
{
    if ((bonds || contacts) && (angles || torsions))
        return QStringLiteral("Selected geometric parameters (&Aring;, &deg;)");
    // Contacts, with or without bonds: one title, with one blank in it.
    if (contacts)
        return QStringLiteral("Selected interatomic distances (&Aring;)");
    if (bonds)
        return QStringLiteral("Selected bond lengths (&Aring;)");
    if (angles && torsions)
        return QStringLiteral("Selected bond and torsion angles (&deg;)");
    if (torsions)
        return QStringLiteral("Selected torsion angles (&deg;)");
    if (angles)
        return QStringLiteral("Selected bond angles (&deg;)");
    return QString();
}

// The room the rows of a sub-table take at most.
int subTableLength(const QStringList &entries)
{
    if (entries.isEmpty())
        return 0;
    int length = filler.size() + 15;
    for (const QString &entry : entries)
        length += entry.size() + 9;
    return length;
}

// Appends the rows of one sub-table: one entry per row in the modulated
// layout, else two entries side by side, the first half of the list down
// the left column.
void appendSubTable(QString *out, const QStringList &entries, bool averageLayout)
{
    if (entries.isEmpty())
        return;
    *out += QLatin1String("<table>");
    if (averageLayout) {
        for (const QString &entry : entries) {
            *out += QLatin1String("<tr>");
            *out += entry;
            *out += QLatin1String("</tr>");
        }
    } else {
        // An odd last entry stands beside an empty pair of cells.
        const int half = (entries.size() + 1) / 2;
        for (int i = 0; i < half; ++i) {
            *out += QLatin1String("<tr>");
            *out += entries.at(i);
            *out += half + i < entries.size() ? entries.at(half + i) : filler;
            *out += QLatin1String("</tr>");
        }
    }
    *out += QLatin1String("</table>");
}

// Appends a part to an out-string; the part's own "<br><br>" before a
// table goes, what the out-string held before stays as it was. The part
// holds its heading and then its body; a body of megabytes is copied once.
void appendPart(QString *out, const QString &part, int headingLength = 0)
{
    if (!out)
        return;
    QString heading = part.left(headingLength);
    heading.replace(breaks, QLatin1String("<table>"));
    out->reserve(out->size() + part.size());
    out->append(heading);
    if (part.indexOf(breaks, headingLength) < 0) {
        out->append(part.midRef(headingLength));
        return;
    }
    QString body = part.mid(headingLength);
    body.replace(breaks, QLatin1String("<table>"));
    out->append(body);
}

// Hands a part to an empty out-string as appendPart would append it, the
// part written with its heading in the out-string's form already: a part of
// megabytes is not copied.
void handOverPart(QString *out, QString *part, int headingLength)
{
    if (part->indexOf(breaks, headingLength) >= 0)
        part->replace(breaks, QLatin1String("<table>"));
    *out = *part;
}

} // namespace

QString cifZunaGeom::getGeometryTablesHtm(const QString &mode, Cifblock *block, QString *geometryOut, QString *hbondOut,
                                          QString *coordinateOut)
{
    QString section;
    geometrySection(mode, block, true, geometryOut, hbondOut, coordinateOut, &section);
    return section;
}

void cifZunaGeom::getGeometryTableParts(const QString &mode, Cifblock *block, QString *geometryOut, QString *hbondOut,
                                        QString *coordinateOut)
{
    geometrySection(mode, block, true, geometryOut, hbondOut, coordinateOut, nullptr);
}

QString cifZunaGeom::getGeometryTablesVexa(const QString &mode, Cifblock *block)
{
    QString section;
    geometrySection(mode, block, false, nullptr, nullptr, nullptr, &section);
    return section;
}

void cifZunaGeom::geometrySection(const QString &mode, Cifblock *block, bool forComments, QString *geometryOut,
                                  QString *hbondOut, QString *coordinateOut, QString *section)
{
    const QString name = block->name;
    const QString headComment = forComments ? forComment(name) : QString();
    const bool supplementary = mode.left(2) == QLatin1String("C+");
    const QString cellMode = supplementary ? QStringLiteral("sup") : QString();

    QHash<QString, QString> labelMap;
    QList<CifAtomSite> sites = blockAtomSites(block, &labelMap);
    QString coordinates;
    QString displacements;
    if (supplementary) {
        if (!sites.isEmpty())
            coordinates = printAtomSiteData(name, sites);
        QList<CifAtomDP> dps;
        if (getAtomSiteDP(name, &dps))
            displacements = printAtomSiteDP(name, dps);
        else
            logmsgOnce("No _atom_site_aniso data in datablock " + name.toHtmlEscaped() + "?", 1);
    }

    loadBlockOperations(*block);

    QStringList codes;
    const QStringList bonds = getGeomBondCells(name, &codes, cellMode, &labelMap);
    const QStringList contacts = getGeomContactCells(name, &codes, cellMode, &labelMap);
    const QStringList angles = getGeomAngleCells(name, &codes, cellMode, &labelMap);
    const QStringList torsions = getGeomTorsionCells(name, &codes, cellMode, &labelMap);
    QStringList hbondCodes = codes;
    QStringList usedCodes;
    const QStringList hbonds = getGeomHbondCells(name, &hbondCodes, cellMode, &labelMap, &sites, &usedCodes);

    QString title = selectedTitle(!bonds.isEmpty(), !contacts.isEmpty(), !angles.isEmpty(), !torsions.isEmpty());
    if (supplementary)
        title = initcaps(title.remove(QLatin1String("Selected ")));
    const QString heading = headingOpener + datablockIdToHtm(name) + " _geom_bond_distance\"><!-- tnum -->" + title +
                            headComment + headingCloser;
    // Without the whole section to write, the geometry part is written in
    // its out-string's form and handed over.
    const bool handedOver = !section && geometryOut && geometryOut->isEmpty();
    const QString partHeading = handedOver ? QString(heading).replace(breaks, QLatin1String("<table>")) : heading;

    // The modulated layout, once seen in a sub-table's first entry, holds
    // for the later sub-tables too.
    const QStringList *const parts[] = {&bonds, &contacts, &angles, &torsions};
    bool averageLayout = false;
    bool averageLayouts[4];
    int tablesLength = 0;
    for (int index = 0; index < 4; ++index) {
        const QStringList &entries = *parts[index];
        if (!averageLayout && !entries.isEmpty())
            averageLayout = entries.first().contains(QLatin1String("<!-- av -->"));
        averageLayouts[index] = averageLayout;
        tablesLength += subTableLength(entries);
    }

    // The tables of a large structure run to megabytes: they are written
    // straight into room for the whole section.
    QString geometry;
    if (tablesLength > 0) {
        const QString footnote = footnoteText(codes);
        geometry.reserve(partHeading.size() + tablesLength + footnote.size() + 400);
        geometry += partHeading;
        if (averageLayout)
            geometry += QLatin1String(
                "<!-- modstruct --><table><tr><td width=\"40%\"> </td><td width=\"20%\">Average</td>"
                "<td width=\"20%\">Minimum</td><td width=\"20%\">Maximum</td></tr></table><!-- modstruct -->");
        const char *const markers[] = {"<!-- startgeom --><!-- bonds -->", "<!-- contacts -->", "<!-- angles -->",
                                       "<!-- torsions -->"};
        for (int index = 0; index < 4; ++index) {
            geometry += QLatin1String(markers[index]);
            appendSubTable(&geometry, *parts[index], averageLayouts[index]);
        }
        geometry += QLatin1String("<!-- symcodes -->");
        if (!footnote.isEmpty())
            geometry += "<table><tr><td>" + footnote + ".</td></tr></table>";
        geometry += QLatin1String("<!-- endgeom -->");
    }
    if (handedOver)
        handOverPart(geometryOut, &geometry, partHeading.size());
    else
        appendPart(geometryOut, geometry, heading.size());

    QString hbondPart;
    if (hbonds.size() >= 2) {
        QString header = hbonds.first();
        const int columnCount = header.count(QLatin1String("<td>"));
        const QString units = hbondUnits(&header);

        QString hbondHeading = headingOpener + datablockIdToHtm(name) +
                               " _geom_hbond_atom_site_label_D\"><!-- tnum -->Hydrogen-bond geometry " + units +
                               headComment + headingCloser;
        const CifDataItem details =
            getCifData(name, QStringLiteral("_vexa_geom_hbonds_special_details"), QString(), QString(), 1, 0, 1);
        if (!nullvalue(details.value))
            hbondHeading += "<!-- thnote --><table><tr><td>" + details.html + "</td></tr></table>";

        QString rows = "<tr>" + header + "</tr>";
        for (int i = 1; i < hbonds.size(); ++i)
            rows += "<tr>" + hbonds.at(i) + "</tr>";
        const QString columnGroup = hbondColumnGroup(columnCount, {&rows});
        hbondPart = hbondHeading + "<!-- hbonds --><table>" + columnGroup + rows + "</table>";
        const QString footnote = footnoteText(usedCodes);
        if (!footnote.isEmpty())
            hbondPart += "<!-- symcodes --><table><tr><td>" + footnote + ".</td></tr></table>";
        hbondPart += "<!-- endhbonds -->";
    }
    appendPart(hbondOut, hbondPart);

    // The coordinates of a large structure run to tens of MB: the part is
    // made of them in place, not as a copy beside them.
    QString coordinatePart = std::move(coordinates);
    coordinatePart += QLatin1String("<!-- endcoord -->");
    coordinatePart += displacements;
    coordinatePart += QLatin1String("<!-- endadp -->");
    if (coordinateOut)
        coordinateOut->append(coordinatePart);
    if (!section)
        return;
    section->reserve(coordinatePart.size() + geometry.size() + hbondPart.size());
    *section += coordinatePart;
    *section += geometry;
    *section += hbondPart;
}
