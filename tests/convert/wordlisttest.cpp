#include "convert/ciftohtm.h"

#include "testfiles.h"
#include "testrunner.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// The word lists of journal-style formatting, their built-in fall-backs, and
// the sentence case that reads them.
class WordListTest : public QObject
{
    Q_OBJECT

private slots:
    void readers_data();
    void readers();
    void missingFiles();
    void shippedListsLoad();
    void sentenceCase_data();
    void sentenceCase();
    void organisms();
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

void WordListTest::sentenceCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("genera");
    QTest::addColumn<QStringList>("abbreviations");
    QTest::addColumn<QStringList>("properNames");
    QTest::addColumn<QStringList>("italicNames");
    QTest::addColumn<QString>("expected");
    const QStringList homo{"Homo"};
    const QStringList none;
    QTest::newRow("organism") << "HOMO SAPIENS" << "forganism" << homo << none << none << none
                              << "<i>Homo sapiens</i>";
    QTest::newRow("genus only") << "HOMO SAPIENS" << "genus" << homo << none << none << none << "<i>Homo</i> sapiens";
    QTest::newRow("remark prefix") << "REMARK 2 CRYSTAL STRUCTURE OF A KINASE" << "forganism" << homo << none << none
                                   << none << "crystal structure of a kinase";
    QTest::newRow("later remarks break the line") << "REMARK 280 CRYSTAL GROWN\nREMARK 280 AT ROOM TEMPERATURE"
                                                  << "forganism" << none << none << none << none
                                                  << "crystal grown<br> at room temperature";
    QTest::newRow("sentence start") << "DATA FROM THE APS. THE PROTEIN" << "forganism" << homo << none << none
                                    << none << "data from the aps. The protein";
    QTest::newRow("listed abbreviation") << "DATA FROM THE APS. THE PROTEIN" << "forganism" << homo
                                         << QStringList{"APS"} << none << none << "data from the APS. The protein";
    QTest::newRow("digits and no vowels") << "ATP5 AND NMR" << "forganism" << homo << none << none << none
                                          << "ATP5 and NMR";
    QTest::newRow("two letters") << "UK" << "forganism" << homo << none << none << none << "UK";
    QTest::newRow("short word at the end") << "MADE IN" << "forganism" << homo << none << none << none << "made IN";
    QTest::newRow("virus") << "XVIRUS ABCD" << "forganism" << QStringList{"Xvirus"} << none << none << none
                           << "<i>Xvirus</i> abcd";
    QTest::newRow("proper name") << "CLONED FROM LONDON SAMPLES" << "forganism" << none << none
                                 << QStringList{"London"} << none << "cloned from London samples";
    QTest::newRow("italic name") << "EXPRESSED IN E. COLI CELLS" << "forganism" << none << none << none
                                 << QStringList{"E. coli"} << "expressed in <i>E. Coli</i> cells";
    QTest::newRow("links removed") << "<a href=\"x\">LINK</a> TEXT" << "forganism" << none << none << none << none
                                   << "link text";
    QTest::newRow("tags tidied") << "SEE <b> TABLE</b>" << "forganism" << none << none << none << none
                                 << "see  <b>table</b>";
}

void WordListTest::sentenceCase()
{
    QFETCH(QString, text);
    QFETCH(QString, option);
    QFETCH(QStringList, genera);
    QFETCH(QStringList, abbreviations);
    QFETCH(QStringList, properNames);
    QFETCH(QStringList, italicNames);
    QFETCH(QString, expected);
    QWidget owner;
    cifToHtm layer(&owner);
    layer.genera = genera;
    layer.ucAbbreviations = abbreviations;
    layer.properNames = properNames;
    layer.italicNames = italicNames;
    QCOMPARE(layer.upperToLower(text, option), expected);
}

void WordListTest::organisms()
{
    QWidget owner;
    cifToHtm layer(&owner);
    QCOMPARE(layer.formatOrganisms("HOMO SAPIENS"), QStringLiteral("HOMO SAPIENS"));
    layer.genera = QStringList{"Saccharomyces", "Homo"};
    QCOMPARE(layer.formatOrganisms("FROM HOMO SAPIENS, SACCHAROMYCESX AND<b> X</b>"),
             QStringLiteral("FROM <i>Homo sapiens</i>, <i>Saccharomycesx</i> AND <b>X</b>"));
}

KESTROW_TEST(WordListTest)
#include "wordlisttest.moc"
