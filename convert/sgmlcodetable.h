#ifndef KESTROW_CONVERT_SGMLCODETABLE_H
#define KESTROW_CONVERT_SGMLCODETABLE_H

#include <QString>

// The CIF markup codes as entity names of the article markup, in the two
// runs that the CIF-to-article conversion applies at two places of its
// sequence. Each row is a literal, case-sensitive replacement of every
// occurrence, the rows one after another in the order given.
namespace sgmlCodeTable
{

// Comparison signs, bonds and the double-backslash symbol codes ("\\db",
// "\\times", ...). A bond or "\\sim" takes one blank after it along.
void applySymbols(QString *text);

// Plus-minus signs, accented and special letters, Greek letters, dashes and
// the ellipsis, two dotted letters, lone accent marks and last a caron code
// that no letter took, which is escaped again. The caller hides every
// double backslash first, so that these single-backslash codes never match
// inside a double-backslash code.
void applyLetters(QString *text);

} // namespace sgmlCodeTable

#endif
