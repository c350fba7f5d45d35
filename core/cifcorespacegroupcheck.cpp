// Space-group symbols looked up in the list of known groups, and the check
// that a block's Hermann-Mauguin and Hall symbols name the same group.
#include "core/cifcore.h"

#include <QRegExp>

namespace
{

// A stored Hermann-Mauguin form as a pattern that also accepts the symbol
// written without spaces or followed by a setting in parentheses.
bool matchesLoosely(const QString &stored, const QString &symbol)
{
    QString pattern = stored.trimmed();
    pattern.replace(QLatin1Char(' '), QLatin1String("\\s*"));
    const QRegExp rx(pattern + QStringLiteral("\\s*($|\\()"));
    return rx.isValid() && rx.indexIn(symbol) == 0;
}

} // namespace

int cifCore::checkSpaceGroup(const QString &symbol, const QString &notation)
{
    if (spaceGroups.isEmpty()) {
        logmsg(QStringLiteral("Warning: space group lists empty (missing resource file)"), 2);
        return -1;
    }
    const QString wanted = symbol.trimmed();
    const QString kind = notation.toLower();
    if (kind.contains(QLatin1String("h-m"))) {
        const bool withSetting = wanted.contains(QLatin1Char('(')) || wanted.contains(QLatin1String("origin")) ||
                                 wanted.contains(QLatin1String("setting"));
        for (int i = 0; i < spaceGroups.size(); ++i) {
            const CifSpaceGroup &group = spaceGroups.at(i);
            if (group.hmSymbol.startsWith(wanted)) {
                if (group.hmSymbol == wanted || withSetting)
                    return i;
            } else if (group.hmAltSymbol == wanted) {
                return i;
            }
        }
        for (int i = 0; i < spaceGroups.size(); ++i) {
            const CifSpaceGroup &group = spaceGroups.at(i);
            if (matchesLoosely(group.hmSymbol, wanted) || matchesLoosely(group.hmAltSymbol, wanted))
                return i;
        }
    } else if (kind.contains(QLatin1String("hall"))) {
        const QString lower = wanted.toLower();
        for (int i = 0; i < spaceGroups.size(); ++i) {
            if (spaceGroups.at(i).hallSymbol.toLower() == lower)
                return i;
        }
    }
    logmsg(QStringLiteral("Warning: space group ") + wanted.toHtmlEscaped() + QStringLiteral(" not found in lists"), 1);
    return -1;
}

void cifCore::checkSpaceGroupSymbols(const Cifblock &block)
{
    const auto symbolOf = [this, &block](const QString &name, const QString &alternative) {
        const CifDataItem item = getCifData(block.name, name, alternative, QString(), 1, 0, 1);
        if (item.value == QLatin1String("NOT FOUND") || item.value == QLatin1String("?") ||
            item.value == QLatin1String(".")) {
            logmsg(item.dataname.toHtmlEscaped() + QStringLiteral(" not found for block ") +
                       block.name.toHtmlEscaped(),
                   2);
            return QString();
        }
        return item.value;
    };
    const QString hm =
        symbolOf(QStringLiteral("_symmetry_space_group_name_H-M"), QStringLiteral("_space_group_name_H-M_alt"));
    const QString hall =
        symbolOf(QStringLiteral("_symmetry_space_group_name_hall"), QStringLiteral("_space_group_name_hall"));
    const QString notInLists = QStringLiteral("Warning: space groups not in lists?");
    const int hmIndex = hm.isEmpty() ? -1 : checkSpaceGroup(hm, QStringLiteral("h-m"));
    if (hall.isEmpty()) {
        logmsg(notInLists, 2);
        return;
    }
    const int hallIndex = checkSpaceGroup(hall, QStringLiteral("hall"));
    if (hmIndex == -1 || hallIndex == -1) {
        logmsg(notInLists, 2);
        return;
    }
    const QString &hallOfRow = spaceGroups.at(hallIndex).hallSymbol;
    for (const CifSpaceGroup &group : qAsConst(spaceGroups)) {
        if (group.hallSymbol == hallOfRow && (group.hmSymbol == hm || group.hmAltSymbol == hm))
            return;
    }
    logmsg(QStringLiteral("Warning: the Hermann-Mauguin and Hall symbols do not seem to correspond to the same space "
                          "group?"),
           1);
}
