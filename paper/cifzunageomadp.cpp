/*
 * Reads the anisotropic displacement parameters of a datablock into one record per atom and prints
 * them as an HTML table, either under a linked title or with a named anchor for each atom. The
 * reader finds the loop by its label column and sorts values into fixed slots, whatever the column
 * order in the CIF. Both printers take the list it fills, and for an empty list they log a message
 * and return an empty string.
 */
#include "paper/cifzunageom.h"

#include "core/cifcore.h"
#include "paper/geomloop.h"

#include <QRegExp>

namespace
{

// Slots of a row as the loop reader fills it. The last entry is no slot but the row width, 7, so a
// new slot must go before it.
enum DpField { Label, Adp11, Adp12, Adp13, Adp22, Adp23, Adp33, DpFieldCount };

// Columns are found by the last two characters of the name, so the U and
// the B forms of a component fill the same field.
int dpFieldOf(const QString &name)
{
    const QString lower = name.toLower();
    if (lower == QLatin1String("_atom_site_aniso_label"))
        return Label;
    static const QList<QPair<QString, int>> endings = {
        {"11", Adp11}, {"12", Adp12}, {"13", Adp13}, {"22", Adp22}, {"23", Adp23}, {"33", Adp33},
    };
    // For example, _atom_site_aniso_B_23 is matched by its ending and gives Adp23, slot 5. A name
    // with no slot falls through to -1.
    for (const auto &ending : endings) {
        if (lower.endsWith(ending.first))
            return ending.second;
    }
    return -1;
}

// The list must not be empty, because the first record decides between U and B for the whole
// table. The components run diagonal first, and the cell loops of both printers must keep the same
// order.
QString headRow(const QList<CifAtomDP> &dps)
{
    const QString kind = dps.first().kind == QLatin1String("B") ? QStringLiteral("B") : QStringLiteral("U");
    QString row = QStringLiteral("<tr><td> </td>");
    for (const char *component : {"11", "22", "33", "12", "13", "23"})
        row += "<td><i>" + kind + "</i>^" + component + "^</td>";
    return row + "</tr>";
}

const char noAnisoData[] = "No atom _atom_site_aniso_ data in datablock ";

} // namespace

// False means the datablock has no label column, and the list is then left as it was. True can
// still come with an empty list, if the loop gave no rows.
bool cifZunaGeom::getAtomSiteDP(const QString &block, QList<CifAtomDP> *dps)
{
    const QString name = QStringLiteral("_atom_site_aniso_label");
    const int position = findDataname(block, name);
    if (position == -1)
        return false;
    const QStringList loop = findDatavalueLoop(name, position, tableLoopMode);
    const geomLoop::Rows read = geomLoop::read(loop, DpFieldCount, dpFieldOf);

    bool ok = false;
    // The first entry of the loop holds the number of data names, and the names follow from index
    // 1. If it is not a number, the scan is skipped and the kind stays U.
    const int names = loop.value(0).trimmed().toInt(&ok);
    QString kind = QStringLiteral("U");
    for (int i = 1; ok && i <= names && i < loop.size(); ++i) {
        if (loop.at(i).trimmed().toLower() == QLatin1String("_atom_site_aniso_b_11"))
            kind = QStringLiteral("B");
    }
    QList<CifAtomDP> result;
    for (const QStringList &row : read.rows)
        result << CifAtomDP{row.at(Label), row.at(Adp11), row.at(Adp12), row.at(Adp13),
                            row.at(Adp22), row.at(Adp23), row.at(Adp33), kind};
    *dps = result;
    return true;
}

QString cifZunaGeom::printAtomSiteDP(const QString &block, const QList<CifAtomDP> &dps)
{
    if (dps.isEmpty()) {
        logmsg(noAnisoData + block.toHtmlEscaped() + "?", 1);
        return QString();
    }
    QString table = "<br><br><table><tr ><td><A href=\"" + datablockIdToHtm(block) +
                    " _atom_site_aniso_label\">Atomic displacement parameters (\\%A^2^)</A></td></tr></table>"
                    "<!-- adp --><table><!-- hr7 -->";
    table += headRow(dps) + "<!-- hr7 -->";
    for (const CifAtomDP &dp : dps) {
        table += "<tr><td>" + dp.label.toHtmlEscaped();
        // Not the order of the record's fields, which run 11, 12, 13, 22, 23, 33.
        for (const QString *component : {&dp.adp11, &dp.adp22, &dp.adp33, &dp.adp12, &dp.adp13, &dp.adp23})
            table += "</td><td>" + FormatNumbers(component->toHtmlEscaped(), 6);
        table += "</td></tr>";
    }
    return table + "<!-- hr7 --></table>";
}

QString cifZunaGeom::printAtomSiteDPTagged(const QString &block, const QList<CifAtomDP> &dps, const int &number)
{
    QString table = built("<div class=\"tableheadwrap\"><p class=\"tablehead\"><a name=\"adps\"></a>Atomic "
                          "displacement parameters (\\%A^2^)") +
                    forComment(block) + built("</p></div><!-- endtableheadwrapdiv --><table>");
    if (dps.isEmpty()) {
        logmsg(noAnisoData + block.toHtmlEscaped() + "?", 1);
        return QString();
    }
    table += headRow(dps);
    for (const CifAtomDP &dp : dps) {
        // The datablock number leads the anchor, so equal labels in two datablocks stay apart: in
        // datablock 2 it starts with 2_site_.
        const QString anchor = QString::number(number) + "_site_" + anchorText(dp.label);
        table += "<tr><td><a name=\"" + anchor + "\" >" + labelText(dp.label) + "</a>";
        for (const QString *component : {&dp.adp11, &dp.adp22, &dp.adp33, &dp.adp12, &dp.adp13, &dp.adp23})
            table += "</td><td>" + FormatNumbers(component->toHtmlEscaped(), 6);
        table += "</td></tr>";
    }
    return built("<div class=\"tablewrapadps\">") + table + built("</table></div><!-- endtablewrapadpsdiv -->");
}
