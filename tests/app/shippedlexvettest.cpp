/*
 * Runs the lexvet executable that stands in the test program's own folder and compares its reports
 * with exact expected text. Small CIF texts and shared real files go through check(), which starts
 * the checker as a separate process and returns its exit status and both output streams. One group
 * of rows makes the check impossible and expects a failure exit with a message on the error
 * stream. The last group opens a CIF in the editor window instead and looks in its log for the
 * same findings, with line numbers turned into links.
 */
#include "app/cifedit.h"
#include "services/cifeditsettings.h"
#include "dialogs/logform.h"

#include "testjob.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The syntax checker shipped beside the program: a wrapper over gemmi's
// validator, run as the build placed it, so a lost executable bit fails too.
class ShippedLexvetTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void findings_data();
    void findings();
    void realFiles_data();
    void realFiles();
    void cannotCheck_data();
    void cannotCheck();
    void loadLogsLinkedFindings_data();
    void loadLogsLinkedFindings();

private:
    // What one run of the checker left behind: findings are expected in out, the reason for a
    // check that could not be made in err.
    struct Run {
        jobStatus exitCode;
        QString out;
        QString err;
    };
    static Run check(const QString &file, const QProcessEnvironment &environment = QProcessEnvironment());
    static QString checker() { return QCoreApplication::applicationDirPath() + QLatin1String("/lexvet"); }
};

ShippedLexvetTest::Run ShippedLexvetTest::check(const QString &file, const QProcessEnvironment &environment)
{
    QProcess process;
    // An environment left at its default is empty, and the process then inherits the test's own;
    // setting one replaces the whole of it.
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    // Other tests may leave the current folder deleted.
    process.setWorkingDirectory(QDir::tempPath());
    Run run;
    // The path goes as one list element with no shell between, so spaces in it need no quoting.
    run.exitCode = testJob::run(process, checker(), {file});
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

void ShippedLexvetTest::init()
{
    // Qt Test calls init() before each data row, so without gemmi every row is skipped rather than
    // failed, the "gemmi missing" row among them.
    if (QStandardPaths::findExecutable(QStringLiteral("gemmi")).isEmpty())
        QSKIP("gemmi is not installed (scripts/install-deps.sh installs it)");
}

void ShippedLexvetTest::findings_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    // An empty expectation means silence: the checker prints nothing for a file without findings.
    QTest::newRow("clean") << QByteArray("data_a\n_x 1\nloop_\n_y\n_z\n1 2\n3 4\n") << QString();
    // The column is the one just past the end of the line where the quote stays open: "_y 'a b"
    // has 7 characters, hence column 8.
    QTest::newRow("unterminated quote") << QByteArray("data_a\n_x 1\n_y 'a b\n")
                                        << "CIF ERROR: line 3, column 8: unterminated 'string'\n";
    QTest::newRow("loop values not a whole row") << QByteArray("data_a\n\nloop_\n_y\n_z\n1 2 3\n")
                                                 << "CIF ERROR: line 3, column 1: Wrong number of values in the loop\n";
    QTest::newRow("data name without value")
        << QByteArray("data_a\n_x\n_y 2\n") << "CIF ERROR: line 2 in data_a: _x has no value\n";
    // The line named is that of the second _x, not the first.
    QTest::newRow("data name given twice")
        << QByteArray("data_a\n_x 1\n_y 2\n_x 3\n") << "CIF ERROR: line 4 in data_a: duplicate tag _x\n";
    QTest::newRow("block name given twice")
        << QByteArray("data_a\n_x 1\ndata_a\n_x 2\n") << "CIF ERROR: duplicate block name: a\n";
}

void ShippedLexvetTest::findings()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    // A name that looks like an option and holds a colon must still be the file.
    const QString path = folder.path() + QLatin1String("/-x: y.cif");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    // Closing writes out the buffered bytes, which the checker, being another process, could not
    // see before.
    file.close();
    const Run run = check(path);
    // Findings do not count as failure: the exit code is 0 with or without them, so a caller has
    // to look at the output.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expected);
    QCOMPARE(run.err, QString());
}

void ShippedLexvetTest::realFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("published CIF") << "cif/at2246.cif" << QString();
    QTest::newRow("CRLF line ends") << "cif/C13H22O3.cif" << QString();
    QTest::newRow("repeated data name") << "suites/CrystalInfoFramework-test_cifs/bad_data.cif"
                                        << "CIF ERROR: line 6 in data_okblockname: duplicate tag _repeated\n";
    QTest::newRow("unterminated triple quote") << "suites/cif_api-test-data/triple.cif"
                                               << "CIF ERROR: line 11, column 26: unterminated \"string\"\n";
}

void ShippedLexvetTest::realFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    KESTROW_REQUIRE_SHARED_FIXTURES(fixtures, QString());
    const Run run = check(fixtures + QLatin1Char('/') + file);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expected);
}

void ShippedLexvetTest::cannotCheck_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("withoutGemmi");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such file") << "absent.cif" << false << "no readable file";
    // Joined to the temporary folder's path, "." names that folder itself.
    QTest::newRow("a folder") << "." << false << "no readable file";
    QTest::newRow("gemmi missing") << "c.cif" << true << "gemmi is not installed";
}

void ShippedLexvetTest::cannotCheck()
{
    QFETCH(QString, file);
    QFETCH(bool, withoutGemmi);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QFile cif(folder.path() + QLatin1String("/c.cif"));
    QVERIFY(cif.open(QIODevice::WriteOnly));
    // The quote is left open on purpose: a check that did run would print a finding and break the
    // test for empty output below.
    cif.write("data_a\n_x 'a\n");
    cif.close();
    // Starts from the full environment so that PATH is the one variable that differs. The checker
    // is started by its whole path and is found even when PATH leads to a folder holding just
    // c.cif.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (withoutGemmi)
        environment.insert(QStringLiteral("PATH"), folder.path());
    const Run run = check(folder.path() + QLatin1Char('/') + file, environment);
    QVERIFY2(run.exitCode > 0, qPrintable(run.exitCode.note));
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

void ShippedLexvetTest::loadLogsLinkedFindings_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("logged");
    QTest::newRow("clean") << QByteArray("data_a\n_cell_length_a 5.0\n") << "LEXVET reported no errors";
    QTest::newRow("syntax error") << QByteArray("data_a\n_cell_length_a 5.0\n_cell_length_b '5.0\n# Formatted by Kestrow\n") +
                                         shortCommunication
                                  << "CIF ERROR: <A href=\"line 3\">line 3</A>, column 20: unterminated 'string'";
    // The first build puts the six lines of the dated audit record below the
    // data_ line: the checker reads the copy with them, and its line is the
    // pane's.
    QTest::newRow("syntax error below the audit record")
        << QByteArray("data_a\n_cell_length_a 5.0\n_cell_length_b '5.0\n") + shortCommunication
        << "CIF ERROR: <A href=\"line 9\">line 9</A>, column 20: unterminated 'string'";
    // The checker reads a copy without the blank lines that open the pane,
    // and with the reflection loop the pane shows as one line put back: its
    // line numbers are the copy's, the links lead to the pane's lines.
    QTest::newRow("syntax error below a blank first line")
        << QByteArray("\ndata_a\n_cell_length_a 5.0\n_cell_length_b '5.0\n# Formatted by Kestrow\n") + shortCommunication
        << "CIF ERROR: <A href=\"line 4\">line 4</A>, column 20: unterminated 'string'";
    QTest::newRow("syntax error below a reflection loop")
        << QByteArray("data_r\nloop_\n_publ_body_title\n_publ_body_contents\nIntro ?\nloop_\n_refln_index_h\n"
                      "_refln_index_k\n1 2\n3 4\n\n_cell_length_b '6\n# Formatted by Kestrow\n")
        << "CIF ERROR: <A href=\"line 7\">line 7</A>, column 18: unterminated 'string'";
}

// Opening a CIF with no checker set runs the one beside the program.
void ShippedLexvetTest::loadLogsLinkedFindings()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, logged);
    windowFixture fixture;
    // Has to come before the file is opened, since loading is what starts the check; an empty
    // setting selects the checker beside the program.
    cifeditSettings::setLexvetprogram(QString());
    cifedit *window = fixture.open(fixture.file(QStringLiteral("c.cif"), text));
    const QString log = window->logWindow->logText();
    QVERIFY2(log.contains(logged), qPrintable(log));
    // A log could hold the expected text and still report a failed run, so that is ruled out
    // separately.
    QVERIFY(!log.contains(QLatin1String("LEXVET failed")));
}

// The moc include below is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
KESTROW_TEST(ShippedLexvetTest)
#include "shippedlexvettest.moc"
