#include "paper/cifzunageom.h"

#include "common/cifblock.h"
#include "core/cifcore.h"

QString cifZunaGeom::getGeometryTables(const Cifblock &block, const QString &journal)
{
    const QString &name = block.name;
    QString coordinates;
    QString displacements;
    QString mode;

    // The supplementary modes list every row and carry the coordinate and
    // displacement tables.
    if (journal.left(2) == QLatin1String("C+")) {
        mode = QStringLiteral("sup");
        if (block.atomSites.isEmpty()) {
            QList<CifAtomSite> sites;
            if (getAtomSiteData(name, &sites))
                coordinates = printAtomSiteData(name, sites);
            else
                logmsgOnce("No atom site data in datablock " + name.toHtmlEscaped() + "?", 1);
        } else {
            coordinates = printAtomSiteData(name, block.atomSites);
        }
        QList<CifAtomDP> dps;
        if (getAtomSiteDP(name, &dps))
            displacements = printAtomSiteDP(name, dps);
        else
            logmsgOnce("No _atom_site_aniso data in datablock " + name.toHtmlEscaped() + "?", 1);
    }

    // A superspace-only block numbers its codes from its superspace
    // operations.
    loadBlockOperations(block);

    // The bond reader starts the symmetry-code numbering that the others
    // continue, so the order is fixed.
    QString bonds = getBonds(blockLoop(name, QStringLiteral("_geom_bond_atom_site_label_1")), mode);
    QString contacts = getContacts(blockLoop(name, QStringLiteral("_geom_contact_atom_site_label_1")), mode);
    QString angles = getAngles(blockLoop(name, QStringLiteral("_geom_angle_atom_site_label_1")), mode);
    QString torsions = getTorsions(blockLoop(name, QStringLiteral("_geom_torsion_atom_site_label_1")), mode);
    const QString footnote = getgeomfn();

    const QString empty = QStringLiteral("EMPTY");
    const bool distances = bonds != empty || contacts != empty;
    const bool anyAngles = angles != empty || torsions != empty;
    for (QString *text : {&bonds, &contacts, &angles, &torsions}) {
        if (*text == empty)
            text->clear();
    }

    QString caption;
    if (distances || anyAngles) {
        caption = "<br><br><table><tr ><td><A href=\"" + datablockIdToHtm(name) +
                  " _geom_bond_distance\"><!-- tnum -->Selected geometric parameters";
        caption += distances && anyAngles ? " (\\%A, \\%)" : distances ? " (\\%A)" : " (\\%)";
        caption += "</A></td></tr></table>";
        if (mode == QLatin1String("sup"))
            caption.replace(QLatin1String("Selected g"), QLatin1String("G"));
    }
    QString section = caption + "<!-- startgeom --><!-- bonds -->" + bonds + "<!-- contacts -->" + contacts +
                      "<!-- angles -->" + angles + "<!-- torsions -->" + torsions + "<!-- symcodes -->" + footnote +
                      "<!-- endgeom -->";

    QString hbonds = getHbonds(blockLoop(name, QStringLiteral("_geom_hbond_atom_site_label_D")), name, mode);
    if (hbonds == empty)
        hbonds.clear();
    section += "<br>" + hbonds;

    return coordinates + "<!-- endcoord -->" + displacements + "<!-- endadp -->" + section;
}
