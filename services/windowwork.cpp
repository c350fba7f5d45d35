/*
 * Counts the live scopes of each thread and holds whenDone() callbacks back until the count falls
 * to zero, then queues them on the event loop in the order they came.
 */
#include "services/windowwork.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <utility>
#include <vector>

namespace
{

struct waiting {
    QPointer<QObject> context;
    std::function<void()> done;
};

thread_local int depth = 0;
thread_local std::vector<waiting> waitingList;

void post(QObject *context, std::function<void()> done)
{
    QTimer::singleShot(0, context, std::move(done));
}

} // namespace

namespace windowWork {

scope::scope()
{
    ++depth;
}

scope::~scope()
{
    if (--depth > 0 || waitingList.empty())
        return;
    // From the loop, not from here: the work that ends is still on the stack.
    std::vector<waiting> due;
    due.swap(waitingList);
    for (waiting &entry : due) {
        // The QPointer turns null if the context is destroyed during the wait, and its callback is
        // dropped; once posted, the timer is bound to the context's lifetime instead.
        if (entry.context)
            post(entry.context, std::move(entry.done));
    }
}

bool inProgress()
{
    return depth > 0;
}

void letEventsRun()
{
    const scope work;
    QCoreApplication::processEvents();
}

void whenDone(QObject *context, std::function<void()> done)
{
    if (depth == 0)
        post(context, std::move(done));
    else
        waitingList.push_back({context, std::move(done)});
}

} // namespace windowWork
