/*
 * One thread's text pieces wait in a mutex-guarded queue until another thread takes them, sleeping
 * meanwhile.
 */
#include "app/textpieces.h"

void textPieces::put(QString piece)
{
    {
        // The lock is released before the notify, so the woken taker need not wait for it.
        const std::lock_guard<std::mutex> lock(mutex);
        waiting.append(std::move(piece));
    }
    arrived.notify_one();
}

void textPieces::close()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        closed = true;
    }
    arrived.notify_one();
}

bool textPieces::take(QString *piece)
{
    std::unique_lock<std::mutex> lock(mutex);
    arrived.wait(lock, [this] { return !waiting.isEmpty() || closed; });
    if (waiting.isEmpty())
        return false;
    *piece = waiting.takeFirst();
    return true;
}
