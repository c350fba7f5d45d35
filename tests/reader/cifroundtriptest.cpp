#include "reader/cif.h"
#include "reader/cif_unicode.h"

#include "readertesthelpers.h"
#include "testrunner.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Load and write back every real-world CIF of the shared fixtures, load
// what was written, and compare: the same blocks, items, loops and values,
// and nothing set aside lost.
class CifRoundTripTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
};

namespace {

// The model of a document as one list of lines, with every text as CIF
// text (a character outside ASCII comes back as its CIF code).
QStringList contents(cif *document)
{
    QStringList lines;
    for (zCifBlock *block : qAsConst(document->blockPointers)) {
        lines.append(QStringLiteral("block ") + CIF_UNICODE::uniToCifText(block->name));
        QStringList keys = block->items.uniqueKeys();
        for (const QString &key : qAsConst(keys)) {
            for (const zCifData &item : block->items.values(key)) {
                lines.append(item.looped ? QStringLiteral("looped ") + key
                                         : CIF_UNICODE::uniToCifText(item.name) + QLatin1Char(' ') + item.delimiter
                                               + CIF_UNICODE::uniToCifText(item.value) + item.delimiter);
            }
        }
        for (zCifLoop &loop : block->loops)
            lines.append(QStringLiteral("loop ")
                         + CIF_UNICODE::uniToCifText(loop.datanames().join(' ') + " | " + loop.values().join(" | ")));
    }
    return lines;
}

} // namespace

void CifRoundTripTest::roundTrip_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("untagged");
    const QString folder = testrunner::sharedFixtures(QStringLiteral("cif"));
    if (folder.isEmpty()) {
        QTest::newRow("shared fixtures absent") << QString() << true;
        return;
    }
    const QDir dir(folder);
    for (const QString &name : dir.entryList({"*.cif"}, QDir::Files, QDir::Name)) {
        QTest::newRow(qPrintable(name + QStringLiteral(" as loaded"))) << dir.filePath(name) << true;
        QTest::newRow(qPrintable(name + QStringLiteral(" rebuilt"))) << dir.filePath(name) << false;
    }
}

void CifRoundTripTest::roundTrip()
{
    QFETCH(QString, path);
    QFETCH(bool, untagged);
    if (path.isEmpty())
        QSKIP("shared fixtures folder ../shared/fixtures is absent");

    // Reader mode 0: without dictionaries no value checker rewrites a value
    // in the model only.
    cif first;
    first.clearOnloadCacheList();
    QVERIFY(first.loadCif(path, 0, untagged));
    const QString written = first.rawCif();
    QVERIFY(readertest::onlyCifCharacters(written));

    QTemporaryDir dir;
    const QString copy = readertest::writeFile(dir, "written.cif", written.toUtf8());
    cif second;
    second.clearOnloadCacheList();
    QVERIFY(second.loadCif(copy, 0, true));
    QCOMPARE(contents(&second), contents(&first));
    if (untagged)
        QCOMPARE(second.rawCif(), written);

    // The bulky values that the reader sets aside are written back in place.
    cif setAside;
    QVERIFY(setAside.loadCif(path, 0, untagged));
    QCOMPARE(setAside.rawCif(), written);
}

KESTROW_TEST(CifRoundTripTest)
#include "cifroundtriptest.moc"
