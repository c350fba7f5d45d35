#ifndef KESTROW_COMMON_TEXTFOLD_H
#define KESTROW_COMMON_TEXTFOLD_H

#include <QString>

// Folding of values for CIF text fields, shared by the item writer's
// cifStringF::spliteigthy and CifLoop::printLoop, which fold alike.
namespace textFold
{

// The value trimmed, with blanks before line ends removed, folded to lines of
// at most 80 characters and runs of empty lines shortened. A line that had to
// be broken inside a word, after punctuation or before "<" ends with a
// backslash, and the result then begins with a backslash line (the CIF
// line-folding convention). No line of the result begins with ";".
QString foldTextField(const QString &value);

// The breaks of the folding alone, on text already prepared: at line ends
// and white space within 80 characters, else a fold (a backslash and a line
// end) after the last punctuation or before the last "<" at or before
// markReach characters into the line, else inside the word after wordBreak
// characters; *folded tells whether any fold was made. Blanks that begin a
// line are dropped and runs of empty lines shortened.
QString breakLines(QString text, int markReach, int wordBreak, bool *folded);

// A blank before every ";" that would begin a line of a text field: such a
// line would close the field early and leave the rest of the value to be read
// as CIF, so the value loses no more than that one blank's difference.
QString protectLineStarts(const QString &text);

} // namespace textFold

#endif
