/*
 * Checks the parsing of a typed reference, from single stages to the complete run. One parser, set
 * up in initTestCase with a small journal table and a program list, serves all the tests here, so
 * a test that changes its options must put them back. Year, whole-reference and table tests go
 * through parseRef; the author test calls splitAtYear and then processPredate on its own record,
 * and the format test calls postdatePreFormat on a bare string. Results come as plain, marked and
 * query texts, the last with links around doubtful parts.
 */
#include "refs/cifrefs.h"
#include "refs/refsettings.h"

#include "httpstub.h"
#include "journaltable.h"
#include "testrunner.h"

#include <QTemporaryDir>
#include <QTest>

// One reference as typed, through the whole parser.
class ParseRefTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest recognises this name and cleanupTestCase: they run once, before the first and after
    // the last test, not around each row.
    void initTestCase();
    void cleanupTestCase();
    void year_data();
    void year();
    void authors_data();
    void authors();
    void wholeReference_data();
    void wholeReference();
    void postDateFormat_data();
    void postDateFormat();
    void journalFoundThroughTheTable();

private:
    // Members are destroyed in reverse order, so the parser goes before the stub it talks to, and
    // the folder with its files goes last.
    QTemporaryDir folder;
    std::unique_ptr<httpStub> service;
    std::unique_ptr<cifRefs> parser;
};

namespace
{
// The tag is left open, so an expected text must add the closing tag itself, at the exact place
// where the questioned part ends.
QString link(const QString &question)
{
    return "<a href=\"javascript:void()\" class=\"reflistquery\" title=\"" + question + "\">";
}
} // namespace

void ParseRefTest::initTestCase()
{
    // The stub must be up and its host set before the parser is made, or the parser's request
    // would go to some other host.
    service = std::make_unique<httpStub>(404, QByteArray());
    refSettings::setServicehost(service->host());
    parser = std::make_unique<cifRefs>();
    // The parser is told the folder in two ways: here for its own later use, and below as the
    // argument with which the table is loaded.
    parser->dataDir = folder.path();
    QVERIFY(loadJournalTable(parser.get(), folder.path(), "J. Foo # Journal of Foo\nTest Chem. # Test Chemistry\n",
                             "(Chem)istry\n"));
    // Written after the parser was made and the journal table loaded, but before the first
    // reference is parsed. The text reaches the disk at the latest when the QFile closes at the
    // end of this function.
    QFile programs(folder.filePath("prog.map"));
    QVERIFY(programs.open(QIODevice::WriteOnly));
    programs.write("REFINEX\n");
}

void ParseRefTest::cleanupTestCase()
{
    // One request is expected for the whole run, however many references were parsed. The parser
    // is released only afterwards, while the stub still exists.
    QTRY_COMPARE(service->paths.size(), 1);
    parser.reset();
}

void ParseRefTest::year_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("yearPattern");
    // The pattern is meant for searching citations: its lookahead lets it match a bare 2005 but
    // not the 2005 that is followed by an italic letter.
    QTest::newRow("plain year") << "Smith, J. (2005). Title."
                                << "2005"
                                << "2005(?!<i>[a-z]</i>)";
    // The repeated group lets up to 25 other letters, each closed by a comma, stand between the
    // year and this one. In "2005b,a" it takes "b," and the pattern then finds its own a. The
    // italic tags are optional throughout, and a letter directly followed by br and a digit is
    // refused.
    QTest::newRow("letter") << "Smith, J. (2005a)."
                            << "2005<i>a</i>"
                            << "2005(?:(?:<i>)?[a-z]?(?:</i>)?(?:bbr[0-9][0-9][0-9])?,){0,25}(?:<i>)?a(?:</i>)?"
                               "(?!br[0-9])";
    // A letter typed in italics must give the same year and pattern as a plain one.
    QTest::newRow("letter in italics") << "Smith, J. (2005<i>a</i>)."
                                       << "2005<i>a</i>"
                                       << "2005(?:(?:<i>)?[a-z]?(?:</i>)?(?:bbr[0-9][0-9][0-9])?,){0,25}(?:<i>)?a"
                                          "(?:</i>)?(?!br[0-9])";
    // The year is stored with two hyphens however it was typed, so the pattern accepts one or two.
    QTest::newRow("range") << "Smith, J. (1999-2005)."
                           << "1999--2005"
                           << "1999-{1,2}2005";
    QTest::newRow("range with two hyphens") << "Smith, J. (1999--2005)."
                                            << "1999--2005"
                                            << "1999-{1,2}2005";
    // A single year in brackets is preferred even though the range comes first in the text.
    QTest::newRow("year wins over an earlier range") << "Smith, J. (1990-1995) (2005)."
                                                     << "2005"
                                                     << "2005(?!<i>[a-z]</i>)";
    // A year counts only in brackets. Without one, 9999 stands in for both the year and its
    // pattern, and year() uses that value to choose its further checks.
    QTest::newRow("no brackets") << "Smith, J. 2005. Title."
                                 << "9999"
                                 << "9999";
    // A bracketed number of four digits is not enough: 1799 and 2105 are both refused and treated
    // like no date at all.
    QTest::newRow("too early") << "Smith, J. (1799)."
                               << "9999"
                               << "9999";
    QTest::newRow("too late") << "Smith, J. (2105)."
                              << "9999"
                              << "9999";
}

void ParseRefTest::year()
{
    QFETCH(QString, text);
    QFETCH(QString, year);
    QFETCH(QString, yearPattern);
    const CifReference reference = parser->parseRef(text);
    QCOMPARE(reference.year, year);
    QCOMPARE(reference.yearPattern, yearPattern);
    // The text as typed must survive whatever the stages do to the working copies.
    QCOMPARE(reference.originalText, text);
    // Without a date there is no point at which to split off the authors, so the whole text is put
    // under one question and the author fields keep their defaults.
    if (year == QLatin1String("9999")) {
        QCOMPARE(reference.queryText, link("No date?") + text + "</a>");
        QVERIFY(!reference.authorsIdentified);
        QVERIFY(reference.surnames.isEmpty());
    }
}

void ParseRefTest::authors_data()
{
    // An empty postDate in a row means that the author stage must leave the text after the year as
    // it was, not that this text is empty.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("identified");
    QTest::addColumn<QString>("preDate");
    QTest::addColumn<QString>("queryPreDate");
    QTest::addColumn<QString>("postDate");
    const QString etAl = "<i>et al.</i>";
    // The list is rebuilt rather than copied: "J.K." gains a blank and "and" becomes an ampersand.
    QTest::newRow("rebuilt list") << "Smith, J.K. and Jones, B. (2005). Title." << true << "Smith, J. K. & Jones, B."
                                  << "Smith, J. K. & Jones, B."
                                  << "";
    // The ampersand between the last names turns into a comma once et al. follows. With three
    // names et al. is questioned; with six, in the next row, it is not.
    QTest::newRow("et al. after three names")
        << "Smith, J., Jones, K. & Brown, L. et al. (2005). T." << true << "Smith, J., Jones, K., Brown, L., " + etAl
        << "Smith, J., Jones, K., Brown, L., " + link("At least six authors should be given") + etAl + "</a>"
        << "";
    QTest::newRow("et al. after six names") << "Aa, J., Bb, K., Cc, L., Dd, M., Ee, N. & Ff, O. et al. (2005). T."
                                            << true << "Aa, J., Bb, K., Cc, L., Dd, M., Ee, N., Ff, O., " + etAl
                                            << "Aa, J., Bb, K., Cc, L., Dd, M., Ee, N., Ff, O., " + etAl << "";
    // Both ampersands are questioned one by one, yet the authors still count as identified and the
    // marked list stays as typed.
    QTest::newRow("two ampersands") << "Smith, J. & Jones, K. & Brown, L. (2005). T." << true
                                    << "Smith, J. & Jones, K. & Brown, L."
                                    << "Smith, J. " + link("Please check") + "&</a> Jones, K. " + link("Please check") +
                                           "&</a> Brown, L."
                                    << "";
    // The mark is taken out of the author part and reappears as a word in front of the text after
    // the year. The two blanks before "Handbook" are part of the result.
    QTest::newRow("editor mark") << "Smith, J. (Ed.) (2005). Handbook." << true << "Smith, J."
                                 << "Smith, J."
                                 << ". Editor.  Handbook.";
    // Not identified as personal names, yet no question is raised, unlike in the last two rows of
    // this table.
    QTest::newRow("corporate author") << "Test Instruments Ltd (2005). Manual." << false << "Test Instruments Ltd"
                                      << "Test Instruments Ltd"
                                      << "";
    // Only the query text gets the other spelling, without "Ltd" and with a comma before "Number";
    // the author part keeps what was typed.
    QTest::newRow("the project name") << "Collaborative Computational Project Number 4, Ltd (1994). Manual." << false
                                      << "Collaborative Computational Project Number 4, Ltd"
                                      << "Collaborative Computational Project, Number 4"
                                      << "";
    // Names that can't be read are neither rebuilt nor reordered; they come back as typed, with a
    // question around the whole list.
    QTest::newRow("initials first") << "J. Smith, K. Jones (2005). T." << false << "J. Smith, K. Jones"
                                    << link("Please check - initials preceding forenames?") + "J. Smith, K. Jones</a>"
                                    << "";
    QTest::newRow("lower-case name") << "smith, J. & Jones, K. (2005). T." << false << "smith, J. & Jones, K."
                                     << link("Please check - unable to identify author names") +
                                            "smith, J. & Jones, K.</a>"
                                     << "";
}

void ParseRefTest::authors()
{
    QFETCH(QString, text);
    QFETCH(bool, identified);
    QFETCH(QString, preDate);
    QFETCH(QString, queryPreDate);
    QFETCH(QString, postDate);
    // The author stage alone, so that its parts are seen before the
    // post-date stage normalises them.
    CifReference reference;
    reference.text = text;
    // Must come first: it fills the parts before and after the year from the text, and
    // processPredate works on them.
    QVERIFY(parser->splitAtYear(&reference));
    // Kept because processPredate may rewrite this field, as the editor row shows; the last
    // comparison needs the value from before.
    const QString after = reference.postDate;
    parser->processPredate(&reference);
    QCOMPARE(reference.authorsIdentified, identified);
    QCOMPARE(reference.preDate, preDate);
    QCOMPARE(reference.queryPreDate, queryPreDate);
    QCOMPARE(reference.postDate, postDate.isEmpty() ? after : postDate);
}

void ParseRefTest::wholeReference_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("query");
    // Title and journal run together without italics, so the details are not recognised:
    // everything after the year goes under one question and the page range keeps its single
    // hyphen.
    QTest::newRow("journal reference") << "Smith, J. K. & Jones, B. (2005). A title. J. Foo 12, 345-350."
                                       << "Smith, J. K. & Jones, B. (2005). A title. J. Foo 12, 345-350."
                                       << "Smith, J. K. & Jones, B. (2005). A title. J. Foo 12, 345-350."
                                       << "Smith, J. K. & Jones, B. (2005). " + link("Parsing journal details failed") +
                                              "A title. J. Foo 12, 345-350.</a>";
    // The plain text keeps the typed form, while the marked and query texts carry the bold volume
    // and the double hyphen.
    QTest::newRow("journal details after the year")
        << "Smith, J. K. & Jones, B. (2005). <i>J. Foo</i> 12, 345-350."
        << "Smith, J. K. & Jones, B. (2005). <i>J. Foo</i> 12, 345-350."
        << "Smith, J. K. & Jones, B. (2005). <i>J. Foo</i>, <b>12</b>, 345--350."
        << "Smith, J. K. & Jones, B. (2005). <i>J. Foo</i>, <b>12</b>, 345--350.";
    // The bold around the whole passage says nothing about its parts, so it is gone even from the
    // plain text, and the journal is then recognised without tags.
    QTest::newRow("details only without tags") << "Smith, J. (2005). <b>J. Foo 12, 345-350.</b>"
                                               << "Smith, J. (2005). J. Foo 12, 345-350."
                                               << "Smith, J. (2005). <i>J. Foo</i>, <b>12</b>, 345--350."
                                               << "Smith, J. (2005). <i>J. Foo</i>, <b>12</b>, 345--350.";
    // The rebuilt text still gets the stop and blank that follow a year, and the question encloses
    // nothing.
    QTest::newRow("empty text after the year")
        << "Smith, J. (2005)"
        << "Smith, J. (2005). "
        << "Smith, J. (2005). "
        << "Smith, J. (2005). " + link("Parsing journal details failed") + "</a>";
    // The blank before the year is the rebuilt text's own: the author part
    // keeps none, so the reference comes back as it went in.
    QTest::newRow("author without initials")
        << "Bruker (2014). Manual. Bruker Inc., Madison."
        << "Bruker (2014). Manual. Bruker Inc., Madison."
        << "Bruker (2014). Manual. Bruker Inc., Madison."
        << link("Please check - unable to identify author names") + "Bruker</a> (2014). " +
               link("Parsing journal details failed") + "Manual. Bruker Inc., Madison.</a>";
    // The name comes from the program list written in initTestCase. It is set in italics and loses
    // its hyphen in the plain text too, and this happens although no year was found.
    QTest::newRow("program without a year")
        << "Smith, J. REFINEX-97. University of Somewhere."
        << "Smith, J. <i>REFINEX97</i>. University of Somewhere."
        << "Smith, J. <i>REFINEX97</i>. University of Somewhere."
        << link("No date?") + "Smith, J. <i>REFINEX97</i>. University of Somewhere.</a>";
    // The name in an address is the address's: no italics, no other spelling.
    QTest::newRow("program named in an address")
        << "Smith, J. (2019). REFINEX-97. https://example.org/REFINEX-97,v.2?x=1."
        << "Smith, J. (2019). <i>REFINEX97</i>. https://example.org/REFINEX-97,v.2?x=1."
        << "Smith, J. (2019). <i>REFINEX97</i>. https://example.org/REFINEX-97,v.2?x=1."
        << "Smith, J. (2019). " + link("Parsing journal details failed") +
               "<i>REFINEX97</i>. https://example.org/REFINEX-97,v.2?x=1.</a>";
    // A title ends before an address, not at a version word inside one.
    QTest::newRow("title end inside an address")
        << "Smith, J. (2019). Manual, https://example.org/get,v.2 and more."
        << "Smith, J. (2019). Manual, https://example.org/get,v.2 and more."
        << "Smith, J. (2019). Manual, https://example.org/get,v.2 and more."
        << "Smith, J. (2019). " + link("Parsing journal details failed") +
               "Manual, https://example.org/get,v.2 and more.</a>";
}

void ParseRefTest::wholeReference()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    QFETCH(QString, marked);
    QFETCH(QString, query);
    // The three texts are built from one run, so a row shows side by side what is stored, what is
    // marked up and what is questioned.
    const CifReference reference = parser->parseRef(text);
    QCOMPARE(reference.text, plain);
    QCOMPARE(reference.markedText, marked);
    QCOMPARE(reference.queryText, query);
}

void ParseRefTest::postDateFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normalised");
    // The stop left over from the year is dropped, and the section letter is joined to its number.
    QTest::newRow("leading stop and section letter") << ". Zuna Cryst. E 65, o123"
                                                     << "Zuna Cryst. E65, o123";
    // Right after closing italics the blank between letter and number stays, in contrast to the
    // row above.
    QTest::newRow("section letter after italics") << "<i>Zuna Cryst.</i> E 65"
                                                  << "<i>Zuna Cryst.</i> E 65";
    QTest::newRow("blanks around a hyphen") << "pp. 123 - 130"
                                            << "pp. 123-130";
    // Three hyphens become two, not one; a single hyphen, as in the row before, stays single.
    QTest::newRow("three hyphens") << "123---130"
                                   << "123--130";
    QTest::newRow("three hyphens with blanks") << "123 --- 130"
                                               << "123--130";
    // The comma moves out behind the closing tag, so that the italics hold the bare journal name.
    QTest::newRow("comma inside italics") << "<i>J. Foo,</i> 12"
                                          << "<i>J. Foo</i>, 12";
    QTest::newRow("blanks after stops") << "J.Chem.Phys.12"
                                        << "J. Chem. Phys. 12";
    // The stops inside the address get no blank after them, while "x.y" in the same text does.
    QTest::newRow("web address kept") << "See http://a.b/c.d and x.y"
                                      << "See http://a.b/c.d and x. y";
    // A fixed rewording: "Instrum" gains its stop and "Meth." is written out as "Methods."
    QTest::newRow("instrument methods") << "Nucl. Instrum Meth. A"
                                        << "Nucl. Instrum. Methods. A";
    // Addresses as reference managers write them today stay as written; the
    // text around them is spaced as before.
    QTest::newRow("addresses of today kept")
        << "Press.doi:10.9999/book.2018.1. https://www.example.org/Search?Id=1&Database=P#s2, 10.5555/zc.1 and "
           "m.k@greenhaven.example.ac.uk."
        << "Press.doi:10.9999/book.2018.1. https://www.example.org/Search?Id=1&Database=P#s2, 10.5555/zc.1 and "
           "m.k@greenhaven.example.ac.uk.";
    // An address protects only itself: "J.Chem." before it and "x.y" after it are still spaced.
    QTest::newRow("text beside an address spaced") << "J.Chem. https://doi.org/10.1/a.b and x.y"
                                                   << "J. Chem. https://doi.org/10.1/a.b and x. y";
}

void ParseRefTest::postDateFormat()
{
    QFETCH(QString, text);
    QFETCH(QString, normalised);
    QCOMPARE(parser->postdatePreFormat(text), normalised);
}

void ParseRefTest::journalFoundThroughTheTable()
{
    // Only an online search by CrossRef or PubMed gathers candidate
    // journals and lets the journal table find the title before the journal.
    const QString text = QStringLiteral("Smith, J. (2005). New results. Test Chemistry, 12, 34-36.");
    // The same text is parsed twice with the same parser, so the option set in between is the only
    // difference between the two results.
    const CifReference offline = parser->parseRef(text);
    QVERIFY(offline.candidateJournals.isEmpty());
    QVERIFY(offline.queryText.contains(link("Parsing journal details failed")));

    parser->options = QStringList{QStringLiteral("-crossref")};
    const CifReference online = parser->parseRef(text);
    // Cleared before the comparisons, because a failing one leaves the function at once and would
    // pass the option on to whatever uses the shared parser next.
    parser->options.clear();
    // The candidate is the full title from the table in upper case, while the journal field below
    // holds the abbreviation from the same table line.
    QCOMPARE(online.candidateJournals, QStringList{"TEST CHEMISTRY"});
    // The title is cut just before the journal name, so it keeps its stop and the blank after it.
    QCOMPARE(online.title, QStringLiteral("New results. "));
    QVERIFY(online.isJournal);
    QCOMPARE(online.journal, QStringLiteral("Test Chem."));
    QCOMPARE(online.pages, QStringLiteral("34--36"));
}

KESTROW_TEST(ParseRefTest)
#include "parsereftest.moc"
