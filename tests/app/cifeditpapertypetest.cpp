/*
 * Checks that a preprint build records its style in the CIF as one paper type loop at the end, and
 * that a data-journal build fills its text items from older ones. The table tests compare the
 * whole CIF text, so blank lines and quoting count too. The fixture's answers object plays the
 * user: it is given replies, file names and a dialog callback beforehand, and keeps lists of
 * questions and dialogs that the tests check or clear between steps. The last two tests follow the
 * question for the kind of paper, first through saving and loading again, then by reading its text
 * from the web page.
 */
#include "app/cifedit.h"
#include "app/webdialog.h"
#include "dialogs/ciftextedit.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QTest>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>
#include <QTextDocument>

namespace
{

// The marker of an earlier full-formatting build: with it a build adds no
// dated audit line, so the texts below are all a build changes.
const QByteArray formatted("# Formatted by Kestrow\n");

// Builds the end of the expected texts: for "CE" the loop line, the data name, then " CE" and a
// line end. The space before the code matters, as the rows that start with an older loop have none
// there; a loop merely moved would not match.
QString paperType(const char *code)
{
    return QStringLiteral("loop_\n_kestrow_info_cif.paper_type\n ") + QLatin1String(code) + QLatin1Char('\n');
}

} // namespace

// The journal style of a build recorded in the CIF, and the text items of a
// data-journal paper prepared from the classic sections.
class CifeditPaperTypeTest : public QObject
{
    Q_OBJECT

private slots:
    void recordsPaperType_data();
    void recordsPaperType();
    void manuscriptText_data();
    void manuscriptText();
    void reopenedCopyOpensInRecordedStyle();
    void journalQuestionSaysWhatIsTrue_data();
    void journalQuestionSaysWhatIsTrue();
};

void CifeditPaperTypeTest::recordsPaperType_data()
{
    QTest::addColumn<QByteArray>("cif");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("expected");
    // Each CIF has its body sections already, so that the builds add none.
    const QByteArray body = "loop_\n_publ_body_title\n_publ_body_contents\nIntroduction ?\n";
    // The input column holds bytes and the expected column a QString, so the shared parts are kept
    // in both forms.
    const QString bodyText = QString::fromLatin1(body);
    const QByteArray plain = formatted + "data_a\n" + body + "_cell_length_a 5\n";
    const QString plainText = QString::fromLatin1(plain);
    // C and C+ are recorded as "?", the CIF mark for an unknown value; the other modes are
    // recorded under their own letters.
    const struct {
        const char *mode;
        const char *code;
    } codes[] = {{"C", "?"}, {"C+", "?"}, {"E", "E"}, {"CE", "CE"}, {"CB", "CB"}, {"EE", "EE"}};
    for (const auto &row : codes)
        QTest::newRow(qPrintable(QStringLiteral("mode ") + QLatin1String(row.mode)))
            << plain << row.mode << plainText + paperType(row.code);
    // Three items are missing here. They are expected directly below the heading in the order
    // refinement, preparation, manuscript text, each with a blank line before it and "?" as its
    // text.
    QTest::newRow("mode EX: the empty text items below the heading")
        << plain << "EX"
        << QString::fromLatin1(formatted) +
               "data_a\n\n_publ_section_exptl_refinement\n;\n?\n;\n\n_publ_section_exptl_prep\n;\n?\n;\n"
               "\n_publ_manuscript_text\n;\n?\n;\n" +
               bodyText + "_cell_length_a 5\n" + paperType("EX");
    // The style being built replaces the recorded one: CE goes in and EE comes out. Taking the
    // loop away leaves one blank line between the two cell items.
    QTest::newRow("loop in the middle of the last block moves to the end")
        << formatted + "data_a\n" + body + "_cell_length_a 5\nloop_\n_kestrow_info_cif.paper_type\nCE\n_cell_length_b 6\n"
        << "EE"
        << QString::fromLatin1(formatted) + "data_a\n" + bodyText + "_cell_length_a 5\n\n_cell_length_b 6\n" +
               paperType("EE");
    // The old loop is found in a block other than the last. A blank line already follows it in the
    // input, yet only one is left before data_b.
    QTest::newRow("loop in the first block moves to the end of the last")
        << formatted + "data_a\n" + body +
               "_cell_length_a 5\nloop_\n_kestrow_info_cif.paper_type\nEE\n\ndata_b\n_cell_length_b 6\n"
        << "CB"
        << QString::fromLatin1(formatted) + "data_a\n" + bodyText + "_cell_length_a 5\n\ndata_b\n_cell_length_b 6\n" +
               paperType("CB");
    // The second entry is a single item with its value on the same line, not a loop, and it has to
    // go as well. It leaves two blank lines behind, the loop only one.
    QTest::newRow("two loops become one")
        << formatted + "data_a\n" + body + "loop_\n_kestrow_info_cif.paper_type\nCE\n_cell_length_a 5\n"
                       "data_b\n_kestrow_info_cif.paper_type EE\n_cell_length_b 6\n"
        << "C"
        << QString::fromLatin1(formatted) + "data_a\n" + bodyText + "\n_cell_length_a 5\ndata_b\n\n\n_cell_length_b 6\n" +
               paperType("?");
}

void CifeditPaperTypeTest::recordsPaperType()
{
    QFETCH(QByteArray, cif);
    QFETCH(QString, mode);
    QFETCH(QString, expected);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("p.cif"), cif));
    window->buildCPreprint(mode, QString());
    // The whole text is compared, so a second loop, a lost line or an unexpected item fails the
    // row.
    QCOMPARE(window->textEdit->toPlainText(), expected);
    // The list is not cleared after opening, so this covers questions asked by the load as well as
    // by the build.
    QVERIFY2(fixture.answers.asked.isEmpty(), qPrintable(fixture.answers.texts().join(QLatin1String(" | "))));
    // The same build again finds the style recorded and changes nothing.
    window->textEdit->document()->setModified(false);
    // The cleared flag makes this stricter than the text alone: taking the loop out and writing
    // the same one again would set it.
    window->buildCPreprint(mode, QString());
    QCOMPARE(window->textEdit->toPlainText(), expected);
    QVERIFY(!window->textEdit->document()->isModified());
}

void CifeditPaperTypeTest::manuscriptText_data()
{
    QTest::addColumn<QByteArray>("cif");
    // Other values are the index of the button to press: 0 for Yes, 1 for No.
    QTest::addColumn<int>("answer"); // -1: no question expected
    QTest::addColumn<QString>("expected");
    // The comment is written as a text field between semicolons and the other three items as
    // quoted strings, so the rows show which of them a conversion rewrites.
    const QByteArray classic = formatted + "data_p\n_publ_section_comment\n;\nThe comment.\n;\n"
                                           "_publ_section_related_literature 'Related work.'\n"
                                           "_publ_section_exptl_prep 'Made in water.'\n"
                                           "_publ_section_exptl_refinement 'H atoms riding.'\n";
    // These two items are expected unchanged after either answer: Yes copies their text into the
    // manuscript and does not move it.
    const QString classicBody = QStringLiteral("_publ_section_comment\n;\nThe comment.\n;\n"
                                               "_publ_section_related_literature 'Related work.'\n");
    // The two texts are joined with an empty line between them, comment first. The quoted
    // preparation and refinement texts become text fields, with a space left behind the data name.
    QTest::newRow("classic text, Yes: comment and related literature become the manuscript")
        << classic << 0
        << QString::fromLatin1(formatted) + "data_p\n\n_publ_manuscript_text\n;\nThe comment.\n\nRelated work.\n;\n" +
               classicBody +
               "_publ_section_exptl_prep \n;\nMade in water.\n;\n\n"
               "_publ_section_exptl_refinement \n;\nH atoms riding.\n;\n" +
               paperType("EX");
    // The quoted items keep their form, and the style is recorded although the conversion was
    // declined.
    QTest::newRow("classic text, No: only the empty manuscript text is added")
        << classic << 1
        << QString::fromLatin1(formatted) + "data_p\n\n_publ_manuscript_text\n;\n?\n;\n" + classicBody +
               "_publ_section_exptl_prep 'Made in water.'\n_publ_section_exptl_refinement 'H atoms riding.'\n" +
               paperType("EX");
    // Recorded as a data paper, so that the load too builds in its style.
    QTest::newRow("all three written: no question")
        << formatted + "data_p\n_publ_manuscript_text 'Text.'\n_publ_section_exptl_prep 'Made.'\n"
                       "_publ_section_exptl_refinement 'Refined.'\n" + paperType("EX").toLatin1()
        << -1
        << QString::fromLatin1(formatted) +
               "data_p\n_publ_manuscript_text 'Text.'\n_publ_section_exptl_prep 'Made.'\n"
               "_publ_section_exptl_refinement 'Refined.'\n" +
               paperType("EX");
    // Body sections by title: a refinement section fills the empty refinement
    // text, an empty synthesis section adds nothing, and an existing
    // manuscript text is never rewritten.
    QTest::newRow("body sections fill the empty refinement text")
        << formatted + "data_p\n_publ_manuscript_text 'Text.'\n_publ_section_exptl_prep 'Made.'\n"
                       "_publ_section_exptl_refinement ?\nloop_\n_publ_body_element\n_publ_body_title\n"
                       "_publ_body_contents\nsection 'Synthesis and crystallization' ?\n"
                       "section Refinement 'Riding H atoms.'\nsection Discussion 'More.'\n"
        << 0
        << QString::fromLatin1(formatted) +
               "data_p\n_publ_manuscript_text 'Text.'\n_publ_section_exptl_prep \n;\nMade.\n;\n\n"
               "_publ_section_exptl_refinement \n;\nRiding H atoms.\n;\n\n"
               "loop_\n_publ_body_element\n_publ_body_title\n"
               "_publ_body_contents\nsection 'Synthesis and crystallization' ?\n"
               "section Refinement 'Riding H atoms.'\nsection Discussion 'More.'\n" +
               paperType("EX");
}

void CifeditPaperTypeTest::manuscriptText()
{
    QFETCH(QByteArray, cif);
    QFETCH(int, answer);
    QFETCH(QString, expected);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("m.cif"), cif));
    // Opening the file may build and ask too. Its questions are dropped here and the answer is
    // queued only afterwards, so the count and the answer belong to the build below.
    fixture.answers.asked.clear();
    if (answer >= 0)
        fixture.answers.answers.append(answer);
    window->buildCPreprint(QStringLiteral("EX"), QString());
    QCOMPARE(window->textEdit->toPlainText(), expected);
    // An answer in the row means exactly one question, and -1 means none.
    QCOMPARE(fixture.answers.asked.size(), answer >= 0 ? 1 : 0);
    if (answer >= 0) {
        QCOMPARE(fixture.answers.asked.first().text,
                 QStringLiteral("Convert existing text items for VexaData use?\n "));
        // The order of the buttons matters, as the answers in the table are indexes into it.
        QCOMPARE(fixture.answers.asked.first().buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
    }
    // Once converted, the next build has nothing to ask.
    if (answer == 0) {
        // The first question has to be cleared, or it would be taken for one from the second
        // build. After No the manuscript text is still "?", so the repeat is limited to the rows
        // answered with Yes.
        fixture.answers.asked.clear();
        window->buildCPreprint(QStringLiteral("EX"), QString());
        QVERIFY2(fixture.answers.asked.isEmpty(), qPrintable(fixture.answers.texts().join(QLatin1String(" | "))));
        // The second build must not add the comment to the manuscript again or write another loop.
        QCOMPARE(window->textEdit->toPlainText(), expected);
    }
}

// A CIF that names no journal asks for the kind of paper once: the saved copy
// opens in the style chosen, unmodified, without the question.
void CifeditPaperTypeTest::reopenedCopyOpensInRecordedStyle()
{
    windowFixture fixture;
    const QString original = fixture.file(QStringLiteral("o.cif"), formatted + "data_a\n_cell_length_a 5\n");
    const QString copy = fixture.folder.path() + QLatin1String("/copy.cif");
    // The callback's number is returned as the result of the dialog, and the mode check below ties
    // 4 to CB.
    fixture.answers.onDialog = [](QDialog *) { return 4; }; // a paper of section B
    cifedit *window = fixture.open(original);
    QCOMPARE(fixture.answers.dialogsRun, QStringList{QStringLiteral("webDialog")});
    QCOMPARE(window->currentModeCode(), QStringLiteral("CB"));
    // Loading has already built the preprint in the chosen style; that alone must not count as a
    // change by the user.
    QVERIFY(!window->textEdit->document()->isModified());
    QVERIFY(!window->windowTitle().contains(QLatin1String("modified")));

    // This is the file name handed to saveAs(), so it must be set before the call.
    fixture.answers.files = QStringList{copy};
    QVERIFY(window->saveAs());
    // The callback is still in place and would answer a second dialog without a sign of it. Only
    // the list, emptied before the load, can show that none was run.
    fixture.answers.dialogsRun.clear();
    QVERIFY(window->loadFile(copy));
    QVERIFY(fixture.answers.dialogsRun.isEmpty());
    QCOMPARE(window->currentModeCode(), QStringLiteral("CB"));
    // Both sides are trimmed, so blank lines at the end of the file do not matter, while the space
    // before the code is inside the text and still counts.
    QVERIFY(window->textEdit->toPlainText().trimmed().endsWith(paperType("CB").trimmed()));
    QVERIFY(!window->textEdit->document()->isModified());
}

void CifeditPaperTypeTest::journalQuestionSaysWhatIsTrue_data()
{
    // The bytes are put between the block heading and the cell item; the empty row leaves a CIF
    // with no journal item at all.
    QTest::addColumn<QByteArray>("items");
    QTest::newRow("no journal named") << QByteArray();
    QTest::newRow("another house's journal")
        << QByteArray("_journal_name_full 'Catalysis Science &amp; Technology'\n");
}

// The question asked where the CIF names none of the program's journals says
// only that, whether the CIF names no journal or another one.
void CifeditPaperTypeTest::journalQuestionSaysWhatIsTrue()
{
    QFETCH(QByteArray, items);
    windowFixture fixture;
    QString question;
    // The callback runs inside open(), while the dialog exists and its page can be read. It stores
    // the text in a local variable captured by reference, which is checked once open() has
    // returned.
    fixture.answers.onDialog = [&question](QDialog *dialog) {
        auto *page = qobject_cast<webDialog *>(dialog);
        // The page loads in the background, so the text is read only when a button has appeared.
        // If that takes longer than the limit, or the dialog is of another type, the question
        // stays empty and the check below reports it.
        if (page && QTest::qWaitFor([page] { return page->view()->page()->mainFrame()->findFirstElement(
                                                            QStringLiteral("button")).isNull() == false; },
                                    testwaits::guardMs))
            question = page->view()->page()->mainFrame()->findFirstElement(QStringLiteral("p")).toPlainText();
        // A choice is returned even when no text was read, so that open() can finish and the
        // failure is reported by the checks.
        return 1;
    };
    fixture.open(fixture.file(QStringLiteral("q.cif"), formatted + "data_a\n" + items + "_cell_length_a 5\n"));
    QCOMPARE(fixture.answers.dialogsRun, QStringList{QStringLiteral("webDialog")});
    QVERIFY2(!question.isEmpty(), "the question page did not load");
    // Both rows expect the same sentence, so it must not claim that the CIF names no journal.
    QCOMPARE(question, QStringLiteral("The CIF names none of these journals for the paper. Please choose the kind "
                                      "of paper:"));
}

KESTROW_TEST(CifeditPaperTypeTest)
#include "cifeditpapertypetest.moc"
