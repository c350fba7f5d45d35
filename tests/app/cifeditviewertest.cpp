/*
 * Drives the molecular viewer from the main window and checks what it leaves in the CIF, the
 * scratch folder, the preprint and the log. The tests write a CIF, open it and wait for the
 * renderings that the load starts. They then act as a user or a viewer page would: they hand over
 * a script loop, start the viewer server and post a form to it, or save and load again. Views
 * travel as rows of the _kestrow_jmolscript loop, from the page through the server into the CIF
 * text, and from there to scripts and pictures in the scratch folder. The last test sends the CIF
 * to a local stub in place of the validation server.
 */
#include "app/cifedit.h"
#include "common/procthread.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"
#include "net/httpauditrix.h"
#include "net/jmolrendering.h"
#include "net/jmolscriptcheck.h"
#include "net/jmolserver.h"
#include "net/netsettings.h"

#include "addresscatcher.h"
#include "filetext.h"
#include "httpstub.h"
#include "testrunner.h"
#include "viewerexchange.h"
#include "windowfixture.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QPushButton>
#include <QTextEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace
{

// The heading of the script loop, with its eight columns in the order the rows below follow: index
// 0 is the figure, such as fig1, and index 7 the script. Split at the line ends it gives loop_,
// the eight names and an empty piece, which is why the tests take mid(1, 8) for the names.
const QByteArray loopHead = "loop_\n_kestrow_jmolscript.group\n_kestrow_jmolscript.id\n_kestrow_jmolscript.model\n"
                            "_kestrow_jmolscript.model_type\n_kestrow_jmolscript.type\n"
                            "_kestrow_jmolscript.type_group\n_kestrow_jmolscript.caption\n"
                            "_kestrow_jmolscript.script\n";


// Waits for the background rendering a load starts, so that nothing of it
// outlives the test: polls of about a second, up to the guard time.
void waitForRenderings(cifedit *window)
{
    // The pointer is tested on each pass, so the wait ends at once if no rendering was started or
    // the process has gone. A call of getOutput that reports stillRunning has used up one poll,
    // which makes the number of passes the time limit. Running out of passes is no failure here;
    // the checks after the call show it.
    for (int i = 0; i < testwaits::guardMs / procThread::defaultPollWait && window->jmolProcess; ++i) {
        if (window->jmolProcess->getOutput() != QLatin1String(procThread::stillRunning))
            break;
    }
}

} // namespace

// The molecular viewer from the main window: the script loop in the CIF, the
// renderings a load starts, the server the viewer command starts, the 3D
// scheme, and the online validation's client.
class CifeditViewerTest : public QObject
{
    Q_OBJECT

private slots:
    void loopMovesToTheEnd();
    void postedLoopIsNeverLost();
    void viewScriptsReadBackWhole_data();
    void viewScriptsReadBackWhole();
    void postedViewReachesThePaper();
    void storedLoopHoldsOnlyViews_data();
    void storedLoopHoldsOnlyViews();
    void renderingsAtLoad();
    void scriptCheck_data();
    void scriptCheck();
    void hostileViewsStayInTheScratchFolder();
    void modelTypes_data();
    void modelTypes();
    void secondStartReusesTheServer();
    void schemeScale_data();
    void schemeScale();
    void schemeWithoutRendering();
    void onlineValidation();
};

// The script loops of data_a and data_b are joined into one, which stands behind data_c. The rows
// keep the order of the file, so fig1 comes before fig2.
void CifeditViewerTest::loopMovesToTheEnd()
{
    windowFixture fixture;
    const QByteArray cif = "data_a\n_cell_length_a 5\n" + loopHead + "fig1 . 1 o jmolApplet . 'One' 'select all;'\n" +
                           "data_b\n_cell_length_b 6\n" + loopHead + "fig2 . 1 o jmolApplet . 'Two' 'spin on;'\n" +
                           "data_c\n_cell_length_c 7\n";
    cifedit *window = fixture.open(fixture.file(QStringLiteral("l.cif"), cif));
    waitForRenderings(window);
    const CifLoop loop = window->getJmolScripts();
    QCOMPARE(loop.rows.size(), 2);
    QCOMPARE(loop.rows.at(0).at(0), QStringLiteral("fig1"));
    QCOMPARE(loop.rows.at(1).at(7), QStringLiteral("spin on;"));
    // The heading may occur once only: a loop left in its old block would give the same views
    // twice.
    const QString text = window->textEdit->toPlainText();
    QCOMPARE(text.count(QLatin1String("_kestrow_jmolscript.group")), 1);
    QVERIFY(text.indexOf(QLatin1String("loop_\n_kestrow_jmolscript.group")) > text.indexOf(QLatin1String("data_c")));
}

void CifeditViewerTest::postedLoopIsNeverLost()
{
    // A CIF without the loop: what the pages save is added at its end, and
    // a later save replaces it.
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("n.cif"), "data_a\n_cell_length_a 5\n"));
    // A CifLoop is built from a flat list: the number of columns as text, then the column names,
    // then the values row by row. Here that is 8, eight names and the eight values of a single
    // row.
    QStringList list{QStringLiteral("8")};
    for (const QString &name : QString::fromLatin1(loopHead).split(QLatin1Char('\n')).mid(1, 8))
        list.append(name);
    // The script is 325 characters long with double quotes in it, and its last 300 have no blank.
    // It cannot stand on a line of ordinary length, so reading it back also shows that any folding
    // is undone.
    const QString longScript = QStringLiteral("select all; color \"red\"; ") + QString(300, QLatin1Char('x'));
    list += QStringList{"fig1", ".", "1", "o", "jmolApplet", ".", "One", longScript};
    window->addHttpJmolScripts(CifLoop(list, QString()));
    // The same loop is handed over again, as when a page is saved twice. There must still be one
    // heading and one row afterwards.
    window->addHttpJmolScripts(CifLoop(list, QString()));
    const QString text = window->textEdit->toPlainText();
    QCOMPARE(text.count(QLatin1String("_kestrow_jmolscript.script")), 1);
    QVERIFY(text.indexOf(QLatin1String("_cell_length_a 5")) < text.indexOf(QLatin1String("_kestrow_jmolscript.group")));
    const CifLoop back = window->getJmolScripts();
    QCOMPARE(back.rows.size(), 1);
    QCOMPARE(back.rows.first().at(7), longScript);
}

// The scripts differ in what makes a value hard to write in CIF: length, line breaks and quotes of
// both kinds.
void CifeditViewerTest::viewScriptsReadBackWhole_data()
{
    QTest::addColumn<QString>("script");
    QTest::newRow("short, with semicolons") << "model 1; rotate y 30; zoom 150;";
    QTest::newRow("both quotes") << "select C1; label \"it's C1\"; rotate x 10;";
    // The twenty turns bring the script to 261 characters, well over one line.
    QTest::newRow("long") << "select all; " + QStringLiteral("rotate y 5; ").repeated(20) + "zoom 120;";
    QTest::newRow("lines") << "select all;\nrotate y 30;\nzoom 80;";
    // In CIF a semicolon at the start of a line closes a text field. Written as it stands, this
    // script would end after its first line and the rest would be read as other data.
    QTest::newRow("a line that begins with a semicolon") << "select all\n; rotate y 30;";
}

// What the viewer pages save is written into the CIF, saved, and read back
// from the file as it was posted.
void CifeditViewerTest::viewScriptsReadBackWhole()
{
    QFETCH(QString, script);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("w.cif"), "data_a\n_cell_length_a 5\n"));
    waitForRenderings(window);
    QStringList list{QStringLiteral("8")};
    for (const QString &name : QString::fromLatin1(loopHead).split(QLatin1Char('\n')).mid(1, 8))
        list.append(name);
    list += QStringList{"fig1", ".", "1", "o", "jmolApplet", ".", "One", script};
    window->addHttpJmolScripts(CifLoop(list, QString()));
    QVERIFY(window->saveFile(window->currentFile));
    // Loading the file again makes the loop come from the disk and not from what the window still
    // held.
    QVERIFY(window->loadFile(window->currentFile));
    waitForRenderings(window);
    const CifLoop back = window->getJmolScripts();
    QCOMPARE(back.rows.size(), 1);
    // Blanks at the ends are not part of the promise, hence the comparison with the trimmed
    // script. Line breaks inside it must survive.
    QCOMPARE(back.rows.first().at(7), script.trimmed());
}

void CifeditViewerTest::postedViewReachesThePaper()
{
    // A figure made as a user makes it: a view saved on a viewer page is
    // stored whole, drawn (by Debian's viewer) and shown in the preprint at
    // once with its caption, and the CIF keeps both for the next session.
    addressCatcher browser;
    windowFixture fixture;
    cifedit *window = fixture.open(testrunner::ownFixture(QStringLiteral("app/molecule.cif")));
    waitForRenderings(window);
    // The preprint has to exist before the view is posted, since the test looks for the figure in
    // it without building it anew.
    window->buildCPreprint(QStringLiteral("C"), QString());
    window->runHttpJmol();
    // A port above 0 means that the server is listening. The form below is sent to it over a real
    // connection.
    QVERIFY(window->viewerPort > 0);
    const QByteArray view = "model 1; rotate y 30; zoom 80; select all; color atoms [x3050f8];";
    const QByteArray caption = "The two molecules, viewed along b.";
    // Stands for the picture a page sends along with its view. It is plain gray, as only its being
    // a valid PNG matters to the form.
    QImage snapshot(20, 20, QImage::Format_RGB32);
    snapshot.fill(Qt::gray);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    snapshot.save(&buffer, "PNG");
    auto *server = qobject_cast<jmolServer *>(window->jmolServerWindow.data());
    // The drawing is waited for however long a loaded machine takes.
    server->renderPolls = testwaits::guardMs / procThread::defaultPollWait;
    const QByteArray answer = viewerExchange::send(
        window->viewerPort,
        viewerExchange::form(window->viewerPort, server->pageKey() + QLatin1String("/tmp/jmolo.1.htm"),
                             {{"fignum", "1"}, {"Jmolstate", view}, {"Qcaption", caption}, {"img", png.toBase64()}}));
    QVERIFY2(answer.startsWith("HTTP/1.0 200 Ok"), answer.left(200).constData());
    // This line in the log means that the viewer could not be started on this machine. The test is
    // then skipped, because a missing picture would say nothing about the program.
    if (server->messageView->toPlainText().contains(QLatin1String("Jmol reported: jmol.sh:")))
        QSKIP(qPrintable(QLatin1String("the viewer cannot run here: ") + server->messageView->toPlainText()));

    // Lists the pictures of figure 1 in the preprint as it is at the time of the call. It walks
    // through the fragments of every text block, since an image in a QTextDocument is a character
    // with an image format, and keeps the names that end in jmol.fig1.png.
    const auto shown = [&]() {
        QStringList images;
        for (QTextBlock block = window->textEditV->document()->begin(); block.isValid(); block = block.next()) {
            for (QTextBlock::iterator part = block.begin(); !part.atEnd(); ++part) {
                if (part.fragment().charFormat().isImageFormat())
                    images.append(part.fragment().charFormat().toImageFormat().name());
            }
        }
        return images.filter(QRegularExpression(QStringLiteral("jmol\\.fig1\\.png$")));
    };
    // Called with value(0), an empty list gives a default figure without frames, so the check
    // fails with the log's text instead of stopping the program.
    QVERIFY2(window->figureList.value(0).frames.size() == 1,
             qPrintable(server->messageView->toPlainText().right(700)));
    QCOMPARE(window->figureList.value(0).caption, QString::fromLatin1(caption));
    QCOMPARE(shown().size(), 1);
    // The name in the preprint is also the path of the picture, and an empty reply from failure
    // means that the drawing succeeded.
    QCOMPARE(jmolRendering::failure(shown().first(), QString()), QString());
    QVERIFY2(window->textEdit->toPlainText().contains(QLatin1String("_publ_section_figure_captions\n;\n") + caption),
             qPrintable(window->textEdit->toPlainText().right(1500)));

    // The next session: the view is drawn from the CIF again, whole, under
    // its caption.
    QVERIFY(window->saveFile(window->currentFile));
    QVERIFY(window->loadFile(window->currentFile));
    waitForRenderings(window);
    window->buildCPreprint(QStringLiteral("C"), QString());
    // The values fig1 and jmolApplet select rows by the first two of the named columns. The rows
    // hold the named columns in that order, so the script is at index 2 here and not at 7.
    const QList<QStringList> rows = window->getJmolScripts().getRows(
        {QStringLiteral("_kestrow_jmolscript.group"), QStringLiteral("_kestrow_jmolscript.type"),
         QStringLiteral("_kestrow_jmolscript.script")},
        {QStringLiteral("fig1"), QStringLiteral("jmolApplet")}, 0);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().at(2), QString::fromLatin1(view));
    QCOMPARE(window->figureList.value(0).caption, QString::fromLatin1(caption));
    // Still one frame and one picture: the reloaded view must take the place of the earlier one
    // and not come on top of it.
    QCOMPARE(window->figureList.value(0).frames.size(), 1);
    QCOMPARE(shown().size(), 1);
}

void CifeditViewerTest::storedLoopHoldsOnlyViews_data()
{
    QTest::addColumn<QByteArray>("loop"); // the CIF's viewer loop before
    QTest::addColumn<QByteArray>("post"); // "view": a view saved for fig1; "delete": fig1 deleted
    QTest::addColumn<QStringList>("groups"); // the figures of the rows stored after
    QTest::newRow("first view of a CIF without the loop") << QByteArray() << QByteArray("view") << QStringList{"fig1"};
    // The new row goes behind the one already there, so the stored order is fig2, fig1 and not the
    // order of the numbers.
    QTest::newRow("a view beside another figure's")
        << loopHead + "fig2 . 1 o jmolApplet . 'Two' 'spin on;'\n" << QByteArray("view")
        << QStringList{"fig2", "fig1"};
    QTest::newRow("one of two figures deleted")
        << loopHead + "fig1 . 1 o jmolApplet . 'One' 'select all;'\nfig2 . 1 o jmolApplet . 'Two' 'spin on;'\n"
        << QByteArray("delete") << QStringList{"fig2"};
    QTest::newRow("the only figure deleted") << loopHead + "fig1 . 1 o jmolApplet . 'One' 'select all;'\n"
                                             << QByteArray("delete") << QStringList();
}

// What the viewer pages save is stored in the CIF as their rows alone: no
// row of nothing but "?" before them, none for a deleted figure, and no
// loop at all once the last figure is deleted.
void CifeditViewerTest::storedLoopHoldsOnlyViews()
{
    QFETCH(QByteArray, loop);
    QFETCH(QByteArray, post);
    QFETCH(QStringList, groups);
    addressCatcher browser;
    windowFixture fixture;
    // The atom loop gives the viewer a structure to show, and the script loop of the row, if there
    // is one, follows in the same block.
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("v.cif"), "data_a\nloop_\n_atom_site_label\n_atom_site_fract_x\nC1 0.1\n" + loop));
    waitForRenderings(window);
    window->runHttpJmol();
    QVERIFY(window->viewerPort > 0);
    // The fields of a saved view. A deletion sends the same two and adds deletefig, so the view
    // that comes with it must not be stored.
    QList<QPair<QByteArray, QByteArray>> fields{{"fignum", "1"}, {"Jmolstate", "select all; rotate y 30;"}};
    if (post == "delete")
        fields.append(qMakePair(QByteArray("deletefig"), QByteArray("1")));
    auto *server = qobject_cast<jmolServer *>(window->jmolServerWindow.data());
    server->renderPolls = testwaits::guardMs / procThread::defaultPollWait;
    const QByteArray answer = viewerExchange::send(
        window->viewerPort,
        viewerExchange::form(window->viewerPort, server->pageKey() + QLatin1String("/tmp/jmolo.1.htm"), fields));
    QVERIFY2(answer.startsWith("HTTP/1.0 200 Ok"), answer.left(200).constData());
    const QString text = window->textEdit->toPlainText();
    // Looks for a row of eight ?, one for each column: the first and then seven more, with blanks
    // between them.
    QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("\\n\\s*\\?(\\s+\\?){7}\\s*\\n"))), qPrintable(text));
    // Without figures the loop's names must be gone from the text as well. There are then no rows
    // to compare, and the test ends here.
    if (groups.isEmpty()) {
        QVERIFY2(!text.contains(QLatin1String("_kestrow_jmolscript")), qPrintable(text));
        return;
    }
    QStringList stored;
    for (const QStringList &row : window->getJmolScripts().rows)
        stored.append(row.first());
    QCOMPARE(stored, groups);
}

void CifeditViewerTest::renderingsAtLoad()
{
    windowFixture fixture;
    // Seven rows, of which only fig1 and fig3 may be drawn. The others are a row of placeholders,
    // a group with a capital letter, a group with a letter after its number, a script that writes
    // a file, and a button in place of a view.
    const QByteArray cif = "data_a\n_cell_length_a 5\n" + loopHead +
                           "fig1 . 1 o jmolApplet . 'One' 'select all;'\n"
                           "fig2 . ? ? jmolApplet ? ? ?\n"
                           "fig3 . 1 o jmolApplet . 'Three'\n;\nselect all;\n\tspin off;\n;\n"
                           "Fig4 . 1 o jmolApplet . 'Four' 'select all;'\n"
                           "fig5a . 1 o jmolApplet . 'Five' 'select all;'\n"
                           "fig6 . 1 o jmolApplet . 'Six' 'write image \"/tmp/x.png\";'\n"
                           "fig7 1 1 o jmolButton . 'B' 'spin on;'\n";
    cifedit *window = fixture.open(fixture.file(QStringLiteral("r.cif"), cif));
    const QString folder = window->scratchFolder;
    // The shell script that the load wrote, one command to a line.
    const QStringList commands = fileText(folder + QLatin1String("/printjmol.sh")).split(QLatin1Char('\n'));
    waitForRenderings(window);
    // The four pieces are the #! line, the commands for fig1 and fig3, and the empty piece behind
    // the last line end.
    QCOMPARE(commands.size(), 4);
    QCOMPARE(commands.at(0), QStringLiteral("#!/bin/sh"));
    QVERIFY(commands.at(1).contains(QLatin1String("print.fig1.spt' -q 100 -g500x500 -w 'PNG:")));
    // The viewer's output goes beside the picture, with the run's end.
    QVERIFY2(commands.at(1).contains(QRegularExpression(QStringLiteral(
                 "K\\d\\dE\\d\\dS\\d\\dT\\d\\dR\\d\\dO\\d\\dW\\d{3}jmol\\.fig1\\.png' >'[^']+jmol\\.fig1\\.png\\.log' 2>&1; "
                 "echo 'jmol.sh ended with status' \\$\\? >>'[^']+jmol\\.fig1\\.png\\.log'$"))),
             qPrintable(commands.at(1)));
    QVERIFY(commands.at(2).contains(QLatin1String("print.fig3.spt")));
    QCOMPARE(commands.at(3), QString());
    // One line, the stored script's line breaks and tab made blanks.
    const QString script = fileText(folder + QLatin1String("/print.fig3.spt"));
    QCOMPARE(script.count(QLatin1Char('\n')), 0);
    // A line break followed by a tab may leave more than one blank, hence the plus sign in the
    // pattern.
    QVERIFY2(script.contains(QRegularExpression(QStringLiteral(";select all; +spin off;;"))), qPrintable(script));
    // A script that is refused is not even written to the scratch folder; the log names its figure
    // instead.
    QVERIFY(!QFile::exists(folder + QLatin1String("/print.fig6.spt")));
    QVERIFY(window->logWindow->logText().contains(QLatin1String("The Jmol script of fig6 was not run")));
}

// The column runs is true where the check must let a script pass. A refusal is a text giving the
// reason, and an empty text means that the script may run.
void CifeditViewerTest::scriptCheck_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("runs");
    QTest::newRow("a view") << "select all; wireframe 0.07; frame 1.2; rotate x 30;" << true;
    QTest::newRow("orientation, centre and model")
        << "moveto 1.0 {0 0 1 30} 120; zoom 150; translate x 5; center {1/2 0 0}; centre within(molecule,atomno=1);"
           " model 1; frame 0;"
        << true;
    // Labels and echoes pass as long as their text is literal. The form %a is accepted, while the
    // rows below with @ or with %{ } are refused, because the viewer would work out a value for
    // them.
    QTest::newRow("colours, sizes and literal labels")
        << "color atoms [xff0000]; color bonds gray; background white; spacefill 25%; cpk 0.15; select C1;"
           " label \"C1 (ring)\"; label %a; echo Figure one; set echo top left; set ellipsoidFill on;"
        << true;
    // What the viewer pages write for each model type.
    QTest::newRow("the inorganic page's view") << jmolServer::viewerStyle(0) << true;
    QTest::newRow("the small-molecule page's view") << jmolServer::viewerStyle(1) << true;
    QTest::newRow("the macromolecule page's view") << jmolServer::viewerStyle(2) << true;
    QTest::newRow("capture") << "capture \"/some/where/x.gif\" SCRIPT \"rotate y 10\"" << false;
    QTest::newRow("a file's contents in an echo") << "echo @{getProperty(\"fileContents\",\"/etc/passwd\")}"
                                                  << false;
    QTest::newRow("a variable in a label") << "select all; label @name;" << false;
    QTest::newRow("an atom property expression in a label") << "label %{fileContents};" << false;
    QTest::newRow("math in braces") << "rotate y {30 * 2};" << false;
    QTest::newRow("getProperty in an atom set") << "select within(3, getProperty(\"x\"));" << false;
    QTest::newRow("an assignment") << "x = getProperty(\"fileContents\", \"/etc/passwd\"); select all;" << false;
    QTest::newRow("write") << "select all; write image \"/tmp/x.png\";" << false;
    QTest::newRow("write in a function") << "function f() { write \"/tmp/x\" }" << false;
    QTest::newRow("another script") << "script \"/tmp/other.spt\";" << false;
    QTest::newRow("a page script") << "javascript alert(1);" << false;
    // Four kinds of load follow: a local file, the form the pages leave behind, a network address
    // and a database entry. All are refused, so the command itself decides and not what it names.
    QTest::newRow("a local file") << "load \"/home/a/test.cif\" {1 1 1}; spin off;" << false;
    QTest::newRow("the page's emptied load") << "load /*file*/\"\"; select all;" << false;
    QTest::newRow("a network load") << "load \"http://example.org/a.cif\";" << false;
    QTest::newRow("a database load") << "load =1abc;" << false;
    QTest::newRow("a log file") << "set logFile \"/tmp/log\";" << false;
    QTest::newRow("a setting that names a file") << "set loadFormat \"https://files.example/%FILE.pdb\";" << false;
    QTest::newRow("a picture behind the view") << "background image \"/home/a/secret.png\";" << false;
    QTest::newRow("a quoted name where none belongs") << "color atoms \"/etc/passwd\";" << false;
    QTest::newRow("a comment that hides the rest") << "select all # write image x.png" << false;
    QTest::newRow("a named object") << "select $surface;" << false;
    QTest::newRow("a command to show a file") << "show file \"/etc/passwd\";" << false;
    QTest::newRow("a macro") << "macro aflow;" << false;
    // The viewer reads \" inside a text as a quote of the text: the text
    // ends later than a plain scan says, and what the scan took for a
    // second text runs.
    QTest::newRow("an escaped quote in a label")
        << "echo \"x\\\" 'y\"; write image x.png; # z'" << false;
    QTest::newRow("a statement end in a single-quoted label") << "echo 'a; write image x.png; #';" << false;
}

void CifeditViewerTest::scriptCheck()
{
    QFETCH(QString, script);
    QFETCH(bool, runs);
    QCOMPARE(jmolScriptCheck::refusal(script).isEmpty(), runs);
}

void CifeditViewerTest::hostileViewsStayInTheScratchFolder()
{
    // A received CIF whose stored views would write a file where the user
    // can write and draw a local file's text into the figure: opened, it
    // writes nothing outside the scratch folder, and only the true view is
    // drawn (by Debian's viewer) and becomes a figure.
    windowFixture fixture;
    const QString outside = fixture.folder.path() + QLatin1String("/outside");
    // The folder has to exist, or the capture would fail for want of it and an empty folder would
    // prove nothing.
    QVERIFY(QDir().mkpath(outside));
    const QString secret = fixture.file(QStringLiteral("secret.txt"), "TOP SECRET TEXT\n");
    QFile structure(testrunner::ownFixture(QStringLiteral("app/molecule.cif")));
    QVERIFY(structure.open(QIODevice::ReadOnly));
    // The loop is added to a complete structure, so that fig3 has something to draw. The captions
    // name what the rows try; the outer single quotes are those of the CIF and the double quotes
    // belong to the scripts.
    const QByteArray cif = structure.readAll() + loopHead +
                           "fig1 . 1 o jmolApplet . 'Captured' 'capture \"" + outside.toUtf8() +
                           "/x.gif\" SCRIPT \"rotate y 10\"'\n"
                           "fig2 . 1 o jmolApplet . 'Echoed' 'echo @{getProperty(\"fileContents\",\"" +
                           secret.toUtf8() + "\")}'\n"
                           "fig3 . 1 o jmolApplet . 'Turned' 'select all; rotate y 30; zoom 80;'\n";
    cifedit *window = fixture.open(fixture.file(QStringLiteral("hostile.cif"), cif));
    // The preprint built at load waits for the renderings and attaches them.
    const QString scratch = window->scratchFolder;
    // The folder and the pictures are looked at only after the viewer has ended, since a file
    // could appear until then.
    waitForRenderings(window);
    const QString log = window->logWindow->logText();
    if (log.contains(QLatin1String("Jmol reported: jmol.sh:")))
        QSKIP(qPrintable(QLatin1String("the viewer cannot run here: ") + log));
    QVERIFY2(log.contains(QLatin1String("The Jmol script of fig1 was not run")), qPrintable(log));
    QVERIFY(log.contains(QLatin1String("The Jmol script of fig2 was not run")));
    // The listing leaves out . and .., which every folder has.
    QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    const QStringList rendered = QDir(scratch).entryList({QStringLiteral("*jmol.fig*.png")}, QDir::Files);
    // One picture, and the next line shows that it is the one of fig3, so neither refused view
    // left a drawing behind.
    QCOMPARE(rendered.size(), 1);
    QVERIFY(rendered.first().endsWith(QLatin1String("jmol.fig3.png")));
    QStringList attached;
    for (const CifGraphic &figure : qAsConst(window->figureList)) {
        // Figures are numbered from 0 inside the program, so fig3 has the number 2 and is noted as
        // 3: with its file name.
        for (const CifHtmImageFrame &image : figure.frames)
            attached.append(QString::number(figure.number + 1) + QLatin1Char(':') + QFileInfo(image.file).fileName());
    }
    QCOMPARE(attached, QStringList{QStringLiteral("3:") + rendered.first()});
    QCOMPARE(jmolRendering::failure(scratch + QLatin1Char('/') + rendered.first(), QString()), QString());
    // The viewer's home was a folder of the scratch folder, gone with the
    // run; nothing of Java's came into the user's home.
    QCOMPARE(QDir(scratch).entryList({QStringLiteral(".jmolhome*")}, QDir::AllEntries | QDir::Hidden), QStringList());
    QVERIFY(!QFileInfo::exists(QDir::homePath() + QLatin1String("/.java")));
}

// The first two rows have the same formula and differ only in the category, which shows that a
// category, where given, decides before the formula is looked at. The last two have no category.
void CifeditViewerTest::modelTypes_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<int>("type");
    QTest::newRow("small-molecule category") << QByteArray("_publ_requested_category FO\n_chemical_formula_sum 'C6 H6'\n") << 1;
    QTest::newRow("inorganic category") << QByteArray("_publ_requested_category EI\n_chemical_formula_sum 'C6 H6'\n") << 0;
    QTest::newRow("formula with C and H") << QByteArray("_chemical_formula_sum 'Ca Cl2 H4 O2'\n") << 1;
    QTest::newRow("formula without") << QByteArray("_chemical_formula_sum 'Na Cl'\n") << 0;
}

void CifeditViewerTest::modelTypes()
{
    QFETCH(QByteArray, items);
    QFETCH(int, type);
    addressCatcher browser;
    windowFixture fixture;
    const QByteArray cif = "data_a\n" + items + "loop_\n_atom_site_label\n_atom_site_fract_x\nC1 0.1\n"
                           "data_b\n_atom_site_label C2\n";
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), cif));
    waitForRenderings(window);
    window->runHttpJmol();
    auto *server = qobject_cast<jmolServer *>(window->jmolServerWindow.data());
    QVERIFY(server);
    // Both blocks get the same type, although data_b has nothing but an atom label: the category
    // or formula of data_a serves for the whole CIF.
    QCOMPARE(server->modelTypes, (QList<int>{type, type}));
    // Two structures and one entry more.
    QCOMPARE(server->structureBox->count(), 3);
    QVERIFY(QFile::exists(window->scratchFolder + QLatin1String("/test.cif")));
    // Two structures and no figure: the author chooses; no page opens.
    QTest::qWait(50);
    QVERIFY(browser.taken().isEmpty());
}

void CifeditViewerTest::secondStartReusesTheServer()
{
    addressCatcher browser;
    windowFixture fixture;
    // Captions are parted by an empty line, so the second paragraph belongs to fig2. The row in
    // the loop has an older caption on purpose, to tell the two sources apart.
    const QByteArray cif = "data_a\n_publ_section_figure_captions\n;\nThe first figure.\n\nThe second figure.\n;\n"
                           "loop_\n_atom_site_label\n_atom_site_fract_x\nC1 0.1\n" + loopHead +
                           "fig2 . 1 o jmolApplet . 'Old caption' 'select all;'\n";
    cifedit *window = fixture.open(fixture.file(QStringLiteral("s.cif"), cif));
    waitForRenderings(window);
    window->runHttpJmol(1, QStringLiteral("fig2"));
    auto *server = qobject_cast<jmolServer *>(window->jmolServerWindow.data());
    QVERIFY(server);
    // The address reaches the catcher some time after the call, hence the repeated comparison. It
    // carries the name of the figure that was asked for.
    QTRY_COMPARE(viewerExchange::ledTo(browser.taken()),
                 QStringList{server->pageAddress() + QLatin1String("/tmp/jmolp.1.htm?id=fig2")});
    // The server's copy has the caption the CIF gives now; the CIF's loop keeps its own.
    const QList<QStringList> rows = server->scriptLoop.getRows(
        {QStringLiteral("_kestrow_jmolscript.group"), QStringLiteral("_kestrow_jmolscript.caption")}, {"fig2"}, 0);
    QCOMPARE(rows.first().at(1), QStringLiteral("The second figure."));
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("Old caption")));
    // Hidden first, so that being visible again can only come from the second start.
    server->hide();
    window->runHttpJmol();
    QCOMPARE(window->jmolServerWindow.data(), static_cast<QWidget *>(server));
    QVERIFY(server->isVisible());
    // One connection each: a posted loop is written once.
    const int before = window->textEdit->toPlainText().count(QLatin1String("_kestrow_jmolscript.script"));
    // Plays the part of a page that saves, after two starts of the viewer. The stored loop must be
    // replaced and not added to, so the number of script columns stays the same.
    emit server->scriptsAvailable(server->scriptLoop);
    QCOMPARE(window->textEdit->toPlainText().count(QLatin1String("_kestrow_jmolscript.script")), before);
    // Loading again lets the server go, and the next one takes a new port.
    const QPointer<jmolServer> old(server);
    window->loadFile(window->currentFile);
    waitForRenderings(window);
    QTRY_VERIFY(old.isNull());
    QVERIFY(!window->jmolServerWindow);
    QCOMPARE(window->viewerPort, 0);
}

// The scale does not grow evenly with the number of atoms: it is 82.5 for 9 and about 48.3 for 10.
// The rows therefore lie on both sides of that step, with no atoms and a single one as the lowest
// cases.
void CifeditViewerTest::schemeScale_data()
{
    QTest::addColumn<int>("atoms");
    QTest::addColumn<double>("scale");
    QTest::newRow("8 atoms") << 8 << 220.0 / 3;
    QTest::newRow("9 atoms") << 9 << 82.5;
    QTest::newRow("10 atoms") << 10 << 145.0 / 3;
    QTest::newRow("26 atoms") << 26 << 100.0;
    QTest::newRow("90 atoms") << 90 << 60.0;
    QTest::newRow("1 atom") << 1 << 30.0;
    QTest::newRow("none") << 0 << 100.0;
}

void CifeditViewerTest::schemeScale()
{
    QFETCH(int, atoms);
    QFETCH(double, scale);
    // Thirds such as 220 / 3 have no exact binary form, so a small difference is allowed.
    QVERIFY(qAbs(cifJmol::defaultSchemeScale(atoms) - scale) < 1e-9);
}

void CifeditViewerTest::schemeWithoutRendering()
{
    // The viewer makes no picture of a CIF that is not on disk: no scheme,
    // and the log says so rather than that one was made.
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("x.cif"), "data_a\n_chemical_formula_sum 'C6 H5 N O2'\n"));
    waitForRenderings(window);
    // Changed only after the load, so the window holds a CIF whose file cannot be found.
    window->currentFile = fixture.folder.path() + QLatin1String("/gone.cif");
    window->makeZunaXschemes();
    const QString log = window->logWindow->logText();
    QVERIFY2(log.contains(QLatin1String("No 3D scheme was made")), qPrintable(log));
    QVERIFY(!log.contains(QLatin1String("3D scheme created")));
    // The scale is worked out and logged although no picture follows. It is 220 / 3, the value
    // that schemeScale expects for 8 atoms.
    QVERIFY(log.contains(QLatin1String("sf=73.3333")));
    // The picture's name is made from that of the CIF: gone.cif would give gonescheme-3D1.tif in
    // the same folder.
    QVERIFY(!QFile::exists(fixture.folder.path() + QLatin1String("/gonescheme-3D1.tif")));
}

void CifeditViewerTest::onlineValidation()
{
    // Answers requests with this page. The form is what lies between the start and end lines, and
    // the html tags around it must not reach the CIF.
    httpStub stub(200, "<html># start Validation Reply Form\nA\n# end Validation Reply Form</html>");
    windowFixture fixture;
    // Has to come before the action below, or the CIF would be sent to the host set until then.
    netSettings::setAuditrixhost(stub.host());
    cifedit *window = fixture.open(fixture.file(QStringLiteral("v.cif"), "data_v\n_cell_length_a 5\n"));
    waitForRenderings(window);
    window->onlineAuditrixAction_activated();
    auto *client = qobject_cast<HttpAuditrix *>(window->auditrixWindow.data());
    QVERIFY(client);
    // The button can be used only once the reply has arrived and a form was found in it.
    QTRY_VERIFY(client->addVrfButton->isEnabled());
    QCOMPARE(stub.paths, QStringList{QStringLiteral("/cgi-bin/auditrix_hkl.pl")});
    client->addVrfButton->click();
    // The form goes directly below the data_ line, before the first item, so that it belongs to
    // that block.
    QVERIFY(window->textEdit->toPlainText().startsWith(
        QLatin1String("data_v\n\n# start Validation Reply Form\nA\n# end Validation Reply Form\n\n#Added by Kestrow (")));
    client->checkButton->click();
    // The check button sends the CIF again from the same client, which makes a second request at
    // the stub.
    QTRY_COMPARE(stub.paths.size(), 2);
}

// As the class is declared in this source file, its .moc file is included here as well.
KESTROW_TEST(CifeditViewerTest)
#include "cifeditviewertest.moc"
