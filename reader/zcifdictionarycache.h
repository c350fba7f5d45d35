#ifndef KESTROW_READER_ZCIFDICTIONARYCACHE_H
#define KESTROW_READER_ZCIFDICTIONARYCACHE_H

#include <QByteArray>
#include <QString>

// A store of what the program made of a dictionary file, so that reading a
// large dictionary (the macromolecular one takes the stream parser most of a
// second) is done once, not at every load. One cache file per dictionary
// and kind of use lives in the cache folder, which the program sets to a
// folder of the user's; while no folder is set nothing is kept.
//
// A cache answers only for the very bytes it was made from: it carries the
// dictionary's path, size, modification time and a hash of its content, the
// store's format and a hash of its own content, and any difference, a
// truncated or damaged file, or one of another format makes it count as
// absent. The caller then reads the dictionary itself and writes the cache
// anew. A cache that cannot be read or written costs nothing but the time.
namespace ZCifDictionaryCache {

// The folder for cache files; an empty text keeps no cache. It is made, in
// a parent that must exist, when the first cache is written. Process-wide,
// safe to call from any thread.
void setFolder(const QString &folder);
QString folder();
// The folder "cache" in the user's folder; no cache for an empty name.
void useUserFolder(const QString &userFolder);
// For the programs without a window (cifread, the batch jobs): the cache of
// the window's user folder when that folder exists, else the program's
// folder in the user's cache folder, made here, so that a fresh account has
// its cache from the first run on. No cache where neither can be had.
void useUserOrCacheFolder(const QString &userFolder);

// What a cache answers for: the dictionary file and the content that was
// read of it. Made when the dictionary is read (an empty stamp, costing
// nothing, while no folder is set), and kept while its content is in use,
// so that what is stored is stamped with what it was made from.
struct Stamp
{
    QString path; // canonical
    qint64 size = -1;
    qint64 modified = -1; // milliseconds since the epoch
    QByteArray hash;      // of the content read
    bool isEmpty() const { return path.isEmpty(); }
    bool operator==(const Stamp &other) const
    {
        return path == other.path && size == other.size && modified == other.modified && hash == other.hash;
    }
};
Stamp stampOf(const QString &path, const QByteArray &bytes);
// The stamp stampOf gives for the file's bytes without their carriage
// returns, made reading the file a piece at a time: a check whose
// definitions the cache holds needs no copy of a large dictionary, and
// making one costs more than the check. An empty stamp while no folder is
// set; false, with *error saying why, when the file cannot be read.
bool stampOfFile(const QString &path, Stamp *stamp, QString *error);

// The cached content of the given kind of use for the stamped dictionary;
// false when there is no cache that matches.
bool read(const QString &kind, const Stamp &source, QByteArray *content);
// Keeps content for the stamped dictionary; false when it could not be
// written (or no folder is set).
bool write(const QString &kind, const Stamp &source, const QByteArray &content);

// The cache file that holds the given kind of use of the dictionary at
// path (a name made of a hash, so that it always lies in the folder).
QString fileFor(const QString &kind, const QString &path);

} // namespace ZCifDictionaryCache

#endif
