#ifndef KESTROW_COMMON_HTMLCONTENT_H
#define KESTROW_COMMON_HTMLCONTENT_H

#include <QString>

// What a piece of HTML shows a reader. The paper builders write a section
// with its heading and an empty paragraph (or a non-breaking space) where
// the CIF has no text for it, so that the editable page offers a place to
// write it; a printed paper leaves such a heading out.
namespace htmlContent
{

// Whether the HTML shows anything: a character that is not white space, a
// non-breaking or zero-width space or a soft hyphen (written as a character
// or a reference), or an image. Tags, comments and anchors without text
// show nothing.
bool showsContent(const QString &html);

} // namespace htmlContent

#endif
