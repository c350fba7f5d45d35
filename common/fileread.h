#ifndef KESTROW_COMMON_FILEREAD_H
#define KESTROW_COMMON_FILEREAD_H

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QFile;

// The one way the program reads a file that somebody else may have put in
// its way: a record of the production office or the submission beside a
// CIF, the author helper's exchange file and database, a picture beside the
// paper, the autosave copy offered back. Such a name may stand in a
// received archive, where a FIFO would hang a plain open for ever, a device
// would fill the memory and a link would lead anywhere. So a file is
// opened without blocking and without opening a device (nothing but its
// name is opened until it is known to be a plain file), checked on what was
// opened, never on its name again, and read no further than a bound fit for
// what such a file holds.
//
// Each function returns an empty text when the file is read, else the
// reason why not ("it is not a plain file"), never empty; the caller says
// which file it was.
namespace fileRead
{

// The bounds, each well above the largest such file a paper has:
// a record of a few lines (.production_info, .submission_info, {code}.kdi,
// a check copy's report),
constexpr qint64 recordLimit = qint64(4) << 20;
// a list of authors, addresses and funders (the exchange file, the author
// database and its master copy, a cache of derived text), an article's
// markup,
constexpr qint64 listLimit = qint64(64) << 20;
// a picture or figure of the paper,
constexpr qint64 pictureLimit = qint64(256) << 20;
// a CIF (the autosave copy offered back).
constexpr qint64 cifLimit = qint64(1) << 30;

// The whole content of the plain file at path, at most limit bytes (a
// larger file is not read). With a folder, the file is one of the
// folder's: a link is followed only when the real path of the file opened
// lies inside the folder's real path; without one (a name the user gave),
// links lead where they lead.
QString whole(const QString &path, QByteArray *content, qint64 limit, const QString &folder = QString());

// The same as text: UTF-8 where the bytes are valid UTF-8, else Latin-1,
// so that no byte is lost.
QString text(const QString &path, QString *content, qint64 limit, const QString &folder = QString());

// Opens file, read-only, on the plain file at path, checked as whole
// checks it, for a reader that takes a device (a picture's reader): what
// it reads is the file that was checked, even where the name is changed
// to lead elsewhere in the meantime. file must not be open.
QString open(QFile *file, const QString &path, qint64 limit, const QString &folder = QString());

// Whether path names a plain file that open would take, without reading it.
bool isPlainFile(const QString &path, const QString &folder = QString());

} // namespace fileRead

#endif
