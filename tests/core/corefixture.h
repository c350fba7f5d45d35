#ifndef KESTROW_TESTS_CORE_COREFIXTURE_H
#define KESTROW_TESTS_CORE_COREFIXTURE_H

#include "core/cifcore.h"
#include "dialogs/logform.h"
#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QWidget>

// A text core bound to a document of the given lines, as the main window
// binds it to the CIF pane. The owner widget takes the log window with it.
struct CoreFixture {
    explicit CoreFixture(const QStringList &lines) : CoreFixture(lines.join(QLatin1Char('\n'))) {}
    explicit CoreFixture(const QString &text)
    {
        document.setPlainText(text);
        core.setTextEdit(&document);
    }

    int lineStart(int line) const { return document.findBlockByNumber(line).position(); }
    QString line(int number) const { return document.findBlockByNumber(number).text(); }
    QString text() const { return document.toPlainText(); }
    QString log() const { return core.messageLog->logText(); }

    QWidget owner;
    QTextDocument document;
    cifCore core{&owner};
};

// One row ("fileName") for each CIF of the shared fixtures, or one row of an
// empty name when they are absent, for the test to skip on.
inline void addSharedCifRows()
{
    QTest::addColumn<QString>("fileName");
    const QString dir = testrunner::sharedFixtures(QStringLiteral("cif"));
    if (dir.isEmpty()) {
        QTest::newRow("no shared fixtures") << QString();
        return;
    }
    for (const QString &name : QDir(dir).entryList({"*.cif"}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << QDir(dir).filePath(name);
}

// The bytes of a fixture with its line ends made "\n", as the CIF pane gets
// them; empty when it cannot be read.
inline QByteArray fixtureBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes = file.readAll();
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');
    return bytes;
}

#endif
