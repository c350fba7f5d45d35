#ifndef KESTROW_SERVICES_WINDOWWORK_H
#define KESTROW_SERVICES_WINDOWWORK_H

#include <functional>

class QObject;

// The window's own work often lets events run in its middle: a load and a
// preprint build let the window paint, a check lets its program's output in,
// a question runs a dialog. An event handled there may close the window, and
// a window that deletes itself on close would then be deleted under the work
// still on the stack. Such work marks itself with a scope; the window asks
// whether any is in progress before it closes and, while some is, closes
// once all of it has returned.
namespace windowWork {

// Marks work in progress on this thread for as long as it lives.
class scope
{
public:
    scope();
    ~scope();
    scope(const scope &) = delete;
    scope &operator=(const scope &) = delete;
};

// True while a scope lives on this thread.
bool inProgress();

// Handles the events waiting (QCoreApplication::processEvents) as work in
// progress. Every nested run of events of the program's work goes through it.
void letEventsRun();

// Runs done from the event loop, while context lives, once no work is in
// progress: after the last scope ends, or at the loop's next turn when none
// lives now.
void whenDone(QObject *context, std::function<void()> done);

} // namespace windowWork

#endif
