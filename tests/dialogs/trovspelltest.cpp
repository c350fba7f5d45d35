/*
 * Runs the spell checker on small texts in a QTextEdit and follows it through the word it offers,
 * the pane's selection and the questions it asks. Constructing the dialog already starts the check
 * from the pane's cursor, so text, cursor and the prompter's answers must be in place before
 * check() is called. The answers are button indexes: at the end of the document 0 continues from
 * the top and 1 quits. Words the user adds go to user.dic in a temporary folder, which init()
 * empties before every test.
 */
#include "dialogs/trovspell.h"

#include "services/cifeditsettings.h"
#include "dialogs/spellthread.h"

#include "answeringprompter.h"
#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

class TrovSpellTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void skipsLine_data();
    void skipsLine();
    void correctsAWord();
    void changeAllWholeWordsOnly();
    void ignoreOnceAndIgnoreAll();
    void addedWordKeptAcrossChecks();
    void addedWordKeptWhenNeverClosed();
    void missingDictionaryIsReported();
    void lastLineStartsAtTheTop();
    void blockIdentifiersAreNoWords_data();
    void blockIdentifiersAreNoWords();

private:
    // The dialog has no parent, so the caller owns it and holds it in a unique_ptr. It works on
    // the given pane, which therefore has to be declared before it. The pattern names the atom
    // labels C1 and O1 that the skipsLine rows use.
    trovSpell *check(QTextEdit *pane)
    {
        return new trovSpell(nullptr, pane, QStringLiteral("Spell check in CIF"), userFolder,
                             QStringLiteral("(|C1|O1)"), {}, {});
    }

    QTemporaryDir folder;
    QString userFolder;
};

void TrovSpellTest::init()
{
    // QtTest calls init() before each test function and each data row. Clearing the settings and
    // the user folder keeps a word stored by one test from being accepted in the next.
    QSettings(QLatin1String(cifeditSettings::organisation), QLatin1String(cifeditSettings::application)).clear();
    userFolder = folder.path() + QLatin1String("/user/");
    QDir(userFolder).removeRecursively();
    QDir().mkpath(userFolder);
}

void TrovSpellTest::skipsLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("skipped");
    QTest::newRow("data name and quoted value") << "_chemical_name_common 'teh salt'" << true;
    QTest::newRow("data name and plain value") << "_cell_measurement_reflns_used  9876" << true;
    QTest::newRow("data name alone") << "_publ_section_comment" << true;
    QTest::newRow("comment") << "  # teh comment" << true;
    QTest::newRow("no two letters") << "1.234(5) 2 x" << true;
    QTest::newRow("atom-site row") << "C1 C 0.1234(2) 0.5678(3) 0.9(1) 0.0123(4) Uani 1 1 d . . ." << true;
    QTest::newRow("label row with flags") << "C1 O1 1.234(2) . ? yes" << true;
    QTest::newRow("prose in a text field") << "The teh compound crystallizes" << false;
    // A leading label alone does not make a table row; the words behind it still have to be
    // checked.
    QTest::newRow("prose beginning with a label") << "C1 is teh atom" << false;
}

void TrovSpellTest::skipsLine()
{
    QFETCH(QString, line);
    QFETCH(bool, skipped);
    QTextEdit pane;
    answeringPrompter prompts; // the empty pane's question: quit
    std::unique_ptr<trovSpell> dialog(check(&pane));
    QCOMPARE(dialog->skipsLine(line), skipped);
}

void TrovSpellTest::correctsAWord()
{
    QTextEdit pane;
    pane.setPlainText(QStringLiteral("data_teh\n_chemical_name_common 'teh'\n_publ_section_comment\n;\n"
                                     "The cat sat on teh mat.\n;\n"));
    answeringPrompter prompts;
    // Needed because correcting the only offered word sends the check on to the end of the
    // document, where it asks.
    prompts.answers = {1}; // quit at the end of the document
    std::unique_ptr<trovSpell> dialog(check(&pane));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Spell check in CIF"));
    QCOMPARE(dialog->currentWord(), QStringLiteral("teh"));
    QCOMPARE(pane.textCursor().selectedText(), QStringLiteral("teh"));
    QVERIFY(pane.textCursor().blockNumber() == 4);
    QVERIFY(!dialog->suggestionList()->findItems(QStringLiteral("the"), Qt::MatchExactly).isEmpty());
    dialog->selectWord(dialog->suggestionList()->findItems(QStringLiteral("the"), Qt::MatchExactly).first());
    QSignalSpy replaced(dialog.get(), &trovSpell::wordReplaced);
    dialog->changeWord();
    QCOMPARE(replaced.size(), 1);
    QVERIFY(pane.toPlainText().contains(QLatin1String("sat on the mat")));
    // The quoted value keeps its spelling, since only the selected word is changed.
    QVERIFY(pane.toPlainText().contains(QLatin1String("'teh'")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("End of document reached -\n continue from beginning?")});
    QVERIFY(dialog->isHidden());
}

void TrovSpellTest::changeAllWholeWordsOnly()
{
    QTextEdit pane;
    pane.setPlainText(QStringLiteral("teh start\nsee teh_x and x_teh and tehx\nteh end teh\n"));
    answeringPrompter prompts;
    prompts.answers = {1};
    std::unique_ptr<trovSpell> dialog(check(&pane));
    QCOMPARE(dialog->currentWord(), QStringLiteral("teh"));
    // The replacement contains the word being replaced, so a search that looked again at its own
    // output would change it further.
    dialog->wordField()->setText(QStringLiteral("tehteh"));
    QSignalSpy replaced(dialog.get(), &trovSpell::wordsReplaced);
    dialog->changeWordAll();
    QCOMPARE(pane.toPlainText(),
             QStringLiteral("tehteh start\nsee teh_x and x_teh and tehx\ntehteh end tehteh\n"));
    QCOMPARE(replaced.size(), 1);
    // The positions are the ends of the new words in the changed text. The first line takes 13
    // characters with its line break and the second 29, so the third starts at 42; its words end
    // at 42 + 6 = 48 and, after \" end \", at 53 + 6 = 59.
    QCOMPARE(replaced.at(0).at(0).value<QList<int>>(), (QList<int>{6, 48, 59}));
}

void TrovSpellTest::ignoreOnceAndIgnoreAll()
{
    QTextEdit pane;
    pane.setPlainText(QStringLiteral("zorblax one\nzorblax two\nqwertyx three\nqwertyx four\nend\n"));
    answeringPrompter prompts;
    prompts.answers = {1};
    std::unique_ptr<trovSpell> dialog(check(&pane));
    QCOMPARE(dialog->currentWord(), QStringLiteral("zorblax"));
    dialog->ignoreWord();
    QCOMPARE(pane.textCursor().blockNumber(), 1); // offered again
    // Drops every later zorblax as well, so the next word offered is the first qwertyx.
    dialog->ignoreAll();
    QCOMPARE(dialog->currentWord(), QStringLiteral("qwertyx"));
    dialog->ignoreAll();
    QVERIFY(dialog->currentWord().isEmpty()); // no further word: the check ended
    QVERIFY(dialog->isHidden());
}

void TrovSpellTest::addedWordKeptAcrossChecks()
{
    QTextEdit pane;
    pane.setPlainText(QStringLiteral("The zorblax compound.\n"));
    {
        answeringPrompter prompts;
        prompts.answers = {1};
        std::unique_ptr<trovSpell> dialog(check(&pane));
        QCOMPARE(dialog->currentWord(), QStringLiteral("zorblax"));
        dialog->storeWord();
        QVERIFY(dialog->isHidden());
    }
    QFile list(userFolder + QLatin1String("user.dic"));
    QVERIFY(list.open(QIODevice::ReadOnly));
    QCOMPARE(list.readAll(), QByteArray("zorblax\n"));
    // The second check starts at the cursor, so it has to go back to the top to pass over the
    // stored word again.
    pane.moveCursor(QTextCursor::Start);
    answeringPrompter prompts;
    prompts.answers = {1};
    std::unique_ptr<trovSpell> again(check(&pane));
    QVERIFY(again->currentWord().isEmpty());
}

void TrovSpellTest::addedWordKeptWhenNeverClosed()
{
    QTextEdit pane;
    pane.setPlainText(QStringLiteral("The zorblax and qwertyx compounds.\n"));
    answeringPrompter prompts;
    {
        // The dialog is destroyed at the end of this scope while it still offers qwertyx. The list
        // is read only after that, and must hold the stored word but not the one still on offer.
        std::unique_ptr<trovSpell> dialog(check(&pane));
        dialog->storeWord();
        QCOMPARE(dialog->currentWord(), QStringLiteral("qwertyx"));
        // The main window goes, and the open dialog with it.
    }
    QFile list(userFolder + QLatin1String("user.dic"));
    QVERIFY(list.open(QIODevice::ReadOnly));
    QCOMPARE(list.readAll(), QByteArray("zorblax\n"));
}

void TrovSpellTest::missingDictionaryIsReported()
{
    QTemporaryDir nowhere;
    // Points the speller at an empty folder, where it finds no dictionary. The setting is static
    // and shared by all dialogs.
    spellThread::setDefaultProgramFolder(nowhere.path() + QLatin1Char('/'));
    QTextEdit pane;
    pane.setPlainText(QStringLiteral("teh\n"));
    answeringPrompter prompts;
    std::unique_ptr<trovSpell> dialog(check(&pane));
    // Put back before the first check, because a failing QVERIFY leaves the function at once and
    // later tests would inherit the empty folder.
    spellThread::setDefaultProgramFolder(QString());
    QVERIFY(dialog->failedToStart());
    QCOMPARE(prompts.asked.size(), 1);
    QCOMPARE(prompts.asked.at(0).title, QStringLiteral("Kestrow spellcheck"));
    QCOMPARE(prompts.asked.at(0).text, QStringLiteral("Unable to start Aspell or Ispell"));
    // A checker that did not start must neither offer a word nor leave a selection in the pane.
    QVERIFY(dialog->currentWord() != QLatin1String("teh"));
    QVERIFY(!pane.textCursor().hasSelection());
}

void TrovSpellTest::lastLineStartsAtTheTop()
{
    QTextEdit pane;
    pane.setPlainText(QStringLiteral("all good here\nnothing wrong\nfine"));
    pane.moveCursor(QTextCursor::End);
    answeringPrompter prompts;
    prompts.answers = {0, 1}; // continue from the top, then quit at the start
    std::unique_ptr<trovSpell> dialog(check(&pane));
    // With nothing misspelled, the two questions are the only trace of the route: from the last
    // line to the end, then from the top back to the starting point.
    QCOMPARE(prompts.texts(), (QStringList{QStringLiteral("End of document reached -\n continue from beginning?"),
                                           QStringLiteral("Reached starting point of this spellcheck")}));
}

void TrovSpellTest::blockIdentifiersAreNoWords_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<int>("line"); // the line of the first word offered, "teh"
    const QString prose = QStringLiteral("_publ_section_comment\n;\nThe cat sat on teh mat.\n;\n");
    QTest::newRow("the block's identifiers in the info loop")
        << "data_I\nloop_\n_kestrow_info_datablock.id\n_kestrow_info_datablock.structure\n"
           "'{b2400caf-9e8c-4aff-a2d1-e189dcac9257}' y\n'{1dfa002b-5ca8-4633-900c-5f46f1ddf5ed}' .\n" + prose
        << 8;
    QTest::newRow("an identifier on a line of its own")
        << "data_I\n_kestrow_datablock.id\n;\n{4dbcafe1-9c74-4a48-958b-9999089382bf}\n;\n" + prose << 7;
    // Shows that a line holding an identifier is not skipped as a whole: the word next to it is
    // still offered.
    QTest::newRow("a misspelling beside an identifier") << "data_I\n'{fd5b2edb-aa54-445b-ae97-cae71a9a4523}' teh\n" << 1;
}

// The program's identifiers of the blocks are hexadecimal pieces, not words.
void TrovSpellTest::blockIdentifiersAreNoWords()
{
    QFETCH(QString, cif);
    QFETCH(int, line);
    QTextEdit pane;
    pane.setPlainText(cif);
    answeringPrompter prompts;
    prompts.answers = {1};
    std::unique_ptr<trovSpell> dialog(check(&pane));
    QCOMPARE(dialog->currentWord(), QStringLiteral("teh"));
    QCOMPARE(pane.textCursor().blockNumber(), line);
}

KESTROW_TEST(TrovSpellTest)
#include "trovspelltest.moc"
