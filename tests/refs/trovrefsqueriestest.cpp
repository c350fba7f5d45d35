/*
 * Checks the strings the checker writes for a reference: the online query, the rewritten journal
 * text, the preferred text of an alias and the marked differences between two texts. initTestCase
 * builds one checker from an address file and a journal table in a temporary folder, and the later
 * slots share it. They change its options and aliases directly, so a slot or row has to set or
 * clear what it depends on. In the query tables an empty expected query means that the reference
 * must be refused.
 */
#include "refs/refsettings.h"
#include "refs/trovrefs.h"

#include "httpstub.h"
#include "journaltable.h"
#include "testrunner.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Which references the checker looks up online and the query of each; the
// reference aliases and the preferred text they give.
class TrovRefsQueriesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void zunaReferences_data();
    void zunaReferences();
    void journalReferences_data();
    void journalReferences();
    void aliases();
    void preferredReference();
    void differences_data();
    void differences();

private:
    // Members are destroyed in reverse order, so the folder and the stub service outlive the
    // checker built on them.
    QTemporaryDir folder;
    std::unique_ptr<httpStub> service;
    std::unique_ptr<trovRefs> checker;
};

namespace
{
// The closing slash is needed, because the expected queries append "refsearch.php?" straight to
// this address.
const QString base = QStringLiteral("http://refs.test/base/");

CifReference journalReference(const QString &journal, const QString &volume, const QString &pages)
{
    CifReference reference;
    reference.id = QStringLiteral("bbr001");
    reference.year = QStringLiteral("2005");
    reference.journal = journal;
    reference.volume = volume;
    reference.pages = pages;
    // The second name exercises the encoding: the pair is sent as Smith%2C%20M%C3%BCller, with the
    // two UTF-8 bytes of the ü written as separate percent codes.
    reference.surnames = QStringList{QStringLiteral("Smith"), QStringLiteral("Müller")};
    reference.isJournal = true;
    return reference;
}
} // namespace

void TrovRefsQueriesTest::initTestCase()
{
    service = std::make_unique<httpStub>(404, QByteArray());
    refSettings::setServicehost(service->host());
    // The address file must be written and closed before the checker is made, since serviceBase is
    // compared right after construction.
    QFile address(folder.filePath("httprefs.txt"));
    QVERIFY(address.open(QIODevice::WriteOnly));
    address.write(base.toLatin1() + "\n");
    address.close();
    checker = std::make_unique<trovRefs>(folder.path(), nullptr);
    // The later comparisons start from base, so a wrong address is caught here and not in every
    // row.
    QCOMPARE(checker->serviceBase, base);
    QVERIFY(loadJournalTable(checker.get(), folder.path(), "J. Foo # Journal of Foo\n", QByteArray()));
}

void TrovRefsQueriesTest::cleanupTestCase()
{
    checker.reset();
}

void TrovRefsQueriesTest::zunaReferences_data()
{
    QTest::addColumn<QString>("journal");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("queryText");
    // QString::arg() fills the lowest numbered marker, here %1, and leaves %2C and %20 alone. A
    // second arg() call on the same text would take the %2 of %2C for a marker and spoil the
    // names. The year expected is 9999, although journalReference() sets 2005.
    const QString tail = QStringLiteral("&year=9999&page=%1&authors=Smith%2C%20M%C3%BCller");
    // The tags and the section word are dropped, the range o123-o130 gives its first page o123,
    // and the rewritten text moves the letter out of the italics.
    QTest::newRow("section word") << "<i>Zuna Cryst. Sect. E</i>"
                                  << "<b>64</b>"
                                  << "o123-o130"
                                  << "journal=e&volume=64" + tail.arg("o123") << "<i>Zuna Cryst.</i> E<b>64</b>";
    QTest::newRow("family name and letter") << "Zuna Cryst E"
                                            << "64"
                                            << "1"
                                            << "journal=e&volume=64" + tail.arg("1") << "Zuna Cryst. E 64";
    // The letter is split from the volume for the query, E64 giving journal=e and volume=64, but
    // stays joined to it in the text.
    QTest::newRow("letter in the volume") << "Zuna Cryst."
                                          << "E64"
                                          << "pp. 12-14"
                                          << "journal=e&volume=64" + tail.arg("12") << "Zuna Cryst. E64";
    // Without a section letter the query still goes out, with q as the journal.
    QTest::newRow("no section") << "Zuna Cryst."
                                << "64"
                                << "12"
                                << "journal=q&volume=64" + tail.arg("12") << "Zuna Cryst. 64";
    QTest::newRow("title word cut short") << "Zuna Crystallographica Section C"
                                          << "5"
                                          << "7"
                                          << "journal=c&volume=5" + tail.arg("7") << "Zuna Cryst. C 5";
    QTest::newRow("applied journal") << "Journal of Ostrel Crystallography"
                                     << "3"
                                     << "s1-s9"
                                     << "journal=j&volume=3" + tail.arg("s1") << "J. Ostrel Cryst. 3";
    QTest::newRow("synchrotron journal") << "J. Ferrow Rad."
                                         << "3"
                                         << "9"
                                         << "journal=s&volume=3" + tail.arg("9") << "J. Ferrow Rad. 3";
    // The & and = of the volume must be encoded, or "1&x=2" would add a parameter x to the query.
    // The displayed text keeps them as written.
    QTest::newRow("volume with a query character") << "VexaJ"
                                                   << "1&x=2"
                                                   << "9"
                                                   << "journal=m&volume=1%26x%3D2" + tail.arg("9") << "VexaJ 1&x=2";
    // A family title in the middle of a longer title must not count as a match.
    QTest::newRow("family inside another title") << "Review of VexaJ"
                                                 << "3"
                                                 << "9"
                                                 << ""
                                                 << "";
    // The journal matches here, so it is the page without a digit that stops the query.
    QTest::newRow("roman page") << "Zuna Cryst. E"
                                << "3"
                                << "xiv"
                                << ""
                                << "";
    QTest::newRow("other journal") << "J. Foo"
                                   << "3"
                                   << "9"
                                   << ""
                                   << "";
}

void TrovRefsQueriesTest::zunaReferences()
{
    QFETCH(QString, journal);
    QFETCH(QString, volume);
    QFETCH(QString, pages);
    QFETCH(QString, query);
    QFETCH(QString, queryText);
    CifReference reference = journalReference(journal, volume, pages);
    // Clearing the flag shows that isZunaRef() does not depend on an earlier decision that this is
    // a journal reference.
    reference.isJournal = false;
    // isZunaRef() rewrites the journal and volume inside queryText, so the text must contain both
    // beforehand.
    reference.queryText = journal + QLatin1Char(' ') + volume;
    QCOMPARE(checker->isZunaRef(&reference), !query.isEmpty());
    if (query.isEmpty())
        return;
    QCOMPARE(reference.queryPath, base + "refsearch.php?" + query);
    QCOMPARE(reference.queryText, queryText);
    // The identifier stays as it was, whereas isJournalRef() puts a p in front of it.
    QCOMPARE(reference.id, QStringLiteral("bbr001"));
}

void TrovRefsQueriesTest::journalReferences_data()
{
    QTest::addColumn<QString>("journal");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<bool>("isJournal");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("query");
    const QString authors = QStringLiteral("&authors=Smith%2C%20M%C3%BCller");
    // Several clean-ups in one row: the tags and "(London)" leave the title, the year loses its
    // letter a, and "pp. 12a-14" gives 12a, which keeps its letter.
    QTest::newRow("pubmed") << "<i>J. Foo (London)</i>"
                            << "2005<i>a</i>"
                            << "pp. 12a-14" << true << QStringList{"-pubmed"}
                            << "journal=J.%20Foo&volume=7&year=2005&page=12a" + authors + "&pubmed=y&crossref=n";
    QTest::newRow("crossref, page with a blank") << "Acta & Co"
                                                 << "2001"
                                                 << "1 2" << true << QStringList{"-crossref"}
                                                 << "journal=Acta%20%26%20Co&volume=7&year=2001&page=1%202" + authors +
                                                        "&pubmed=n&crossref=y";
    QTest::newRow("not a journal") << "J. Foo"
                                   << "2001"
                                   << "12" << false << QStringList() << "";
    QTest::newRow("no pages") << "J. Foo"
                              << "2001"
                              << "" << true << QStringList() << "";
    // A title made of tags alone counts as empty, so there is nothing to search for.
    QTest::newRow("no journal") << "<i></i>"
                                << "2001"
                                << "12" << true << QStringList() << "";
}

void TrovRefsQueriesTest::journalReferences()
{
    QFETCH(QString, journal);
    QFETCH(QString, year);
    QFETCH(QString, pages);
    QFETCH(bool, isJournal);
    QFETCH(QStringList, options);
    QFETCH(QString, query);
    CifReference reference = journalReference(journal, "<b>7</b>", pages);
    reference.year = year;
    reference.isJournal = isJournal;
    // The options stay on the shared checker after a row, so each row sets its own, even when the
    // list is empty.
    checker->options = options;
    QCOMPARE(checker->isJournalRef(&reference), !query.isEmpty());
    if (query.isEmpty())
        return;
    QCOMPARE(reference.queryPath, base + "refsearch.php?" + query);
    QCOMPARE(reference.id, QStringLiteral("pbbr001"));
    // With candidate journals the second call adds them to the query, joined by @, which is
    // encoded as %40. It also adds another p to the identifier: pbbr001 becomes ppbbr001.
    reference.candidateJournals = QStringList{"J. A", "J. B"};
    QVERIFY(checker->isJournalRef(&reference));
    QCOMPARE(reference.id, QStringLiteral("ppbbr001"));
    QVERIFY(reference.queryPath.endsWith("&tryjnls=J.%20A%40J.%20B"));
}

void TrovRefsQueriesTest::aliases()
{
    QTemporaryDir aliasFolder;
    QFile file(aliasFolder.filePath("refaliases.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // An A line starts an alias, C, K and D lines add its paper code, key and DOI, and an R line
    // gives the preferred text for the A lines after it. The first alias comes before any R line
    // and so has none.
    file.write("#version12\n#version13\nA: Early, A. (1990). Without preferred.\nR: Preferred, P. (2001). Book.\n"
               "C: lost\nA: Old, O. (1999). First edition.\nC: ab1234\nK: First edition\nA: Old, O. (1999). Second.\n"
               "D: 10.1/x\n A: skipped\nA:   \nC: dropped\nR: Other, Q. (2002). X.\n");
    file.close();
    trovRefs reader(aliasFolder.path(), nullptr);
    // Construction does not read the alias file, although it is already in the folder;
    // getRefAliases() has to be called for that.
    QVERIFY(reader.refAliases.isEmpty());
    reader.getRefAliases(aliasFolder.path());
    // The first version line counts and the second is ignored.
    QCOMPARE(reader.aliasesVersion, QStringLiteral("12"));
    // The entries kept are Early, First edition and Second. The A line with a leading blank and
    // the A line without text make no alias.
    QCOMPARE(reader.refAliases.size(), 3);
    QCOMPARE(reader.refAliases.at(0).queryText, QString());
    QCOMPARE(reader.refAliases.at(1).queryText, QStringLiteral("Preferred, P. (2001). Book."));
    QCOMPARE(reader.refAliases.at(1).paperCodeTag, QStringLiteral("[CNOR:ab1234]"));
    QCOMPARE(reader.refAliases.at(1).aliasKey, QStringLiteral("First edition"));
    QCOMPARE(reader.refAliases.at(1).year, QStringLiteral("1999"));
    // The code "dropped" follows the empty A line and must not end up on the alias before it.
    QCOMPARE(reader.refAliases.at(2).paperCodeTag, QString());
    QCOMPARE(reader.refAliases.at(2).doiTag, QStringLiteral("[CDOI10.1/x]"));
    QCOMPARE(reader.refAliases.at(2).queryText, QStringLiteral("Preferred, P. (2001). Book."));
}

void TrovRefsQueriesTest::preferredReference()
{
    // The checker is shared, so aliases are cleared here and again at the end.
    checker->refAliases.clear();
    CifReference book = checker->parseRef(QStringLiteral("Old, O. (1999). The first edition. Oxford."));
    QCOMPARE(checker->getPreferredReference(&book), QString());

    // Same first author and year as the book but another title, so that the alias key alone
    // decides the match: "first edition" occurs in the book's text and "second edition" does not.
    CifReference alias = checker->parseRef(QStringLiteral("Old, O. (1999). Anything."));
    alias.queryText = QStringLiteral("Preferred, P. (2001). Book.");
    alias.aliasKey = QStringLiteral("first edition");
    checker->refAliases.append(alias);
    QCOMPARE(checker->getPreferredReference(&book), alias.queryText);
    checker->refAliases[0].aliasKey = QStringLiteral("second edition");
    QCOMPARE(checker->getPreferredReference(&book), QString());

    // A journal reference is known only by its paper code or DOI.
    CifReference article = journalReference("J. Foo", "7", "12");
    article.firstAuthor = alias.firstAuthor;
    // The year's letter and its tags, and the blanks around the paper code below, must not prevent
    // the match with 1999 and [CNOR:ab1234].
    article.year = QStringLiteral("1999<i>a</i>");
    article.paperCodeTag = QStringLiteral(" [CNOR:ab1234] ");
    checker->refAliases[0].aliasKey.clear();
    checker->refAliases[0].paperCodeTag = QStringLiteral("[CNOR:ab1234]");
    QCOMPARE(checker->getPreferredReference(&article), alias.queryText);
    QCOMPARE(article.id, QStringLiteral("bbr001"));
    // Once the alias has a key that the article does not contain, the equal paper code no longer
    // suffices.
    checker->refAliases[0].aliasKey = QStringLiteral("key");
    QCOMPARE(checker->getPreferredReference(&article), QString());
    checker->refAliases.clear();
}

void TrovRefsQueriesTest::differences_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("normalise");
    QTest::addColumn<bool>("equal");
    // A tab, a single line break and a run of blanks each count as one blank, and blanks at the
    // ends are ignored.
    QTest::newRow("line breaks and blanks") << "A  b\tc\nd" << " A b c d " << true << true;
    QTest::newRow("blank line as paragraph break") << "A\n  \nB" << "A\n\nB" << true << true;
    QTest::newRow("paragraph break differs") << "A\n\nB" << "A B" << true << false;
    // Without normalising, the extra blank is itself a difference.
    QTest::newRow("compared as given") << "A  b" << "A b" << false << false;
    QTest::newRow("changed word") << "Smith (2001)" << "Smith (2002)" << true << false;
}

void TrovRefsQueriesTest::differences()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, normalise);
    QFETCH(bool, equal);
    // Starting at -1 makes an equal row fail if the count is not written.
    int count = -1;
    const QString html = checker->getDifferencesHtml(first, second, &count, normalise);
    QCOMPARE(html.isEmpty(), equal);
    QCOMPARE(count == 0, equal);
    if (!equal)
        QVERIFY(html.contains("<ins ") || html.contains("<del "));
}

// The class with Q_OBJECT is declared in this source file, so its generated meta-object code is
// included below it.
KESTROW_TEST(TrovRefsQueriesTest)
#include "trovrefsqueriestest.moc"
