#ifndef KESTROW_CONVERT_SAFEHTML_H
#define KESTROW_CONVERT_SAFEHTML_H

#include <QString>

// CIF text may carry a few HTML tags of its own into the preview, and the
// preview's HTML reaches web pages that hold the program's script bridge.
//
// Both filters read the HTML with the HTML5 tokenizer's rules
// (convert/htmltokens.h), as a browser reads it, and write every tag they
// keep anew from what was read: its name as written, the attributes the
// filter keeps with their values checked and written again as read, in
// double quotes, with no reference but "&amp;", "&quot;", "&lt;" and "&gt;",
// so that Qt's reader (the preprint pane, the print document) reads each
// value as HTML5 does (a plain word written without quotes stays so, an
// attribute without a value gets an empty one, and a value holding a
// carriage return is left out), an end tag bare. No
// other text of a tag passes: a tag, comment or declaration that is not
// kept, and one without its end, is shown as the characters written.
// Values are checked as a browser reads them: their character references
// decoded by the HTML5 parser, percent escapes and the escapes and
// comments of styles read. Every input takes time in proportion to its
// length.
namespace safeHtml {

// The row the conversion of CIF text writes for an author's "<tr>": a
// shaded one. Where such a row is shown as written, it is shown as the
// "<tr>" the author wrote.
constexpr char convertedRow[] = "<tr bgcolor=\"#e6e6e6\">";

// The preview's HTML with only the elements the preview is made of, and
// of their attributes those it has a use for: on the table elements
// (table, tr, td, colgroup, col) the layout of the program's own tables
// (widths, spans, cell padding and spacing, borders, alignment, background
// and class), a paragraph's class, a link's address, name, title and
// class, a picture's source, size, border, alignment, class and
// alternative text, a font's colour, face, size and style, a span's style
// and class; b, i, sub, sup, tt, pre and br bare. None that could run
// script: no event handler, no value that is a script address
// ("javascript:", "vbscript:", also written with character references or
// with white space inside). None that reaches outside the paper: a
// picture's source is a path inside the paper's folder (relative, no step
// up out of it), one of the program's own pictures under appFolder or, in
// the form equationPicture writes, the picture of an equation's marker,
// never an equation's picture that CIF text names; a link leads to the web (http, https), to
// mail or within the pages, never to a command of the preprint pane
// ("delSecAction 1"). Of a style only the declarations that set the look of
// text as the program's own markup does (colour, font, decoration,
// alignment), with no function but those of colours (so no address), no
// length beyond a large heading's (96 pixels) and no font larger than the
// text around it by a relative size, so that nesting never makes it grow;
// never the place, size or stacking of a box. Of several attributes of one
// name the first that is kept. Comments stay, written anew, but for those
// that Qt's reader takes for more (an empty one, whose end it does not
// find, and the ends of a pasted fragment) and those of the form of the
// markers that the print reads from the program's own markup (one that
// begins with "vexa", the mark of a two-column article). The tags are
// kept in the order written, open or closed as written: the check of the
// preview's pairs reports those that do not match.
QString withAllowedAttributes(const QString &html, const QString &appFolder);

// The picture of the marker of equation number, as the conversion of CIF
// text hands it to withAllowedAttributes: "<img src="texN://object_N_tex.png">"
// with a mark drawn afresh for this run inside its address, which no CIF
// text can write. Equations are placed by their markers, and CIF text that
// names an equation's picture loses the address: it could otherwise place
// one picture as often as it likes. withEquationPictures takes the marks out
// once the filter has run.
QString equationPicture(const QString &number);
QString withEquationPictures(const QString &html);

// HTML that a CIF holds as it is (the funding statement, which the funding
// form writes as spans) with only the markup of running text: span (its
// class and data-id), p (its class), br, b, i, sub and sup, their
// attributes checked as withAllowedAttributes checks them. Every other
// tag, comment, declaration or instruction is shown as the characters
// written, so nothing of it runs, fetches, embeds or lays anything over
// the page that shows it. An end tag ends the element it names with those
// opened inside it, an end of nothing open is left out, a paragraph ends
// where the next begins, and what the HTML leaves open is closed at its
// end, so that no markup of it reaches into the page around.
QString withTextMarkupOnly(const QString &html);

// The filter's rules of what a style of CIF text may carry, for the guard
// of finished pages, which judges a style by them: whether one declaration
// of a style, in lower case and without escapes or comments, sets the look
// of text alone (as withAllowedAttributes keeps it), and whether every
// length in a value is one of text (no more than a large heading, no unit
// of the window).
bool isTextDeclaration(const QString &declaration);
bool hasTextLengths(const QString &value);

} // namespace safeHtml

#endif
