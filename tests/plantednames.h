#ifndef KESTROW_TESTS_PLANTEDNAMES_H
#define KESTROW_TESTS_PLANTEDNAMES_H

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// What somebody who filled a received folder can leave under a name the
// program reads there: a FIFO, which a plain open waits on for ever; a link
// to a device that never ends, which a plain read takes until the memory is
// gone; a link to a file outside the folder, which a plain read takes for
// the folder's own.
namespace plantedNames
{

// The kinds, by the names the test rows give them.
inline QStringList kinds()
{
    return {QStringLiteral("FIFO"), QStringLiteral("link to a device"), QStringLiteral("link out of the folder")};
}

// A file that a reader takes by name, its text, and what the reader makes
// of that text when it reads the file.
struct readFile {
    const char *name;
    QByteArray text;
    const char *shows;
};

// The columns "name", "text", "shows" and "kind", and a row of each file as
// each kind, a plain file of the folder (which is read) first.
inline void addRows(const QList<readFile> &files)
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("shows");
    QTest::addColumn<QString>("kind");
    for (const readFile &file : files) {
        for (const QString &kind : QStringList{QStringLiteral("plain file")} + kinds())
            QTest::addRow("%s, %s", file.name, qPrintable(kind)) << file.name << file.text << file.shows << kind;
    }
}

// Puts kind at path; the link out leads to outside, a file of the test's
// whose content the program must not show.
inline bool plant(const QString &kind, const QString &path, const QString &outside)
{
    if (kind == QLatin1String("FIFO"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == QLatin1String("link to a device"))
        return QFile::link(QStringLiteral("/dev/zero"), path);
    return QFile::link(outside, path);
}

// While it lives, lets go every reader that opens the FIFO at path for
// reading: it opens the FIFO for writing as soon as a reader waits, and
// closes it again, so that the reader reads an empty file rather than wait
// for ever, and the test fails where it would hang. waited() says whether a
// reader came: a plain open of the name. A path that is no FIFO is not
// watched.
class fifoWatch
{
public:
    explicit fifoWatch(const QString &path)
    {
        struct stat status {};
        const QByteArray name = QFile::encodeName(path);
        if (::lstat(name.constData(), &status) != 0 || !S_ISFIFO(status.st_mode))
            return;
        watcher = std::thread([this, name]() {
            while (!stop) {
                // Only a FIFO opens for writing here: a file the program
                // put in its place since then opens, but had no reader.
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    struct stat opened {};
                    if (::fstat(fd, &opened) == 0 && S_ISFIFO(opened.st_mode))
                        came = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~fifoWatch()
    {
        stop = true;
        if (watcher.joinable())
            watcher.join();
    }
    fifoWatch(const fifoWatch &) = delete;
    fifoWatch &operator=(const fifoWatch &) = delete;

    bool waited() const { return came; }

private:
    std::atomic<bool> stop{false};
    std::atomic<bool> came{false};
    std::thread watcher;
};

} // namespace plantedNames

#endif
