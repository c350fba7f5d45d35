#ifndef KESTROW_COMMON_PROCTHREAD_H
#define KESTROW_COMMON_PROCTHREAD_H

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <mutex>

// Runs one outside program on a worker thread, through which every program
// of the system runs. The owner polls getOutput, which blocks for at most
// about a second, keeps its window alive between polls, and gives up with
// stoprun; or it takes procResult. Programs get their arguments as a list and
// never run through a shell.
//
// Program output is taken as Latin-1 bytes up to the first NUL byte of a read.
class procThread : public QThread
{
    Q_OBJECT

public:
    static constexpr int defaultStartTimeout = 30000;
    static constexpr int defaultFinishTimeout = 60000;
    static constexpr int defaultPollWait = 1000;
    // The answers of getOutput that are no program output.
    static constexpr const char *failedToStart = "FAILED_TO_START";
    static constexpr const char *stillRunning = "STILL_RUNNING";

    explicit procThread(QObject *parent);
    // Stops a program that still runs and waits for the worker.
    ~procThread() override;

    // Runs program with arguments in workingDir (empty: the current folder).
    // An argument list whose first element is empty makes program one
    // command line, split into program and arguments (blanks separate, double
    // quotes group). A non-empty tag makes the runner emit procResult.
    void startrun(const QString &program, const QStringList &arguments, const QString &workingDir, const QString &tag);
    // The error output followed by the standard output collected so far;
    // "STILL_RUNNING" while the program runs, "FAILED_TO_START" when it did not start.
    QString getOutput();
    // Kills the program; the worker then ends.
    void stoprun();

    // How long the worker waits for the start and for the end, and getOutput
    // for the run. The helper programs that run batch jobs wait 180000 ms for the end.
    void setStartTimeout(int milliseconds);
    void setFinishTimeout(int milliseconds);
    void setPollWait(int milliseconds);

    // How the program ended, once it has ended and the runner has seen it.
    bool hasExited() const;
    QProcess::ExitStatus exitStatus() const;
    int exitCode() const;
    // Ended by itself with exit code 0. False while it runs, when it did not
    // start, crashed, was killed or reported a failure.
    bool succeeded() const;

signals:
    void procResult(QString text, QString tag);

protected:
    void run() override;

private slots:
    void newProcFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void newProcError(QProcess::ProcessError error);

private:
    void startProgram(QProcess *started);
    // Gives the process to the runner's own thread once the worker is done with it.
    void handOver(QProcess *finished);
    void noteExit(int code, QProcess::ExitStatus status);
    void collectOutput();

    QString outputText;
    QString errorText;
    QProcess *process = nullptr;
    QString program;
    QStringList arguments;
    QString workingDir;
    QString tag;

    int startTimeout = defaultStartTimeout;
    int finishTimeout = defaultFinishTimeout;
    int pollWait = defaultPollWait;
    // Guards process, handedOver and the exit record between the two threads.
    // Recursive, because a process that fails at once reports it from inside
    // its start, which runs under the lock.
    mutable std::recursive_mutex lock;
    bool handedOver = false;
    bool exited = false;
    QProcess::ExitStatus lastExitStatus = QProcess::CrashExit;
    int lastExitCode = -1;
    std::atomic<bool> destroying{false};
};

#endif
