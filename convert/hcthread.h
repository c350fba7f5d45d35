#ifndef KESTROW_CONVERT_HCTHREAD_H
#define KESTROW_CONVERT_HCTHREAD_H

#include "convert/ciffromhtm.h"

#include <QString>
#include <QThread>

// The background converter of edited preprint frames: HTML in, CIF text out,
// reported by itsdone(text, block, data name) as a queued call on the GUI
// thread. The main window makes one, idle. The input hand-over under its own
// mutex and the restart with newer input of the same frame come with the
// preprint synchronisation; until then nothing starts it.
class hcThread : public QThread, public cifFromHtm
{
    Q_OBJECT

public:
    explicit hcThread(QObject *parent);
    // Waits for a conversion still under way.
    ~hcThread() override;

signals:
    void itsdone(const QString text, const QString block, const QString dataName);
};

#endif
