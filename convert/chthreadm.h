#ifndef KESTROW_CONVERT_CHTHREADM_H
#define KESTROW_CONVERT_CHTHREADM_H

#include <QList>
#include <QPointer>
#include <QString>
#include <QTextDocumentFragment>
#include <QThread>

#include <mutex>

class QTextFrame;

// Turns the HTML of one preprint frame into a document fragment off the GUI
// thread. A burst of requests for the frame under conversion folds into one
// more pass with the newest text; a request for another frame waits for the
// running conversion to end. The worker never touches the frame: it only
// hands its pointer back with itsdone, and the receiver, on the GUI thread,
// fetches the fragment with takeFragment and writes it.
class chThreadm : public QThread
{
    Q_OBJECT

public:
    explicit chThreadm(QObject *parent);
    // Waits for a running conversion: the thread must not be destroyed under it.
    ~chThreadm() override;

    // Called on the GUI thread only. Returns at once, unless the worker is
    // busy with another frame: it then waits for that conversion to end.
    void startrun(const QString &html, QTextFrame *frame);

    // On the GUI thread, for a frame that itsdone named: hands over the newest
    // fragment built for it and forgets it. False when there is nothing to
    // write: an earlier notification took the fragment already, or the frame
    // has left its document (the document deletes a removed frame).
    // *html, when given, is the text the fragment was made of.
    bool takeFragment(QTextFrame *frame, QTextDocumentFragment *fragment, QString *html = nullptr);
    // Whether a text asked for the frame is still to be converted or written.
    bool busyWith(QTextFrame *frame);

signals:
    // Emitted from the worker thread once per run, after its fragment is ready.
    void itsdone(QTextFrame *frame);

protected:
    void run() override;

private:
    struct Built {
        QTextFrame *frame;
        QPointer<QTextFrame> guard; // null once the frame is deleted
        QTextDocumentFragment fragment;
        QString html;
    };

    // Guards every member below. The worker holds it only to copy its input
    // and to hand over its result, never while it converts. A standard mutex,
    // whose locking the thread sanitizer can follow.
    std::mutex inputMutex;
    QString htmlInput;
    QTextFrame *targetFrame = nullptr;
    QPointer<QTextFrame> targetGuard;
    // A run is under way and will convert htmlInput before it reports. Kept
    // here rather than asked of QThread, so a request that comes while the
    // thread is on its way out still starts a run of its own.
    bool running = false;
    // A newer text for the frame under conversion came during this pass.
    bool restartWanted = false;
    // Fragments awaiting their receiver, at most one per frame.
    QList<Built> builtFragments;
};

#endif
