#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"
#include "dialogs/refoptfm.h"
#include "dialogs/trovspell.h"
#include "print/ciftexeditor.h"
#include "refs/trovrefs.h"

#include "../preprint/preprintfixture.h"
#include "batchrun.h"
#include "filetext.h"
#include "foldedfields.h"
#include "programoutput.h"
#include "testrunner.h"
#include "testwaits.h"
#include "windowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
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

// References as reference managers write them today: many end with a DOI or
// a web address, one with an e-mail address, and one address is longer than
// a line of the CIF.
const QByteArray addressesCif =
    "data_paper\n"
    "_publ_section_comment\n"
    ";\n"
    "As Lee (2018), Park (2020), Kowalczyk (2015), Smith (1990), Webb (2021), Nash (2014), Ode (2019) and\n"
    "Quist (2022) found.\n"
    ";\n"
    "_publ_section_references\n"
    ";\n"
    "Lee, A. (2018). A Book of Crystals. Oxford: Clarendon Press. doi:10.9999/book.2018.1.\n"
    "\n"
    "Park, C. (2020). Zuna Cryst. E76, 100-105. https://doi.org/10.5555/zce.2020.0012\n"
    "\n"
    "Kowalczyk, M. (2015). Zuna Cryst. C71, 1-5. doi:10.5555/zcc.2015.0003. Contact:\n"
    "m.kowalczyk@greenhaven.example.ac.uk.\n"
    "\n"
    "Smith, J. (1990). J. Am. Chem. Soc. 112, 1-10. http://dx.doi.org/10.1021/ja00001a001.\n"
    "\n"
    "Webb, R. (2021). Structure Search. "
    "https://www.example.org/structures/Search?Id=1234567&Database=Published.\n"
    "\n"
    "Nash, P. (2014). Zuna Cryst. A70, 20-30. https://doi.org/10.5555/zca.2014.0020#sec2.\n"
    "\n"
    "Ode, K. (2019). Deposition Guide. www.example.org/cif/deposit_guide-v2%20final.html; see also\n"
    "10.5555/guide.2019.7.\n"
    "\n"
    "Quist, L. (2022). Data Archive. "
    "https://data.example.org/archive/records/2022/structures/quist-l/full-record.html?format=cif&version=3.\n"
    ";\n";

// The addresses of those references, each as written.
const QStringList writtenAddresses = {
    "doi:10.9999/book.2018.1",
    "https://doi.org/10.5555/zce.2020.0012",
    "doi:10.5555/zcc.2015.0003",
    "m.kowalczyk@greenhaven.example.ac.uk",
    "http://dx.doi.org/10.1021/ja00001a001",
    "https://www.example.org/structures/Search?Id=1234567&Database=Published",
    "https://doi.org/10.5555/zca.2014.0020#sec2",
    "www.example.org/cif/deposit_guide-v2%20final.html",
    "10.5555/guide.2019.7",
    "https://data.example.org/archive/records/2022/structures/quist-l/full-record.html?format=cif&version=3"};

// A paper whose one reference has the author's name as written, cited twice.
QByteArray citingCif(const QString &author)
{
    return ("data_paper\n_publ_section_comment\n;\nAs " + author + " (1999) showed and " + author +
            " (1999) saw.\n;\n_publ_section_references\n;\n" + author + " (1999). Title. J. Chem. 1, 2-3.\n;\n")
        .toUtf8();
}

// Names whose characters a pattern would take as its own, and each as the
// page shows it.
void hostileAuthorRows()
{
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("shown");
    QTest::newRow("bars around a letter") << "|x|r"
                                          << "|x|r";
    QTest::newRow("two brackets") << "Sm((th"
                                  << "Sm((th";
    QTest::newRow("a class begun") << "[aBerg"
                                   << "[aBerg";
    // The CIF code "\\t" is a Greek letter.
    QTest::newRow("a backslash") << "Sm\\th"
                                 << "Sm\u03C4h";
    QTest::newRow("any run") << ".*Berg"
                             << ".*Berg";
    QTest::newRow("a repeat") << "Ba+rg"
                              << "Ba+rg";
}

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

// A window on the CIF, its preprint built in style C, after a reference
// check without online look-ups has run (the caller checks that it ended).
cifedit *checkedInStyleC(windowFixture *fixture, const QByteArray &cif)
{
    cifedit *window = fixture->open(fixture->file(QStringLiteral("paper.cif"), cif));
    window->buildCPreprint(QStringLiteral("C"), QString());
    fixture->answers.onDialog = tick(false, false);
    window->checkRefsAction->trigger();
    testwaits::until([window] { return !window->referenceCheckRunning; });
    return window;
}

// The links of a frame as "href:text:colour", in order.
QStringList anchors(QTextFrame *frame)
{
    QStringList found;
    const QTextDocument *document = frame->document();
    for (QTextBlock block = document->findBlock(frame->firstPosition());
         block.isValid() && block.position() <= frame->lastPosition(); block = block.next()) {
        for (QTextBlock::iterator part = block.begin(); !part.atEnd(); ++part) {
            const QTextFragment fragment = part.fragment();
            if (fragment.charFormat().isAnchor())
                found.append(fragment.charFormat().anchorHref() + QLatin1Char(':') + fragment.text() +
                             QLatin1Char(':') + fragment.charFormat().foreground().color().name());
        }
    }
    return found;
}

// The reference check's page of a CIF written as paper.cif in folder.
batchRun checkPage(const QTemporaryDir &folder, const QByteArray &text)
{
    QFile cif(folder.filePath(QStringLiteral("paper.cif")));
    if (!cif.open(QIODevice::WriteOnly) || cif.write(text) != text.size()) {
        batchRun unwritten;
        unwritten.err = "paper.cif could not be written";
        return unwritten;
    }
    cif.close();
    return batchRun::of(folder.path(), {"-htmPP", "paper.cif", "C"});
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
    void checkWithoutReferencesSaysHowToEdit();
    void checkedViewKept_data();
    void checkedViewKept();
    void commandsWaitForTheCheck_data();
    void commandsWaitForTheCheck();
    void cancelChangesNothing();
    void commandRefusedWithoutPaperTexts_data();
    void commandRefusedWithoutPaperTexts();
    void preprintListsTheReferences();
    void citedSurnamesAreNotMisspellings();
    void sampleCitesOnlyItsReferences();
    void checkOfHouseStyleChangesNoByte();
    void computingCitationsColoured_data();
    void computingCitationsColoured();
    void addressesKeptByCheckAndSave();
    void foldedListReadsBackWhole_data();
    void foldedListReadsBackWhole();
    void addressesKeptOnTheCheckPage();
    void hostileAuthorsOnTheCheckPage_data() { hostileAuthorRows(); }
    void hostileAuthorsOnTheCheckPage();
    void hostileAuthorsInTheWindow_data() { hostileAuthorRows(); }
    void hostileAuthorsInTheWindow();
    void checkPageHoldsBulkyDataAside();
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

    // The check has ended and the preprint keeps what it wrote, read-only,
    // with the status line saying how to edit again.
    QTRY_VERIFY(!window->referenceCheckRunning);
    QVERIFY(window->refCheckActive && window->textEditV->isReadOnly() && !window->preprintEditable);
    QVERIFY(window->modeE);
    QVERIFY(frameText(window->referencesFrame).contains(QLatin1String("Lee, C. (1999).")));
    QVERIFY(window->logWindow->view()->toPlainText().contains(QLatin1String("Reference checking")));
    QVERIFY(window->statusLabel->text().contains(QLatin1String("The reference check has ended")));

    // A version toggle of the checked list switches the reference's text.
    window->paperRefs[0].correctedText = QStringLiteral("Zwoggins, A. & Plimbley, B. (2001). Corrected.");
    window->textEditV_anchorClicked(QPoint(), QStringLiteral("toggleRef bbr001"));
    QCOMPARE(window->paperRefs.at(0).text, window->paperRefs.at(0).correctedText);

    // Built anew, the preprint is the paper again and commands act: the
    // CIF check runs.
    window->zunaEAction->trigger();
    QVERIFY(!window->refCheckActive && window->preprintEditable);
    window->logWindow->delMessages();
    window->checkCif();
    QVERIFY(window->logWindow->logText().contains(QLatin1String("LEXVET")));
}

// A check of a paper without references ends at once; the preprint stays
// read-only, as the check left it, and the status line says how to edit
// again.
void CifeditRefCheckTest::checkWithoutReferencesSaysHowToEdit()
{
    windowFixture fixture;
    cifedit *window = checkedInStyleC(&fixture, paperCif.left(paperCif.indexOf("_publ_section_references")));
    QVERIFY(!window->referenceCheckRunning);
    QVERIFY(window->refCheckActive && window->textEditV->isReadOnly());
    QVERIFY(window->logWindow->logText().contains(QLatin1String("No references found")));
    QVERIFY2(window->statusLabel->text().contains(QLatin1String("build the preprint anew")),
             qPrintable(window->statusLabel->text()));
    QVERIFY(window->logWindow->logText().contains(QLatin1String("to edit it again")));
}

void CifeditRefCheckTest::checkedViewKept_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("a journal style chosen") << "style";
    QTest::newRow("Synchronize navigation") << "synchronize";
    QTest::newRow("a CIF loaded") << "load";
}

// After the check the preprint shows its citations in their colours, a year
// that cites nothing in red, read-only and with the commands that need the
// paper saying why they wait, until it is built anew or a CIF is loaded.
void CifeditRefCheckTest::checkedViewKept()
{
    QFETCH(QString, ending);
    windowFixture fixture;
    QByteArray cif = paperCif;
    cif.replace("teh ring is flat.", "teh ring is flat, as in 2005.");
    cifedit *window = checkedInStyleC(&fixture, cif);
    QVERIFY(!window->referenceCheckRunning);
    QVERIFY(window->refCheckActive && window->textEditV->isReadOnly());
    QStringList citations = anchors(window->commentFrame);
    QVERIFY2(citations.contains(QLatin1String("bbr000:2005:#ff0000")), qPrintable(citations.join(' ')));
    QVERIFY2(window->statusLabel->text().contains(QLatin1String("build the preprint anew")),
             qPrintable(window->statusLabel->text()));
    const QString log = window->logWindow->logText();
    QVERIFY2(log.contains(QLatin1String("highlighted in <font color=red>red</font>")), qPrintable(log));
    QVERIFY(log.contains(QLatin1String("to edit it again")));
    window->addFigAction->trigger();
    QVERIFY(!window->insertFigWindow);
    QVERIFY(window->statusLabel->text().contains(QLatin1String("build the preprint anew")));
    QVERIFY(window->refCheckActive);

    if (ending == QLatin1String("style"))
        window->zunaCAction->trigger();
    else if (ending == QLatin1String("synchronize"))
        window->modeOneAction->trigger();
    else
        QVERIFY(window->loadFile(fixture.file(QStringLiteral("again.cif"), cif)));
    QVERIFY(!window->refCheckActive);
    QVERIFY(window->preprintEditable && !window->textEditV->isReadOnly());
    QVERIFY(window->commentFrame);
    citations = anchors(window->commentFrame);
    QVERIFY2(!citations.join(' ').contains(QLatin1String("bbr")), qPrintable(citations.join(' ')));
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

// References already in house style are written back as they were: a
// second check and save leaves the CIF as the first left it.
void CifeditRefCheckTest::checkOfHouseStyleChangesNoByte()
{
    windowFixture fixture;
    QFile sample(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QString path = fixture.file(QStringLiteral("sample.cif"), sample.readAll());
    cifedit *window = fixture.open(path);
    fixture.answers.onDialog = tick(false, false);
    QByteArray saved[2];
    for (QByteArray &cif : saved) {
        window->checkRefsAction->trigger();
        testwaits::until([window] { return !window->referenceCheckRunning; });
        QVERIFY(window->save());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        cif = file.readAll();
    }
    QVERIFY(saved[0].contains("\nBruker (2014). "));
    QCOMPARE(saved[1], saved[0]);
}

void CifeditRefCheckTest::computingCitationsColoured_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("twoStructures");
    QTest::addColumn<QStringList>("links");
    const QStringList one{"paper _computing_structure_solution:XSOLVE 2018/2 (Plimbley, :#000000",
                          "bbr000:2018:#ff0000", "paper _computing_structure_solution:):#000000",
                          "paper _computing_structure_refinement:XREFINE (Plimbley, 2015:#000000",
                          "bbr002:bbr002:#008000", "bbr001:bbr001:#008000"};
    QTest::newRow("style C, one structure") << "C" << false << one;
    QTest::newRow("style E, a row a structure")
        << "E" << true
        << (QStringList(one) << "second _computing_structure_solution:XSOLVE 2018/2 (Plimbley, :#000000");
    // The comparison table's program line carries no item links, and these
    // styles write no computing section: the line stays as built.
    QTest::newRow("style CE, program line under the table") << "CE" << false << QStringList();
}

// The computing section shows its items' citations in the check's colours
// in the styles that write it: a year that cites nothing red, a citation
// that fits two references followed by a link to each.
void CifeditRefCheckTest::computingCitationsColoured()
{
    QFETCH(QString, style);
    QFETCH(bool, twoStructures);
    QFETCH(QStringList, links);
    windowFixture fixture;
    const QByteArray sites = "loop_\n_atom_site_label\n_atom_site_fract_x\nC1 0.1\n";
    QByteArray cif = "data_paper\n"
                     "_computing_structure_solution     'XSOLVE 2018/2 (Plimbley, 2018)'\n"
                     "_computing_structure_refinement   'XREFINE (Plimbley, 2015)'\n"
                     "_publ_section_references\n"
                     ";\n"
                     "Plimbley, B. (2015). <i>J. Chem.</i> <b>3</b>, 1--9.\n"
                     "\n"
                     "Plimbley, B. (2015). <i>J. Phys.</i> <b>1</b>, 2--3.\n"
                     ";\n" +
                     sites;
    if (twoStructures)
        cif += "data_second\n_computing_structure_solution 'XSOLVE 2018/2 (Plimbley, 2018)'\n" + sites;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), cif));
    window->buildCPreprint(style, QString());
    fixture.answers.onDialog = tick(false, false);
    window->checkRefsAction->trigger();
    testwaits::until([window] { return !window->referenceCheckRunning; });
    QVERIFY(window->refCheckActive);
    QVERIFY(window->computingFrame);
    const QStringList shown = anchors(window->computingFrame);
    for (const QString &link : qAsConst(links))
        QVERIFY2(shown.contains(link), qPrintable(link + QLatin1String(" in ") + shown.join(' ')));
    if (links.isEmpty()) {
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(' ')));
        QTextFrame *table = window->datablocks.first().exptlFrame;
        QVERIFY(table);
        QVERIFY2(frameText(table).contains(QLatin1String("Computer programs: XSOLVE 2018/2 (Plimbley, 2018)")),
                 qPrintable(frameText(table)));
        QVERIFY(!anchors(table).join(' ').contains(QLatin1String("bbr")));
    }
}

// A checked list of references that end in addresses, saved, checked and
// saved again: every address reads in the CIF as written, on one line (the
// one longer than a CIF line too), the second save changes no byte, and an
// independent reader reads the field back as the list the check wrote.
void CifeditRefCheckTest::addressesKeptByCheckAndSave()
{
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("paper.cif"), addressesCif);
    cifedit *window = fixture.open(path);
    fixture.answers.onDialog = tick(false, false);
    QByteArray saved[2];
    for (QByteArray &cif : saved) {
        window->checkRefsAction->trigger();
        QVERIFY(testwaits::until([window] { return !window->referenceCheckRunning; }));
        QCOMPARE(window->paperRefs.size(), 8);
        QVERIFY(window->save());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        cif = file.readAll();
    }
    for (const QString &address : writtenAddresses)
        QVERIFY2(saved[0].contains(address.toUtf8()), qPrintable(address + "\n" + QString::fromUtf8(saved[0])));
    QCOMPARE(saved[1], saved[0]);

    if (QStandardPaths::findExecutable(QStringLiteral("gemmi")).isEmpty())
        QSKIP("gemmi is not installed (scripts/install-deps.sh installs it)");
    QStringList written;
    for (const CifReference &reference : qAsConst(window->paperRefs))
        written.append(reference.text);
    const QString read = programOutput(QStringLiteral("gemmi"), {"grep", "-b", "_publ_section_references", path});
    QCOMPARE(read.simplified(), written.join(QLatin1Char(' ')).simplified());
}

void CifeditRefCheckTest::foldedListReadsBackWhole_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("kept");
    const QString word(200, QLatin1Char('q'));
    QTest::newRow("a long word, then a path ending in a backslash before a blank")
        << "Kay, Q. (2020). Raw frames " + word + " at C:\\data\\ KQbsl3" + QString(74, QLatin1Char('k')) + "."
        << "C:\\data\\ KQbsl3";
    const QString address = QStringLiteral("https://files.example.org/kay/2019/frames\\");
    QTest::newRow("an address ending in a backslash on a line of its own")
        << "Kay, Q. (2019). Frames " + word + " at\n" + address + "\n" + QString(70, QLatin1Char('k')) + " 2019."
        << address;
    const QString longAddress = "https://data.example.org/archive/" + QString(2967, QLatin1Char('z'));
    QTest::newRow("an address of 3 000 characters")
        << "Kay, Q. (2021). Archive. " + longAddress + " (accessed 2021)." << longAddress;
}

// A checked list that the fold has to break inside words, saved and checked
// again: each save reads back as the list that was checked, by the program
// and by a reader of the line-folding protocol, with no line longer than
// CIF 1.1 allows, and the second save is the first byte for byte.
void CifeditRefCheckTest::foldedListReadsBackWhole()
{
    QFETCH(QString, reference);
    QFETCH(QString, kept);
    windowFixture fixture;
    const QByteArray cif = "data_paper\n_publ_section_comment\n;\nAs Kay (2019, 2020, 2021) found.\n;\n"
                           "_publ_section_references\n;\n" +
                           reference.toUtf8() + "\n\nLee, C. (1999). <i>J. Phys.</i> <b>1</b>, 2--3.\n;\n";
    const QString path = fixture.file(QStringLiteral("paper.cif"), cif);
    cifedit *window = fixture.open(path);
    fixture.answers.onDialog = tick(false, false);
    QByteArray saved[2];
    QStringList checked[2];
    for (int round = 0; round < 2; ++round) {
        window->checkRefsAction->trigger();
        QVERIFY(testwaits::until([window] { return !window->referenceCheckRunning; }));
        for (const CifReference &one : qAsConst(window->paperRefs))
            checked[round].append(one.text);
        QVERIFY(window->save());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        saved[round] = file.readAll();
    }
    QCOMPARE(checked[0].size(), 2);
    QVERIFY2(checked[0].join(' ').simplified().contains(kept), qPrintable(checked[0].join('\n')));
    QCOMPARE(checked[1], checked[0]);
    QCOMPARE(saved[1], saved[0]);
    for (const QByteArray &line : saved[0].split('\n'))
        QVERIFY2(line.size() <= 2048, qPrintable(QString::number(line.size())));

    if (QStandardPaths::findExecutable(QStringLiteral("gemmi")).isEmpty())
        QSKIP("gemmi is not installed (scripts/install-deps.sh installs it)");
    // gemmi hands over the field as written, and a line feed after it.
    QString field = programOutput(QStringLiteral("gemmi"), {"grep", "-b", "_publ_section_references", path});
    field.chop(1);
    const QString read = foldedFields::protocolRead(field).simplified();
    QCOMPARE(read, checked[0].join(QLatin1Char(' ')).simplified());
    QVERIFY2(read.contains(kept), qPrintable(field));
}

// The page of the batch job that checks the references shows each address
// of the list as written.
void CifeditRefCheckTest::addressesKeptOnTheCheckPage()
{
    if (!QFile::exists(html5Python))
        QSKIP("python3 with html5lib is not installed (Debian package python3-html5lib)");
    QTemporaryDir folder;
    const batchRun job = checkPage(folder, addressesCif);
    QVERIFY2(job.status == 0, job.err.constData());
    // The reference list's paragraphs as a browser reads them.
    const QString shown = programOutput(html5Python,
                                        {"-c", "import sys, html5lib\n"
                                               "page = html5lib.parse(sys.stdin.buffer.read(), namespaceHTMLElements=False)\n"
                                               "items = [''.join(p.itertext()) for p in page.iter('p')\n"
                                               "         if (p.get('class') or '').startswith('bb')]\n"
                                               "sys.stdout.buffer.write('\\n'.join(items).encode('utf-8'))\n"},
                                        &job.out);
    QCOMPARE(shown.count(QLatin1Char('\n')), 7);
    for (const QString &address : writtenAddresses)
        QVERIFY2(shown.contains(address), qPrintable(address + "\n" + shown));
}

// The batch check of a paper citing a name of pattern characters ends, and
// its page shows each citation as written with one mark of its reference.
void CifeditRefCheckTest::hostileAuthorsOnTheCheckPage()
{
    QFETCH(QString, author);
    QFETCH(QString, shown);
    if (!QFile::exists(html5Python))
        QSKIP("python3 with html5lib is not installed (Debian package python3-html5lib)");
    QTemporaryDir folder;
    QFile cif(folder.filePath(QStringLiteral("paper.cif")));
    QVERIFY(cif.open(QIODevice::WriteOnly));
    cif.write(citingCif(author));
    cif.close();
    const batchRun job = batchRun::of(folder.path(), {"-htmPP", "paper.cif", "C"});
    QVERIFY2(job.status == 0, job.err.constData());
    // The paragraph as a browser reads it, each citation mark as "[bb001]".
    const QString read =
        programOutput(html5Python,
                      {"-c", "import sys, html5lib\n"
                             "page = html5lib.parse(sys.stdin.buffer.read(), namespaceHTMLElements=False)\n"
                             "def text(e):\n"
                             "    out = e.text or ''\n"
                             "    for c in e:\n"
                             "        out += '[bb001]' if c.tag == 'span' and c.get('class') == 'bb001' else text(c)\n"
                             "        out += c.tail or ''\n"
                             "    return out\n"
                             "found = [text(p) for p in page.iter('p') if ''.join(p.itertext()).startswith('As ')]\n"
                             "sys.stdout.buffer.write('\\n'.join(found).encode('utf-8'))\n"},
                      &job.out);
    QCOMPARE(read, "As " + shown + " (1999[bb001]) showed and " + shown + " (1999[bb001]) saw.");
}

// The window's check of the same paper ends and links each citation once
// to its reference.
void CifeditRefCheckTest::hostileAuthorsInTheWindow()
{
    QFETCH(QString, author);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), citingCif(author)));
    window->buildCPreprint(QStringLiteral("C"), QString());
    fixture.answers.onDialog = tick(false, false);
    // The texts as the check tagged them, which the preprint then shows.
    QStringList tagged;
    connect(window->refChecker, &trovRefs::kestrowRefsDone, window,
            [&tagged](const QString &, const QString &, const QStringList &, const QStringList &texts,
                      const QString &) { tagged = texts; });
    window->checkRefsAction->trigger();
    QVERIFY(testwaits::until([window] { return !window->referenceCheckRunning; }));
    const QString link = QStringLiteral("(1999<a href=\"javascript:void()\" title=\"bbr001\"  "
                                        "class=\"citationquerygreen\"></a>)");
    QCOMPARE(tagged.size(), 1);
    QCOMPARE(tagged.first().trimmed(), "As " + author + " " + link + " showed and " + author + " " + link + " saw.");
    QVERIFY(window->paperRefs.value(0).cited);
}

// The page of the reference check carries the CIF without its embedded
// refinement files, reflections and powder points: each stands there as the
// reader's placeholder, the page is lighter by them, and the CIF file,
// which the job never writes, keeps them.
void CifeditRefCheckTest::checkPageHoldsBulkyDataAside()
{
    if (!QFile::exists(html5Python))
        QSKIP("python3 with html5lib is not installed (Debian package python3-html5lib)");
    QByteArray reflections;
    for (int k = 0; k < 2000; ++k)
        reflections += "   1   2" + QByteArray::number(k % 10).rightJustified(4) + "    123.45      6.78\n";
    QByteArray points;
    for (int k = 0; k < 500; ++k)
        points += QByteArray::number(5.0 + k * 0.02, 'f', 2) + " " + QByteArray::number(1000 + k) + "\n";
    const QByteArray text = "data_bulky\n_cell_length_a 5.0\n_shelx_res_file\n;\nTITL bulky in P1\nEND\n;\n"
                            "_shelx_hkl_file\n;\n" + reflections + ";\n_shelx_hkl_checksum 1234\n"
                            "loop_\n_pd_meas_2theta_scan\n_pd_meas_counts_total\n" + points +
                            "_refine_ls_R_factor_all 0.0456\n";
    QTemporaryDir folder;
    const batchRun job = checkPage(folder, text);
    QVERIFY2(job.status == 0, job.err.constData());
    QVERIFY2(job.out.size() < text.size() - reflections.size(), QByteArray::number(job.out.size()).constData());
    // The hidden CIF of the page, as a browser reads it.
    const QString shown = programOutput(html5Python,
                                        {"-c", "import sys, html5lib\n"
                                               "page = html5lib.parse(sys.stdin.buffer.read(), namespaceHTMLElements=False)\n"
                                               "cif = [''.join(p.itertext()) for p in page.iter('pre')\n"
                                               "       if p.get('class') == 'cif']\n"
                                               "sys.stdout.buffer.write('\\n'.join(cif).encode('utf-8'))\n"},
                                        &job.out);
    const QString id = QStringLiteral("\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}");
    for (const QString &placeholder : {"_shelx_res_file\\s+" + id, "_shelx_hkl_file\\s+" + id,
                                       "\\n_kestrow_protected_pd_meas_2theta_scan " + id + "\\n"})
        QVERIFY2(QRegExp(placeholder).indexIn(shown) >= 0, qPrintable(placeholder + "\n" + shown));
    QVERIFY2(!shown.contains(QLatin1String("TITL bulky")) && !shown.contains(QLatin1String("123.45")) &&
                 !shown.contains(QLatin1String("14.98 1499")),
             qPrintable(shown));
    for (const char *kept : {"_cell_length_a", "_shelx_hkl_checksum", "_refine_ls_R_factor_all"})
        QVERIFY2(shown.contains(QLatin1String(kept)), kept);
    QCOMPARE(fileText(folder.filePath(QStringLiteral("paper.cif"))), QString::fromUtf8(text));
}

KESTROW_TEST(CifeditRefCheckTest)
#include "cifeditrefchecktest.moc"
