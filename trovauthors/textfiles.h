#ifndef KESTROW_TROVAUTHORS_TEXTFILES_H
#define KESTROW_TROVAUTHORS_TEXTFILES_H

#include <QString>

// The helper's text files (author database, exchange file, pages, scripts)
// are written as UTF-8 and read as UTF-8, or as Latin-1 when the bytes are
// not valid UTF-8, so that no byte of an older file is lost.
namespace textFiles {

// The file's text; false in *ok (when given) when it does not open.
QString read(const QString &path, bool *ok = nullptr);
// Writes text as the whole file (which keeps its old content when it cannot
// be written); false when it cannot, with the reason in *error when given.
bool write(const QString &path, const QString &text, QString *error = nullptr);

} // namespace textFiles

#endif
