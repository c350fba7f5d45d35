/*
 * Writes small data files into a temporary folder, has cifRefTitles read them and compares the
 * tables, search answers, abbreviations and log texts that come out. A load also brings a version
 * request to an HTTP stub, so a test that needs a special answer must set it before load(), and
 * the event loop must run before the stub's paths or the log can be compared. The folder lasts as
 * long as the test object, while init() renews the stub and the timeout. Patterns, markers and log
 * texts are mostly compared in full, so they have to change together with the program's own
 * strings.
 */
#include "refs/cifreftitles.h"
#include "refs/refsettings.h"

#include "httpstub.h"
#include "journaltable.h"
#include "testrunner.h"

#include <QFile>
#include <QRegExp>
#include <QTemporaryDir>
#include <QTest>

// The journal-abbreviation table: loading, word rules, abbreviation and
// recognition of titles, and the update from the reference service.
class CifRefTitlesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void journalLines();
    void versionLine_data();
    void versionLine();
    void titlePatternMatches_data();
    void titlePatternMatches();
    void wordRules_data();
    void wordRules();
    void search_data();
    void search();
    void checkAbbrev_data();
    void checkAbbrev();
    void abbreviate_data();
    void abbreviate();
    void update_data();
    void update();
    void updateNeverWritesABadFile_data();
    void updateNeverWritesABadFile();
    void replacementStatements();

private:
    // Loads a table from the given file texts (null: no such file).
    void load(cifRefTitles *titles, const QByteArray &abbrefs, const QByteArray &refsMap);
    // Created once for the whole test object and not renewed by init(), so a file written by one
    // row is still in the folder when the next row starts.
    QTemporaryDir folder;
    // Answers every update check with "not found" unless a test says more.
    std::unique_ptr<httpStub> service;
};

namespace
{
const QString versionPath = QStringLiteral("/kestrow/application/services/refs/abbrefs_version.txt");
const QString filePath = QStringLiteral("/kestrow/application/services/refs/abbrefs.txt");
const QByteArray annals = "Ann. Test Sci. # Annals of Test Science\n";
// White space is required first, then come any number of small words, each with exactly one
// white-space character behind it. In "Annals of Test Science" the blank after "Annals" is taken
// by \s+, "of " by the group, and the next table word can follow at once.
const char smallWords[] = "\\s+((of|Of|The|the|And|and|&|in|On|on|No|no|For|for|Fur|fr|fur|Und|und|Der|der|Et|et|"
                          "De|de|Da|da|La|la|di|des|Le|le|Les|les|l\\'|a|To|to)\\s)*";
} // namespace

// Qt Test calls this before every test function and every data row. A new stub starts with an
// empty list of paths, which is why the tests can expect exactly one request. The host must be set
// after the stub is made, since the stub supplies it, and the timeout is set again because the
// time-out row of update() shortens it.
void CifRefTitlesTest::init()
{
    QVERIFY(folder.isValid());
    service = std::make_unique<httpStub>(404, QByteArray());
    refSettings::setServicehost(service->host());
    refSettings::setTimeout(testwaits::guardMs);
}

// A null array and an empty one differ here: only null stands for a missing file. QVERIFY returns
// from this helper alone, so after a failure the calling test goes on to its next line.
void CifRefTitlesTest::load(cifRefTitles *titles, const QByteArray &abbrefs, const QByteArray &refsMap)
{
    QVERIFY(loadJournalTable(titles, folder.path(), abbrefs, refsMap));
}

void CifRefTitlesTest::journalLines()
{
    cifRefTitles titles;
    // One text covers the kinds of line a table can hold: version, indented comment, abbreviation
    // with title, abbreviation alone, a one-word abbreviation, surplus blanks and an empty line.
    // Only the four journal lines may leave a trace in the lists.
    load(&titles,
         "#version12\n   # note\n" + annals +
             "Test Letters\nTestica # Testica Review\nJ.  Test   Chem. # Journal of Test Chemistry\n\n",
         "(Phys)ics\n");
    QCOMPARE(titles.abbreviations, (QStringList{"Ann. Test Sci.", "Test Letters", "Testica", "J. Test Chem."}));
    // Titles are kept in capitals, and a line without a title uses its abbreviation as one: "Test
    // Letters" becomes "Test Letters # TEST LETTERS". Runs of blanks shrink to one, so "J.  Test
    // Chem." is stored as "J. Test Chem.".
    QCOMPARE(titles.abbrevTitleLines,
             (QStringList{"Ann. Test Sci. # ANNALS OF TEST SCIENCE", "Test Letters # TEST LETTERS",
                          "Testica # TESTICA REVIEW", "J. Test Chem. # JOURNAL OF TEST CHEMISTRY"}));
    // Four abbreviations give only three entries, so an index into journalEntries must not be used
    // for abbreviations or abbrevTitleLines.
    QCOMPARE(titles.journalEntries.size(), 3);
    const cifRefJnl &entry = titles.journalEntries.first();
    QCOMPARE(entry.abbreviation, QStringLiteral("Ann. Test Sci."));
    QCOMPARE(entry.fullTitle, QStringLiteral("ANNALS OF TEST SCIENCE"));
    // The key uses just the first two words, and the punctuation after the first becomes optional,
    // so "Ann Test" and "Ann. Test" both fit.
    QCOMPARE(entry.keyPattern, QStringLiteral("(\\bAnn[\\.,:;]* Test\\b)"));
    // Each word is cut to three letters, followed by any further letters and punctuation: "Test"
    // turns into Tes[a-z]*. This lets one pattern find the abbreviation as well as the title
    // written out, with the small words allowed in between.
    QCOMPARE(entry.titlePattern(), QStringLiteral("(Ann[a-z]*[\\.,:;]*") + smallWords + "Tes[a-z]*[\\.,:;]*" +
                                       smallWords + "Sci[a-z]*[\\.,:;]*)");
    QCOMPARE(titles.journalEntries.at(1).fullTitle, QStringLiteral("TEST LETTERS"));
    QCOMPARE(titles.abbrefsVersion, QStringLiteral("12"));
    QCOMPARE(titles.dataFolder, folder.path());
    // The update check went out although nothing came back.
    QTRY_COMPARE(service->paths, QStringList{versionPath});
}

// The version counts only if the first line is "#version" with the digits directly behind it and
// nothing after them. Anything else gives "0", the same as a missing file.
void CifRefTitlesTest::versionLine_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("version");
    QTest::newRow("version line") << QByteArray("#version12\n") + annals << "12";
    QTest::newRow("blank before the number") << QByteArray("#version 12\n") + annals << "0";
    QTest::newRow("letter after the number") << QByteArray("#version12a\n") + annals << "0";
    QTest::newRow("version line in second place") << annals + "#version12\n"
                                                  << "0";
    QTest::newRow("no file") << QByteArray() << "0";
}

void CifRefTitlesTest::versionLine()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, version);
    cifRefTitles titles;
    load(&titles, file, QByteArray());
    QCOMPARE(titles.abbrefsVersion, version);
    // The version line itself is not taken for a journal, whether its number is accepted or not:
    // only the annals line is counted.
    QCOMPARE(titles.abbreviations.size(), file.isNull() ? 0 : 1);
    // The request leaves asynchronously, so this runs the event loop until it has reached the stub
    // of this row. A size of one also shows that the 404 answer was not followed by a request for
    // the table file.
    QTRY_COMPARE(service->paths.size(), 1);
}

// The pattern is searched for inside the text, so words before the title or a volume number after
// it do no harm. "Annals of Other Science" fails at the second word, where Tes is wanted. USA in
// the table also has to find the country written out and the spaced initials, and a bracket or
// plus sign from the table may be absent from the title.
void CifRefTitlesTest::titlePatternMatches_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("matches");
    QTest::newRow("written out") << annals << "in: Annals of Test Science, 12" << true;
    QTest::newRow("abbreviated") << annals << "Ann Test Sci 12" << true;
    QTest::newRow("other journal") << annals << "Annals of Other Science" << false;
    QTest::newRow("USA spelt out") << QByteArray("Proc. Test USA\n")
                                   << "Proceedings of the Test United States of America" << true;
    QTest::newRow("U.S.A.") << QByteArray("Proc. Test USA\n") << "Proc. Test U. S. A." << true;
    QTest::newRow("optional bracket and plus") << QByteArray("Test (C+) Lett.\n") << "Test C Letters" << true;
}

void CifRefTitlesTest::titlePatternMatches()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, title);
    QFETCH(bool, matches);
    cifRefTitles titles;
    load(&titles, line, QByteArray());
    QCOMPARE(titles.journalEntries.size(), 1);
    // The pattern continues each word with [a-z]* only, so without this option a title in capitals
    // would stop matching after the third letter.
    const QRegExp pattern(titles.journalEntries.first().titlePattern(), Qt::CaseInsensitive);
    // An invalid QRegExp matches nothing, and the row that expects no match would then pass for
    // the wrong reason.
    QVERIFY(pattern.isValid());
    QCOMPARE(pattern.indexIn(title) != -1, matches);
    QTRY_COMPARE(service->paths.size(), 1);
}

// Each line yields two rules, listed here as pattern, replacement, pattern, replacement. The first
// shortens the word even when its end is cut off: for "(Phys)ics" the letters "ic" are needed and
// the "s" may be missing. After the one-letter stem J three letters are needed, so "Jour" becomes
// "J." but "Jo" does not. The second rule adds the full stop to a bare stem; (?!\.) keeps "Phys."
// from getting another one.
void CifRefTitlesTest::wordRules_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QStringList>("rules");
    QTest::newRow("long stem") << QByteArray("(Phys)ics") << "P"
                               << QStringList{"\\bPhys(?!\\.)ics?\\.?\\b", "Phys.", "\\bPhys\\b(?!\\.)", "Phys."};
    QTest::newRow("one-letter stem") << QByteArray("(J)ournal") << "J"
                                     << QStringList{"\\bJ(?!\\.)ourn?a?l?\\.?\\b", "J.", "\\bJ\\b(?!\\.)", "J."};
    QTest::newRow("no rest") << QByteArray("(Res)") << "R"
                             << QStringList{"\\bRes(?!\\.)\\.?\\b", "Res.", "\\bRes\\b(?!\\.)", "Res."};
    // Only stems that begin with a capital are filed by letter; the rest go to the otherWord
    // lists, which the rows call "other".
    QTest::newRow("lower-case stem") << QByteArray("(ab)c") << "other"
                                     << QStringList{"\\bab(?!\\.)c\\.?\\b", "ab.", "\\bab\\b(?!\\.)", "ab."};
    QTest::newRow("no opening bracket") << QByteArray("Phys)ics") << "P"
                                        << QStringList{"\\bPhys(?!\\.)ics?\\.?\\b", "Phys.", "\\bPhys\\b(?!\\.)",
                                                       "Phys."};
    // A line without a stem must give no rule at all.
    QTest::newRow("bracket first") << QByteArray(")ics") << "other" << QStringList();
    QTest::newRow("comment") << QByteArray("# (Phys)ics") << "other" << QStringList();
    // Here a comment sign counts only as the very first character. Behind blanks it becomes part
    // of the stem, unlike in the journal table, where an indented "# note" is skipped.
    QTest::newRow("comment sign after blanks")
        << QByteArray("  #(Phys)ics") << "other"
        << QStringList{"\\b#Phys(?!\\.)ics?\\.?\\b", "#Phys.", "\\b#Phys\\b(?!\\.)", "#Phys."};
    // Repeated stems are not merged: both lines keep their rules, in the order of the file.
    QTest::newRow("same stem twice") << QByteArray("(Res)\n(Res)earch") << "R"
                                     << QStringList{"\\bRes(?!\\.)\\.?\\b",         "Res.", "\\bRes\\b(?!\\.)", "Res.",
                                                    "\\bRes(?!\\.)ear?c?h?\\.?\\b", "Res.", "\\bRes\\b(?!\\.)", "Res."};
}

void CifRefTitlesTest::wordRules()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, initial);
    QFETCH(QStringList, rules);
    cifRefTitles titles;
    load(&titles, QByteArray(), line + "\n");
    QStringList patterns = titles.otherWordPatterns;
    QStringList replacements = titles.otherWordReplacements;
    if (initial != QLatin1String("other")) {
        // The letter lists are indexed by distance from 'A', so "P" selects list 15. A row may
        // therefore name only a capital from A to Z or the word "other".
        patterns = titles.wordPatterns[initial.at(0).unicode() - 'A'];
        replacements = titles.wordReplacements[initial.at(0).unicode() - 'A'];
    }
    // Patterns and replacements are parallel lists, joined by index. Weaving them into one list
    // checks the pairing and the order together.
    QStringList found;
    for (int i = 0; i < patterns.size(); ++i)
        found << patterns.at(i) << replacements.at(i);
    QCOMPARE(found, rules);
    // Counts the patterns in all lists, so that a rule filed under a second letter as well would
    // be noticed. The expected list holds two strings for each rule, hence the division by two.
    int total = titles.otherWordPatterns.size();
    for (const QStringList &list : titles.wordPatterns)
        total += list.size();
    QCOMPARE(total, rules.size() / 2);
    QTRY_COMPARE(service->paths.size(), 1);
}

// Hits come back as plain abbreviations, and an exact hit has "EXACT MATCH" as a separate item
// before it. Without a hit the list holds a single marker. Case matters for exactness: "ann. test
// sci." finds the journal but gets no marker, while missing full stops do not spoil an exact hit.
void CifRefTitlesTest::search_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("answer");
    QTest::newRow("the abbreviation") << annals << "Ann. Test Sci." << QStringList{"EXACT MATCH", "Ann. Test Sci."};
    QTest::newRow("without full stops") << annals << "Ann Test Sci" << QStringList{"EXACT MATCH", "Ann. Test Sci."};
    QTest::newRow("in small letters") << annals << "ann. test sci." << QStringList{"Ann. Test Sci."};
    QTest::newRow("the full title") << annals << "Annals of Test Science"
                                    << QStringList{"EXACT MATCH", "Ann. Test Sci."};
    QTest::newRow("unknown abbreviation") << annals << "Ann. Tst. Sci." << QStringList{"ABBREV BUT NO MATCH100"};
    // The number is attached to the marker without a blank. It falls from 100 to 66 when one of
    // the three words ends in a comma instead of a full stop.
    QTest::newRow("trailing comma") << annals << "Ann. Tst. Sci.," << QStringList{"ABBREV BUT NO MATCH66"};
    QTest::newRow("unknown journal") << annals << "Unknown Journal" << QStringList{"NO ABBREVIATION"};
    QTest::newRow("one unknown word") << annals << "Nature" << QStringList{"NO ABBREVIATION"};
    // A title with nothing in it restricts nothing, so the whole table comes back, without exact
    // markers.
    QTest::newRow("empty title") << annals + "Test Lett.\n"
                                 << "" << QStringList{"Ann. Test Sci.", "Test Lett."};
    // The two lines differ only in the full stop and both count as exact. Each hit carries its own
    // marker, and here the later line of the table comes first.
    QTest::newRow("two lines of the same key") << QByteArray("Test Lett.\nTest Lett\n") << "Test Lett"
                                               << QStringList{"EXACT MATCH", "Test Lett", "EXACT MATCH", "Test Lett."};
    // The same kind of title gives "ABBREV BUT NO MATCH" when the table has entries; with no table
    // loaded the answer is "NO ABBREVIATION" in spite of the full stops.
    QTest::newRow("empty table") << QByteArray() << "Ann. Test Sci." << QStringList{"NO ABBREVIATION"};
    // A bar stands unescaped in the pattern: either side alone finds a journal.
    QTest::newRow("a bar in the title") << annals + "Test Lett.\n"
                                        << "Nonsense|Test" << QStringList{"Ann. Test Sci.", "Test Lett."};
    QTest::newRow("a bar in an abbreviated title")
        << annals << "Foo.|Sci. Xyz." << QStringList{"ABBREV BUT NO MATCH100"};
    QTest::newRow("one word of a full title")
        << QByteArray("Testica # Testica Review\n") << "TESTICA" << QStringList{"Testica"};
    // A word of a title is known by its first three letters, and by as many
    // of the rest as the table's word has: however long it is, and whatever
    // stands at its end.
    const QString longer(200, QLatin1Char('a'));
    QTest::newRow("a long word, the abbreviations")
        << annals << "Ann" + longer + " of Test Science" << QStringList{"Ann. Test Sci."};
    QTest::newRow("a long word, the full titles")
        << QByteArray("Testica # Testica Review\n") << "Testica" + longer + " Review" << QStringList{"Testica"};
    QTest::newRow("a long word ending in a digit, the full titles")
        << QByteArray("Testica # Testica Review\n") << "Testica" + longer + "2 Review" << QStringList{"Testica"};
}

void CifRefTitlesTest::search()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, title);
    QFETCH(QStringList, answer);
    cifRefTitles titles;
    load(&titles, table, QByteArray());
    QCOMPARE(titles.searchRefAbbrev(title), answer);
    QTRY_COMPARE(service->paths.size(), 1);
}

// The codes follow the answers of searchRefAbbrev(): 2 for an exact hit, 1 for no abbreviation, 0
// for mere candidates, and otherwise the number behind the marker, as 100 for "Ann. Tst. Sci.".
// Only an exact hit replaces the title; in the other rows it is returned as given. The link is
// just an opening tag and is filled in the two rows where the reader has something to check.
void CifRefTitlesTest::checkAbbrev_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("link");
    const QString query = QStringLiteral("<a href=\"javascript:void(0)\" class=\"reflistquery\" title=\"");
    QTest::newRow("full title") << "Annals of Test Science" << 2 << "Ann. Test Sci."
                                << "";
    QTest::newRow("unknown abbreviation")
        << "Ann. Tst. Sci." << 100 << "Ann. Tst. Sci." << query + "Please check (unknown abbreviation)\">";
    QTest::newRow("unknown journal") << "Unknown Journal" << 1 << "Unknown Journal"
                                     << "";
    QTest::newRow("candidates") << "ann. test sci." << 0 << "ann. test sci." << query + "#Ann. Test Sci.\">";
}

void CifRefTitlesTest::checkAbbrev()
{
    QFETCH(QString, title);
    QFETCH(int, code);
    QFETCH(QString, form);
    QFETCH(QString, link);
    cifRefTitles titles;
    load(&titles, annals, QByteArray());
    // Both outputs start with values no row expects, which proves that they are set on every path
    // and that the link is cleared when there is none.
    int foundCode = -1;
    QString foundLink = QStringLiteral("stale");
    QCOMPARE(titles.checkAbbrev(title, &foundCode, &foundLink), form);
    QCOMPARE(foundCode, code);
    QCOMPARE(foundLink, link);
    QTRY_COMPARE(service->paths.size(), 1);
}

// The word rules loaded for these rows cover only Physics and Letters. Every other change, such as
// "Natl", "Dtsch.", the capitals and the dropped small words, comes from abbrevJournalName()
// itself.
void CifRefTitlesTest::abbreviate_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("abbreviation");
    QTest::newRow("small words dropped") << "journal of the test society"
                                         << "Journal Test Society";
    QTest::newRow("national") << "national test bulletin"
                              << "Natl Test Bulletin";
    // A title of one word is not shortened, only its capitals change; within a longer title the
    // same word becomes "Natl".
    QTest::newRow("one word") << "NATIONAL"
                              << "National";
    QTest::newRow("section letter") << "Test Rev., Part. B"
                                    << "Test Rev. Part B";
    QTest::newRow("one roman numeral") << "Test Rev. Part. I"
                                       << "Test Rev. Part. I";
    QTest::newRow("doubled full stop") << "Z. Test.. Chem."
                                       << "Z. Test. Chem.";
    QTest::newRow("word rules") << "physics letters"
                                << "Phys. Lett.";
    // A word standing alone before the bracket keeps its full form, while the text inside is still
    // shortened. With "Physics" in front, as in the next row, "Letters" becomes "Lett.".
    QTest::newRow("word before a bracket kept") << "Letters (Physics)"
                                                << "Letters (Phys.)";
    QTest::newRow("bracket later") << "Physics Letters (Physics)"
                                   << "Phys. Lett. (Phys.)";
    QTest::newRow("German") << "Berichte der Deutschen Physics"
                            << "Berichte Dtsch. Phys.";
}

void CifRefTitlesTest::abbreviate()
{
    QFETCH(QString, title);
    QFETCH(QString, abbreviation);
    cifRefTitles titles;
    load(&titles, QByteArray(), "(Phys)ics\n(Lett)ers\n");
    QCOMPARE(titles.abbrevJournalName(title), abbreviation);
    QTRY_COMPARE(service->paths.size(), 1);
}

// The service's answer must be "#version", digits and a line end, and the number must fit:
// 9999999999 is beyond a 32-bit int. Any departure is logged as a failed check and leaves the
// version as it was.
void CifRefTitlesTest::update_data()
{
    QTest::addColumn<QByteArray>("localFile");
    QTest::addColumn<QByteArray>("serviceVersion");
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("version");
    const QString checking = QStringLiteral("<p>Checking for updates...</p>");
    const QString failed = checking + "<p>update check failed (nework problem)</p>";
    QTest::newRow("same version") << QByteArray("#version12\n") << QByteArray("#version12\n")
                                  << checking + "<p>Up-to-date</p>"
                                  << "12";
    // A lower number at the service, here with a Windows line end, causes no download, yet
    // abbrefsVersion takes over its 12 in place of the local 15.
    QTest::newRow("service older") << QByteArray("#version15\n") << QByteArray("#version12\r\n")
                                   << checking + "<p>Up-to-date</p>"
                                   << "12";
    QTest::newRow("blank before the number") << QByteArray() << QByteArray("#version 12\n") << failed << "0";
    QTest::newRow("blank after the sign") << QByteArray() << QByteArray("# version12\n") << failed << "0";
    QTest::newRow("no sign") << QByteArray() << QByteArray("version12\n") << failed << "0";
    QTest::newRow("too large") << QByteArray() << QByteArray("#version9999999999\n") << failed << "0";
    QTest::newRow("no line end") << QByteArray() << QByteArray("#version12") << failed << "0";
    QTest::newRow("empty body") << QByteArray() << QByteArray("") << failed << "0";
    QTest::newRow("time-out") << QByteArray() << QByteArray() << failed << "0";
}

void CifRefTitlesTest::update()
{
    QFETCH(QByteArray, localFile);
    QFETCH(QByteArray, serviceVersion);
    QFETCH(QString, log);
    QFETCH(QString, version);
    // A null body marks the time-out row, as opposed to the empty body of the row before it. The
    // stub has to be prepared before the load starts the check, and the timeout must run out well
    // within the five seconds that QTRY_COMPARE waits.
    if (serviceVersion.isNull()) {
        service->hold(versionPath);
        refSettings::setTimeout(300);
    } else {
        service->answer(versionPath, 200, serviceVersion);
    }
    cifRefTitles titles;
    load(&titles, localFile, QByteArray());
    QTRY_COMPARE(titles.logText, log);
    QCOMPARE(titles.abbrefsVersion, version);
    // Leaves time for an unwanted request for the table file to arrive; compared at once, the list
    // of paths could not show it.
    QTest::qWait(50);
    QCOMPARE(service->paths, QStringList{versionPath});
}

// Status 200 alone does not make a file acceptable, and a proper body does not make up for a 404.
// Only the first row may replace the table on disk.
void CifRefTitlesTest::updateNeverWritesABadFile_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("written");
    QTest::newRow("new file") << 200 << QByteArray("#version13\nNew J. # New Journal\n") << true;
    QTest::newRow("not found") << 404 << QByteArray("#version13\n") << false;
    QTest::newRow("empty body") << 200 << QByteArray() << false;
    QTest::newRow("error page") << 200 << QByteArray("<html>Service down</html>") << false;
}

void CifRefTitlesTest::updateNeverWritesABadFile()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, written);
    // Version 13 is above the local 12, which is what makes the program ask for the table file as
    // well.
    service->answer(versionPath, 200, "#version13\n");
    service->answer(filePath, status, body);
    const QByteArray old = "#version12\n" + annals;
    cifRefTitles titles;
    load(&titles, old, QByteArray());
    const QString path = folder.filePath("abbrefs.txt");
    const QString done = written ? path + " UPDATED (takes affect next time you open Kestrow)"
                                 : path + " not updated: the reference service sent no valid file";
    // This message closes the update, so waiting for it ensures that the file and the version have
    // settled before they are read.
    QTRY_VERIFY(titles.logText.endsWith("<p>" + done + "</p>"));
    // In update() a single request logs this text once; here the version and the file are two
    // requests.
    QCOMPARE(titles.logText.count("Checking for updates..."), 2);
    QCOMPARE(service->paths, (QStringList{versionPath, filePath}));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Opened without text mode, so the comparison is byte for byte: either exactly what the
    // service sent or the old file untouched.
    QCOMPARE(file.readAll(), written ? body : old);
    // The version moves on only with the file; the table in memory stays.
    QCOMPARE(titles.abbrefsVersion, QString(written ? "13" : "12"));
    QCOMPARE(titles.abbreviations, QStringList{"Ann. Test Sci."});
}

void CifRefTitlesTest::replacementStatements()
{
    QFile map(folder.filePath("emap.txt"));
    QVERIFY(map.open(QIODevice::WriteOnly));
    // The second field is the text to look for, the third its replacement, and the first ends up
    // in the trailing comment. The line without quoted fields is skipped, and the backslashes must
    // come through unchanged.
    map.write("\"eacute\",\"&#233;\",\"\\\\'e\"\nno fields here\n\"a\",\"b\",\"c\"\n");
    // Closing flushes the buffered text; otherwise the call below could read an empty or partial
    // file.
    map.close();
    QCOMPARE(cifRefTitles::abbRefReplacements(folder.path() + "/"),
             QStringLiteral("htmtext.replace(\"&#233;\", \"\\\\'e\"); // eacute\n"
                            "htmtext.replace(\"b\", \"c\"); // a\n"));
    // The argument is a prefix, not a folder, which is why the call above adds a slash. Here it
    // leads to "missing-emap.txt", and a file that cannot be found gives an empty result.
    QVERIFY(cifRefTitles::abbRefReplacements(folder.path() + "/missing-").isEmpty());
}

// The Q_OBJECT class is defined in a .cpp file, so its moc code has to be included after it.
KESTROW_TEST(CifRefTitlesTest)
#include "cifreftitlestest.moc"
