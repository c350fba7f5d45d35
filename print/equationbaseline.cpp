#include "print/equationbaseline.h"

#include "print/ciftexengine.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>
#include <QVariant>

namespace
{

// The mark before an equation picture that makes its line deep enough: its
// format is the picture's, under this object type.
const int depthMark = QTextFormat::UserObject + 0x6952;

// The picture a picture's format names, as the document holds it.
QImage pictureOf(QTextDocument *doc, const QTextFormat &format)
{
    const QVariant resource = doc->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
    if (resource.userType() == QMetaType::QImage)
        return resource.value<QImage>();
    if (resource.userType() == QMetaType::QByteArray)
        return QImage::fromData(resource.toByteArray());
    return QImage();
}

// The picture's own format, also of the mark that stands for it.
QTextFormat pictureFormat(const QTextFormat &format)
{
    QTextFormat picture = format;
    picture.setObjectType(QTextFormat::ImageObject);
    picture.clearProperty(QTextFormat::TextVerticalAlignment);
    return picture;
}

// Whether the picture stands on the base line, as pictures do unless the
// page asks for another place; one it places otherwise stays there.
bool onBaseLine(const QTextFormat &format)
{
    const QTextCharFormat::VerticalAlignment alignment = format.toCharFormat().verticalAlignment();
    return alignment == QTextCharFormat::AlignNormal || alignment == QTextCharFormat::AlignBaseline;
}

} // namespace

equationBaseline::equationBaseline(QTextObjectInterface *pictures, QObject *parent)
    : QObject(parent), pictures(pictures)
{
}

void equationBaseline::place(QTextDocument *doc)
{
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    QTextObjectInterface *current = layout->handlerForObject(QTextFormat::ImageObject);
    if (!current)
        return;
    if (!dynamic_cast<equationBaseline *>(current)) {
        auto *handler = new equationBaseline(current, layout);
        layout->registerHandler(QTextFormat::ImageObject, handler);
        layout->registerHandler(depthMark, handler);
    }
    // The pictures first, the marks after, from the end: each mark moves
    // what follows it.
    QVector<int> marked;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat() || !onBaseLine(format) || CifTexEngine::depthOf(pictureOf(doc, format)) < 0)
                continue;
            for (int at = fragment.position(); at < fragment.position() + fragment.length(); ++at) {
                // A picture readied before, or cloned from one, has its mark.
                if (at > 0 && doc->characterAt(at - 1) == QChar::ObjectReplacementCharacter) {
                    QTextCursor before(doc);
                    before.setPosition(at);
                    if (before.charFormat().objectType() == depthMark)
                        continue;
                }
                marked.append(at);
            }
        }
    }
    if (marked.isEmpty())
        return;
    QTextCursor edit(doc);
    edit.beginEditBlock();
    for (int i = marked.size() - 1; i >= 0; --i) {
        QTextCursor at(doc);
        at.setPosition(marked.at(i));
        at.setPosition(marked.at(i) + 1, QTextCursor::KeepAnchor);
        QTextCharFormat mark = at.charFormat();
        mark.setObjectType(depthMark);
        // Only a centred object reaches below the base line.
        mark.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        at.setPosition(marked.at(i));
        at.insertText(QString(QChar::ObjectReplacementCharacter), mark);
    }
    edit.endEditBlock();
}

bool equationBaseline::measure(QTextDocument *doc, int position, const QTextFormat &format, QSizeF *size,
                               double *below) const
{
    if (format.objectType() != depthMark && !onBaseLine(format))
        return false;
    const QTextFormat picture = pictureFormat(format);
    const QImage image = pictureOf(doc, picture);
    const int depth = CifTexEngine::depthOf(image);
    if (depth < 0 || image.height() <= 0)
        return false;
    *size = pictures->intrinsicSize(doc, position, picture);
    *below = size->height() * depth / image.height();
    return true;
}

QSizeF equationBaseline::intrinsicSize(QTextDocument *doc, int position, const QTextFormat &format)
{
    QSizeF size;
    double below = 0;
    if (!measure(doc, position, format, &size, &below))
        return format.objectType() == depthMark ? QSizeF() : pictures->intrinsicSize(doc, position, format);
    if (format.objectType() == depthMark) {
        // The layout sets a centred object as far above its middle as below
        // it, the middle a quarter of the height of the small letters of the
        // object's format above the base line.
        const double middle = QFontMetrics(format.toCharFormat().font()).xHeight() / 4.0;
        return QSizeF(0, 2 * (below + middle));
    }
    // The part above the base line: the layout sets the box on it.
    return QSizeF(size.width(), size.height() - below);
}

void equationBaseline::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int position,
                                  const QTextFormat &format)
{
    if (format.objectType() == depthMark)
        return;
    QSizeF size;
    double below = 0;
    const QRectF box = measure(doc, position, format, &size, &below) ? QRectF(rect.topLeft(), size) : rect;
    // The document's own picture, as the layout draws it on other threads:
    // on the program's thread it would make a new pixmap of it for every
    // place it stands, and the PDF would hold the picture once for each.
    const QImage image = pictureOf(doc, pictureFormat(format));
    if (image.isNull()) {
        pictures->drawObject(painter, box, doc, position, format);
        return;
    }
    painter->drawImage(box, image, image.rect());
}
