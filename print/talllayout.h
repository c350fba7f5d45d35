#ifndef KESTROW_PRINT_TALLLAYOUT_H
#define KESTROW_PRINT_TALLLAYOUT_H

#include <QTextFormat>
#include <QVector>

#include <memory>

class QTextBlock;
class QTextDocument;
class QTextFrame;
class QTextTable;

// The layout of a print document at the width of its column, as one page
// of its own as tall as the layout's positions reach. A document without a
// page height is one page of 2^23 device units to Qt's layout, whose work
// never ends once a line reaches past it: about 630 pages at the printer's
// 1200 dpi (36 000 lines of a paper). The layout's positions, in 1/64 of a
// unit in 32 bits, reach four times as far.
//
// On a page of any height Qt lays out every table again each time it lays
// out the text around it, which makes the print of a paper's tables about
// a quarter slower: only a document that could reach that far is laid out
// there, the rest as Qt lays out a document of no pages.
//
// On a page of its own the layout would break pages where the text asks
// for it (headings, "page-break-before"), which the paginator does itself:
// those requests are set aside in a property of their own before the
// layout, and pageBreaks() reads them for the paginator.
namespace tallLayout {

// The height of the one page; a table crosses no page edge of the layout
// below it.
constexpr double pageHeight = 33000000;

// Whether doc, laid out at width, could reach past the page of 2^23
// units: a bound of its height, found from its text and formats without a
// layout, reaches half as far.
bool needsTallPage(const QTextDocument *doc, double width);

// Gives doc the width, on which it is laid out: a document that needs it
// on the tall page, with the page breaks of its paragraphs and frames set
// aside (once: a document readied again keeps them aside), any other
// without a page height, as Qt lays out a document of no pages, which
// takes less time for its tables.
void setWidth(QTextDocument *doc, double width);

// Sets aside the page breaks of doc's paragraphs and frames, as setWidth
// does for a document that needs the tall page, without laying it out.
void setBreaksAside(QTextDocument *doc);

// The page breaks a paragraph's or frame's format asks for, set aside or
// not.
QTextFormat::PageBreakFlags pageBreaks(const QTextFormat &format);

// Sets the page breaks a format asks for, where pageBreaks reads them.
void setPageBreaks(QTextFormat *format, QTextFormat::PageBreakFlags breaks);

// Whether doc is laid out as one page (a tall page or none).
bool onePage(const QTextDocument *doc);

// The bounds of the heights of the paragraphs and frames of doc's root
// frame laid out at width, and of the rows of its tables, as needsTallPage
// finds them: a table's height is at most the sum of its rows' bounds.
class Bounds
{
public:
    Bounds(const QTextDocument *doc, double width);
    ~Bounds();
    double ofBlock(const QTextBlock &block) const;
    // A table or another frame.
    double ofFrame(QTextFrame *frame) const;
    QVector<double> ofRows(QTextTable *table) const;
    // Of the tallest cell of each row, its lines broken only where its text
    // breaks them (as Qt lays out a cell to measure its column's widths).
    QVector<double> ofRowsUnbroken(QTextTable *table) const;

private:
    struct Measure;
    double width;
    std::unique_ptr<Measure> measure;
};

} // namespace tallLayout

#endif
