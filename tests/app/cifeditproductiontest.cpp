/*
 * Drives a cifedit window through its production commands and judges them by what they leave
 * behind: log text, files beside the CIF, the editor's state and the questions asked. A test
 * declares a windowFixture, writes its input into the fixture's folder, sets the programs and
 * statements a command will use, and then calls the command directly instead of going through the
 * interface. Where a command may ask something, an answeringPrompter has to exist before the call;
 * it is not handed to the window, holds the scripted answers and keeps the questions for
 * comparison. Fixture and window are local to a test function, so a data row inherits neither from
 * the row before it.
 */
#include "app/cifedit.h"
#include "common/procthread.h"
#include "common/textescape.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/logform.h"
#include "markup/sgmlsettings.h"
#include "services/cifeditsettings.h"

#include "filetext.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QFile>
#include <QMenu>
#include <QFileInfo>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

// The in-house production actions: scaled transmission factors from the
// absorption-scaling program (a stand-in script) and the TeX test run.
class CifeditProductionTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: a slot runs once for each row that its namesake ending in _data
    // adds, and once in all if it has none. Renaming one of a pair without the other leaves QFETCH
    // with no data to fetch.
    void scaledFactors_data();
    void scaledFactors();
    void coEditorCode_data();
    void coEditorCode();
    void texTestRun();
    void acceptedArticle();
    void acceptedArticleBatch_data();
    void acceptedArticleBatch();
    void acceptedArticleLicence_data();
    void acceptedArticleLicence();
    void supplementaryPostScript_data();
    void supplementaryPostScript();
    void supplementDataFilesComment_data();
    void supplementDataFilesComment();
    void supplementOptions_data();
    void supplementOptions();
    void articleMarkup_data();
    void articleMarkup();
    void articleChecks_data();
    void articleChecks();
    void productionMenu();
};

namespace
{

// Both blocks hold the same two items with different values, 0.61 and 0.75 against 0.5 and 0.9, so
// a search in the saved file can tell which block was changed.
const QByteArray twoBlocks = "data_b1\n_exptl_absorpt_correction_T_min 0.61\n_exptl_absorpt_correction_T_max 0.75\n"
                             "data_b2\n_exptl_absorpt_correction_T_min 0.5\n_exptl_absorpt_correction_T_max 0.9\n";


// The shipped sample paper with the production records that a production
// run needs.
QByteArray productionSample(const QByteArray &productionNumber)
{
    // An unreadable sample gives an empty array, not a failure here; articleMarkup checks for that
    // before it goes on.
    QFile file(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // The records go directly behind the header of the global block, so they belong to that block.
    // The match includes the line end; a sample whose header line ended differently would come
    // back without any production records.
    return file.readAll().replace("data_global\n", "data_global\n_journal_techeditor_code " + productionNumber +
                                                      "\n_journal_coeditor_code AB1234\n_journal_paper_category FO\n"
                                                      "_journal_date_recd_electronic 2015-03-04\n"
                                                      "_journal_date_accepted 2015-04-20\n");
}

} // namespace

void CifeditProductionTest::scaledFactors_data()
{
    QTest::addColumn<QByteArray>("absorp");
    // The answer is what the prompter replies to the question: 0 accepts the scaled factors, 1
    // declines them.
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QStringList>("expected"); // in the saved CIF, in order; empty: not saved
    // The closing data_b2 is a boundary: since the pieces must occur in this order, the scaled
    // values 0.80 and 0.95 have to stand inside block b1, before the second block begins.
    const QStringList b1{"_exptl_absorpt_correction_T_min", "_vexa_exptl_absorpt_correction_T_min", "0.80",
                         "_exptl_absorpt_correction_T_max", "_vexa_exptl_absorpt_correction_T_max", "0.95", "data_b2"};
    QTest::newRow("one block") << QByteArray("# absorp: Datablock: b1; Tmax scaled 0.95; Tmin scaled 0.80") << 0 << 1
                               << b1;
    // Two records, divided by a bar, still lead to a single question, and one yes covers both. In
    // b2 the core minimum 0.5 must stay, with the scaled 0.4 after it.
    QTest::newRow("two blocks, one question")
        << QByteArray("# absorp: Datablock: b1; Tmax scaled 0.95; Tmin scaled 0.80|Datablock: b2; Tmax scaled 0.9; "
                      "Tmin scaled 0.4")
        << 0 << 1 << (b1 + QStringList{"_exptl_absorpt_correction_T_min", "0.5", "_vexa_exptl_absorpt_correction_T_min", "0.4"});
    QTest::newRow("answer no") << QByteArray("# absorp: Datablock: b1; Tmax scaled 0.95; Tmin scaled 0.80") << 1 << 1
                               << QStringList();
    // Neither record may count: the first is commented out with a hash, and the second has a Tmax
    // of 10.5 and a Tmin of .8 without a leading digit. With nothing usable no question is asked,
    // so the scripted answer 0 stays unused.
    QTest::newRow("comment and bad values") << QByteArray("# absorp: #Datablock: b1; Tmax scaled 0.95; Tmin scaled 0.80|"
                                                          "Datablock: b1; Tmax scaled 10.5; Tmin scaled .8")
                                            << 0 << 0 << QStringList();
}

// Runs the command twice on one window, with the in-house switch off and then on, so that the
// missing runner of the first call is owed to the switch alone.
void CifeditProductionTest::scaledFactors()
{
    QFETCH(QByteArray, absorp);
    QFETCH(int, answer);
    QFETCH(int, questions);
    QFETCH(QStringList, expected);
    windowFixture fixture;
    cifeditSettings::setRurudiprogram(QStringLiteral(KESTROW_SOURCE_DIR "/tests/app/scripts/rurudi"));
    // The row's text becomes the first line of the CIF, ahead of both blocks. The whole is kept
    // because rows that save nothing compare the file with it.
    const QByteArray original = absorp + "\n" + twoBlocks;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("ab1234.cif"), original));
    answeringPrompter answers;
    answers.answers << answer;
    // The switch is off: nothing runs.
    window->generateKdi(0);
    QVERIFY(!window->rurudiRunner);
    window->inHouseMode = true;
    window->generateKdi(0);
    QVERIFY(window->rurudiRunner);
    // The program runs beside the event loop, so log and end of run are polled for; a plain check
    // straight after the call could come too early.
    QTRY_VERIFY(window->logWindow->logText().contains(QLatin1String("Running rurudi")));
    QTRY_VERIFY(window->rurudiRunner->isFinished());
    // The runner can report its end before the window has dealt with the result. The pause keeps
    // the event loop turning, so that a question and a save can still happen before they are
    // counted, and an unwanted question has time to show up.
    QTest::qWait(200);
    QCOMPARE(answers.asked.size(), questions);
    const QString saved = fileText(window->currentFile);
    if (expected.isEmpty()) {
        QCOMPARE(saved, QString::fromUtf8(original));
        return;
    }
    // Each piece is sought from the end of the one before, which makes this a check of order and
    // not just of presence. The core name is also the tail of the _vexa_ name, so a hit alone does
    // not prove that the core item survived; the check after the loop pins 0.61 and 0.80 side by
    // side.
    int at = 0;
    for (const QString &piece : expected) {
        const int found = saved.indexOf(piece, at);
        QVERIFY2(found >= 0, qPrintable(piece + QLatin1String(" after ") + QString::number(at) + "\n" + saved));
        at = found + piece.size();
    }
    // The core item keeps its value; the scaled one follows it.
    QVERIFY2(saved.contains(QLatin1String("\t0.61\n_vexa_exptl_absorpt_correction_T_min\n\t0.80")), qPrintable(saved));
    QVERIFY(window->logWindow->logText().contains(QLatin1String("as _vexa_exptl_absorpt_correction_T_min and "
                                                                "_vexa_exptl_absorpt_correction_T_max for datablock b1")));
}

void CifeditProductionTest::coEditorCode_data()
{
    // The code is taken from the file name: two letters and four digits in either case, and one
    // more letter in front is accepted. A fifth digit, as in ab12345, or a name without digits is
    // refused.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("runs");
    QTest::newRow("ab1234") << "ab1234.cif" << true;
    QTest::newRow("AB1234") << "AB1234.cif" << true;
    QTest::newRow("xab1234") << "xab1234.cif" << true;
    QTest::newRow("paper") << "paper.cif" << false;
    QTest::newRow("ab12345") << "ab12345.cif" << false;
}

// The configured program does not exist, so an accepted name shows itself by the failed start and
// a refused one by the message that rurudi is not run. Comparing both messages with the flag makes
// sure that exactly one of them appears in each row.
void CifeditProductionTest::coEditorCode()
{
    QFETCH(QString, name);
    QFETCH(bool, runs);
    windowFixture fixture;
    cifeditSettings::setRurudiprogram(QStringLiteral("/no/such/rurudi"));
    cifedit *window = fixture.open(fixture.file(name, twoBlocks));
    window->inHouseMode = true;
    window->rurudiAction_activated();
    const QString log = window->logWindow->logText();
    QCOMPARE(log.contains(QLatin1String("Not running rurudi (could not obtain Coeditor code from file name)")), !runs);
    QCOMPARE(log.contains(QLatin1String("rurudi failed to start")), runs);
}

void CifeditProductionTest::texTestRun()
{
    windowFixture fixture;
    // The script echoes its first argument, so its output shows that it was started and what it
    // was given.
    const QString runner = fixture.file(QStringLiteral("trovtex"), "#!/bin/sh\necho \"ran in $1\"\n");
    // A newly written file is normally not executable; without the owner's execute right the
    // script could not be started.
    QFile::setPermissions(runner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    cifeditSettings::setTrovtexprogram(runner);
    // The test file stays where the program puts it, in a program folder of this test's.
    fixture.ownProgramFolder({QStringLiteral("py")});
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), "data_t\n_a x^2\n"));
    // The editor's selection is the input of the test run. A search without a hit returns a null
    // cursor, which has no selection, so the check stops the test before it would run on nothing.
    const QTextCursor cursor = window->textEdit->document()->find(QStringLiteral("x^2"));
    QVERIFY(cursor.hasSelection());
    window->textEdit->setTextCursor(cursor);
    const QString texFile = window->appDir + QStringLiteral("py/tmptex.tex");
    // A file left by an earlier run would satisfy the comparison below even if runTex wrote
    // nothing.
    QFile::remove(texFile);
    window->runTex();
    // Only the selected x^2 gets into the TeX file, wrapped between a line width and the end
    // command; the item name _a beside it stays out.
    QCOMPARE(fileText(texFile), QStringLiteral("\\hsize=21pc\nx^2\n\\end"));
    QFile::remove(texFile);
    const QString log = window->logWindow->logText();
    QVERIFY(log.contains(QLatin1String("Running tex")));
    // Nothing waits for the script here. Depending on how fast it is, the log holds its output
    // already or just the notice that it is running, and either will do.
    QVERIFY2(log.contains(QLatin1String("trovtex output: ran in ")) || log.contains(QLatin1String("trovtex running...")),
             qPrintable(log));
}

namespace
{

// Tests adapt this text instead of keeping papers of their own. The first letter of the production
// number decides the journal, here e, and supplementaryPostScript swaps the whole number. The last
// block is b1, so an item appended to the text, like the DOI in acceptedArticle, lands in b1.
const QByteArray acceptedPaper = "data_global\n_journal_techeditor_code E123456\n_journal_date_accepted 2016-11-25\n"
                                 "_publ_contact_author_name 'Author, Anna'\n"
                                 "loop_\n_publ_author_name\n_publ_author_address\n 'Author, Anna' 'Town'\n"
                                 " 'Writer, Ben' 'Town'\n"
                                 "data_b1\n_cell_length_a 5.0\n";

} // namespace

// Covers the interactive command on two papers: one that yields an accepted PDF, and one whose
// production number is only a question mark.
void CifeditProductionTest::acceptedArticle()
{
    windowFixture fixture;
    cifeditSettings::setDoiresolver(QStringLiteral("http://doi.example.org/"));
    cifedit *window =
        fixture.open(fixture.file(QStringLiteral("ab1234.cif"), acceptedPaper + "_journal_paper_doi 10.1/xyz\n"));
    window->makeAcceptedDoc();
    const QString log = window->logWindow->logText();
    QVERIFY2(log.contains(QLatin1String("Accepted PDF created: ")), qPrintable(log));
    const QString base = fixture.folder.path() + QStringLiteral("/ab1234");
    QVERIFY(QFileInfo::exists(base + QStringLiteral("a.pdf")));
    // The printed PDF is the accepted one: no PostScript distilled anew.
    QVERIFY(!QFileInfo::exists(base + QStringLiteral("_papsup.pdf")));
    QVERIFY(!QFileInfo::exists(base + QStringLiteral("_papsup.ps")));
    QFile pdf(base + QStringLiteral("a.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(4) == "%PDF");
    // The messages must come in this order. Each search starts at the previous hit rather than
    // behind it, which works because the texts differ from one another.
    int at = 0;
    for (const char *line :
         {"Creating accepted PDF", "Creating PDF file...", "Created PDF file ", "Accepted PDF created: ", "Finished"}) {
        at = log.indexOf(QLatin1String(line), at);
        QVERIFY2(at >= 0, line);
    }

    // A production number of no journal: a warning, nothing written.
    answeringPrompter answers;
    // The prompter is created after the first paper is done, so its list holds the warning of this
    // second window alone.
    cifedit *other = fixture.open(fixture.file(QStringLiteral("cd5678.cif"), "data_x\n_journal_techeditor_code ?\n"));
    other->makeAcceptedDoc();
    QCOMPARE(answers.texts(), QStringList{"Unable to determine journal from techeditor_code"});
    QVERIFY(!QFileInfo::exists(fixture.folder.path() + QStringLiteral("/cd5678_papsup.pdf")));
}

void CifeditProductionTest::acceptedArticleBatch_data()
{
    // Fields of the record are divided by colons: the third is a date, the fourth the production
    // number and the seventh the DOI. The last row stops after the date, so there is no number to
    // find a journal from.
    QTest::addColumn<QByteArray>("info");
    QTest::addColumn<bool>("docx");
    QTest::addColumn<bool>("printed"); // the printed PDF left as it is
    QTest::addColumn<bool>("pdf");
    QTest::newRow("accepted") << QByteArray("a:b:2016-03-05:E12:x:y:10.1/doi-text") << false << false << true;
    // With a manuscript of the same name beside the CIF the result goes to ab1234_papsup.pdf, and
    // the existing ab1234a.pdf must stay untouched.
    QTest::newRow("manuscript beside it") << QByteArray("a:b:2016-03-05:E12:x:y:10.1/doi-text") << true << true << false;
    QTest::newRow("no journal") << QByteArray("a:b:2016-03-05") << false << false << false;
}

void CifeditProductionTest::acceptedArticleBatch()
{
    QFETCH(QByteArray, info);
    QFETCH(bool, docx);
    QFETCH(bool, printed);
    QFETCH(bool, pdf);
    windowFixture fixture;
    const QString cif = fixture.file(QStringLiteral("ab1234.cif"), acceptedPaper);
    fixture.file(QStringLiteral(".production_info"), info);
    if (docx)
        fixture.file(QStringLiteral("ab1234.docx"), "x");
    const QString base = fixture.folder.path() + QStringLiteral("/ab1234");
    // An old file is there in every row, so its existence proves nothing and its first four bytes
    // decide: "%PDF" means it was written anew, "an o" that it was left alone.
    fixture.file(QStringLiteral("ab1234a.pdf"), "an old one");
    cifedit *window = fixture.open(cif);
    const QString page = QStringLiteral("<html><body><div class=\"trovtitle\"><h3>Title</h3><!-- endtrovtitlediv --></div>"
                                        "<div class=\"abstract\"><p>Text.</p><!-- endabstractdiv --></div></body></html>");
    // The batch entry is given the CIF path and a finished HTML page, whereas makeAcceptedDoc in
    // the test above takes no arguments and works from the open window.
    window->acceptedPdfBatch(cif, page);
    QCOMPARE(QFileInfo::exists(base + QStringLiteral("_papsup.pdf")), printed);
    QFile result(base + QStringLiteral("a.pdf"));
    QVERIFY(result.open(QIODevice::ReadOnly));
    QCOMPARE(result.read(4) == "%PDF", pdf);
}

void CifeditProductionTest::acceptedArticleLicence_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<bool>("inHouse");
    QTest::addColumn<QByteArray>("agreement");
    QTest::addColumn<bool>("openAccess");
    QTest::newRow("c, copyright transferred") << "c" << true << QByteArray("copyright.txt") << false;
    QTest::newRow("c, no agreement") << "c" << true << QByteArray() << false;
    QTest::newRow("c, open access") << "c" << true << QByteArray("openaccess.txt") << true;
    QTest::newRow("c, outside production") << "c" << false << QByteArray("copyright.txt") << true;
    QTest::newRow("e, copyright transferred") << "e" << true << QByteArray("copyright.txt") << true;
}

// The licence of the accepted article's first-page foot follows the
// author's agreement beside the CIF for a Zuna C paper.
void CifeditProductionTest::acceptedArticleLicence()
{
    QFETCH(QString, letter);
    QFETCH(bool, inHouse);
    QFETCH(QByteArray, agreement);
    QFETCH(bool, openAccess);
    windowFixture fixture;
    cifeditSettings::setCopyrightstatement(QStringLiteral("Copyright held by the publisher."));
    const QString cif = fixture.file(QStringLiteral("ab1234.cif"), acceptedPaper);
    if (!agreement.isEmpty())
        fixture.file(QStringLiteral("ab1234") + QString::fromLatin1(agreement), "signed 2016-03-01\n");
    cifedit *window = fixture.open(cif);
    window->inHouseMode = inHouse;
    // Cutting four characters removes ".cif" and leaves the base path, to which the agreement's
    // file name is added.
    const QString licence = window->acceptedLicence(letter, cif.left(cif.size() - 4));
    QCOMPARE(licence.startsWith(QLatin1String("This is an open-access article")), openAccess);
    // Checked apart from the line above, so that a licence which is merely not open access, such
    // as an empty one, does not pass: it has to be the configured statement word for word.
    QCOMPARE(licence == QLatin1String("Copyright held by the publisher."), !openAccess);
}

void CifeditProductionTest::supplementaryPostScript_data()
{
    // The two commands accept different journals: b works for trov but is refused as a proof,
    // while x works as a proof. A refusal gives the same message as an unusable production number.
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<bool>("proof");
    QTest::addColumn<bool>("made");
    QTest::newRow("trov, b") << QByteArray("B123") << false << true;
    QTest::newRow("proof, x") << QByteArray("X0123") << true << true;
    QTest::newRow("proof refuses b") << QByteArray("B123") << true << false;
    QTest::newRow("no production number") << QByteArray("?") << false << false;
}

void CifeditProductionTest::supplementaryPostScript()
{
    QFETCH(QByteArray, code);
    QFETCH(bool, proof);
    QFETCH(bool, made);
    windowFixture fixture;
    QByteArray cif = acceptedPaper;
    // Works on a copy, so the shared paper keeps its number for the other tests and rows.
    cif.replace("E123456", code);
    cifedit *window = fixture.open(fixture.file(QStringLiteral("ab1234.cif"), cif));
    // The target exists beforehand with other content. Beginning with "%!PS" afterwards shows that
    // it was replaced, and beginning with "olde" that a refused run did not touch it.
    const QString extended = fixture.file(QStringLiteral("ab1234extended.ps"), "older");
    answeringPrompter answers;
    proof ? window->makeZunaSupProof() : window->makeZunaSupTrov();
    QFile file(extended);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(4) == "%!PS", made);
    // Holds in refused and successful rows alike: the only name the result may appear under is the
    // extended one.
    QVERIFY(!QFileInfo::exists(fixture.folder.path() + QStringLiteral("/ab1234_sup.ps")));
    if (!made) {
        QCOMPARE(answers.texts(), QStringList{"Unable to determine journal from techeditor_code"});
        return;
    }
    const QString log = window->logWindow->logText();
    QVERIFY2(log.contains(QLatin1String("Supplementary file created: ") + extended), qPrintable(log));
    QVERIFY(log.endsWith(QLatin1String("<p><b>Finished</b></p>")) || log.contains(QLatin1String("Finished")));
}


void CifeditProductionTest::supplementDataFilesComment_data()
{
    QTest::addColumn<bool>("article");
    // Mode 1 is the proof and 2 the other form of the page.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("caption"); // the element content the listing shows
    QTest::newRow("ab1234.sgml beside") << true << 2 << QString();
    QTest::newRow("ab1234.sgml beside, proof") << true << 1 << QString();
    QTest::newRow("no article markup") << false << 2 << QString();
    // Two hyphens are not allowed inside an XML comment, so this caption has to travel in another
    // form and still be read back as "II--a".
    QTest::newRow("caption with a double hyphen") << true << 2 << "Notes on II--a";
}

// The supporting-files page of the paper's article markup rides in a
// comment before "</body>", where the print-ready builder reads it back as
// written: no text of the listing ends the comment or makes it one that an
// XML reader refuses.
void CifeditProductionTest::supplementDataFilesComment()
{
    QFETCH(bool, article);
    QFETCH(int, mode);
    QFETCH(QString, caption);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("ab1234.cif"), acceptedPaper));
    const QString markup = QStringLiteral("<vexa-art lang=\"en\" aid=\"ab1234\"><jnlinfo jnl=\"e\"></jnlinfo><front>"
                                          "<datafile object-type=\"PDF\" locator-type=\"file\" locator=\"notes.pdf\">") +
                           caption + QStringLiteral("</datafile></front></vexa-art>");
    if (article)
        fixture.file(QStringLiteral("ab1234.sgml"), markup.toUtf8());
    const QString page = window->supplementPage(QStringLiteral("e"), mode);
    QVERIFY(page.contains(QLatin1String("</body>")));
    if (!article) {
        QVERIFY(!page.contains(QLatin1String("vexadatafiles")));
        return;
    }
    // The expected listing comes from the same window method, built on the folder's canonical
    // path; the last argument is 1 for a proof and 0 otherwise, so mode 2 becomes 0.
    const QString files =
        window->getDatafilesAsHTML(markup, QFileInfo(fixture.folder.path()).canonicalFilePath(), mode == 1 ? 1 : 0);
    QVERIFY2(files.contains(QLatin1String("notes.pdf")) && files.contains(caption), qPrintable(files));
    // Minimal matching ends the capture at the first comment end that stands right before the
    // closing body tag, instead of running on to a later one.
    QRegExp listing(QStringLiteral("<!-- vexadatafiles\n(.*)\n--></body>"));
    listing.setMinimal(true);
    QVERIFY2(listing.indexIn(page) >= 0, qPrintable(page.right(600)));
    // First the raw comment text must be free of double hyphens, then undoing the escape must give
    // exactly the listing. Either check alone would miss a fault: dropping the hyphens would pass
    // the first, leaving them as they are the second.
    QVERIFY2(!listing.cap(1).contains(QLatin1String("--")), qPrintable(listing.cap(1)));
    QCOMPARE(textEscape::commentText(listing.cap(1)), files);
}

void CifeditProductionTest::supplementOptions_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<bool>("modeEE");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("options"); // after "" and the page's ".htm" path
    // These options follow the journal's own in every row; only a proof, mode 1, puts something
    // behind them.
    const QStringList tail{"-artsup", "-sup", "-ssa", "py/printhtm.css"};
    QTest::newRow("e: -e twice") << "e" << false << 2 << QStringList{"-e", "-e"} + tail;
    // For letter e the first option stays "-e" and the EE switch changes just the second, from
    // "-e" to "-ce". The b and x rows have a single journal option.
    QTest::newRow("e in EE: -ce") << "e" << true << 2 << QStringList{"-e", "-ce"} + tail;
    QTest::newRow("b") << "b" << false << 2 << QStringList{"-b"} + tail;
    QTest::newRow("x proof: -ln last") << "x" << false << 1 << QStringList{"-x"} + tail + QStringList{"-ln"};
}

void CifeditProductionTest::supplementOptions()
{
    QFETCH(QString, letter);
    QFETCH(bool, modeEE);
    QFETCH(int, mode);
    QFETCH(QStringList, options);
    windowFixture fixture;
    const QString cif = fixture.file(QStringLiteral("ab1234.cif"), acceptedPaper);
    cifedit *window = fixture.open(cif);
    window->modeEE = modeEE;
    // The list begins with an empty string and the page's path, so for ab1234.cif the second entry
    // is ab1234.htm in the same folder. Order and number of entries count, as whole lists are
    // compared.
    QCOMPARE(window->supplementOptions(letter, mode),
             QStringList({QString(), cif.left(cif.size() - 4) + QLatin1String(".htm")}) + options);
}

void CifeditProductionTest::articleMarkup_data()
{
    QTest::addColumn<QString>("parser"); // stand-in parse check; empty: our own document type
    QTest::addColumn<bool>("answered");  // the save dialog gets a name
    QTest::addColumn<bool>("passes");
    QTest::newRow("article passes the check") << QString() << true << true;
    // The script ends with success but prints an error line, so the output alone must be enough to
    // fail the article. The next row is the reverse: no output, but exit code 2.
    QTest::newRow("check finds faults") << "#!/bin/sh\necho 'onsgmls:E: element not allowed here'\n" << true << false;
    QTest::newRow("check program fails") << "#!/bin/sh\nexit 2\n" << true << false;
    QTest::newRow("save dialog cancelled") << QString() << false << false;
}

// The article is written and checked; only a passing article lets the run
// save the CIF and hand the result to the post-processing.
void CifeditProductionTest::articleMarkup()
{
    QFETCH(QString, parser);
    QFETCH(bool, answered);
    QFETCH(bool, passes);
    windowFixture fixture;
    cifeditSettings::setSgmldonescript(QStringLiteral(KESTROW_SOURCE_DIR "/tests/app/scripts/sgmlDone.sh"));
    // With no script in the row the setting names a file that does not exist, and the check has to
    // manage with the program's own document type.
    QString parseProgram = fixture.folder.path() + QLatin1String("/absent.pl");
    if (!parser.isEmpty()) {
        parseProgram = fixture.file(QStringLiteral("parse.sh"), parser.toUtf8());
        QFile::setPermissions(parseProgram, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    sgmlSettings::setParseprogram(parseProgram);
    const QByteArray original = productionSample("C123456");
    QVERIFY(!original.isEmpty());
    cifedit *window = fixture.open(fixture.file(QStringLiteral("ab1234.cif"), original));
    window->inHouseMode = true;
    // An unsaved edit makes a save visible: the file on disk contains the added line only if the
    // run saved it, and the modified flag tells the same from the editor's side.
    QTextCursor cursor(window->textEdit->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n# edited before the run\n"));
    QVERIFY(window->textEdit->document()->isModified());
    // Taken after the edit, because the run must leave the editor's text as it stands, whether the
    // article passes or not.
    const QString shown = window->textEdit->toPlainText();

    answeringPrompter answers;
    // With no file name queued the save dialog counts as cancelled.
    if (answered)
        answers.files << fixture.folder.path() + QLatin1String("/ab1234.sgml");
    window->sgmlOldE = true; // left over: this command never builds the previous layout
    window->ciftosgmlAction_activated();
    QVERIFY(!window->sgmlOldE);

    const QString base = fixture.folder.path() + QLatin1String("/ab1234");
    const QString log = window->logWindow->logText();
    // The sample has no citation tags: the author is warned, the run goes on.
    QVERIFY(answers.texts().contains(QStringLiteral("Warning: there are no \\\\bbr tags in the CIF")));
    // Exactly one dialog may open, and it proposes the CIF's base name with the ending .sgml. This
    // holds for the cancelled row too, where the dialog is shown but gets no name.
    QVERIFY2(answers.fileDialogs == QStringList({"Save sgml|" + base + ".sgml"}),
             qPrintable(answers.texts().join('\n') + log));
    // The autosave copy takes in the edit in every row, even where the CIF itself must keep its
    // old content.
    QVERIFY(fileText(base + QLatin1String(".cif.tmp")).contains(QLatin1String("# edited before the run")));
    QCOMPARE(window->textEdit->toPlainText(), shown);
    // A failed or cancelled run leaves the CIF as it was, the editor modified and the
    // post-processing script unstarted. The message about the check is expected only if a name was
    // given, since a cancelled run never gets as far as the check.
    if (!passes) {
        QCOMPARE(fileText(window->currentFile), QString::fromUtf8(original));
        QVERIFY(window->textEdit->document()->isModified());
        QVERIFY(!QFileInfo::exists(base + QLatin1String(".sgmldone")));
        QVERIFY(!log.contains(QLatin1String("Running ")));
        QCOMPARE(answers.texts().join('\n').contains(QLatin1String("did not pass the SGML check")), answered);
        return;
    }
    // From here on the article has passed: it is written, the CIF is saved with the edit, and the
    // window shows it as saved.
    QVERIFY2(fileText(base + QLatin1String(".sgml")).startsWith(QLatin1String("<!DOCTYPE VEXA-ART PUBLIC")),
             qPrintable(log));
    QVERIFY2(fileText(window->currentFile).contains(QLatin1String("# edited before the run")),
             qPrintable(answers.texts().join("\n") + log.right(1500)));
    QVERIFY(!window->textEdit->document()->isModified());
    QVERIFY(window->windowTitle().endsWith(QLatin1String("(saved)")));
    QVERIFY(window->citationTagsShown);
    // The post-processing gets the base path and the journal letter as two
    // arguments, and its answer is logged.
    QCOMPARE(fileText(base + QLatin1String(".sgmldone")), base + QLatin1String("\nc\n"));
    QVERIFY2(log.contains(QLatin1String("post-processed ") + base + QLatin1String(" for c")), qPrintable(log));
}

void CifeditProductionTest::articleChecks_data()
{
    QTest::addColumn<QByteArray>("extra"); // added to the sample's first block
    QTest::addColumn<QByteArray>("productionNumber");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QByteArray>("country"); // of the second author's address
    QTest::newRow("no production number") << QByteArray() << QByteArray("?")
                                          << "Unable to determine journal from techeditor_code" << QByteArray("Germany");
    QTest::newRow("unknown journal") << QByteArray() << QByteArray("Q123456")
                                     << "Unable to determine journal from techeditor_code" << QByteArray("Germany");
    // The figures in parentheses are uncertainties and take no part in the comparison, which is 95
    // against 120. The lower-case e also has to be accepted as a production number, or the journal
    // warning would come instead.
    QTest::newRow("melting point below the temperature")
        << QByteArray("_chemical_melting_point 95(3)\n") << QByteArray("e123456")
        << "Melting point (95(3)) is less than diffraction temperature (120(2)) in block " << QByteArray("Germany");
    // The country warning comes first and does not stop the run: the
    // journal check after it still speaks.
    QTest::newRow("address without a known country")
        << QByteArray() << QByteArray("?")
        << "Unable to identify country in:\n\nInstitut f\\\"ur Anorganische Chemie\nUniversit\\\"at Bergstadt\n"
           "Bergstadt, Ruritania\n\n\nUnable to determine journal from techeditor_code"
        << QByteArray("Ruritania");
}

// A paper that fails a check before the build is reported and left alone:
// no article, no autosave refresh, no save, no post-processing.
void CifeditProductionTest::articleChecks()
{
    QFETCH(QByteArray, extra);
    QFETCH(QByteArray, productionNumber);
    QFETCH(QString, warning);
    QFETCH(QByteArray, country);
    windowFixture fixture;
    cifeditSettings::setSgmldonescript(QStringLiteral(KESTROW_SOURCE_DIR "/tests/app/scripts/sgmlDone.sh"));
    QByteArray text = productionSample(productionNumber);
    // The extra item goes directly before the temperature, into the same block, which is where the
    // melting point is compared with it. An empty extra leaves the text unchanged.
    text.replace("_diffrn_ambient_temperature", extra + "_diffrn_ambient_temperature");
    text.replace("Bergstadt, Germany", "Bergstadt, " + country);
    cifedit *window = fixture.open(fixture.file(QStringLiteral("ab1234.cif"), text));
    // Removed before the run, so that a copy found afterwards could only have been written by the
    // command.
    QFile::remove(window->currentFile + QLatin1String(".tmp"));
    answeringPrompter answers;
    window->ciftosgmlActionSup_activated();
    // The messages are joined by one line break. In the Ruritania row the country message ends
    // with two more, which makes the three breaks in the expected text and proves that both
    // messages came, in that order.
    QVERIFY2(answers.texts().join('\n').contains(warning), qPrintable(answers.texts().join('\n')));
    // No dialog at all means that the run stopped before asking where to save the article.
    QVERIFY(answers.fileDialogs.isEmpty());
    QVERIFY(!QFileInfo::exists(window->currentFile + QLatin1String(".tmp")));
    QCOMPARE(fileText(window->currentFile), QString::fromUtf8(text));
    QVERIFY(!QFileInfo::exists(fixture.folder.path() + QLatin1String("/ab1234.sgmldone")));
}

// The in-house menu exists only with the switch on, the article commands
// first; the previous-version command is in no menu.
void CifeditProductionTest::productionMenu()
{
    windowFixture fixture;
    cifedit *window = fixture.open();
    QVERIFY(!window->productionMenu);
    window->inHouseMode = true;
    // The switch is set after the window was built, so the test has to create the actions itself;
    // until then the menu pointer is null.
    window->createProductionActions();
    QVERIFY(window->productionMenu);
    QStringList labels;
    for (const QAction *action : window->productionMenu->actions())
        labels << action->text();
    // Compares the whole list, so an added, renamed or moved command fails here, and so would the
    // previous-version command if it got into the menu.
    QCOMPARE(labels, QStringList({"CIF to SGML", "CIF to SGML (excl. SUP)", "Make accepted doc", "Make SUP trov",
                                  "Make SUP proof", "Generate KDI"}));
    // Without a CIF no command runs, and the previous layout stays off.
    answeringPrompter answers;
    // The action is reached through its member because no menu offers it. With no CIF open it must
    // return without a question or a dialog and with the layout flag off.
    window->ciftosgmlActionOldE->trigger();
    QVERIFY(!window->sgmlOldE);
    QVERIFY(answers.asked.isEmpty() && answers.fileDialogs.isEmpty());
}

// The class uses Q_OBJECT inside a source file, so the output of moc has to be included below it;
// without that the meta-object code would be undefined when linking.
KESTROW_TEST(CifeditProductionTest)
#include "cifeditproductiontest.moc"
