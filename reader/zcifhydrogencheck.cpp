// The hydrogen-treatment check: the atom-site loop's refinement and calc
// flags of the hydrogen sites decide which treatment the refinement used.

#include "reader/zcifhydrogencheck.h"

#include <QHash>
#include <QRegExp>

namespace {

// What the flags of the hydrogen sites add up to.
struct Counts
{
    int sites = 0;
    // Sites with a G or R flag and all calculated sites, so calculated is never larger than this.
    int constrained = 0;
    int calculated = 0;
    int restrainedOnly = 0;
    int constrainedAdps = 0;
    int occupancyRestrained = 0;
    // Sites neither calculated nor constrained that have a coordinate without "(", so no site is
    // in both this count and constrained.
    int withoutSu = 0;
};

// The columns the check reads; -1 where the loop lacks one.
struct Columns
{
    int type = -1;
    int flags = -1;
    int posn = -1;
    int adp = -1;
    int occupancy = -1;
    int calc = -1;
    int coordinates[3] = {-1, -1, -1};

    // The undivided flags column speaks for positions and ADPs alike; the _posn and _adp columns
    // speak for one of them each.
    bool positionFlags() const { return flags >= 0 || posn >= 0; }
    bool adpFlags() const { return flags >= 0 || adp >= 0; }
    // Occupancy is left out: a loop whose sole flag column is the occupancy one counts as having
    // no flags.
    bool anyFlags() const { return flags >= 0 || posn >= 0 || adp >= 0 || calc >= 0; }
};

// Looks up each lower-cased name in a table of pointers to the fields. An unwanted name yields a
// null pointer and is passed over; if a name occurs twice, the later column wins.
Columns columnsOf(const QStringList &names)
{
    Columns columns;
    const QHash<QString, int *> wanted{{QStringLiteral("_atom_site_type_symbol"), &columns.type},
                                       {QStringLiteral("_atom_site_refinement_flags"), &columns.flags},
                                       {QStringLiteral("_atom_site_refinement_flags_posn"), &columns.posn},
                                       {QStringLiteral("_atom_site_refinement_flags_adp"), &columns.adp},
                                       {QStringLiteral("_atom_site_refinement_flags_occupancy"), &columns.occupancy},
                                       {QStringLiteral("_atom_site_calc_flag"), &columns.calc},
                                       {QStringLiteral("_atom_site_fract_x"), &columns.coordinates[0]},
                                       {QStringLiteral("_atom_site_fract_y"), &columns.coordinates[1]},
                                       {QStringLiteral("_atom_site_fract_z"), &columns.coordinates[2]}};
    for (int k = 0; k < names.size(); ++k) {
        if (int *column = wanted.value(names.at(k).toLower()))
            *column = k;
    }
    return columns;
}

// Needs width above zero, or the row loop would not end, and a type column, which is read without
// a test; check() sees to both. With width 5 and 12 values, rows 0 and 1 are read and the last two
// values ignored.
Counts count(const Columns &columns, const QStringList &values, int width)
{
    Counts counts;
    const QRegExp anyFlag(QStringLiteral("[SGRDTUP]"));
    const QRegExp positionConstraint(QStringLiteral("[GR]"));
    // Found anywhere in the upper-cased cell: "calc", "c" and "dum" match, "d" and "." do not.
    const QRegExp calculatedFlag(QStringLiteral("(C|DUM)"));
    // A last row cut short is no site.
    for (int row = 0; (row + 1) * width <= values.size(); ++row) {
        // A missing column reads as empty text, which fails every flag test below, so those tests
        // need no check of their own.
        auto cell = [&](int column) {
            return column >= 0 ? values.at(row * width + column).toUpper() : QString();
        };
        // Compared as written, without upper-casing: a row with any other symbol, "h" included, is
        // not counted.
        if (values.at(row * width + columns.type) != QLatin1String("H"))
            continue;
        ++counts.sites;
        bool constrained = false;
        bool restrained = false;
        bool adp = false;
        bool occupancy = false;
        const QString flags = cell(columns.flags);
        if (anyFlag.indexIn(flags) >= 0) {
            constrained = positionConstraint.indexIn(flags) >= 0;
            restrained = flags.contains(QLatin1Char('D')) || flags.contains(QLatin1Char('S'));
            adp = flags.contains(QLatin1Char('T')) || flags.contains(QLatin1Char('U'));
            occupancy = flags.contains(QLatin1Char('P'));
        }
        // The separate columns add to what the undivided one gave and never clear it: flags "R"
        // with adp "U" sets both constrained and adp.
        const QString posn = cell(columns.posn);
        constrained = constrained || positionConstraint.indexIn(posn) >= 0;
        restrained = restrained || posn.contains(QLatin1Char('D')) || posn.contains(QLatin1Char('S'));
        occupancy = occupancy || cell(columns.occupancy) == QLatin1String("P");
        const QString adpFlags = cell(columns.adp);
        adp = adp || adpFlags.contains(QLatin1Char('T')) || adpFlags.contains(QLatin1Char('U'));
        const bool calculated = calculatedFlag.indexIn(cell(columns.calc)) >= 0;

        if (calculated || constrained)
            ++counts.constrained;
        if (calculated)
            ++counts.calculated;
        if (!calculated && !constrained && restrained)
            ++counts.restrainedOnly;
        if (adp)
            ++counts.constrainedAdps;
        if (occupancy)
            ++counts.occupancyRestrained;
        // A refined coordinate normally carries its su, as in 0.1234(5). One bare coordinate is
        // enough, and the site is counted once however many are bare.
        if (!calculated && !constrained) {
            bool noSu = false;
            for (const int column : columns.coordinates) {
                if (column >= 0 && !values.at(row * width + column).contains(QLatin1Char('(')))
                    noSu = true;
            }
            if (noSu)
                ++counts.withoutSu;
        }
    }
    return counts;
}

// Narrows the counts down step by step, so the order of the tests matters: each one relies on the
// cases returned before it. The "?" result makes check() report that nothing could be determined.
QString determined(const Columns &columns, const Counts &counts)
{
    if (counts.sites == 0)
        return QStringLiteral("undef");
    if (!columns.anyFlags())
        return QStringLiteral("?");
    if (counts.constrained == 0 && counts.constrainedAdps == 0)
        return QStringLiteral("refall");
    // With 10 sites, 4 constrained and no constrained ADPs, this gives mixed. Past this line at
    // least one of the two counts equals the number of sites.
    if (counts.constrained < counts.sites && counts.constrainedAdps < counts.sites)
        return QStringLiteral("mixed");
    // Constraints that all come from the calc flag give noref; a single site constrained by G or R
    // alone turns it into constr.
    const QString fromCalc =
        counts.calculated == counts.constrained ? QStringLiteral("noref") : QStringLiteral("constr");
    if (counts.constrained > 0 && counts.constrainedAdps > 0)
        return fromCalc;
    if (counts.constrained > 0) {
        // No ADP constraint was counted, and a column that could have shown one exists, so the
        // ADPs are taken as refined.
        if (columns.adpFlags())
            return QStringLiteral("refU");
        // Here the calc flag is the only flag column left.
        if (!columns.positionFlags())
            return QStringLiteral("noref");
        return fromCalc;
    }
    // No position is constrained, but the ADPs of all sites are.
    return QStringLiteral("refxyz");
}

// Expects stated trimmed and in lower case, while found keeps the capital of refU. The tolerance
// is not symmetrical: a stated constr passes for a found noref if there are position flags, but a
// stated noref does not pass for a found constr.
bool accepted(const QString &stated, const QString &found, const Columns &columns)
{
    return found.toLower() == stated || stated == QLatin1String("?")
           || ((stated == QLatin1String("noref") || stated == QLatin1String(".")) && found == QLatin1String("undef"))
           || ((stated == QLatin1String("undef") || stated == QLatin1String(".")) && found == QLatin1String("noref"))
           || (stated == QLatin1String("constr") && found == QLatin1String("noref") && columns.positionFlags())
           || ((stated == QLatin1String("constr") || stated == QLatin1String("noref"))
               && found == QLatin1String("refU"));
}

} // namespace

// Takes the first loop with fractional coordinates, counts its hydrogen flags, derives a treatment
// and compares it with the stated one. It appends at most one report, and none when the two agree
// or there is no such loop.
void ZCifHydrogenCheck::check(const zCifBlock &block, const zCifData &treatment, QList<zCifReport> *reports)
{
    const zCifLoop *siteLoop = nullptr;
    for (const zCifLoop &loop : block.loops) {
        // The added space lets the first name of the line match too, while a longer name that
        // merely contains _atom_site_fract_ does not.
        if ((QLatin1Char(' ') + loop.namesLine).contains(QLatin1String(" _atom_site_fract_"))) {
            siteLoop = &loop;
            break;
        }
    }
    if (!siteLoop || siteLoop->listForm.isEmpty())
        return;
    auto report = [&](const QString &level, const QString &message) {
        reports->append(zCifReport{treatment.lineOrLoop, level, QStringLiteral("_refine_ls_hydrogen_treatment"),
                                   block.name, message});
    };
    // The list holds the number of columns, then the names, then the values row by row. Text that
    // is no number gives width 0, which leaves found at "?".
    const int width = siteLoop->listForm.first().toInt();
    const QStringList rest = siteLoop->listForm.mid(1);
    Columns columns;
    Counts counts;
    QString found = QStringLiteral("?");
    if (width > 0 && !rest.isEmpty()) {
        columns = columnsOf(rest.mid(0, width));
        if (columns.type >= 0) {
            counts = count(columns, rest.mid(width), width);
            found = determined(columns, counts);
        }
    }
    if (found == QLatin1String("?")) {
        report(QStringLiteral("WARNING"), QStringLiteral("Unable to determine H atom treatment from site data"));
        return;
    }
    const QString stated = treatment.value.trimmed().toLower();
    if (accepted(stated, found, columns))
        return;

    // accepted() also lets constr pass for refU, so the message offers both.
    QString details = (found == QLatin1String("refU") ? QStringLiteral("(constr or refU)")
                                                      : QLatin1Char('(') + found + QLatin1Char(')'))
                      + QLatin1Char('\n');
    details += QStringLiteral("No. of H sites: ") + QString::number(counts.sites) + QLatin1Char('\n');
    details += QStringLiteral("No. of constrained H sites: ") + QString::number(counts.constrained);
    // With 6 constrained sites, 6 calculated ones give "(all calc)" and 2 give "(2 calc)".
    if (counts.constrained >= 1 && counts.calculated == counts.constrained)
        details += QStringLiteral(" (all calc)");
    else if (counts.constrained >= 1 && counts.calculated >= 1)
        details += QStringLiteral(" (") + QString::number(counts.calculated) + QStringLiteral(" calc)");
    details += QLatin1Char('\n');
    if (found == QLatin1String("refall"))
        details += QStringLiteral("NOTE: the site refinement flags default to no constraints\n");
    if (counts.withoutSu >= 1)
        details += QStringLiteral("NOTE: the coordinates of ") + QString::number(counts.withoutSu)
                   + QStringLiteral(" site(s) may have been constrained or fixed (no su's) even though the "
                                    "refinement flags do not indicate any constraints\n");
    details += QStringLiteral("No. of constrained H adps: ") + QString::number(counts.constrainedAdps)
               + QLatin1Char('\n');
    details += QStringLiteral("No. of H sites with only distance/angle restraints or special-position constraints: ")
               + QString::number(counts.restrainedOnly) + QLatin1Char('\n');
    if (counts.occupancyRestrained >= 1)
        details += QStringLiteral("No. of H sites with only occupancy restraints: ")
                   + QString::number(counts.occupancyRestrained) + QLatin1Char('\n');
    // The mismatch is only an INFO when bare coordinates account for every site without a
    // constraint: of 8 sites, 5 constrained and 3 without su. One more site refined with su's
    // makes it a WARNING.
    const bool explained = counts.withoutSu >= 1
                           && (stated == QLatin1String("constr") || stated == QLatin1String("noref"))
                           && counts.withoutSu + counts.constrained == counts.sites;
    report(explained ? QStringLiteral("INFO") : QStringLiteral("WARNING"),
           QStringLiteral("_refine_ls_hydrogen_treatment = ") + treatment.value
               + QStringLiteral(" does not correspond with what is determinable from the atom-site data ") + details);
}
