// The print's bounds of paragraphs and pictures, held on the document Qt's
// reader made of a page: its blocks are the paragraphs the layout lays out,
// wherever the page's tags ended one or did not.
#include "convert/markupbounds.h"

#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QVariant>
#include <QtNumeric>

#include <algorithm>

namespace
{

const QChar zeroWidthSpace(0x200B);

// Where a line may break to the layout, within a paragraph.
bool breaksLine(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == zeroWidthSpace;
}

// A change to the document, at its position before any change is made.
struct change {
    enum Kind {
        // A paragraph ends at the character there (a line break or a space),
        // which goes; the next begins after it.
        EndAt,
        // A paragraph begins with the character there.
        BeginAt,
        // A line may break before the character there (a zero-width space of
        // the format given).
        BreakBefore,
        // The picture there is set at the size given.
        Resize,
    };
    int position;
    Kind kind;
    QTextCharFormat format;
};

// A side of a picture as Qt's reader read it from the page: -1 where it is
// not given or is no number; "inf" larger than any room.
double givenSide(const QTextImageFormat &picture, QTextFormat::Property side)
{
    if (!picture.hasProperty(side))
        return -1;
    const double value = picture.doubleProperty(side);
    if (qIsNaN(value))
        return -1;
    return qIsInf(value) && value > 0 ? 1e18 : value;
}

// The size of the picture the document holds under the format's name, as
// the layout finds it (a built-in name as a resource address): its own
// size, in pixels of the reader's 1/96 inch; Qt's mark of a missing
// picture where it has none.
QSizeF ownSize(QTextDocument *doc, const QTextImageFormat &picture)
{
    QString name = picture.name();
    if (name.startsWith(QLatin1String(":/")))
        name.prepend(QLatin1String("qrc"));
    const QVariant data = doc->resource(QTextDocument::ImageResource, QUrl(name));
    QImage image;
    if (data.userType() == QMetaType::QImage)
        image = data.value<QImage>();
    else if (data.userType() == QMetaType::QPixmap)
        return QSizeF(data.value<QPixmap>().size()) / data.value<QPixmap>().devicePixelRatio();
    else if (data.userType() == QMetaType::QByteArray)
        image.loadFromData(data.toByteArray());
    if (image.isNull())
        return QSizeF(16, 16);
    return QSizeF(image.size()) / image.devicePixelRatio();
}

// The size a larger picture is set at within room, in its proportions as
// the layout would give them; an empty size where it fits. A side given
// sets the other in the picture's own proportions, as the layout does.
QSizeF sizeWithin(QTextDocument *doc, const QTextImageFormat &picture, const QSizeF &room)
{
    double width = givenSide(picture, QTextFormat::ImageWidth);
    double height = givenSide(picture, QTextFormat::ImageHeight);
    if (width < 0 || height < 0) {
        const QSizeF own = ownSize(doc, picture);
        if (width < 0 && height < 0) {
            width = own.width();
            height = own.height();
        } else if (width < 0) {
            width = own.height() > 0 ? height * own.width() / own.height() : own.width();
        } else {
            height = own.width() > 0 ? width * own.height() / own.width() : own.height();
        }
    }
    double scale = 1;
    if (width > 0 && room.width() > 0)
        scale = qMin(scale, room.width() / width);
    if (height > 0 && room.height() > 0)
        scale = qMin(scale, room.height() / height);
    if (scale >= 1)
        return QSizeF();
    // Both sides are set: a side the layout computes from the other would
    // be rounded from a side of a pixel or two.
    return QSizeF(qMax(1, int(qMax(0.0, width) * scale)), qMax(1, int(qMax(0.0, height) * scale)));
}

// The changes of one block, its counts as they go.
struct paragraphCount {
    int characters = 0;
    int lineBreaks = 0;
    int pictures = 0;
    int typeChanges = 0; // within the word
    bool inWord = false; // the last character was part of a word

    void restart() { *this = paragraphCount(); }
};

} // namespace

QString markupBounds::manyPicturesNote()
{
    return QStringLiteral("The print sets a paragraph of more than %1 pictures as several paragraphs.").arg(paragraphPictures);
}

bool markupBounds::forLayout(QTextDocument *doc, QStringList *notes, const QSizeF &pictureRoom)
{
    QVector<change> changes;
    bool longParagraphs = false, manyLineBreaks = false, richWords = false, manyPictures = false, largePictures = false;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        // The lines of a pre are not broken: nor is its text.
        const bool preformatted = block.blockFormat().nonBreakableLines();
        paragraphCount count;
        QTextCharFormat wordFormat = block.charFormat(); // of the last text, no picture's
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString text = fragment.text();
            const QTextCharFormat format = fragment.charFormat();
            const bool picture = format.isImageFormat();
            for (int k = 0; k < text.size(); ++k) {
                const int position = fragment.position() + k;
                const QChar c = text.at(k);
                if (c == QChar::LineSeparator) {
                    if (++count.lineBreaks > paragraphLineBreaks) {
                        changes.append({position, change::EndAt, QTextCharFormat()});
                        count.restart();
                        manyLineBreaks = true;
                    }
                    count.typeChanges = 0;
                    count.inWord = false;
                    continue;
                }
                if (picture && c == QChar::ObjectReplacementCharacter) {
                    if (++count.pictures > paragraphPictures) {
                        changes.append({position, change::BeginAt, QTextCharFormat()});
                        count.restart();
                        count.pictures = 1;
                        manyPictures = true;
                    }
                } else if (breaksLine(c)) {
                    count.typeChanges = 0;
                    count.inWord = false;
                    if (!preformatted && count.characters >= paragraphCharacters) {
                        changes.append({position, change::EndAt, QTextCharFormat()});
                        count.restart();
                        longParagraphs = true;
                        continue;
                    }
                    ++count.characters;
                    continue;
                } else if (!preformatted && count.characters >= 2 * paragraphCharacters && !c.isLowSurrogate()) {
                    changes.append({position, change::BeginAt, QTextCharFormat()});
                    count.restart();
                    longParagraphs = true;
                }
                // A change of type within a word: where the layout shapes
                // the word anew.
                if (k == 0 && count.inWord && ++count.typeChanges > wordTypeChanges) {
                    changes.append({position, change::BreakBefore, wordFormat});
                    count.typeChanges = 0;
                    richWords = true;
                }
                count.inWord = true;
                if (!picture) {
                    ++count.characters;
                    continue;
                }
                // Last of the changes at a position: the first made.
                const QSizeF size = sizeWithin(doc, format.toImageFormat(), pictureRoom);
                if (!size.isEmpty()) {
                    QTextImageFormat resized = format.toImageFormat();
                    resized.setWidth(size.width());
                    resized.setHeight(size.height());
                    changes.append({position, change::Resize, resized});
                    largePictures = true;
                }
            }
            if (!picture)
                wordFormat = format;
        }
    }
    if (changes.isEmpty())
        return false;

    // From the last to the first, so that each position is still the one
    // found. Undo would keep every change made.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (auto it = changes.crbegin(); it != changes.crend(); ++it) {
        cursor.setPosition(it->position);
        if (it->kind == change::Resize || it->kind == change::EndAt) {
            cursor.setPosition(it->position + 1, QTextCursor::KeepAnchor);
            if (it->kind == change::Resize) {
                cursor.setCharFormat(it->format);
                continue;
            }
            cursor.removeSelectedText();
        }
        if (it->kind == change::BreakBefore) {
            cursor.insertText(QString(zeroWidthSpace), it->format);
            continue;
        }
        // A paragraph of the same format, as a paragraph separator makes
        // one: the first part keeps the space above, the second the space
        // below.
        const QTextBlock block = cursor.block();
        QTextBlockFormat first = block.blockFormat();
        QTextBlockFormat second = first;
        first.setBottomMargin(0);
        second.setTopMargin(0);
        cursor.insertBlock(second, block.charFormat());
        QTextCursor(block).setBlockFormat(first);
    }
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(undo);

    if (longParagraphs)
        note(notes, QStringLiteral("The print sets a paragraph of more than %1 characters as several paragraphs, at word ends.")
                        .arg(paragraphCharacters));
    if (manyLineBreaks)
        note(notes, QStringLiteral("The print sets a paragraph of more than %1 line breaks as several paragraphs.")
                        .arg(paragraphLineBreaks));
    if (richWords)
        note(notes, QStringLiteral("The print lets a line break within a word of more than %1 changes of type.")
                        .arg(wordTypeChanges));
    if (manyPictures)
        note(notes, manyPicturesNote());
    if (largePictures)
        note(notes, QStringLiteral("The print sets a picture larger than the page at the page's size, in its proportions."));
    return true;
}
