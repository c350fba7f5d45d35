#ifndef KESTROW_CONVERT_HCTHREAD_H
#define KESTROW_CONVERT_HCTHREAD_H

#include "convert/ciffromhtm.h"

#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <deque>

// The background converter of edited preprint frames: HTML in, CIF text out,
// reported by itsdone(text, block, data name), which reaches the GUI thread
// as a queued call.
//
// Every hand-in is kept until it is converted. Hand-ins for the frame whose
// hand-in came last are merged into it, the newest HTML winning: a burst of
// edits of one frame gives one itsdone, with the conversion of its last
// HTML; a conversion under way restarts at its next step boundary when its
// input is replaced. Frames are reported in the order they were handed in.
//
// startrun never waits for a conversion: the worker thread, started by the
// first hand-in, takes the waiting inputs one after another and sleeps when
// there are none. The destructor stops a conversion under way at its next
// step boundary and waits for the thread.
class hcThread : public QThread, public cifFromHtm
{
    Q_OBJECT

public:
    explicit hcThread(QObject *parent);
    ~hcThread() override;

    // Hands in the HTML of a frame (GUI thread): symbolFont as for
    // htmToCifTranslation, block the data block ("BRELK": any block) and
    // dataName the data name the frame shows.
    void startrun(const QString &html, const QString &symbolFont, const QString &block, const QString &dataName);
    // Waits until every input handed in has been converted and reported
    // (GUI thread); the reports are then queued for the receivers.
    void waitForAll();

signals:
    void itsdone(const QString &donetxt, const QString &datab, const QString &datan);

protected:
    void run() override;

private:
    struct Input {
        QString html;
        QString symbolFont;
        QString block;
        QString dataName;
    };

    // The conversion of one input, as htmToCifTranslation writes it, step by
    // step; false when a restart or stop was requested before it ended.
    bool convert(const Input &input, QString *converted);

    QMutex inputLock;
    QWaitCondition inputArrived;
    QWaitCondition allReported;
    // Set while the front input, taken off the list, is being reported.
    bool reporting = false;
    // Inputs not yet reported, in order; the front one is being converted.
    std::deque<Input> waiting;
    // Set when the front input was replaced while converting; looked at
    // between steps without the lock.
    std::atomic<bool> restartRequested{false};
    std::atomic<bool> stopping{false};
};

#endif
