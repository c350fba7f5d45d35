#ifndef KESTROW_PRINT_FLOWPIECES_H
#define KESTROW_PRINT_FLOWPIECES_H

#include <QPair>
#include <QVector>

class QTextBlock;
class QTextDocument;

// Qt's text layout keeps its positions in 1/64 of a device unit in 32 bits:
// they reach 2^25 units, some 3 000 pages of a column at the printer's 1 200
// dpi. Past that a line is placed where the positions wrap, and the
// paginator draws it off the page: the rest of the flow is lost. A document
// whose layout could reach that far is laid out in pieces instead, each a
// document of its own that stays within reach, cut between the paragraphs
// and tables of its root frame, between the rows of a table there, within a
// row whose cells are taller than that (its cells' text goes on in a row of
// its own below), and within a paragraph that is. Rows that a cell spans stay
// in one piece; where they are laid out taller than a piece may be, the cell
// becomes a cell of its first row, its text above the rows it spanned, and
// they are cut as any others. The paginator prints the pieces one after the
// other as one flow; the parts of a table cut between pieces carry
// "continued" (all but the first) and "continues" (all but the last), so
// that it draws the table's rules once, around the whole.
namespace flowPieces {

// The height, in device units, that the bound of each piece's layout is
// kept within (less than the layout's reach, which a bound of a few
// per cent more still leaves room below).
extern double reach;

// The pieces of doc, readied for its page (trovHtmX::prepareDoc) and not
// yet laid out, each a new document of the same formats, laid out at its
// width on its paint device; empty where doc stays within reach, which
// is then as it was. A paragraph or row cut in two is cut in doc itself,
// which is no longer laid out.
QVector<QTextDocument *> split(QTextDocument *doc);

// Whether split cuts doc, readied as for split.
bool needed(const QTextDocument *doc);

// Whether block is an empty paragraph a cut left at a piece's start or end
// (Qt keeps one before and after each table), which prints nothing.
bool isEdge(const QTextBlock &block);

// Whether block goes on from the paragraph before it, of which a cut made
// it a part.
bool goesOn(const QTextBlock &block);

// Where block's first character stands in the document that the piece
// holding it was cut from: that document and the position there; block's
// own document and position where block is of no piece (or was made by
// the cut).
QPair<const QTextDocument *, int> origin(const QTextBlock &block);

} // namespace flowPieces

#endif
