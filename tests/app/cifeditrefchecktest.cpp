#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"
#include "dialogs/refoptfm.h"
#include "dialogs/trovspell.h"
#include "print/ciftexeditor.h"
#include "refs/trovrefs.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

namespace
{

const QByteArray paperCif = "data_paper\n"
                            "_publ_section_comment\n"
                            ";\n"
                            "As Zwoggins & Plimbley (2001) found, teh ring is flat.\n"
                            ";\n"
                            "_publ_section_references\n"
                            ";\n"
                            "Zwoggins, A. & Plimbley, B. (2001). <i>J. Chem.</i> <b>3</b>, 1--9.\n"
                            "\n"
                            "Lee, C. (1999). <i>J. Phys.</i> <b>1</b>, 2--3.\n"
                            ";\n";

// Answers the options dialog by ticking the boxes and pressing OK; any other
// dialog is cancelled.
std::function<int(QDialog *)> tick(bool sort, bool online)
{
    return [sort, online](QDialog *dialog) {
        auto *options = qobject_cast<RefOptFm *>(dialog);
        if (!options)
            return int(QDialog::Rejected);
        options->sortBox->setChecked(sort);
        options->onlineBox->setChecked(online);
        options->emitOpt();
        return options->result();
    };
}

QString frameText(QTextFrame *frame)
{
    QTextCursor cursor(frame);
    cursor.setPosition(frame->firstPosition());
    cursor.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    return cursor.selection().toPlainText();
}

} // namespace

// The main window's reference check, the paper's reference list in the
// preprint and the cited authors in the spelling check.
class CifeditRefCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void optionLists_data();
    void optionLists();
    void checkRunsAndTakesResults();
    void checkWithoutReferencesGivesThePaneBack();
    void commandsWaitForTheCheck_data();
    void commandsWaitForTheCheck();
    void cancelChangesNothing();
    void commandRefusedWithoutPaperTexts_data();
    void commandRefusedWithoutPaperTexts();
    void preprintListsTheReferences();
    void citedSurnamesAreNotMisspellings();
    void sampleCitesOnlyItsReferences();
};

void CifeditRefCheckTest::optionLists_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("sort and look up") << 1 << "C" << QStringList();
    QTest::newRow("sort only") << 2 << "C" << QStringList{"-nolookup"};
    QTest::newRow("look up only, style EX") << 3 << "EX" << QStringList{"-nosort", "-cifx"};
    QTest::newRow("neither, style E") << 4 << "E" << QStringList{"-nolookup", "-nosort", "-cife"};
    QTest::newRow("all databases, sorted") << 11 << "C" << QStringList{"-pubmed", "-crossref"};
    QTest::newRow("all databases, sorted, no online box") << 12 << "C" << QStringList{"-pubmed", "-crossref"};
    QTest::newRow("all databases, unsorted") << 13 << "C" << QStringList{"-nosort", "-pubmed", "-crossref"};
    QTest::newRow("all databases, unsorted, no online box")
        << 14 << "E" << QStringList{"-nosort", "-pubmed", "-crossref", "-cife"};
    QTest::newRow("unknown code") << 7 << "C" << QStringList();
}

void CifeditRefCheckTest::optionLists()
{
    QFETCH(int, code);
    QFETCH(QString, style);
    QFETCH(QStringList, options);
    QCOMPARE(cifedit::referenceCheckOptions(code, style == "E", style == "EX"), options);
}

void CifeditRefCheckTest::checkRunsAndTakesResults()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), paperCif));
    window->buildCPreprint(QStringLiteral("E"), QString());
    fixture.answers.onDialog = tick(false, false);
    // The checked list as the window took it, before the preprint is built anew.
    QList<CifReference> checked;
    bool readOnlyMeanwhile = false;
    connect(window->refChecker, &trovRefs::kestrowRefsDone, window, [&]() {
        checked = window->paperRefs;
        readOnlyMeanwhile = window->textEditV->isReadOnly() && window->refCheckActive;
    });
    window->checkRefsAction->trigger();

    QCOMPARE(fixture.answers.dialogsRun.count("RefOptFm"), 1);
    QCOMPARE(window->refChecker->options, (QStringList{"-kestrow", "-nolookup", "-nosort", "-cife"}));

    // The checked list replaces the paper's list; the preprint showed it read-only.
    QTRY_COMPARE(checked.size(), 2);
    QVERIFY(checked.at(0).cited);
    QVERIFY(!checked.at(1).cited);
    QVERIFY(readOnlyMeanwhile);

    // The check has ended and leaves the preprint as it found it: built
    // anew from the CIF, editable and following the CIF, with the findings
    // in the log view and the status line saying so.
    QTRY_VERIFY(!window->refCheckActive);
    QVERIFY(window->preprintLive && window->preprintEditable && !window->updatesSuspended);
    QVERIFY(window->modeOneAction->isChecked());
    QVERIFY(window->modeE);
    QVERIFY(!frameText(window->referencesFrame).contains(QLatin1String("bbr002")));
    QVERIFY(frameText(window->referencesFrame).contains(QLatin1String("Lee, C. (1999).")));
    QVERIFY(window->logWindow->view()->toPlainText().contains(QLatin1String("Reference checking")));
    QVERIFY(window->statusLabel->text().contains(QLatin1String("The reference check has ended")));

    // A version toggle of the checked list switches the reference's text.
    window->paperRefs[0].correctedText = QStringLiteral("Zwoggins, A. & Plimbley, B. (2001). Corrected.");
    window->textEditV_anchorClicked(QPoint(), QStringLiteral("toggleRef bbr001"));
    QCOMPARE(window->paperRefs.at(0).text, window->paperRefs.at(0).correctedText);

    // Commands act again: the CIF check runs.
    window->logWindow->delMessages();
    window->checkCif();
    QVERIFY(window->logWindow->logText().contains(QLatin1String("LEXVET")));
}

// A check of a paper without references ends at once, and the preprint is
// given back as it was, not left read-only.
void CifeditRefCheckTest::checkWithoutReferencesGivesThePaneBack()
{
    windowFixture fixture;
    QByteArray cif = paperCif;
    cif.truncate(cif.indexOf("_publ_section_references"));
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), cif));
    window->buildCPreprint(QStringLiteral("C"), QString());
    window->setMode(window->modeFourAction);
    window->modeFourAction->setChecked(true);
    // The build asked the body-sections question; "not now" was the answer.
    QVERIFY(fixture.answers.dialogsRun.contains(QStringLiteral("webDialog")));
    fixture.answers.dialogsRun.clear();
    fixture.answers.onDialog = tick(false, false);
    window->checkRefsAction->trigger();
    QTRY_VERIFY(!window->refCheckActive);
    QVERIFY(window->preprintLive && window->preprintEditable);
    QVERIFY(window->modeFourAction->isChecked());
    // The body-sections question is not asked again by the rebuild.
    QCOMPARE(fixture.answers.dialogsRun, QStringList{"RefOptFm"});
    QVERIFY(!window->followInCif && !window->followInPreprint);
    QVERIFY(window->logWindow->logText().contains(QLatin1String("No references found")));
}

void CifeditRefCheckTest::commandsWaitForTheCheck_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("running");
    QTest::newRow("Add image while the check runs") << "Add image" << true;
    QTest::newRow("Add equation while the check runs") << "Add equation" << true;
    QTest::newRow("Add image while its results are shown") << "Add image" << false;
    QTest::newRow("Edit authors while its results are shown") << "Edit authors" << false;
}

// A command that needs the paper while the preprint shows the reference
// check does not act, and the status line says why.
void CifeditRefCheckTest::commandsWaitForTheCheck()
{
    QFETCH(QString, command);
    QFETCH(bool, running);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), paperCif));
    window->refCheckActive = true;
    window->referenceCheckRunning = running;
    const QList<QAction *> actions{window->addFigAction, window->equationAction, window->editAuthorsAction};
    for (QAction *action : actions) {
        if (action->text() == command)
            action->trigger();
    }
    QVERIFY(!window->insertFigWindow && !window->texEditorWindow && !window->authorFormWindow);
    QVERIFY2(window->statusLabel->text().contains(running ? QLatin1String("still running")
                                                          : QLatin1String("build the preprint anew")),
             qPrintable(window->statusLabel->text()));
}

void CifeditRefCheckTest::cancelChangesNothing()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), paperCif));
    window->buildCPreprint(QStringLiteral("C"), QString());
    const bool readOnly = window->textEditV->isReadOnly();
    window->checkRefsAction->trigger(); // the prompter rejects the dialog
    QCOMPARE(fixture.answers.dialogsRun.count("RefOptFm"), 1);
    QCOMPARE(window->textEditV->isReadOnly(), readOnly);
    QVERIFY(!window->citationTagsShown && !window->refCheckActive);
    QVERIFY(window->refChecker->options.isEmpty());
}

void CifeditRefCheckTest::commandRefusedWithoutPaperTexts_data()
{
    QTest::addColumn<QByteArray>("cif");
    QTest::newRow("no CIF open") << QByteArray();
    QTest::newRow("mmCIF") << QByteArray("data_1ABC\n_entry.id 1ABC\n");
}

void CifeditRefCheckTest::commandRefusedWithoutPaperTexts()
{
    QFETCH(QByteArray, cif);
    windowFixture fixture;
    cifedit *window = fixture.open(cif.isEmpty() ? QString() : fixture.file(QStringLiteral("entry.cif"), cif));
    fixture.answers.onDialog = tick(true, true);
    window->checkRefsAction->trigger();
    QVERIFY(!fixture.answers.dialogsRun.contains("RefOptFm"));
    QVERIFY(!window->citationTagsShown);
}

void CifeditRefCheckTest::preprintListsTheReferences()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), paperCif));
    window->buildCPreprint(QStringLiteral("C"), QString());
    QCOMPARE(window->paperRefs.size(), 2);
    QCOMPARE(window->paperRefs.at(1).id, QStringLiteral("bbr002"));
    const QString shown = frameText(window->referencesFrame);
    QVERIFY(shown.contains(QLatin1String("Zwoggins, A. & Plimbley, B. (2001). J. Chem. 3, 1")));
    QVERIFY(shown.contains(QLatin1String("Lee, C. (1999).")));
}

void CifeditRefCheckTest::citedSurnamesAreNotMisspellings()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), paperCif));
    window->textEdit->moveCursor(QTextCursor::Start);
    window->spellCifAction->trigger();
    auto *check = qobject_cast<trovSpell *>(window->spellDialog.data());
    QVERIFY(check);
    QCOMPARE(check->currentWord(), QStringLiteral("teh"));
}

// The sample's texts, tables and computing items cite only references of
// its list, and its list holds none that nothing cites.
void CifeditRefCheckTest::sampleCitesOnlyItsReferences()
{
    windowFixture fixture;
    QFile sample(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    cifedit *window = fixture.open(fixture.file(QStringLiteral("sample.cif"), sample.readAll()));
    fixture.answers.onDialog = tick(false, false);
    window->checkRefsAction->trigger();
    QTRY_COMPARE(window->paperRefs.size(), 7);
    const QString log = window->logWindow->logText();
    QVERIFY2(!log.contains(QLatin1String("not found in reference list")), qPrintable(log));
    // The check's report names each reference the text does not cite.
    QVERIFY2(!log.contains(QLatin1String("NOT CITED")), qPrintable(log));
}

KESTROW_TEST(CifeditRefCheckTest)
#include "cifeditrefchecktest.moc"
