#ifndef KESTROW_TESTS_APP_ADDRESSCATCHER_H
#define KESTROW_TESTS_APP_ADDRESSCATCHER_H

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

// Takes the web addresses that the program hands to the desktop browser, in
// the order they come (from any thread), so that no browser starts in a test.
// The program reaches the browser through Qt's desktop services or through
// the desktop's opener "xdg-open" on the PATH; both are caught: the first by
// a handler, the second by a stand-in opener that notes the address.
class addressCatcher : public QObject
{
    Q_OBJECT

public:
    addressCatcher() : oldPath(qgetenv("PATH"))
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        writeOpener("printf '%s\\n' \"$1\" >> '" + notes().toUtf8() + "'\n");
        qputenv("PATH", QFile::encodeName(folder.path()) + ':' + oldPath);
    }
    ~addressCatcher() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        qputenv("PATH", oldPath);
    }

    // The desktop has no browser: the opener fails as xdg-open does then.
    void noBrowser()
    {
        writeOpener("echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
    }

    QStringList taken()
    {
        QMutexLocker locker(&lock);
        QStringList all = addresses;
        QFile noted(notes());
        if (noted.open(QIODevice::ReadOnly))
            all += QString::fromUtf8(noted.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return all;
    }

public slots:
    void open(const QUrl &address)
    {
        QMutexLocker locker(&lock);
        addresses.append(address.toString());
    }

private:
    QString notes() const { return folder.path() + QLatin1String("/opened"); }
    void writeOpener(const QByteArray &body)
    {
        QFile opener(folder.path() + QLatin1String("/xdg-open"));
        opener.open(QIODevice::WriteOnly | QIODevice::Truncate);
        opener.write("#!/bin/sh\n" + body);
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir folder;
    QByteArray oldPath;
    QMutex lock;
    QStringList addresses;
};

#endif
