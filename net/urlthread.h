#ifndef KESTROW_NET_URLTHREAD_H
#define KESTROW_NET_URLTHREAD_H

#include <QThread>
#include <QUrl>

// Opens one address in the desktop browser on a short-lived thread, so that
// a slow browser start never holds up the window. Nothing is reported back.
class urlThread : public QThread
{
    Q_OBJECT

public:
    explicit urlThread(QObject *parent);
    // Waits for a browser start still under way.
    ~urlThread() override;

    // Keeps the address and starts the thread.
    void openurl(const QString &address);

protected:
    void run() override;

private:
    QUrl url;
};

#endif
