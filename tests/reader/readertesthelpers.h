#ifndef KESTROW_TESTS_READER_READERTESTHELPERS_H
#define KESTROW_TESTS_READER_READERTESTHELPERS_H

#include "reader/cif.h"
#include "reader/zcif.h"
#include "reader/zcifparser.h"
#include "reader/zcifreport.h"

#include "testrunner.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>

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

// A "path" row for every CIF 2.0 file of the shared fixtures, or one row
// with an empty path when they are absent.
inline void addCif2FixtureRows()
{
    QTest::addColumn<QString>("path");
    const QString folder = testrunner::sharedFixtures(QStringLiteral("cif2"));
    if (folder.isEmpty()) {
        QTest::newRow("shared fixtures absent") << QString();
        return;
    }
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.cif")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

// The items of a CIF file as a CIF 2.0 reader takes them, one line each, in
// a set per block ("block name" + "\n" + the line): every single item and
// every loop row. A value whose text begins with a bracket is the list or
// table it reads as, given by its structure (brackets, members, keys and
// colons, without the white space and comments between them); any other
// value is its text. The file is read by our reader in its own forms, with
// no dictionary and nothing set aside.
inline QSet<QString> cif2Items(const QString &path)
{
    cif document;
    document.targetVersion = 0;
    document.clearOnloadCacheList();
    if (!document.loadCif(path, 0, true))
        return {QStringLiteral("cannot read ") + path};
    zCifParser compounds(0, QString());
    compounds.cifVersion = 2;
    compounds.targetVersion = 0;
    const auto shown = [&compounds](const QString &value) {
        const QString start = value.trimmed();
        if (!start.startsWith(QLatin1Char('[')) && !start.startsWith(QLatin1Char('{')))
            return QStringLiteral("text ") + value;
        QString first = value.section(QLatin1Char('\n'), 0, 0);
        QString rest = value.section(QLatin1Char('\n'), 1);
        QTextStream stream(&rest, QIODevice::ReadOnly);
        int length = 0;
        int line = 0;
        QList<zCifReport> reports;
        QStringList tokens =
            compounds.getCompoundItemValue(&stream, &first, &length, &line, &reports, 0, QString(), QString());
        const QList<QPair<QString, QString>> markers = {{ZCIF::tag_list_start, "["}, {ZCIF::tag_list_end, "]"},
                                                         {ZCIF::tag_table_start, "{"}, {ZCIF::tag_table_end, "}"},
                                                         {ZCIF::tag_colon, ":"}};
        for (QString &token : tokens) {
            for (const auto &marker : markers) {
                if (token == marker.first)
                    token = marker.second;
            }
        }
        return QStringLiteral("compound ") + tokens.join(QLatin1Char(' '));
    };
    QSet<QString> items;
    for (zCifBlock *block : qAsConst(document.blockPointers)) {
        const QString name = block->name + QLatin1Char('\n');
        for (const zCifData &item : block->items) {
            if (!item.looped)
                items.insert(name + item.name.toLower() + QStringLiteral(" = ") + shown(item.value));
        }
        for (zCifLoop &loop : block->loops) {
            const QString names = loop.datanames().join(QLatin1Char(' ')) + QStringLiteral(" = ");
            for (const QStringList &row : loop.rows()) {
                QStringList values;
                for (const QString &value : row)
                    values.append(shown(value));
                items.insert(name + names + values.join(QStringLiteral(" | ")));
            }
        }
    }
    return items;
}

// The first of the lines, in their order, that is not in the set, or empty.
inline QString firstMissing(const QSet<QString> &lines, const QSet<QString> &in)
{
    QStringList sorted = lines.values();
    std::sort(sorted.begin(), sorted.end());
    for (const QString &line : qAsConst(sorted)) {
        if (!in.contains(line))
            return line;
    }
    return QString();
}

} // namespace readertest

#endif
