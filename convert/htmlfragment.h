#ifndef KESTROW_CONVERT_HTMLFRAGMENT_H
#define KESTROW_CONVERT_HTMLFRAGMENT_H

// A piece of HTML as the HTML5 parser (gumbo) reads it inside a division
// of a page's body, as a browser reads the same text there: for what must
// be decoded as a browser decodes it (character references of values and
// of text), not for markup the program keeps.

#include <QByteArray>

#include <gumbo.h>

#include <functional>

namespace htmlFragment {

// Visits each node the parser makes of html at the fragment's top level, in
// order; the nodes live only during the call.
void eachTopNode(const QByteArray &html, const std::function<void(const GumboNode *)> &visit);

} // namespace htmlFragment

#endif
