/*
 * Feeds the bytes of a fixture CIF to two readers, zCifParser on a prepared stream and the text
 * core on the decoded text, and compares what they hold. Block names must agree in content and
 * order first; only then are values looked up in the core under those names and compared with the
 * parser's.
 */
#include "corefixture.h"

#include "common/cifencoding.h"
#include "reader/zcifparser.h"
#include "testrunner.h"

#include <QTest>
#include <QTextStream>

// The text core against the reader on real-world CIFs: both must see the
// same blocks, and the text core must read every plain single item with the
// value the reader read.
class CifCoreFixturesTest : public QObject
{
    Q_OBJECT

private slots:
    void sameBlocksAndValuesAsTheReader_data();
    void sameBlocksAndValuesAsTheReader();
};

void CifCoreFixturesTest::sameBlocksAndValuesAsTheReader_data()
{
    addSharedCifRows();
}

void CifCoreFixturesTest::sameBlocksAndValuesAsTheReader()
{
    QFETCH(QString, fileName);
    if (fileName.isEmpty())
        QSKIP("shared fixtures folder ../shared/fixtures is absent");
    QByteArray bytes = fixtureBytes(fileName);
    QVERIFY(!bytes.isEmpty());

    zCifParser parser(0, QString());
    QTextStream stream(&bytes, QIODevice::ReadOnly);
    CifEncoding::prepareStream(&stream, bytes);
    QList<zCifReport> reports;
    parser.cifStreamToString(&stream, &reports, 0);

    CoreFixture cif(CifEncoding::decode(bytes));
    QStringList readerBlocks;
    for (const zCifBlock &block : qAsConst(parser.blocks)) {
        // The prefix matches in any case and is cut by its length of 5, so data_abc and DATA_abc
        // both give abc.
        if (block.name.startsWith(QLatin1String("data_"), Qt::CaseInsensitive))
            readerBlocks.append(block.name.mid(5));
    }
    QStringList coreBlocks;
    for (const Cifblock &block : cif.core.getDatablocks())
        coreBlocks.append(block.name);
    QCOMPARE(coreBlocks, readerBlocks);

    int compared = 0;
    for (const zCifBlock &block : qAsConst(parser.blocks)) {
        if (!block.name.startsWith(QLatin1String("data_"), Qt::CaseInsensitive))
            continue;
        for (auto item = block.items.cbegin(); item != block.items.cend(); ++item) {
            const zCifData &data = item.value();
            // A key that occurs more than once in a block has no single value to compare, so it is
            // passed over like a looped item.
            if (data.looped || block.items.count(item.key()) != 1)
                continue;
            QString expected = data.value.trimmed();
            // The core gives blanks for the underscores of an undelimited value: a bare a_b is
            // expected as "a b", a quoted one keeps its underscore.
            if (data.delimiter.isEmpty())
                expected.replace(QLatin1Char('_'), QLatin1Char(' '));
            const CifDataItem read = cif.core.getCifData(block.name.mid(5), data.name, QString(), QString(), 1, 1, 1);
            QCOMPARE(read.value, expected);
            ++compared;
        }
    }
    // Keeps the test from passing merely because the filter above let nothing through; zero
    // comparisons are accepted only without data_ blocks.
    QVERIFY(compared > 0 || readerBlocks.isEmpty());
}

KESTROW_TEST(CifCoreFixturesTest)
#include "cifcorefixturestest.moc"
