/*
 * Unpacks a list form into names, columns, rows and a flat list of values, and answers queries and
 * row edits from these. setLoop does the unpacking, and the other methods reach it through
 * buildIfEmpty before they look at the lists. Filtering, replacing and row edits are handed to a
 * CifLoop filled from the current lists; edits are copied back from it, while derived loops go
 * through listOf and the constructor.
 */
#include "reader/zcifloop.h"

#include "common/cifloop.h"

namespace {

QStringList listOf(const QStringList &names, const QList<QStringList> &rows)
{
    QStringList list{QString::number(names.size())};
    list += names;
    for (const QStringList &row : rows)
        list += row;
    return list;
}

} // namespace

// The loop does not count as built yet, so a list form assigned to listForm later is read on the
// first query.
zCifLoop::zCifLoop() : listForm(QStringList{QString()}) {}

zCifLoop::zCifLoop(const QStringList &listForm, const QString &options)
{
    setLoop(listForm, options);
}

void zCifLoop::setLoop(const QStringList &list, const QString &options)
{
    // The replacements below are made in a copy, so listForm keeps its ".", "?" and empty values
    // and can be read again with another option.
    QStringList read = list.isEmpty() ? listForm.toStringList() : list;
    if (!list.isEmpty())
        listForm = list;

    valueList.clear();
    columnList.clear();
    rowList.clear();
    nameList.clear();
    nameIndex.clear();

    const bool noDots = options == QLatin1String("nodots");
    if (noDots) {
        for (QString &entry : read) {
            if (entry == QLatin1String(".") || entry == QLatin1String("?"))
                entry.clear();
        }
    }

    bool isNumber = false;
    const int count = read.isEmpty() ? 0 : qMax(0, read.first().toInt(&isNumber));
    // The stated count may exceed what follows: "5" before three entries gives three names and no
    // values. A first entry that is not a number gives no names.
    const int names = isNumber ? qMin(count, read.size() - 1) : 0;
    for (int k = 1; k <= names; ++k) {
        const QString name = read.at(k).toLower();
        nameList.append(name);
        columnList.append(QStringList());
        nameIndex.insert(name, k - 1);
    }

    if (names > 0) {
        QStringList row;
        for (int v = names + 1; v < read.size(); ++v) {
            QString &value = read[v];
            if (value.isEmpty() && !noDots)
                value = QStringLiteral(".");
            // Two names and five values give columns of three and two values and two rows; the
            // fifth value is in no row.
            columnList[(v - names - 1) % names].append(value);
            row.append(value);
            if (row.size() == names) {
                rowList.append(row);
                row.clear();
            }
        }
        // Taken after the loop, so that it holds the "." put in for empty values.
        valueList = read.mid(names + 1);
    }
    namesLine = nameList.join(QLatin1Char(' ')) + QLatin1Char(' ');
    built = true;
}

void zCifLoop::setStringOptions(const QString &options)
{
    setLoop(QStringList(), options);
}

void zCifLoop::buildIfEmpty(bool empty)
{
    if (empty && !built)
        setLoop(QStringList(), QString());
}

QStringList zCifLoop::datanames()
{
    buildIfEmpty(nameList.isEmpty());
    return nameList;
}

QList<QStringList> zCifLoop::rows()
{
    buildIfEmpty(rowList.isEmpty());
    return rowList;
}

QList<QStringList> zCifLoop::columns()
{
    buildIfEmpty(columnList.isEmpty());
    return columnList;
}

QStringList zCifLoop::values()
{
    buildIfEmpty(valueList.isEmpty());
    return valueList;
}

QStringList zCifLoop::getValues(const QString &dataName)
{
    buildIfEmpty(rowList.isEmpty());
    const auto column = nameIndex.constFind(dataName.toLower());
    if (column == nameIndex.constEnd())
        return QStringList();
    return columnList.at(column.value());
}

bool zCifLoop::holdsName(const QString &name) const
{
    // The blank on each side makes this a match of whole names; the one added in front of the line
    // serves the first name.
    return (QLatin1Char(' ') + namesLine).contains(QLatin1Char(' ') + name + QLatin1Char(' '));
}

QStringList zCifLoop::getUniqueValues(const QString &dataName)
{
    buildIfEmpty(rowList.isEmpty());
    return rowOperations().getUniqueValues(dataName);
}

QList<QStringList> zCifLoop::getRows(const QStringList &names, const QStringList &filterValues, const int &mode)
{
    buildIfEmpty(rowList.isEmpty());
    return rowOperations().getRows(names, filterValues, mode);
}

zCifLoop zCifLoop::loopFromLoop(const QStringList &names)
{
    // A name this loop lacks gives "" in each row, which becomes "." because the new loop is built
    // without "nodots".
    return zCifLoop(listOf(names, getRows(names, QStringList(), 0)), QString());
}

zCifLoop zCifLoop::addLoop(const zCifLoop &other)
{
    buildIfEmpty(rowList.isEmpty());
    // A copy, because datanames() may build the loop and other is const.
    zCifLoop second = other;
    QStringList names = nameList;
    for (const QString &name : second.datanames()) {
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name.toLower());
    }
    const zCifLoop first = loopFromLoop(names);
    // Names _a _b joined with _b _c give _a _b _c: a first row "1 2" becomes "1 2 .", and a second
    // loop's row "3 4" becomes ". 3 4".
    return zCifLoop(listOf(first.nameList, first.rowList + second.loopFromLoop(names).rowList), QString());
}

zCifLoop zCifLoop::replaceInRows(const QStringList &matchNames, const QStringList &matchValues,
                                 const QStringList &setNames, const QStringList &setValues, bool *replaced, int mode)
{
    buildIfEmpty(rowList.isEmpty());
    *replaced = false;
    if (matchNames.size() != matchValues.size() || setNames.size() != setValues.size())
        return *this;
    const CifLoop result = rowOperations().replaceInRows(matchNames, matchValues, setNames, setValues, replaced, mode);
    return zCifLoop(listOf(nameList, result.rows), QString());
}

void zCifLoop::addRow(const int &position, const QString &value, const QHash<QString, QString> *defaults)
{
    buildIfEmpty(rowList.isEmpty());
    CifLoop edited = rowOperations();
    edited.addRow(position, value, defaults);
    takeRows(edited);
}

void zCifLoop::deleteRow(const int &row)
{
    buildIfEmpty(rowList.isEmpty());
    CifLoop edited = rowOperations();
    edited.deleteRow(row);
    takeRows(edited);
}

void zCifLoop::moveRow(const int &from, const int &to)
{
    buildIfEmpty(rowList.isEmpty());
    CifLoop edited = rowOperations();
    edited.moveRow(from, to);
    takeRows(edited);
}

// The row operations are those of the program's loop value type, which
// shares this loop's lists (no copy is made until one side changes).
CifLoop zCifLoop::rowOperations() const
{
    // The lists are taken as they stand; a const method cannot build the loop, so the callers do
    // that first.
    CifLoop loop;
    loop.columnIndex = nameIndex;
    loop.datanames = nameList;
    loop.values = valueList;
    loop.columns = columnList;
    loop.rows = rowList;
    return loop;
}

void zCifLoop::takeRows(const CifLoop &edited)
{
    // The names, their index and listForm stay as they were, so a later setLoop with an empty list
    // brings back the rows from before the edits.
    rowList = edited.rows;
    valueList = edited.values;
    columnList = edited.columns;
}
