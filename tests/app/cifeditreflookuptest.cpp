/*
 * Opens a cifedit window and compares what the reference commands leave in the window, the checker
 * and the dialog. The cursor and query checks are table-driven: a _data slot fills the rows and
 * its partner runs once for each row, with a new window each time. The lookup check uses the same
 * small CIF as the cursor check, but goes through the action. The query check needs no CIF, as it
 * hands the window a reference filled in by hand.
 */
#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/refform.h"
#include "refs/refsettings.h"
#include "refs/trovrefs.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QComboBox>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace
{

// The first reference is broken over three lines and the second fits on one, with an empty line to
// separate them. The rows below find their line by its first characters, so the line breaks here
// matter.
const QByteArray referencesCif = "data_paper\n"
                                 "_publ_section_references\n"
                                 ";\n"
                                 "Zwoggins, A. & Plimbley, B. (2001).\n"
                                 "<i>J. Chem.</i>\n"
                                 "<b>3</b>, 1--9.\n"
                                 "\n"
                                 "Lee, C. (1999). <i>J. Phys.</i> <b>1</b>, 2--3.\n"
                                 ";\n";

} // namespace

// The commands around single references: the reference under the CIF
// cursor looked up online, the house journals' query, and the
// standard-reference window's journal abbreviations.
class CifeditRefLookupTest : public QObject
{
    Q_OBJECT

private slots:
    void referenceAtCursor_data();
    void referenceAtCursor();
    void lookupHandsTheReferenceToTheChecker();
    void houseJournalQuery_data();
    void houseJournalQuery();
    void abbreviationBoxIsFilled();
};

void CifeditRefLookupTest::referenceAtCursor_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reference");
    const QString joined = QStringLiteral("Zwoggins, A. & Plimbley, B. (2001). <i>J. Chem.</i> <b>3</b>, 1--9.");
    QTest::newRow("first line of three") << "Zwoggins, A." << joined;
    QTest::newRow("last line of three") << "<b>3</b>" << joined;
    QTest::newRow("one line") << "Lee, C." << "Lee, C. (1999). <i>J. Phys.</i> <b>1</b>, 2--3.";
    QTest::newRow("empty line") << "" << "";
    QTest::newRow("text field line, nothing selected") << ";" << "";
}

void CifeditRefLookupTest::referenceAtCursor()
{
    QFETCH(QString, line);
    QFETCH(QString, reference);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("r.cif"), referencesCif));
    QTextDocument *document = window->textEdit->document();
    QTextBlock block = document->find(QStringLiteral("_publ_section_references")).block();
    // An empty line has to be tested for by itself, because startsWith("") is true for every block
    // and the loop would stop at the data name, where it begins.
    while (block.isValid() && !(line.isEmpty() ? block.text().isEmpty() : block.text().startsWith(line)))
        block = block.next();
    QVERIFY(block.isValid());
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock);
    window->textEdit->setTextCursor(cursor);
    QCOMPARE(window->referenceAtCursor(), reference);
}

void CifeditRefLookupTest::lookupHandsTheReferenceToTheChecker()
{
    windowFixture fixture;
    refSettings::setServicehost(QStringLiteral("http://127.0.0.1:9"));
    cifedit *window = fixture.open(fixture.file(QStringLiteral("r.cif"), referencesCif));
    window->refChecker->serviceBase = QStringLiteral("http://127.0.0.1:9/");
    // find() returns a cursor that selects the match, so here the command runs with a selection in
    // the second line of the reference, where the table above has a bare cursor.
    window->textEdit->setTextCursor(window->textEdit->document()->find(QStringLiteral("<i>J. Chem.</i>")));
    // No menu shows the command: its shortcut works through the window.
    QVERIFY(window->actions().contains(window->lookupRefAction));
    window->lookupRefAction->trigger();
    // One entry, though the CIF lists two references. The size is compared first because a failed
    // QCOMPARE leaves the function, so first() is not called on an empty list.
    QCOMPARE(window->refChecker->referenceStrings.size(), 1);
    // The three lines of the reference, as one; the checker tidies its blanks.
    QCOMPARE(window->refChecker->referenceStrings.first().simplified(),
             QStringLiteral("Zwoggins, A. & Plimbley, B. (2001). <i>J. Chem.</i> <b>3</b>, 1--9."));
}

void CifeditRefLookupTest::houseJournalQuery_data()
{
    QTest::addColumn<QString>("journal");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QString>("query"); // empty: no query
    QTest::newRow("section letter after the title") << "<i>Zuna Cryst. E</i>" << "<b>64</b>" << "o123-o130"
                                                    << "journal=e&volume=64&page=o123";
    // The section letter may also come from the volume, and is then cut off it: E64 gives
    // journal=e and volume=64.
    QTest::newRow("section letter in the volume") << "<i>Zuna Cryst.</i> E" << "E64" << "100" << "journal=e&volume=64&page=100";
    QTest::newRow("no section letter") << "Zuna Cryst." << "12" << "5-9" << "journal=q&volume=12&page=5";
    QTest::newRow("family journal") << "VexaJ" << "3" << "77" << "journal=m&volume=3&page=77";
    QTest::newRow("journal written out") << "Journal of Ostrel Crystallography" << "40" << "210-215"
                                         << "journal=j&volume=40&page=210";
    QTest::newRow("abbreviated radiation journal") << "J. Ferrow Rad." << "9" << "1" << "journal=s&volume=9&page=1";
    // A matching title is not enough: the page "12a" makes the whole reference yield no query.
    QTest::newRow("page ending in a letter") << "Zuna Cryst. C" << "70" << "12a" << "";
    QTest::newRow("other journal") << "J. Chem." << "3" << "1-9" << "";
    // The & and = of the volume are percent-encoded, so 3&x=1 stays one value and adds no
    // parameter x.
    QTest::newRow("volume text encoded") << "VexaJ" << "3&x=1" << "77" << "journal=m&volume=3%26x%3D1&page=77";
}

void CifeditRefLookupTest::houseJournalQuery()
{
    QFETCH(QString, journal);
    QFETCH(QString, volume);
    QFETCH(QString, pages);
    QFETCH(QString, query);
    windowFixture fixture;
    cifedit *window = fixture.open();
    CifReference reference;
    reference.journal = journal;
    reference.volume = volume;
    reference.pages = pages;
    // isZunaRef does two jobs: its result says whether the journal query applies, and it stores
    // the query in the reference's queryPath.
    QCOMPARE(window->isZunaRef(&reference), !query.isEmpty());
    if (query.isEmpty()) {
        QVERIFY(reference.queryPath.isEmpty());
        return;
    }
    QCOMPARE(reference.queryPath,
             refSettings::journalsite() + "/cgi-bin/quickfind?&" + query + QStringLiteral("&getref=yes"));
}

void CifeditRefLookupTest::abbreviationBoxIsFilled()
{
    windowFixture fixture;
    cifedit *window = fixture.open();
    QComboBox *box = window->refDialog->abbreviationBox();
    // Without this check two empty lists would pass the count comparison as 0 == 0, and first()
    // would be called on an empty list.
    QVERIFY(!window->refChecker->abbreviations.isEmpty());
    QCOMPARE(box->count(), window->refChecker->abbreviations.size());
    QCOMPARE(box->itemText(0), window->refChecker->abbreviations.first());
}

KESTROW_TEST(CifeditRefLookupTest)
#include "cifeditreflookuptest.moc"
