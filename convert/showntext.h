#ifndef KESTROW_CONVERT_SHOWNTEXT_H
#define KESTROW_CONVERT_SHOWNTEXT_H

#include <QString>

// The text that a piece of HTML shows a reader, for the places of a page
// that hold text and no markup: an attribute the program writes from CIF
// text (a link's title in a contents list) takes these characters, never
// the converted HTML, whose kept tags carry quoted values that would end
// the attribute and begin others.
namespace shownText {

// The characters of the HTML's text as an HTML5 parser reads them: its
// references decoded, its tags, comments and declarations left out. Time
// in proportion to the length.
QString of(const QString &html);

// The same written as an attribute value (textEscape::htmlAttribute).
QString asAttribute(const QString &html);

} // namespace shownText

#endif
