// The table branch of the paginator: ruled tables are printed row by row, so
// that a table can continue in the next column or page between rows, and
// lists set as tables are printed as two balanced sub-columns.
#include "print/trovhtmx.h"

#include "print/talllayout.h"
#include "print/trovhtmxcount.h"
#include "print/trovhtmxpagestate.h"
#include "print/trovhtmxtablerows.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QSet>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace
{

// A paragraph of an entry of a list table as the print sets it: by the
// document's layout, or by a layout of its own where that one's lines
// reach past the sub-column the entry stands in; where it stands below the
// entry's top.
struct EntryParagraph {
    QTextBlock block;
    const QTextLayout *layout = nullptr;
    std::shared_ptr<QTextLayout> own;
    double top = 0;
};

// One entry of a list table: every paragraph of its cell (of a table in
// it too), one below the other, and their lines.
struct pCellData {
    int lines;
    QVector<EntryParagraph> paragraphs;
};

// A line of an entry: of which paragraph, which of its lines, and where it
// stands below the entry's top.
struct EntryLine {
    int paragraph;
    int line;
    double top;
    double bottom;
};

QVector<EntryLine> linesOf(const pCellData &entry)
{
    QVector<EntryLine> lines;
    for (int p = 0; p < entry.paragraphs.size(); ++p) {
        const EntryParagraph &paragraph = entry.paragraphs.at(p);
        for (int i = 0; i < paragraph.layout->lineCount(); ++i) {
            const QTextLine line = paragraph.layout->lineAt(i);
            lines.append({p, i, paragraph.top + line.y(), paragraph.top + line.y() + line.height()});
        }
    }
    return lines;
}

bool blankParagraph(const QTextBlock &block)
{
    return block.length() <= 2 && block.text().trimmed().isEmpty();
}

// One cell of a row where the layout placed it. Asking the layout or the
// table about a cell is costly (each answer looks the cell up in the table
// anew), so a row's cells are measured once and the row is read from them.
struct CellBox {
    QTextTableCell cell;
    QTextCharFormat format;
    QTextBlock first; // the paragraph at the cell's first position
    QRectF firstRect;
    // The cell's paragraphs up to its end or its first nested frame, and
    // how far down from the first the layout places them.
    QVector<QTextBlock> paragraphs;
    bool nestedFrame = false;
    double height = 0;
};

CellBox cellBox(QAbstractTextDocumentLayout *layout, QTextTable *table, int row, int column)
{
    CellBox box;
    box.cell = table->cellAt(row, column);
    box.format = box.cell.format();
    box.first = table->document()->findBlock(box.cell.firstPosition());
    box.firstRect = layout->blockBoundingRect(box.first);
    for (auto it = box.cell.begin(); !it.atEnd(); ++it) {
        if (it.currentFrame()) {
            box.nestedFrame = true;
            break;
        }
        const QTextBlock block = it.currentBlock();
        box.paragraphs.append(block);
        // From the top of the first to the foot of the last, the space
        // between paragraphs among it.
        const QRectF rect = block == box.first ? box.firstRect : layout->blockBoundingRect(block);
        box.height = qMax(box.height, rect.bottom() - box.firstRect.top());
    }
    // A cell that holds a table reaches down to its last paragraph, which
    // stands below that table.
    if (box.nestedFrame) {
        const QRectF last = layout->blockBoundingRect(table->document()->findBlock(box.cell.lastPosition()));
        box.height = qMax(box.height, last.bottom() - box.firstRect.top());
    }
    return box;
}

QVector<CellBox> rowBoxes(QAbstractTextDocumentLayout *layout, QTextTable *table, int row)
{
    QVector<CellBox> boxes;
    for (int c = 0; c < table->columns(); ++c)
        boxes.append(cellBox(layout, table, row, c));
    return boxes;
}

// The row's paragraphs: from the top of the first paragraph of its tallest
// cell (of its first cell when none is taller), as high as that cell's
// paragraphs, across the table. A cell that spans rows counts as the row's
// only where no cell of the row's own does; it widens the rect of its first
// row up to its top and of its last row down to its bottom, so that the
// rows it spans hold it.
QRectF rowRect(const QVector<CellBox> &boxes, double width, int row)
{
    const auto spans = [](const CellBox &box) { return box.format.tableCellRowSpan() > 1; };
    const CellBox *base = nullptr;
    for (const CellBox &box : boxes) {
        if (!spans(box)) {
            base = &box;
            break;
        }
    }
    if (!base)
        base = &boxes.at(0);
    double y = base->firstRect.y();
    double height = base->firstRect.height();
    for (const CellBox &box : boxes) {
        if (box.height > height && (spans(box) == spans(*base))) {
            height = box.height;
            y = box.firstRect.y();
        }
    }
    QRectF rect(boxes.at(0).firstRect.x(), y, width, height);
    for (const CellBox &box : boxes) {
        if (!spans(box) || spans(*base))
            continue;
        if (box.cell.row() == row && box.firstRect.y() < rect.top())
            rect.setTop(box.firstRect.y());
        if (box.cell.row() + box.cell.rowSpan() - 1 == row && box.firstRect.y() + box.height > rect.bottom())
            rect.setBottom(box.firstRect.y() + box.height);
    }
    return rect;
}

// How many rows below row the cells that cover it reach.
int spanDown(const QVector<CellBox> &boxes, int row)
{
    int down = 0;
    for (const CellBox &box : boxes)
        down = qMax(down, box.cell.row() + box.cell.rowSpan() - 1 - row);
    return down;
}

// The largest of pad and the cells' bottom paddings; formats are the
// document's, in the order of their indexes.
double largestBottomPad(const QVector<CellBox> &boxes, const QVector<QTextFormat> &formats, double pad)
{
    for (const CellBox &box : boxes) {
        const QTextFormat format = formats.value(box.cell.tableCellFormatIndex());
        if (format.isCharFormat() && format.objectType() == QTextFormat::TableCellObject)
            pad = qMax(pad, format.doubleProperty(QTextFormat::TableCellBottomPadding));
    }
    return pad;
}

// Whether the cell at row and column begins there rather than spanning
// into it from a row above or a column before.
bool beginsAt(const CellBox &box, int row, int column)
{
    return (box.format.tableCellRowSpan() == 1 || box.cell.row() == row) &&
           (box.format.tableCellColumnSpan() == 1 || box.cell.column() == column);
}

// The top of the paragraphs that a row's own cells begin with, where the
// layout put them; -1 when every cell of the row spans from a row above.
double contentTop(const QVector<CellBox> &boxes, int row)
{
    double top = -1;
    for (int c = 0; c < boxes.size(); ++c) {
        const CellBox &box = boxes.at(c);
        if (!beginsAt(box, row, c))
            continue;
        if (top < 0 || box.firstRect.y() < top)
            top = box.firstRect.y();
    }
    return top;
}

// Whether the layout's draw paints nothing of a paragraph but its lines.
bool paintsLinesOnly(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    return block.isVisible() && !block.textList() && !format.hasProperty(QTextFormat::BackgroundBrush) &&
           !format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
}

// Whether the layout's draw paints nothing of a cell but the text of its
// paragraphs: no span, background or border of the cell, and no frame,
// list, background or rule among its paragraphs.
bool cellPaintsTextOnly(const CellBox &box)
{
    const QTextCharFormat &format = box.format;
    if (box.nestedFrame || format.tableCellRowSpan() != 1 || format.tableCellColumnSpan() != 1 ||
        format.hasProperty(QTextFormat::BackgroundBrush))
        return false;
    for (int edge : {QTextFormat::TableCellTopBorderStyle, QTextFormat::TableCellBottomBorderStyle,
                     QTextFormat::TableCellLeftBorderStyle, QTextFormat::TableCellRightBorderStyle}) {
        if (format.hasProperty(edge))
            return false;
    }
    return std::all_of(box.paragraphs.begin(), box.paragraphs.end(), paintsLinesOnly);
}

// Whether the layout's draw paints nothing of a ruled table and the frames
// around it but what their cells hold: no background or border, and no
// head rows repeated on the layout's own pages.
bool framesPaintNothing(QTextTable *table)
{
    for (QTextFrame *frame = table; frame; frame = frame->parentFrame()) {
        const QTextFrameFormat format = frame->frameFormat();
        if (format.hasProperty(QTextFormat::BackgroundBrush) || format.border() != 0)
            return false;
    }
    return table->format().headerRowCount() == 0 || tallLayout::onePage(table->document());
}

// Where the layout's draw puts a frame's origin: it rounds the position of
// each frame, from the root frame down, to whole device units.
QPointF drawnOrigin(QAbstractTextDocumentLayout *layout, QTextFrame *frame)
{
    QTextFrame *parent = frame->parentFrame();
    if (!parent)
        return QPointF(layout->frameBoundingRect(frame).topLeft().toPoint());
    const QPointF position = layout->frameBoundingRect(frame).topLeft() - layout->frameBoundingRect(parent).topLeft();
    return QPointF((drawnOrigin(layout, parent) + position).toPoint());
}

// Paints a cell's paragraphs as the layout's draw does within clip. The
// draw paints the paragraphs of the clip's own row that reach it; of a
// cell in the row above or below, only those that reach into the clip.
void drawCellText(QPainter *painter, const trovHtmX::TableRows::Cell &cell, const QRectF &clip, bool ownRow)
{
    for (const QTextBlock &block : cell.paragraphs) {
        const QTextLayout *lines = block.layout();
        const QRectF box = lines->boundingRect().translated(cell.origin + lines->position());
        if (box.bottom() < clip.top() || box.top() > clip.bottom())
            continue;
        if (!ownRow && (box.bottom() <= clip.top() || box.top() >= clip.bottom()))
            continue;
        // Qt's text draw paints nothing of a line it is given below 2^23
        // device units (some 780 pages of a long table): the painter moves
        // to the paragraph's place, in whole units, so that the position
        // the draw is given stays small.
        const QPointF place = cell.origin + lines->position();
        const QPointF moved(std::floor(place.x()), std::floor(place.y()));
        painter->save();
        painter->setPen(QColor(Qt::black));
        painter->translate(moved);
        {
            const CountingPrinter::From from(painter, paperCount::place(block, lines, place - moved));
            lines->draw(painter, cell.origin - moved, {}, clip.translated(-moved));
        }
        painter->restore();
    }
}

// The first of a paragraph's lines whose bottom, placed at top, is below
// y (its lines stand in order, each below the one before): a tall cell
// is drawn page by page from where the page before ended.
int firstLineBelow(const QTextLayout *lines, double top, double y)
{
    int low = 0;
    int high = lines->lineCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const QTextLine line = lines->lineAt(middle);
        if (top + line.y() + line.height() > y)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// Paints those of a paragraph's lines whose bottoms are below after and
// whose bottoms (or tops, where byTop) are not below upTo, its layout's
// origin at place as the layout's draw puts it and at level as the page's
// cuts measure it.
void drawLines(QPainter *painter, const QTextBlock &block, const QPointF &place, double level, double after,
               double upTo, bool byTop)
{
    const QTextLayout *lines = block.layout();
    // As drawCellText places them.
    const QPointF moved(std::floor(place.x()), std::floor(place.y()));
    painter->save();
    painter->setPen(QColor(Qt::black));
    painter->translate(moved);
    CountingPrinter::Placed placed = paperCount::place(block, lines, place - moved);
    for (int i = firstLineBelow(lines, level, after); i < lines->lineCount(); ++i) {
        const QTextLine line = lines->lineAt(i);
        const double top = level + line.y();
        if ((byTop ? top : top + line.height()) > upTo)
            break;
        placed.line = i;
        const CountingPrinter::From from(painter, placed);
        line.draw(painter, place - moved);
    }
    painter->restore();
}

// A paragraph and where the layout places its layout's origin.
struct PlacedParagraph {
    QTextBlock block;
    QPointF at;
};

// The paragraphs of the cells of rows first to last of table (not those
// of tables within them) that the layout's draw within clip paints amiss:
// those that reach above its top and down to it, where a line of them may
// end, of which it paints a line above the top as well (just at top, as the
// frames' rounding may move it), and those within it that reach past 2^22
// device units, of which it paints no line below 2^23 (some 780 pages of
// rows that a spanning cell ties together).
QVector<PlacedParagraph> paragraphsDrawnAmiss(const trovHtmX::TableRows &rows, int first, int last, const QRectF &clip)
{
    QTextTable *table = rows.table;
    const double top = clip.top();
    const double farDown = 4194304;
    QVector<PlacedParagraph> found;
    for (int r = first; r <= qMin(last, table->rows() - 1); ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            // Each cell once: where it begins, or in the first row.
            const QTextTableCell cell = table->cellAt(r, c);
            if (!cell.isValid() || cell.column() != c || (cell.row() != r && r != first))
                continue;
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                const QTextBlock block = it.currentBlock();
                if (!block.isValid() || !paintsLinesOnly(block))
                    continue;
                const QRectF box = rows.paragraphBox(block);
                if (box.bottom() + 2 >= top &&
                    (box.top() < top || (box.bottom() >= farDown && box.top() <= clip.bottom())))
                    found.append({block, box.topLeft()});
            }
        }
    }
    return found;
}

// The lines of a row's cells, each a top and a bottom: where a row taller
// than a column may go on in the next.
class RowLines
{
public:
    explicit RowLines(QVector<QPair<double, double>> lines) : lines(std::move(lines))
    {
        std::sort(this->lines.begin(), this->lines.end(),
                  [](const QPair<double, double> &a, const QPair<double, double> &b) { return a.second < b.second; });
        highest.resize(this->lines.size());
        double top = std::numeric_limits<double>::max();
        for (int i = this->lines.size() - 1; i >= 0; --i)
            highest[i] = top = qMin(top, this->lines.at(i).first);
    }

    int count() const { return lines.size(); }
    // The first line by its bottom that ends below y.
    int firstBelow(double y) const
    {
        return int(std::upper_bound(lines.begin(), lines.end(), y,
                                    [](double at, const QPair<double, double> &line) { return at < line.second; }) -
                   lines.begin());
    }
    double bottom(int line) const { return lines.at(line).second; }
    // The highest top of the lines from line on.
    double topFrom(int line) const { return highest.at(line); }

private:
    QVector<QPair<double, double>> lines; // by their bottoms
    QVector<double> highest;
};

// The paragraphs of the cells that begin in row of table, those of tables
// in them among them, in their order.
QVector<QTextBlock> rowParagraphs(QTextTable *table, int row)
{
    QVector<QTextBlock> blocks;
    const QTextDocument *doc = table->document();
    for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(row, c);
        if (cell.row() != row || cell.column() != c)
            continue;
        for (QTextBlock block = doc->findBlock(cell.firstPosition()); block.isValid() && block.position() <= cell.lastPosition();
             block = block.next())
            blocks.append(block);
    }
    return blocks;
}

// The paragraphs of rowParagraphs, each with its layout's origin where the
// document's layout put it. Found once for a row: each paragraph's place
// walks all of its lines.
QVector<PlacedParagraph> laidOutParagraphs(QAbstractTextDocumentLayout *layout, QTextTable *table, int row)
{
    QVector<PlacedParagraph> placed;
    for (const QTextBlock &block : rowParagraphs(table, row))
        placed.append({block, layout->blockBoundingRect(block).topLeft() - block.layout()->boundingRect().topLeft()});
    return placed;
}

// The lines of the paragraphs placed so, each a top and a bottom.
QVector<QPair<double, double>> laidOutLines(const QVector<PlacedParagraph> &placed)
{
    QVector<QPair<double, double>> lines;
    for (const PlacedParagraph &paragraph : placed) {
        const QTextLayout *text = paragraph.block.layout();
        const double origin = paragraph.at.y();
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            lines.append({origin + line.y(), origin + line.y() + line.height()});
        }
    }
    return lines;
}

// Whether the layout's draw paints nothing of the cells of row of table,
// and of the tables in them, but the text of their paragraphs and borders:
// no span or background, and no list or rule among the paragraphs. (The
// print draws no border of its own tables; of a row taller than a page it
// leaves out those of the tables in its cells too.)
bool laidOutTextOnly(QTextTable *table, int row)
{
    const auto plain = [](const QTextFormat &format) { return !format.hasProperty(QTextFormat::BackgroundBrush); };
    for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(row, c);
        if (cell.row() == row && cell.column() == c &&
            (cell.rowSpan() != 1 || cell.columnSpan() != 1 || !plain(cell.format())))
            return false;
    }
    for (const QTextBlock &block : rowParagraphs(table, row)) {
        const QTextBlockFormat format = block.blockFormat();
        if (!block.isVisible() || block.textList() || !plain(format) ||
            format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            return false;
        QTextFrame *frame = QTextCursor(block).currentFrame();
        if (frame != table) {
            auto *inner = qobject_cast<QTextTable *>(frame);
            if (!plain(frame->frameFormat()) || (inner && !plain(inner->cellAt(block.position()).format())))
                return false;
        }
    }
    return true;
}

// Draws the lines of the paragraphs placed as laidOutParagraphs places
// those of a row (the tables in its cells among them) that end below after
// and no lower than upTo.
void drawLaidOutLines(QPainter *painter, const QVector<PlacedParagraph> &placed, double after, double upTo)
{
    for (const PlacedParagraph &paragraph : placed)
        drawLines(painter, paragraph.block, paragraph.at, paragraph.at.y(), after, upTo, false);
}

// The lowest place above limit, below from, that cuts no line of the cells
// of rows first to last (those that span into them among them) in two:
// where a page ends in rows taller than the page. From where no place
// between cuts none (a line taller than the room). Lines of tables in the
// cells are not looked at, nor rows of a long table's other pieces.
double lineEnd(const trovHtmX::TableRows &rows, int first, int last, double from, double limit)
{
    QTextTable *table = rows.table;
    QVector<QPair<double, double>> lines; // top and bottom
    QSet<int> seen;
    for (int r = first; r <= qMin(last, table->rows() - 1); ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (!cell.isValid() || seen.contains(cell.row() * table->columns() + cell.column()))
                continue;
            seen.insert(cell.row() * table->columns() + cell.column());
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                const QTextBlock block = it.currentBlock();
                if (!block.isValid())
                    continue;
                const QRectF box = rows.paragraphBox(block);
                if (box.bottom() <= from || box.top() >= limit)
                    continue;
                const QTextLayout *text = block.layout();
                // The box's top is its first line's (whose place the
                // layout's bounding rect finds walking all its lines).
                const double origin = box.top() - (text->lineCount() > 0 ? text->lineAt(0).y() : 0);
                for (int i = firstLineBelow(text, origin, from); i < text->lineCount(); ++i) {
                    const QTextLine line = text->lineAt(i);
                    const double top = origin + line.y();
                    if (top >= limit)
                        break;
                    lines.append({top, top + line.height()});
                }
            }
        }
    }
    double cut = limit;
    for (bool moved = true; moved && cut > from;) {
        moved = false;
        for (const auto &line : qAsConst(lines)) {
            if (line.first < cut && line.second > cut) {
                cut = line.first;
                moved = true;
            }
        }
    }
    return qMax(cut, from);
}

} // namespace

trovHtmX::TableRows::TableRows(QAbstractTextDocumentLayout *layout, QTextTable *table) : table(table)
{
    const QVector<QTextFormat> formats = table->document()->allFormats();
    const QRectF frame = layout->frameBoundingRect(table);
    // The layout places a cell's paragraphs from the cell's origin, which
    // its draw shifts by the rounding of the table's origin.
    shift = drawnOrigin(layout, table) - frame.topLeft();
    pieces.append({layout, QPointF(), table});
    bool textOnly = framesPaintNothing(table);
    for (int r = 0; r < table->rows(); ++r) {
        const QVector<CellBox> boxes = rowBoxes(layout, table, r);
        rows.append({rowRect(boxes, frame.width(), r), largestBottomPad(boxes, formats, 0), contentTop(boxes, r), 0, r,
                     spanDown(boxes, r)});
        for (const CellBox &box : boxes) {
            textOnly = textOnly && cellPaintsTextOnly(box);
            if (textOnly)
                cells.append({box.firstRect.topLeft() - box.first.layout()->position() + shift, box.paragraphs});
        }
    }
    if (!textOnly)
        cells.clear();
}

bool trovHtmX::TableRows::append(const TableRows &piece)
{
    const int columns = table->columns();
    if (rows.isEmpty() || piece.rows.isEmpty() || piece.table->columns() != columns ||
        cells.isEmpty() != piece.cells.isEmpty())
        return false;
    const Row &last = rows.last();
    const Row &first = piece.rows.first();
    const QPointF offset = last.rect.topLeft() - first.rect.topLeft();
    if (first.rect.size() != last.rect.size() || first.bottomPad != last.bottomPad ||
        (first.contentTop < 0) != (last.contentTop < 0) ||
        (first.contentTop >= 0 && first.contentTop + offset.y() != last.contentTop))
        return false;
    // The piece's draw would round its own origin: its cells are painted
    // with this table's rounding, as the whole table's draw paints them.
    const QPointF cellOffset = offset + shift - piece.shift;
    const int lastRow = (rows.size() - 1) * columns;
    for (int c = 0; c < columns && !cells.isEmpty(); ++c) {
        if (piece.cells.at(c).origin + cellOffset != cells.at(lastRow + c).origin)
            return false;
    }
    const int index = pieces.size();
    pieces.append({piece.pieces.first().layout, offset, piece.table});
    for (int r = 1; r < piece.rows.size(); ++r) {
        Row row = piece.rows.at(r);
        row.rect.translate(offset);
        if (row.contentTop >= 0)
            row.contentTop += offset.y();
        row.piece = index;
        rows.append(row);
    }
    for (int i = columns; i < piece.cells.size(); ++i)
        cells.append({piece.cells.at(i).origin + cellOffset, piece.cells.at(i).paragraphs});
    return true;
}

void trovHtmX::TableRows::dropLastRow()
{
    if (rows.isEmpty())
        return;
    rows.removeLast();
    if (!cells.isEmpty())
        cells.resize(cells.size() - table->columns());
}

void trovHtmX::TableRows::drawRow(QPainter *painter, int row, const QRectF &clip, int last) const
{
    if (cells.isEmpty()) {
        // The whole document of the row's piece, clipped to the row: slow
        // in a long document.
        const Piece &piece = pieces.at(rows.at(row).piece);
        // The layout's draw of a paragraph within a clip paints the line
        // above the first it shows as well, out of sight but text of the
        // page all the same: the page before showed it. The paragraphs of
        // the rows' cells that the clip's top cuts, and those far down the
        // layout, are drawn here instead, each line that reaches below that
        // top, and hidden from the draw.
        const QVector<PlacedParagraph> across =
            rows.at(row).piece == 0 ? paragraphsDrawnAmiss(*this, qMax(0, row - 1), qMax(row, last), clip)
                                    : QVector<PlacedParagraph>();
        for (PlacedParagraph paragraph : across)
            paragraph.block.setVisible(false);
        QAbstractTextDocumentLayout::PaintContext context;
        context.cursorPosition = -1;
        context.clip = clip.translated(-piece.offset);
        context.palette.setBrush(QPalette::All, QPalette::Text, QBrush(Qt::black));
        painter->save();
        painter->translate(piece.offset);
        {
            // The rows of the piece's own table that the draw paints.
            const Row &own = rows.at(row);
            const Row &end = rows.at(qBound(row, last, rows.size() - 1));
            const paperCount::LaidOutParagraphs drawn(piece.layout, piece.table, own.local - 1,
                                          (end.piece == own.piece ? end.local : own.local) + 1);
            const CountingPrinter::From from(painter, drawn);
            piece.layout->draw(painter, context);
        }
        painter->restore();
        for (PlacedParagraph paragraph : across) {
            paragraph.block.setVisible(true);
            drawLines(painter, paragraph.block, paragraph.at + shift, paragraph.at.y(), clip.top(), clip.bottom(),
                      true);
        }
        return;
    }
    // The draw takes the rows whose cells reach into the clip: the row's
    // own and at most the rows beside it.
    const int columns = table->columns();
    for (int r = qMax(0, row - 1); r <= qMin(rows.size() - 1, row + 1); ++r) {
        for (int c = 0; c < columns; ++c)
            drawCellText(painter, cells.at(r * columns + c), clip, r == row);
    }
}

QRectF trovHtmX::TableRows::paragraphBox(const QTextBlock &block) const
{
    const auto found = paragraphBoxes.constFind(block.blockNumber());
    if (found != paragraphBoxes.constEnd())
        return *found;
    const QRectF box = pieces.first().layout->blockBoundingRect(block);
    paragraphBoxes.insert(block.blockNumber(), box);
    return box;
}

QVector<QPair<double, double>> trovHtmX::TableRows::lines(int row) const
{
    QVector<QPair<double, double>> found;
    const int columns = table->columns();
    for (int c = 0; c < columns && !cells.isEmpty(); ++c) {
        const Cell &cell = cells.at(row * columns + c);
        for (const QTextBlock &block : cell.paragraphs) {
            const QTextLayout *text = block.layout();
            const double top = cell.origin.y() + text->position().y();
            for (int i = 0; i < text->lineCount(); ++i) {
                const QTextLine line = text->lineAt(i);
                found.append({top + line.y(), top + line.y() + line.height()});
            }
        }
    }
    return found;
}

void trovHtmX::TableRows::drawRowLines(QPainter *painter, int row, double after, double upTo) const
{
    const int columns = table->columns();
    for (int c = 0; c < columns; ++c) {
        const Cell &cell = cells.at(row * columns + c);
        for (const QTextBlock &block : cell.paragraphs) {
            const QTextLayout *lines = block.layout();
            const QPointF place = cell.origin + lines->position();
            drawLines(painter, block, place, place.y(), after, upTo, false);
        }
    }
}

QRectF trovHtmX::getTableRowGeom(QAbstractTextDocumentLayout *layout, QTextTable *table, int row, double &bottomPad)
{
    if (row >= table->rows())
        return QRectF(0, 0, 0, 0);
    const QVector<CellBox> boxes = rowBoxes(layout, table, row);
    bottomPad = largestBottomPad(boxes, table->document()->allFormats(), bottomPad);
    return rowRect(boxes, layout->frameBoundingRect(table).width(), row);
}

void trovHtmX::printTable(PageState &state, QTextTable *table)
{
    state.painter->save();
    if (state.y + state.P(20) >= state.H) {
        tableMove(state);
        state.y = 0;
    }
    if (table->property("list").toInt() == 1)
        printListTable(state, table);
    else
        printRowTable(state, table);
    state.painter->restore();
}

// The table path of the move to the next column or page: the painter state
// saved at the table's start is restored around the move.
void trovHtmX::tableMove(PageState &state)
{
    state.painter->restore();
    moveOn(state);
    state.painter->save();
}

void trovHtmX::printListTable(PageState &state, QTextTable *table)
{
    // An entry stands in a sub-column of half the column, its lines after
    // the first indented: a paragraph whose lines the document's layout set
    // wider (a cell as wide as the column) is set anew, a margin unit
    // narrower, so that no line reaches into the next sub-column or off the
    // sheet.
    const double room = state.C / 2;
    // (The lines' widths tell, not where they stand: the print draws each
    // where the layout placed it.)
    const auto fits = [&](const QTextLayout *layout) {
        for (int i = 0; i < layout->lineCount(); ++i) {
            if (layout->lineAt(i).width() > (i == 0 ? room : room - state.MX) + 0.5)
                return false;
        }
        return true;
    };
    QTextDocument *doc = table->document();
    QVector<pCellData> entries;
    const int lastRow = table->rows() - 1;
    const int lastColumn = table->columns() - 1;
    for (int c = 0; c <= lastColumn; ++c) {
        for (int r = 0; r <= lastRow; ++r) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue; // a cell that spans is listed once, where it begins
            pCellData entry{0, {}};
            bool blank = true;
            double top = 0;
            for (QTextBlock block = doc->findBlock(cell.firstPosition());
                 block.isValid() && block.position() <= cell.lastPosition(); block = block.next()) {
                EntryParagraph paragraph{block, block.layout(), nullptr, top};
                if (!fits(paragraph.layout)) {
                    paragraph.own = ownLayout(block, state.painter->device(), room - state.MX, room - 2 * state.MX, 0);
                    paragraph.layout = paragraph.own.get();
                }
                top += paragraph.layout->boundingRect().height();
                entry.lines += paragraph.layout->lineCount();
                blank = blank && block.text().trimmed().isEmpty();
                entry.paragraphs.append(paragraph);
            }
            if (r == lastRow && c == lastColumn && blank)
                continue;
            entries.append(entry);
        }
    }
    int left = 0; // the lines of the entries not drawn yet
    for (const pCellData &entry : entries)
        left += entry.lines;

    // The entries from first on that fill the column from y in two
    // sub-columns of avail lines each; how many they are.
    const auto fill = [&entries](int first, int avail) {
        int taken = first;
        int budget = avail;
        while (taken < entries.size() && budget > 0 && taken - first < avail && entries.at(taken).lines <= budget)
            budget -= entries.at(taken++).lines;
        const int second = taken;
        budget = avail;
        while (taken < entries.size() && budget > 0 && taken - second < avail && entries.at(taken).lines <= budget)
            budget -= qMax(1, entries.at(taken++).lines);
        return taken - first;
    };
    // The entries from first, count of them.
    const auto drawPart = [&](int first, int count, int limit) {
        double x = 0;
        const double top = state.y;
        double entryTop = top;
        double bottoms[2] = {top, top};
        int sum = 0;
        bool switched = false;
        for (int k = first; k < first + count; ++k) {
            const pCellData &entry = entries.at(k);
            sum += entry.lines;
            if (sum > limit && !switched) {
                switched = true;
                bottoms[0] = entryTop;
                x = state.C / 2;
                entryTop = top;
            }
            double height = 0;
            for (int p = 0; p < entry.paragraphs.size(); ++p) {
                const EntryParagraph &paragraph = entry.paragraphs.at(p);
                CountingPrinter::Placed placed = paperCount::place(paragraph.block, paragraph.layout, QPointF());
                for (int i = 0; i < paragraph.layout->lineCount(); ++i) {
                    placed.origin = QPointF(p == 0 && i == 0 ? x : x + state.MX, entryTop + paragraph.top);
                    placed.line = i;
                    const CountingPrinter::From from(state.painter, placed);
                    paragraph.layout->lineAt(i).draw(state.painter, placed.origin);
                }
                height = paragraph.top + paragraph.layout->boundingRect().height();
            }
            const EntryParagraph &first = entry.paragraphs.first();
            if (state.numbering && x == 0 && first.layout->lineCount() > 0 &&
                first.layout->lineAt(0).textLength() > 0 && !first.block.text().trimmed().isEmpty()) {
                drawLineNumber(state, QString::number(++state.lineCounter), entryTop, 9);
            }
            entryTop += height;
        }
        bottoms[switched ? 1 : 0] = entryTop;
        return qMax(bottoms[0], bottoms[1]);
    };

    // The list goes on column after column, each filled in two
    // sub-columns, until what is left fits balanced in the one it reached.
    int from = 0;
    int half = (left + 1) / 2;
    for (;;) {
        // Balanced, the first sub-column takes the entries up to half the
        // lines and the second the rest, which is no less than the lines
        // beyond half: a list far longer than the room left is not
        // balanced for each column it fills.
        int avail = int((state.H - (state.y + state.M)) / state.M);
        int tallest = left - half;
        if (tallest <= avail + 1) {
            int firstSum = 0;
            for (int k = from; k < entries.size() && firstSum + entries.at(k).lines <= half; ++k)
                firstSum += entries.at(k).lines;
            tallest = qMax(firstSum, left - firstSum);
        }
        if (avail >= tallest)
            break;
        if (tallest - avail <= 1 && avail >= 3)
            --avail;
        int taken = fill(from, avail);
        if (taken == 0 && state.y > 0) {
            // Its next entry is taller than the room left: it starts the
            // next column.
            tableMove(state);
            state.y = 0;
            continue;
        }
        if (taken == 0) {
            // An entry taller than a whole column goes on in columns of
            // its own, each taking the lines that fit below its top.
            const pCellData &entry = entries.at(from);
            const QVector<EntryLine> lines = linesOf(entry);
            for (int i = 0; i < lines.size();) {
                const double top = lines.at(i).top;
                int end = i + 1;
                while (end < lines.size() && lines.at(end).bottom - top <= state.H - state.M)
                    ++end;
                // The painter moves, as the paragraph's lines stand far
                // below its top: Qt's draw paints nothing of a line it is
                // given below 2^23 device units.
                state.painter->save();
                state.painter->translate(0, state.y - top);
                for (int k = i; k < end; ++k) {
                    const EntryParagraph &paragraph = entry.paragraphs.at(lines.at(k).paragraph);
                    CountingPrinter::Placed placed = paperCount::place(paragraph.block, paragraph.layout, QPointF());
                    placed.origin = QPointF(k == 0 ? 0 : state.MX, paragraph.top);
                    placed.line = lines.at(k).line;
                    const CountingPrinter::From from(state.painter, placed);
                    paragraph.layout->lineAt(lines.at(k).line).draw(state.painter, placed.origin);
                }
                state.painter->restore();
                if (i == 0 && state.numbering && entry.paragraphs.first().layout->lineCount() > 0 &&
                    entry.paragraphs.first().layout->lineAt(0).textLength() > 0)
                    drawLineNumber(state, QString::number(++state.lineCounter), state.y, 9);
                i = end;
                if (i < lines.size()) {
                    tableMove(state);
                    state.y = 0;
                }
            }
            taken = 1;
        } else {
            drawPart(from, taken, avail);
        }
        for (int k = from; k < from + taken; ++k)
            left -= entries.at(k).lines;
        from += taken;
        half = (left + 1) / 2;
        tableMove(state);
        state.y = 0;
    }
    state.y = drawPart(from, entries.size() - from, half);
}

double trovHtmX::rowAdvance(PageState &state, const TableRows &rows, int row)
{
    // Between rows the advance is the layout's own distance from one row to
    // the next, so the rows drawn where the layout placed them and the room
    // counted for them never drift apart (counting paddings in points where
    // the layout counts pixels left pages half empty inside long tables).
    const TableRows::Row &geometry = rows.rows.at(row);
    if (row + 1 < rows.rows.size()) {
        const double top = geometry.contentTop;
        const double next = rows.rows.at(row + 1).contentTop;
        if (top >= 0 && next > top)
            return next - top;
    }
    // The last row of a part of a table that goes on in the next piece of a
    // long flow: the next part's first row stands as far below the part's
    // foot as this part's first row below its head.
    const double first = rows.rows.first().contentTop;
    if (rows.table->property("continues").toInt() == 1 && geometry.contentTop >= 0 && first >= 0) {
        const QRectF frame = rows.table->document()->documentLayout()->frameBoundingRect(rows.table);
        return frame.bottom() - geometry.contentTop + first - frame.top();
    }
    const QTextTableFormat format = rows.table->format();
    return 2 * state.P(format.cellPadding()) + state.P(format.cellSpacing()) +
           2 * geometry.bottomPad * state.dpiY / 72 + geometry.rect.height();
}

// A row that no column holds goes on from where it stands, column after
// column: each takes the lines of its cells that end above its foot, and
// the next begins at the highest of the lines left. Where the draw paints
// more than the cells' text, each column shows the row clipped from there
// to where the next begins, and a line of another cell across that place
// is seen in part in each.
void trovHtmX::printTallRow(PageState &state, const TableRows &rows, int row, QTransform &column)
{
    const QRectF rect = rows.rows.at(row).rect;
    const bool textOnly = !rows.cells.isEmpty();
    const QVector<PlacedParagraph> placed =
        !textOnly && rows.rows.at(row).piece == 0 && row < rows.table->rows()
            ? laidOutParagraphs(rows.table->document()->documentLayout(), rows.table, row)
            : QVector<PlacedParagraph>();
    const RowLines lines(textOnly ? rows.lines(row) : laidOutLines(placed));
    // A row whose cells hold tables of text alone has its lines drawn one
    // by one as well: the layout's draw, clipped, would also put into the
    // file the lines next to the clip, unseen.
    const bool laidOutLinesOnly = !textOnly && lines.count() > 0 && laidOutTextOnly(rows.table, row);
    const double spacing = state.P(rows.table->format().cellSpacing());
    // Where a place of the document stands below the column's top.
    const auto onPage = [&state, &column](double y) {
        return state.painter->worldTransform().map(QPointF(0, y)).y() - column.map(QPointF(0, 0)).y();
    };
    // The next column, whose top the place y of the document takes.
    const auto goOn = [&](double y) {
        tableMove(state);
        column = state.painter->worldTransform();
        state.painter->translate(0, -y);
    };
    const double end = std::numeric_limits<double>::max();
    double after = -end; // the lines that end there or above are drawn
    double from = rect.top();
    for (;;) {
        const double foot = from + state.H - spacing - onPage(from);
        const int next = lines.firstBelow(after);
        const bool last = rect.bottom() <= foot || next == lines.count();
        double upTo = last ? end : foot;
        if (!last && lines.bottom(next) > foot) {
            if (onPage(from) > spacing) {
                // Not a line of it fits below: it goes on in the next.
                goOn(from);
                continue;
            }
            upTo = lines.bottom(next); // a line taller than a column, drawn whole
        }
        const int left = last ? lines.count() : lines.firstBelow(upTo);
        const double to = left == lines.count() ? rect.bottom() : lines.topFrom(left);
        if (textOnly) {
            rows.drawRowLines(state.painter, row, after, upTo);
        } else if (laidOutLinesOnly) {
            drawLaidOutLines(state.painter, placed, after, upTo);
        } else {
            const QRectF clip(rect.left(), from, rect.width(), to - from);
            state.painter->save();
            state.painter->setClipRect(clip);
            rows.drawRow(state.painter, row, clip);
            state.painter->restore();
        }
        if (left == lines.count())
            return;
        after = upTo;
        from = to;
        goOn(from);
    }
}

void trovHtmX::printRowTable(PageState &state, QTextTable *table)
{
    // The table's own document: a piece of a long flow has a layout of its
    // own.
    QAbstractTextDocumentLayout *layout = table->document()->documentLayout();
    const QTextTableFormat format = table->format();
    const double spacing = state.P(format.cellSpacing());
    const double tableWidth = layout->frameBoundingRect(table).width();
    const bool topBottom = table->property("topbot").toInt() == 1;
    // A part of a table cut between the pieces of a long flow (flowpieces.h)
    // has the rules of the whole table above its first part and below its
    // last.
    const bool continued = table->property("continued").toInt() == 1;
    const bool continues = table->property("continues").toInt() == 1;
    const QVariant headRow = table->property("headrow");
    QPen rule;
    rule.setWidth(nearestInt(state.P(0.3)));
    const auto drawRule = [&state, &rule](double y, double width) {
        state.painter->save();
        state.painter->setPen(rule);
        state.painter->drawLine(QPointF(0, y), QPointF(width, y));
        state.painter->restore();
    };

    // The item a table's last rows stay with: a table or paragraph that asks
    // for it, passing over one blank paragraph.
    double keepHeight = -1;
    for (int next = state.itemIndex + 1; next < state.items.size() && next <= state.itemIndex + 2; ++next) {
        const PrintItem &item = state.items.at(next);
        if (item.table) {
            if (tallLayout::pageBreaks(item.table->frameFormat()) & QTextFormat::PageBreak_AlwaysAfter)
                keepHeight = layout->frameBoundingRect(item.table).height();
            break;
        }
        if (item.frame)
            break;
        if (tallLayout::pageBreaks(item.block.blockFormat()) & QTextFormat::PageBreak_AlwaysAfter) {
            // A paragraph starts on a page only with room for two of its
            // lines, so a note of one line needs that much as well.
            keepHeight = layout->blockBoundingRect(item.block).height();
            const QTextLayout *lines = item.block.layout();
            if (lines && lines->lineCount() > 0)
                keepHeight = qMax(keepHeight, state.P(item.block.blockFormat().topMargin()) +
                                                  2 * lines->lineAt(0).height() + 2 * state.G);
            break;
        }
        if (!blankParagraph(item.block) || next == state.itemIndex + 2)
            break;
    }

    // Measured when the document was readied, or now.
    const auto found = state.tableRows ? state.tableRows->constFind(table) : QHash<QTextTable *, TableRows>::const_iterator();
    const TableRows *measured = state.tableRows && found != state.tableRows->constEnd() ? &found.value() : nullptr;
    const TableRows own = measured ? TableRows() : TableRows(layout, table);
    const TableRows &geometry = measured ? *measured : own;
    // A part that goes on from the piece before begins where its last row
    // put the next.
    double Y = continued ? state.y : state.y + state.P(format.cellPadding()) + spacing;
    const int rows = geometry.rows.size();
    // Rows that cells spanning rows tie together are drawn at once, clipped
    // to those of them on the page, so that a spanning cell is painted once
    // on each page it reaches and nothing of its rows twice.
    int spannedFirst = -1;
    int spannedLast = -1;
    QRectF spannedClip;
    QTransform spannedTransform;
    // Where the page the rows went on to begins, above the row that begins
    // it: the rows tied together from that row are drawn from there.
    double carried = std::numeric_limits<double>::max();
    // The painter's place of the column's top, where the table began or
    // moved on to, and where below it a place of the layout is drawn by a
    // transform.
    QTransform column = state.painter->worldTransform();
    const auto onPage = [&column](const QTransform &transform, double y) {
        return transform.map(QPointF(0, y)).y() - column.map(QPointF(0, 0)).y();
    };
    const auto draw = [&](const QRectF &clip) {
        state.painter->save();
        state.painter->setWorldTransform(spannedTransform);
        state.painter->setClipRect(clip);
        geometry.drawRow(state.painter, spannedFirst, clip, spannedLast);
        state.painter->restore();
    };
    // Draws the rows tied together; true where they went on over pages.
    const auto drawSpanned = [&]() {
        if (spannedFirst < 0)
            return false;
        // Rows taller than the room left go on over as many pages as they
        // need, each page ending above the first line it cannot hold whole:
        // drawn at once, what lies past the page's foot would be lost.
        bool moved = false;
        while (onPage(spannedTransform, spannedClip.bottom()) > state.H) {
            const double top = spannedClip.top();
            const double room = state.H - onPage(spannedTransform, top);
            double cut = room > 0 ? lineEnd(geometry, spannedFirst, spannedLast, top, top + room) : top;
            // A line taller than a whole page is cut where the page ends.
            if (cut <= top && (moved || onPage(spannedTransform, top) <= 0))
                cut = top + qMax(room, 1.0);
            // The line that begins at the cut is the next page's.
            if (cut > top)
                draw(QRectF(spannedClip.left(), top, spannedClip.width(), qMax(0.0, cut - top - 1)));
            tableMove(state);
            column = state.painter->worldTransform();
            state.painter->translate(0, -cut);
            spannedTransform = state.painter->worldTransform();
            spannedClip.setTop(cut);
            moved = true;
        }
        draw(spannedClip);
        spannedFirst = -1;
        return moved;
    };
    for (int r = 0; r < rows; ++r) {
        const QRectF row = geometry.rows.at(r).rect;
        double advance = rowAdvance(state, geometry, r);
        // A row that no column holds, in no span of rows, goes on from
        // here across columns.
        const bool tall = 2 * spacing + advance >= state.H && spannedFirst < 0 && spannedLast < r &&
                          geometry.rows.at(r).spanDown == 0;
        bool tied = false;
        const bool keepCandidate = r == rows - 1 || (rows >= 4 && r == rows - 2);
        if (keepCandidate && keepHeight >= 0 && !tall) {
            const double extra = r == rows - 2 ? rowAdvance(state, geometry, rows - 1) : 0;
            tied = advance + extra + Y + spacing + keepHeight + state.M >= state.H;
        }
        // A row taller than a page in rows that spanning cells tie together
        // begins where it stands: they go on over the pages they need
        // (drawSpanned).
        const bool tallerThanAPage = advance + 2 * spacing >= state.H;
        if ((Y + advance + spacing >= state.H && !tallerThanAPage) || tied) {
            // Where the next page begins: at the row, or above a line of a
            // spanning cell that reaches past the row's top.
            double next = row.y();
            if (spannedFirst >= 0) {
                // What a spanning cell holds above this row goes on this page.
                const double contentTop = geometry.rows.at(r).contentTop;
                const double below = (contentTop >= 0 ? qMin(contentTop, row.top()) : row.top()) - 1;
                if (below > spannedClip.bottom())
                    spannedClip.setBottom(below);
                const double cut = lineEnd(geometry, spannedFirst, spannedLast, spannedClip.top(), below + 1);
                if (cut > spannedClip.top() && cut < below + 1 && geometry.rows.at(spannedFirst).piece == 0) {
                    spannedClip.setBottom(cut - 1);
                    next = cut;
                }
                drawSpanned();
            }
            tableMove(state);
            column = state.painter->worldTransform();
            if (r > 0)
                state.painter->translate(0, -next);
            Y = spacing + row.y() - next;
            if (next < row.y())
                carried = next;
        }
        if (r == 0) {
            state.painter->translate(0, Y - row.y());
            if (topBottom && !continued) {
                state.painter->translate(0, 50);
                drawRule(row.y(), row.width());
                advance += 100;
                state.painter->translate(0, 50);
            }
        } else if (headRow.isValid() && headRow.toInt() == r) {
            drawRule(row.y(), row.width());
            advance += 46;
            state.painter->translate(0, 46);
        }
        if (state.numbering)
            drawLineNumber(state, QString::number(++state.lineCounter), row.y(), 8);
        if (tall) {
            const double top = state.painter->worldTransform().map(row.topLeft()).y();
            printTallRow(state, geometry, r, column);
            Y += state.painter->worldTransform().map(row.topLeft()).y() - top + advance;
            spannedLast = r;
            continue;
        }
        if (spannedFirst < 0) {
            spannedFirst = r;
            spannedClip = row;
            if (carried < row.top())
                spannedClip.setTop(carried);
            carried = std::numeric_limits<double>::max();
            spannedTransform = state.painter->worldTransform();
        } else {
            spannedClip = spannedClip.united(row);
        }
        spannedLast = qMax(spannedLast, r + geometry.rows.at(r).spanDown);
        // Rows that went on over pages: the row's top stands above the
        // page it ends on.
        if (r >= spannedLast && drawSpanned())
            Y = onPage(state.painter->worldTransform(), row.y()) + spacing;
        Y += advance;
    }
    if (drawSpanned())
        Y = onPage(state.painter->worldTransform(), geometry.rows.last().rect.bottom()) + spacing;
    state.painter->restore();
    state.painter->save();
    if (topBottom && !continues) {
        Y += 16;
        drawRule(Y, tableWidth);
    }
    state.y = Y;
}
