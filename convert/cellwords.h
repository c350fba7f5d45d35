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
// Read from the tags alone: bold and typewriter text have their fonts, the
// rest of the text elements (italics, sub- and superscripts, links) are read
// in the text's (no narrower than they print).
class cellWords
{
public:
    // pixelDpi: the resolution at which the layout reads a length in
    // pixels (markupBounds::layoutPixelDpi).
    explicit cellWords(int pixelDpi);

    // The widest word of the tokens from to to (not to) of page, in points;
    // -1 where the tags alone do not tell: a picture of no given width, a
    // font or style that may set another size or face, preformatted lines,
    // a table.
    double widest(const QString &page, const QVector<htmlTokens::Token> &tokens, int from, int to);

private:
    enum Face { Roman, Bold, Typewriter, Faces };
    double advance(QChar c, Face face);

    int pixelDpi;
    QImage device;
    QVector<QFontMetricsF> metrics;
    QHash<quint32, double> advances; // by face and character
};

#endif
