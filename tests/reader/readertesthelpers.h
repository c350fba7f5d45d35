#ifndef KESTROW_TESTS_READER_READERTESTHELPERS_H
#define KESTROW_TESTS_READER_READERTESTHELPERS_H

#include "reader/zcifparser.h"
#include "reader/zcifreport.h"

#include "testrunner.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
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

// A case text of the value-form tables: behind the header "data_x" unless
// it brings its own lines before its first block (the CIF 2.0 magic code).
inline QString headed(const QString &text)
{
    return text.startsWith(QLatin1Char('#')) ? text : QStringLiteral("data_x\n") + text;
}

// Lays out the case text with a bare parser for the target version; the
// parser keeps what it read.
inline QString readCase(zCifParser *parser, const QString &text, int targetVersion, QList<zCifReport> *reports)
{
    parser->targetVersion = targetVersion;
    return read(parser, headed(text), reports);
}

// Reads the case text behind the header "data_x" with our test DDL1
// dictionary loaded.
inline QString readChecked(zCifParser *parser, const QString &text, int checkMode, QList<zCifReport> *reports)
{
    parser->loadDictionary(testrunner::ownFixture(QStringLiteral("reader/ddl1.dic")));
    return read(parser, QStringLiteral("data_x\n") + text, reports, checkMode);
}

// Text as CIF text may hold it: printable ASCII and white space.
inline bool onlyCifCharacters(const QString &text)
{
    for (const QChar c : text) {
        if ((c.unicode() < 0x20 || c.unicode() > 0x7E) && !c.isSpace())
            return false;
    }
    return true;
}

// A loop of the two data names _refln_index_h and _refln_index_k.
inline zCifLoop hk(const QStringList &values)
{
    return zCifLoop(QStringList{"2", "_refln_index_h", "_refln_index_k"} + values, QString());
}

inline QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

} // namespace readertest

#endif
