#ifndef KESTROW_CONVERT_SAFEHTML_H
#define KESTROW_CONVERT_SAFEHTML_H

#include <QString>

// CIF text may carry a few HTML tags of its own into the preview, and the
// preview's HTML reaches web pages that hold the program's script bridge.
namespace safeHtml {

// The HTML with only the attributes a preview may carry in its start tags.
// None that could run script: event handlers (names beginning "on") and
// values that are script addresses ("javascript:", "vbscript:", also when
// written with character references or with white space inside). On the
// elements a CIF text may write only those the preview has a use for: on
// the table elements (table, tr, td, colgroup, col) the layout of the
// program's own tables (widths, spans, cell padding and spacing, borders,
// alignment, background and class), a paragraph's class, a link's
// address, name, title and class, a picture's source, size, border,
// alignment, class and alternative text, a font's colour, face, size and
// style. Nor any that reaches outside the paper: a picture's source is a
// path inside the paper's folder (relative, no step up out of it), one of
// the program's own pictures under appFolder or an equation the program
// rendered; a link leads to the web (http, https), to mail or within the
// pages; a style uses no function but those of colours, so it names no
// address, and sets only the look of text as the program's own markup
// does (colour, font, decoration, alignment; no length beyond a large
// heading's), never the place, size or stacking of a box. Values are read as a browser reads them (character references,
// percent escapes, the escapes and comments of styles). Tags are read as a browser reads them: quoted values may hold
// ">", "/" separates attributes, comments are skipped up to where a
// browser ends them ("<!-->" and "--!>" included); a comment without an
// end is shown as text, so that it hides nothing of the page around this
// HTML. Everything else stays
// as it is.
QString withAllowedAttributes(const QString &html, const QString &appFolder);

// HTML that a CIF holds as it is (the funding statement, which the funding
// form writes as spans) with only the markup of running text: span (its
// class and data-id), p (its class), br, b, i, sub and sup, their start
// tags read as withAllowedAttributes reads them. Every other tag, end tag,
// comment, declaration or instruction, and a tag without its ">", is shown
// as the characters written; so nothing of it runs, fetches, embeds or
// lays anything over the page that shows it.
QString withTextMarkupOnly(const QString &html);

} // namespace safeHtml

#endif
