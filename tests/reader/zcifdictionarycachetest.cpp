/*
 * Exercises the dictionary cache both directly, through its static write, read and stamp
 * functions, and from outside, through zCifParser::loadDictionary. Before a test runs, init makes
 * a fresh temporary folder, names a cache folder inside it and writes a small DDL1 dictionary. The
 * cache folder is a setting shared by the whole process, so tests switch the cache on and off with
 * setFolder, and cleanup clears it again. Tests that go through the parser compare its tables as
 * text, or look at one range limit that tells which source the definitions came from.
 */
#include "reader/zcifdictionarycache.h"
#include "reader/zcifparser.h"

#include "readertesthelpers.h"
#include "testrunner.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The dictionary cache: what is kept comes back only for the very
// dictionary it was made from, a damaged or foreign cache is never read,
// and the reader's tables are the same whether a dictionary was read or
// taken from the cache.
class ZCifDictionaryCacheTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keptContentComesBack();
    void neverTrusted_data();
    void neverTrusted();
    void noFolderKeepsNothing();
    void fileStampIsTheStampOfItsText_data();
    void fileStampIsTheStampOfItsText();
    void readerTablesAreTheSame_data();
    void readerTablesAreTheSame();
    void readerUsesOnlyAMatchingCache();
    void unwritableCacheStillReads();
    void dictionaryLeavesTheBlocksAlone();

private:
    // Made by init and deleted by cleanup, so a cache left by one test or data row can't answer in
    // the next.
    QTemporaryDir *dir = nullptr;
    QString dictionary;
};

namespace
{

// The range 0:10 serves as a probe: tests swap its upper limit for another two-digit number, which
// keeps the size of the text the same.
const QByteArray ddl1Text = "data_a\n_name '_test_a'\n_type numb\n_enumeration_range 0:10\n"
                            "data_b\n_name '_test_b'\n_type char\nloop_ _enumeration yes no\n";

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file closes when the function returns, so the bytes are written out before the caller sets
// the file's time or loads it. A failing QVERIFY leaves only this helper: the failure is recorded,
// but the calling test goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The tables as one comparable text, entries in the order a lookup finds
// them.
QStringList tables(const zCifParser &parser)
{
    QStringList lines;
    // The keys are held in a variable because qAsConst doesn't accept a temporary.
    QStringList keys = parser.dictionary.uniqueKeys();
    for (const QString &key : qAsConst(keys)) {
        for (const pDicData &entry : parser.dictionary.values(key))
            lines << QStringList{key, entry.name, entry.type, entry.enumeration.join('|'), entry.min, entry.max,
                                 entry.definition}
                         .join('\t');
    }
    keys = parser.aliases.uniqueKeys();
    for (const QString &key : qAsConst(keys))
        lines << key + " -> " + parser.aliases.values(key).join('|');
    return lines;
}

} // namespace

// Runs before each test function and each data row. The folder has to be set before a test takes a
// stamp, since without a folder stamps come out empty.
void ZCifDictionaryCacheTest::init()
{
    dir = new QTemporaryDir;
    ZCifDictionaryCache::setFolder(dir->filePath("cache"));
    dictionary = readertest::writeFile(*dir, "cif_test.dic", ddl1Text);
}

// Runs after a failed test too. Deleting the QTemporaryDir removes the dictionaries and cache
// files in it.
void ZCifDictionaryCacheTest::cleanup()
{
    ZCifDictionaryCache::setFolder(QString());
    delete dir;
    dir = nullptr;
}

void ZCifDictionaryCacheTest::keptContentComesBack()
{
    const auto stamp = ZCifDictionaryCache::stampOf(dictionary, ddl1Text);
    QVERIFY(ZCifDictionaryCache::write("test", stamp, "what was made"));
    QVERIFY(QFileInfo(ZCifDictionaryCache::fileFor("test", dictionary)).path() == dir->filePath("cache"));
    QByteArray content;
    QVERIFY(ZCifDictionaryCache::read("test", stamp, &content));
    QCOMPARE(content, QByteArray("what was made"));
    // The use is part of the key: the same stamp under another use finds nothing.
    QVERIFY(!ZCifDictionaryCache::read("another use", stamp, &content));
}

// The first three rows change the dictionary and leave the cache as written; the other four damage
// the cache and leave the dictionary.
void ZCifDictionaryCacheTest::neverTrusted_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("another dictionary, same size and time") << "content";
    QTest::newRow("dictionary changed in size") << "size";
    QTest::newRow("dictionary touched") << "time";
    QTest::newRow("cache cut short") << "truncated";
    QTest::newRow("cache content damaged") << "flipped";
    QTest::newRow("cache of another format") << "format";
    QTest::newRow("not a cache at all") << "garbage";
}

void ZCifDictionaryCacheTest::neverTrusted()
{
    QFETCH(QString, damage);
    // Taken before the files are rewritten so that it can be put back; otherwise every row would
    // differ in time as well and might be refused for that alone.
    const QDateTime written = QFileInfo(dictionary).lastModified();
    const auto stamp = ZCifDictionaryCache::stampOf(dictionary, ddl1Text);
    // With 1000 bytes of content, the middle byte of the file lies in the content as long as the
    // store adds fewer bytes than that around it.
    QVERIFY(ZCifDictionaryCache::write("test", stamp, QByteArray(1000, 'k')));
    const QString cacheFile = ZCifDictionaryCache::fileFor("test", dictionary);
    QByteArray cache = fileBytes(cacheFile);
    QByteArray text = ddl1Text;
    if (damage == "content") {
        // Same length as before, so neither size nor time gives the change away, only the text.
        text.replace("0:10", "0:99");
    } else if (damage == "size") {
        text += "\n";
    } else if (damage == "truncated") {
        cache.chop(40);
    } else if (damage == "flipped") {
        // Flipping the lowest bit keeps the length; a 'k' (0x6B) becomes a 'j' (0x6A).
        cache[cache.size() / 2] = cache.at(cache.size() / 2) ^ 1;
    } else if (damage == "format") {
        // The format number follows the store's first line.
        const int at = cache.indexOf('\n') + 1;
        cache[at + 3] = cache.at(at + 3) + 1;
    } else if (damage == "garbage") {
        cache = "KESTROW DICTIONARY CACHE\nnothing of the kind";
    }
    writeBytes(cacheFile, cache);
    writeBytes(dictionary, text);
    // The time is set after the last write, because writing changes it. Only the "time" row ends
    // up 60 seconds later than the stamp kept in the cache.
    QFile touched(dictionary);
    QVERIFY(touched.open(QIODevice::ReadWrite));
    QVERIFY(touched.setFileTime(damage == "time" ? written.addSecs(60) : written, QFileDevice::FileModificationTime));
    touched.close();

    QByteArray content;
    QVERIFY(!ZCifDictionaryCache::read("test", ZCifDictionaryCache::stampOf(dictionary, text), &content));
}

void ZCifDictionaryCacheTest::fileStampIsTheStampOfItsText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("line feeds") << ddl1Text;
    QTest::newRow("CR LF and a stray CR") << QByteArray(ddl1Text).replace("\n", "\r\n").replace("numb", "nu\rmb");
    // Longer than the piece the file is read in, with CRs on both sides of
    // the piece's end.
    QByteArray large;
    while (large.size() < 200000)
        large += QByteArray(ddl1Text).replace("\n", "\r\n");
    QTest::newRow("several pieces") << large;
    // An empty file still needs a stamp that isn't empty, because an empty stamp is what a
    // switched-off cache gives.
    QTest::newRow("empty") << QByteArray();
}

void ZCifDictionaryCacheTest::fileStampIsTheStampOfItsText()
{
    // Stamping the file as it is read piece by piece gives what stamping
    // its text without carriage returns gives, so that a cache made either
    // way answers the other.
    QFETCH(QByteArray, bytes);
    writeBytes(dictionary, bytes);
    ZCifDictionaryCache::Stamp stamp;
    QString error;
    QVERIFY(ZCifDictionaryCache::stampOfFile(dictionary, &stamp, &error));
    QVERIFY(!stamp.isEmpty());
    QVERIFY(stamp == ZCifDictionaryCache::stampOf(dictionary, QByteArray(bytes).replace("\r", "")));
    // The file on disk is the same for both stamps, so the difference has to come from the text
    // handed in.
    QVERIFY(!(stamp == ZCifDictionaryCache::stampOf(dictionary, bytes + "x")));

    QVERIFY(!ZCifDictionaryCache::stampOfFile(dir->filePath("missing.dic"), &stamp, &error));
    QVERIFY(!error.isEmpty());
}

// An empty folder name switches the cache off: write and read refuse, while loading still works
// from the dictionary file itself.
void ZCifDictionaryCacheTest::noFolderKeepsNothing()
{
    ZCifDictionaryCache::setFolder(QString());
    const auto stamp = ZCifDictionaryCache::stampOf(dictionary, ddl1Text);
    QVERIFY(stamp.isEmpty());
    QVERIFY(!ZCifDictionaryCache::write("test", stamp, "x"));
    QByteArray content;
    QVERIFY(!ZCifDictionaryCache::read("test", stamp, &content));
    zCifParser parser(0, QString());
    QVERIFY(parser.loadDictionary(dictionary));
    QCOMPARE(parser.dictionary.value("_test_a").max, QStringLiteral("10"));
    QVERIFY(!QFileInfo::exists(dir->filePath("cache")));
}

void ZCifDictionaryCacheTest::readerTablesAreTheSame_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("DDL1") << testrunner::ownFixture("reader/ddl1.dic");
    QTest::newRow("DDL2 with aliases") << testrunner::ownFixture("reader/ddl2.dic");
    QTest::newRow("the program's core dictionary")
        << QCoreApplication::applicationDirPath() + "/dic/cif_core.dic";
    const QString pdbx = QCoreApplication::applicationDirPath() + "/dic/cif_pdbx.dic";
    if (QFile::exists(pdbx))
        QTest::newRow("the macromolecular dictionary") << pdbx;
}

// Compares two pairs of parsers. The parsers read and both load with the cache off; intoCache
// reads the dictionary and leaves a cache file, which fromCache then finds.
void ZCifDictionaryCacheTest::readerTablesAreTheSame()
{
    QFETCH(QString, path);
    ZCifDictionaryCache::setFolder(QString());
    zCifParser read(0, QString());
    QVERIFY(read.loadDictionary(path));
    ZCifDictionaryCache::setFolder(dir->filePath("cache"));
    zCifParser intoCache(0, QString());
    QVERIFY(intoCache.loadDictionary(path));
    // The use must be spelled exactly as zCifParser spells it. That the file exists shows that
    // fromCache has something to take.
    QVERIFY(QFileInfo::exists(ZCifDictionaryCache::fileFor("reader definitions, target version 1", path)));
    // Added to what the tables held, as a second dictionary is.
    zCifParser fromCache(0, QString());
    QVERIFY(fromCache.loadDictionary(dictionary));
    QVERIFY(fromCache.loadDictionary(path));
    zCifParser both(0, QString());
    ZCifDictionaryCache::setFolder(QString());
    QVERIFY(both.loadDictionary(dictionary));
    // Same files in the same order as fromCache, since the order of loading decides which entry of
    // a name comes first.
    QVERIFY(both.loadDictionary(path));
    QCOMPARE(tables(intoCache), tables(read));
    QCOMPARE(tables(fromCache), tables(both));
}

void ZCifDictionaryCacheTest::readerUsesOnlyAMatchingCache()
{
    // A cache that matches is what the reader takes: the content kept for
    // another dictionary, put in this one's cache, is believed...
    const QString kind = "reader definitions, target version 1";
    QByteArray otherText = ddl1Text;
    otherText.replace("0:10", "0:15");
    const QString other = readertest::writeFile(*dir, "cif_other.dic", otherText);
    zCifParser first(0, QString());
    QVERIFY(first.loadDictionary(other));
    QByteArray content;
    QVERIFY(ZCifDictionaryCache::read(kind, ZCifDictionaryCache::stampOf(other, otherText), &content));
    // Content made from 0:15 is stored under the stamp of the text with 0:10. A limit of 15 then
    // proves that the cache was used, as reading the file would give 10.
    QVERIFY(ZCifDictionaryCache::write(kind, ZCifDictionaryCache::stampOf(dictionary, ddl1Text), content));
    zCifParser second(0, QString());
    QVERIFY(second.loadDictionary(dictionary));
    QCOMPARE(second.dictionary.value("_test_a").max, QStringLiteral("15"));

    // ...and one for another text never is.
    QByteArray text = ddl1Text;
    text.replace("0:10", "0:20");
    writeBytes(dictionary, text);
    // The planted cache would give 15 again; 20 can only come from reading the changed file.
    zCifParser third(0, QString());
    QVERIFY(third.loadDictionary(dictionary));
    QCOMPARE(third.dictionary.value("_test_a").max, QStringLiteral("20"));
}

// A cache that can't be kept must not show to the caller: loadDictionary still returns true and
// fills the tables.
void ZCifDictionaryCacheTest::unwritableCacheStillReads()
{
    // A file where the cache folder should be: nothing can be kept there.
    writeBytes(dir->filePath("cache"), "in the way");
    zCifParser parser(0, QString());
    QVERIFY(parser.loadDictionary(dictionary));
    QCOMPARE(parser.dictionary.value("_test_b").enumeration, (QStringList{"yes", "no"}));
    zCifParser again(0, QString());
    QVERIFY(again.loadDictionary(dictionary));
    QCOMPARE(tables(again), tables(parser));

    // A user folder that is gone is not made again for its cache.
    ZCifDictionaryCache::setFolder(dir->filePath("gone/cache"));
    zCifParser third(0, QString());
    QVERIFY(third.loadDictionary(dictionary));
    QCOMPARE(tables(third), tables(parser));
    QVERIFY(!QFileInfo::exists(dir->filePath("gone")));
}

// Round 0 reads the dictionary and leaves a cache, round 1 finds it. Each round has its own
// parser, so nothing but the cache passes between them.
void ZCifDictionaryCacheTest::dictionaryLeavesTheBlocksAlone()
{
    // A dictionary loaded after a read, from the cache or not, leaves what
    // was read in place.
    for (int round = 0; round < 2; ++round) {
        zCifParser parser(0, QString());
        QList<zCifReport> reports;
        readertest::read(&parser, "data_x\n_cell_length_a 5\n", &reports);
        QVERIFY(parser.loadDictionary(dictionary));
        // The dictionary has data blocks of its own, data_a and data_b; neither may appear beside
        // data_x or in its place.
        QCOMPARE(parser.blocks.size(), 1);
        QCOMPARE(parser.blocks.first().name, QStringLiteral("data_x"));
    }
}

KESTROW_TEST(ZCifDictionaryCacheTest)
#include "zcifdictionarycachetest.moc"
