#include "paper/cifzunageom.h"

#include "common/cifstringf.h"
#include "core/cifcore.h"
#include "paper/geomhbondcolumns.h"
#include "paper/geomloop.h"

namespace
{

using namespace geomHbond;

// The value columns in table order, with their head cells.
const QList<QPair<int, QString>> valueColumns = {
    {DistanceDH, "<td><i>D</i>---H</td>"},
    {DistanceHA, "<td>H...<i>A</i></td>"},
    {DistanceDA, "<td><i>D</i>...<i>A</i></td>"},
    {AngleDHA, "<td><i>D</i>---H...<i>A</i></td>"},
};

} // namespace

QString cifZunaGeom::getHbonds(const QStringList &loop, const QString &block, const QString &mode)
{
    hbondList.clear();
    hbondCodes.clear();
    const geomLoop::Rows read = geomLoop::read(loop, columns().size(), geomLoop::exactNames(columns()));
    for (const QStringList &row : read.rows) {
        if (read.present.at(Flag) && !geomLoop::published(row.at(Flag), mode))
            continue;
        hbondList << Cifhydrogenbond{row.at(LabelD),
                                     row.at(LabelH),
                                     row.at(LabelA),
                                     geomLoop::symmetryCodeAsRead(row.at(SymmetryD)),
                                     geomLoop::symmetryCodeAsRead(row.at(SymmetryH)),
                                     geomLoop::symmetryCodeAsRead(row.at(SymmetryA)),
                                     row.at(DistanceDH),
                                     row.at(DistanceHA),
                                     row.at(DistanceDA),
                                     row.at(AngleDHA),
                                     row.at(Flag),
                                     QString()};
    }
    if (hbondList.isEmpty())
        return QStringLiteral("EMPTY");

    const auto codeLink = [this](QString *code) {
        if (*code == QLatin1String(".") || *code == QLatin1String("?"))
            code->clear();
        if (code->isEmpty())
            return;
        if (!hbondCodes.contains(*code))
            hbondCodes << *code;
        *code = "<A href=\"symop _code_" + code->toHtmlEscaped() + "\">i</a>";
    };
    for (Cifhydrogenbond &bond : hbondList) {
        codeLink(&bond.symmetryD);
        codeLink(&bond.symmetryH);
        codeLink(&bond.symmetryA);

        // A hydrogen that was not refined freely does not deserve the
        // precision its s.u. pretends.
        for (const CifAtomSite &site : qAsConst(atomSiteList)) {
            if (!namesSite(bond.labelH, site))
                continue;
            if (!site.refined) {
                bond.distanceDH = RoundUp(bond.distanceDH, 2);
                bond.distanceHA = RoundUp(bond.distanceHA, 2);
                bond.angleDHA = RoundUp(bond.angleDHA, 0);
            }
            break;
        }

        const QString values[] = {bond.distanceDH, bond.distanceHA, bond.distanceDA, bond.angleDHA};
        bond.flag = "<td>" + labelText(bond.labelD) + bond.symmetryD + "---" + labelText(bond.labelH) + bond.symmetryH +
                    "..." + labelText(bond.labelA) + bond.symmetryA + "</td>";
        for (int i = 0; i < valueColumns.size(); ++i) {
            if (read.present.at(valueColumns.at(i).first))
                bond.flag += "<td>" + values[i].toHtmlEscaped() + "</td>";
        }

        bond.typePair = atomTypePair(bond.labelD, bond.labelA, QStringLiteral("---H..."));
    }

    const bool distances = read.present.at(DistanceDH) || read.present.at(DistanceHA) || read.present.at(DistanceDA);
    const bool angle = read.present.at(AngleDHA);
    int columns = 1;
    QString headRow = QStringLiteral("<tr><td><i>D</i>---H...<i>A</i></td>");
    for (const auto &column : valueColumns) {
        if (read.present.at(column.first)) {
            ++columns;
            headRow += column.second;
        }
    }
    headRow += "</tr>";

    QString caption = "<br><br><table><tr ><td><A href=\"" + datablockIdToHtm(block) +
                      " _geom_hbond_atom_site_label_D\"><!-- tnum -->Hydrogen-bond geometry";
    if (distances && angle)
        caption += " (\\%A, \\%)</A></td></tr></table>";
    else if (distances)
        caption += " (\\%A)</A></td></tr></table>";
    else
        caption += " (\\%)</A></td></tr></table>";
    const CifDataItem details =
        getCifData(block, QStringLiteral("_vexa_geom_hbonds_special_details"), QString(), QString(), 1, 0, 1);
    if (!nullvalue(details.value))
        caption += "<table><tr><td>" + details.html + "</td></tr></table>";

    const QString marker = "<!-- hr" + QString::number(columns) + " -->";
    QString body = marker + headRow + marker;
    for (const Cifhydrogenbond &bond : qAsConst(hbondList))
        body += "<tr>" + bond.flag + "</tr>";
    body += marker + "</table>";

    QString columnGroup;
    if (columns > 1) {
        body = findreplace(body, QStringLiteral("<tr><td>"), QStringLiteral("<tr><td width=\"40%\">"));
        const int width = 60 / (columns - 1);
        if (width > 10)
            body = findreplace(body, QStringLiteral("<td>"), "<td width=" + QString::number(width) + "%>");
        columnGroup = "\n<colgroup span=\"" + QString::number(columns) + "\">\n<col width=\"40%\"></col>";
        for (int i = 1; i < columns; ++i)
            columnGroup += "\n<col width=\"" + QString::number(width) + "%\"></col>";
        columnGroup += "\n</colgroup>\n";
    }

    const QString footnote = hbondCodes.isEmpty() ? QString() : "<!-- symcodes -->" + codeFootnote(hbondCodes);
    return caption + "<!-- hbonds --><table>" + columnGroup + body + footnote + "<!-- endhbonds -->";
}
