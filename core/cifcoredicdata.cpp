#include "core/cifcore.h"

// The main window's dictionary look-up. Only a definition found under
// exactly the name asked for is kept: other answers (a group block, an
// alias, a category) are asked for again on every call, so that a later
// dictionary of the list can still give the exact entry. A kept entry
// without extra values does not answer a call that wants them.
dicDataItem cifCore::getDicData(const QString &dataName, const QString &folder)
{
    const QString name = dataName.trimmed();
    for (const dicDataItem &kept : qAsConst(dicItemCache)) {
        if (kept.dataName == name && (folder.isEmpty() || !kept.extraValues.isEmpty()))
            return kept;
    }
    dicDataItem answer;
    answer.dataName = name;
    answer.foundName = QStringLiteral("NOT FOUND");
    bool haveCandidate = false;
    for (dicLookup *browser : qAsConst(dicForms)) {
        if (!browser)
            continue;
        const dicDataItem record = browser->getDictionaryData(name, folder);
        if (record.foundName == QLatin1String("NOT FOUND")) {
            if (!haveCandidate)
                answer = record;
            continue;
        }
        if (record.foundName == record.dataName) {
            dicItemCache.append(record);
            return record;
        }
        if (!haveCandidate) {
            answer = record;
            haveCandidate = true;
        }
    }
    return answer;
}

// A kept definition belongs to the dictionaries that were loaded when it was
// found: once they change, or another CIF picks its own, it must not judge.
void cifCore::clearDicCache()
{
    dicItemCache.clear();
}

bool cifCore::dictionaryException(const QString &dataName)
{
    static const QStringList whole{QStringLiteral("_diffrn_ambient_pressure_gt"),
                                   QStringLiteral("_diffrn_ambient_pressure_lt"),
                                   QStringLiteral("_diffrn_ambient_temperature_gt"),
                                   QStringLiteral("_diffrn_ambient_temperature_lt"),
                                   QStringLiteral("_vexa_compatibility_tag"),
                                   QStringLiteral("_publ_section_related_literature"),
                                   QStringLiteral("_space_group_symop_ssg_operation_algebraic")};
    static const QStringList prefixes{QStringLiteral("_geom_extra_table"), QStringLiteral("_geom_table_headnote"),
                                      QStringLiteral("_geom_table_footnote"), QStringLiteral("_publ_vrn_code"),
                                      QStringLiteral("_vrf_"), QStringLiteral("_kestrow"),
                                      QStringLiteral("_shelx"), QStringLiteral("_oxford"),
                                      QStringLiteral("_crystals"), QStringLiteral("_jana"),
                                      QStringLiteral("_platon"), QStringLiteral("_vexa_")};
    const QString name = dataName.toLower();
    if (whole.contains(name) || name.contains(QLatin1String("_oxdiff_")))
        return true;
    // A dotted name carries the prefix on its item part: "_refine.vexa_x"
    // is ours as "_vexa_x" is.
    const int dot = name.indexOf(QLatin1Char('.'));
    const QString item = dot > 0 ? QLatin1Char('_') + name.mid(dot + 1) : QString();
    for (const QString &prefix : prefixes) {
        if (name.startsWith(prefix) || (!item.isEmpty() && item.startsWith(prefix)))
            return true;
    }
    return false;
}
