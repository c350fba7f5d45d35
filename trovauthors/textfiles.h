#ifndef KESTROW_TROVAUTHORS_TEXTFILES_H
#define KESTROW_TROVAUTHORS_TEXTFILES_H

#include <QString>
#include <QStringList>

// The helper's text files (author database, exchange file, pages, scripts)
// are written as UTF-8 and read as UTF-8. A file with bytes that are not
// UTF-8 among its UTF-8 characters keeps those characters, each such byte
// shows as U+FFFD; one without any UTF-8 beyond ASCII is an older file in
// an 8-bit encoding, read as Latin-1, so that none of its letters is lost.
// A NUL character, which no value of the files can hold, is left out.
namespace textFiles {

// The text of a file of the helper's own (its pages, its database, the
// exchange file of its resource folder); false in *ok (when given) when it
// cannot be read. What the reading changed is said in *changes, one
// sentence each, naming the line and the file. It is read as fileRead
// reads a file: never a FIFO or a device, never more than a list holds.
QString read(const QString &path, bool *ok = nullptr, QStringList *changes = nullptr);
// The same for a file the helper names itself in a folder somebody else
// filled (the document's): a link under its name is followed only inside
// that folder, and no more than limit bytes are read. *refused says why
// the file was not read (the file missing too), empty when it was.
QString read(const QString &path, const QString &folder, qint64 limit, QString *refused,
             QStringList *changes = nullptr);
// Writes text as the whole file (which keeps its old content when it cannot
// be written); false when it cannot, with the reason in *error when given.
// Every name is one the helper chose, beside a document it did not make:
// a link found there is replaced by a plain file, never written through.
bool write(const QString &path, const QString &text, QString *error = nullptr);

} // namespace textFiles

#endif
