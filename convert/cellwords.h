#ifndef KESTROW_CONVERT_CELLWORDS_H
#define KESTROW_CONVERT_CELLWORDS_H

#include "convert/htmltokens.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QString>
#include <QVector>

// How wide the widest word of a table cell's HTML is printed, as the print's
// bound of long words measures a word (longwords.h): the advances of its
// characters in its font, on a device of the printer's resolution, the
// print's text being 10 point Times New Roman. A word runs up to a blank,
// a line or paragraph break or a zero-width space (other places where the
// layout may break a line are not looked for, so a word is read no
// narrower than it prints); a picture of a given width stands in its word.
// Read from the tags alone: bold and typewriter text have their fonts, text
// in a font or a styled span the font that Qt's reader (as the print reads
// the page) makes of the tags around it, the rest of the text elements
// (italics, sub- and superscripts, links) are read in the text's (no
// narrower than they print). A tag itself has no width.
class cellWords
{
public:
    // pixelDpi: the resolution at which the layout reads a length in
    // pixels (markupBounds::layoutPixelDpi).
    explicit cellWords(int pixelDpi);

    // The widest word of the tokens from to to (not to) of page, in points;
    // -1 where the tags alone do not tell: a picture of no given width,
    // preformatted lines, a table, or more fonts of their own than a page
    // of a paper holds (fontsRead).
    double widest(const QString &page, const QVector<htmlTokens::Token> &tokens, int from, int to);

    // The fonts of their own (tags of fonts and styled spans around a
    // text, as written) read at most.
    static constexpr int fontsRead = 256;

private:
    enum Face { Roman, Bold, Typewriter, Faces };
    double advance(QChar c, int face);
    // The face of the text within the tags open (as written, outermost
    // first); -1 once fontsRead fonts of their own have been read.
    int faceWithin(const QString &open);

    int pixelDpi;
    QImage device;
    QVector<QFontMetricsF> metrics; // by face: Roman, Bold, Typewriter, then those of tags
    QHash<QString, int> faces;      // of the tags open
    QHash<quint64, double> advances; // by face and character
};

#endif
