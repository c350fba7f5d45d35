/*
 * Supplies the column names and header cells of the hydrogen-bond loop, and the tests that its
 * rows are put to. Rows are indexed by the Column values, so the label tests rely on the name list
 * and that enumeration keeping the same order. Matching a label to an atom site also decides
 * whether a row's hydrogen counts as refined.
 */
#include "paper/geomhbondcolumns.h"

#include "common/cifstringf.h"

namespace geomHbond
{

const QStringList &columns()
{
    static const QStringList names = {
        "_geom_hbond_atom_site_label_D", "_geom_hbond_atom_site_label_H", "_geom_hbond_atom_site_label_A",
        "_geom_hbond_site_symmetry_D",   "_geom_hbond_site_symmetry_H",   "_geom_hbond_site_symmetry_A",
        "_geom_hbond_distance_DH",       "_geom_hbond_distance_HA",       "_geom_hbond_distance_DA",
        "_geom_hbond_angle_DHA",         "_geom_hbond_publ_flag"};
    return names;
}

const QStringList &headings()
{
    static const QStringList cells = {"<td><i>D</i>---H (\\%A)</td>", "<td>H...<i>A</i> (\\%A)</td>",
                                      "<td><i>D</i>...<i>A</i> (\\%A)</td>", "<td><i>D</i>---H...<i>A</i> (\\%)</td>"};
    return cells;
}

int labelCount(const QStringList &row)
{
    int count = 0;
    for (int k = LabelD; k <= LabelA; ++k)
        count += cifStringF::nullvalue(row.at(k)) ? 0 : 1;
    return count;
}

// For "N1^a" the backward walk stops at 3, just behind the caret, and the two characters before it
// must be the whole site label. "N1^a^" first loses its closing caret and then reads the same;
// "N1^" has no marker letters and fails.
bool namesSite(const QString &label, const CifAtomSite &site)
{
    if (label == site.label)
        return true;
    // The marker: "^", letters or digits, and a closing "^" or none.
    int end = label.size();
    if (end > 0 && label.at(end - 1) == QLatin1Char('^'))
        --end;
    int at = end;
    while (at > 0 && label.at(at - 1).unicode() < 0x80 && label.at(at - 1).isLetterOrNumber())
        --at;
    return at < end && at >= 2 && label.at(at - 1) == QLatin1Char('^') && site.label.size() == at - 1 &&
           label.startsWith(site.label);
}

// Without a site list the answer is false. The type symbol must be exactly "H".
bool refinedHydrogen(const QStringList &row, const QList<CifAtomSite> *sites)
{
    if (!sites)
        return false;
    for (const CifAtomSite &site : *sites) {
        if (namesSite(row.at(LabelD), site))
            continue;
        if (namesSite(row.at(LabelH), site) && site.refined && site.typeSymbol == QLatin1String("H"))
            return true;
    }
    return false;
}

// Unused positions get an empty string, which keeps the entries in step with codes: for codes a,
// b, c and used 2, 0 it appends a, empty, c. Entries already in the list stay.
void appendUsedCodes(const QStringList &codes, const QList<int> &used, QStringList *usedCodes)
{
    if (!usedCodes)
        return;
    for (int position = 0; position < codes.size(); ++position)
        usedCodes->append(used.contains(position) ? codes.at(position) : QString());
}

} // namespace geomHbond
