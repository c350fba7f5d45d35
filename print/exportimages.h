#ifndef KESTROW_PRINT_EXPORTIMAGES_H
#define KESTROW_PRINT_EXPORTIMAGES_H

#include "print/htmltortf.h"

#include <QString>
#include <QStringList>

// The images of an exported paper. The pages show the paper's figures and
// schemes from the working folder of the open CIF, which goes when the CIF
// is closed, so an export that only named them would lose them. An HTML
// export gets copies beside it and names those; an RTF export carries the
// pictures in itself.
//
// Only the paper's own image files are taken (paperImages, by path): a page
// can also show an image that CIF text names, and an export must never
// carry a file of the user's that the CIF pointed at, nor name an address
// of the CIF's for a word processor to fetch.
namespace exportImages
{

// The page with every image element that shows one of paperImages naming a
// copy of it beside target (in target's folder, named after target's base
// name and the image's own name, which cannot leave that folder). Images
// that cannot be copied are named in failed and keep their source. Every
// other image element whose source pagePicture::nameable refuses for the
// paper in paperFolder (one that leads out of it through a link, a path
// elsewhere) is left out.
QString copiedBeside(const QString &html, const QString &target, const QStringList &paperImages,
                     QStringList *failed, const QString &paperFolder);

// The page with every image element left out whose source
// pagePicture::nameable refuses for the paper in paperFolder, unless it is
// one of paperImages: a page that stands beside the paper names no picture
// that a link leads elsewhere from, nor one by a path outside the paper's
// and the program's folders.
QString nameablePicturesOnly(const QString &html, const QString &paperFolder,
                             const QStringList &paperImages = QStringList());

// How much of an RTF (bytes of its picture groups) the places of pictures
// after their first may take together.
constexpr int repeatedPicturesBudget = 1024 * 1024;
// How much of an RTF the picture groups of all its places may take.
constexpr int picturesBudget = 32 * 1024 * 1024;

// The RTF document of html (htmlToRtf::convert with option and source) in
// which every image element that shows one of paperImages (by its absolute
// path or file address) carries that image as a picture of its own: at its
// first place while all the pictures carried fit in picturesBudget, at a
// further place (of the same file, or of a file with the same picture)
// while those places also fit in repeatedPicturesBudget, else the place
// shows the image's name in brackets ("[object_7_tex]") and *note (when
// given) says so in one line, a sentence for each bound, for the log; *note
// is empty when every place carries its picture. Every other
// image is its alternative text, unless its caller built its address
// inside one of linkFolders (a linked picture field, htmlToRtf::convert).
QString rtf(const QString &html, const QString &option, htmlToRtf::Source source, const QStringList &paperImages,
            const QStringList &linkFolders = QStringList(), QString *note = nullptr);

} // namespace exportImages

#endif
