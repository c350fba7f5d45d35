#ifndef KESTROW_TROVAUTHORS_TROVARTICLEFORMS_H
#define KESTROW_TROVAUTHORS_TROVARTICLEFORMS_H

#include <QList>
#include <QString>
#include <QStringList>

// The document's text in the forms the article's document type takes.
namespace trovArticleForms
{

// The converter's markup of a paragraph, a table cell or a footnote with its
// inline formats (b, i, u, sub, sup and coloured content) whole within each
// paragraph: one left open is closed at the paragraph's end, one closed
// without being opened is opened at its start (the coloured content, which
// has no colour then, is dropped), and one closed across another closes and
// opens that one again around its end. Inside an inline formula, whose text
// is TeX, they are left out; a formula, too, ends within its paragraph (an
// end without a start, or a start within one, is left out). Paragraphs are
// the runs between "p" tags; no other markup is changed.
QString balancedFormats(const QString &text);
// A footnote's text with its paragraphs whole, for its element holds text
// and paragraphs but no paragraph in a paragraph: a paragraph left open is
// closed where the next begins and at the end, an end of none goes.
QString closedParagraphs(const QString &text);

// The footnote texts of a paragraph's text (as
// trovHtmlDoc::normalizeAndGetElementClass attaches them, each a
// "<div class="fn" ...>" to its "</div><!-- fn -->"), taken out of *text
// in their order; their references stay. Empty when it has none.
QString takeFootnoteTexts(QString *text);
// The paragraph's text without its footnotes: their references and texts.
QString withoutFootnotes(const QString &text);
// The indexes in the footnote list of the footnotes whose texts the
// paragraph's text holds, in their order.
QList<int> attachedFootnotes(const QString &text);
// The paragraph's text for an element that holds no footnote but its text:
// each reference becomes " (" + its footnote's text, paragraphs joined by
// blanks, + ")", and the footnote texts attached to it go. *numbers gets
// the numbers of the footnotes so written, in order.
QString footnotesInParentheses(const QString &text, const QStringList &footnotes, QList<int> *numbers);

// The article without the characters that its document type refuses: the
// control characters but tab, line feed and carriage return, DEL, the C1
// controls, the noncharacters and surrogates that pair with nothing. What
// one parted stays apart: no "&" and name around it become a reference, no
// reference that it ended runs on, no "]]>" ends a marked section.
// *note then says which were left out; it is emptied when none was.
QString withoutRefusedCharacters(const QString &article, QString *note);

// The article in ASCII: every character beyond it (the entity names left
// it as itself) as its decimal character reference, a pair of surrogates as
// the one character they form. The article's SGML declaration reads the
// file byte by byte and takes bytes 0x80 to 0x9F for no characters, which
// the UTF-8 form of many characters holds; a reference names the character
// the same in any reading. *codes, when given, gets the code point of each
// character so written, once each, in the order first met.
QString withCharacterNumbers(const QString &article, QList<uint> *codes);
// Characters as the notes name them: the first ten as their code points
// and themselves in quotes ("U+03B1 "α""), then how many more.
QString namedCharacters(const QList<uint> &codes);
// What the user is told of the characters the article wrote by number.
QString characterNumbersNote(const QList<uint> &codes);

} // namespace trovArticleForms

#endif
