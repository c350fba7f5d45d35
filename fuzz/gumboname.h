#ifndef KESTROW_FUZZ_GUMBONAME_H
#define KESTROW_FUZZ_GUMBONAME_H

// The name of an element that the HTML5 parser read, in lower case: its
// tag's, or, for a tag the parser does not know, the name as written.

#include <QString>

#include <gumbo.h>

inline QString gumboName(const GumboElement &element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromLatin1(gumbo_normalized_tagname(element.tag));
    GumboStringPiece name = element.original_tag;
    gumbo_tag_from_original_text(&name);
    return QString::fromUtf8(name.data, int(name.length)).toLower();
}

#endif
