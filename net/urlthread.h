#ifndef KESTROW_NET_URLTHREAD_H
#define KESTROW_NET_URLTHREAD_H

#include <QThread>
#include <QUrl>

// Opens one address in the desktop browser on a short-lived thread, so that
// a slow browser start never holds up the window. On a desktop without a
// browser the opener fails, often only on its error output: failed then
// says so, for the caller to tell the user.
class urlThread : public QThread
{
    Q_OBJECT

public:
    explicit urlThread(QObject *parent);
    // Waits for a browser start still under way.
    ~urlThread() override;

    // Keeps the address and starts the thread.
    void openurl(const QString &address);

    // How long the desktop's opener may take to fail; one still running
    // then has handed the address to a browser. Finding no browser takes
    // the opener a few dozen helper programs: over five seconds on a busy
    // machine, so the wait is generous.
    static constexpr int openerWait = 30000;

signals:
    // The address could not be opened, and why.
    void failed(QString address, QString reason);

protected:
    void run() override;

private:
    QUrl url;
};

#endif
