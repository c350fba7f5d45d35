#ifndef KESTROW_COMMON_TEXTESCAPE_H
#define KESTROW_COMMON_TEXTESCAPE_H

#include <QString>

// One escaping function for each place where text from a CIF (labels, block
// names, operations, details, author names) meets a page, a script, a link,
// an XML file or a path. A CIF may hold any of these characters legally, and
// the pages that show them can call the program through their script bridge,
// so a value must never be able to close the place it is written into.
//
// Each function turns the text into the form its place reads back as the
// same text; none of them knows about CIF markup, which the callers convert
// before or after as they need.
namespace textEscape
{

// HTML element content: "&", "<", ">" and the double quote as references,
// so the result is also safe in a double-quoted attribute.
QString htmlText(const QString &text);

// An HTML attribute value in single or double quotes: as htmlText, the
// apostrophe as "&#39;", and line feeds and carriage returns as references
// so they survive as they are.
QString htmlAttribute(const QString &text);

// Text inside an HTML comment ("<!-- " + htmlComment(text) + " -->"): as
// htmlText, and every "--" broken up by a reference, so nothing can end the
// comment or open another. Turned into page text later, it shows the text.
QString htmlComment(const QString &text);

// The inside of a double-quoted script string literal: backslashes, double
// quotes, line breaks (line feed, carriage return, the line and paragraph
// separators) escaped, "</" written "<\/" and "<!--" written "<\!--", so
// the literal gives back the text and nothing ends the page's script element.
QString scriptString(const QString &text);

// XML element content: "&", "<" and ">" as references; characters XML does
// not allow (most control characters) are left out.
QString xmlText(const QString &text);

// An XML attribute value in single or double quotes: as xmlText, both quotes
// and the white space that attribute reading would turn into blanks as
// references.
QString xmlAttribute(const QString &text);

// One value of a URL query (or a path segment): its UTF-8 bytes percent-encoded,
// all but letters, digits, "-", ".", "_", "~" and the characters of kept
// (which must not include "&", "=", "#", "+", "%" or a quote).
QString urlQueryValue(const QString &text, const QByteArray &kept = QByteArray());

// A file name made from CIF text that stays inside the folder it is joined
// to: path separators and control characters become "_", and the names
// "", "." and ".." become "_".
QString pathComponent(const QString &text);

// The inside of a single-quoted Perl string literal: backslashes and
// apostrophes escaped, so the literal gives back the text and nothing
// ends it.
QString perlString(const QString &text);

} // namespace textEscape

#endif
