/*
 * Checks where italic tags are put around a title or journal name in loose reference text. The
 * column "way" chooses the route: tagTitle, or tagJournalName in one of two modes, by the volume
 * that follows the name or by the journal table. The table mode also fills a list of candidate
 * journals, so the list starts with a marker entry that shows whether a call touched it. Text that
 * offers nothing to tag must come back unchanged, blanks included.
 */
#include "refs/cifrefs.h"
#include "refs/refsettings.h"

#include "httpstub.h"
#include "journaltable.h"
#include "testrunner.h"

#include <QTemporaryDir>
#include <QTest>

// Setting the title or the journal name of a reference in italics.
class JournalTaggingTest : public QObject
{
    Q_OBJECT

private slots:
    void tagging_data();
    void tagging();
};

void JournalTaggingTest::tagging_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tagged");
    QTest::addColumn<QString>("candidates");
    // The title runs up to the comma before pp.; the leading "In" stays outside the italics.
    QTest::newRow("title before pages") << "title"
                                        << "In Proceedings of the Meeting, pp. 12-34. City: Publisher"
                                        << "In <i>Proceedings of the Meeting</i>, pp. 12-34. City: Publisher"
                                        << "";
    QTest::newRow("title without an end") << "title"
                                          << "In preparation"
                                          << "In preparation"
                                          << "";
    // The outer blanks are part of the check: text left untagged is not trimmed either.
    QTest::newRow("title of a patent") << "title"
                                       << " US Patent No. 123 "
                                       << " US Patent No. 123 "
                                       << "";

    QTest::newRow("volume: commas merge") << "volume"
                                          << "Nature, 123, 45"
                                          << "<i>Nature</i>, 123, 45"
                                          << "";
    // The words "in press" mark the end of the name just as a volume number does.
    QTest::newRow("volume: in press") << "volume"
                                      << "Z. Kristallogr. in press"
                                      << "<i>Z. Kristallogr.</i> in press"
                                      << "";
    // The result has two blanks before 12 where the input had one, and the comparison is exact, so
    // collapsing them would fail this row.
    QTest::newRow("volume: two blanks") << "volume"
                                        << "J. Chem. Phys. 12, 345"
                                        << "<i>J. Chem. Phys.</i>  12, 345"
                                        << "";
    QTest::newRow("volume: volume word kept") << "volume"
                                              << "Test J. Vol. 12"
                                              << "<i>Test J.</i> Vol. 12"
                                              << "";
    QTest::newRow("volume: nothing to find") << "volume"
                                             << "no digits here"
                                             << "no digits here"
                                             << "";
    // The 12 would do as a volume, but the mention of editors keeps the text from being tagged.
    QTest::newRow("volume: editors") << "volume"
                                     << "Methods, edited by J. Smith, 12"
                                     << "Methods, edited by J. Smith, 12"
                                     << "";
    // Digits inside an address, such as 10.9999 or 2018.1, must not be taken for a volume;
    // otherwise the publisher's name would be set in italics.
    QTest::newRow("volume: no number of an address") << "volume"
                                                     << "Oxford: Clarendon Press. doi:10.9999/book.2018.1."
                                                     << "Oxford: Clarendon Press. doi:10.9999/book.2018.1."
                                                     << "";
    QTest::newRow("volume: patent") << "volume"
                                    << "US Patent No. 123"
                                    << "US Patent No. 123"
                                    << "";

    // Both table titles fit the text and both are listed, in upper case, but the tag closes after
    // the match that reaches furthest right, "Letters". The comma falls inside the italics here,
    // unlike in the one-word title row below.
    QTest::newRow("table: rightmost match") << "table"
                                            << "Test Chemistry Letters, 12, 34"
                                            << "<i>Test Chemistry Letters,</i> 12, 34"
                                            << "TEST CHEMISTRY|TEST CHEMISTRY LETTERS";
    // The abbreviation is found in the text, but the candidate listed is the full title from the
    // table.
    QTest::newRow("table: abbreviated title") << "table"
                                              << "Test Chem. 5, 6"
                                              << "<i>Test Chem.</i> 5, 6"
                                              << "TEST CHEMISTRY";
    // The place name is dropped from the text. Neither Nature nor Physica B is in the table loaded
    // by this test, and both are listed as typed rather than in upper case.
    QTest::newRow("table: Nature (London)") << "table"
                                            << "Nature (London) 123"
                                            << "<i>Nature</i> 123"
                                            << "Nature";
    QTest::newRow("table: one-word title") << "table"
                                           << "Physica B, 12, 3"
                                           << "<i>Physica B</i>, 12, 3"
                                           << "Physica B";
    // The empty expectation shows that a search without a result clears the list.
    QTest::newRow("table: nothing found") << "table"
                                          << "Unknown words 12"
                                          << "Unknown words 12"
                                          << "";
    // Here the marker entry survives: with editors in the text, the list is not even cleared.
    QTest::newRow("table: editors") << "table"
                                    << "Methods (Ed.) 12"
                                    << "Methods (Ed.) 12"
                                    << "stale";
}

void JournalTaggingTest::tagging()
{
    QFETCH(QString, way);
    QFETCH(QString, text);
    QFETCH(QString, tagged);
    QFETCH(QString, candidates);
    httpStub service(404, QByteArray());
    refSettings::setServicehost(service.host());
    QTemporaryDir folder;
    cifRefs parser;
    QVERIFY(loadJournalTable(&parser, folder.path(),
                             "Test Chem. # Test Chemistry\nTest Chem. Lett. # Test Chemistry Letters\n",
                             "(Chem)istry\n(Lett)ers\n"));

    QStringList found{QStringLiteral("stale")};
    // The mode argument is 1 for the table and 0 for the volume; tagTitle takes no list at all.
    if (way == QLatin1String("title"))
        QCOMPARE(parser.tagTitle(text), tagged);
    else
        QCOMPARE(parser.tagJournalName(text, way == QLatin1String("table") ? 1 : 0, &found), tagged);
    if (way == QLatin1String("table")) {
        QCOMPARE(found.join(QLatin1Char('|')), candidates);
        // The log is checked only where candidates were found; an empty list or the surviving
        // marker promises no entry.
        if (!candidates.isEmpty() && candidates != QLatin1String("stale"))
            QVERIFY(parser.logText.startsWith(QStringLiteral("<p>Possible journals in ")));
    } else {
        // The volume mode is given the list as well and must leave it alone.
        QCOMPARE(found, QStringList{QStringLiteral("stale")});
    }
    QTRY_COMPARE(service.paths.size(), 1);
}

KESTROW_TEST(JournalTaggingTest)
#include "journaltaggingtest.moc"
