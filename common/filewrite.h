#ifndef KESTROW_COMMON_FILEWRITE_H
#define KESTROW_COMMON_FILEWRITE_H

#include <QByteArray>
#include <QString>

#include <functional>

class QImage;
class QIODevice;
class QSaveFile;

// The one way the program writes a file: the CIF, its autosave copy, the
// exports, the batch outputs, the user's lists, the program's own data and
// the scratch files that other programs read. A file is written whole or
// not at all: the new content goes into a new file beside the old one (one
// without a name where the file system allows it, else the file's name
// followed by a dot and six random letters and digits), every write and
// the flush to the disk are checked, and only then does the new file take
// the old one's place, in one step. A full disk, a process killed half-way
// or a folder that cannot be written leaves the old file byte for byte as
// it was. A failed write leaves no part of the new one; a killed process
// leaves none where the new file had no name yet, and elsewhere one under
// that name, which no reader of the program's files takes for its own (the
// autosave copy, for one, is the CIF's name followed by ".tmp").
//
// Each function returns an empty text when the file is written, else the
// reason why not in the system's words ("No space left on device"), never
// empty; the caller says which file it was.
namespace fileWrite
{

// Whose name the file has. A name the user gave (the CIF saved, a file
// chosen in a dialog, an output named on the command line) leads through a
// link to the file it links to, as QSaveFile follows it. A name the program
// chose itself (a scratch file, the autosave copy, a fixed output name
// beside the CIF) may stand in a folder that somebody else filled (a
// received archive): a link found under it, a dangling one too, is replaced
// by a plain file and never written through; an existing plain file keeps
// its permissions and owner.
enum class Named { ByUser, ByProgram };

// The bytes as the file's whole content.
QString whole(const QString &path, const QByteArray &content, Named named = Named::ByUser);

// Text as UTF-8, the file opened in text mode.
QString wholeText(const QString &path, const QString &text, Named named = Named::ByUser);

// Content made while it is written, for a file too large to hold twice in
// memory: produce writes it into the device and returns false when it
// cannot go on (its writes failing, or input it cannot read).
QString produced(const QString &path, const std::function<bool(QIODevice *)> &produce, Named named = Named::ByUser);

// The same in two halves, for a writer that must know before it makes the
// content whether the file can be written at all (the content may take
// long to make, or be made on another thread): open opens the file for
// writing, in text mode when text is set; finish writes the content into
// it (or has produce write it) and puts it in place. The file is written
// only by finish: one opened and dropped leaves the old file as it was.
// QSaveFile follows links: for a name the user gave only.
QString open(QSaveFile *file, bool text = false);
QString finish(QSaveFile *file, const QByteArray &content);
QString finish(QSaveFile *file, const std::function<bool(QIODevice *)> &produce);

// The image in the format that the name's suffix says (or the one given).
QString image(const QString &path, const QImage &image, const char *format = nullptr, int quality = -1,
              Named named = Named::ByUser);

// A copy of the file at source, replacing target, with source's permissions.
QString copy(const QString &source, const QString &target, Named named = Named::ByUser);

// Puts finished, a whole file that another writer (the printer, an outside
// program) made beside target, in target's place in one step; target keeps
// its content when it cannot. A target that is a link is written through
// to its file (or, for a name of the program's, replaced), and an existing
// file keeps its permissions and owner.
QString replace(const QString &finished, const QString &target, Named named = Named::ByUser);

// Why another writer could not finish the new file at path (its writes were
// not checked here): the system's reason for one more byte at its end, or
// otherwise when that byte can be written.
QString unfinished(const QString &path, const QString &otherwise);

// The name pattern of such a file beside target (beside the file it links
// to, for a name the user gave), for QTemporaryFile: hidden and with six
// random characters, so that nothing that looks for files in the folder
// takes it for one of its own.
QString besideTemplate(const QString &target, Named named = Named::ByUser);

} // namespace fileWrite

#endif
