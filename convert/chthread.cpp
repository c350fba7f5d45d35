#include "convert/chthread.h"

chThread::chThread(QObject *parent) : QThread(parent) {}

chThread::~chThread()
{
    wait();
}
