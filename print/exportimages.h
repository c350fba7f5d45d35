#ifndef KESTROW_PRINT_EXPORTIMAGES_H
#define KESTROW_PRINT_EXPORTIMAGES_H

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
// carry a file of the user's that the CIF pointed at.
namespace exportImages
{

// The page with every image element that shows one of paperImages naming a
// copy of it beside target (in target's folder, named after target's base
// name and the image's own name, which cannot leave that folder). Images
// that cannot be copied are named in failed and keep their source.
QString copiedBeside(const QString &html, const QString &target, const QStringList &paperImages,
                     QStringList *failed);

// The page with every image element that shows one of paperImages replaced
// by a marker that the RTF conversion passes on as text; pictures receives,
// for marker number i, the RTF picture group of that image. Call
// withPictures on the converted RTF.
QString markedForRtf(const QString &html, const QStringList &paperImages, QStringList *pictures);
// The converted RTF with each marker replaced by its picture.
QString withPictures(const QString &rtf, const QStringList &pictures);

} // namespace exportImages

#endif
