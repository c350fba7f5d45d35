#ifndef KESTROW_COMMON_PAGEPICTURE_H
#define KESTROW_COMMON_PAGEPICTURE_H

#include <QImage>
#include <QString>

class QUrl;

// The pictures of a page built from CIF text: the preprint pane, the print
// document and its clones, the exports that carry or name pictures. CIF
// text can name any file, by a relative or an absolute name or a file
// address; a page takes a picture only from where the paper's pictures and
// the program's own lie:
// - a relative name: a file of the paper's folder;
// - an absolute name or a file address: a file of the paper's folder, of
//   the program's folder (its symbols and icons) or of the user folder
//   (the pictures the program places there itself: the figures' copies,
//   the equations, the viewer's renderings);
// - a built-in picture (":/...", "qrc:/...");
// - an equation the program rendered ("tex7://object_7_tex.png", from the
//   folders of its search path).
// Every file is read through fileRead: opened without opening a device or
// waiting for the writer of a FIFO, a plain file checked on what was
// opened (so a name changed to lead elsewhere meanwhile reads nothing
// else), its real path inside one of those folders, no larger than
// fileRead::pictureLimit. Anything else is no picture of the page.
namespace pagePicture
{

// The user folder; until it is set (and when it is empty) none.
void setUserFolder(const QString &folder);
QString userFolder();

// The picture that name names on a page of the paper in paperFolder (empty:
// no paper, and no relative name is read); a null image when there is none
// or it is refused, with the reason in *refused.
QImage read(const QUrl &name, const QString &paperFolder, QString *refused = nullptr);

// A picture the program found itself in folder (a figure beside the CIF,
// an image it made): read only while its real path stays inside folder.
QImage inFolder(const QString &path, const QString &folder, QString *refused = nullptr);

// The local path that a page's name of a file gives, relative or absolute;
// "" for none (an address of another scheme).
QString localPath(const QUrl &name);

// The mark a page shows for a picture that is missing or refused.
QImage missingMark();

// Whether an output that stands beside the paper in paperFolder (an HTML
// page, an RTF that links its pictures) may name the picture source, as an
// image element has it: a local name (relative, absolute or a file address)
// only when no link on its way leads out of the folders read takes it from
// (the part of it that exists lies there by its real path; a file not
// there yet is named as the paper names it). Addresses of other schemes
// are no files of this machine and are not judged here.
bool nameable(const QString &source, const QString &paperFolder);

} // namespace pagePicture

#endif
