#ifndef KESTROW_PRINT_LONGWORDS_H
#define KESTROW_PRINT_LONGWORDS_H

class QTextDocument;

// A word (text between two places a line may break) wider than its column
// is broken by Qt's layout between any two of its characters, but only
// after it looked for the word's end from each line it starts: a word of
// a table cell in a column a character wide, as a column of 1 % is, takes
// the square of its length (50 000 letters some seven seconds for each
// layout of its table). A word cut into runs of formats takes far longer
// still, for each run it looks at again. A word of a table's cell wider
// than its column could be (a column of a share of the table's width no
// wider than that share or the widest character of its cells) gets a
// zero-width space between its characters from the point where its first
// part is already wider than that: Qt's layout then sets the same lines
// (it starts the word on a line of its own, as it does a word it must
// break, and fills each line to its end), in time in proportion to the
// word. In a column that may be as narrow as its widest character, a
// paragraph of characters of about that width gets such a space between
// every two characters of its words: after a line wider than the column
// (an em dash whose glyph reaches past its advance), Qt's layout breaks
// the paragraph's further lines at word boundaries only.
namespace longWords {

// Readies doc, before its layout at width, as above. A document readied
// before keeps its words as they are.
void breakInCells(QTextDocument *doc, double width);

} // namespace longWords

#endif
