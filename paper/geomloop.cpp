/*
 * Turns a flat list of count, names and values into rows whose positions are the caller's fields,
 * whatever order the loop's columns had. The reader asks a lookup function for the field of each
 * name; two factories build such functions from a list of names. Small helpers then interpret
 * symmetry codes and publication flags.
 */
#include "paper/geomloop.h"

#include <QHash>

namespace geomLoop
{

namespace
{

// The returned function keeps its own index, so it may outlive names. A name listed twice yields
// its last position.
std::function<int(const QString &)> nameIndex(const QStringList &names, bool anyCase)
{
    QHash<QString, int> index;
    for (int i = 0; i < names.size(); ++i)
        index.insert(anyCase ? names.at(i).toLower() : names.at(i), i);
    return [index, anyCase](const QString &name) { return index.value(anyCase ? name.toLower() : name, -1); };
}

} // namespace

Rows read(const QStringList &loop, int fieldCount, const std::function<int(const QString &)> &fieldOf, Values values)
{
    Rows result;
    // Sized before the early returns, so callers can look up a field even when nothing was read.
    result.present = QVector<bool>(fieldCount, false);
    if (loop.isEmpty())
        return result;
    bool ok = false;
    const int names = loop.at(0).trimmed().toInt(&ok);
    // More entries than names are required, which keeps the name lookups below inside the list. A
    // loop with names but no values passes: it gives no rows, yet present is filled.
    if (!ok || names <= 0 || loop.size() <= names)
        return result;

    QVector<int> fieldOfColumn(names, -1);
    QVector<int> columnOfField(fieldCount, -1);
    for (int column = 0; column < names; ++column) {
        const int field = fieldOf(loop.at(column + 1).trimmed());
        if (field < 0 || field >= fieldCount)
            continue;
        if (columnOfField.at(field) >= 0)
            fieldOfColumn[columnOfField.at(field)] = -1;
        columnOfField[field] = column;
        fieldOfColumn[column] = field;
        result.present[field] = true;
    }

    const int valueCount = loop.size() - 1 - names;
    // Integer division drops the short last row: two names and five values give two rows.
    const int rowCount = valueCount / names;
    const bool trimmed = values == Values::Trimmed;
    const QString inapplicable = QStringLiteral(".");
    // Each row is filled where it stands in the list of rows: a large loop
    // holds tens of thousands of them.
    result.rows.reserve(rowCount);
    for (int row = 0; row < rowCount; ++row) {
        result.rows.append(QStringList());
        QStringList &fields = result.rows.last();
        fields.reserve(fieldCount);
        // Skips the count, the names and the earlier rows: with two names, row 1 starts at entry
        // 5.
        const int first = 1 + names + row * names;
        for (int field = 0; field < fieldCount; ++field) {
            const int column = columnOfField.at(field);
            if (column < 0) {
                fields.append(QString());
                continue;
            }
            // A value as listed is shared with the list, without a copy on the way.
            const QString &value = loop.at(first + column);
            if (trimmed)
                fields.append(value.trimmed());
            else
                fields.append(value.isEmpty() ? inapplicable : value);
        }
    }
    return result;
}

std::function<int(const QString &)> exactNames(const QStringList &names)
{
    return nameIndex(names, false);
}

std::function<int(const QString &)> namesInAnyCase(const QStringList &names)
{
    return nameIndex(names, true);
}

QString symmetryCodeAsRead(const QString &value)
{
    return value.simplified().replace(QLatin1Char(' '), QLatin1Char('_'));
}

bool published(const QString &flag, const QString &mode)
{
    return flag.toUpper().startsWith(QLatin1Char('Y')) || mode == QLatin1String("sup");
}

// Stricter than published: a flag such as "yet" is listed but not shaded, since the whole flag has
// to be "y" or "yes" in either case.
bool shaded(const QString &flag, const QString &mode)
{
    const QString upper = flag.toUpper();
    return mode == QLatin1String("sup") && (upper == QLatin1String("Y") || upper == QLatin1String("YES"));
}

} // namespace geomLoop
