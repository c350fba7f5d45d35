// Space-group symbols looked up in the list of known groups, and the check
// that a block's Hermann-Mauguin and Hall symbols name the same group.
#include "core/cifcore.h"

#include <QRegExp>

namespace
{

// A stored Hermann-Mauguin form as a pattern that also accepts the symbol
// written without spaces or followed by a setting in parentheses. A symbol
// that is not in the list tries the pattern of every form, so each is made
// once and kept under its form.
bool matchesLoosely(QHash<QString, QRegExp> *patterns, const QString &stored, const QString &symbol)
{
    auto rx = patterns->constFind(stored);
    if (rx == patterns->constEnd()) {
        QString pattern = stored.trimmed();
        // "P 21 21 21" becomes "P\s*21\s*21\s*21", which accepts "P212121" as well. The tail added
        // next demands the end or an opening parenthesis, so the form "P 21" does not match the
        // symbol "P 21/c".
        pattern.replace(QLatin1Char(' '), QLatin1String("\\s*"));
        rx = patterns->insert(stored, QRegExp(pattern + QStringLiteral("\\s*($|\\()")));
    }
    // The match must begin at position 0: an empty stored form leaves just the tail, which is
    // otherwise found at the end of a symbol. A form that is not a valid pattern matches nothing.
    return rx->isValid() && rx->indexIn(symbol) == 0;
}

} // namespace

// The message is logged in either case but kept as a finding only while keepingFindings is set.
// The finding holds the position and the data name, not the level.
void cifCore::logCheckMessage(const QString &message, int level, int position, const QString &dataName)
{
    logmsg(message, level);
    if (keepingFindings)
        lastCheckFindings.append({position, dataName, message});
}

// For a caller that has a bare symbol and no item: -1 stands in the findings where a text position
// would be.
int cifCore::checkSpaceGroup(const QString &symbol, const QString &notation)
{
    CifDataItem none;
    none.namePosition = -1;
    return checkSpaceGroup(symbol, notation, none);
}

// Returns the row in spaceGroups, or -1 after a warning. That covers an empty list, an unknown
// symbol and a notation that contains neither "h-m" nor "hall".
int cifCore::checkSpaceGroup(const QString &symbol, const QString &notation, const CifDataItem &item)
{
    if (spaceGroups.isEmpty()) {
        logCheckMessage(QStringLiteral("Warning: space group lists empty (missing resource file)"), 2,
                        item.namePosition, item.dataname);
        return -1;
    }
    const QString wanted = symbol.trimmed();
    const QString kind = notation.toLower();
    if (kind.contains(QLatin1String("h-m"))) {
        const bool withSetting = wanted.contains(QLatin1Char('(')) || wanted.contains(QLatin1String("origin")) ||
                                 wanted.contains(QLatin1String("setting"));
        for (int i = 0; i < spaceGroups.size(); ++i) {
            const CifSpaceGroup &group = spaceGroups.at(i);
            // A listed symbol that merely begins with the wanted one does not count, so "P 21"
            // does not stop at "P 21/c". If the text names a setting, the beginning is enough and
            // the first such row wins.
            if (group.hmSymbol.startsWith(wanted)) {
                if (group.hmSymbol == wanted || withSetting)
                    return i;
            } else if (group.hmAltSymbol == wanted) {
                return i;
            }
        }
        // The loose patterns come after a full pass over the list, so an exact spelling in a later
        // row beats a loose match in an earlier one.
        for (int i = 0; i < spaceGroups.size(); ++i) {
            const CifSpaceGroup &group = spaceGroups.at(i);
            if (matchesLoosely(&looseSymbolPatterns, group.hmSymbol, wanted) ||
                matchesLoosely(&looseSymbolPatterns, group.hmAltSymbol, wanted))
                return i;
        }
    } else if (kind.contains(QLatin1String("hall"))) {
        const int row = hallSymbolRow(wanted);
        if (row >= 0)
            return row;
    }
    logCheckMessage(QStringLiteral("Warning: space group ") + wanted.toHtmlEscaped() +
                        QStringLiteral(" not found in lists"),
                    1, item.namePosition, item.dataname);
    return -1;
}

void cifCore::checkSpaceGroupSymbols(const Cifblock &block)
{
    const int heading = findDatablock(block.name);
    // An absent, "?" or "." value is logged and then emptied, so below an empty value means that
    // its message has been given. That message points at the block heading, as there is no value
    // to point at.
    const auto symbolOf = [this, &block, heading](const QString &name, const QString &alternative) {
        CifDataItem item = getCifData(block.name, name, alternative, QString(), 1, 0, 1);
        if (item.value == QLatin1String("NOT FOUND") || item.value == QLatin1String("?") ||
            item.value == QLatin1String(".")) {
            logCheckMessage(item.dataname.toHtmlEscaped() + QStringLiteral(" not found for block ") +
                                block.name.toHtmlEscaped(),
                            2, heading, item.dataname);
            item.value.clear();
        }
        return item;
    };
    const CifDataItem hm =
        symbolOf(QStringLiteral("_symmetry_space_group_name_H-M"), QStringLiteral("_space_group_name_H-M_alt"));
    const CifDataItem hall =
        symbolOf(QStringLiteral("_symmetry_space_group_name_hall"), QStringLiteral("_space_group_name_hall"));
    const QString notInLists = QStringLiteral("Warning: space groups not in lists?");
    // Looked up before the Hall symbol is tested, so an unknown Hermann-Mauguin symbol gets its
    // own warning even when the Hall symbol is missing.
    const int hmIndex = hm.value.isEmpty() ? -1 : checkSpaceGroup(hm.value, QStringLiteral("h-m"), hm);
    if (hall.value.isEmpty()) {
        logCheckMessage(notInLists, 2, heading, QString());
        return;
    }
    const int hallIndex = checkSpaceGroup(hall.value, QStringLiteral("hall"), hall);
    if (hmIndex == -1 || hallIndex == -1) {
        logCheckMessage(notInLists, 2, heading, QString());
        return;
    }
    // The two row numbers are not compared, because rows may share a Hall symbol and hallSymbolRow
    // stops at the first. One row that has this Hall symbol together with the Hermann-Mauguin
    // symbol, in either form, settles the check.
    const QString &hallOfRow = spaceGroups.at(hallIndex).hallSymbol;
    for (const CifSpaceGroup &group : qAsConst(spaceGroups)) {
        if (group.hallSymbol == hallOfRow && (group.hmSymbol == hm.value || group.hmAltSymbol == hm.value))
            return;
    }
    logCheckMessage(QStringLiteral("Warning: the Hermann-Mauguin and Hall symbols do not seem to correspond to the "
                                   "same space group?"),
                    1, hall.namePosition, hall.dataname);
}

// Case is ignored, so "-p 2ybc" finds "-P 2ybc". Of several equal rows the first is returned, and
// -1 means that there is none.
int cifCore::hallSymbolRow(const QString &symbol) const
{
    const QString wanted = symbol.trimmed();
    for (int i = 0; i < spaceGroups.size(); ++i) {
        if (spaceGroups.at(i).hallSymbol.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The Hall symbol is tried first, then the group number. The result is empty when neither leads to
// one symbol.
QString cifCore::impliedHermannMauguin(const QString &block)
{
    const CifDataItem hall = getCifData(block, QStringLiteral("_symmetry_space_group_name_hall"),
                                        QStringLiteral("_space_group_name_hall"), QString(), 1, 1, 1);
    if (!nullvalue(hall.value)) {
        const int row = hallSymbolRow(hall.value);
        if (row >= 0)
            return spaceGroups.at(row).hmSymbol;
    }
    const CifDataItem number = getCifData(block, QStringLiteral("_space_group_IT_number"),
                                          QStringLiteral("_symmetry_Int_Tables_number"), QString(), 1, 1, 1);
    bool ok = false;
    // Texts such as "?" or "NOT FOUND" fail the conversion and end in an empty result.
    const int wanted = number.value.trimmed().toInt(&ok);
    if (!ok)
        return QString();
    QString symbol;
    for (const CifSpaceGroup &group : qAsConst(spaceGroups)) {
        // The code begins with the number, then the setting after ":" or the
        // crystal system after a blank ("4:b monoclinic", "19 orthorhombic").
        int digits = 0;
        while (digits < group.code.size() && group.code.at(digits).isDigit())
            ++digits;
        // The whole run of digits is compared as a number, so 1 does not match "19 orthorhombic".
        if (digits == 0 || group.code.leftRef(digits).toInt() != wanted)
            continue;
        // A number whose rows carry different symbols implies none of them, so the result is empty
        // rather than the first one found.
        if (!symbol.isEmpty() && symbol != group.hmSymbol)
            return QString();
        symbol = group.hmSymbol;
    }
    return symbol;
}

// Only the value and the html are filled in; the positions and the delimiter still describe what
// was read from the CIF.
CifDataItem cifCore::withImpliedHermannMauguin(const QString &block, CifDataItem item)
{
    if (!nullvalue(item.value))
        return item;
    const QString symbol = impliedHermannMauguin(block);
    if (symbol.isEmpty())
        return item;
    item.value = symbol;
    // This must follow the assignment of the value, because previewText is handed the item.
    item.html = linkItem(block, item.dataname, previewText(item.dataname, item, 1));
    return item;
}
