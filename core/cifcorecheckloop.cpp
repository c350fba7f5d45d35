// The dictionary checks of one loop: category keys present as columns, no
// two rows with the same key values, every column defined, every value
// fitting its definition.
#include "core/cifcore.h"

#include "core/loopdelimiters.h"

#include <QRegExp>
#include <QSet>

namespace
{

// One row's key values as a text that two rows share only when every value
// is the same, letter case aside: each value carries its length, so a value
// holding "," can never make two different rows equal.
QString rowKey(const QStringList &values)
{
    QString key;
    for (const QString &value : values)
        key += QString::number(value.size()) + QLatin1Char(':') + value.toLower();
    return key;
}

// The values of the key columns, row by row, read from the list form as a
// loop holds them (complete rows only, an empty value as "."), without
// building the whole loop.
QList<QStringList> keyRows(const QStringList &list, const QStringList &names, const QStringList &keys)
{
    const int n = names.size();
    QList<int> columns;
    for (const QString &key : keys)
        columns.append(names.lastIndexOf(QRegExp(key, Qt::CaseInsensitive, QRegExp::FixedString)));
    QList<QStringList> rows;
    for (int start = n + 1; n > 0 && start + n <= list.size(); start += n) {
        QStringList row;
        for (const int column : qAsConst(columns)) {
            const QString &value = list.at(start + column);
            row.append(value.isEmpty() ? QStringLiteral(".") : value);
        }
        rows.append(row);
    }
    return rows;
}

} // namespace

QString cifCore::fetchAndCheckLoop(const QString &block, const int &position)
{
    Q_UNUSED(block)
    const QStringList list = findDatavalueLoop(QStringLiteral("null"), position, 0);
    if (list.value(0) == QLatin1String("NOT FOUND"))
        return QString::number(lastValueEnd);
    const int columns = list.value(0).toInt();
    const QStringList names = list.mid(1, columns);

    QString messages;
    QStringList keysDone;
    for (const QString &name : names) {
        const dicDataItem entry = getDicData(name, QString());
        QStringList present;
        for (const QString &key : entry.categoryKeys) {
            if (keysDone.contains(key, Qt::CaseInsensitive))
                continue;
            if (names.contains(key, Qt::CaseInsensitive))
                present.append(key);
            else
                messages += QStringLiteral("<p>Warning: category key '") + key.toHtmlEscaped() +
                            QStringLiteral("' not in loop with '") + name.toHtmlEscaped() + QStringLiteral("'</p>");
        }
        if (!present.isEmpty()) {
            QSet<QString> seen;
            for (const QStringList &row : keyRows(list, names, present)) {
                const QString key = rowKey(row);
                if (seen.contains(key)) {
                    messages += QStringLiteral("<p>Duplicate keys: ") + present.join(QStringLiteral(", ")) +
                                QLatin1Char('(') + row.join(QLatin1Char(',')).toHtmlEscaped() +
                                QStringLiteral(")</p>");
                    break;
                }
                seen.insert(key);
            }
        }
        keysDone += entry.categoryKeys;
    }
    const int end = lastValueEnd;
    messages += checkLoopColumns(list, lastLoopDelimiters);
    return QString::number(end) + QLatin1Char(' ') + messages;
}

QString cifCore::CheckLoop(const CifDataItem &item)
{
    return QString::number(item.valueEnd) + QLatin1Char(' ') +
           checkLoopColumns(item.loopList, loopDelimiters::codesOf(item.delimiter));
}

QString cifCore::checkLoopColumns(const QStringList &list, const QString &delimiterCodes)
{
    QString messages;
    const int columns = list.value(0).toInt();
    for (int j = 1; j <= columns && j < list.size(); ++j) {
        const QString &name = list.at(j);
        const dicDataItem entry = getDicData(name, QString());
        // The name rules are the single item's; a category found under its
        // own name is passed over, as in the whole-CIF run.
        CifDataItem column;
        column.dataname = name;
        column.value = QStringLiteral("LOOP");
        const bool exact = entry.foundName == entry.dataName && !entry.foundName.endsWith(QLatin1Char(']')) &&
                           !dictionaryException(name);
        messages += exact ? checkColumnValues(entry, name, list, delimiterCodes)
                          : checkItemMessages(entry, column, QString(), true);
    }
    return messages;
}
