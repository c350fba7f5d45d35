#include "common/fileread.h"

#include "common/cifencoding.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A descriptor that closes itself.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ != -1)
            ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// The real path of what the descriptor has open, as the system names it.
QString realPathOf(int fd)
{
    char buffer[PATH_MAX + 1];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = ::readlink(link.constData(), buffer, PATH_MAX);
    return length <= 0 ? QString() : QFile::decodeName(QByteArray(buffer, int(length)));
}

QString sizeInWords(qint64 bytes)
{
    return bytes >= (qint64(1) << 20) ? QString::number(bytes >> 20) + QStringLiteral(" MB")
                                       : QString::number(bytes) + QStringLiteral(" bytes");
}

// Opens the plain file at path for reading, checked on what was opened:
// *fd is the open descriptor, or the reason why the file is not taken.
// The name is first opened as a place only (O_PATH), which opens no
// device and waits for no writer of a FIFO; only a plain file is then
// opened for reading, through that place, so it is the file checked.
QString openChecked(const QString &path, qint64 limit, const QString &folder, int *fd)
{
    *fd = -1;
    if (path.isEmpty())
        return QStringLiteral("no file is named");
    const QByteArray name = QFile::encodeName(path);
    Descriptor place(::open(name.constData(), O_PATH | O_CLOEXEC));
    if (place.get() == -1)
        return systemReason(errno);
    struct stat status {};
    if (::fstat(place.get(), &status) != 0)
        return systemReason(errno);
    if (!S_ISREG(status.st_mode))
        return S_ISDIR(status.st_mode) ? QStringLiteral("it is a folder, not a plain file")
                                       : QStringLiteral("it is not a plain file");
    if (!folder.isEmpty()) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        const QString real = realPathOf(place.get());
        const QString within = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        if (root.isEmpty() || real.isEmpty() || !real.startsWith(within))
            return QStringLiteral("it leads out of its folder");
    }
    if (status.st_size > limit)
        return QStringLiteral("it is larger than ") + sizeInWords(limit) +
               QStringLiteral(", more than such a file holds");
    const QByteArray reopen = "/proc/self/fd/" + QByteArray::number(place.get());
    Descriptor file(::open(reopen.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() == -1)
        return systemReason(errno);
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0)
        return systemReason(errno);
    if (!S_ISREG(opened.st_mode) || opened.st_dev != status.st_dev || opened.st_ino != status.st_ino)
        return QStringLiteral("it changed while it was opened");
    *fd = file.release();
    return QString();
}

} // namespace

namespace fileRead
{

QString whole(const QString &path, QByteArray *content, qint64 limit, const QString &folder)
{
    content->clear();
    int handle = -1;
    const QString refused = openChecked(path, limit, folder, &handle);
    if (!refused.isEmpty())
        return refused;
    Descriptor file(handle);
    // The size may grow while the file is read: never more than the bound.
    QByteArray read;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return systemReason(errno);
        }
        if (got == 0)
            break;
        if (read.size() + qint64(got) > limit)
            return QStringLiteral("it is larger than ") + sizeInWords(limit) +
                   QStringLiteral(", more than such a file holds");
        read.append(buffer, int(got));
    }
    *content = read;
    return QString();
}

QString text(const QString &path, QString *content, qint64 limit, const QString &folder)
{
    content->clear();
    QByteArray bytes;
    const QString refused = whole(path, &bytes, limit, folder);
    if (refused.isEmpty())
        *content = CifEncoding::decode(bytes);
    return refused;
}

QString open(QFile *file, const QString &path, qint64 limit, const QString &folder)
{
    int handle = -1;
    const QString refused = openChecked(path, limit, folder, &handle);
    if (!refused.isEmpty())
        return refused;
    if (!file->open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        return file->errorString().isEmpty() ? QStringLiteral("it cannot be opened") : file->errorString();
    }
    return QString();
}

bool isPlainFile(const QString &path, const QString &folder)
{
    int handle = -1;
    if (!openChecked(path, LLONG_MAX, folder, &handle).isEmpty())
        return false;
    ::close(handle);
    return true;
}

} // namespace fileRead
