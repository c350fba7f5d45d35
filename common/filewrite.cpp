#include "common/filewrite.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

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
        const QString why = reasonOf(*file, QStringLiteral("its content could not be made"));
        file->cancelWriting();
        return why;
    }
    if (file->handle() != -1 && ::fsync(file->handle()) != 0) {
        const QString why = systemReason(errno);
        file->cancelWriting();
        return why;
    }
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

QString writtenWhole(const QString &path, bool text, const std::function<bool(QIODevice *)> &produce)
{
    QSaveFile file(path);
    const QString failed = open(&file, text);
    return failed.isEmpty() ? finish(&file, produce) : failed;
}

} // namespace

QString produced(const QString &path, const std::function<bool(QIODevice *)> &produce)
{
    return writtenWhole(path, false, produce);
}

QString whole(const QString &path, const QByteArray &content)
{
    return writtenWhole(path, false, [&content](QIODevice *device) { return writeAll(device, content); });
}

QString wholeText(const QString &path, const QString &text)
{
    // Encoded in one piece: a text stream would first copy the whole text
    // into a buffer of its own.
    const QByteArray content = text.toUtf8();
    return writtenWhole(path, true, [&content](QIODevice *device) { return writeAll(device, content); });
}

QString image(const QString &path, const QImage &image, const char *format, int quality)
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
    return whole(path, bytes);
}

QString copy(const QString &source, const QString &target)
{
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly))
        return from.errorString();
    const QByteArray content = from.readAll();
    if (from.error() != QFileDevice::NoError)
        return from.errorString();
    const QString failed = whole(target, content);
    if (failed.isEmpty())
        QFile::setPermissions(target, from.permissions());
    return failed;
}

QString replace(const QString &finished, const QString &target)
{
    // The system's rename replaces the target in one step; Qt's would
    // refuse an existing one, and removing it first would lose it when the
    // rename then fails.
    if (std::rename(QFile::encodeName(finished).constData(), QFile::encodeName(target).constData()) != 0)
        return systemReason(errno);
    return QString();
}

QString besideTemplate(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QLatin1String("/.") + info.fileName() + QLatin1String(".XXXXXX");
}

} // namespace fileWrite
