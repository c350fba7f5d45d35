#ifndef KESTROW_TESTS_TESTJOB_H
#define KESTROW_TESTS_TESTJOB_H

#include "testwaits.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// How a child process of a test ended. One that exited by itself has its
// exit code and no note. Any other end has the code -1 and a note that says
// which it was: "ended by signal N after T ms", "did not start: ..." or "did
// not finish within T ms", so that a job stopped from outside, one that
// crashed, one that never ran and one that outran the guard are told apart
// in what a failed check prints.
struct jobStatus {
    int code = -1;
    QString note;

    operator int() const { return code; }
};

// What QCOMPARE prints for a status: the code, and the note where there is one.
inline char *toString(const jobStatus &status)
{
    QByteArray text = QByteArray::number(status.code);
    if (!status.note.isEmpty())
        text += " (" + status.note.toUtf8() + ')';
    return qstrdup(text.constData());
}

namespace testJob {

// Starts a job and returns the clock of its run, for finish().
inline QElapsedTimer start(QProcess &process, const QString &program, const QStringList &arguments)
{
    QElapsedTimer since;
    since.start();
    process.start(program, arguments);
    return since;
}

// What is left of the guard time of a job whose run the clock since times.
inline int guardLeft(const QElapsedTimer &since, int guard = testwaits::guardMs)
{
    return int(qMax<qint64>(1, guard - since.elapsed()));
}

// Waits for a job started when the clock since began to end, at most guard
// ms in all, and says how it ended. A job that outran the guard is killed,
// so that no test leaves one running.
inline jobStatus finish(QProcess &process, const QElapsedTimer &since, int guard = testwaits::guardMs)
{
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(guardLeft(since, guard));
    jobStatus status;
    if (process.state() != QProcess::NotRunning) {
        status.note = QStringLiteral("did not finish within %1 ms").arg(since.elapsed());
        process.kill();
        process.waitForFinished(testwaits::guardMs);
    } else if (process.error() == QProcess::FailedToStart) {
        status.note = QStringLiteral("did not start: ") + process.errorString();
    } else if (process.exitStatus() == QProcess::CrashExit) {
        // After a crash the exit code is the number of the signal that ended it.
        status.note = QStringLiteral("ended by signal %1 after %2 ms").arg(process.exitCode()).arg(since.elapsed());
    } else {
        status.code = process.exitCode();
    }
    return status;
}

// The same for a job that talks to the test while it runs (a server of
// the test's, say): the test's event loop runs meanwhile.
inline jobStatus finishServing(QProcess &process, const QElapsedTimer &since)
{
    const bool ended = QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, guardLeft(since));
    Q_UNUSED(ended)
    return finish(process, since);
}

// Runs a job to its end: started and waited for.
inline jobStatus run(QProcess &process, const QString &program, const QStringList &arguments)
{
    return finish(process, start(process, program, arguments));
}

// The same with input on its standard input, which is then closed.
inline jobStatus run(QProcess &process, const QString &program, const QStringList &arguments, const QByteArray &input)
{
    const QElapsedTimer since = start(process, program, arguments);
    if (process.waitForStarted(guardLeft(since))) {
        process.write(input);
        process.closeWriteChannel();
    }
    return finish(process, since);
}

} // namespace testJob

#endif
