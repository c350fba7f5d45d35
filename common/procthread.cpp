#include "common/procthread.h"

#include <QElapsedTimer>

namespace
{

// One character per byte, each the Latin-1 character of the same code, up
// to the first NUL byte: the form in which callers have always read output.
QString fromProgramBytes(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.constData(), int(qstrnlen(bytes.constData(), uint(bytes.size()))));
}

} // namespace

procThread::procThread(QObject *parent) : QThread(parent)
{
    qRegisterMetaType<QProcess::ExitStatus>("QProcess::ExitStatus");
    qRegisterMetaType<QProcess::ProcessError>("QProcess::ProcessError");
}

procThread::~procThread()
{
    // A QThread destroyed while it runs takes the whole program down: the
    // program is stopped instead, and the worker, no longer waiting, ends.
    destroying = true;
    {
        std::lock_guard<std::recursive_mutex> locker(lock);
        if (process && !handedOver)
            process->kill();
    }
    wait();
    if (process) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(pollWait);
        }
        delete process;
    }
}

void procThread::startrun(const QString &program, const QStringList &arguments, const QString &workingDir,
                          const QString &tag)
{
    if (isRunning())
        return;
    if (process) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(pollWait);
        }
        delete process;
        process = nullptr;
    }
    handedOver = false;
    exited = false;
    lastExitStatus = QProcess::CrashExit;
    lastExitCode = -1;
    this->program = program;
    this->arguments = arguments;
    this->workingDir = workingDir;
    this->tag = tag;
    start(QThread::InheritPriority);
}

void procThread::startProgram(QProcess *started)
{
    if (arguments.isEmpty()) {
        started->start(program, QStringList(), QIODevice::ReadWrite);
        return;
    }
    if (!arguments.first().isEmpty()) {
        started->start(program, arguments, QIODevice::ReadWrite);
        return;
    }
    QStringList parts = QProcess::splitCommand(program);
    const QString first = parts.isEmpty() ? QString() : parts.takeFirst();
    started->start(first, parts, QIODevice::ReadWrite);
}

void procThread::run()
{
    auto *started = new QProcess;
    started->setWorkingDirectory(workingDir);
    if (!tag.isEmpty()) {
        // Direct: the slots read the process in the thread that owns it at the
        // time (the worker, or this object's thread after the hand-over), and
        // procResult reaches its receivers queued in their own thread.
        connect(started, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
                &procThread::newProcFinished, Qt::DirectConnection);
        connect(started, &QProcess::errorOccurred, this, &procThread::newProcError, Qt::DirectConnection);
    }
    {
        std::lock_guard<std::recursive_mutex> locker(lock);
        if (destroying) {
            delete started;
            return;
        }
        process = started;
        startProgram(started);
    }
    if (!started->waitForStarted(startTimeout)) {
        outputText = QLatin1String(failedToStart);
        // A program that hangs in its start is not left behind.
        if (started->state() != QProcess::NotRunning) {
            started->kill();
            started->waitForFinished(startTimeout);
        }
        handOver(started);
        return;
    }
    if (destroying)
        started->kill();
    if (started->waitForFinished(finishTimeout))
        noteExit(started->exitCode(), started->exitStatus());
    handOver(started);
}

void procThread::handOver(QProcess *finished)
{
    std::lock_guard<std::recursive_mutex> locker(lock);
    finished->moveToThread(thread());
    handedOver = true;
}

QString procThread::getOutput()
{
    QElapsedTimer clock;
    clock.start();
    if (!wait(pollWait))
        return QLatin1String(stillRunning);
    if (!process)
        return errorText + outputText;
    if (process->state() != QProcess::NotRunning) {
        // The worker has stopped waiting, the program runs on; it may still
        // end within this poll, and waiting drains its output meanwhile.
        const int left = qMax(0, pollWait - int(clock.elapsed()));
        if (!process->waitForFinished(left))
            return QLatin1String(stillRunning);
    }
    collectOutput();
    return errorText + outputText;
}

void procThread::collectOutput()
{
    outputText += fromProgramBytes(process->readAllStandardOutput());
    errorText += fromProgramBytes(process->readAllStandardError());
    if (outputText != QLatin1String(failedToStart) && process->error() != QProcess::FailedToStart)
        noteExit(process->exitCode(), process->exitStatus());
}

void procThread::stoprun()
{
    std::lock_guard<std::recursive_mutex> locker(lock);
    if (process)
        process->kill();
}

void procThread::setStartTimeout(int milliseconds)
{
    startTimeout = milliseconds;
}

void procThread::setFinishTimeout(int milliseconds)
{
    finishTimeout = milliseconds;
}

void procThread::setPollWait(int milliseconds)
{
    pollWait = milliseconds;
}

void procThread::noteExit(int code, QProcess::ExitStatus status)
{
    std::lock_guard<std::recursive_mutex> locker(lock);
    exited = true;
    lastExitCode = code;
    lastExitStatus = status;
}

bool procThread::hasExited() const
{
    std::lock_guard<std::recursive_mutex> locker(lock);
    return exited;
}

QProcess::ExitStatus procThread::exitStatus() const
{
    std::lock_guard<std::recursive_mutex> locker(lock);
    return lastExitStatus;
}

int procThread::exitCode() const
{
    std::lock_guard<std::recursive_mutex> locker(lock);
    return lastExitCode;
}

bool procThread::succeeded() const
{
    std::lock_guard<std::recursive_mutex> locker(lock);
    return exited && lastExitStatus == QProcess::NormalExit && lastExitCode == 0;
}

void procThread::newProcFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    noteExit(exitCode, exitStatus);
    emit procResult(fromProgramBytes(process->readAllStandardOutput()), tag);
}

void procThread::newProcError(QProcess::ProcessError)
{
    emit procResult(fromProgramBytes(process->readAllStandardError()), tag);
}
