#ifndef KESTROW_PRINT_TROVHTMXTABLEROWS_H
#define KESTROW_PRINT_TROVHTMXTABLEROWS_H

#include "print/trovhtmx.h"

#include <QHash>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QTextBlock>
#include <QVector>

class QAbstractTextDocumentLayout;
class QPainter;

// The rows of one ruled table as the document layout placed them, measured
// once for the table: the paginator asks for each row's geometry, for the
// top of the row below it, and near the table's end for the rows after it.
// A long table read in pieces (longtablesplit.h) has the rows of all its
// pieces, each placed where the layout of the whole table places it.
struct trovHtmX::TableRows {
    struct Row {
        QRectF rect;            // as getTableRowGeom gives it
        double bottomPad = 0;   // the largest bottom padding of its cells
        double contentTop = -1; // the top of its own cells' paragraphs, -1: none
        int piece = 0;          // the piece (its layout) that holds it
        int spanDown = 0;       // how many rows below it a cell that covers it reaches
    };
    // A cell whose paragraphs are all that the layout's draw paints of it,
    // and where the draw puts the cell's origin.
    struct Cell {
        QPointF origin;
        QVector<QTextBlock> paragraphs;
    };
    // The layout of a piece, and where its origin stands in the table's.
    struct Piece {
        QAbstractTextDocumentLayout *layout = nullptr;
        QPointF offset;
    };

    TableRows() = default;
    TableRows(QAbstractTextDocumentLayout *layout, QTextTable *table);
    // Continues the table with the rows of a piece laid out at the same
    // column widths, after its first row, which repeats this table's last
    // row: the rows below it stand where they stand below that row. False
    // (and nothing added) when the first row is not laid out as the last.
    bool append(const TableRows &piece);
    void dropLastRow();
    // Paints what the layout's draw paints of the table within clip, the
    // rectangle of row, or of the rows from row to last that spanning
    // cells tie together (see printRowTable).
    void drawRow(QPainter *painter, int row, const QRectF &clip, int last = -1) const;
    // Where cells are known: the top and bottom of each line of row's
    // cells, and a draw of those of its lines whose bottoms are below
    // after and not below upTo.
    QVector<QPair<double, double>> lines(int row) const;
    void drawRowLines(QPainter *painter, int row, double after, double upTo) const;
    // Where the layout of the first piece put one of its paragraphs, each
    // asked for once: the layout walks all of a paragraph's lines for it,
    // and each page of rows that a spanning cell ties together asks for
    // those of all their cells.
    QRectF paragraphBox(const QTextBlock &block) const;

    QTextTable *table = nullptr;
    QVector<Row> rows;
    // Row by row, when the draw paints nothing of the table but its cells'
    // paragraphs; else empty.
    QVector<Cell> cells;
    QVector<Piece> pieces;
    // How far the layout's draw moves the table: it rounds the origin of
    // each frame to whole device units.
    QPointF shift;

private:
    mutable QHash<int, QRectF> paragraphBoxes;
};

#endif
