/*
 * Checks how the text after the year is recognised as journal details and rewritten. A data row
 * supplies the text, and details() offers it in a new record to three recognisers in turn until
 * one accepts it. The record then carries a marked-up text, a second text with query links,
 * volume, pages and two flags, which are compared with the row. A small journal table is loaded
 * from a temporary folder beforehand, and a local stub answers the parser's request with 404.
 */
#include "refs/cifrefs.h"
#include "refs/refsettings.h"

#include "httpstub.h"
#include "journaltable.h"
#include "testrunner.h"

#include <QTemporaryDir>
#include <QTest>

// The journal details after the year, in their three shapes.
class JournalDetailsTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs this with details() by the _data suffix and calls details() once per row, so
    // both names must change together.
    void details_data();
    void details();
};

namespace
{
// Gives the opening tag only; a row adds the closing tag after the text in question. The question
// goes into the title attribute as it is, so it must hold no double quote.
QString link(const QString &question)
{
    return "<a href=\"javascript:void()\" class=\"reflistquery\" title=\"" + question + "\">";
}
} // namespace

void JournalDetailsTest::details_data()
{
    QTest::addColumn<QString>("postDate");
    QTest::addColumn<QString>("test");
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<bool>("journal");
    QTest::addColumn<bool>("known");
    const QString missing = link("Missing final page numbers?");

    QTest::newRow("volume and page range") << "<i>J. Foo</i> 12, 345-350."
                                           << "volpp"
                                           << "<i>J. Foo</i>, <b>12</b>, 345--350."
                                           << "<i>J. Foo</i>, <b>12</b>, 345--350."
                                           << "<b>12</b>"
                                           << "345--350" << true << true;
    // A lone page is accepted, but only the text with links questions it: 345 is wrapped there,
    // while the marked text and the pages field keep it plain.
    QTest::newRow("single page") << "<i>J. Foo</i> 12, 345."
                                 << "volpp"
                                 << "<i>J. Foo</i>, <b>12</b>, 345."
                                 << "<i>J. Foo</i>, <b>12</b>, " + missing + " 345</a>."
                                 << "<b>12</b>"
                                 << "345" << true << true;
    // In the text the section letter is split from the number and only 65 is bold, yet the volume
    // field holds E65 whole. No comma follows a title that ends in a stop, unlike J. Foo above.
    QTest::newRow("section letter") << "<i>Zuna Cryst.</i> E65, o123."
                                    << "volpp"
                                    << "<i>Zuna Cryst.</i> E<b>65</b>, o123."
                                    << "<i>Zuna Cryst.</i> E<b>65</b>, " + missing + " o123</a>."
                                    << "<b>E65</b>"
                                    << "o123" << true << true;
    QTest::newRow("no italics yet") << "J. Foo 123, 45-47."
                                    << "volpp"
                                    << "<i>J. Foo</i>, <b>123</b>, 45--47."
                                    << "<i>J. Foo</i>, <b>123</b>, 45--47."
                                    << "<b>123</b>"
                                    << "45--47" << true << true;
    QTest::newRow("note after the details")
        << "<i>J. Foo</i> 12, 345-350. A note"
        << "volpp"
        << "<i>J. Foo</i>, <b>12</b>, 345--350. A note"
        << "<i>J. Foo</i>, <b>12</b>, 345--350." + link("Please check (excluded from parsing)") + " A note</a>"
        << "<b>12</b>"
        << "345--350" << true << true;
    // The link shows the title as typed. Two blanks stand before the volume in the text with links
    // but one in the marked text, and the comparison is exact.
    QTest::newRow("title changed to its abbreviation")
        << "<i>Foo Letter</i> 7, 10-12."
        << "volpp"
        << "<i>Foo Lett.</i> <b>7</b>, 10--12."
        << link("Changed from Foo Letter") + "<i>Foo Lett.</i></a>  <b>7</b>, 10--12."
        << "<b>7</b>"
        << "10--12" << true << true;
    // The shape alone decides: volume and pages are filled in although the title is not in the
    // table, and both flags come out false.
    QTest::newRow("unknown journal") << "<i>Unknown Journal</i> 12, 345-350."
                                     << "volpp"
                                     << "<i>Unknown Journal</i>, <b>12</b>, 345--350."
                                     << "<i>Unknown Journal</i>, <b>12</b>, 345--350."
                                     << "<b>12</b>"
                                     << "345--350" << false << false;

    QTest::newRow("in press") << "<i>J. Foo</i> in press"
                              << "inpress"
                              << "<i>J. Foo</i>, in press."
                              << "<i>J. Foo</i>, in press."
                              << ""
                              << "in press" << true << true;
    QTest::newRow("volume in press") << "<i>J. Foo</i> <b>12</b> in press"
                                     << "inpress"
                                     << "<i>J. Foo</i>, <b>12</b>. in press."
                                     << "<i>J. Foo</i>, <b>12</b>. in press."
                                     << "<b>12</b>"
                                     << "in press" << true << true;

    QTest::newRow("pages without volume") << "<i>Foo Lett.</i> pp. 123-130"
                                          << "pp"
                                          << "<i>Foo Lett.</i> pp. 123--130."
                                          << "<i>Foo Lett.</i> pp. 123--130."
                                          << ""
                                          << "pp. 123--130" << true << true;
    // The absent pp. is proposed in the text with links only; the marked text and the pages field
    // do without it. In the row above, where pp. was typed, the pages field includes it.
    QTest::newRow("range without pp") << "<i>Foo Lett.</i> 123-130"
                                      << "pp"
                                      << "<i>Foo Lett.</i> 123--130."
                                      << "<i>Foo Lett.</i> " + link("Please check - pp. added if no journal volume") +
                                             "pp.</a> 123--130."
                                      << ""
                                      << "123--130" << true << true;
    QTest::newRow("one page without volume") << "<i>Foo Lett.</i> 123"
                                             << "pp"
                                             << "<i>Foo Lett.</i> 123."
                                             << "<i>Foo Lett.</i> " + missing + "pp. 123</a>."
                                             << ""
                                             << "123" << true << true;
    // With no shape recognised the texts and fields stay empty, and journalKnown must still be
    // cleared, since it enters as true.
    QTest::newRow("no journal details") << "Some book title. Publisher."
                                        << "none"
                                        << ""
                                        << ""
                                        << ""
                                        << "" << false << false;
}

void JournalDetailsTest::details()
{
    QFETCH(QString, postDate);
    QFETCH(QString, test);
    QFETCH(QString, marked);
    QFETCH(QString, query);
    QFETCH(QString, volume);
    QFETCH(QString, pages);
    QFETCH(bool, journal);
    QFETCH(bool, known);
    // Declared before the parser, so it is destroyed after it. The host is set before the parser
    // exists, so that the parser's request comes here.
    httpStub service(404, QByteArray());
    refSettings::setServicehost(service.host());
    QTemporaryDir folder;
    cifRefs parser;
    QVERIFY(loadJournalTable(&parser, folder.path(),
                             "J. Foo # Journal of Foo\nFoo Lett. # Foo Letters\nZuna Cryst. # Zuna Crystallographica\n",
                             "(Lett)ers\n"));

    CifReference reference;
    reference.postDate = postDate;
    // A new record starts with this flag false. Setting it lets the rows that expect false show
    // that the recognisers clear it.
    reference.journalKnown = true;
    // The tests run in this order; the first that recognises its shape wins.
    QString matched = QStringLiteral("none");
    // A recogniser runs only if those before it refused, and it gets the same record: "in press"
    // is refused by the first and accepted by the second.
    if (parser.testItalicVolPp(&reference))
        matched = QStringLiteral("volpp");
    else if (parser.testItalicVolInpress(&reference))
        matched = QStringLiteral("inpress");
    else if (parser.testItalicPp(&reference))
        matched = QStringLiteral("pp");
    QCOMPARE(matched, test);
    // The recognisers must leave their input alone; the rewritten forms go to the two fields
    // below.
    QCOMPARE(reference.postDate, postDate);
    QCOMPARE(reference.markedPostDate, marked);
    QCOMPARE(reference.queryPostDate, query);
    QCOMPARE(reference.volume, volume);
    QCOMPARE(reference.pages, pages);
    QCOMPARE(reference.isJournal, journal);
    QCOMPARE(reference.journalKnown, known);
    // The request arrives through the event loop, so the count is retried for a while. One is
    // expected, even after a 404.
    QTRY_COMPARE(service.paths.size(), 1);
}

KESTROW_TEST(JournalDetailsTest)
#include "journaldetailstest.moc"
