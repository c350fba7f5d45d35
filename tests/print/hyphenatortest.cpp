/*
 * Writes small pattern files into a temporary folder, loads them through RFC_3066::Language and
 * Hyphenate::Hyphenator, and compares the word that comes back, its breaks marked by the given
 * text, with the expected one. A language tag chooses the pattern file by name, so the tests cover
 * both halves: what the digits of the patterns do, and the way from a tag to a file. Qt Test runs
 * a function ending in _data first and then its partner once for each row.
 */
#include "print/hyphenator.h"

#include "testrunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

// The pattern hyphenator and its language tags, on small pattern files.
class HyphenatorTest : public QObject
{
    Q_OBJECT

private slots:
    void hyphenate_data();
    void hyphenate();
    void patternFileByTag();
    void badTags_data();
    void badTags();
    void englishPatterns();
};

namespace
{

// QVERIFY returns from this helper alone, so after a failed open the test counts as failed but its
// caller runs on. The bytes reach the disk when the QFile leaves scope, before the caller reads
// them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

void HyphenatorTest::hyphenate_data()
{
    QTest::addColumn<QByteArray>("patterns");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");
    // The first line of the file gives the least letters before and after a break, the next lines
    // the patterns. The odd 1 in a1b allows a break between a and b, so xaby becomes xa-by.
    QTest::newRow("one break") << QByteArray("1 1\na1b\n") << "xaby" << "xa-by";
    QTest::newRow("empty word") << QByteArray("1 1\na1b\n") << "" << "";
    QTest::newRow("even value is no break") << QByteArray("1 1\na2b\n") << "xaby" << "xaby";
    QTest::newRow("last value wins") << QByteArray("1 1\na1b\na3b\n") << "xaby" << "xa-by";
    // Both patterns match around the same place, with the values 1 and 2. The higher one counts,
    // and as 2 is even the word stays whole.
    QTest::newRow("higher even value hides an odd one") << QByteArray("1 1\na1b\nxa2b\n") << "xaby" << "xaby";
    // leftmin 2, rightmin 3: no break after the first letter or before the last two.
    QTest::newRow("minimum lengths") << QByteArray("2 3\n1b1c1d1e1f\n") << "abcdef" << "ab-c-def";
    // The dot ties the pattern to the edge of the word: .a1 breaks after an a that begins it.
    QTest::newRow("word boundary") << QByteArray("1 1\n.a1\n") << "abc" << "a-bc";
    QTest::newRow("digits only adds nothing") << QByteArray("1 1\n5\na1b\n") << "xaby" << "xa-by";
    QTest::newRow("letters instead of minimums") << QByteArray("a1b\n") << "xaby" << "xaby";
    QTest::newRow("no case folding") << QByteArray("1 1\na1b\n") << "XABY" << "XABY";
    // A two-byte character is one character and never split.
    QTest::newRow("utf-8") << QByteArray("1 1\n\xc3\xa9" "1b\n") << QString::fromUtf8("x\xc3\xa9" "by")
                           << QString::fromUtf8("x\xc3\xa9-by");
}

void HyphenatorTest::hyphenate()
{
    QFETCH(QByteArray, patterns);
    QFETCH(QString, word);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    // The file is named by the bare tag, without an extension, as the lookup expects.
    writeFile(dir.path() + QStringLiteral("/en"), patterns);
    const Hyphenate::Hyphenator hyphenator(RFC_3066::Language("en"), (dir.path() + QLatin1Char('/')).toStdString());
    QCOMPARE(QString::fromStdString(hyphenator.hyphenate(word.toStdString(), "-")), expected);
}

void HyphenatorTest::patternFileByTag()
{
    QTemporaryDir dir;
    const std::string prefix = (dir.path() + QLatin1Char('/')).toStdString();
    const RFC_3066::Language british("EN-gb-x1");
    // The tag is kept in lower case. The number bounds the subtags joined to the primary one: 0
    // leaves en, while 9 is more than there are and gives both.
    QCOMPARE(QString::fromStdString(british.concat(0, "_")), QStringLiteral("en"));
    QCOMPARE(QString::fromStdString(british.concat(9, "-")), QStringLiteral("en-gb-x1"));
    QVERIFY(british == RFC_3066::Language("en"));
    QVERIFY(RFC_3066::Language("de") < RFC_3066::Language("en-gb"));
    QVERIFY(!(RFC_3066::Language("en") < RFC_3066::Language("en-gb")));
    try {
        // The folder must still be empty here, so this check has to come before the first pattern
        // file is written.
        british.find_suitable_file(prefix);
        QFAIL("no pattern file should be found");
    } catch (const std::domain_error &error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral("libhyphenate: No suitable hyphenation file for language en-gb-x1 found in ") +
                     dir.path() + QLatin1Char('/'));
    }
    writeFile(dir.path() + QStringLiteral("/en"), "1 1\na1b\n");
    // There is no en-gb file yet, so the lookup drops the subtag and takes en.
    QCOMPARE(QString::fromStdString(RFC_3066::Language("en-gb").find_suitable_file(prefix)), dir.path() + "/en");
    writeFile(dir.path() + QStringLiteral("/en-gb"), "1 1\n");
    // Now en and en-gb both exist, and en-gb-x1 takes the longer name that has a file.
    QCOMPARE(QString::fromStdString(british.find_suitable_file(prefix)), dir.path() + "/en-gb");

    // The directory may come from the environment.
    qputenv("LIBHYPHENATE_PATH", dir.path().toLocal8Bit());
    const Hyphenate::Hyphenator fromEnvironment{RFC_3066::Language("en")};
    qunsetenv("LIBHYPHENATE_PATH");
    QCOMPARE(QString::fromStdString(fromEnvironment.hyphenate("xaby", "&shy;")), QStringLiteral("xa&shy;by"));
}

void HyphenatorTest::badTags_data()
{
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<QString>("message");
    const QString letters = QStringLiteral("RFC 3066 tags must contain only letters, spaces and dashes.");
    QTest::newRow("digit in primary") << QByteArray("e1n") << "RFC 3066 allows digits only in subtags.";
    QTest::newRow("underscore") << QByteArray("en_GB") << letters;
    QTest::newRow("empty") << QByteArray() << letters;
    QTest::newRow("8-bit") << QByteArray("en-\xc3\xa9") << letters;
}

void HyphenatorTest::badTags()
{
    QFETCH(QByteArray, tag);
    QFETCH(QString, message);
    try {
        // The constructor itself checks the tag, so no pattern file is needed to see the error.
        RFC_3066::Language language(tag.toStdString());
        QFAIL("the tag should be refused");
    } catch (const std::domain_error &error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
}

void HyphenatorTest::englishPatterns()
{
    // The patterns the program ships, beside the executable.
    const Hyphenate::Hyphenator english(RFC_3066::Language("en"),
                                        (QCoreApplication::applicationDirPath() + "/py/").toStdString());
    QCOMPARE(QString::fromStdString(english.hyphenate("hyphenation", "-")), QStringLiteral("hy-phen-ation"));
}

KESTROW_TEST(HyphenatorTest)

#include "hyphenatortest.moc"
