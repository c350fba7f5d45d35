// The dictionary checks of one loop: category keys present as columns, no
// two rows with the same key values, every column defined, every value
// fitting its definition.
#include "core/cifcore.h"

#include "core/loopdelimiters.h"

#include <QRegExp>
#include <QSet>

namespace
{

// The row's key values as a text that two rows share only when every value
// is the same, letter case aside: each value carries its length, so a value
// holding "," can never make two different rows equal. An empty value
// counts as ".".
QString rowKey(const QStringList &list, int start, const QList<int> &columns)
{
    static const QString dot = QStringLiteral(".");
    QString key;
    for (const int column : columns) {
        const QString &value = list.at(start + column);
        const QString &shown = value.isEmpty() ? dot : value;
        // The length's digits written in place: a number text made for
        // every row of a large loop cost more than the rest of the key.
        char digits[12];
        int count = 0;
        for (int size = shown.size(); count == 0 || size > 0; size /= 10)
            digits[count++] = char('0' + size % 10);
        key.reserve(key.size() + count + 1 + shown.size());
        while (count > 0)
            key.append(QLatin1Char(digits[--count]));
        key.append(QLatin1Char(':'));
        key.append(shown.toLower());
    }
    return key;
}

// The first row, read from the list form as a loop holds it (complete rows
// only), whose key values another row before it has too; empty when none
// has. The values are given as the loop holds them, an empty one as ".".
QStringList firstDuplicateRow(const QStringList &list, const QStringList &names, const QStringList &keys)
{
    const int n = names.size();
    QList<int> columns;
    for (const QString &key : keys)
        columns.append(names.lastIndexOf(QRegExp(key, Qt::CaseInsensitive, QRegExp::FixedString)));
    QSet<QString> seen;
    for (int start = n + 1; n > 0 && start + n <= list.size(); start += n) {
        const QString key = rowKey(list, start, columns);
        if (seen.contains(key)) {
            QStringList row;
            for (const int column : qAsConst(columns)) {
                const QString &value = list.at(start + column);
                row.append(value.isEmpty() ? QStringLiteral(".") : value);
            }
            return row;
        }
        seen.insert(key);
    }
    return QStringList();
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
            const QStringList row = firstDuplicateRow(list, names, present);
            if (!row.isEmpty())
                messages += QStringLiteral("<p>Duplicate keys: ") + present.join(QStringLiteral(", ")) +
                            QLatin1Char('(') + row.join(QLatin1Char(',')).toHtmlEscaped() + QStringLiteral(")</p>");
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
