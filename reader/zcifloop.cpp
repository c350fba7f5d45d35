#include "reader/zcifloop.h"

zCifLoop::zCifLoop() : listForm(QStringList{QString()}) {}

zCifLoop::zCifLoop(const QStringList &listForm, const QString &options)
{
    setLoop(listForm, options);
}

void zCifLoop::setLoop(const QStringList &list, const QString &options)
{
    QStringList read = list.isEmpty() ? listForm : list;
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
            columnList[(v - names - 1) % names].append(value);
            row.append(value);
            if (row.size() == names) {
                rowList.append(row);
                row.clear();
            }
        }
        valueList = read.mid(names + 1);
    }
    namesLine = nameList.join(QLatin1Char(' ')) + QLatin1Char(' ');
}

void zCifLoop::setStringOptions(const QString &options)
{
    setLoop(QStringList(), options);
}

void zCifLoop::buildIfEmpty(bool empty)
{
    if (empty)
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
