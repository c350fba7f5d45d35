#include "print/printdocument.h"

#include "common/folderfile.h"

#include <QDir>
#include <QImage>
#include <QSet>
#include <QTextFormat>
#include <QUrl>

namespace
{

// The mark that the text document shows for a missing picture. A picture
// that is there but holds no image would make the document try the name
// once more by itself, in the working folder.
QImage missingPicture()
{
    QImage mark(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
    if (mark.isNull()) {
        mark = QImage(1, 1, QImage::Format_ARGB32);
        mark.fill(Qt::transparent);
    }
    return mark;
}

} // namespace

printDocument::printDocument(const QString &folder, QObject *parent) : QTextDocument(parent), folder(folder) {}

bool printDocument::relativeName(const QUrl &name)
{
    return name.scheme().isEmpty() && !name.path().isEmpty() && !QDir::isAbsolutePath(name.path());
}

void printDocument::readPictures()
{
    QSet<QString> read;
    for (const QTextFormat &format : allFormats()) {
        if (!format.isImageFormat())
            continue;
        const QString name = format.toImageFormat().name();
        if (read.contains(name) || !relativeName(QUrl(name)))
            continue;
        read.insert(name);
        resource(ImageResource, QUrl(name));
    }
}

QVariant printDocument::loadResource(int type, const QUrl &name)
{
    if (type != ImageResource || !relativeName(name))
        return QTextDocument::loadResource(type, name);
    const QString file = folderFile::inside(folder, name.path(QUrl::FullyDecoded));
    QImage picture = file.isEmpty() ? QImage() : QImage(file);
    if (picture.isNull())
        picture = missingPicture();
    addResource(type, name, picture);
    return picture;
}
