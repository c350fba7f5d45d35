#include "testjob.h"
#include "testrunner.h"

#include <QProcess>
#include <QTest>

#include <memory>

// What a failed check prints of a child process of a test: a job that did
// not end by its own exit is told by how it ended, so that a job stopped
// from outside is never taken for a crash, nor a job that outran the guard
// for one that never ran.
class TestJobTest : public QObject
{
    Q_OBJECT

private slots:
    void endIsTold_data();
    void endIsTold();
};

void TestJobTest::endIsTold_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("guard");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("note"); // how the note begins
    QTest::newRow("its own exit") << "/bin/sh" << QStringList{"-c", "exit 3"} << testwaits::guardMs << 3 << "";
    QTest::newRow("killed from outside") << "/bin/sh" << QStringList{"-c", "kill -KILL $$"} << testwaits::guardMs << -1
                                         << "ended by signal 9 after ";
    QTest::newRow("a crash") << "/bin/sh" << QStringList{"-c", "kill -SEGV $$"} << testwaits::guardMs << -1
                             << "ended by signal 11 after ";
    QTest::newRow("no such program") << "/nonexistent/kestrow-no-such-program" << QStringList() << testwaits::guardMs
                                     << -1 << "did not start: ";
    QTest::newRow("past the guard") << "/bin/sleep" << QStringList{"30"} << 300 << -1 << "did not finish within ";
}

void TestJobTest::endIsTold()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, guard);
    QFETCH(int, code);
    QFETCH(QString, note);
    QProcess process;
    const jobStatus status = testJob::finish(process, testJob::start(process, program, arguments), guard);
    QCOMPARE(status.code, code);
    QVERIFY2(note.isEmpty() ? status.note.isEmpty() : status.note.startsWith(note), qPrintable(status.note));
    if (!note.isEmpty())
        QVERIFY2(status.note.endsWith(QLatin1String(" ms")) || note.startsWith(QLatin1String("did not start")),
                 qPrintable(status.note));
    // Nothing is left running, and QCOMPARE prints the note beside the code.
    QCOMPARE(process.state(), QProcess::NotRunning);
    const std::unique_ptr<char[]> printed(toString(status));
    QCOMPARE(QString::fromUtf8(printed.get()),
             note.isEmpty() ? QString::number(code) : QString::number(code) + " (" + status.note + ")");
}

KESTROW_TEST(TestJobTest)
#include "testjobtest.moc"
