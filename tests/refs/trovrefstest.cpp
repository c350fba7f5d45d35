/*
 * Runs the checker through its entries for text files, string lists, CIFs and article markup, and
 * compares the text it signals with the lists, reports and fields it leaves behind. Most slots
 * share one checker from initTestCase, which keeps its references, options and log between slots,
 * so a slot sets up the state it reads. Offline runs end before the call returns and go through
 * runResult(). The online slots make their own checker against a local stub and wait for the
 * signal in the event loop.
 */
#include "refs/httprefs.h"
#include "refs/refsettings.h"
#include "refs/trovrefs.h"

#include "httpstub.h"
#include "journaltable.h"
#include "plantednames.h"
#include "testrunner.h"

#include "reader/cif.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <QTextStream>

// The checker object, its text and file entries, and the lists it writes
// as article markup and as XML.
class TrovRefsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void serviceAddress_data();
    void serviceAddress();
    void dataFolder();
    void endOfRun();
    void commandLineEnd_data();
    void commandLineEnd();
    void fileInput_data();
    void fileInput();
    void textItems();
    void offlineStringList();
    void sectionLetterOnce_data();
    void sectionLetterOnce();
    void onlineCorrection();
    void lookupKeepsCodeCommas();
    void serviceAnswers_data();
    void serviceAnswers();
    void article_data();
    void article();
    void sideFilesOfTheFolderOnly_data();
    void sideFilesOfTheFolderOnly();
    void cifStream();
    void cifFiles();
    void repeatedBlockLists();
    void realCifs_data();
    void realCifs();
    void citationReport_data();
    void citationReport();
    void citationOptions();
    void review_data();
    void review();
    void xml_data();
    void xml();
    void sgmlList();
    void sgmlArticle_data();
    void sgmlArticle();
    void sgmlRoundTrip();
    void licenceFiles_data();
    void licenceFiles();

private:
    // A failed QVERIFY or QCOMPARE in this helper returns from the helper alone; the calling slot
    // goes on, though the test is already marked as failed.
    void writeFile(const QString &path, const QByteArray &bytes);
    QString runResult(const std::function<void()> &run);

    // Declared first and so destroyed last, after the checker and the stub service.
    QTemporaryDir folder;
    std::unique_ptr<httpStub> service;
    std::unique_ptr<trovRefs> checker;
};

void TrovRefsTest::writeFile(const QString &path, const QByteArray &bytes)
{
    // Creates the parent folders too, which lets a caller write names such as
    // source/article_details directly.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// The text of the one trovRefsDone signal a run emits.
QString TrovRefsTest::runResult(const std::function<void()> &run)
{
    // The spy must be connected before the run starts, because an offline run emits its signal
    // before returning. Nothing here waits, so a run that depends on an answer from the network
    // needs its own spy and QTRY_COMPARE.
    QSignalSpy done(checker.get(), &trovRefs::trovRefsDone);
    run();
    // A missing or repeated signal comes back as text, for example "signals: 0", so the caller's
    // comparison fails and shows the number. realCifs() looks for this prefix.
    if (done.size() != 1)
        return QStringLiteral("signals: ") + QString::number(done.size());
    return done.first().first().toString();
}

void TrovRefsTest::initTestCase()
{
    service = std::make_unique<httpStub>(404, QByteArray());
    refSettings::setServicehost(service->host());
    checker = std::make_unique<trovRefs>(folder.path(), nullptr);
    QVERIFY(loadJournalTable(checker.get(), folder.path(), "J. Foo # Journal of Foo\n", QByteArray()));
    // One request reaches the stub during the set-up. Waiting for it here keeps it from arriving
    // later, while serviceAddress() is counting requests.
    QTRY_COMPARE(service->paths.size(), 1);
}

void TrovRefsTest::cleanupTestCase()
{
    checker.reset();
}

void TrovRefsTest::serviceAddress_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("address");
    const QString setting = QStringLiteral("/kestrow/application/services/refs/");
    // A null byte array means that no address file is written. An expected address that begins
    // with a slash is a path on the stub's host.
    QTest::newRow("no file") << QByteArray() << setting;
    // The comment line is skipped and the blanks around the address are trimmed.
    QTest::newRow("blanks around") << QByteArray("# comment\n  http://a.test/refs/  \n") << "http://a.test/refs/";
    QTest::newRow("secure address") << QByteArray("https://a.test/refs/\n") << "https://a.test/refs/";
    QTest::newRow("first of two") << QByteArray("http://a.test/\nhttp://b.test/\n") << "http://a.test/";
    // An address that does not end in a slash is not used, and the default path applies instead.
    QTest::newRow("without closing slash") << QByteArray("http://a.test/refs\n") << setting;
    // The length is given because the text has a NUL in it: 14 characters of address, the NUL, the
    // x and the line break make 17. Without the length the array would stop before the NUL.
    QTest::newRow("cut at a NUL byte") << QByteArray("http://a.test/\0x\n", 17) << "http://a.test/";
}

void TrovRefsTest::serviceAddress()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, address);
    QTemporaryDir data;
    // isNull() and not isEmpty(), so that an empty file could still be given as a row of its own.
    if (!file.isNull())
        writeFile(data.filePath("httprefs.txt"), file);
    // The shared stub has already recorded requests, so the check compares counts and does not
    // expect zero.
    const int requests = service->paths.size();
    trovRefs made(data.path(), nullptr);
    // Making a checker (as opening a main window does) asks nothing online.
    QTest::qWait(20);
    QCOMPARE(service->paths.size(), requests);
    // The rows cannot name the stub's host, so it is put in front of the default path here.
    if (address.startsWith('/'))
        QCOMPARE(made.serviceBase, service->host() + address);
    else
        QCOMPARE(made.serviceBase, address);
    QVERIFY(made.refAliases.isEmpty());
    QVERIFY(made.kestrowReferences().isEmpty());
    QCOMPARE(made.report(), QString());
}

void TrovRefsTest::dataFolder()
{
    // The form of the path decides: "/data" is placed under the application folder, while "/data/"
    // and "data" are kept as given.
    QCOMPARE(trovRefs(QStringLiteral("/data"), nullptr).dataDir,
             QCoreApplication::applicationDirPath() + QLatin1String("/data"));
    QCOMPARE(trovRefs(QStringLiteral("/data/"), nullptr).dataDir, QStringLiteral("/data/"));
    QCOMPARE(trovRefs(QStringLiteral("data"), nullptr).dataDir, QStringLiteral("data"));
    // Depends on the journal table that initTestCase() loaded into the shared checker.
    QVERIFY(checker->knownAbbreviation(QStringLiteral("J. Foo")));
    QVERIFY(!checker->knownAbbreviation(QStringLiteral("J. Unknown Things")));
}

void TrovRefsTest::endOfRun()
{
    checker->options = QStringList{QStringLiteral("-debug")};
    const QString result = runResult([this]() { checker->finished(QStringLiteral("R")); });
    // With -debug the log follows the result after three line breaks.
    QCOMPARE(result, QLatin1String("R\n\n\n") + checker->logText);
    // The list is set by hand to show that parsedReferences() hands it out when -retsgml is among
    // the options and gives an empty string otherwise.
    checker->sgmlReferences = QStringLiteral("<bb>x</bb>");
    QCOMPARE(checker->parsedReferences(), QString());
    checker->options = QStringList{QStringLiteral("-retsgml")};
    QCOMPARE(checker->parsedReferences(), checker->sgmlReferences);
}

namespace
{
// recordExit() is a free function with no object to write to, so the statuses are collected here
// and cleared before each run.
QList<int> exitStatuses;
// Unlike std::exit this returns, so the checker's code after the exit call goes on running in the
// test.
void recordExit(int status)
{
    exitStatuses.append(status);
}
} // namespace

void TrovRefsTest::commandLineEnd_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("status");
    // Names that begin with a slash are used as they are; the others are placed in the temporary
    // folder by the slot.
    QTest::newRow("missing file") << "text" << QStringList{"-stdout"} << QStringList{"/nonexistent/refs.txt"} << 1;
    // A file that can be read but has no reference in it ends with 1, just like a missing file.
    QTest::newRow("no references") << "text" << QStringList{"-stdout", "-nolookup"} << QStringList{"empty.txt"} << 1;
    QTest::newRow("article markup printed")
        << "text" << QStringList{"-stdout", "-nolookup", "-retsgml"} << QStringList{"list.txt"} << 0;
    QTest::newRow("unreadable CIF") << "cif" << QStringList{"-stdout", "-debug"}
                                    << QStringList{"/nonexistent/paper.cif"} << 1;
    QTest::newRow("unreadable article") << "sgml" << QStringList{"-stdout", "-debug"}
                                        << QStringList{"/nonexistent/paper.sgml"} << 1;
}

// A run from the command line prints its result and ends the process, with
// a non-zero status when it failed.
void TrovRefsTest::commandLineEnd()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, options);
    QFETCH(QStringList, files);
    QFETCH(int, status);
    // Both files are written again for each row, so the rows do not depend on one another.
    writeFile(folder.filePath("empty.txt"), "\n");
    writeFile(folder.filePath("list.txt"), "Smith, J. (2005). A.");
    // The loop variable is a reference, so the names are changed in the list itself, which is a
    // copy fetched for this row.
    for (QString &file : files) {
        if (!file.startsWith('/'))
            file = folder.filePath(file);
    }
    exitStatuses.clear();
    // Must be in place before the run, since the real function would end the test program.
    trovRefs::exitProcess = recordExit;
    QSignalSpy done(checker.get(), &trovRefs::trovRefsDone);
    if (entry == QLatin1String("cif"))
        checker->processCifFile(files.first(), options);
    else if (entry == QLatin1String("sgml"))
        checker->processSgmlFile(files.first(), options);
    else
        checker->processTextFiles(files, options);
    // Put back before the comparisons: a failing QCOMPARE leaves the slot at once, and later slots
    // would keep the recorder.
    trovRefs::exitProcess = std::exit;
    // Comparing the whole list also catches a run that ends the process twice or not at all.
    QCOMPARE(exitStatuses, QList<int>{status});
    // The article-markup list is also signalled, as without -stdout.
    QCOMPARE(done.size(), options.contains("-retsgml") ? 1 : 0);
}

void TrovRefsTest::fileInput_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("result");
    QTest::newRow("no file") << QStringList() << "<p><b>File input error</b></p>";
    QTest::newRow("missing file") << QStringList{"/nonexistent/refs.txt"} << "<p><b>File input error</b></p>";
    QTest::newRow("empty list") << QStringList{"empty.txt"} << "<p><b>No references found</b></p>";
}

void TrovRefsTest::fileInput()
{
    QFETCH(QStringList, files);
    QFETCH(QString, result);
    writeFile(folder.filePath("empty.txt"), "\n \n");
    // value(0) gives an empty string for the row without files, where first() or at(0) would be
    // out of range.
    if (files.value(0) == QLatin1String("empty.txt"))
        files[0] = folder.filePath("empty.txt");
    QCOMPARE(runResult([&]() { checker->processTextFiles(files, {"-nolookup"}); }), result);
    // The message for an empty list must also end the log. For an input error the log is not
    // examined.
    QVERIFY(checker->logText.endsWith(result) || result.contains("File input error"));
}

void TrovRefsTest::textItems()
{
    writeFile(folder.filePath("list.txt"), "Smith, J. (2005). A.\n\nJones, K. (2001). B.");
    // Tabs separate the text items. The first word of an item is its name and the rest its text,
    // including the leading blank. The double tab makes no empty item, and "Lonely", which has no
    // blank, is taken as text with the name "noname".
    writeFile(folder.filePath("items.txt"), "intro As Smith (2005) said\t\tsummary See Jones (2001).\tLonely\n");
    const QString result = runResult([this]() {
        // The order of the files matters: the reference list comes first and the text items
        // second.
        checker->processTextFiles({folder.filePath("list.txt"), folder.filePath("items.txt")}, {"-nolookup"});
    });
    // The entry for text files adds -sort itself.
    QCOMPARE(checker->options, (QStringList{"-nolookup", "-sort"}));
    QCOMPARE(checker->textItems.size(), 3);
    QCOMPARE(checker->textItems.at(0).name, QStringLiteral("intro"));
    QCOMPARE(checker->textItems.at(0).text, QStringLiteral(" As Smith (2005) said"));
    QCOMPARE(checker->textItems.at(2).name, QStringLiteral("noname"));
    QCOMPARE(checker->textItems.at(2).text, QStringLiteral("Lonely"));
    // The file's order is kept; both references are cited.
    QCOMPARE(checker->references.at(0).surnames, QStringList{"Smith"});
    for (const CifReference &reference : checker->references)
        QVERIFY2(reference.cited, qPrintable(reference.text));
    // Confident citations need no comment; an undated reference is reported.
    QVERIFY2(!result.contains("Citation comments"), qPrintable(result));
}

void TrovRefsTest::offlineStringList()
{
    const QString result = runResult([this]() {
        checker->processStringList({"Jones, K. &amp; Brown, L. (2001). J. Foo, 12, 34 - 56.", "Smith, J. (2005). A."},
                                   {"-nolookup", "-nosort"});
    });
    QCOMPARE(checker->options, (QStringList{"-nolookup", "-nosort"}));
    // The string is tidied before parsing: &amp; becomes &, a comma is followed by two blanks, and
    // "34 - 56" closes up to "34-56".
    QCOMPARE(checker->referenceStrings.first(), QStringLiteral("Jones,  K. & Brown,  L. (2001). J. Foo,  12,  34-56."));
    // The string-list parser sorts whatever the options say.
    QCOMPARE(checker->kestrowReferences().first().surnames.first(), QStringLiteral("Jones"));
    QVERIFY(result.contains("Smith, J. (2005)"));

    // An empty list still signals a result, so a caller waiting for the end of the run is not left
    // hanging.
    QCOMPARE(runResult([this]() { checker->processStringList({}, {}); }), QStringLiteral("<p><b>No references found</b></p>"));

    // A search of every database looks again at references whose journal
    // was not found; without a lookup they keep the marked identifiers.
    runResult([this]() {
        // The first reference names no journal at all, while the second hides one behind "in",
        // which the second parse is expected to find.
        checker->processStringList({"Brown, L. (1999). A book. Oxford.", "Grey, K. (2003). Notes, in J. Foo, issue 2, vol. "
                                                                          "4, p. 17."},
                                   {"-nolookup", "-pubmed"});
    });
    QVERIFY(checker->logText.contains("<p>Journal not found in first parse</p>"));
    // Nothing found again: the reference stays as it was.
    QCOMPARE(checker->references.at(0).id, QStringLiteral("bbr001"));
    // Taken as a copy, so the checks below do not depend on the checker's list staying unchanged.
    const CifReference italic = checker->references.at(1);
    // Re-parsed, then queued for the wide search.
    QCOMPARE(italic.id, QStringLiteral("pxbbr002"));
    // Joining the fields checks the second parse in one go and shows all four on a failure. The
    // issue number 2 must not be taken for the volume.
    QCOMPARE(italic.journal + '|' + italic.year + '|' + italic.volume + '|' + italic.pages,
             QStringLiteral("J. Foo|2003|4|17"));
    QVERIFY(italic.isJournal);
}

namespace
{
// A checker whose reference service is the given stub; its journal table
// knows "J. Foo".
std::unique_ptr<trovRefs> onlineChecker(const QTemporaryDir &data, const httpStub &references)
{
    // QVERIFY cannot be used in a function that returns a value, so a failure gives a null
    // pointer, which the callers test before using the checker.
    QFile address(data.filePath("httprefs.txt"));
    if (!address.open(QIODevice::WriteOnly))
        return nullptr;
    // The closing slash is required for the address to be taken; see the rows of
    // serviceAddress_data().
    address.write(references.host().toLatin1() + "/refs/\n");
    address.close();
    QFile table(data.filePath("abbrefs.txt"));
    if (!table.open(QIODevice::WriteOnly))
        return nullptr;
    table.write("J. Foo # Journal of Foo\n");
    table.close();
    // The checker is made last, when both files are closed and in place. It has no parent, so the
    // unique_ptr alone owns it.
    return std::make_unique<trovRefs>(data.path(), nullptr);
}
} // namespace

// A stubbed online check corrects a reference with the DOI and PubMed tags
// of the answer, and shows the differences to the author's text.
void TrovRefsTest::sectionLetterOnce_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("written");
    // The second column is the form that must appear in the query text, the result and the article
    // markup. This row is already in that form and must come through unchanged.
    QTest::newRow("letter with the volume") << "Park, C. (2020). Zuna Cryst. E76, 100-105."
                                            << "Zuna Cryst. E76, 100-105.";
    // The letter is joined to the volume, "A 71" becoming "A71".
    QTest::newRow("letter before the volume") << "Nash, P. (2014). Zuna Cryst. A 71, 20-30."
                                              << "Zuna Cryst. A71, 20-30.";
    QTest::newRow("full title") << "Ode, K. (2014). Zuna Crystallographica C71, 20-30."
                                << "Zuna Cryst. C71, 20-30.";
    QTest::newRow("italic title, letter with the bold volume")
        << "Lee, K. (2014). <i>Zuna Cryst.</i> <b>C71</b>, 20-30."
        << "<i>Zuna Cryst.</i> <b>C71</b>, 20-30.";
    // The closing tag moves in front of the letter, so that E stands with the volume and outside
    // the italics.
    QTest::newRow("letter in the italics") << "Roe, K. (2014). <i>Zuna Cryst. E</i>76, 20-30."
                                           << "<i>Zuna Cryst.</i> E76, 20-30.";
    // The letter before the volume is dropped in favour of the one joined to it.
    QTest::newRow("letter written twice") << "Moe, K. (2014). Zuna Cryst. E E76, 20-30."
                                          << "Zuna Cryst. E76, 20-30.";
}

// A journal of the family whose section letter is written keeps it once in
// the offline check's list and in its article markup, also where the
// journal table does not know the journal.
void TrovRefsTest::sectionLetterOnce()
{
    QFETCH(QString, reference);
    QFETCH(QString, written);
    const QString result = runResult([&]() { checker->processStringList({reference}, {"-nolookup", "-retsgml"}); });
    // The list must still be one reference; if it were split, the checks on first() would look at
    // a part of it.
    QCOMPARE(checker->references.size(), 1);
    QVERIFY2(checker->references.first().queryText.contains(written),
             qPrintable(checker->references.first().queryText));
    QVERIFY2(result.contains(written), qPrintable(result));
    QVERIFY2(checker->sgmlReferences.contains(written), qPrintable(checker->sgmlReferences));
    // No letter of the family written twice, whatever stands between.
    const QRegExp twice(QStringLiteral("Cryst\\.(</?i>|\\s)*([A-F])(</?[ib]>|[\\s,\\.])*\\2"));
    // \2 asks for the same letter again, with tags, blanks, commas or full stops allowed between.
    // "Cryst. E E76" would match, "Cryst. E76" does not. Result and markup are searched as one
    // string.
    QCOMPARE(twice.indexIn(result + checker->sgmlReferences), -1);
}

void TrovRefsTest::onlineCorrection()
{
    // The answer starts with the number of matches on a line of its own. Each match is then one
    // line, with #-separated parts for the reference, its DOI, its PubMed number and its title.
    // The last page 351 differs from the author's 350, which gives the differences something to
    // show.
    httpStub references(200, "1\nSmith, J. K. (2005). <i>J. Foo</i>, <b>12</b>, 345--351. #CDOI10.1000/abc#PMID123#A "
                             "title\n");
    QTemporaryDir data;
    std::unique_ptr<trovRefs> online = onlineChecker(data, references);
    QVERIFY(online);
    QSignalSpy done(online.get(), &trovRefs::trovRefsDone);
    online->processStringList({"Smith, J. K. (2005). J. Foo, 12, 345-350.", "Brown, L. (1999). A book. Oxford."},
                              {"-pubmed"});
    // QTRY_COMPARE runs the event loop until the stub's answer has been handled.
    QTRY_COMPARE(done.size(), 1);
    // The book has no journal to look up, so the two references make a single request.
    QCOMPARE(references.paths.size(), 1);
    QVERIFY2(references.paths.first().startsWith("/refs/refsearch.php?journal=J.%20Foo&volume=12&year=2005&page=345"),
             qPrintable(references.paths.first()));
    const QList<CifReference> checked = online->kestrowReferences();
    QCOMPARE(checked.size(), 2);
    // The list is sorted, Brown before Smith, so the corrected reference is second and has the
    // identifier bbr002, without the p it has while a query is out.
    const CifReference &corrected = checked.at(1);
    QCOMPARE(corrected.id, QStringLiteral("bbr002"));
    QCOMPARE(corrected.doiTag, QStringLiteral("[CDOI10.1000/abc]"));
    QCOMPARE(corrected.pubmedTag, QStringLiteral("[PMID123]"));
    // The tags are placed after the corrected text, each in square brackets.
    QVERIFY2(corrected.queryText.contains("345--351.  [CDOI10.1000/abc] [PMID123] "), qPrintable(corrected.queryText));
    QVERIFY2(corrected.differencesHtml.contains("<ins "), qPrintable(corrected.differencesHtml));
    QVERIFY(online->report().startsWith("<p><b>Results of online verification of references</b></p>") ||
            online->report().isEmpty());

    // An answer rewrites only the reference it was asked for: here the list
    // changed while the query was out.
    online->processStringList({"Smith, J. K. (2005). J. Foo, 12, 345-350."}, {"-pubmed"});
    // The answer has not been handled yet, because the event loop has not run since the call
    // above. When it arrives, the author's text no longer matches the one asked for, and the DOI
    // must not be applied.
    online->references[0].originalText = QStringLiteral("Smith, J. K. (2005). Another paper.");
    // The spy is still the one from the first run, so the second signal brings its count to two.
    QTRY_COMPARE(done.size(), 2);
    QCOMPARE(online->kestrowReferences().first().doiTag, QString());
    // Both runs went through the checker's one online client.
    QCOMPARE(online->findChildren<HttpRefs *>().size(), 1);
}

// The reference under the CIF cursor comes with its CIF codes: the comma
// of a cedilla code is a letter of the name and gets no blank after it.
void TrovRefsTest::lookupKeepsCodeCommas()
{
    // The answer has no content, as this slot is about the text taken in and not about a
    // correction.
    httpStub references(200, QByteArray());
    QTemporaryDir data;
    std::unique_ptr<trovRefs> online = onlineChecker(data, references);
    QVERIFY(online);
    QSignalSpy done(online.get(), &trovRefs::trovRefsDone);
    online->lookupReference("Pa\\,sao\\(glu, H. & Ye\\,silel, O. Z. (2004). J. Foo, 12, 34.");
    // An ordinary comma gets two blanks after it, as in "glu,  H.", whereas the comma of "\,"
    // stays tight against the next letter.
    QCOMPARE(online->referenceStrings.first(),
             QStringLiteral("Pa\\,sao\\(glu,  H. & Ye\\,silel,  O. Z. (2004). J. Foo,  12,  34."));
    // A comma also ends a surname, so a code comma read as punctuation would cut the first name
    // short after "Pa".
    QCOMPARE(online->references.at(0).surnames, (QStringList{"Pa\\,sao\\(glu", "Ye\\,silel"}));
    // Lets the lookup finish before the local checker and stub are destroyed.
    QTRY_COMPARE(done.size(), 1);
}

void TrovRefsTest::serviceAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("marker");
    QTest::newRow("service down") << 500 << QByteArray()
                                  << "<p><b>Network access error - unable to verify references using online "
                                     "databases</b></p>"
                                  << "";
    // An empty answer with status 200 is a valid "nothing found": no report is expected, but the
    // reference is marked.
    QTest::newRow("empty answer") << 200 << QByteArray() << "" << "Not found in online journal indexes";
    // The journal, volume and page agree but the surname is Zed and not Smith, so the match counts
    // as a conflict and its PubMed number is not taken over.
    QTest::newRow("other author") << 200 << QByteArray("1\nZed, Q. (2005). J. Foo, 12, 345-350. #PMID9#T\n")
                                  << "<b>Conflicting results</b>"
                                  << "(Q0) Not found in Vexa journal indexes";
    // The 2 in the first line announces two matches. With no way to choose between them, neither
    // is applied.
    QTest::newRow("two matches") << 200
                                 << QByteArray("2\nSmith, J. (2005). J. Foo, 12, 345. #PMID9#T\n"
                                               "Smith, J. (2005). J. Foo, 12, 346. #PMID8#T\n")
                                 << "<b>More than one match found</b>"
                                 << "";
}

// The answers that do not correct a reference: each is reported, and the
// reference is marked where it was not found.
void TrovRefsTest::serviceAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, report);
    QFETCH(QString, marker);
    httpStub references(status, answer);
    QTemporaryDir data;
    std::unique_ptr<trovRefs> online = onlineChecker(data, references);
    QVERIFY(online);
    QSignalSpy done(online.get(), &trovRefs::trovRefsDone);
    online->processStringList({"Smith, J. (2005). J. Foo, 12, 345-350."}, {"-pubmed"});
    QTRY_COMPARE(done.size(), 1);
    // An empty expected report does not mean that the report must be empty, just that it has no
    // "Results of" heading.
    QVERIFY2(report.isEmpty() ? !online->report().contains("Results of") : online->report().contains(report),
             qPrintable(online->report()));
    // Copied, so it stays valid independently of the list that kestrowReferences() returns.
    const CifReference checked = online->kestrowReferences().first();
    // A failed lookup leaves the identifiers as the queries left them.
    QCOMPARE(checked.id, status == 200 ? QStringLiteral("bbr001") : QStringLiteral("pbbr001"));
    // The marker is looked for as the title attribute of the mark in the reference's text.
    if (!marker.isEmpty())
        QVERIFY2(checked.queryText.contains("title=\"" + marker + "\""), qPrintable(checked.queryText));
    // Holds for the rows with PMID9 and PMID8 as well: a refused match leaves no tag behind.
    QVERIFY(checked.doiTag.isEmpty() && checked.pubmedTag.isEmpty());
}

void TrovRefsTest::article_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("result");
    // The reference list as it must come back, the same as the one article() puts into the input.
    const QString bibl = QStringLiteral("<bibl><bb id=\"b1\">Smith, J. (2005). A.</bb></bibl>");
    // Empty parts between the semicolons give no keyword, and Zeolite and zeolite stay separate.
    // The tags of the funders' text are removed and the script is dropped with its content. The 0
    // in the show instruction is the digit licenceFiles() expects for open access.
    QTest::newRow("open access, keywords")
        << QStringList{"papercopyright.txt=signed", "paperopenaccess.txt=yes",
                       "source/.submission_info_keywords=Keywords: zeolite; <b>Zeolite</b>;zeolite; ;",
                       "source/.submission_info_funders=<div><span class=\"funder\"><span class=\"fundref-name\">"
                       "Fund</span></span></div><script>x</script>"}
        << QStringList{"-retsgml", "-vexasgml"}
        << "<vexa-art crt=\"cc2uk\" access=\"oa\"><?show \"^authorcopyrightquerytype\"0><fm><kwdg><kwd>: "
           "zeolite</kwd><kwd>Zeolite</kwd><kwd>zeolite</kwd></kwdg><fundref><fundgroup><funder-name>Fund"
           "</funder-name></fundgroup><funding-statement>Funding for this research was provided by: Fund"
           "</funding-statement></fundref></fm>" +
               QString(bibl).replace("A.</bb>", "A.</bb>") + "</vexa-art>";
    // The article already has a keyword, so the one in the side file is not used. Without an
    // agreement the access is "pay" and the digit is 2.
    QTest::newRow("no agreement, keywords kept") << QStringList{"source/.submission_info_keywords=new"}
                                                  << QStringList{"-retsgml", "-vexasgml"}
                                                  << "<vexa-art crt=\"Vexa\" access=\"pay\"><?show "
                                                     "\"^authorcopyrightquerytype\"2><fm><kwd>old</kwd></fm>" +
                                                         bibl + "</vexa-art>";
    // There is no keywords file here; the keyword comes from article_details.
    QTest::newRow("keywords from the submission script")
        << QStringList{"source/article_details=keywords: perovskite"} << QStringList{"-retsgml", "-vexasgml"}
        << "<vexa-art crt=\"Vexa\" access=\"pay\"><?show \"^authorcopyrightquerytype\"2><fm><kwdg><kwd>perovskite"
           "</kwd></kwdg></fm>" +
               bibl + "</vexa-art>";
    // Without a bibl element the article comes back with its crt and access values as they were.
    QTest::newRow("no reference list") << QStringList() << QStringList{"-retsgml"}
                                       << "<vexa-art crt=\"x\" access=\"y\"><fm></fm></vexa-art>";
}

// The article input: the reference list read and written back into the
// article, with its keywords, copyright and access marks.
void TrovRefsTest::article()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, options);
    QFETCH(QString, result);
    // The path of the submission script is a setting, pointed here at the one among the test's own
    // fixtures.
    refSettings::setSubinfoscript(testrunner::ownFixture(QStringLiteral("refs/subinfo.pl")));
    QTemporaryDir paper;
    // Each entry is split at its first "=" alone: section('=', 1) returns all that follows, so the
    // equals signs in class="funder" survive.
    for (const QString &file : files)
        writeFile(paper.filePath(file.section('=', 0, 0)), file.section('=', 1).toUtf8());
    QString article = QStringLiteral("<vexa-art crt=\"x\" access=\"y\"><fm></fm>");
    // The input depends on the name of this row. Renaming the row without changing this line would
    // drop the old keyword from the article.
    if (QString(QTest::currentDataTag()) == QLatin1String("no agreement, keywords kept"))
        article.replace("<fm></fm>", "<fm><kwd>old</kwd></fm>");
    // The list is added when the expected result has one, which keeps the row without a reference
    // list free of it.
    if (!result.contains("no reference") && result.contains("<bibl>"))
        article += "<bibl><bb id=\"b1\">Smith, J. (2005). A.</bb></bibl>";
    article += "</vexa-art>";
    // A Windows line break is written before fm, and the expected text below has a plain one: the
    // carriage return must be gone from the result.
    writeFile(paper.filePath("paper.sgml"), article.toUtf8().replace("<fm>", "\r\n<fm>"));
    QString expected = result;
    expected.replace("<fm>", "\n<fm>");
    // -nolookup is added to the options of each row, so the run stays offline and ends inside
    // runResult().
    QCOMPARE(runResult([&]() { checker->processSgmlFile(paper.filePath("paper.sgml"), options + QStringList{"-nolookup"}); }),
             expected);
    // No other option applies to the failure: "-debug" adds no log.
    QCOMPARE(runResult([&]() { checker->processSgmlFile(paper.filePath("none.sgml"), {"-debug"}); }),
             QStringLiteral("<p><b>Error opening SGML</b></p>"));
}

// Each entry gives a name, a text and what it shows. The slot also fetches a column named kind,
// which says what sort of file stands at that name.
void TrovRefsTest::sideFilesOfTheFolderOnly_data()
{
    // Each beside the article paper.sgml; what it shows in the article.
    plantedNames::addRows({
        {"source/.submission_info_keywords", "Planted", "<kwd>Planted</kwd>"},
        {"source/.submission_info_funders", "<span class=\"funder\"><span class=\"fundref-name\">Planted</span></span>",
         "<funder-name>Planted</funder-name>"},
        {"paperopenaccess.txt", "yes", "crt=\"cc2uk\""},
    });
}

// The submission's side files and the agreements beside an article in a
// received folder are read only as plain files inside it: a FIFO is not
// waited on, a device not read, a link out of the folder not followed.
void TrovRefsTest::sideFilesOfTheFolderOnly()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QFETCH(QString, shows);
    QFETCH(QString, kind);
    refSettings::setSubinfoscript(testrunner::ownFixture(QStringLiteral("refs/subinfo.pl")));
    QTemporaryDir root;
    const QString paper = root.filePath("paper");
    // The target outside the paper's folder keeps just the file name, so source/ does not appear
    // in it.
    const QString outside = root.filePath("elsewhere/" + QFileInfo(name).fileName());
    // For the kinds other than a plain file the text goes to the outside path. If a link were
    // followed, the text would then show in the article and fail the test.
    writeFile(kind == "plain file" ? paper + "/" + name : outside, text);
    // The source folder must exist before anything is planted in it.
    QVERIFY(QDir().mkpath(paper + "/source"));
    if (kind != "plain file")
        QVERIFY(plantedNames::plant(kind, paper + "/" + name, outside));
    writeFile(paper + "/paper.sgml", "<vexa-art crt=\"x\" access=\"y\"><fm></fm><bibl><bb id=\"b1\">Smith, J. (2005). "
                                     "A.</bb></bibl></vexa-art>");
    // Set up before the run, so that an opening of the name during the run is noticed.
    const plantedNames::fifoWatch watch(paper + "/" + name);
    const QString article = runResult([&]() {
        checker->processSgmlFile(paper + "/paper.sgml", {"-retsgml", "-vexasgml", "-nolookup"});
    });
    QVERIFY2(!watch.waited(), "a FIFO was opened");
    // Checks both directions: the plain file must have its effect on the article, and the other
    // kinds must have none.
    QVERIFY2(article.contains(shows) == (kind == "plain file"), qPrintable(article));
}

namespace
{
// The comment cites Smith and Jones & Brown, the computing item cites the latter again, and Nobody
// is cited nowhere. The references field opens with ";\", the CIF mark for folded lines, so a
// backslash at a line end joins it to the next line. Of the three table rows, the last has the
// block identifier P9, while this block is P1.
const char paperCif[] = "data_paper\n_kestrow_datablock.id P1\n"
                        "_publ_section_comment\n;\nAs Smith (2005) and Jones & Brown (2001) showed.\n;\n"
                        "_computing_structure_solution 'Solver (Jones & Brown, 2001)'\n"
                        "loop_\n_kestrow_info_tables.block_id\n_kestrow_info_tables.reference_item\n"
                        "P1 '_geom_extra_table_headB'\nP1 '_geom_extra_table_head_c'\nP9 '_geom_extra_table_heada'\n"
                        "_publ_section_references\n;\\\nSmith, J. (2005). A book \\\nabout things.\n\n"
                        "Jones, K. & Brown, L. (2001). J. Foo, 12, 34-56.\n\nNobody, N. (1999). Uncited.\n;\n";
}

// An offline check of a paper's CIF: the references of the CIF, its text
// items and extra tables, the report and the main window's signal.
void TrovRefsTest::cifStream()
{
    // QTextStream keeps a pointer to the string, so the string must live as long as the stream.
    QString text = QString::fromLatin1(paperCif);
    QTextStream stream(&text);
    // With -kestrow the result arrives through this signal, so runResult(), which watches the
    // other one, is not used.
    QSignalSpy mainWindow(checker.get(), &trovRefs::kestrowRefsDone);
    checker->processCifStream(&stream, {"-kestrow", "-nolookup", "-sort"});
    // -sort is added even when the caller has already given it, so the list holds it twice.
    QCOMPARE(checker->options, (QStringList{"-kestrow", "-nolookup", "-sort", "-sort"}));
    QCOMPARE(mainWindow.size(), 1);
    const QList<QVariant> results = mainWindow.first();
    // The signal's arguments, counted from 0: the report, the checked list, the names of the text
    // items, and their texts with the citations marked.
    QCOMPARE(results.at(2).toStringList(),
             (QStringList{"data_paper _publ_section_comment", "data_paper _computing_structure_solution"}));
    QVERIFY2(results.at(3).toStringList().at(0).contains("citationquerygreen"), qPrintable(results.at(3).toString()));
    // The checked list links each reference; the uncited one is flagged.
    const QString list = results.at(1).toString();
    // Sorting gives Jones, Nobody and Smith the identifiers bbr001 to bbr003, so the flagged one
    // is bbr002.
    QVERIFY2(list.contains("<p class=\"bbr002\"><a href=\"bbr002\" title=\"Not cited?\">"), qPrintable(list));
    QVERIFY(list.contains("<p class=\"bbr003\"><a href=\"bbr003\">bbr003</a> "));
    // The names all belong to table b, taken from the item "headB" with its letter in lower case.
    // Neither table c nor the row of block P9 adds any.
    QCOMPARE(checker->tableItemNames,
             (QStringList{"data_paper _geom_extra_tableb_col_1", "data_paper _geom_extra_table_head_b",
                          "data_paper _geom_table_headnote_b", "data_paper _geom_table_footnote_b", ""}));
    QCOMPARE(checker->textItems.size(), 2);
    QCOMPARE(checker->textItems.at(0).name, QStringLiteral("data_paper _publ_section_comment"));
    // The folded reference field is read whole.
    const QList<CifReference> checked = checker->kestrowReferences();
    QCOMPARE(checked.size(), 3);
    // The fold is joined without a trace: the backslash and the line break after "book" are gone.
    QCOMPARE(checked.at(2).text, QStringLiteral("Smith, J. (2005). A book about things."));
    QVERIFY(checked.at(0).cited && !checked.at(1).cited && checked.at(2).cited);
}

void TrovRefsTest::cifFiles()
{
    QCOMPARE(runResult([this]() {
                 checker->processCifFile("/nonexistent/paper.cif", {"-debug", "-nolookup"});
             }),
             QStringLiteral("<p><b>Error opening CIF</b></p>"));
    // After a failed opening even the options just passed are not kept, so -debug adds no log to
    // the message.
    QVERIFY(checker->options.isEmpty());
    writeFile(folder.filePath("paper.cif"), paperCif);
    // -nosort keeps the order of the CIF, so Smith is bbr001, Jones bbr002 and Nobody bbr003,
    // unlike in cifStream().
    const QString result = runResult(
        [this]() { checker->processCifFile(folder.filePath("paper.cif"), {"-nolookup", "-nosort", "-cifobj"}); });
    QCOMPARE(result, QStringLiteral("<p><b>The following references were not checked in detail as they were not "
                                    "recognized as journal references</b></p>\n<p>Smith, J. (2005). A book about "
                                    "things.</p>\n<p>Nobody, N. (1999). Uncited.</p>\n<p><b>The following reference does "
                                    "not appear to be cited</b></p>\n<p>Nobody, N. (1999). Uncited.</p>"));
    QCOMPARE(checker->references.first().surnames.first(), QStringLiteral("Smith"));
    // The offline batch check writes the citations and the marked list
    // back into the document.
    cif *document = checker->cifObject;
    zCifData item;
    bool notFound = true;
    zCifBlock *block = document->blockPointers.first();
    // Each year cited gets two backslashes and the identifier of its reference, placed inside the
    // brackets.
    QCOMPARE(document->getCifDataValue(block, {"_publ_section_comment"}, &item, &notFound).trimmed(),
             QStringLiteral("As Smith (2005\\\\bbr001) and Jones & Brown (2001\\\\bbr002) showed."));
    // The list is written back with marks \\bb001 and so on, and the uncited entry has a Q in its
    // mark. The folded line has become one line, and the blank lines between the references are
    // kept.
    QCOMPARE(document->getCifDataValue(block, {"_publ_section_references"}, &item, &notFound).trimmed(),
             QStringLiteral("\\\\bb001 Smith, J. (2005). A book about things.\n\n\\\\bb002 Jones, K. & Brown, L. "
                            "(2001). J. Foo, 12, 34-56.\n\n\\\\Qbb003 Nobody, N. (1999). "
                            "Uncited."));
}

// A submission of three structures repeats its list in every block: each
// reference is checked once, and its citations are not taken for ambiguous.
void TrovRefsTest::repeatedBlockLists()
{
    const QString list = QStringLiteral("_publ_section_references\n;\nSmith, J. (2005). J. Foo, 12, 34-56.\n\n"
                                        "Jones, K. (2001). J. Foo, 3, 1-9.\n;\n");
    QString text = QStringLiteral("data_a\n_publ_section_comment\n;\nAs Smith (2005) and Jones (2001) "
                                  "showed.\n;\n") +
                   list;
    // The second and third blocks hold the list alone, so the citations in the first block face
    // three copies of each reference.
    for (const char *block : {"data_b\n", "data_c\n"})
        text += QLatin1String(block) + list;
    QTextStream stream(&text);
    QSignalSpy mainWindow(checker.get(), &trovRefs::kestrowRefsDone);
    checker->processCifStream(&stream, {"-kestrow", "-nolookup"});
    QCOMPARE(mainWindow.size(), 1);
    const QList<CifReference> checked = checker->kestrowReferences();
    // Six entries are read in all, two in each block, and the repeats must be gone before the
    // identifiers are given out.
    QCOMPARE(checked.size(), 2);
    QCOMPARE(checked.at(1).id, QStringLiteral("bbr002"));
    const QString report = mainWindow.first().at(0).toString();
    QVERIFY2(report.contains("All references appear to be cited unambiguously"), qPrintable(report));
}

void TrovRefsTest::realCifs_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("count");
    const QString cifFolder = testrunner::sharedFixtures(QStringLiteral("cif"));
    if (cifFolder.isEmpty()) {
        // A data function without rows would not say why nothing was checked. This row has an
        // empty path, on which realCifs() skips with a message.
        QTest::newRow("no shared fixtures") << QString() << 0;
        return;
    }
    // The files that hold a reference list; every other one gives none.
    const QHash<QString, int> counts{{"1000000_zunaC-submission-form.cif", 12},
                                     {"3500042.cif", 3},
                                     {"7000063.cif", 7}, // one reference a line, no blank lines
                                     {"Burford_2000_p152_crude.cif", 6},
                                     {"cm903170t_si_001.cif", 0}, // the list is "?"
                                     {"ja063963ssi20060606_082513.cif", 3}};
    // value() gives 0 for a name that is not in the table, so a new fixture with a reference list
    // fails until its count is added above.
    for (const QString &name : QDir(cifFolder).entryList({QStringLiteral("*.cif")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << QDir(cifFolder).filePath(name) << counts.value(name);
}

// The reference lists of real CIFs check offline to the end, each giving
// its own number of references: a list read as one reference fails.
void TrovRefsTest::realCifs()
{
    QFETCH(QString, path);
    QFETCH(int, count);
    if (path.isEmpty())
        QSKIP("shared fixtures folder ../shared/fixtures is absent");
    cif document;
    // The CIF is loaded by the test itself and handed over as an object, which leaves the
    // checker's file opening out of this slot.
    QVERIFY(document.loadCif(path, -1, true));
    const QString result = runResult([&]() { checker->processCifObject(&document, {"-nolookup"}); });
    // Catches a run that did not signal exactly once, which runResult() reports with this prefix.
    QVERIFY2(!result.startsWith("signals"), qPrintable(result));
    QCOMPARE(checker->kestrowReferences().size(), count);
}

namespace
{
// Builds a reference as it would stand after parsing and the search for citations, so the report
// can be tested without either. The cited flag follows from citedIn and must agree with it.
CifReference cited(const QString &id, const QString &year, const QStringList &names, const QStringList &citedIn)
{
    CifReference reference;
    reference.id = id;
    reference.year = year;
    reference.text = names.join(", ") + " (" + year + ").";
    reference.surnames = names;
    // value(0) allows for an empty list of names, as citationOptions() passes for an organisation.
    reference.firstAuthor = names.value(0);
    reference.authorsIdentified = true;
    reference.shortCitationOk = true;
    reference.citedIn = citedIn;
    reference.cited = !citedIn.isEmpty();
    return reference;
}
} // namespace

void TrovRefsTest::citationReport_data()
{
    QTest::addColumn<QList<CifReference>>("references");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("sentence");
    const QString comment = QStringLiteral("data_x _publ_section_comment");
    // "untouched" in the last column means that the related-literature sentence must not be
    // written at all.
    QTest::newRow("no references") << QList<CifReference>() << QStringList()
                                   << "<p><b>All references appear to be cited unambiguously</b></p>\n"
                                   << "untouched";
    // The year 9999 stands for an undated reference. It is listed as not cited although its
    // citedIn names a section.
    QTest::newRow("undated and uncited")
        << QList<CifReference>{cited("bbr000", "9999", {"A"}, {comment}), cited("bbr001", "2001", {"B"}, {})}
        << QStringList() << "<p><b>The following references do not appear to be cited</b></p>\n<p>A (9999).</p><p>B (2001).</p>"
        << "untouched";
    // The reference does count as cited, so it is absent from the uncited list and is reported for
    // where it is cited.
    QTest::newRow("related literature only")
        << QList<CifReference>{cited("bbr001", "2001", {"A"}, {"_publ_section_related_literature"})} << QStringList()
        << "<p><b>The following references are cited in parts of the CIF that may not appear in the published "
           "article</b> </p>\n<p>A (2001). is cited in the  _related_literature <b>only</b></p><p>A (2001). is "
           "<b>only</b> cited in _publ_section_related_literature</p>"
        << "untouched";
    // With both options, a citation in the comment does not count for the preprint, while Kappa's
    // in the abstract does. The sentence takes in the first three references in order of author.
    // Two names are written in full and three become "et al.". The two Gamma references share one
    // entry with their years ascending, 2000 before 2002, although 2002 comes first in the list.
    QTest::newRow("Zuna E rules") << QList<CifReference>{cited("bbr002", "2002", {"Gamma", "Delta", "Eta"}, {comment}),
                                                          cited("bbr001", "2001", {"Alpha", "Beta"}, {}),
                                                          cited("bbr003", "2000", {"Gamma", "X", "Y"}, {}),
                                                          cited("bbr004", "2003", {"Kappa"}, {"data_x _publ_section_abstract"})}
                                  << QStringList{"-cifx", "-cife"}
                                  << "<p><b>The following references do not appear to be cited</b></p>\n<p>Alpha, Beta "
                                     "(2001).</p><p>Gamma, X, Y (2000).</p><p><b>The following reference does not appear "
                                     "to be cited in the Zuna E preprint (though cited elsewhere in the CIF)</b></p>\n"
                                     "<p>Gamma, Delta, Eta (2002).</p>"
                                  << "For related literature, see: Alpha & Beta (2001\\\\bbr001);\n Gamma <i>et "
                                     "al.</i> (2000\\\\bbr003, 2002\\\\bbr002).";
}

void TrovRefsTest::citationReport()
{
    QFETCH(QList<CifReference>, references);
    QFETCH(QStringList, options);
    QFETCH(QString, report);
    QFETCH(QString, sentence);
    checker->references = references;
    checker->options = options;
    // Cleared because slots such as cifStream() leave table names on the shared checker.
    checker->tableItemNames.clear();
    // A value that the report would not produce, so that a row can tell "not written" from
    // "written empty".
    QString related = QStringLiteral("untouched");
    QCOMPARE(checker->getCitationReport(QStringLiteral("-cif"), &related), report);
    QCOMPARE(related, sentence);
}

void TrovRefsTest::citationOptions()
{
    CifReference organisation = cited("bbr003", "2003", {}, {});
    // Without identified authors the text before the date serves as the name, with the blanks at
    // its ends trimmed.
    organisation.authorsIdentified = false;
    organisation.preDate = QStringLiteral(" The Society ");
    checker->references = {cited("bbr000", "9999", {"A"}, {}), cited("bbr001", "2001", {"Alpha", "Beta", "Gamma"}, {}),
                           cited("bbr002", "2002", {"A", "B", "C", "D", "E", "F", "G", "H"}, {}), organisation};
    const QStringList options = checker->getCitationOptions(QStringLiteral("-xhtml"));
    const QString option = QStringLiteral("<a name=\"citeoption\">");
    QCOMPARE(options.size(), 4);
    QCOMPARE(options.at(0), QStringLiteral("<p name=\"Cbbr000\">Unable to parse this reference with confidence</p>"));
    // More than two authors give two groups with a gap between them: first the three forms with
    // "et al.", then the same three with all names.
    QCOMPARE(options.at(1), "<p name=\"Cbbr001\">" + option + "(Alpha <i>et al.</i>, 2001)</a><br />" + option +
                                "Alpha <i>et al.</i> (2001)</a><br />" + option + "Alpha <i>et al.</i>, 2001</a>" +
                                "<br /><br />" + option + "(Alpha, Beta & Gamma, 2001)</a><br />" + option +
                                "Alpha, Beta & Gamma (2001)</a><br />" + option + "Alpha, Beta & Gamma, 2001</a></p>");
    // With eight authors the long form stops after the sixth name and adds "et al.".
    QVERIFY(options.at(2).contains("(A, B, C, D, E, F <i>et al.</i>, 2002)"));
    QCOMPARE(options.at(3), "<p name=\"Cbbr003\">" + option + "(The Society, 2003)</a><br />" + option +
                                "The Society (2003)</a><br />" + option + "The Society, 2003</a></p>");
}

void TrovRefsTest::review_data()
{
    QTest::addColumn<QString>("queryText");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("report");
    // The start of the expected report, up to where the problem is named. "R." is the reference
    // text that review() sets.
    const QString heading = QStringLiteral("<p><b>The following reference may be incorrectly formatted</b></p>\n<p>R."
                                           "<br />[<i>");
    // The title attribute lists the candidate journals separated by #, while the link text is the
    // title as the author wrote it.
    const QString candidates = QStringLiteral("Smith (2001). <a href=\"javascript:void(0)\" class=\"reflistquery\" "
                                              "title=\"#J. Bar Phys.#J. Foo Chem.#Q\">J. Foo Chm.</a> 1, 2.");
    QTest::newRow("candidate journals") << candidates << QStringList() << heading + "Unrecognized journal title.</i>]</p>\n";
    // With -beta the closest candidates are named too. "J. Foo Chem." is one letter away from the
    // written "J. Foo Chm.", and "J. Bar Phys." is left out.
    QTest::newRow("best matches") << candidates << QStringList{"-beta"}
                                  << heading + "Unrecognized journal title (best matches:  J. Foo Chem.).</i>]</p>\n";
    // The problems are joined with a blank and closed by one question mark. The first brings its
    // own, so the text does not end up with two in a row.
    QTest::newRow("two problems") << "<a class=\"reflistquery\" title=\"Author surname with no initials?\">x</a>"
                                     "<a class=\"reflistquery\" title=\"Missing final page numbers\">y</a>"
                                  << QStringList() << heading + "Author surname with no initials? Missing final page "
                                                                "numbers?</i>]</p>\n";
    // A link whose title is none of the known problems must not be reported, so the result is
    // empty.
    QTest::newRow("query link without a known problem")
        << "<a class=\"reflistquery\" title=\"Other\">x</a>" << QStringList() << "";
}

// The review of the references' form, in the report of a run.
void TrovRefsTest::review()
{
    QFETCH(QString, queryText);
    QFETCH(QStringList, options);
    QFETCH(QString, report);
    CifReference reference;
    reference.id = QStringLiteral("bbr001");
    reference.year = QStringLiteral("2001");
    reference.text = QStringLiteral("R.");
    reference.queryText = queryText;
    checker->references = {reference};
    // Without text items there is nothing to search for citations, which keeps the citation report
    // out of the result. The online report is cleared for the same reason.
    checker->textItems.clear();
    checker->onlineReport.clear();
    checker->options = options;
    QCOMPARE(runResult([this]() { checker->checkCitations(); }), report);
}

void TrovRefsTest::xml_data()
{
    QTest::addColumn<bool>("identified");
    QTest::addColumn<QString>("postDateQuery");
    QTest::addColumn<QString>("expected");
    // Characters with a meaning in XML are written as numeric references, so the markup of the
    // reference text is carried as text.
    const QString head = QStringLiteral(
        "<reference>\n<listformat>Smith, J. &#38; Brown, L. (2005&#60;i&#62;a&#60;/i&#62;). &#60;i&#62;J. A&#38;B&#60;/i&#62;"
        "</listformat>\n"
        "<authorgroup>Smith, J. &#38; Brown, L.</authorgroup>\n");
    const QString tail = QStringLiteral("<year>2005</year>\n<publicationgroup>%1</publicationgroup>\n"
                                        "<journal>J. A&#38;B</journal>\n<volume>12</volume>\n<pages>3--4</pages>\n"
                                        "</reference>\n");
    // There are two surnames but one set of initials, so Brown gets an empty initials element and
    // the two lists are not read out of step.
    QTest::newRow("identified authors")
        << true << "" << head +
                             "<author><initials>J.</initials><surname>Smith</surname></author>\n"
                             "<author><initials></initials><surname>Brown</surname></author>\n" +
                             tail.arg("&#60;i&#62;J. A&#38;B&#60;/i&#62; &#60;b&#62;12&#60;/b&#62;, 3--4.");
    // No author elements are expected here, and the publication group holds the plain text in
    // place of the marked one.
    QTest::newRow("questioned post-date")
        << false << "<a class=\"reflistquery\">x</a>"
        << head + tail.arg("J. A&#38;B 12, 3--4.");
}

void TrovRefsTest::xml()
{
    QFETCH(bool, identified);
    QFETCH(QString, postDateQuery);
    QFETCH(QString, expected);
    CifReference undated;
    undated.year = QStringLiteral("9999");
    CifReference reference;
    // The letter and its tags stay in the listed text, but the year element holds 2005 alone.
    reference.year = QStringLiteral("2005<i>a</i>");
    reference.markedText = QStringLiteral("Smith, J. & Brown, L. (2005<i>a</i>). <i>J. A&B</i>");
    reference.markedPreDate = QStringLiteral("Smith, J. & Brown, L.");
    reference.surnames = QStringList{"Smith", "Brown"};
    reference.initials = QStringList{"J."};
    reference.authorsIdentified = identified;
    reference.postDate = QStringLiteral("J. A&B 12, 3--4.");
    reference.markedPostDate = QStringLiteral("<i>J. A&B</i> <b>12</b>, 3--4.");
    reference.queryPostDate = postDateQuery;
    reference.journal = QStringLiteral("J. A&B");
    reference.volume = QStringLiteral("<b>12</b>");
    reference.pages = QStringLiteral("3--4");
    // The undated reference is left out and the repeated one is written once, so three entries
    // give a single reference element.
    checker->references = {undated, reference, reference};
    checker->options.clear();
    QCOMPARE(runResult([this]() { checker->formatReferencesXml(); }), expected);

    // With nothing left to write, the run still signals, with a message in place of the XML.
    checker->references = {undated};
    QCOMPARE(runResult([this]() { checker->formatReferencesXml(); }), QStringLiteral("<p><b>No dated reference found</b></p>"));
}

void TrovRefsTest::sgmlList()
{
    CifReference titled;
    // The link is removed but its text kept, & becomes &amp; and the double hyphen becomes
    // &ndash;.
    titled.queryText = QStringLiteral("Smith, J. & <a href=\"x\" class=\"reflistquery\">Brown</a>, L. (2005<i>a</i>). "
                                      "<i>J. Foo</i> <b>12</b>, 3--4.");
    // The title goes in after the bracketed year, before the journal. The second reference has no
    // brackets round its year, so there the title is put at the end.
    titled.title = QStringLiteral(" A study ");
    titled.sourceId = QStringLiteral("b1");
    CifReference untitled;
    untitled.queryText = QStringLiteral("Jones, K. 2001. Book.");
    untitled.title = QStringLiteral("T");
    checker->references = {titled, untitled};
    checker->options = QStringList{QStringLiteral("-retsgml")};
    QCOMPARE(runResult([this]() { checker->formatReferencesSgml(); }),
             QString::fromUtf8("<bb id=\"b1\">Smith, J. &amp; Brown, L. (2005<i>a</i>).  A study  <i>J. Foo</i> "
                               "<b>12</b>, 3&ndash;4.</bb><bb>Jones, K. 2001. Book.T</bb>"));
    QCOMPARE(checker->parsedReferences(), checker->sgmlReferences);
    // In the log the markup is escaped, so that it shows as text and is not taken as tags.
    QVERIFY(checker->logText.contains("<p>&lt;bb id=\"b1\">"));

    // Titles as article titles; a corrected text that differs from the
    // author's only in tags and blanks is written in the author's words.
    checker->options = QStringList{QStringLiteral("-retsgml"), QStringLiteral("-rettitles")};
    // Capitals do not count as a difference either: JONES stands against Jones and the author's
    // spelling is the one written.
    untitled.originalText = QStringLiteral("JONES, K.  2001. <i>Book</i>.<article-title>T</article-title>");
    checker->references = {untitled};
    QCOMPARE(runResult([this]() { checker->formatReferencesSgml(); }),
             QString::fromUtf8("<bb>JONES, K.  2001. <i>Book</i>.<article-title>T</article-title></bb>"));
    // The year differs, 2000 against 2001, so the corrected text is written and the author's
    // follows after ORIG. There the known i tags are dropped, while the unknown <x> is escaped.
    untitled.originalText = QStringLiteral("Jones, K. (2000). <i>Book</i> <x>");
    checker->references = {untitled};
    QCOMPARE(runResult([this]() { checker->formatReferencesSgml(); }),
             QString::fromUtf8("<bb>Jones, K. 2001. Book.<article-title>T</article-title> [ORIG: Jones, K. (2000). "
                               "Book &lt;x&gt;]</bb>"));
}

void TrovRefsTest::sgmlArticle_data()
{
    QTest::addColumn<QString>("queryText");
    QTest::addColumn<QString>("bb");
    // A paper code tag without a code still gives the OK instruction. The row also covers the
    // change of i to it and of X-Ray to X-ray.
    QTest::newRow("paper code without code") << "A, B. (2001). <i>X-Ray</i> 5, 1--2. [CNOR]"
                                              << "<bb>A, B. (2001). <it>X-ray</it> 5, 1&ndash;2.<?[OK]></bb>";
    // Two letters with four digits and one letter with five are taken as codes. "abc12" fits
    // neither, so it stays in the text and the closing full stop is added after it.
    QTest::newRow("paper codes") << "A. 1. [CNOR:ab1234] [CNOR:c12345] [CNOR:abc12]"
                                 << "<bb>A. 1.<?[OK ab1234]><?[OK c12345]>[CNOR:abc12].</bb>";
    // The DOI's special characters must be escaped a single time; a second pass would turn &lt;
    // into &amp;lt;. The text after the tag is kept and gets its full stop.
    QTest::newRow("DOI escaped once") << "A. 1. [CDOI10.1/a<b>&c] x"
                                      << "<bb>A. 1.<?[DOI: 10.1/a&lt;b&gt;&amp;c]>x.</bb>";
    QTest::newRow("PubMed after a full stop") << "A. 12. [PMID123]"
                                              << "<bb>A. 12.<?[PMID123]></bb>";
}

void TrovRefsTest::sgmlArticle()
{
    QFETCH(QString, queryText);
    QFETCH(QString, bb);
    CifReference reference;
    reference.queryText = queryText;
    checker->references = {reference};
    checker->options = QStringList{QStringLiteral("-vexasgml")};
    // The article that the list goes into: what stands between the bibl tags is replaced and the
    // rest is kept.
    checker->sgmlText = QStringLiteral("<art><bibl><bb>old</bb></bibl></art>");
    QCOMPARE(runResult([this]() { checker->formatReferencesSgml(); }), "<art><bibl>" + bb + "</bibl></art>");
}

// The list written as article markup reads back as the same list.
void TrovRefsTest::sgmlRoundTrip()
{
    // Sorted at parsing, so that the identifiers already follow the order in which the list is
    // written. The sample has a surname of several words and a book, besides an ordinary journal
    // reference.
    const QList<CifReference> parsed = checker->getReferenceList(
        QStringLiteral("Smith, J. K., van der Berg, A. & Jones, B. C. (2005). J. Foo, 12, 345-350.\n\n"
                       "Brown, L. (1999). A book about things. Oxford: Press."),
        {QStringLiteral("-sort")});
    checker->references = parsed;
    checker->options = QStringList{QStringLiteral("-retsgml")};
    const QString sgml = runResult([this]() { checker->formatReferencesSgml(); });
    const QList<CifReference> again = checker->getReferenceListS(sgml);
    // Compared before the loop, which uses the same index in both lists.
    QCOMPARE(again.size(), parsed.size());
    for (int r = 0; r < parsed.size(); ++r) {
        QCOMPARE(again.at(r).id, parsed.at(r).id);
        QCOMPARE(again.at(r).surnames, parsed.at(r).surnames);
        QCOMPARE(again.at(r).year, parsed.at(r).year);
        QCOMPARE(again.at(r).markedText, parsed.at(r).markedText);
    }
}

void TrovRefsTest::licenceFiles_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("answer");
    QTest::newRow("open access") << QStringList{"openaccess.txt=yes", "copyright.txt=yes"} << 0;
    QTest::newRow("warranty") << QStringList{"warranty.txt=signed"} << 1;
    QTest::newRow("blank open access, copyright") << QStringList{"openaccess.txt= \n", "copyright.txt=yes"} << 1;
    QTest::newRow("blank files") << QStringList{"openaccess.txt=\n", "copyright.txt= "} << 2;
    QTest::newRow("none") << QStringList() << 2;
}

void TrovRefsTest::licenceFiles()
{
    QFETCH(QStringList, files);
    QFETCH(int, answer);
    refSettings::setSubinfoscript(testrunner::ownFixture(QStringLiteral("refs/subinfo.pl")));
    QTemporaryDir paper;
    // The agreement files carry the article's base name in front, as in ab1234openaccess.txt
    // beside ab1234.sgml.
    for (const QString &file : files)
        writeFile(paper.filePath("ab1234" + file.section('=', 0, 0)), file.section('=', 1).toUtf8());
    // Shows that the note is written for the answer 2 alone and is otherwise left as the caller
    // had it.
    QString note = QStringLiteral("unchanged");
    QCOMPARE(checker->checkCopyrightSgml(paper.filePath("ab1234.sgml"), &note), answer);
    if (answer == 2)
        QCOMPARE(note, QStringLiteral("<p>Note: no copyright or license agreement - \n Check that a request appears "
                                      "on the proof</p>"));
    else
        QCOMPARE(note, QStringLiteral("unchanged"));
}

// As the class with Q_OBJECT is declared in this source file, its generated meta-object code has
// to be included after it.
KESTROW_TEST(TrovRefsTest)
#include "trovrefstest.moc"
