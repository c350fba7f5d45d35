#include "common/procthread.h"

#include "testrunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <memory>

namespace
{

QString script(const QString &name)
{
    return QStringLiteral(KESTROW_SOURCE_DIR "/tests/common/scripts/") + name;
}

// A runner with short waits, so that no test sleeps for the real time-outs;
// a start is given the guard time, as a loaded machine may take long.
std::unique_ptr<procThread> quickRunner()
{
    auto runner = std::make_unique<procThread>(nullptr);
    runner->setPollWait(200);
    runner->setStartTimeout(testwaits::guardMs);
    runner->setFinishTimeout(10000);
    return runner;
}

// The callers' protocol: poll, keep the events flowing, give up after
// maxPolls (by default the guard time's worth of the quick runner's polls).
QString pollUntilDone(procThread &runner, int maxPolls = testwaits::guardMs / 200)
{
    for (int poll = 0; poll < maxPolls; ++poll) {
        const QString answer = runner.getOutput();
        if (answer.trimmed() != QLatin1String(procThread::stillRunning))
            return answer;
        QCoreApplication::processEvents();
    }
    runner.stoprun();
    return QStringLiteral("TIMED OUT");
}

// The process id that sleeper.sh wrote into its file, once it is there.
qint64 sleeperPid(const QString &pidFile)
{
    qint64 pid = 0;
    testwaits::until([&pid, &pidFile] {
        QFile file(pidFile);
        if (file.open(QIODevice::ReadOnly))
            pid = file.readAll().trimmed().toLongLong();
        return pid > 0;
    });
    return pid;
}

// procResult as its receivers get it: queued into this thread. (QSignalSpy
// would record it directly in the worker thread.)
struct ResultLog {
    QList<QStringList> results;
    void follow(procThread *runner, QObject *context)
    {
        QObject::connect(runner, &procThread::procResult, context, [this](const QString &text, const QString &tag) {
            results.append({text, tag});
        });
    }
};

// Makes an empty file at path.
bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

bool processGone(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == -1 && errno == ESRCH;
}

} // namespace

class ProcThreadTest : public QObject
{
    Q_OBJECT

private slots:
    void defaultTimeouts();
    void missingProgram();
    void errorOutputBeforeStandardOutput();
    void bytes_data();
    void bytes();
    void argumentListPassedUnchanged();
    void commandLineSplit();
    void workingFolder();
    void stillRunningThenComplete();
    void programOutlivingTheFinishWait();
    void stoprunKillsTheProgram();
    void exitStatusAndCode_data();
    void exitStatusAndCode();
    void resultSignalOnlyWithATag();
    void destroyingWhileTheProgramRuns();
};

void ProcThreadTest::defaultTimeouts()
{
    QCOMPARE(procThread::defaultStartTimeout, 30000);
    QCOMPARE(procThread::defaultFinishTimeout, 60000);
    QCOMPARE(procThread::defaultPollWait, 1000);
}

void ProcThreadTest::missingProgram()
{
    auto runner = quickRunner();
    ResultLog log;
    log.follow(runner.get(), this);
    runner->startrun(QStringLiteral("/nonexistent/kestrow-no-such-program"), {QStringLiteral("x")}, QString(),
                     QStringLiteral("eq1"));
    QCOMPARE(pollUntilDone(*runner).left(15), QStringLiteral("FAILED_TO_START"));
    QVERIFY(!runner->succeeded());
    QVERIFY(!runner->hasExited());
    // With a tag the failure is reported too, with the (empty) error output.
    QTRY_COMPARE(log.results.size(), 1);
    QCOMPARE(log.results.first(), QStringList({QString(), QStringLiteral("eq1")}));
}

void ProcThreadTest::errorOutputBeforeStandardOutput()
{
    auto runner = quickRunner();
    runner->startrun(QStringLiteral("/bin/sh"), {script("streams.sh")}, QString(), QString());
    QCOMPARE(pollUntilDone(*runner), QStringLiteral("error line\noutput line\n"));
    QVERIFY(runner->succeeded());
    QCOMPARE(runner->exitCode(), 0);
}

void ProcThreadTest::bytes_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Latin-1 byte") << "caf\\351" << QStringLiteral("caf\u00e9");
    QTest::newRow("stops at a NUL byte") << "ab\\000cd"
                                         << "ab";
    QTest::newRow("UTF-8 taken byte by byte") << "\\303\\251" << QStringLiteral("\u00c3\u00a9");
}

void ProcThreadTest::bytes()
{
    QFETCH(QString, format);
    QFETCH(QString, expected);
    auto runner = quickRunner();
    runner->startrun(QStringLiteral("/bin/sh"), {script("bytes.sh"), format}, QString(), QString());
    QCOMPARE(pollUntilDone(*runner), expected);
}

void ProcThreadTest::argumentListPassedUnchanged()
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("made"));
    // Text that a shell would expand or run stays text.
    const QStringList arguments{script("args.sh"), "a b", "$(touch " + marker + ")", "'q\"", "*"};
    auto runner = quickRunner();
    runner->startrun(QStringLiteral("/bin/sh"), arguments, dir.path(), QString());
    QCOMPARE(pollUntilDone(*runner), "a b\n$(touch " + marker + ")\n'q\"\n*\n");
    QVERIFY(!QFile::exists(marker));
}

void ProcThreadTest::commandLineSplit()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("with blank")));
    const QString copy = dir.filePath(QStringLiteral("with blank/args.sh"));
    QVERIFY(QFile::copy(script("args.sh"), copy));
    auto runner = quickRunner();
    runner->startrun("/bin/sh \"" + copy + "\" \"a b\" c", {QString()}, QString(), QString());
    QCOMPARE(pollUntilDone(*runner), QStringLiteral("a b\nc\n"));
}

void ProcThreadTest::workingFolder()
{
    QTemporaryDir dir;
    auto runner = quickRunner();
    runner->startrun(QStringLiteral("/bin/pwd"), {QStringLiteral("-P")}, dir.path(), QString());
    QCOMPARE(pollUntilDone(*runner), QDir(dir.path()).canonicalPath() + "\n");
}

void ProcThreadTest::stillRunningThenComplete()
{
    QTemporaryDir dir;
    const QString go = dir.filePath(QStringLiteral("go"));
    auto runner = quickRunner();
    runner->startrun(QStringLiteral("/bin/sh"), {script("held.sh"), go}, QString(), QString());
    QCOMPARE(runner->getOutput(), QStringLiteral("STILL_RUNNING"));
    QVERIFY(touch(go));
    QCOMPARE(pollUntilDone(*runner), QStringLiteral("first\nsecond\n"));
    QVERIFY(runner->succeeded());
}

// The worker gives up waiting, the program ends later: its whole output and
// its exit still reach the owner. The program is held until the worker has
// given up, so the short finish wait is always the one that ends first.
void ProcThreadTest::programOutlivingTheFinishWait()
{
    QTemporaryDir dir;
    const QString go = dir.filePath(QStringLiteral("go"));
    auto runner = quickRunner();
    runner->setFinishTimeout(100);
    runner->startrun(QStringLiteral("/bin/sh"), {script("held.sh"), go}, QString(), QString());
    QTRY_VERIFY(runner->isFinished());
    QCOMPARE(runner->getOutput(), QStringLiteral("STILL_RUNNING"));
    QVERIFY(touch(go));
    QCOMPARE(pollUntilDone(*runner), QStringLiteral("first\nsecond\n"));
    QVERIFY(runner->succeeded());
}

// Stopped while the worker still waits for the program, and after it has
// given up waiting: the program, which would sleep for an hour, is killed.
void ProcThreadTest::stoprunKillsTheProgram()
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    for (const bool workerGaveUp : {false, true}) {
        auto runner = quickRunner();
        runner->setFinishTimeout(workerGaveUp ? 100 : testwaits::guardMs);
        runner->startrun(QStringLiteral("/bin/sh"), {script("sleeper.sh"), pidFile, QStringLiteral("3600")}, QString(),
                         QString());
        const qint64 pid = sleeperPid(pidFile);
        QVERIFY(pid > 0);
        if (workerGaveUp)
            QTRY_VERIFY(runner->isFinished());
        QCOMPARE(runner->getOutput(), QStringLiteral("STILL_RUNNING"));
        runner->stoprun();
        QTRY_VERIFY(runner->isFinished());
        QVERIFY(pollUntilDone(*runner) != QLatin1String("TIMED OUT"));
        QTRY_VERIFY(processGone(pid));
        QVERIFY(runner->hasExited());
        QCOMPARE(runner->exitStatus(), QProcess::CrashExit);
        QVERIFY(!runner->succeeded());
        QFile::remove(pidFile);
    }
}

void ProcThreadTest::exitStatusAndCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("succeeded");
    QTest::newRow("success") << "0" << true;
    QTest::newRow("failure") << "3" << false;
}

void ProcThreadTest::exitStatusAndCode()
{
    QFETCH(QString, code);
    QFETCH(bool, succeeded);
    auto runner = quickRunner();
    runner->startrun(QStringLiteral("/bin/sh"), {script("exitcode.sh"), code}, QString(), QString());
    QCOMPARE(pollUntilDone(*runner), QStringLiteral("out\n"));
    QVERIFY(runner->hasExited());
    QCOMPARE(runner->exitStatus(), QProcess::NormalExit);
    QCOMPARE(runner->exitCode(), code.toInt());
    QCOMPARE(runner->succeeded(), succeeded);
}

void ProcThreadTest::resultSignalOnlyWithATag()
{
    auto tagged = quickRunner();
    ResultLog taggedLog;
    taggedLog.follow(tagged.get(), this);
    tagged->startrun(QStringLiteral("/bin/sh"), {script("streams.sh")}, QString(), QStringLiteral("eq7"));
    QTRY_COMPARE(taggedLog.results.size(), 1);
    QCOMPARE(taggedLog.results.first(), QStringList({QStringLiteral("output line\n"), QStringLiteral("eq7")}));
    QVERIFY(tagged->wait(testwaits::guardMs));
    QVERIFY(tagged->succeeded());

    auto untagged = quickRunner();
    ResultLog untaggedLog;
    untaggedLog.follow(untagged.get(), this);
    untagged->startrun(QStringLiteral("/bin/sh"), {script("streams.sh")}, QString(), QString());
    QCOMPARE(pollUntilDone(*untagged), QStringLiteral("error line\noutput line\n"));
    QCoreApplication::processEvents();
    QVERIFY(untaggedLog.results.isEmpty());
}

// The runner is destroyed while its worker waits for a program that would
// sleep for an hour, with a finish wait as long: a destructor that waited
// for either, instead of stopping the program, would not return before Qt
// Test's limit for the test function.
void ProcThreadTest::destroyingWhileTheProgramRuns()
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    auto runner = quickRunner();
    runner->setFinishTimeout(3600 * 1000);
    runner->startrun(QStringLiteral("/bin/sh"), {script("sleeper.sh"), pidFile, QStringLiteral("3600")}, QString(),
                     QString());
    const qint64 pid = sleeperPid(pidFile);
    QVERIFY(pid > 0);
    runner.reset();
    QVERIFY(processGone(pid));
}

KESTROW_TEST(ProcThreadTest)
#include "procthreadtest.moc"
