/*
 * Holds the four fixed descriptions of geometry loops and the two row lookups that depend on them.
 * The number of atoms drives the column arithmetic, so a row must have been read with the column
 * list of the same kind and the same modulated setting.
 */
#include "paper/geomkind.h"

#include "common/cifstringf.h"

// Relies on the labels being the first columns of both loop forms.
bool GeomKind::labelMissing(const QStringList &row) const
{
    for (int k = 0; k < atoms; ++k) {
        if (cifStringF::nullvalue(row.at(k)))
            return true;
    }
    return false;
}

// For atom 1 of a bond the code is column 3 and the fallback column 10, the last of the eleven
// modulated columns. A plain bond row has only six, so modulated must be false for it.
QString GeomKind::rowCode(const QStringList &row, int atom, bool modulated) const
{
    const QString &code = row.at(codeColumn(atom));
    if (modulated && cifStringF::nullvalue(code))
        return row.at(fallbackCodeColumn(atom));
    return code;
}

// The shaded first cells differ in their blanks between the kinds; the
// preprint builders compare whole cells, so each keeps its own text.
const GeomKind &GeomKind::bond()
{
    // The values follow the member order of GeomKind; moving a member there means reordering all
    // four initialisers.
    static const GeomKind kind{"_geom_bond_",
                               2,
                               "---",
                               "_geom_bond_distance",
                               "<td width=\"30%\"  bgcolor=\"#e0e3ff\">",
                               "_bonds_",
                               "bonds.push(new cifbond("};
    return kind;
}

const GeomKind &GeomKind::contact()
{
    static const GeomKind kind{"_geom_contact_",
                               2,
                               "...",
                               "_geom_contact_distance",
                               "<td width=\"30%\" bgcolor=\"#e0e3ff\" >",
                               "_contacts_",
                               "contacts.push(new cifcontact("};
    return kind;
}

// Three atoms put the value in column 6 and the flag in column 7.
const GeomKind &GeomKind::angle()
{
    static const GeomKind kind{"_geom_angle_",
                               3,
                               "---",
                               "_geom_angle",
                               "<td width=\"30%\" bgcolor=\"#e0e3ff\">",
                               "_angles_",
                               "angles.push(new cifangle("};
    return kind;
}

// Four atoms give ten columns in the plain loop and seventeen in the modulated one.
const GeomKind &GeomKind::torsion()
{
    static const GeomKind kind{"_geom_torsion_",
                               4,
                               "---",
                               "_geom_torsion",
                               "<td width=\"30%\" bgcolor=\"#e0e3ff\">",
                               "_torsions_",
                               "torsions.push(new ciftorsion("};
    return kind;
}
