#include "print/printworkers.h"
#include "services/windowwork.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <algorithm>

PrintWorkers::PrintWorkers()
{
    // The program's thread works too; a few threads beside it do most of
    // what there is to gain, as painting the pages stays on one.
    pool.setMaxThreadCount(qBound(1, QThread::idealThreadCount() - 1, 7));
    // A thread that ended would free the fonts of what it laid out.
    pool.setExpiryTimeout(-1);
}

PrintWorkers::~PrintWorkers()
{
    pool.waitForDone();
}

void PrintWorkers::run(QVector<Task> tasks)
{
    std::stable_sort(tasks.begin(), tasks.end(), [](const Task &a, const Task &b) { return a.size > b.size; });
    QVector<std::function<void()>> shared;
    QVector<std::function<void()>> own;
    for (Task &task : tasks)
        (task.ownThread ? own : shared).append(std::move(task.work));
    QAtomicInt next(0);
    const auto takeShared = [&shared, &next] {
        for (int i = next.fetchAndAddOrdered(1); i < shared.size(); i = next.fetchAndAddOrdered(1))
            shared[i]();
    };
    const int helpers = qMin(pool.maxThreadCount(), shared.size() - 1);
    for (int i = 0; i < helpers; ++i)
        pool.start(takeShared);
    for (const std::function<void()> &work : qAsConst(own))
        work();
    takeShared();
    // The pool runs nothing but these tasks.
    pool.waitForDone();
}

void PrintWorkers::release(QObject *object)
{
    object->moveToThread(nullptr);
}

void PrintWorkers::take(QObject *object)
{
    object->moveToThread(QThread::currentThread());
}

void PrintWorkers::handBack(QObject *object)
{
    QThread *own = QCoreApplication::instance()->thread();
    if (object->thread() == own)
        return;
    // A layout reports its new size by a timer that runs at once.
    windowWork::letEventsRun();
    object->moveToThread(own);
}
