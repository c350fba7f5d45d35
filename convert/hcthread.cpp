#include "convert/hcthread.h"

hcThread::hcThread(QObject *parent) : QThread(parent), cifFromHtm(nullptr) {}

hcThread::~hcThread()
{
    wait();
}
