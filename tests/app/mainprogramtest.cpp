/*
 * Starts the built program as a child process and judges it by its exit status and its two output
 * streams. Each test reads its arguments from the rows of its data function and strips the display
 * settings from the child's environment before the start.
 */
#include "testjob.h"
#include "testrunner.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

// The kestrow executable itself, run as the helper programs run it.
class MainProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void unknownOptionEndsWithoutAWord_data();
    void unknownOptionEndsWithoutAWord();
    void failedBatchJobSaysWhy_data();
    void failedBatchJobSaysWhy();
};

namespace
{

// The program is looked for beside the test executable, so both have to be built into the same
// directory.
QString program()
{
    return QCoreApplication::applicationDirPath() + QLatin1String("/kestrow");
}

} // namespace

void MainProgramTest::unknownOptionEndsWithoutAWord_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("lone unknown option") << QStringList{"-bogus"};
    QTest::newRow("unknown option and a file") << QStringList{"-foo", "paper.cif"};
    QTest::newRow("unknown option, a file and more") << QStringList{"-bogus", "a", "b"};
}

void MainProgramTest::unknownOptionEndsWithoutAWord()
{
    QFETCH(QStringList, arguments);
    QProcess kestrow;
    // No display at all: an unknown option must not even need one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A platform chosen for the test run itself, such as offscreen, would otherwise be inherited
    // and hide a need for a display.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    kestrow.setProcessEnvironment(environment);
    // On Unix a parent sees only the low eight bits of an exit status, so -1 also arrives as 255.
    QCOMPARE(testJob::run(kestrow, program(), arguments), 255);
    QVERIFY(kestrow.readAllStandardOutput().isEmpty());
    QVERIFY(kestrow.readAllStandardError().isEmpty());
}

void MainProgramTest::failedBatchJobSaysWhy_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("comparison table") << "-htmbo";
    QTest::newRow("macromolecular preprint") << "-htmm";
    QTest::newRow("journal preprint") << "-htmx";
}

void MainProgramTest::failedBatchJobSaysWhy()
{
    QFETCH(QString, option);
    QProcess kestrow;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    kestrow.setProcessEnvironment(environment);
    // The name is relative, so no missing.cif may exist in the child's working directory.
    const jobStatus status = testJob::run(kestrow, program(), {option, QStringLiteral("missing.cif")});
    QCOMPARE(status.note, QString());
    QVERIFY(status != 0);
    QVERIFY(kestrow.readAllStandardOutput().isEmpty());
    QVERIFY(kestrow.readAllStandardError().contains("cannot read missing.cif"));
}

KESTROW_TEST(MainProgramTest)
#include "mainprogramtest.moc"
