#ifndef KESTROW_PRINT_LONGTABLESPLIT_H
#define KESTROW_PRINT_LONGTABLESPLIT_H

#include <QString>
#include <QVector>

// The long tables of a print HTML text cut into pieces of rows, each piece
// a text of its own that is read and laid out as a document of its own (on
// a worker thread), so that the tens of thousands of cells of a supporting
// information are not read and laid out one after the other.
//
// The main text is the whole text without the rows of the pieces but the
// last: each long table keeps its first rows there, and its last row, so
// that the table ends as it ends in the whole text (the paginator prints
// that row from the last piece). A piece's text opens every element that
// holds the table (each start tag as written), the table's start tag and
// what stands before its first row, so that its cells read as they read in
// the whole text; it begins with the row before its first one, which is not
// printed but measures how far that row's successor stands below it.
//
// Only what reads alike in a piece is cut: a table held by nothing but
// divisions, of rows of as many plain cells each (no spans, pictures,
// nested tables, lists, backgrounds or borders), in a text without a style
// sheet of its own, read with a sheet of plain selectors.
class LongTableSplit
{
public:
    struct Table {
        // Its place among the tables of the main text, in reading order.
        int tableIndex = 0;
        // The text before its rows in a piece: start tags of the elements
        // that hold it, its own start tag, and what precedes its first row.
        QString opening;
        // The end tags of the table and of the elements that hold it.
        QString closing;
        // Where each row's "<tr" begins in the whole text, and after the
        // last row where the table's end tag begins.
        QVector<int> rowStarts;
        // The first row of each piece; the rows before the first cut, and
        // the last row, stay in the main text.
        QVector<int> cuts;

        int rows() const { return rowStarts.size() - 1; }
        int pieceEnd(int piece) const { return piece + 1 < cuts.size() ? cuts.at(piece + 1) : rows(); }
    };

    // Cuts the tables of html that have at least 2 * rowsPerPiece rows into
    // pieces of about rowsPerPiece rows; sheet is the style sheet the text
    // is read with. Nothing is cut (no tables) when html or sheet is not
    // plain enough.
    static LongTableSplit cut(const QString &html, const QString &sheet, int rowsPerPiece);

    // The text of piece of table, from the whole text html.
    QString pieceText(const QString &html, int table, int piece) const;
    // A table of the given rows of table (in their order), from html.
    QString rowsText(const QString &html, int table, const QVector<int> &rows) const;

    bool isEmpty() const { return tables.isEmpty(); }

    QString mainText;
    QVector<Table> tables;
};

#endif
