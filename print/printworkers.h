#ifndef KESTROW_PRINT_PRINTWORKERS_H
#define KESTROW_PRINT_PRINTWORKERS_H

#include <QThreadPool>
#include <QVector>

#include <functional>

class QObject;

// Threads that read and lay out print documents side by side, with the
// program's own thread taking its share.
//
// A line laid out on a thread keeps the font that thread shaped it with
// (Qt keeps the fonts of each thread apart, and frees them when the thread
// ends): the threads therefore live as long as this object, which must
// outlive every document they laid out and every print of one, and no task
// runs while such a document is painted (run returns only when all are
// done).
class PrintWorkers
{
public:
    PrintWorkers();
    ~PrintWorkers();

    struct Task {
        std::function<void()> work;
        // Work that must run on the program's thread: documents with
        // pictures, which Qt loads as pixmaps there and as images elsewhere.
        bool ownThread = false;
        // Longer work first, so that no thread is left with a long task
        // when the others are done.
        qint64 size = 0;
    };
    // Runs the tasks and returns when every one is done. A document a task
    // works on belongs to no thread while it waits (see release) and is
    // handed back to the program's thread by the task (see handBack).
    void run(QVector<Task> tasks);

    // The worker threads besides the program's own.
    int threads() const { return pool.maxThreadCount(); }

    // Lets the thread that works on object next take it.
    static void release(QObject *object);
    // Takes an object that belongs to no thread for the calling thread.
    static void take(QObject *object);
    // Gives an object of the calling thread to the program's thread, once
    // the timers that its work started have run (a timer cannot move).
    static void handBack(QObject *object);

private:
    QThreadPool pool;
};

#endif
