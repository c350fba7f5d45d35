/*
 * Writes the table of atomic coordinates of a datablock, with class names on the rows and notes
 * about hydrogen, disordered and unrefined sites. The sites are gone through more than once: the
 * occupancy column and the disorder groups must be known before the first row is written, because
 * they set its cells and its class. The rows in turn collect the unrefined labels and the hydrogen
 * counts for the notes. The pieces are joined only at the end, notes before table.
 */
#include "paper/cifzunageom.h"

#include "core/cifcore.h"

#include <QMap>
#include <QRegExp>

namespace
{

// Entries of one key listed from the last added to the first, as the
// notes show them.
QStringList newestFirst(const QStringList &entries)
{
    QStringList reversed;
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        reversed << *it;
    return reversed;
}

// The hydrogen note: how many H positions were refined, with a warning
// when the refinement item says otherwise.
QString hydrogenNote(int refined, int total, const QString &treatment)
{
    // Yields nothing when the reported treatment is among those that agree with the counts, so the
    // note then stands without a warning.
    const auto warning = [&treatment](const QStringList &agreeing) {
        return agreeing.contains(treatment)
                   ? QString()
                   : "(Warning: _refine_ls_hydrogen_treatment reports " + treatment.toHtmlEscaped() + ")";
    };
    // Zero of zero would also end up here; the caller asks for a note only when there is at least
    // one hydrogen site.
    if (refined == total)
        return "<p>All H-atom positions were refined " + warning({"refall", "refxyz"}) + "</p>";
    if (refined == 0) {
        return "<p>H-atom positions were not refined or were subject to contraints" +
               warning({"refu", "noref", "undef", "constr"}) + "</p>";
    }
    // Reached only when some but not all were refined. With 3 of 4 the note reads "3 H-atom
    // positions were refined; one was not refined or was subject to constraints".
    QString note = refined == 1 ? QStringLiteral("<p>One H-atom position was refined; ")
                                : "<p>" + QString::number(refined) + " H-atom positions were refined; ";
    note += total - refined == 1
                ? QStringLiteral("one was not refined or was subject to constraints ")
                : QString::number(total - refined) + " were not refined or were subject to constraints ";
    return note + warning({"mixed"}) + "</p>";
}

} // namespace

// Gives an empty string and a log message when there are no sites. The number becomes part of each
// anchor name, so tables on one page need different numbers to keep their anchors apart.
QString cifZunaGeom::printAtomSiteDataTagged(const QString &block, const QList<CifAtomSite> &sites, const int &number)
{
    const QString heading = built("<div class=\"tableheadwrap\"><p class=\"tablehead\"><a name=\"coords\"></a>Fractional "
                                  "atomic coordinates and isotropic or equivalent isotropic displacement parameters "
                                  "(\\%A^2^)") +
                            forComment(block) + built("</p></div><!-- endtableheadwrapdiv -->");
    if (sites.isEmpty()) {
        logmsg("No atom site data in datablock " + block.toHtmlEscaped() + "?", 1);
        return QString();
    }

    // The first site decides for the whole table: without a U value there, the column is headed B
    // and coordinateCells is told so for each row.
    const bool kindB = sites.first().uIso.isEmpty();
    bool occupancyColumn = false;
    for (const CifAtomSite &site : sites) {
        // A null occupancy counts as full, so it does not bring in the column.
        if (!nullvalue(site.occupancy) && site.occupancy.toDouble() < 1)
            occupancyColumn = true;
    }
    QMap<QString, QStringList> unrefined;
    QMap<QString, QStringList> disordered;
    for (const CifAtomSite &site : sites) {
        if (!nullvalue(site.disorderGroup)) {
            const bool partial = site.occupancy.toDouble() < 1;
            disordered[site.disorderGroup] << (partial ? site.label + " (occ. " + site.occupancy + ")" : site.label);
        }
    }
    // QMap keeps its keys sorted as text, and the place in this list numbers the groups. Groups 1,
    // 2 and -1 are listed as -1, 1, 2, so a site of group 1 gets the number 2.
    const QStringList groups = disordered.keys();

    int hydrogens = 0;
    int refinedHydrogens = 0;
    QString rows;
    for (const CifAtomSite &site : sites) {
        QString rowClass = QStringLiteral("site");
        if (!site.refined) {
            rowClass += "_unrefined";
            unrefined[site.typeSymbol] << site.label;
        }
        // The group is sure to be in the list, because the pass above entered it under the same
        // condition. An unrefined site of the second group gets the class
        // site_unrefined_disordered_2.
        if (!nullvalue(site.disorderGroup))
            rowClass += "_disordered_" + QString::number(groups.indexOf(site.disorderGroup) + 1);
        // Just the exact symbol H is counted.
        if (site.typeSymbol == QLatin1String("H")) {
            ++hydrogens;
            if (site.refined)
                ++refinedHydrogens;
        }
        const QString anchor = QString::number(number) + "_site_" + anchorText(site.label);
        rows += "<tr class=\"" + rowClass.toHtmlEscaped() + "\"><td><a name=\"" + anchor + "\" >" +
                labelText(site.label) + "</a></td><td>";
        rows += coordinateCells(site, kindB);
        // The occupancy cell must appear in each row or in none, in step with the head built
        // below.
        if (!occupancyColumn)
            rows += "</tr>";
        else if (nullvalue(site.occupancy) || site.occupancy.toDouble() >= 1)
            rows += "<td> </td></tr>";
        else
            rows += "<td>" + site.occupancy.toHtmlEscaped() + "</td></tr>";
    }
    // Closes the table that head opens.
    rows += "</table>";

    QString head = QStringLiteral("<table><tr><td> </td><td><i>x</i></td><td><i>y</i></td><td><i>z</i></td>");
    head += kindB ? "<td><i>B</i>~iso~*/<i>B</i>~eq~</td>" : "<td><i>U</i>~iso~*/<i>U</i>~eq~</td>";
    head += occupancyColumn ? "<td>Occ. (<1)</td></tr>" : "</tr>";

    QString disorderNotes;
    for (int i = 0; i < groups.size(); ++i) {
        disorderNotes += groups.at(i).startsWith(QLatin1Char('-'))
                             ? "<p>The following sites are disordered about a special position:</p>"
                             : "<p>The following sites form a disordered group:</p>";
        // The number is the one used in the row classes, so a note and its rows can be matched.
        disorderNotes += "<p class=\"bcolor" + QString::number(i + 1) + "\">" +
                         newestFirst(disordered.value(groups.at(i))).join(", ").toHtmlEscaped() + "</p>";
    }
    QString hydrogenText;
    if (hydrogens > 0) {
        QString treatment =
            getCifData(block, "_refine_ls_hydrogen_treatment", QString(), QString(), 1, 1, 1).value.toLower();
        if (nullvalue(treatment))
            treatment = QStringLiteral("undef");
        hydrogenText = hydrogenNote(refinedHydrogens, hydrogens, treatment);
    }
    QString unrefinedNotes;
    // Goes through the elements in the sorted order of their symbols. Hydrogen sites are listed
    // here as well as counted in the hydrogen note.
    for (auto it = unrefined.cbegin(); it != unrefined.cend(); ++it) {
        unrefinedNotes += "<p>The following " + it.key().toHtmlEscaped() +
                          " sites were not refined or were subject to constraints:</p><p class=\"bcolor0\">" +
                          newestFirst(it.value()).join(", ").toHtmlEscaped() + "</p>";
    }
    QString notes = hydrogenText + disorderNotes + unrefinedNotes;
    // The division starts out hidden, and it is left out when there is no note.
    if (!notes.isEmpty())
        notes = built("<div class=\"trovcheck_sites\" style=\"display:none;\">") + notes + built("</div>");

    return built("<div class=\"tablewrapcoords\">") + heading + notes + head + rows +
           built("</div><!-- endtablewrapcoordsdiv -->");
}
