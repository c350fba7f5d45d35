#include "paper/cifzunageom.h"

#include "common/cifblock.h"
#include "core/cifcore.h"
#include "paper/geomloop.h"

#include <QRegExp>

namespace
{

enum SiteField {
    Label,
    TypeSymbol,
    CalcFlag,
    RefinementFlags,
    X,
    Y,
    Z,
    UIso,
    BIso,
    AdpType,
    Occupancy,
    DisorderGroup,
    SiteFieldCount
};

int siteFieldOf(const QString &name)
{
    static const QList<QPair<QString, int>> columns = {
        {"_atom_site_label", Label},
        {"_atom_site_type_symbol", TypeSymbol},
        {"_atom_site_calc_flag", CalcFlag},
        {"_atom_site_refinement_flags", RefinementFlags},
        {"_atom_site_refinement_flags_posn", RefinementFlags},
        {"_atom_site_fract_x", X},
        {"_atom_site_fract_y", Y},
        {"_atom_site_fract_z", Z},
        {"_atom_site_u_iso_or_equiv", UIso},
        {"_atom_site_b_iso_or_equiv", BIso},
        {"_atom_site_adp_type", AdpType},
        {"_atom_site_thermal_displace_type", AdpType},
        {"_atom_site_occupancy", Occupancy},
        {"_atom_site_disorder_group", DisorderGroup},
    };
    const QString lower = name.toLower();
    for (const auto &column : columns) {
        if (column.first == lower)
            return column.second;
    }
    return -1;
}

// Runs of letters in italics, everything else escaped for HTML.
QString italicLetters(const QString &text)
{
    QString html;
    QRegExp letters(QStringLiteral("[A-Za-z]+"));
    int from = 0;
    for (int position = 0; (position = letters.indexIn(text, from)) != -1; from = position + letters.matchedLength()) {
        html += text.mid(from, position - from).toHtmlEscaped();
        html += "<i>" + letters.cap(0) + "</i>";
    }
    return html + text.mid(from).toHtmlEscaped();
}

// The HTML form of a label: what follows the element symbol set in italics
// (C1A of type C is C1<i>A</i>), apostrophes as primes. The type symbol is
// compared as text: "Fe3+" or a symbol holding "(" is no pattern.
void formatLabel(CifAtomSite *site)
{
    QString html;
    const QString &label = site->label;
    if (!cifStringF::nullvalue(site->typeSymbol) && label.startsWith(site->typeSymbol) &&
        !label.contains(QLatin1Char('\\'))) {
        html = site->typeSymbol.toHtmlEscaped() + italicLetters(label.mid(site->typeSymbol.length()));
    } else {
        html = label.toHtmlEscaped();
    }
    html.replace(QLatin1String("'"), QLatin1String("&prime;"));
    if (html == label) {
        site->htmlLabel = label; // shared, not a copy
        site->labelPattern.reset();
    } else {
        site->htmlLabel = html;
        site->labelPattern = QSharedPointer<const QRegExp>::create("\\b" + QRegExp::escape(label) + "\\b");
    }
}

} // namespace

bool cifZunaGeom::getAtomSiteData(const QString &block, QList<CifAtomSite> *sites)
{
    QString name = QStringLiteral("_atom_site_type_symbol");
    int position = findDataname(block, name);
    if (position == -1) {
        name = QStringLiteral("_atom_site_label");
        position = findDataname(block, name);
        if (position == -1)
            return false;
    }
    const geomLoop::Rows read = geomLoop::read(findDatavalueLoop(name, position, tableLoopMode), SiteFieldCount, siteFieldOf);

    atomSiteList.clear();
    for (const QStringList &row : read.rows) {
        CifAtomSite site;
        site.label = row.at(Label);
        site.typeSymbol = row.at(TypeSymbol);
        site.x = row.at(X);
        site.y = row.at(Y);
        site.z = row.at(Z);
        site.uIso = row.at(UIso);
        site.bIso = row.at(BIso);
        site.adpType = row.at(AdpType);
        site.occupancy = row.at(Occupancy);
        site.disorderGroup = row.at(DisorderGroup);
        if (read.present.at(CalcFlag))
            site.calculated = row.at(CalcFlag) != QLatin1String(".") && row.at(CalcFlag) != QLatin1String("d");
        if (read.present.at(RefinementFlags))
            site.refined = !row.at(RefinementFlags).contains(QRegExp(QStringLiteral("[DGRS]")));
        else
            site.refined = !site.calculated;
        atomSiteList << site;
    }
    for (CifAtomSite &site : atomSiteList)
        formatLabel(&site);
    *sites = atomSiteList;
    return true;
}

QString cifZunaGeom::atomlabelformat(QList<Cifblock> *blocks, const QString &text)
{
    QString result = text;
    for (const Cifblock &block : qAsConst(*blocks)) {
        if (!block.structure)
            continue;
        for (const CifAtomSite &site : block.atomSites) {
            if (site.labelPattern)
                result.replace(*site.labelPattern, site.htmlLabel);
        }
    }
    result = findreplaceRexPy(result, QStringLiteral("(?<!i>)\\bCg(\\b|\\d)"), QStringLiteral("<i>Cg</i>%1"), 1);

    const QString accent = QStringLiteral("(\\\\[`'^%\\(\\)<>,\\.\"])?");
    static const QList<QPair<QString, QString>> primes = {
        {"(<i>[A-Za-z]</i>)'''", "\\1&prime;&prime;&prime;"},
        {"(<i>[A-Za-z]</i>)''", "\\1&prime;&prime;"},
        {"(<i>[A-Za-z]</i>)'", "\\1&prime;"},
        {"(\\b[A-Za-z]\\b)'''(?![a-z])", "\\1&prime;&prime;&prime;"},
        {"(\\b[A-Za-z]\\b)''(?![a-z])", "\\1&prime;&prime;"},
        {QString(), "\\1&prime;"},
        {"(\\d\\d?)'''", "\\1&prime;&prime;&prime;"},
        {"(\\d\\d?)''", "\\1&prime;&prime;"},
        {"(\\d\\d?)'", "\\1&prime;"},
    };
    // A lone letter's apostrophe is a prime unless a word follows it, as in
    // the elision l'Acide; accent codes may stand before those letters.
    const QString singlePrime =
        "(\\b[A-Za-z]\\b)'(?!" + accent + "[a-z]|" + accent + "[A-Z]" + accent + "[a-z]" + accent + "[a-z])";
    for (const auto &prime : primes)
        result.replace(QRegExp(prime.first.isEmpty() ? singlePrime : prime.first), prime.second);
    return result;
}

QString cifZunaGeom::printAtomSiteData(const QString &block, const QList<CifAtomSite> &sites)
{
    if (sites.isEmpty()) {
        logmsg("No atom site data in datablock " + block.toHtmlEscaped() + "?", 1);
        return QString();
    }
    const QString heading = "<table><tr ><td><A href=\"" + datablockIdToHtm(block) +
                            " _atom_site_label\">Fractional atomic coordinates and isotropic or equivalent "
                            "isotropic displacement parameters (\\%A^2^)</A></td></tr></table>";
    const bool kindB = sites.first().uIso.isEmpty();

    QString rows;
    bool occupancyColumn = false;
    for (const CifAtomSite &site : sites) {
        rows += "<tr><td>" + site.label.toHtmlEscaped() + "</td><td>";
        rows += coordinateCells(site, kindB);
        const QString &occupancy = site.occupancy;
        if (occupancy != QLatin1String(".") && occupancy != QLatin1String("?") && !occupancy.isEmpty() &&
            occupancy.toDouble() < 1) {
            rows += "<td bgcolor=\"white\">" + occupancy.toHtmlEscaped() + "</td></tr>";
            occupancyColumn = true;
        } else {
            rows += "<td bgcolor=\"white\"></td></tr>";
        }
    }
    rows += "<!-- hr6 --></table>";

    QString head = QStringLiteral("<!-- coord --><table><!-- hr6 --><tr><td> </td><td><i>x</i></td><td><i>y</i></td>"
                                  "<td><i>z</i></td>");
    head += kindB ? "<td><i>B</i>~iso~*/<i>B</i>~eq~</td>" : "<td><i>U</i>~iso~*/<i>U</i>~eq~</td>";
    if (occupancyColumn) {
        head += "<td>Occ. (<1)</td></tr><!-- hr6 -->";
        rows.remove(QStringLiteral("bgcolor=\"white\""));
    } else {
        head += "<td bgcolor=\"white\"></td></tr><!-- hr6 -->";
    }
    return heading + head + rows;
}

QString cifZunaGeom::coordinateCells(const CifAtomSite &site, bool kindB)
{
    QString cells;
    for (const QString *coordinate : {&site.x, &site.y, &site.z})
        cells += FormatNumbers(coordinate->toHtmlEscaped(), 6) + "</td><td>";
    cells += FormatNumbers((kindB ? site.bIso : site.uIso).toHtmlEscaped(), 6);
    // "*" marks the sites refined isotropically (Uiso, Biso).
    return cells + (site.adpType.right(3) == QLatin1String("iso") ? "*</td>" : "</td>");
}
