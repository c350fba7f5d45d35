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
// The same appended to out, without a copy of a text that needs no change.
void appendHtmlText(QString *out, const QString &text);

// An HTML attribute value in single or double quotes: as htmlText, the
// apostrophe as "&#39;", and line feeds and carriage returns as references
// so they survive as they are.
QString htmlAttribute(const QString &text);
// The text that htmlAttribute wrote (or toHtmlEscaped, in double quotes).
QString attributeText(const QString &attribute);

// Text inside an HTML comment ("<!-- " + htmlComment(text) + " -->", the
// blanks included): every hyphen that follows a hyphen written "&#45;", so
// the text holds no "--" and can neither end the comment ("-->", "--!>")
// nor make it ill-formed for an XML reader. A text without "--" stays as
// it is: the helper programs read block and data names from such comments,
// and pages and CIFs written before keep their form. commentText reads the
// comment's text back.
QString htmlComment(const QString &text);

// Text inside a comment of the SGML article ("<!-- " + sgmlComment(text) +
// " -->"), where "--" is the comment's delimiter: written as htmlComment
// writes it.
QString sgmlComment(const QString &text);

// The text that htmlComment or sgmlComment wrote: every "&#45;" that
// follows a hyphen is a hyphen again. (A text that itself held "-&#45;"
// reads back with "--" there; no CIF name holds it.)
QString commentText(const QString &comment);

// Text of the SGML article (element content) from text that is not
// article markup: as xmlText, "&", "<" and ">" as the entity references
// the article's document type defines, so a CIF text can neither open an
// element nor name an entity of its own; control characters, which the
// article's character set does not hold either, are left out.
QString sgmlText(const QString &text);

// An attribute value of the SGML article in double quotes: as sgmlText,
// and the double quote as "&quot;", so the value cannot end early.
QString sgmlAttribute(const QString &text);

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

// Whether a path made from CIF text stays inside the folder it is read
// from: it holds no ".." segment and no backslash. A relative name, one that
// stands for itself and not behind a folder of the caller's, must not begin
// with "/" or a scheme ("x:") either, and the same holds for it read as an
// address, percent-encoding undone.
bool staysInFolder(const QString &path, bool relative);

// Text quoted in a message for a person to read (a batch job's standard
// error, the log window, the status line, the helper's notes and its
// reference log): each control character (below U+0020 but tab and line
// feed, U+007F and U+0080 to U+009F) written as "\x" and its two hex digits
// in capitals ("\x1B"), so that no text of a CIF or a document can move a
// terminal's cursor, set its title or write its clipboard, and each
// bidirectional control (U+200E, U+200F, U+202A to U+202E and U+2066 to
// U+2069) as "\u" and its four ("\u202E"), so that none can show a name or
// a value reversed; the reader sees that it is there. Every other character
// stays as it is; a text that holds none of them comes back as it is,
// without a copy. A message already so written stays as it is.
QString messageText(const QString &text);

// The inside of a single-quoted Perl string literal: backslashes and
// apostrophes escaped, so the literal gives back the text and nothing
// ends it.
QString perlString(const QString &text);

} // namespace textEscape

#endif
