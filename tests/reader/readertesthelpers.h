#ifndef KESTROW_TESTS_READER_READERTESTHELPERS_H
#define KESTROW_TESTS_READER_READERTESTHELPERS_H

#include "reader/zcifparser.h"
#include "reader/zcifreport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

// Helpers shared by the reader's tests: read a text with a parser, and show
// reports as one compact line each ("3 ERROR _a: message").
namespace readertest {

inline QString read(zCifParser *parser, const QString &text, QList<zCifReport> *reports, int checkMode = 1)
{
    QString source = text;
    QTextStream stream(&source, QIODevice::ReadOnly);
    return parser->cifStreamToString(&stream, reports, checkMode);
}

inline QString line(const zCifReport &report)
{
    return QString::number(report.line) + QLatin1Char(' ') + report.level + QLatin1Char(' ') + report.dataName
           + QStringLiteral(": ") + report.message;
}

inline QStringList lines(const QList<zCifReport> &reports)
{
    QStringList result;
    for (const zCifReport &report : reports)
        result.append(line(report));
    return result;
}

// The reports without the end-of-read summary, which most cases do not
// look at.
inline QStringList lineReports(const QList<zCifReport> &reports)
{
    QStringList result;
    for (const zCifReport &report : reports) {
        if (report.line != -1 || report.level != QLatin1String("INFO"))
            result.append(line(report));
    }
    return result;
}

} // namespace readertest

#endif
