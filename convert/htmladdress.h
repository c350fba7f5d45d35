#ifndef KESTROW_CONVERT_HTMLADDRESS_H
#define KESTROW_CONVERT_HTMLADDRESS_H

#include <QString>

// An address of a page (a link's href, a picture's src) as a browser's
// address parser reads it, for the filter of CIF text and the guard of
// finished pages, which must judge addresses alike. Written by hand: an
// expression matches nothing in a text that holds a surrogate without its
// other half, as CIF text may.
namespace htmlAddress {

// The value with tabs and line breaks dropped wherever they stand, and
// blanks and control characters dropped at both ends.
QString asRead(const QString &value);

// The scheme an address (as read) begins with, in lower case, or an empty
// text for an address relative to the page.
QString schemeOf(const QString &address);

// The path before its query or fragment, its percent escapes read and "\"
// taken as "/".
QString pathAsRead(const QString &path);

// Whether the address names one of the commands that the preprint pane
// runs when its link is clicked: a word ending in "Action", "toggleRef" or
// "zunaCifINFO", followed by its argument. Only the program's own markup
// carries those.
bool isPaneCommand(const QString &address);

} // namespace htmlAddress

#endif
