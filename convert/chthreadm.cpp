#include "convert/chthreadm.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

chThreadm::chThreadm(QObject *parent) : QThread(parent) {}

chThreadm::~chThreadm()
{
    wait();
}

void chThreadm::startrun(const QString &html, QTextFrame *frame)
{
    std::unique_lock<std::mutex> lock(inputMutex);
    // The guard tells a new frame from a deleted one that had the same address.
    if (running && targetFrame == frame && targetGuard.data() == frame) {
        htmlInput = html;
        restartWanted = true;
        return;
    }
    // Not ours, or on its way out of run(): wait without the lock, since a
    // worker that restarts takes it to copy its input. The old frame's run
    // ends with the old frame's last text; ours is stored only afterwards.
    lock.unlock();
    wait();
    lock.lock();
    htmlInput = html;
    targetFrame = frame;
    targetGuard = frame;
    restartWanted = false;
    running = true;
    start();
}

void chThreadm::run()
{
    for (;;) {
        QString html;
        {
            std::unique_lock<std::mutex> lock(inputMutex);
            html = htmlInput;
            restartWanted = false;
        }
        const QTextDocumentFragment fragment = QTextDocumentFragment::fromHtml(html);
        // The fragment's document belongs to this thread, and reading it the
        // first time creates its root frame as a child. Read it once here,
        // so inserting it on the GUI thread creates nothing across threads.
        QTextDocument scratch;
        QTextCursor(&scratch).insertFragment(fragment);

        std::unique_lock<std::mutex> lock(inputMutex);
        if (restartWanted)
            continue; // a newer text came meanwhile: only the last one is published
        QTextFrame *frame = targetFrame;
        for (int i = builtFragments.size() - 1; i >= 0; --i) {
            if (builtFragments.at(i).frame == frame || builtFragments.at(i).guard.isNull())
                builtFragments.removeAt(i);
        }
        builtFragments.append({frame, targetGuard, fragment, html});
        // Decided under the lock: a request from now on starts a run of its own.
        running = false;
        lock.unlock();
        emit itsdone(frame);
        return;
    }
}

bool chThreadm::takeFragment(QTextFrame *frame, QTextDocumentFragment *fragment, QString *html)
{
    std::unique_lock<std::mutex> lock(inputMutex);
    for (int i = 0; i < builtFragments.size(); ++i) {
        const Built &built = builtFragments.at(i);
        // A frame deleted meanwhile may have left its address to a new one:
        // the guard, not the address, tells.
        if (built.frame != frame || built.guard.isNull())
            continue;
        *fragment = built.fragment;
        if (html)
            *html = built.html;
        builtFragments.removeAt(i);
        return true;
    }
    return false;
}

bool chThreadm::busyWith(QTextFrame *frame)
{
    std::unique_lock<std::mutex> lock(inputMutex);
    if (running && targetFrame == frame && targetGuard.data() == frame)
        return true;
    for (const Built &built : qAsConst(builtFragments)) {
        if (built.frame == frame && !built.guard.isNull())
            return true;
    }
    return false;
}
