/*
 * Looks up the pictures that the document's text names ahead of time and keeps each result as a
 * resource of the document.
 */
#include "print/printdocument.h"

#include "common/pagepicture.h"
#include "common/pagestylesheet.h"

#include <QImage>
#include <QSet>
#include <QTextFormat>
#include <QUrl>

printDocument::printDocument(const QString &folder, QObject *parent) : QTextDocument(parent), folder(folder) {}

void printDocument::readPictures()
{
    // Two formats can name one picture, such as one shown in two sizes; the set asks for it once.
    QSet<QString> read;
    for (const QTextFormat &format : allFormats()) {
        if (!format.isImageFormat())
            continue;
        const QString name = format.toImageFormat().name();
        if (read.contains(name))
            continue;
        read.insert(name);
        // The answer is dropped: the call matters for loadResource, which stores the picture.
        resource(ImageResource, QUrl(name));
    }
}

QVariant printDocument::loadResource(int type, const QUrl &name)
{
    // Every resource is answered here: Qt's own loader would open the name
    // in the working folder.
    if (type == StyleSheetResource)
        return pageStyleSheet::read(name);
    if (type != ImageResource)
        return QVariant();
    QImage picture = pagePicture::read(name, folder);
    if (picture.isNull())
        picture = pagePicture::missingMark();
    addResource(type, name, picture);
    return picture;
}
