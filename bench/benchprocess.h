#ifndef KESTROW_BENCH_BENCHPROCESS_H
#define KESTROW_BENCH_BENCHPROCESS_H

#include "services/cifeditsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStringList>
#include <QVector>

#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

// Whole programs timed side by side: ours and the peers, each the best of
// several rounds.
//
// A benchmark that uses this starts with
//   if (argc > 2 && std::strcmp(argv[1], "--measure") == 0)
//       return benchProcess::measure(argv + 2);
// before it sets Qt up.
namespace benchProcess
{

// Runs a program to its end with its output thrown away and prints its
// wall-clock seconds, its processor seconds, its peak resident memory (kB)
// and its exit status; 1 when it could not be run. The kernel counts into a
// process's peak the memory of the process it was started from, so this
// runs in a small process of its own, started before Qt is set up: a child
// of the large benchmark process would report the benchmark's memory.
inline int measure(char **command)
{
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(command[0], command);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return 1;
    timespec end;
    clock_gettime(CLOCK_MONOTONIC, &end);
    const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    if (exitStatus == 127)
        return 1;
    const auto seconds = [](const timeval &time) { return double(time.tv_sec) + time.tv_usec / 1.0e6; };
    std::printf("%f %f %ld %d\n", double(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1.0e9,
                seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss, exitStatus);
    return 0;
}

struct ProcessRun
{
    double seconds = -1; // elapsed; -1 when it did not run
    double processor = 0;
    double peakMegabytes = 0;
    int exitStatus = 0;
};

// One run of a program through the measuring process.
inline bool timedProcess(const QStringList &command, const QProcessEnvironment &environment, ProcessRun *run)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--measure")} + command);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    const QList<QByteArray> figures = process.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() != 4)
        return false;
    run->seconds = figures.at(0).toDouble();
    run->processor = figures.at(1).toDouble();
    run->peakMegabytes = figures.at(2).toDouble() * 1024 / 1.0e6;
    run->exitStatus = figures.at(3).toInt();
    return true;
}

// The environment in which our programs find their settings under folder,
// with a user folder (and so a dictionary cache) of their own there,
// whatever the settings of the user running the benchmark say.
inline QProcessEnvironment withOwnUserFolder(const QString &folder)
{
    const QString user = folder + QStringLiteral("/user/");
    QDir().mkpath(user);
    QSettings settings(folder + QStringLiteral("/config/") + QLatin1String(cifeditSettings::organisation) +
                           QLatin1Char('/') + QLatin1String(cifeditSettings::application) + QStringLiteral(".conf"),
                       QSettings::IniFormat);
    settings.setValue(QLatin1String(cifeditSettings::key::usrfilepath), user);
    settings.sync();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    return environment;
}

struct Program
{
    const char *label;
    QStringList command;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

// The programs run round after round, each in turn, so that a busy moment
// of the machine falls on all of them; each keeps its fastest round. A
// program that cannot be run is left out (its run has seconds -1).
inline QVector<ProcessRun> bestOfRounds(const QList<Program> &programs, int rounds = 5)
{
    // A round to begin with that is not counted: files come into the
    // system's cache, and our programs make their dictionary cache.
    for (const Program &program : programs) {
        QProcess warm;
        warm.setProcessEnvironment(program.environment);
        warm.setStandardOutputFile(QProcess::nullDevice());
        warm.setStandardErrorFile(QProcess::nullDevice());
        warm.start(program.command.first(), program.command.mid(1));
        warm.waitForFinished(-1);
    }
    QVector<ProcessRun> best(programs.size());
    QVector<bool> runs(programs.size(), true);
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < programs.size(); ++k) {
            ProcessRun run;
            if (!runs.at(k))
                continue;
            if (!timedProcess(programs.at(k).command, programs.at(k).environment, &run)) {
                runs[k] = false;
                best[k] = ProcessRun();
                continue;
            }
            if (best.at(k).seconds < 0 || run.seconds < best.at(k).seconds)
                best[k] = run;
        }
    }
    return best;
}

// One line a program: its best round, or why it was left out. The peak
// memory is given as a multiple of the file's size too.
inline void printBest(const QList<Program> &programs, const QVector<ProcessRun> &best, const char *subject,
                      double megabytes)
{
    for (int k = 0; k < programs.size(); ++k) {
        if (best.at(k).seconds < 0) {
            std::printf("%-20s skipped: %s did not run\n", programs.at(k).label,
                        qPrintable(programs.at(k).command.first()));
            continue;
        }
        std::printf("%-20s %s %.1f MB, whole process, best of 5: %5.0f ms (processor %5.0f ms), peak memory %5.1f "
                    "MB = %4.1f x file\n",
                    programs.at(k).label, subject, megabytes, best.at(k).seconds * 1000,
                    best.at(k).processor * 1000, best.at(k).peakMegabytes, best.at(k).peakMegabytes / megabytes);
    }
}

} // namespace benchProcess

#endif
