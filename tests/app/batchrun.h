#ifndef KESTROW_TESTS_APP_BATCHRUN_H
#define KESTROW_TESTS_APP_BATCHRUN_H

#include "failingwrites.h"
#include "testjob.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// One batch job of the kestrow executable, run as the helper programs run
// it: no display, in the given folder, its results on standard output or
// in the files it names.
struct batchRun {
    jobStatus status;
    QByteArray out;
    QByteArray err;

    static batchRun of(const QString &folder, const QStringList &arguments)
    {
        QProcess process;
        return in(&process, folder, arguments);
    }

    // The same job where no file can be written (see failingWrites), or
    // none beyond the bytes given.
    static batchRun withoutRoom(const QString &folder, const QStringList &arguments, rlim_t bytes = 0)
    {
        failingWrites::limitedProcess process(bytes);
        return in(&process, folder, arguments);
    }

    static batchRun in(QProcess *process, const QString &folder, const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DISPLAY"));
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(folder);
        batchRun result;
        result.status = testJob::run(*process, QCoreApplication::applicationDirPath() + QLatin1String("/kestrow"), arguments);
        result.out = process->readAllStandardOutput();
        result.err = process->readAllStandardError();
        // A check that prints the standard error tells how a job ended that
        // did not end by its own exit.
        if (!result.status.note.isEmpty())
            result.err += "\n[job " + result.status.note.toUtf8() + "]\n";
        return result;
    }
};

#endif
