#include "net/urlthread.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

urlThread::urlThread(QObject *parent) : QThread(parent) {}

urlThread::~urlThread()
{
    wait();
}

void urlThread::openurl(const QString &address)
{
    url = QUrl(address);
    start();
}

void urlThread::run()
{
    // Where the desktop's opener exists, it is run here rather than by Qt,
    // which starts it detached and never learns that it found no browser.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(url))
            emit failed(url.toString(), tr("no program to open web pages was found"));
        return;
    }
    auto *process = new QProcess;
    process->start(opener, {url.toString(QUrl::FullyEncoded)});
    if (!process->waitForFinished(openerWait)) {
        if (process->state() == QProcess::NotRunning) {
            emit failed(url.toString(), tr("%1 could not be started").arg(opener));
            delete process;
            return;
        }
        // Still at work: a browser has the page (some openers wait for the
        // browser to end). It is left to run and goes once it has ended.
        process->moveToThread(QCoreApplication::instance()->thread());
        connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                &QObject::deleteLater);
        return;
    }
    if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0) {
        QString said = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
        said = said.section(QLatin1Char('\n'), -1).trimmed();
        emit failed(url.toString(), said.isEmpty() ? tr("%1 ended with status %2").arg(opener).arg(process->exitCode())
                                                   : said);
    }
    delete process;
}
