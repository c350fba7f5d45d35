#ifndef KESTROW_PRINT_FLOWPIECES_H
#define KESTROW_PRINT_FLOWPIECES_H

#include <QPair>
#include <QVector>

#include <functional>

class QTextBlock;
class QTextDocument;
class QTextTable;

// Qt's text layout keeps its positions in 1/64 of a device unit in 32 bits:
// they reach 2^25 units, some 3 000 pages of a column at the printer's 1 200
// dpi. Past that a line is placed where the positions wrap, and the
// paginator draws it off the page: the rest of the flow is lost. A document
// whose layout could reach that far is laid out in pieces instead, each a
// document of its own that stays within reach, cut between the paragraphs
// and tables of its root frame, between the rows of a table there, within a
// row whose cells are taller than that (its cells' text goes on in a row of
// its own below), and within a paragraph that is. Rows that a cell spans
// stay in one piece, wherever the flow is cut; where they are laid out
// taller than a piece may be, the cell becomes a cell of its first row, its
// text above the rows it spanned, and they are cut as any others. The rows
// of a table that the layout's own draw paints, as the layout places them,
// stay within a lower reach, 2^23 units, below which Qt's text draw paints
// nothing: the pieces are cut again before such a row, never between rows
// that a cell spans. The paginator prints the pieces one after the other as
// one flow; the parts of a table cut between pieces carry "continued" (all
// but the first) and "continues" (all but the last), so that it draws the
// table's rules once, around the whole.
namespace flowPieces {

// The height, in device units, that the bound of each piece's layout is
// kept within (less than the layout's reach, which a bound of a few
// per cent more still leaves room below).
extern double reach;

// Whether the layout's own draw paints a table, laid out for its page,
// rather than the paginator its cells' lines one by one (which it can at
// any height): a table of cells that span columns or have a background.
using PaintedWhole = std::function<bool(QTextTable *)>;

// The pieces of doc, readied and laid out for its page
// (trovHtmX::prepareDoc), each a new document of the same formats, laid
// out at its width on its paint device; empty where doc stays within
// reach, which is then as it was. A paragraph or row cut in two is cut in
// doc itself, which is no longer laid out. A doc readied but not laid out,
// as prepareDoc leaves one that cutsWhole, is given width: it is cut
// without a layout of its own, or laid out at width where it is not cut.
QVector<QTextDocument *> split(QTextDocument *doc, const PaintedWhole &paintedWhole, double width = -1);

// Whether split cuts doc, readied but not yet laid out, at width by the
// bounds of its height alone: a layout of the whole of it would be
// thrown away (a layout of a tall table takes as long as its pieces').
bool cutsWhole(const QTextDocument *doc, double width);

// Whether split cuts doc, readied and laid out as for split.
bool needed(const QTextDocument *doc, const PaintedWhole &paintedWhole);

// Qt measures the widths of a table's columns by laying out each cell
// without a width limit on a page of 2^23 device units, where its work
// never ends once a line reaches past it. Cuts each row of a table of
// doc's root frame whose cells' lines (one to each line break and
// paragraph) could reach that far into rows below, as split cuts a row,
// before doc is laid out at width; rows that a cell spans are never cut
// apart: where one of them could reach that far, the cell becomes a cell
// of their first row first, its text above the rows it spanned. Only a
// document that needs the tall page can hold such a cell
// (tallLayout::needsTallPage).
void cutCellsOfManyLines(QTextDocument *doc, double width);

// Whether block is an empty paragraph a cut left at a piece's start or end
// (Qt keeps one before and after each table), which prints nothing.
bool isEdge(const QTextBlock &block);

// Whether block goes on from the paragraph before it, of which a cut made
// it a part.
bool goesOn(const QTextBlock &block);

// Where block's first character stands in the document that the piece
// holding it was cut from (that of the first piece, for a piece cut from a
// piece): that document and the position there; block's
// own document and position where block is of no piece (or was made by
// the cut).
QPair<const QTextDocument *, int> origin(const QTextBlock &block);

} // namespace flowPieces

#endif
