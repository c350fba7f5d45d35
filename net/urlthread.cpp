#include "net/urlthread.h"

#include <QDesktopServices>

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
    QDesktopServices::openUrl(url);
}
