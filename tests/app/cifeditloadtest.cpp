#include "app/cifedit.h"
#include "services/cifeditsettings.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/dicform.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"
#include "services/heldcloses.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <QToolButton>

#include <xcb/xcb.h>

namespace
{

QByteArray sampleBytes()
{
    QFile sample(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    sample.open(QIODevice::ReadOnly);
    return sample.readAll();
}

QStringList comboEntries(const cifedit *window)
{
    QStringList entries;
    for (int i = 0; i < window->blockComboBox->count(); ++i)
        entries.append(window->blockComboBox->itemText(i));
    return entries;
}

// A finding's line in the log: the pane's line, where the link leads, and
// the file's line beside it where that differs.
QString lineLink(int paneLine, int fileLine)
{
    const QString link = QStringLiteral("(<a href=\"line %1\">line %1</a>").arg(paneLine);
    return link + (fileLine == paneLine ? QStringLiteral(")") : QStringLiteral(" [file line %1])").arg(fileLine));
}

QByteArray numberedLines(int count)
{
    QByteArray text = "data_long\n";
    for (int line = 2; line <= count; ++line)
        text += "_item_" + QByteArray::number(line) + " 1\n";
    return text;
}

} // namespace

class CifeditLoadTest : public QObject
{
    Q_OBJECT

private slots:
    void sampleFromTheCommandLine();
    void closeDuringTheLoad_data();
    void closeDuringTheLoad();
    void closeDuringTheJournalQuestion();
    void reportLinksJump_data();
    void reportLinksJump();
    void reportLinesAfterTheFirstBuild();
    void longReportReachesTheLog();
    void lineEndsNormalised();
    void linesOverTheLimitAreSaid_data();
    void linesOverTheLimitAreSaid();
    void controlCharactersLeftOutAreSaid();
    void unreadableFileKeepsTheWindow_data();
    void unreadableFileKeepsTheWindow();
    void noDatablocks_data();
    void noDatablocks();
    void openCancelledChangesNothing();
    void toolBarDuringTheJournalQuestion();
    void ddlmNamesAreNamed_data();
    void ddlmNamesAreNamed();
    void cif2FindingsSaidOnce_data();
    void cif2FindingsSaidOnce();
    void lineNumberGutter_data();
    void lineNumberGutter();
    void lineNumberGutterAcrossLoads();
    void macromolecularCif_data();
    void macromolecularCif();
    void macromolecularFindingsOnce();
    void textBreakCharacters_data();
    void textBreakCharacters();
    void journalModeOnLoad_data();
    void journalModeOnLoad();
    void dictionariesOfTheCif();
    void dictionaryNameCannotLeaveTheFolder();
    void keptDefinitionsFollowTheOpenCif();
    void checkCifLogsAndPaintsFindings();
    void logNamesTheChecks_data();
    void logNamesTheChecks();
    void logLinksMoveTheStatusLine_data();
    void logLinksMoveTheStatusLine();
    void loadedTextCannotBeUndone();
    void startPageFormatStaysOutOfTheCif_data();
    void startPageFormatStaysOutOfTheCif();
    void missingDictionaryIsLogged();
};

void CifeditLoadTest::closeDuringTheLoad_data()
{
    QTest::addColumn<bool>("fromTheWindowSystem");
    QTest::newRow("the window system closes the new window") << true;
    QTest::newRow("a close queued before the load") << false;
}

// A close that arrives while the window loads its CIF (a window manager that
// closes new windows at once) is delivered by the events the load lets run.
// The window is not deleted under its own load: the close waits until the
// load has returned, then goes on as any close does.
void CifeditLoadTest::closeDuringTheLoad()
{
    QFETCH(bool, fromTheWindowSystem);
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("sample.cif"), sampleBytes());
    cifedit *window = fixture.open();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QPointer<cifedit> alive(window);
    if (fromTheWindowSystem)
        QCoreApplication::postEvent(window->windowHandle(), new QCloseEvent);
    else
        QMetaObject::invokeMethod(window, "close", Qt::QueuedConnection);
    QVERIFY(window->loadFile(path));
    QVERIFY2(alive, "the window was deleted during its own load");
    QCOMPARE(window->currentFile, path);
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("_cell_length_a")));
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), testwaits::guardMs);
}

// The window manager's close of the window while the load's journal
// question is open, a modal dialog that blocks the window, is the X window
// system's WM_DELETE_WINDOW message, which Qt drops for a blocked window.
// It is kept: once the question is answered and the load has returned, the
// window closes.
void CifeditLoadTest::closeDuringTheJournalQuestion()
{
    windowFixture fixture;
    cifedit *window = fixture.open();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QPointer<cifedit> alive(window);
    // The atoms as an X server numbers them.
    const heldCloses::closeMessage atoms{301, 302};
    heldCloses::install(atoms);
    bool blocked = false;
    fixture.answers.onDialog = [&](QDialog *question) {
        // The question is run as the program runs it, and the message comes
        // as the window system hands it to the program.
        QTimer::singleShot(0, question, [&, question] {
            blocked = QApplication::activeModalWidget() == question;
            xcb_client_message_event_t request{};
            request.response_type = XCB_CLIENT_MESSAGE;
            request.format = 32;
            request.window = quint32(window->winId());
            request.type = atoms.protocols;
            request.data.data32[0] = atoms.deleteWindow;
            long result = 0;
            QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &request, &result);
            QTimer::singleShot(0, question, [question] { question->done(1); });
        });
        return question->exec();
    };
    QVERIFY(window->loadFile(fixture.file(QStringLiteral("other.cif"), "data_other\n_cell_length_a 5\n")));
    heldCloses::install(heldCloses::closeMessage());
    QCOMPARE(fixture.answers.dialogsRun.size(), 1);
    QVERIFY(blocked);
    QVERIFY2(alive, "the window was deleted during its own load");
    QVERIFY(window->modeCE); // the question's answer
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), testwaits::guardMs);
}

void CifeditLoadTest::sampleFromTheCommandLine()
{
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("sample.cif"), sampleBytes());
    cifedit *window = fixture.open(path);
    QCOMPARE(window->currentFile, path);
    // The sample's first preprint build records its formatting in the CIF,
    // yet opening a file never marks it modified.
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("# Formatted by Kestrow")));
    QVERIFY(!window->textEdit->document()->isModified());
    QCOMPARE(window->windowTitle(), QStringLiteral("Kestrow - ") + path);
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("data_global")));
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("_cell_length_a")));
    QVERIFY(!window->textEdit->isReadOnly());
    QCOMPARE(comboEntries(window),
             (QStringList{"global", "I", "Import block", "New trov block"}));
    QVERIFY(window->logWindow->logText().contains(QLatin1String("<b>LEXVETF output</b>")));
    QVERIFY(window->logWindow->isVisible());
    QVERIFY(window->modeEE); // the sample asks for Zuna Section E
    QCOMPARE(window->generateButton->defaultAction(), window->zunaEEAction);
    // The check of the load read a copy, which goes again: there is no edit
    // for it to keep.
    QVERIFY(!QFile::exists(path + QLatin1String(".tmp")));
    QVERIFY(window->autoSaveTimer->isActive());
    QCOMPARE(window->autoSaveTimer->interval(), 60000);
    QCOMPARE(window->recentCifs.value(0), path);
    QCOMPARE(cifeditSettings::workingdir(), fixture.folder.path());
    QVERIFY(window->scratchFolder.startsWith(fixture.userFolder + QLatin1String("tmp/")));
    QVERIFY(QFileInfo(window->scratchFolder + QLatin1String("/test.cif")).isFile());
    // The sample holds its texts as its style wants them: a new user sees
    // the paper at once, without a question.
    QVERIFY(fixture.answers.asked.isEmpty());
    QVERIFY2(fixture.answers.dialogsRun.isEmpty(), qPrintable(fixture.answers.dialogsRun.join(QLatin1Char(' '))));
}

void CifeditLoadTest::reportLinesAfterTheFirstBuild()
{
    // The sample's first build lays out the comparison table, which sets the
    // CIF's text back as it found it, and adds lines above the finding: the
    // finding names its line as the pane shows it, where its link leads,
    // and the file's line beside it.
    windowFixture fixture;
    QByteArray text = sampleBytes();
    QVERIFY(text.contains("\n_cell_length_a "));
    text.replace("\n_cell_length_a ", "\n_cell_length_a 6 ");
    const int fileLine = text.left(text.indexOf("\n_cell_length_a 6 ")).count('\n') + 2;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("stray.cif"), text));
    const int line = window->textEdit->document()->find(QStringLiteral("_cell_length_a 6 ")).blockNumber() + 1;
    QVERIFY(line > fileLine);
    const QString log = window->logWindow->logText();
    QVERIFY2(log.contains(QStringLiteral("Unexpected string ")), qPrintable(log));
    QVERIFY2(log.contains(lineLink(line, fileLine)),
             qPrintable(QString::number(line) + log.mid(log.indexOf("Unexpected string"), 200)));
}

void CifeditLoadTest::longReportReachesTheLog()
{
    // One finding for each distance below the dictionary's minimum: more
    // lines than the log view shows of one message.
    const int angles = logForm::shownLines + 50;
    QByteArray text = "data_many\nloop_\n_geom_bond_atom_site_label_1\n_geom_bond_distance\n";
    for (int row = 0; row < angles; ++row)
        text += "C" + QByteArray::number(row) + " " + QByteArray::number(-1 - row % 50) + "\n";
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("angles.cif"), text));

    const QString log = window->logWindow->logText();
    QCOMPARE(log.count(QLatin1String("<a href=\"item many _geom_bond_distance\">")), angles);
    // The loop's values start on line 5 of the file; the findings name them
    // as the pane shows them, below the audit record and the body sections
    // the first build added.
    const int first = window->textEdit->document()->find(QStringLiteral("C0 -1")).blockNumber() + 1;
    QVERIFY(first > 5);
    for (const int row : {0, logForm::shownLines, angles - 1})
        QVERIFY(log.contains(lineLink(first + row, 5 + row)));
    const QString shown = window->logWindow->view()->toPlainText();
    QVERIFY(!shown.contains(QStringLiteral("(line %1 ").arg(first - 1 + angles)));
    // The view names the file that holds the whole report.
    const QString page = window->scratchFolder + QLatin1String("/log-message.htm");
    QVERIFY2(shown.contains(QStringLiteral("more lines of this message not shown here: the log keeps them all, the "
                                           "whole message is in %1.")
                                .arg(page)),
             qPrintable(shown.right(300)));
    window->logWindow->waitForPage();
    QFile file(page);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    QCOMPARE(written.count(QLatin1String("<a href=\"item many _geom_bond_distance\">")), angles);
    QVERIFY(written.contains(lineLink(first - 1 + angles, 4 + angles)));
}

void CifeditLoadTest::reportLinksJump_data()
{
    QTest::addColumn<QByteArray>("head");   // what stands between the data_ line and the duplicate
    QTest::addColumn<QByteArray>("marker");
    QTest::addColumn<int>("fileLine");      // the duplicate's line in the file
    QTest::addColumn<int>("paneLine");      // its line in the pane once the CIF is open
    const QByteArray formatted("# Formatted by Kestrow\n");
    QTest::newRow("formatted before") << QByteArray("_cell_length_a 5.0\n") << formatted << 3 << 3;
    // The first build puts the dated audit record below the data_ line:
    // the finding names the pane's line, where its link leads, and the
    // file's beside it.
    QTest::newRow("first build adds the audit record") << QByteArray("_cell_length_a 5.0\n") << QByteArray() << 3 << 9;
    // The pane shows an embedded file that the reader sets aside as one line.
    QTest::newRow("embedded file set aside")
        << QByteArray("_shelx_res_file\n;\nTITL x\nEND\n;\n_cell_length_a 5.0\n") << formatted << 8 << 5;
}

void CifeditLoadTest::reportLinksJump()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, marker);
    QFETCH(int, fileLine);
    QFETCH(int, paneLine);
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("broken.cif"),
                                      "data_mydata\n" + head + "_cell_length_a 6.0\n_cell_angle_beta abc\n" +
                                          marker + shortCommunication);
    cifedit *window = fixture.open(path);
    const QString log = window->logWindow->logText();
    QVERIFY2(log.contains(QLatin1String("<a href=\"item mydata _cell_")), qPrintable(log));
    QCOMPARE(window->textEdit->document()->find(QStringLiteral("_cell_length_a 6.0")).blockNumber() + 1, paneLine);
    QVERIFY2(log.contains(lineLink(paneLine, fileLine)), qPrintable(log));
    if (paneLine != fileLine)
        QVERIFY2(!log.contains(QStringLiteral(">line %1</a>").arg(fileLine)), qPrintable(log));

    // The log's links reach the CIF pane's jumps.
    emit window->logWindow->lineclicked(paneLine);
    QCOMPARE(window->textEdit->textCursor().block().text(), QStringLiteral("_cell_length_a 6.0"));
    emit window->logWindow->hrefclicked(QStringLiteral("mydata _cell_angle_beta"));
    QCOMPARE(window->textEdit->textCursor().block().text(), QStringLiteral("_cell_angle_beta abc"));
    emit window->logWindow->hrefclicked(QStringLiteral("data_mydata"));
    QCOMPARE(window->textEdit->textCursor().block().blockNumber(), 0);
}

void CifeditLoadTest::lineEndsNormalised()
{
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("ends.cif"), "data_a\r\n_cell_length_a 5.0\r_cell_length_b 6.0\n");
    cifedit *window = fixture.open(path);
    QVERIFY(!window->textEdit->toPlainText().contains(QLatin1Char('\r')));
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("5.0\n_cell_length_b")));
}

void CifeditLoadTest::linesOverTheLimitAreSaid_data()
{
    QTest::addColumn<QByteArray>("cif");
    QTest::addColumn<QString>("said"); // in the status line; empty: nothing about lines
    QTest::addColumn<QString>("line"); // the line the status line's link goes to
    const QByteArray paper = "data_p\n_publ_section_title\n;\nA title\n;\n" + shortCommunication;
    QTest::newRow("a comment of 3000 characters")
        << "#" + QByteArray(2999, 'x') + "\n" + paper << "line 1</a> has 3000 characters, more than the 2048"
        << "#xxx";
    QTest::newRow("two text-field lines without a blank")
        << paper + "_publ_section_comment\n;\n" + QByteArray(2100, 'y') + "\n" + QByteArray(2200, 'z') + "\n;\n"
        << "2 lines of the CIF, the first its <a href="
        << "yyy";
    QTest::newRow("2048 characters are allowed") << "#" + QByteArray(2047, 'x') + "\n" + paper << ""
                                                 << "";
}

// A line over the CIF limit is said where the user looks after opening the
// file, last, with a link that goes to it.
void CifeditLoadTest::linesOverTheLimitAreSaid()
{
    QFETCH(QByteArray, cif);
    QFETCH(QString, said);
    QFETCH(QString, line);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("long.cif"), cif));
    const QString status = window->statusLabel->text();
    if (said.isEmpty()) {
        QVERIFY2(!status.contains(QLatin1String("a CIF line may hold")), qPrintable(status));
        return;
    }
    QVERIFY2(status.contains(said), qPrintable(status));
    QVERIFY(status.contains(QLatin1String("a CIF line may hold: programs that keep to the CIF rules may refuse")));
    window->statusClicked();
    QVERIFY(window->textEdit->textCursor().block().text().startsWith(line));
}

// The reader leaves a CIF's control characters out of the pane, and so out
// of the CIF saved: the log says so for each, shown as every message shows
// it, with its line.
void CifeditLoadTest::controlCharactersLeftOutAreSaid()
{
    windowFixture fixture;
    const QByteArray cif = "data_p\n_publ_section_title\n;\nA \x1b[1mbold\x1b[0m title\n;\n"
                           "_chemical_name_common 'bell\a name'\n" + shortCommunication;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("control.cif"), cif));
    QTextDocument *pane = window->textEdit->document();
    QVERIFY(!pane->toPlainText().contains(QChar(0x1B)) && !pane->toPlainText().contains(QChar(0x07)));
    const int titleLine = pane->find(QStringLiteral("A [1mbold[0m title")).blockNumber() + 1;
    const int nameLine = pane->find(QStringLiteral("'bell name'")).blockNumber() + 1;
    QVERIFY(titleLine > 0 && nameLine > titleLine);
    const QString log = window->logWindow->logText();
    for (const QString &said :
         {"Control character \\x1B is not allowed in a CIF: it was left out " + lineLink(titleLine, 4),
          "Control character \\x07 is not allowed in a CIF: it was left out " + lineLink(nameLine, 6)})
        QVERIFY2(log.count(said) == 1, qPrintable(said + "\n" + log.mid(log.indexOf(QLatin1String("Warnings")), 800)));
    QVERIFY(!log.contains(QChar(0x1B)));
}

void CifeditLoadTest::unreadableFileKeepsTheWindow_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QByteArray() << QString();
    // The first bytes of a gzipped CIF, as entries are often fetched.
    QTest::newRow("gzipped") << QByteArray("\x1f\x8b\x08\x08\x00\x00\x00\x00\x00\x03x.cif\x00\xb5\x5d", 20)
                             << QStringLiteral("it is compressed (gzip)");
    QTest::newRow("bzip2") << QByteArray("BZh91AY&SY\x4e\xec\xe8\x36\x00\x00", 16)
                           << QStringLiteral("it is compressed (bzip2)");
    QTest::newRow("xz") << QByteArray("\xfd" "7zXZ\x00\x00\x04\xe6\xd6\xb4\x46", 12)
                        << QStringLiteral("it is compressed (xz)");
}

void CifeditLoadTest::unreadableFileKeepsTheWindow()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    windowFixture fixture;
    cifedit *window = fixture.open();
    const QString path = content.isNull() ? fixture.folder.path() + QLatin1String("/missing.cif")
                                          : fixture.file(QStringLiteral("x.cif.gz"), content);
    QVERIFY(!window->loadFile(path));
    QCOMPARE(fixture.answers.asked.size(), 1);
    QVERIFY(fixture.answers.asked.at(0).text.startsWith(QLatin1String("Cannot read file ") + path));
    QVERIFY(fixture.answers.asked.at(0).text.contains(reason));
    QVERIFY(window->currentFile.isEmpty());
    QVERIFY(window->textEdit->document()->isUndoRedoEnabled());
}

void CifeditLoadTest::noDatablocks_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("a comment alone") << QByteArray("# nothing but a comment\n");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\xff\xfe#x;\n", 21);
}

// A file without a data block is shown as it is, with the one message: no
// paper-type question, nothing written into it, nothing to save on closing.
void CifeditLoadTest::noDatablocks()
{
    QFETCH(QByteArray, content);
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("empty.cif"), content);
    cifedit *window = fixture.open(path);
    QCOMPARE(fixture.answers.texts(), QStringList{"No datablocks found"});
    QVERIFY(fixture.answers.dialogsRun.isEmpty());
    QCOMPARE(comboEntries(window), (QStringList{"Import block", "New trov block"}));
    QVERIFY(!window->textEdit->toPlainText().contains(QLatin1String("_audit_update_record")));
    QVERIFY(!window->textEdit->toPlainText().contains(QLatin1String("_kestrow")));
    QVERIFY(!window->textEdit->document()->isModified());
    QVERIFY(window->textEditV->toPlainText().trimmed().isEmpty());
    QVERIFY(window->maybeSave());
    for (const answeringPrompter::Question &question : qAsConst(fixture.answers.asked))
        QVERIFY2(!question.buttons.contains(QStringLiteral("Save and close")), qPrintable(question.text));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
}

// Cancelling the file dialog of CIF > Open leaves the open CIF as it was.
void CifeditLoadTest::openCancelledChangesNothing()
{
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("sample.cif"), sampleBytes());
    cifedit *window = fixture.open(path);
    const QString text = window->textEdit->toPlainText();
    const QString preprint = window->textEditV->toPlainText();
    window->open();
    QCOMPARE(fixture.answers.fileDialogs.size(), 1);
    QCOMPARE(window->currentFile, path);
    QCOMPARE(window->textEdit->toPlainText(), text);
    QCOMPARE(window->textEditV->toPlainText(), preprint);
    QVERIFY(window->autoSaveTimer->isActive());
}

// While the paper-type question is up, the tool bar shows the blocks of
// the CIF asked about and no style of the CIF before it.
void CifeditLoadTest::toolBarDuringTheJournalQuestion()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("sample.cif"), sampleBytes()));
    QCOMPARE(window->generateButton->text(), window->zunaEEAction->text());
    QStringList blocksShown;
    QString styleShown;
    fixture.answers.onDialog = [&](QDialog *) {
        blocksShown = comboEntries(window);
        styleShown = window->generateButton->text();
        return 1;
    };
    QVERIFY(window->loadFile(fixture.file(QStringLiteral("other.cif"), "data_other\n_cell_length_a 5\n")));
    QCOMPARE(blocksShown, (QStringList{"other", "Import block", "New trov block"}));
    QCOMPARE(styleShown, QStringLiteral("Generate preprint"));
    QCOMPARE(window->generateButton->defaultAction(), window->zunaCEAction);
}

void CifeditLoadTest::ddlmNamesAreNamed_data()
{
    QTest::addColumn<QString>("fixture"); // a file of the shared fixtures, or empty
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("named"); // the DDLm name the sentence gives, or empty
    QTest::addColumn<QString>("cif1"); // the CIF 1 name it gives, or empty
    QTest::newRow("DDLm names") << QString() << QByteArray("data_d\n_cell.length_a 5.1\n_publ.section_title 'T'\n")
                                << "_cell.length_a" << "_cell_length_a";
    QTest::newRow("our own dotted names in a CIF 1 file")
        << QString() << QByteArray("data_d\n_cell_length_a 5.1\n_kestrow_datablock.id x\n_refine.vexa_note y\n")
        << QString() << QString();
    // No CIF 1 name is made up: _diffrn_id and _csp_data_block_class exist
    // in no dictionary.
    QTest::newRow("the first DDLm name with a CIF 1 form")
        << QString() << QByteArray("data_d\n_diffrn.id d\n_cell.length_a 5.1\n") << "_cell.length_a"
        << "_cell_length_a";
    QTest::newRow("DDLm names without a CIF 1 form")
        << QString() << QByteArray("data_d\n_csp_data_block.class x\n_diffrn.id d\n") << "_csp_data_block.class"
        << QString();
    QTest::newRow("cif2/multiblock-example_1.cif") << "cif2/multiblock-example_1.cif" << QByteArray()
                                                   << "_diffrn.ambient_temperature" << "_diffrn_ambient_temperature";
    // Its authors are read, and so shown, in the DDLm form too.
    QTest::newRow("cif2/cif_core-simple-compositional-disorder.cif")
        << "cif2/cif_core-simple-compositional-disorder.cif" << QByteArray() << "_publ.section_title"
        << "_publ_section_title";
}

// A CIF that writes the DDLm names of CIF 2.0 is told, in the log and at the
// head of the preprint, that the preprint reads the CIF 1 core names, with
// one of them as an example when the dictionaries define one of its names in
// that form.
void CifeditLoadTest::ddlmNamesAreNamed()
{
    QFETCH(QString, fixture);
    QFETCH(QByteArray, content);
    QFETCH(QString, named);
    QFETCH(QString, cif1);
    windowFixture window0;
    QString path;
    if (fixture.isEmpty()) {
        path = window0.file(QStringLiteral("d.cif"), content + shortCommunication);
    } else {
        KESTROW_REQUIRE_SHARED_FIXTURES(shared, QString());
        path = shared + QLatin1Char('/') + fixture;
    }
    cifedit *window = window0.open(path);
    const QString example = cif1.isEmpty() ? QString() : QStringLiteral(" (such as %1)").arg(cif1);
    const QString sentence = QStringLiteral("This CIF uses the DDLm data names of CIF 2.0 (such as %1); the preprint "
                                            "reads the CIF 1 core names%2 and lacks most of this CIF's values.")
                                 .arg(named, example);
    const QString log = window->logWindow->logText();
    const QString preprint = window->textEditV->toPlainText();
    if (named.isEmpty()) {
        QVERIFY2(!log.contains(QLatin1String("DDLm")), qPrintable(log));
        QVERIFY(!preprint.contains(QLatin1String("DDLm")));
    } else {
        QVERIFY2(log.count(sentence) == 1, qPrintable(log.mid(log.indexOf(QLatin1String("This CIF uses")), 300)));
        QVERIFY2(preprint.contains(sentence), qPrintable(preprint.left(600)));
    }
}

void CifeditLoadTest::cif2FindingsSaidOnce_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("once");   // in the log once each
    QTest::addColumn<QStringList>("absent"); // nowhere in the log
    const QString hint = QStringLiteral("A value that begins with [ is a CIF 2.0 list only in a file whose first line "
                                        "is #\\#CIF_2.0: if this CIF is a CIF 2.0 file, make that line its first.");
    QTest::newRow("DDLm names in no dictionary: one line")
        << QByteArray("data_d\n_cell.length_a 5.1\n_diffrn.id d\n_space_group.id 1\n_cell.volume 100\n"
                      "loop_\n_atom_site.label\n_atom_site.type_symbol\nC1 C\nC2 C\n_cell_length_b 6\n")
        << QStringList{"6 DDLm data names of CIF 2.0 are not in the loaded dictionaries, which define the CIF 1 core "
                       "names: _cell.length_a, _diffrn.id, _space_group.id, _cell.volume, _atom_site.label and 1 more"}
        << QStringList{"Data name _cell.length_a not in", "Looped data name _atom_site.label not in"};
    QTest::newRow("one DDLm name: its own line")
        << QByteArray("data_d\n_cell_length_a 5.1\n_diffrn.id d\n")
        << QStringList{"Data name _diffrn.id not in loaded dictionaries"}
        << QStringList{"DDLm data names of CIF 2.0 are not"};
    QTest::newRow("lists without the CIF 2.0 line: the line named once")
        << QByteArray("data_d\n_cell_length_a 5.1\nloop_\n_atom_site_label\n_atom_site_fract_x\nA [0]\nB [1]\n")
        << QStringList{hint} << QStringList();
    QTest::newRow("lists of a CIF 2.0 file")
        << QByteArray("#\\#CIF_2.0\ndata_d\n_cell_length_a 5.1\nloop_\n_atom_site_label\n_atom_site_fract_x\n"
                      "A [0]\nB [1]\n")
        << QStringList() << QStringList{hint, "Values starting with ["};
}

// The findings that CIF 2.0 forms give a CIF read as CIF 1.1 are told once:
// the DDLm names in no dictionary on one line, and what makes a value that
// begins with "[" a list beside the first error on one.
void CifeditLoadTest::cif2FindingsSaidOnce()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, once);
    QFETCH(QStringList, absent);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("d.cif"), content + shortCommunication));
    const QString log = window->logWindow->logText();
    for (const QString &text : qAsConst(once))
        QVERIFY2(log.count(text) == 1, qPrintable(text + QLatin1String(" in ") + log));
    for (const QString &text : qAsConst(absent))
        QVERIFY2(!log.contains(text), qPrintable(text + QLatin1String(" in ") + log));
}

void CifeditLoadTest::lineNumberGutter_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("numbers");
    QTest::newRow("short file") << 100 << 4999;
    QTest::newRow("7000 lines: every line of the pane") << 7000 << -1;
    QTest::newRow("12000 lines") << 12000 << 0;
}

void CifeditLoadTest::lineNumberGutter()
{
    QFETCH(int, lines);
    QFETCH(int, numbers);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("long.cif"), numberedLines(lines)));
    if (numbers == -1)
        numbers = window->textEdit->document()->blockCount();
    QVERIFY(numbers < 10000);
    const QString gutter = window->lineNos->toPlainText();
    QCOMPARE(gutter.isEmpty() ? 0 : gutter.count(QLatin1Char('\n')) + 1, numbers);
    if (numbers > 0)
        QVERIFY(gutter.endsWith(QString::number(numbers)));
}

void CifeditLoadTest::lineNumberGutterAcrossLoads()
{
    windowFixture fixture;
    cifedit *window = fixture.open();
    // CIF lines, and the last number the gutter then shows: 0 for none, -1
    // for the pane's last line.
    const QList<QPair<int, int>> loads{{7000, -1}, {7000, -1}, {12000, 0}, {100, 4999},
                                       {100, 4999}, {6000, -1}, {5000, -1}};
    for (const auto &load : loads) {
        QVERIFY(window->loadFile(fixture.file(QStringLiteral("long.cif"), numberedLines(load.first))));
        const int last = load.second == -1 ? window->textEdit->document()->blockCount() : load.second;
        QStringList expected;
        for (int line = 1; line <= last; ++line)
            expected.append(QString::number(line));
        QVERIFY2(window->lineNos->toPlainText() == expected.join(QLatin1Char('\n')),
                 qPrintable(QStringLiteral("after a CIF of %1 lines").arg(load.first)));
    }
}

void CifeditLoadTest::macromolecularCif_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("mmCif");
    QTest::newRow("_entry.id") << QByteArray("data_1abc\n_entry.id 1ABC\n") << true;
    QTest::newRow("_atom_site.id only in a comment")
        << QByteArray("data_x\n# see _atom_site.id\n_cell_length_a 5\n") << true;
    QTest::newRow("dictionary named mmcif_pdbx.dic")
        << QByteArray("data_x\n_audit_conform_dict_name mmcif_pdbx.dic\n_cell_length_a 5\n") << true;
    QTest::newRow("core CIF") << QByteArray("data_x\n_cell_length_a 5\n") << false;
}

void CifeditLoadTest::macromolecularCif()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, mmCif);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("mm.cif"), text));
    QCOMPARE(window->mmCifView, mmCif);
    QCOMPARE(comboEntries(window).contains(QStringLiteral("Import block")), !mmCif);
    QCOMPARE(window->generateButton->defaultAction() == window->mmCifAction, mmCif);
}

// The paper of an mmCIF and the data of its tables below it read the same
// items: each finding is logged once, and names of our own prefixes are no
// dictionary faults, in the log or in the status line.
void CifeditLoadTest::macromolecularFindingsOnce()
{
    KESTROW_REQUIRE_SHARED_FIXTURES(shared, QStringLiteral("mmcif"));
    windowFixture fixture;
    cifedit *window = fixture.open(shared + QLatin1String("/1YGG.cif"));
    QVERIFY(window->mmCifView);
    const QString log = window->logWindow->logText();
    QCOMPARE(log.count(QLatin1String("Cell data for 1YGG indicate the following setting")), 1);
    QVERIFY2(!log.contains(QLatin1String("vexa_ls_restr_ncs_model_details")), qPrintable(log));
    QVERIFY(!window->statusLabel->text().contains(QLatin1String("vexa_")));
}

void CifeditLoadTest::textBreakCharacters_data()
{
    QTest::addColumn<QString>("fixture");  // one of our own
    QTest::addColumn<QByteArray>("value"); // a value of the fixture
    QTest::addColumn<QByteArray>("held");  // the same value holding the characters
    QTest::addColumn<QByteArray>("read");  // what the pane and a save make of it
    const QByteArray entity("'Zinc finger protein 4'");
    // The marks of a frame's start and end in Qt's text documents.
    QTest::newRow("frame marks in an mmCIF")
        << "mmcif/nmr.cif" << entity << QByteArray("'Zinc KQA\xef\xb7\x90KQB\xef\xb7\x91KQC finger protein 4'")
        << QByteArray("'Zinc KQAKQBKQC finger protein 4'");
    QTest::newRow("line and paragraph separators in an mmCIF")
        << "mmcif/nmr.cif" << entity << QByteArray("'Zinc KQA\xe2\x80\xa8KQB\xe2\x80\xa9KQC finger protein 4'")
        << QByteArray("'Zinc KQA KQB KQC finger protein 4'");
}

// A character that Qt's text documents take for the end of a line or a
// paragraph makes no line in the pane that the file does not have: the
// findings are those of the file without it and the two that name its
// characters, and a save keeps every other character of the file.
void CifeditLoadTest::textBreakCharacters()
{
    QFETCH(QString, fixture);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, held);
    QFETCH(QByteArray, read);
    QFile source(testrunner::ownFixture(fixture));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray clean = source.readAll();
    QVERIFY(clean.contains(value));
    QByteArray text = clean;
    text.replace(value, held);
    const auto lineLinks = [](const QString &log) { return log.count(QLatin1String("<a href=\"line ")); };

    windowFixture cleanFixture;
    const int cleanLinks = lineLinks(cleanFixture.open(cleanFixture.file(QStringLiteral("clean.cif"), clean))
                                         ->logWindow->logText());
    windowFixture fixtureWith;
    const QString path = fixtureWith.file(QStringLiteral("held.cif"), text);
    cifedit *window = fixtureWith.open(path);
    QCOMPARE(window->textEdit->document()->blockCount(), clean.count('\n') + 1);
    const QString log = window->logWindow->logText();
    QCOMPARE(lineLinks(log), cleanLinks + 2);

    QVERIFY(window->save());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QByteArray expected = clean;
    expected.replace(value, read);
    QVERIFY2(saved.readAll().startsWith(expected.trimmed()), qPrintable(log.right(2000)));
}

void CifeditLoadTest::journalModeOnLoad_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("pageAnswer");
    QTest::newRow("section E") << QByteArray("_publ_requested_journal 'Zuna Crystallographica Section E'\n"
                                             "_kestrow_info_cif.paper_type CE\n")
                               << "EE" << -1;
    QTest::newRow("section C") << QByteArray("_publ_requested_journal 'Zuna Crystallographica Section C'\n") << "CE"
                               << -1;
    QTest::newRow("section B") << QByteArray("_publ_requested_journal 'zuna section b'\n") << "CB" << -1;
    QTest::newRow("data journal with a blank") << QByteArray("_publ_requested_journal 'Vexa Data'\n") << "EX" << -1;
    QTest::newRow("recorded paper type") << QByteArray("_kestrow_info_cif.paper_type ' EX '\n") << "EX" << -1;
    QTest::newRow("recorded unknown type") << QByteArray("_kestrow_info_cif.paper_type ?\n") << "C+" << -1;
    QTest::newRow("journal of the published paper")
        << QByteArray("_journal_name_full 'Zuna Crystallographica Section E'\n") << "EE" << -1;
    QTest::newRow("none requested, published in C")
        << QByteArray("_publ_requested_journal ?\n_journal_name_full 'Zuna Crystallographica Section C'\n") << "CE"
        << -1;
    QTest::newRow("published in another journal") << QByteArray("_journal_name_full 'Dalton Transactions'\n") << "CB"
                                                   << 4;
    QTest::newRow("page answers 1") << QByteArray("_publ_requested_journal 'Other Journal'\n") << "CE" << 1;
    QTest::newRow("page answers 4") << QByteArray() << "CB" << 4;
    QTest::newRow("page closed") << QByteArray() << "C+" << 0;
}

void CifeditLoadTest::journalModeOnLoad()
{
    QFETCH(QByteArray, items);
    QFETCH(QString, mode);
    QFETCH(int, pageAnswer);
    windowFixture fixture;
    fixture.answers.onDialog = [pageAnswer](QDialog *) { return pageAnswer; };
    cifedit *window = fixture.open(fixture.file(QStringLiteral("journal.cif"), "data_x\n" + items));
    QCOMPARE(fixture.answers.dialogsRun.contains(QStringLiteral("webDialog")), pageAnswer != -1);
    const QStringList set = [window]() {
        QStringList flags;
        if (window->modeE)
            flags << "E";
        if (window->modeCPlus)
            flags << "C+";
        if (window->modeCE)
            flags << "CE";
        if (window->modeCB)
            flags << "CB";
        if (window->modeEE)
            flags << "EE";
        if (window->modeEX)
            flags << "EX";
        return flags;
    }();
    QCOMPARE(set, QStringList{mode});
}

void CifeditLoadTest::dictionariesOfTheCif()
{
    windowFixture fixture;
    cifedit *window =
        fixture.open(fixture.file(QStringLiteral("pd.cif"), "data_x\n_audit_conform_dict_name cif_pd.dic\n"));
    QStringList names;
    for (const dicLookup *form : window->dicForms)
        names << form->cifdicName();
    QCOMPARE(names, (QStringList{"cif_core.dic", "cif_pd.dic"}));
    const dicLookup *core = window->dicForms.at(0);

    // A second CIF naming nothing keeps the browsers, core first.
    QVERIFY(window->loadFile(fixture.file(QStringLiteral("plain.cif"), "data_y\n_cell_length_a 5\n")));
    QCOMPARE(window->dicForms.size(), 2);
    QCOMPARE(window->dicForms.at(0), core);
}

void CifeditLoadTest::dictionaryNameCannotLeaveTheFolder()
{
    windowFixture fixture;
    const QString outside = fixture.file(QStringLiteral("outside.dic"), "data_outside\n");
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("escape.cif"),
        "data_x\nloop_\n_audit_conform_dict_name\n../../outside.dic\n" + outside.toUtf8() + "\n"));
    for (const dicLookup *form : window->dicForms)
        QVERIFY2(!form->cifdicName().contains(QLatin1String("outside")), qPrintable(form->cifdicName()));
    QVERIFY(window->logWindow->logText().contains(QLatin1String("is not a file of the dictionary folder")));
}

// Definitions kept for one CIF come from its dictionaries; a macromolecular
// CIF drops the core dictionary, so none of them may answer for it.
void CifeditLoadTest::keptDefinitionsFollowTheOpenCif()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("k.cif"), "data_k\n_cell_length_a 5\n"));
    QCOMPARE(window->getDicData(QStringLiteral("_cell_length_a"), QString()).foundName,
             QStringLiteral("_cell_length_a"));
    QVERIFY(!window->dicItemCache.isEmpty());
    QVERIFY(window->loadFile(fixture.file(QStringLiteral("m.cif"), "data_m\n_entry.id m\n_audit_conform.dict_name "
                                                                   "mmcif_pdbx.dic\n_cell.length_a 5\n")));
    // The paper shown at once may have asked the new dictionaries already.
    for (const dicDataItem &kept : qAsConst(window->dicItemCache))
        QVERIFY2(kept.dataName != QLatin1String("_cell_length_a"), qPrintable(kept.dataName));
    for (const dicLookup *form : window->dicForms)
        QVERIFY(form->cifdicName() != QLatin1String("cif_core.dic"));
}

void CifeditLoadTest::checkCifLogsAndPaintsFindings()
{
    windowFixture fixture;
    cifedit *window =
        fixture.open(fixture.file(QStringLiteral("c.cif"), "data_c\n_cell_length_a abc\n_cell_length_b 5.0\n# Formatted by Kestrow\n" + shortCommunication));
    const int before = window->logWindow->logText().size();
    window->checkCif();
    const QString logged = window->logWindow->logText().mid(before);
    const int position = window->textEdit->document()->findBlockByNumber(1).position();
    QVERIFY2(logged.contains(QStringLiteral("_cell_length_a abc should be a number")), qPrintable(logged));
    QVERIFY(logged.contains(QStringLiteral("<a href=\"%1\">go to item</a>").arg(position)));
    QVERIFY(logged.indexOf(QLatin1String("Starting Kestrow checking")) <
            logged.indexOf(QLatin1String("Finished Kestrow checking")));
    const auto underlined = [window](int line) {
        for (const QTextLayout::FormatRange &range : window->textEdit->document()->findBlockByNumber(line).layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline)
                return true;
        }
        return false;
    };
    QVERIFY(underlined(1));
    QVERIFY(!underlined(2));
}

void CifeditLoadTest::logNamesTheChecks_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QString>("finding"); // one the reader's check reports at the load
    QTest::newRow("the sample") << QString() << "No errors or warnings";
    const QString shared = testrunner::sharedFixtures(QStringLiteral("cif"));
    if (shared.isEmpty())
        return;
    QTest::newRow("a long CIF") << shared + QStringLiteral("/1552546.cif") << "not in loaded dictionaries";
    QTest::newRow("submission form") << shared + QStringLiteral("/1000000_zunaC-submission-form.cif")
                                     << "should be a number";
}

// The log of a load and of "Check CIF" heads each check's findings: the
// syntax checker's results and the reader's own report, and no line of mere
// progress dots.
void CifeditLoadTest::logNamesTheChecks()
{
    QFETCH(QString, cif);
    QFETCH(QString, finding);
    windowFixture fixture;
    fixture.answers.onDialog = [](QDialog *) { return 1; };
    cifedit *window = fixture.open(cif.isEmpty() ? fixture.file(QStringLiteral("sample.cif"), sampleBytes()) : cif);
    const QString loaded = window->logWindow->logText();
    QVERIFY(loaded.contains(QLatin1String("Results of LEXVET syntax checking...")));
    const int heading = loaded.indexOf(QLatin1String("<b>LEXVETF output</b>"));
    QVERIFY2(heading >= 0, qPrintable(loaded.right(1500)));
    QVERIFY(loaded.indexOf(finding, heading) > heading);
    window->checkCif();
    const QString log = QStringLiteral("<br>") + window->logWindow->logText();
    QVERIFY(log.contains(QLatin1String("Finished Kestrow checking")));
    QCOMPARE(log.count(QLatin1String("<b>LEXVETF output</b>")), 1); // the load's report alone
    QVERIFY2(!log.contains(QLatin1String("<br>...<br>")), qPrintable(log.right(1500)));
}

void CifeditLoadTest::logLinksMoveTheStatusLine_data()
{
    QTest::addColumn<QString>("link"); // the kind of link clicked in the log
    QTest::addColumn<int>("line");     // the CIF line it leads to
    QTest::newRow("line link") << "line" << 12;
    QTest::newRow("item link") << "item" << 0;
    QTest::newRow("position link") << "position" << 20;
}

// A link of the log puts the CIF cursor on its line: the status line shows
// that line and column, as after a move of the author's.
void CifeditLoadTest::logLinksMoveTheStatusLine()
{
    QFETCH(QString, link);
    QFETCH(int, line);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("sample.cif"), sampleBytes()));
    window->show();
    QApplication::setActiveWindow(window->logWindow);
    if (link == QLatin1String("line")) {
        emit window->logWindow->lineclicked(line);
    } else if (link == QLatin1String("item")) {
        emit window->logWindow->hrefclicked(QStringLiteral("I _chemical_formula_weight"));
        line = window->textEdit->textCursor().blockNumber() + 1;
        QVERIFY(window->textEdit->textCursor().block().text().startsWith(QLatin1String("_chemical_formula_weight")));
    } else {
        emit window->logWindow->lineposclicked(window->textEdit->document()->findBlockByNumber(line - 1).position() + 3);
    }
    QCOMPARE(window->textEdit->textCursor().blockNumber() + 1, line);
    const QString status = window->statusBar()->currentMessage();
    QVERIFY2(status.startsWith(QStringLiteral("Line: %1; Col: ").arg(line)), qPrintable(status));
}

void CifeditLoadTest::loadedTextCannotBeUndone()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("u.cif"), "data_u\n_cell_length_a 5\n"));
    const QString loaded = window->textEdit->toPlainText();
    window->textEdit->document()->undo();
    QCOMPARE(window->textEdit->toPlainText(), loaded);
}

void CifeditLoadTest::startPageFormatStaysOutOfTheCif_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::newRow("bold command name") << "CIF > Open CIF";
    QTest::newRow("help link") << "py/help.htm";
}

// A click on the start page leaves the pane's cursor in bold or link text;
// the CIFs opened afterwards show plain text all the same.
void CifeditLoadTest::startPageFormatStaysOutOfTheCif()
{
    QFETCH(QString, clicked);
    windowFixture fixture;
    cifedit *window = fixture.open();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window, testwaits::guardMs));
    QTextCursor found = window->textEdit->document()->find(clicked);
    QVERIFY(!found.isNull());
    found.setPosition(found.selectionStart() + 2);
    QTest::mouseClick(window->textEdit->viewport(), Qt::LeftButton, Qt::NoModifier,
                      window->textEdit->cursorRect(found).center());
    const QTextCharFormat startPage = window->textEdit->textCursor().charFormat();
    QVERIFY(startPage.fontWeight() > QFont::Normal || startPage.isAnchor());

    for (const QString &name : {QStringLiteral("first.cif"), QStringLiteral("second.cif")}) {
        fixture.answers.files = QStringList{fixture.file(name, "data_p\n_cell_length_a 5.0\n_cell_length_b 6.0\n# Formatted by Kestrow\n")};
        window->open();
        QVERIFY(window->currentFile.endsWith(name));
        for (QTextBlock line = window->textEdit->document()->begin(); line.isValid(); line = line.next()) {
            for (auto part = line.begin(); !part.atEnd(); ++part) {
                const QTextCharFormat format = part.fragment().charFormat();
                QVERIFY2(format.fontWeight() <= QFont::Normal && !format.isAnchor() && !format.fontUnderline(),
                         qPrintable(part.fragment().text()));
            }
        }
    }
}

// A dictionary that the CIF names and the dictionary folder lacks is said
// once in the log of each load that names it; no box stops the load.
void CifeditLoadTest::missingDictionaryIsLogged()
{
    windowFixture fixture;
    const QString path =
        fixture.file(QStringLiteral("d.cif"), "data_d\n_audit_conform_dict_name cif_nowhere.dic\n_cell_length_a 5\n# Formatted by Kestrow\n" + shortCommunication);
    cifedit *window = fixture.open(path);
    for (int load = 0; load < 2; ++load) {
        QCOMPARE(window->logWindow->logText().count(QLatin1String("Dictionary cif_nowhere.dic could not be read")), 1);
        QVERIFY2(fixture.answers.asked.isEmpty(), qPrintable(fixture.answers.texts().join("|")));
        QCOMPARE(window->currentFile, path);
        QVERIFY(window->loadFile(path));
    }
    QCOMPARE(window->logWindow->logText().count(QLatin1String("could not be read")), 1);
}

KESTROW_TEST(CifeditLoadTest)
#include "cifeditloadtest.moc"
