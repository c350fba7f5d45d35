#include "app/textpieces.h"

#include <QMutexLocker>

void textPieces::put(QString piece)
{
    const QMutexLocker lock(&mutex);
    waiting.append(std::move(piece));
    arrived.wakeOne();
}

void textPieces::close()
{
    const QMutexLocker lock(&mutex);
    closed = true;
    arrived.wakeOne();
}

bool textPieces::take(QString *piece)
{
    QMutexLocker lock(&mutex);
    while (waiting.isEmpty() && !closed)
        arrived.wait(&mutex);
    if (waiting.isEmpty())
        return false;
    *piece = waiting.takeFirst();
    return true;
}
