#ifndef KESTROW_TESTS_APP_ADDRESSCATCHER_H
#define KESTROW_TESTS_APP_ADDRESSCATCHER_H

#include <QDesktopServices>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QUrl>

// Takes the web addresses that the program hands to the desktop browser, in
// the order they come (from any thread), so that no browser starts in a test.
class addressCatcher : public QObject
{
    Q_OBJECT

public:
    addressCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open"); }
    ~addressCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
    QStringList taken()
    {
        QMutexLocker locker(&lock);
        return addresses;
    }

public slots:
    void open(const QUrl &address)
    {
        QMutexLocker locker(&lock);
        addresses.append(address.toString());
    }

private:
    QMutex lock;
    QStringList addresses;
};

#endif
