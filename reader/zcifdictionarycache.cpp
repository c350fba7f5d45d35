#include "reader/zcifdictionarycache.h"

#include "common/filewrite.h"
#include "services/cifeditsettings.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

namespace {

// Bumped whenever what a cache holds, or the way the program makes it,
// changes: a cache of another format is never read.
constexpr qint32 format = 2;
const char magic[] = "KESTROW DICTIONARY CACHE\n";
constexpr int magicLength = sizeof(magic) - 1;

QMutex folderLock;
QString cacheFolder;

QByteArray hashOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// The hash of a dictionary's content that a stamp carries. Every start
// makes one for every dictionary loaded (5 MB for the macromolecular one),
// where a cryptographic hash cost more than the check of a large CIF: the
// content, fed in pieces of any size, is hashed in blocks of a fixed size
// with the library's fast 64-bit hash, chained, and the length added. That
// tells any edit of the file apart, one that also kept the size and the
// modification time to the millisecond included; a cache is no defence
// against someone who can write both it and the dictionary. The cache's
// own content keeps its cryptographic hash.
class ContentHash
{
public:
    ContentHash() { block.reserve(blockSize); }
    void add(const char *data, qint64 size)
    {
        length += size;
        while (size > 0) {
            const qint64 room = qMin<qint64>(size, blockSize - block.size());
            block.append(data, int(room));
            data += room;
            size -= room;
            if (block.size() == blockSize)
                hashBlock();
        }
    }
    QByteArray result()
    {
        if (!block.isEmpty())
            hashBlock();
        mix(quint64(length));
        QByteArray bytes(sizeof(state), Qt::Uninitialized);
        qToBigEndian(state, bytes.data());
        return bytes;
    }

private:
    static constexpr int blockSize = 1 << 16;
    void hashBlock()
    {
        mix(std::hash<std::string_view>()(std::string_view(block.constData(), size_t(block.size()))));
        block.clear();
    }
    void mix(quint64 value)
    {
        state = (state ^ value) * 0x9e3779b97f4a7c15ULL;
        state ^= state >> 29;
    }
    QByteArray block;
    quint64 state = 0x6b65737472617721ULL;
    qint64 length = 0;
};

QByteArray contentHashOf(const QByteArray &bytes)
{
    ContentHash hash;
    hash.add(bytes.constData(), bytes.size());
    return hash.result();
}

QString canonicalPath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

void ZCifDictionaryCache::setFolder(const QString &folder)
{
    QMutexLocker locked(&folderLock);
    cacheFolder = folder;
}

QString ZCifDictionaryCache::folder()
{
    QMutexLocker locked(&folderLock);
    return cacheFolder;
}

void ZCifDictionaryCache::useUserFolder(const QString &userFolder)
{
    setFolder(userFolder.isEmpty() ? QString() : QDir(userFolder).filePath(QStringLiteral("cache")));
}

void ZCifDictionaryCache::useUserOrCacheFolder(const QString &userFolder)
{
    if (!userFolder.isEmpty() && QFileInfo(userFolder).isDir()) {
        useUserFolder(userFolder);
        return;
    }
    // The main program's cache folder, whichever program of the package
    // asks, so that they all share one cache.
    const QString caches = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString own =
        caches.isEmpty()
            ? QString()
            : QDir(caches).filePath(QLatin1String(cifeditSettings::application) + QStringLiteral("/dictionaries"));
    setFolder(!own.isEmpty() && QDir().mkpath(own) ? own : QString());
}

ZCifDictionaryCache::Stamp ZCifDictionaryCache::stampOf(const QString &path, const QByteArray &bytes)
{
    if (folder().isEmpty())
        return Stamp();
    const QFileInfo info(path);
    return Stamp{canonicalPath(path), info.size(), info.lastModified().toMSecsSinceEpoch(), contentHashOf(bytes)};
}

bool ZCifDictionaryCache::stampOfFile(const QString &path, Stamp *stamp, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    *stamp = Stamp();
    if (folder().isEmpty())
        return true;
    ContentHash hash;
    // A piece small enough to stay in the processor's cache.
    QByteArray piece(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(piece.data(), piece.size());
        if (got < 0) {
            *error = file.errorString();
            return false;
        }
        if (got == 0)
            break;
        char *const start = piece.data();
        // Most dictionaries hold no carriage return: nothing to remove.
        const bool returns = std::memchr(start, '\r', size_t(got)) != nullptr;
        hash.add(start, returns ? std::remove(start, start + got, '\r') - start : got);
    }
    const QFileInfo info(path);
    *stamp = Stamp{canonicalPath(path), info.size(), info.lastModified().toMSecsSinceEpoch(), hash.result()};
    return true;
}

QString ZCifDictionaryCache::fileFor(const QString &kind, const QString &path)
{
    const QString where = folder();
    if (where.isEmpty())
        return QString();
    const QByteArray key = (kind + QLatin1Char('\n') + canonicalPath(path)).toUtf8();
    return QDir(where).filePath(QString::fromLatin1(hashOf(key).toHex()) + QStringLiteral(".cache"));
}

bool ZCifDictionaryCache::read(const QString &kind, const Stamp &source, QByteArray *content)
{
    if (source.isEmpty())
        return false;
    const QString name = fileFor(kind, source.path);
    if (name.isEmpty())
        return false;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stored = file.readAll();
    if (!stored.startsWith(QByteArray(magic, magicLength)))
        return false;
    QDataStream stream(stored.mid(magicLength));
    stream.setVersion(QDataStream::Qt_5_15);
    qint32 storedFormat = 0;
    QString qtVersion;
    QString storedKind;
    Stamp storedSource;
    QByteArray storedContent;
    QByteArray contentHash;
    stream >> storedFormat;
    if (stream.status() != QDataStream::Ok || storedFormat != format)
        return false;
    stream >> qtVersion >> storedKind >> storedSource.path >> storedSource.size >> storedSource.modified
        >> storedSource.hash >> storedContent >> contentHash;
    if (stream.status() != QDataStream::Ok || !stream.atEnd() || qtVersion != QLatin1String(QT_VERSION_STR)
        || storedKind != kind)
        return false;
    if (storedSource.path != source.path || storedSource.size != source.size
        || storedSource.modified != source.modified || storedSource.hash != source.hash
        || contentHash != hashOf(storedContent))
        return false;
    *content = storedContent;
    return true;
}

bool ZCifDictionaryCache::write(const QString &kind, const Stamp &source, const QByteArray &content)
{
    if (source.isEmpty())
        return false;
    const QString name = fileFor(kind, source.path);
    // The cache folder is made inside its parent, never the parent with it:
    // a user folder that was removed is not made again.
    const QString where = QFileInfo(name).path();
    if (name.isEmpty() || (!QFileInfo(where).isDir() && !QDir().mkdir(where)))
        return false;
    QByteArray stored(magic, magicLength);
    {
        QDataStream stream(&stored, QIODevice::WriteOnly | QIODevice::Append);
        stream.setVersion(QDataStream::Qt_5_15);
        stream << format << QStringLiteral(QT_VERSION_STR) << kind << source.path << source.size << source.modified
               << source.hash << content << hashOf(content);
    }
    // Whole or not at all, so that a reader never meets half a cache. One
    // that cannot be written is only made again the next time.
    return fileWrite::whole(name, stored).isEmpty();
}
