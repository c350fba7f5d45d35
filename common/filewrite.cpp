#include "common/filewrite.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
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

// The reason of the file's last failure, or otherwise where the file
// recorded none (a producer that gave up on its own).
QString reasonOf(const QFileDevice &file, const QString &otherwise)
{
    const QString text = file.errorString();
    return file.error() == QFileDevice::NoError || text.isEmpty() ? otherwise : text;
}

// Why writes into the file at handle stopped. A write that the disk cut
// short returns fewer bytes with no reason of its own (Qt then records
// none, or "Unknown error"); one more byte at the file's end meets the
// reason itself ("No space left on device", "File too large"). Only for a
// new file that is dropped afterwards. Empty when that byte is written.
QString reasonAtEnd(int handle)
{
    if (handle == -1 || ::lseek(handle, 0, SEEK_END) == -1)
        return QString();
    const char byte = 0;
    return ::write(handle, &byte, 1) == 1 ? QString() : systemReason(errno);
}

// The reason of a failed write into the new file.
QString writeFailure(QFileDevice &file, const QString &otherwise)
{
    const QString atEnd = reasonAtEnd(file.handle());
    return atEnd.isEmpty() ? reasonOf(file, otherwise) : atEnd;
}

// The file a name leads to: a link followed to its file, as far as links
// go, as QSaveFile follows it; the name itself where the links go round.
QString linkedFile(const QString &path)
{
    QFileInfo file(path);
    for (int depth = 0; depth < 128 && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? path : file.filePath();
}

// The permission bits that the process masks from the files it makes.
mode_t fileCreationMask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The owner of the file at path for the new file at handle: the
// superuser can give the file away; others keep at least its group where
// they belong to it, and otherwise the file becomes theirs, as a file they
// make.
void keepOwner(int handle, const QString &path)
{
    struct stat old {};
    struct stat now {};
    if (handle == -1 || ::stat(QFile::encodeName(path).constData(), &old) != 0 || ::fstat(handle, &now) != 0)
        return;
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid)
        return;
    if (::fchown(handle, old.st_uid, old.st_gid) != 0) {
        const int groupKept = ::fchown(handle, uid_t(-1), old.st_gid);
        Q_UNUSED(groupKept)
    }
}

bool writeAll(QIODevice *file, const QByteArray &content)
{
    return file->write(content) == content.size();
}

} // namespace

namespace fileWrite
{

QString open(QSaveFile *file, bool text)
{
    // QSaveFile writes into a new file beside the old one and renames it
    // over the old one at the commit; where the system allows, the new file
    // has no name until then, so a process killed half-way leaves nothing.
    if (!file->open(text ? QIODevice::WriteOnly | QIODevice::Text : QIODevice::WriteOnly))
        return reasonOf(*file, QStringLiteral("it cannot be opened for writing"));
    return QString();
}

QString finish(QSaveFile *file, const std::function<bool(QIODevice *)> &produce)
{
    // The commit writes out what the file still buffers (the last few kB,
    // or all of a small file), but a write that fails there goes unseen and
    // the empty or partial new file replaces the old one. So that flush
    // comes first, checked; then the sync, which shows what the disk itself
    // refuses only then (a quota, a network disk).
    if (!produce(file) || !file->flush()) {
        const QString why = writeFailure(*file, QStringLiteral("its content could not be made"));
        file->cancelWriting();
        return why;
    }
    if (file->handle() != -1 && ::fsync(file->handle()) != 0) {
        const QString why = systemReason(errno);
        file->cancelWriting();
        return why;
    }
    // QSaveFile gives the new file the old one's permissions; its owner too.
    keepOwner(file->handle(), linkedFile(file->fileName()));
    if (!file->commit())
        return reasonOf(*file, QStringLiteral("it cannot take the place of the file there"));
    return QString();
}

QString finish(QSaveFile *file, const QByteArray &content)
{
    return finish(file, [&content](QIODevice *device) { return writeAll(device, content); });
}

namespace
{

// A file of the program's own name, written as QSaveFile writes one but
// beside the name itself, not beside a file a link there leads to: the
// new file then takes the name's place, and a link found there is gone.
QString writtenUnderOwnName(const QString &path, const std::function<bool(QIODevice *)> &produce)
{
    QTemporaryFile file(besideTemplate(path, Named::ByProgram));
    if (!file.open())
        return reasonOf(file, QStringLiteral("it cannot be opened for writing"));
    if (!produce(&file) || !file.flush())
        return writeFailure(file, QStringLiteral("its content could not be made"));
    file.close();
    return replace(file.fileName(), path, Named::ByProgram);
}

QString writtenWhole(const QString &path, bool text, const std::function<bool(QIODevice *)> &produce, Named named)
{
    if (named == Named::ByProgram)
        return writtenUnderOwnName(path, produce);
    QSaveFile file(path);
    const QString failed = open(&file, text);
    return failed.isEmpty() ? finish(&file, produce) : failed;
}

} // namespace

QString produced(const QString &path, const std::function<bool(QIODevice *)> &produce, Named named)
{
    return writtenWhole(path, false, produce, named);
}

QString whole(const QString &path, const QByteArray &content, Named named)
{
    return writtenWhole(
        path, false, [&content](QIODevice *device) { return writeAll(device, content); }, named);
}

QString wholeText(const QString &path, const QString &text, Named named)
{
    // Encoded in one piece: a text stream would first copy the whole text
    // into a buffer of its own.
    const QByteArray content = text.toUtf8();
    return writtenWhole(
        path, true, [&content](QIODevice *device) { return writeAll(device, content); }, named);
}

QString image(const QString &path, const QImage &image, const char *format, int quality, Named named)
{
    // Encoded in memory first: the image writers write to their device as
    // they go, and a file they could not finish would be taken for a whole
    // picture.
    const QByteArray kind = format ? QByteArray(format) : QFileInfo(path).suffix().toLower().toLatin1();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, kind);
    writer.setQuality(quality);
    if (image.isNull() || !writer.write(image))
        return QStringLiteral("the picture cannot be written as %1: %2")
            .arg(QString::fromLatin1(kind), image.isNull() ? QStringLiteral("there is none") : writer.errorString());
    return whole(path, bytes, named);
}

QString copy(const QString &source, const QString &target, Named named)
{
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly))
        return from.errorString();
    const QByteArray content = from.readAll();
    if (from.error() != QFileDevice::NoError)
        return from.errorString();
    const QString failed = whole(target, content, named);
    if (failed.isEmpty())
        QFile::setPermissions(target, from.permissions());
    return failed;
}

QString unfinished(const QString &path, const QString &otherwise)
{
    const int handle = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const QString atEnd = reasonAtEnd(handle);
    const QString why = handle == -1 ? systemReason(errno) : atEnd;
    if (handle != -1)
        ::close(handle);
    return why.isEmpty() ? otherwise : why;
}

QString replace(const QString &finished, const QString &target, Named named)
{
    // As QSaveFile writes: through a link to its file, and the file keeps
    // its permissions and owner; a new one gets those of a file the
    // program makes. Under a name of the program's own, a link is not
    // followed: the rename puts the new file in the link's place, and only
    // a plain file there passes on its permissions and owner.
    const QString file = named == Named::ByUser ? linkedFile(target) : target;
    const QByteArray from = QFile::encodeName(finished);
    const QByteArray to = QFile::encodeName(file);
    const int handle = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (handle == -1)
        return systemReason(errno);
    struct stat old {};
    const int found = named == Named::ByUser ? ::stat(to.constData(), &old) : ::lstat(to.constData(), &old);
    if (found == 0 && (named == Named::ByUser || S_ISREG(old.st_mode))) {
        ::fchmod(handle, old.st_mode & 07777);
        keepOwner(handle, file);
    } else {
        ::fchmod(handle, 0666 & ~fileCreationMask());
    }
    // What the disk refuses only when it is synced (a quota, a network
    // disk) shows before the old file goes.
    const int synced = ::fsync(handle);
    const int syncError = errno;
    ::close(handle);
    if (synced != 0)
        return systemReason(syncError);
    // The system's rename replaces the target in one step; Qt's would
    // refuse an existing one, and removing it first would lose it when the
    // rename then fails.
    if (std::rename(from.constData(), to.constData()) == 0)
        return QString();
    if (errno != EXDEV)
        return systemReason(errno);
    // The link leads to another file system: the content is written there,
    // whole or not at all.
    QFile source(finished);
    if (!source.open(QIODevice::ReadOnly))
        return source.errorString();
    const QString failed = produced(
        file,
        [&source](QIODevice *device) {
            while (!source.atEnd()) {
                const QByteArray chunk = source.read(1 << 20);
                if (chunk.isEmpty() || !writeAll(device, chunk))
                    return false;
            }
            return true;
        },
        named);
    if (failed.isEmpty())
        source.remove();
    return failed;
}

QString besideTemplate(const QString &target, Named named)
{
    // Beside the file a link leads to, so that it can take its place; for
    // a name of the program's, beside the name.
    const QFileInfo info(named == Named::ByUser ? linkedFile(target) : target);
    return info.absolutePath() + QLatin1String("/.") + info.fileName() + QLatin1String(".XXXXXX");
}

} // namespace fileWrite
