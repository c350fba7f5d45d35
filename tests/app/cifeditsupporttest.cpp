/*
 * Drives the main window's find/replace and spelling commands and the pattern built from a CIF's
 * atom labels. A test opens a small CIF through windowFixture, sets cursor or focus, triggers the
 * window's action and takes the resulting form from findDialog or spellDialog. It then calls the
 * form's own methods in the order a user would work and reads the outcome in the CIF pane, the log
 * or user.dic. paperCif is constant and written to a fresh file for each test that uses it, so
 * edits do not carry over.
 */
#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/findrepform.h"
#include "dialogs/logform.h"
#include "dialogs/trovspell.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTextCursor>

namespace
{

// The words are chosen for the spelling check: Qwibbleton is also the author's name, zorblax is no
// dictionary word, teh is a slip for "the", and the Zq labels stand in rows that must not be
// checked.
const QByteArray paperCif = "data_paper\n"
                            "loop_\n"
                            "_publ_author_name\n"
                            "'Qwibbleton, Anna'\n"
                            "_publ_section_comment\n"
                            ";\n"
                            "As Qwibbleton found, the zorblax ring lies on teh mirror plane.\n"
                            ";\n"
                            "loop_\n"
                            "_atom_site_label\n"
                            "_atom_site_fract_x\n"
                            "_atom_site_fract_y\n"
                            "_atom_site_fract_z\n"
                            "_atom_site_U_iso_or_equiv\n"
                            "_atom_site_adp_type\n"
                            "Zq1 0.1 0.2 0.3 0.01 Uiso\n"
                            "Zq2 0.4 0.5 0.6 0.02 Uiso\n";

} // namespace

// The main window's find/replace and spelling commands on an open CIF.
class CifeditSupportTest : public QObject
{
    Q_OBJECT

private slots:
    void spellingCorrectsAndKeepsAddedWords();
    void atomLabelPattern_data();
    void atomLabelPattern();
    void findReplaceInTheCifPane();
    void commandsNeedAnOpenCif();
};

void CifeditSupportTest::spellingCorrectsAndKeepsAddedWords()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), paperCif));
    QCOMPARE(window->atomLabelPattern(), QStringLiteral("(C|Zq1|Zq2)"));
    QCOMPARE(window->authorNames(), QStringList{"Anna Qwibbleton"});
    window->textEdit->moveCursor(QTextCursor::Start);
    fixture.answers.answers = {1};
    window->spellCifAction->trigger();
    auto *check = qobject_cast<trovSpell *>(window->spellDialog.data());
    QVERIFY(check);
    // Qwibbleton comes earlier in the text, yet the first stop is zorblax: names of authors are
    // accepted.
    QCOMPARE(check->currentWord(), QStringLiteral("zorblax"));
    // storeWord() adds the word to user.dic and moves on to the next doubtful one.
    check->storeWord();
    QCOMPARE(check->currentWord(), QStringLiteral("teh"));
    check->wordField()->setText(QStringLiteral("the"));
    check->changeWord();
    // The atom rows are not prose: the check ends without offering "Zq".
    QVERIFY(check->isHidden());
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("lies on the mirror plane")));
    QFile list(window->userDir + QLatin1String("user.dic"));
    QVERIFY(list.open(QIODevice::ReadOnly));
    QCOMPARE(list.readAll(), QByteArray("zorblax\n"));

    // A later check (a later start of the program alike) accepts the word.
    window->textEdit->moveCursor(QTextCursor::Start);
    fixture.answers.answers = {1};
    window->spellCifAction->trigger();
    QVERIFY(window->spellDialog);
    // No word is left to offer: zorblax is found in user.dic, and teh was corrected in the text.
    QVERIFY(qobject_cast<trovSpell *>(window->spellDialog.data())->currentWord().isEmpty());
}

void CifeditSupportTest::atomLabelPattern_data()
{
    QTest::addColumn<QByteArray>("cif");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("noSites");
    const QByteArray sites = "loop_\n_atom_site_label\n_atom_site_fract_x\n";
    // Parentheses and asterisk are escaped so that they match literally: O(1) becomes O\(1\),
    // which unescaped would match O1.
    QTest::newRow("labels with pattern characters")
        << "data_s\n" + sites + "O(1) 0.1\nC1* 0.4\n" << "(C|O\\(1\\)|C1\\*)" << false;
    QTest::newRow("two blocks, first block first, repeats kept")
        << "data_a\n" + sites + "N1 0.1\nC2 0.2\ndata_b\n" + sites + "N1 0.3\n" << "(C|N1|C2|N1)" << false;
    QTest::newRow("no atom sites") << QByteArray("data_p\n_cell_length_a 5\n") << "(C)" << false;
    // Labels named only by the bond loop are not taken into the pattern; the log notes the absent
    // atom sites instead.
    QTest::newRow("geometry without its atom sites")
        << QByteArray("data_g\nloop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n"
                      "_geom_bond_distance\nC1 C2 1.5\n")
        << "(C)" << true;
}

void CifeditSupportTest::atomLabelPattern()
{
    QFETCH(QByteArray, cif);
    QFETCH(QString, pattern);
    QFETCH(bool, noSites);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("s.cif"), cif));
    QCOMPARE(window->atomLabelPattern(), pattern);
    QCOMPARE(window->logWindow->logText().contains(QLatin1String("No atom site data?")), noSites);
}

void CifeditSupportTest::findReplaceInTheCifPane()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), paperCif));
    window->textEdit->moveCursor(QTextCursor::Start);
    // The pane with the focus decides which text the command searches, so the CIF pane is made the
    // active one before the action is triggered.
    window->activateWindow();
    window->textEdit->setFocus();
    const QString before = window->textEdit->toPlainText();
    window->findAction->trigger();
    auto *form = qobject_cast<findRepForm *>(window->findDialog.data());
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("Find/replace in CIF"));
    QVERIFY(form->isVisible());
    // What the user types next goes into the search field, not the CIF.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form->findField()));
    // The keys go to whichever widget has the focus, not straight to the field, so a wrong focus
    // would show up as a changed CIF.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("mirror"));
    QCOMPARE(form->findField()->text(), QStringLiteral("mirror"));
    QCOMPARE(window->textEdit->toPlainText(), before);
    form->replaceField()->setText(QStringLiteral("glide"));
    // The match has to be found before repStr() can replace it. The result still reads teh,
    // because no spelling check has run on this copy.
    form->findStr();
    form->repStr();
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("on teh glide plane")));
}

void CifeditSupportTest::commandsNeedAnOpenCif()
{
    windowFixture fixture;
    cifedit *window = fixture.open();
    window->findAction->trigger();
    window->spellCifAction->trigger();
    // Null pointers show that neither command got as far as creating its form when no file had
    // been opened.
    QVERIFY(!window->findDialog);
    QVERIFY(!window->spellDialog);
}

KESTROW_TEST(CifeditSupportTest)
#include "cifeditsupporttest.moc"
