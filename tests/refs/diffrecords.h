#ifndef KESTROW_TESTS_REFS_DIFFRECORDS_H
#define KESTROW_TESTS_REFS_DIFFRECORDS_H

#include "refs/diff.h"

#include <QList>
#include <QString>
#include <QStringList>

// Difference lists written compactly for test tables: records separated by
// "|", each the sign "-", "+" or "=" followed by its text ("=ab|-c|+x").
namespace diffrecords
{

inline QList<Diff> parse(const QString &compact)
{
    QList<Diff> diffs;
    if (compact.isEmpty())
        return diffs;
    for (const QString &record : compact.split(QLatin1Char('|'))) {
        const QChar sign = record.at(0);
        const Operation operation = sign == QLatin1Char('-') ? DELETE : sign == QLatin1Char('+') ? INSERT : EQUAL;
        diffs.append(Diff(operation, record.mid(1).isNull() ? QStringLiteral("") : record.mid(1)));
    }
    return diffs;
}

inline QString show(const QList<Diff> &diffs)
{
    QStringList records;
    for (const Diff &record : diffs) {
        const char *sign = record.operation == DELETE ? "-" : record.operation == INSERT ? "+" : "=";
        records.append(QLatin1String(sign) + record.text);
    }
    return records.join(QLatin1Char('|'));
}

} // namespace diffrecords

#endif
