#ifndef KESTROW_CONVERT_MARKUPBOUNDS_H
#define KESTROW_CONVERT_MARKUPBOUNDS_H

#include "convert/htmltokens.h"

#include <QHash>
#include <QLatin1String>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

class QTextDocument;

// How far the markup of one CIF text may nest before Qt's HTML reader and
// layout, which every page of the paper goes through (the preprint pane,
// the print and its exports), take more than time in proportion to it: a
// table inside a table is laid out about twice for each level; each
// element inside others is matched by the style sheets' rules against
// every element around it, so that the time of a nest grows with the cube
// of its depth; and each picture of a paragraph has the whole paragraph's
// text measured again. A paper's own markup stays far below these bounds;
// a tag beyond them is shown as the characters written, and so is the end
// tag that ends it.
//
// The filter of CIF text (safehtml.cpp) asks for each tag of the elements
// it keeps, in the order written.
class markupBounds
{
public:
    // Tables one inside another.
    static constexpr int tableDepth = 4;
    // Elements of text (b, i, sub, sup, tt, font, span, a, pre) one inside
    // another.
    static constexpr int textDepth = 32;
    // Pictures in one paragraph (a paragraph or cell of the text, or the
    // text between them).
    static constexpr int paragraphPictures = 100;

    // Whether the tag of a kept element (its name as read, in lower case)
    // stays a tag; false where it is to be shown as written. A start tag
    // that stays counts the element as open.
    bool startKept(const QString &name);
    bool endKept(const QString &name);
    // An element that stayed a tag is closed, by its end tag or by an
    // element around it that ended.
    void closed(const QString &name);
    void closed(QLatin1String name);

    // The print's own bounds. Qt's layout of a paragraph that reaches past
    // 2^23 device units (about 630 pages at the printer's 1200 dpi, some
    // 36 000 lines or 1.8 million characters) never ends, so the characters
    // and line breaks of one paragraph are bounded, far below that and above
    // any paragraph of a paper (a paragraph of 1.6 million characters is laid
    // out in time in proportion to it); a word of many changes of type
    // (bold, a superscript and its subscript: "a^b~c~^" over and over) is
    // shaped again for each of them while the line looks for its end, in the
    // square of their number; the pictures of one paragraph have its text
    // measured again for each (the journal's abstract and title join the
    // paragraphs of their CIF text); a column span is laid out as that many
    // cells in every row of its table; each place of a table's grid that a
    // row span pushes a later cell past costs the layout more than an empty
    // cell; a cell that spans rows is laid out again for each row it spans;
    // and a line holding a picture taller than the page is not printed. Only
    // the print documents are held to these: the pane, the pages and the CIF
    // keep the text as written.
    //
    // The paragraphs are those of the document Qt's reader made of the page
    // (forLayout), which alone knows where one ends: its blocks, the cells
    // of its tables, the lines of a pre, its list items, and not a tag it
    // does not know (col, colgroup) nor an end tag that closes nothing. The
    // tables' grids are the page's (forPrint), which the reader builds as
    // written.
    //
    // More characters than this in one paragraph: the paragraph goes on in
    // another at the next word end (at the next character where a word runs
    // on to twice as many).
    static constexpr int paragraphCharacters = 200000;
    // More line breaks than this in one paragraph (as many lines as a
    // paragraph of paragraphCharacters): the next one begins another.
    static constexpr int paragraphLineBreaks = 4000;
    // More changes of type than this within one word: the line may break
    // there, as at a word end (a zero-width space).
    static constexpr int wordTypeChanges = 64;
    // More pictures than paragraphPictures in one paragraph of the print:
    // the next one begins another.
    //
    // Qt's layout makes every row of a table as wide as its widest, adding
    // empty cells, each of which costs it about as much as a cell written
    // (some 65 microseconds and 1 kB at the printer's resolution). More
    // empty cells than this in one table: its rows wider than the widest
    // width that keeps them within the bound go on in rows of that width.
    // The places that column spans add to a table's cells cost the layout
    // less (some 5 microseconds each), but as many in every row: the spans
    // of a table add no more places than its cells and this many again.
    static constexpr int tablePadding = 10000;
    // A row of more cells than this whose cells do not stand side by side
    // in the print's column (half the page's width in two columns), each as
    // narrow as its widest word, goes on in rows of this many, or of fewer
    // where those do not either (where that keeps the empty cells within
    // tablePadding): its columns would run past the sheet's edge. (A row of
    // fewer cells, each a character wide with its padding, stands within the
    // column, its words broken by the layout where they must.)
    static constexpr int rowColumns = 20;
    // Each place of a table's grid that a row span pushes a cell past costs
    // the layout more than an empty cell: row spans that add more such
    // places, or empty ones, than this to those of the rows without them
    // are read as no longer than the longest that keeps them within it.
    static constexpr int rowSpanPlaces = 2500;
    // Each row that a cell spans beyond its first has the cell's text laid
    // out again (some 0.1 to 0.2 microseconds a character): a page's row
    // spans that would have more characters than this laid out again, rows
    // spanned beyond the first by the characters of the cell, are read as
    // no longer than the longest that keeps them within it (about a quarter
    // of a second of layout; a cell of a paper's table spanning a few rows
    // lays out some thousands).
    static constexpr int rowSpanCharacters = 2000000;
    // The room of a picture in the print: the text area of the print's page
    // (609.7 by 793.7 points less margins of 60 and 72 points), in pixels of
    // 1/96 inch as Qt reads a picture's size, less a tenth of its height for
    // the line the picture stands in.
    static QSizeF printPictureRoom() { return QSizeF(652, 780); }
    // The width of the print's column in points: the text area's (609.7
    // points less margins of 60), or one of two columns 200 of the
    // printer's 1 200 dots apart.
    static double printColumnWidth(int columns);
    // The resolution at which Qt's layout reads a length in pixels, by its
    // own rule: 96 where the program asks for it, else the primary screen's.
    static int layoutPixelDpi();

    // A page of the print (its HTML) within the columns and rows of its
    // tables: a column span is read as no more than the cells of its
    // table's widest row (the spans of a table adding no more places than
    // tablePadding beyond twice its cells), or as the columns of the rows
    // it goes on in, and a row span within rowSpanPlaces and
    // rowSpanCharacters; its tables within the column of a print in that
    // many columns (a row of more than rowColumns cells that do not stand
    // side by side there goes on in further rows, a table wider than the
    // column, by its own width or by its cells' together, beyond the column
    // or 100 %, gets widths that fit it); and the text a table holds in none
    // of its cells stands before the table (withTextBeforeTables). The text
    // stays whole and in its order. Each kind of change made is appended to
    // *notes once, as the line the log gives it, where notes does not hold
    // it yet.
    static QString forPrint(const QString &page, QStringList *notes, int columns = 1);
    // The page without the markers by which Qt's reader finds a pasted
    // fragment in it, which make it drop the rest of the page.
    static QString withoutFragmentMarkers(const QString &page);

    // The page with the text that stands in a table but in none of its
    // cells (written after "<table>" or "<tr>" or between cells, as a
    // "<th>" that CIF text shows as written) set before the table, where a
    // browser shows it, as the HTML5 parser places it: in its order, with
    // the elements it stands in. Qt's reader would leave it out, or add it
    // to the cell before it. The start tags of rows, cells and captions that
    // stand in no table are left out, as a browser passes over them: Qt's
    // reader would leave out the text of such a row and make a table of
    // such a cell. A cell that stands in a table but in no row of it gets
    // the row a browser begins for it, its start tag written before it: Qt's
    // reader would make a table of such a cell that the table's end tag
    // ends in the table's place, and run the rest of the page on in that
    // cell. A table that holds no cell (empty, or of empty rows or a
    // caption alone) stands apart from the text after it, as a browser sets
    // a table: an empty block follows it where the page shows something
    // after it before another block, for Qt's reader leaves out such a
    // table, and ends no paragraph after its caption, so that the words
    // before and after it would run together. The rest stays as written;
    // tokens are the page's (htmlTokens::readPage). The text outside the
    // cells of a page nesting thousands of elements, which the parser would
    // take the square of its length to read, stays where it is. forPrint
    // does this first.
    // *passedOver, where given, tells whether it left out such tags.
    static QString withTextBeforeTables(const QString &page, const QVector<htmlTokens::Token> &tokens,
                                        bool *passedOver = nullptr);

    // A document that Qt's reader made of a page of the print, before it is
    // laid out, within the bounds of its paragraphs, its pictures no larger
    // than pictureRoom at the size Qt gives them (as written, or the
    // picture's own, read from the document's resources, in its
    // proportions to a size given of one side): a larger one is set at its
    // size there in its proportions. A paragraph goes on in another of its
    // format (the space above it kept for the first part and the space
    // below for the last), as a paragraph separator makes it. The text
    // stays whole and in its order. Notes as forPrint's; true where the
    // document was changed.
    static bool forLayout(QTextDocument *doc, QStringList *notes, const QSizeF &pictureRoom = printPictureRoom());

    // Appends line to *notes (where notes is given) unless it holds it.
    static void note(QStringList *notes, const QString &line);

private:
    // The log's line for paragraphs of many pictures set as several.
    static QString manyPicturesNote();

    int tables = 0;
    int texts = 0;
    int pictures = 0;
    // The elements whose start tags are shown as written and not ended yet,
    // the innermost last: their end tags are shown so too.
    QVector<QString> shown;
    // How many of each name it holds.
    QHash<QString, int> shownCount;
    // How many elements of each name that is counted stayed tags and are
    // open.
    QHash<QString, int> openCount;
};

#endif
