#include "paper/cifzunageom.h"

#include "common/cifblock.h"
#include "common/parallelranges.h"
#include "common/textescape.h"
#include "core/cifcore.h"
#include "paper/geomloop.h"

#include <QRegExp>
#include <QVector>

#include <algorithm>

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

bool asciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// Runs of ASCII letters in italics, everything else escaped for HTML. Read
// character by character: a pattern made for each of tens of thousands of
// sites cost more than the rest of reading them.
QString italicLetters(const QString &text)
{
    QString html;
    int from = 0;
    for (int at = 0; at < text.size();) {
        if (!asciiLetter(text.at(at))) {
            ++at;
            continue;
        }
        int end = at;
        while (end < text.size() && asciiLetter(text.at(end)))
            ++end;
        html += text.midRef(from, at - from).toString().toHtmlEscaped();
        html += QLatin1String("<i>") + text.midRef(at, end - at) + QLatin1String("</i>");
        from = at = end;
    }
    return html + text.mid(from).toHtmlEscaped();
}

// Whether the refinement flags hold one of D, G, R and S: a position
// constrained by distance, geometry, a rigid group or symmetry.
bool constrainedFlags(const QString &flags)
{
    return std::any_of(flags.cbegin(), flags.cend(), [](QChar c) {
        return c == QLatin1Char('D') || c == QLatin1Char('G') || c == QLatin1Char('R') || c == QLatin1Char('S');
    });
}

// Whether an occupancy is given and below 1.
bool partlyOccupied(const QString &occupancy)
{
    return occupancy != QLatin1String(".") && occupancy != QLatin1String("?") && !occupancy.isEmpty() &&
           occupancy.toDouble() < 1;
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
            site.refined = !constrainedFlags(row.at(RefinementFlags));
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
    // Known before the rows are written: with a partly occupied site, the
    // table has an occupancy column, whose cells have no white background.
    const bool occupancyColumn = std::any_of(sites.cbegin(), sites.cend(),
                                             [](const CifAtomSite &site) { return partlyOccupied(site.occupancy); });
    const QLatin1String occupancyCell(occupancyColumn ? "<td >" : "<td bgcolor=\"white\">");

    QString head = QStringLiteral("<!-- coord --><table><!-- hr6 --><tr><td> </td><td><i>x</i></td><td><i>y</i></td>"
                                  "<td><i>z</i></td>");
    head += kindB ? "<td><i>B</i>~iso~*/<i>B</i>~eq~</td>" : "<td><i>U</i>~iso~*/<i>U</i>~eq~</td>";
    if (occupancyColumn)
        head += "<td>Occ. (<1)</td></tr><!-- hr6 -->";
    else
        head += "<td bgcolor=\"white\"></td></tr><!-- hr6 -->";

    // A structure may have tens of thousands of sites: each row is written
    // from its site alone, so runs of rows are written side by side and
    // joined in order.
    const int perRun = 2048;
    QVector<QString> runs((sites.size() + perRun - 1) / perRun);
    parallelRanges::run(runs.size(), 1, [&](int begin, int end) {
        for (int run = begin; run < end; ++run) {
            QString &rows = runs[run];
            const int last = qMin(sites.size(), (run + 1) * perRun);
            rows.reserve((last - run * perRun) * 160);
            for (int index = run * perRun; index < last; ++index) {
                const CifAtomSite &site = sites.at(index);
                rows += QLatin1String("<tr><td>");
                textEscape::appendHtmlText(&rows, site.label);
                rows += QLatin1String("</td><td>");
                appendCoordinateCells(&rows, site, kindB);
                rows += occupancyCell;
                if (partlyOccupied(site.occupancy))
                    textEscape::appendHtmlText(&rows, site.occupancy);
                rows += QLatin1String("</td></tr>");
            }
        }
    });
    const QLatin1String closing("<!-- hr6 --></table>");
    int size = heading.size() + head.size() + closing.size();
    for (const QString &rows : qAsConst(runs))
        size += rows.size();
    QString table;
    table.reserve(size);
    table += heading;
    table += head;
    for (QString &rows : runs) {
        table += rows;
        rows = QString();
    }
    table += closing;
    return table;
}

QString cifZunaGeom::coordinateCells(const CifAtomSite &site, bool kindB)
{
    QString cells;
    appendCoordinateCells(&cells, site, kindB);
    return cells;
}

void cifZunaGeom::appendCoordinateCells(QString *cells, const CifAtomSite &site, bool kindB)
{
    for (const QString *coordinate : {&site.x, &site.y, &site.z}) {
        *cells += FormatNumbers(textEscape::htmlText(*coordinate), 6);
        *cells += QLatin1String("</td><td>");
    }
    *cells += FormatNumbers(textEscape::htmlText(kindB ? site.bIso : site.uIso), 6);
    // "*" marks the sites refined isotropically (Uiso, Biso).
    *cells += site.adpType.endsWith(QLatin1String("iso")) ? QLatin1String("*</td>") : QLatin1String("</td>");
}
