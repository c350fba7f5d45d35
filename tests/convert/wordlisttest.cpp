#include "convert/ciftohtm.h"

#include "testfiles.h"
#include "testrunner.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// The word lists of journal-style formatting and their built-in fall-backs.
class WordListTest : public QObject
{
    Q_OBJECT

private slots:
    void readers_data();
    void readers();
    void missingFiles();
    void shippedListsLoad();
};

using Reader = void (cifToHtm::*)(const QString &);
using Member = QStringList cifToHtm::*;
Q_DECLARE_METATYPE(Reader)
Q_DECLARE_METATYPE(Member)

void WordListTest::readers_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<Member>("list");
    QTest::addColumn<QStringList>("expected");
    const QByteArray genera = "# genera\nEscherichia\n\nEscherichia\nBacillus\n";
    QTest::newRow("genera") << genera << Reader(&cifToHtm::getGenera) << Member(&cifToHtm::genera)
                            << QStringList{"Escherichia", "Bacillus"};
    QTest::newRow("italic names") << genera << Reader(&cifToHtm::getItalicNames) << Member(&cifToHtm::italicNames)
                                  << QStringList{"Escherichia", "Bacillus"};
    QTest::newRow("proper names keep one blank") << genera << Reader(&cifToHtm::getProperNames)
                                                 << Member(&cifToHtm::properNames)
                                                 << QStringList{"Escherichia", "", "Bacillus"};
    QTest::newRow("hyphenation keeps every line") << genera << Reader(&cifToHtm::getHyphenationList)
                                                  << Member(&cifToHtm::hyphenationList)
                                                  << QStringList{"Escherichia", "", "Escherichia", "Bacillus"};
    QTest::newRow("abbreviations take the first word")
        << QByteArray("DNA deoxyribonucleic acid\n  RNA  \r\n  # note\nword # note\n\n\nDNA\n")
        << Reader(&cifToHtm::getUcAbbreviations) << Member(&cifToHtm::ucAbbreviations)
        << QStringList{"DNA", "RNA", "word", ""};
    QTest::newRow("names keep the whole line") << QByteArray("word # note\n") << Reader(&cifToHtm::getProperNames)
                                               << Member(&cifToHtm::properNames) << QStringList{"word # note"};
    QTest::newRow("only comments") << QByteArray("# none\n") << Reader(&cifToHtm::getGenera)
                                   << Member(&cifToHtm::genera) << QStringList{};
}

void WordListTest::readers()
{
    QFETCH(QByteArray, content);
    QFETCH(Reader, reader);
    QFETCH(Member, list);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    const QString path = testFiles::write(dir, "words.txt", content);
    QWidget owner;
    cifToHtm layer(&owner);
    (layer.*list) = QStringList{"old"};
    (layer.*reader)(path);
    QCOMPARE(layer.*list, expected);
}

void WordListTest::missingFiles()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.txt");
    QWidget owner;
    cifToHtm layer(&owner);
    layer.getUcAbbreviations(missing);
    QCOMPARE(layer.ucAbbreviations, (QStringList{"KJZ", "PEG", "CCD", "APS"}));
    layer.getProperNames(missing);
    QCOMPARE(layer.properNames.size(), 2);
    QCOMPARE(layer.properNames.last(), QStringLiteral("Kestrow"));
    layer.getItalicNames(missing);
    QCOMPARE(layer.italicNames, QStringList{"E. Coli"});
    layer.getGenera(missing);
    QCOMPARE(layer.genera, QStringList{"E. Coli"});
    layer.hyphenationList = QStringList{"old"};
    layer.getHyphenationList(missing);
    QVERIFY(layer.hyphenationList.isEmpty());
}

void WordListTest::shippedListsLoad()
{
    const QString folder = QCoreApplication::applicationDirPath() + "/py/";
    QWidget owner;
    cifToHtm layer(&owner);
    layer.getUcAbbreviations(folder + "ucabbs.txt");
    layer.getProperNames(folder + "propernames.txt");
    layer.getItalicNames(folder + "italicnames.txt");
    layer.getGenera(folder + "genus.txt");
    layer.getHyphenationList(folder + "hyphen.map");
    QVERIFY(layer.ucAbbreviations.contains("DNA"));
    QVERIFY(layer.properNames.contains("London"));
    QVERIFY(layer.italicNames.contains("in situ"));
    QVERIFY(layer.genera.contains("Escherichia"));
    QVERIFY(layer.hyphenationList.contains("methyl"));
    QVERIFY(!layer.ucAbbreviations.contains("") && !layer.properNames.contains(""));
}

KESTROW_TEST(WordListTest)
#include "wordlisttest.moc"
