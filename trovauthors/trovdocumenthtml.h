#ifndef KESTROW_TROVAUTHORS_TROVDOCUMENTHTML_H
#define KESTROW_TROVAUTHORS_TROVDOCUMENTHTML_H

#include <QString>
#include <QStringList>
#include <QStringView>

// The document's HTML as the converter's steps may read it. The steps after
// this one look for tags and comments by patterns and remove what they do
// not keep, so that a "<" of the text, or one of a value, would begin a tag
// again once a comment between it and a name went. The HTML is read here
// once, with the HTML5 tokenizer's rules (htmlTokens::readPage; the text of
// a script, a style and a title, which a browser does not show, left out),
// and written anew: its text with every "<" as "&lt;" and every "&" that begins no
// reference as "&amp;" (so that none begins one once a tag after it
// went), and each reference that a browser reads without its ";" (a legacy
// name, a numeric reference) as the characters it reads, and so each
// numeric one, with its ";" too, that a browser reads otherwise than as
// the character of its number (128 to 159 as Windows-1252 has them, 0 as
// U+FFFD); the tags of the elements the
// converter reads, each with only the attributes it reads, every value in
// double quotes with its brackets and quotes as references (and those
// numeric references as read); the comments of
// the reference manager's citations, read the same way inside; the tags of
// the blocks a browser lays out (isBlock) bare, a paragraph open before one
// ended there as a browser ends it; a blank where a list item or a line
// break ends and none stands, so that the words on either side stay words
// once their tags go; nothing else. A tag named with one of the converter's working names ("trov_",
// "xtrov_", "xcolor_") is text, as the document wrote it. The time is in
// proportion to the length of the HTML.
namespace trovDocumentHtml
{

QString converterMarkup(const QString &html);
// The same, and the text shown in the Symbol font as the characters that
// font shows (trovSymbolFont), the words of an element that a style lays
// out as a block parted at its bounds, as those of a list item; *notes
// gets a line that names the characters of such text that the font's
// table names none for, which stay as written.
QString converterMarkup(const QString &html, QStringList *notes);

// Where the markup of a conditional comment of the word processor stands in
// the comment's text: from after its condition ("[if gte vml 1]>") to its
// end ("<![endif]"), each where written; the whole text of any other
// comment.
void conditionalContent(QStringView data, int *from, int *to);

// Whether the converter's markup holds the element's tags as the bounds of
// a block: a division, the bibliography's control, and the others a
// browser lays out as blocks (a definition list and its parts, a
// quotation, a table's or a figure's caption, ...).
bool isBlock(const QString &name);

} // namespace trovDocumentHtml

#endif
