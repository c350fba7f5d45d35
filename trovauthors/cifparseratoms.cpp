// Disordered and partly occupied atom sites sorted into shared-site, flagged
// and partial-occupancy groups, written as script array assignments.

#include "trovauthors/cifparser.h"

#include "common/cifloop.h"
#include "common/textescape.h"
#include "reader/zcifblock.h"

#include <QHash>
#include <QMap>
#include <QRegExp>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

QString withoutUncertainty(const QString &value)
{
    QString text = value;
    return text.remove(QRegExp(QStringLiteral("\\s*\\([^\\)]*\\)")));
}

// Labels as script strings, each in double quotes, joined by commas.
QString quotedLabels(const QStringList &labels)
{
    QStringList quoted;
    for (const QString &label : labels)
        quoted.append(QLatin1Char('"') + textEscape::scriptString(label) + QLatin1Char('"'));
    return quoted.join(QLatin1Char(','));
}

QString bracketed(const QStringList &labels)
{
    return QLatin1Char('[') + quotedLabels(labels) + QLatin1Char(']');
}

const QStringList bondColumns = {QStringLiteral("_geom_bond_atom_site_label_1"),
                                 QStringLiteral("_geom_bond_atom_site_label_2"),
                                 QStringLiteral("_geom_bond_distance")};

// The bond rows that touch any of the labels.
cifParser::BondTable bondsAmong(const cifParser::BondTable &all, const QStringList &labels)
{
    cifParser::BondTable table;
    for (const QStringList &row : all) {
        if (labels.contains(row.value(0)) || labels.contains(row.value(1)))
            table.append(row);
    }
    return table;
}

} // namespace

QStringList cifParser::processAtomicCoordinates(const QStringList &atomSites, const QStringList &bonds, bool *changed,
                                                QString *script)
{
    *changed = false;
    const QStringList result = atomSites;
    if (atomSites.isEmpty())
        return result;
    CifLoop atoms(atomSites, QStringLiteral("nodots"));
    BondTable allBonds;
    if (!bonds.isEmpty()) {
        CifLoop bondLoop;
        bondLoop.setLoop(bonds, QString());
        allBonds = bondLoop.getRows(bondColumns, QStringList(), 1);
    }
    auto column = [&atoms](const char *name) { return atoms.datanames.indexOf(QLatin1String(name)); };
    const int occupancy = column("_atom_site_occupancy");
    const int assembly = column("_atom_site_disorder_assembly");
    const int group = column("_atom_site_disorder_group");
    int label = column("_atom_site_label");
    int type = column("_atom_site_type_symbol");
    const int x = column("_atom_site_fract_x");
    const int y = column("_atom_site_fract_y");
    const int z = column("_atom_site_fract_z");
    if (label < 0)
        label = type;
    if (type < 0)
        type = label;
    if ((occupancy < 0 && group < 0) || label < 0)
        return result;

    // Row pass: cleaned occupancies, the partial rows, the type table.
    QHash<QString, double> occupancies;
    QHash<QString, QString> types;
    QList<QStringList> partial;
    for (QStringList row : atoms.rows) {
        bool isPartial = false;
        if (occupancy >= 0 && !row.value(occupancy).isEmpty()) {
            row[occupancy] = withoutUncertainty(row.at(occupancy));
            if (!QRegExp(QStringLiteral("^1[\\.0]*$")).exactMatch(row.at(occupancy)))
                isPartial = true;
            bool ok = false;
            const double value = row.at(occupancy).toDouble(&ok);
            if (ok && value < 1.0) {
                isPartial = true;
                occupancies.insert(row.value(label), value);
            }
        }
        if (isPartial || (group >= 0 && !row.value(group).isEmpty()))
            partial.append(row);
        const QString typeValue = row.value(type);
        if (!typeValue.isEmpty()) {
            if (label == type) {
                QString symbol = typeValue;
                types.insert(row.value(label),
                             symbol.replace(QRegExp(QStringLiteral("^([A-Z][a-z]?).*$")), QStringLiteral("\\1")));
            } else {
                types.insert(row.value(label), typeValue);
            }
        }
    }
    auto labelOf = [&](int index) { return partial.at(index).value(label); };
    auto labelsOf = [&](const QList<int> &indexes) {
        QStringList labels;
        for (int index : indexes)
            labels.append(labelOf(index));
        return labels;
    };

    // Shared sites: partial rows at one fractional position.
    QList<QList<int>> shared;
    QSet<int> used;
    if (x >= 0 && y >= 0 && z >= 0) {
        auto position = [&](int index, double *p) {
            bool ok[3];
            p[0] = withoutUncertainty(partial.at(index).value(x)).toDouble(&ok[0]);
            p[1] = withoutUncertainty(partial.at(index).value(y)).toDouble(&ok[1]);
            p[2] = withoutUncertainty(partial.at(index).value(z)).toDouble(&ok[2]);
            return ok[0] && ok[1] && ok[2];
        };
        for (int i = 0; i < partial.size(); ++i) {
            double a[3];
            if (!position(i, a))
                continue;
            QList<int> members{i};
            for (int j = i + 1; j < partial.size(); ++j) {
                double b[3];
                if (position(j, b) && std::fabs(a[0] - b[0]) < 0.0001 && std::fabs(a[1] - b[1]) < 0.0001 &&
                    std::fabs(a[2] - b[2]) < 0.0001)
                    members.append(j);
            }
            if (members.size() > 1) {
                shared.append(members);
                for (int index : members)
                    used.insert(index);
            }
        }
    }

    QList<QStringList> sharedEntries;
    // Leader by occupancy: the last member above the first member's.
    for (QList<int> &members : shared) {
        const double first = occupancies.value(labelOf(members.at(0)), 0);
        int leader = 0;
        bool uneven = false;
        for (int m = 1; m < members.size(); ++m) {
            const double value = occupancies.value(labelOf(members.at(m)), 0);
            uneven = uneven || value != first;
            if (value > first)
                leader = m;
        }
        if (!uneven)
            continue;
        QList<int> ordered = members;
        ordered.move(leader, 0);
        sharedEntries.append(labelsOf(ordered));
        members.clear();
    }
    // Leader by bonded environment: the member whose fragment and its
    // attachment are largest.
    if (!bonds.isEmpty()) {
        QStringList include;
        for (int i = 0; i < partial.size(); ++i)
            include.append(labelOf(i));
        const BondTable table = bondsAmong(allBonds, include);
        for (QList<int> &members : shared) {
            if (members.isEmpty())
                continue;
            QList<int> counts;
            for (int index : members) {
                const QStringList fragment = getConnectedGroup(labelOf(index), &table, include, false);
                counts.append(fragment.size() + getConnectionEnvironment(fragment, &table).size());
            }
            int leader = 0;
            for (int m = 1; m < counts.size(); ++m) {
                if (counts.at(m) > counts.at(leader))
                    leader = m;
            }
            if (std::all_of(counts.cbegin(), counts.cend(), [&](int c) { return c == counts.first(); }))
                continue;
            QList<int> ordered = members;
            ordered.move(leader, 0);
            sharedEntries.append(labelsOf(ordered));
            members.clear();
        }
    }
    // Leader by rotation among groups of the same composition.
    auto sortedTypes = [&](const QStringList &labels) {
        QStringList values;
        for (const QString &l : labels)
            values.append(types.value(l));
        values.sort();
        return values.join(QString());
    };
    for (int a = 0; a < shared.size(); ++a) {
        if (shared.at(a).isEmpty())
            continue;
        QStringList labels = labelsOf(shared.at(a));
        labels.sort();
        const QString composition = sortedTypes(labels);
        sharedEntries.append(labels);
        int r = 0;
        for (int b = a + 1; b < shared.size(); ++b) {
            if (shared.at(b).isEmpty())
                continue;
            QStringList other = labelsOf(shared.at(b));
            other.sort();
            if (sortedTypes(other) != composition)
                continue;
            if (++r >= other.size())
                r = 0;
            other.move(r, 0);
            sharedEntries.append(other);
            shared[b].clear();
        }
        shared[a].clear();
    }

    // Assemblies, keys ascending, rows of a key latest first.
    QMap<QString, QList<QStringList>> byAssembly;
    for (int i = 0; i < partial.size(); ++i) {
        if (used.contains(i))
            continue;
        const QString key = assembly < 0 ? QStringLiteral("zzz") : partial.at(i).value(assembly);
        byAssembly[key].prepend(partial.at(i));
    }
    QList<QStringList> flaggedEntries;
    QList<QStringList> fragmentRows;
    for (auto it = byAssembly.cbegin(); it != byAssembly.cend(); ++it) {
        const QList<QStringList> &rows = it.value();
        QSet<int> consumed;
        if (group >= 0 && !rows.isEmpty()) {
            QStringList groups;
            QList<int> counts;
            QList<double> groupOccupancies;
            for (const QStringList &row : rows) {
                const QString value = row.value(group);
                if (value.isEmpty() || value.startsWith(QLatin1Char('-')))
                    continue;
                bool ok = false;
                const double rowOccupancy = occupancy < 0 ? 0 : row.value(occupancy).toDouble(&ok);
                const int g = groups.indexOf(value);
                if (g < 0) {
                    groups.append(value);
                    counts.append(1);
                    groupOccupancies.append(occupancy < 0 || !ok ? 2.0 : rowOccupancy);
                } else {
                    ++counts[g];
                    if (occupancy >= 0 && (ok ? rowOccupancy : 0) != groupOccupancies.at(g))
                        groupOccupancies[g] = 2.0;
                }
            }
            if (groups.size() >= 2) {
                bool larger = false;
                double highest = groupOccupancies.at(0);
                int major = 0;
                for (int g = 1; g < groups.size(); ++g) {
                    if (counts.at(g) > counts.at(0))
                        larger = true;
                    if (groupOccupancies.at(g) > highest) {
                        highest = groupOccupancies.at(g);
                        major = g;
                    }
                }
                if (!larger && highest < 1.0) {
                    QList<QStringList> members;
                    for (int g = 0; g < groups.size(); ++g)
                        members.append(QStringList());
                    for (int r = 0; r < rows.size(); ++r) {
                        const int g = groups.indexOf(rows.at(r).value(group));
                        if (g < 0)
                            continue;
                        members[g].append(rows.at(r).value(label));
                        consumed.insert(r);
                    }
                    QStringList entry{bracketed(members.at(major))};
                    for (int g = 0; g < groups.size(); ++g) {
                        if (g != major)
                            entry.append(bracketed(members.at(g)));
                    }
                    flaggedEntries.append(entry);
                }
            }
        }
        for (int r = 0; r < rows.size(); ++r) {
            if (!consumed.contains(r) && !(group >= 0 && rows.at(r).value(group).startsWith(QLatin1Char('-'))))
                fragmentRows.append(rows.at(r));
        }
    }

    // Partial-occupancy fragments; fragments attached to the same outside
    // sites are set side by side.
    QList<QStringList> fragmentEntries;
    QList<QStringList> fragmentOccupancies;
    if (!bonds.isEmpty()) {
        QStringList include;
        for (const QStringList &row : fragmentRows)
            include.append(row.value(label));
        const BondTable table = bondsAmong(allBonds, include);
        QList<QStringList> fragments;
        QSet<QString> placed;
        for (const QString &site : include) {
            if (placed.contains(site))
                continue;
            const QStringList fragment = getConnectedGroup(site, &table, include, false);
            for (const QString &member : fragment)
                placed.insert(member);
            fragments.append(fragment);
        }
        auto occupancyText = [&](const QStringList &fragment) {
            return QString::number(occupancies.value(fragment.value(0), 0), 'g', 6);
        };
        auto addEntry = [&](const QList<QStringList> &set) {
            QStringList groupTexts, occupancyTexts;
            for (const QStringList &fragment : set) {
                groupTexts.append(bracketed(fragment));
                occupancyTexts.append(occupancyText(fragment));
            }
            fragmentEntries.append(groupTexts);
            fragmentOccupancies.append(occupancyTexts);
        };
        for (int a = 0; a < fragments.size(); ++a) {
            if (fragments.at(a).isEmpty())
                continue;
            const QString environment = getConnectionEnvironment(fragments.at(a), &table).join(QLatin1Char(' '));
            QList<QStringList> set{fragments.at(a)};
            for (int b = a + 1; b < fragments.size(); ++b) {
                if (!fragments.at(b).isEmpty() &&
                    getConnectionEnvironment(fragments.at(b), &table).join(QLatin1Char(' ')) == environment) {
                    set.append(fragments.at(b));
                    fragments[b].clear();
                }
            }
            if (set.size() > 1) {
                addEntry(set);
                fragments[a].clear();
            }
        }
        for (const QStringList &fragment : fragments) {
            if (!fragment.isEmpty())
                addEntry({fragment});
        }
    }

    QString text;
    for (int i = 0; i < flaggedEntries.size(); ++i)
        text += QStringLiteral("flaggedGrps[%1]=[").arg(i) + flaggedEntries.at(i).join(QLatin1Char(',')) +
                QStringLiteral("];\n");
    for (int i = 0; i < fragmentEntries.size(); ++i) {
        text += QStringLiteral("pocGrps[%1]=[").arg(i) + fragmentEntries.at(i).join(QLatin1Char(',')) +
                QStringLiteral("];\n");
        text += QStringLiteral("pocGrpOccs[%1]=[").arg(i) + fragmentOccupancies.at(i).join(QLatin1Char(',')) +
                QStringLiteral("];\n");
    }
    for (int i = 0; i < sharedEntries.size(); ++i)
        text += QStringLiteral("subGrps[%1]=[").arg(i) + quotedLabels(sharedEntries.at(i)) + QStringLiteral("];\n");
    *script = text;
    return result;
}

QString cifParser::atomGroupScript(const QList<QStringList> &loops)
{
    auto holds = [](const QStringList &loop, const QString &part) {
        const int count = loop.value(0).toInt();
        for (int i = 1; i <= count && i < loop.size(); ++i) {
            if (loop.at(i).toLower().contains(part))
                return true;
        }
        return false;
    };
    int atomLoop = -1;
    int bondLoop = -1;
    for (int i = 0; i < loops.size(); ++i) {
        if (holds(loops.at(i), QStringLiteral("_atom_site_fract_")))
            atomLoop = i;
        else if (holds(loops.at(i), QStringLiteral("_geom_bond_atom_site")))
            bondLoop = i;
    }
    if (atomLoop < 0)
        return QString();
    bool changed = false;
    QString script;
    processAtomicCoordinates(loops.at(atomLoop), bondLoop < 0 ? QStringList() : loops.at(bondLoop), &changed, &script);
    return script;
}

QString cifParser::atomGroupScript(const zCifBlock &block)
{
    QList<QStringList> loops;
    for (zCifLoop loop : block.loops) {
        const QStringList names = loop.datanames();
        loops.append(QStringList{QString::number(names.size())} + names + loop.values());
    }
    return atomGroupScript(loops);
}
