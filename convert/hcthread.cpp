/*
 * Runs conversions on one worker thread fed from a locked queue. Callers add or replace inputs at
 * the back, while the worker copies the front, converts the copy without holding the lock, and
 * removes the entry only if no replacement arrived meanwhile.
 */
#include "convert/hcthread.h"

#include <QMutexLocker>

#include <functional>

hcThread::hcThread(QObject *parent) : QThread(parent), cifFromHtm(nullptr) {}

hcThread::~hcThread()
{
    {
        QMutexLocker locker(&inputLock);
        // Set under the lock, so the worker cannot miss the wake between testing stopping and
        // going to sleep. The convert method looks only at restartRequested, hence both flags.
        stopping = true;
        restartRequested = true;
        inputArrived.wakeAll();
    }
    wait();
}

void hcThread::startrun(const QString &html, const QString &symbolFont, const QString &block,
                        const QString &dataName)
{
    QMutexLocker locker(&inputLock);
    if (!waiting.empty() && waiting.back().block == block && waiting.back().dataName == dataName) {
        // A newer edit of the frame handed in last: only the newest counts.
        waiting.back().html = html;
        waiting.back().symbolFont = symbolFont;
        // With one entry the back is also the front, which may be under conversion; with more, the
        // replaced entry has not been started.
        if (waiting.size() == 1)
            restartRequested = true;
    } else {
        waiting.push_back({html, symbolFont, block, dataName});
    }
    if (!isRunning())
        start();
    inputArrived.wakeOne();
}

void hcThread::run()
{
    for (;;) {
        Input input;
        {
            QMutexLocker locker(&inputLock);
            while (waiting.empty() && !stopping)
                inputArrived.wait(&inputLock);
            if (stopping)
                return;
            // Cleared in the same locked block that copies the input: a replacement is either in
            // the copy already or sets the flag again afterwards.
            restartRequested = false;
            input = waiting.front();
        }
        QString converted;
        if (!convert(input, &converted))
            continue;
        {
            // A replacement that came after the last step boundary is
            // converted too, rather than left for the next hand-in.
            QMutexLocker locker(&inputLock);
            if (restartRequested || stopping)
                continue;
            waiting.pop_front();
            // Set together with the pop, so waitForAll never finds the list empty while this
            // result is still unreported.
            reporting = true;
        }
        emit itsdone(converted, input.block, input.dataName);
        QMutexLocker locker(&inputLock);
        reporting = false;
        if (waiting.empty())
            allReported.wakeAll();
    }
}

void hcThread::waitForAll()
{
    QMutexLocker locker(&inputLock);
    // The timeout lets the loop test isRunning and stopping again even when no wake comes.
    while ((!waiting.empty() || reporting) && isRunning() && !stopping)
        allReported.wait(&inputLock, 100);
}

bool hcThread::convert(const Input &input, QString *converted)
{
    // The steps of htmToCifTranslation, with the restart request looked at
    // after each of them.
    const std::function<QString(const QString &)> steps[] = {
        [this](const QString &text) { return repHtmTagsSec(text); },
        [this](const QString &text) { return repHtmTagsImg(text); },
        [this, &input](const QString &text) { return repHtmTagsFormat(text, input.symbolFont); },
        [this](const QString &text) { return repCifAccentsUC(text); },
        [this](const QString &text) { return repCifAccentsLC(text); },
        [this](const QString &text) { return repCifSymbolsGrk(text); },
        [this](const QString &text) { return repCifSymbolsSpec(text); },
        [this](const QString &text) { return repSgmlEntites(text); },
        [this](const QString &text) { return repTidy(text); },
    };
    QString text = input.html;
    for (const auto &step : steps) {
        text = step(text);
        if (restartRequested)
            return false;
    }
    *converted = text;
    return true;
}
