/*
 * Counts the model's atoms other than hydrogen per class of component and averages their B values.
 * The component list is read first to sort the ids into classes; then one pass over the atom sites
 * adds each atom's weight and weighted B to its class. The result holds a number and a mean for
 * each class from the start, so an early return still gives a full set of zeros.
 */
#include "mmcif/cifmmrefine.h"

#include "common/cifloop.h"

#include <QRegExp>

#include <array>

namespace
{

// The order is relied on: classKeys follows it, and Protein must stay last before ClassCount
// because the class search runs up to it and falls back on it.
enum ComponentClass { Ion, Water, Ligand, Nucleic, Protein, ClassCount };

const std::array<const char *, ClassCount> classKeys{{"ion", "water", "ligand", "nucleic", "protein"}};

// A number of the atom sites, read in the C locale; a value with an
// uncertainty in brackets, "?" or "." does not read.
bool readNumber(const QString &text, double *number)
{
    bool ok = false;
    *number = text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

QHash<QString, double> cifMMrefine::getMMrefineDataStats()
{
    QHash<QString, double> stats;
    for (const char *key : classKeys) {
        stats.insert(QLatin1String(key) + QStringLiteral("_number"), 0.0);
        stats.insert(QLatin1String(key) + QStringLiteral("_biso"), 0.0);
    }
    if (firstBlockName().isEmpty())
        return stats;

    const CifDataItem components = mmCifItem(QStringLiteral("_chem_comp.id"));
    if (!components.looped)
        return stats;
    std::array<QStringList, ClassCount> lists;
    const QRegExp ion(QStringLiteral("\\bION\\b"));
    const QRegExp water(QStringLiteral("\\bWATER\\b"));
    const QRegExp nucleic(QStringLiteral("\\b[DR]NA\\b"));
    const QStringList componentColumns{QStringLiteral("_chem_comp.id"), QStringLiteral("_chem_comp.type"),
                                       QStringLiteral("_chem_comp.name")};
    for (const QStringList &row : CifLoop(components, QString()).getRows(componentColumns, QStringList(), 0)) {
        const QString type = row.at(1).toUpper().trimmed();
        const QString name = row.at(2).toUpper();
        if (type == QLatin1String("NON-POLYMER") || type.contains(QLatin1String("SACCHARID")) ||
            type == QLatin1String("OTHER")) {
            // Whole words are matched, so "ZINC ION" is an ion while a name that merely contains
            // those letters is a ligand. What is neither ion nor water in these types counts as
            // ligand, saccharides included.
            if (ion.indexIn(name) >= 0)
                lists[Ion].append(row.at(0));
            else if (water.indexIn(name) >= 0)
                lists[Water].append(row.at(0));
            else
                lists[Ligand].append(row.at(0));
        } else if (nucleic.indexIn(type) >= 0) {
            lists[Nucleic].append(row.at(0));
        }
    }

    // The atom-site loop is read whatever its length (a model has thousands
    // of atoms), without checking its values against the dictionary.
    const CifDataItem sites =
        getCifData(firstBlockName(), QStringLiteral("_atom_site.label_comp_id"), QString(), QString(), 1, 1, 0);
    if (!sites.looped)
        return stats;
    std::array<double, ClassCount> weights{};
    std::array<double, ClassCount> bSums{};
    const QStringList siteColumns{QStringLiteral("_atom_site.label_comp_id"), QStringLiteral("_atom_site.type_symbol"),
                                  QStringLiteral("_atom_site.occupancy"), QStringLiteral("_atom_site.label_alt_id"),
                                  QStringLiteral("_atom_site.b_iso_or_equiv")};
    QHash<QString, int> classOf; // component id to class, looked up once per component
    for (const QStringList &row : CifLoop(sites, QString()).getRows(siteColumns, QStringList(), 0)) {
        if (!nullvalue(row.at(1)) && row.at(1).trimmed().toUpper() == QLatin1String("H"))
            continue;
        double weight = 1.0;
        // A failed read has already set weight to 0, so the full weight must be put back.
        if (!readNumber(row.at(2), &weight) || weight < 0)
            weight = 1.0;
        // Occupancy counts only for atoms with an alternate id: conformers of 0.6 and 0.4 add up
        // to one atom, while an atom without such an id is one whole atom whatever its occupancy.
        if (nullvalue(row.at(3)))
            weight = 1.0;
        double b = 0.0;
        if (!readNumber(row.at(4), &b))
            b = 0.0;
        auto found = classOf.constFind(row.at(0));
        int componentClass = Protein;
        if (found != classOf.constEnd()) {
            componentClass = found.value();
        } else {
            // No list is kept for Protein. A component found in none of the four others stays in
            // that class, and so does an id that the component list lacks.
            for (int c = Ion; c < Protein; ++c) {
                if (lists[c].contains(row.at(0))) {
                    componentClass = c;
                    break;
                }
            }
            classOf.insert(row.at(0), componentClass);
        }
        weights[componentClass] += weight;
        // Each conformer's B counts with its occupancy, as the atom does in
        // the count: two halves with B 20 and 30 give a mean of 25.
        bSums[componentClass] += weight * b;
    }
    for (int c = Ion; c < ClassCount; ++c) {
        const QString key = QLatin1String(classKeys[c]);
        stats.insert(key + QStringLiteral("_number"), weights[c]);
        // The test prevents a division by zero for a class without atoms, whose mean stays at the
        // 0 set above.
        if (weights[c] > 0 && bSums[c] > 0)
            stats.insert(key + QStringLiteral("_biso"), bSums[c] / weights[c]);
    }
    return stats;
}
