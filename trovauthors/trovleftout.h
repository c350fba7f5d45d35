#ifndef KESTROW_TROVAUTHORS_TROVLEFTOUT_H
#define KESTROW_TROVAUTHORS_TROVLEFTOUT_H

#include <QString>
#include <QStringList>

// What the article leaves out of the document, told in the notes in one
// form: "Left out of the article: " (or "of the chapter: "), what it is with
// the document's words that let the author find it, and a full stop. The
// words are quoted as the reader sees them; a character that text may not
// hold (a control character) stands as its code point in brackets,
// "[U+0001]", never as itself.
namespace trovLeftOut
{

// The note of one thing left out of the article, or of the chapter.
QString note(const QString &what, bool chapter);

// The words a reader sees in a piece of HTML, in order: its text as a
// browser reads it (references decoded), parted at blanks and at every tag
// but those of the inline elements (a format, a link, a span), which part
// no word. Nothing of a script or a style.
QStringList wordsOf(const QString &html);
// The first words of a piece of HTML as a note quotes them: a handful, in
// double quotes, "..." where more follow; empty when it has no words.
QString firstWords(const QString &html);

// The word processor's equations in its own equation markup and its text
// boxes, which it writes in comments that only it reads (each with a
// picture for other readers) and the article leaves out, as the notes name
// them, in the document's order: an equation with the words before and
// after it, a text box with its first words (one without words is not
// named). Only a document that holds such markup is read for them.
QStringList inDocument(const QString &html);

} // namespace trovLeftOut

#endif
