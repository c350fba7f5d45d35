#ifndef KESTROW_PREPRINT_MMTABLECELLS_H
#define KESTROW_PREPRINT_MMTABLECELLS_H

#include <QString>

// The cells of the macromolecular tables as each kind of reader is to see
// them. The section builders leave in their cells what the author has to
// settle: author notes ("#KJZ: " + a text + "//#", beside or in place of a
// value the entry gives) and marker comments ("<!-- KJZ...-->"), and they
// show a value the entry does not give as an empty cell or a lookup's "?".
namespace mmTableCells
{

// The rows of the paper's tables (one or more tables, or their rows without
// table tags) as the journal prints them: a marker comment goes; an author
// note stays, as the author's copies show it, beside the entry's value or
// alone in a cell that holds no value (but for a count of 0, which stands
// for nothing there); a flagged outer-shell value is the value; a number
// the entry padded with zeros loses them; an unknown value in a row that
// has others is a dash, and a row without any value is left out, as is a
// heading row whose rows are all left out. The text between rows stays.
// Returns an empty text when no row is left.
//
// What production reads besides (kept): the marker comments for the page,
// which show nothing to its readers, where they stood; for the article's
// cells the author notes too, as the builders wrote them. A row left out
// leaves its comments in its place.
enum class Kept { Nothing, Comments, NotesAndComments };
QString forReaders(const QString &rows, Kept kept = Kept::Nothing);

// Every decimal number with five or more decimals written with trailing
// zeros (the fixed width the PDB pads its numbers to) without those zeros;
// one decimal is kept. "0.1850000" gives "0.185", "2.0000000" "2.0"; a
// number with four or fewer decimals stays as the entry wrote it.
QString unpadded(const QString &html);

// Every author note as the author's copies show it: its text underlined and
// bold, without the note's marks.
QString authorNotesShown(const QString &html);

} // namespace mmTableCells

#endif
