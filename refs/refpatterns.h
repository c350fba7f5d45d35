#ifndef KESTROW_REFS_REFPATTERNS_H
#define KESTROW_REFS_REFPATTERNS_H

#include <QString>

// Pattern pieces shared by the reference classes.
namespace refpatterns
{

// A CIF accent code inside a name: a backslash and one of thirteen
// characters. Names may carry one before any letter. The macro lets
// patterns written as one literal include it.
#define KESTROW_REF_ACCENT "\\\\[`'^%\\(\\)<>,\\.\"/;]"
inline constexpr char accentCode[] = KESTROW_REF_ACCENT;

// The text made literal inside a pattern: the backslash doubled first, then
// "?", ".", "^", "(", ")", "[", "]", "{", "}", "*" and "+" each preceded by a
// backslash, and with optional also followed by "?" (an optional literal).
// Other characters, "|" and "$" among them, pass unchanged.
QString escaped(QString text, bool optional = false);

} // namespace refpatterns

#endif
