#include "print/flowpieces.h"

#include "print/talllayout.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <numeric>

double flowPieces::reach = 30000000;

namespace
{

// Qt's text draw paints nothing of a line it is given below 2^23 device
// units (some 780 pages of a column), and the layout's own draw of a table
// gives its lines where the layout placed them: the rows of such a table
// stay above that in the layout of their piece, with room for the
// rounding of the frames' places.
const double tableReach = 8388608 - 8192;

// Where Qt's measure of a table's columns never ends (cutCellsOfManyLines):
// past 2^23 device units, some 48 000 lines of 10 pt at the printer's
// 1 200 dpi. A cell's lines unbroken stay within half that.
const double measureReach = 4194304;

// Where a paragraph left behind by a cut (the empty one Qt keeps before or
// after a table) says so, and the part after a cut within a paragraph.
const int edgeProperty = QTextFormat::UserProperty + 0x511;
const int goesOnProperty = QTextFormat::UserProperty + 0x512;

// A paragraph's place in the document its piece was cut from.
struct Origin : QTextBlockUserData {
    Origin(const QTextDocument *document, int position) : document(document), position(position) {}
    const QTextDocument *document;
    int position;
};

// Where a piece's copy of a table whose rows tied together stay in one
// piece names it.
const char *const keptProperty = "keptwhole";

// One paragraph, table or other frame of the root frame.
struct Item {
    QTextBlock block;
    QTextFrame *frame = nullptr;
    QTextTable *table = nullptr;

    // The position of the item's first character (a frame's start).
    int start() const { return frame ? frame->firstPosition() - 1 : block.position(); }
};

QVector<Item> itemsOf(const QTextDocument *doc)
{
    QVector<Item> items;
    for (auto it = doc->rootFrame()->begin(); !it.atEnd(); ++it) {
        Item item;
        if (QTextFrame *frame = it.currentFrame()) {
            item.frame = frame;
            item.table = qobject_cast<QTextTable *>(frame);
        } else {
            item.block = it.currentBlock();
        }
        items.append(item);
    }
    return items;
}

// Gives the frames of target, a clone of source, the properties of
// source's (those the print reads from its tables among them).
void copyFrameProperties(QTextFrame *source, QTextFrame *target)
{
    const QList<QTextFrame *> from = source->childFrames();
    const QList<QTextFrame *> to = target->childFrames();
    for (int i = 0; i < from.size() && i < to.size(); ++i) {
        for (const QByteArray &name : from.at(i)->dynamicPropertyNames())
            to.at(i)->setProperty(name.constData(), from.at(i)->property(name.constData()));
        copyFrameProperties(from.at(i), to.at(i));
    }
}

// A place near the middle of text, after at least one character and before
// the last, to cut it: after a line break or space within reach of the
// middle where there is one, else the middle (not within a surrogate pair).
// skip receives whether the character before the cut (the break or space)
// goes with the cut.
int middle(const QString &text, bool *skip)
{
    *skip = false;
    const int half = text.size() / 2;
    for (int i = half; i > 1 && i > half - 2000; --i) {
        if (text.at(i - 1) == QChar::LineSeparator || text.at(i - 1) == QLatin1Char(' ')) {
            *skip = true;
            return i;
        }
    }
    int at = qMax(1, half);
    if (at < text.size() && text.at(at).isLowSurrogate())
        ++at;
    return at;
}

// Cuts a paragraph of the root frame in two near its middle; false where it
// cannot be cut (too short, or an entry of a list, which would be counted
// twice).
bool cutParagraph(QTextDocument *doc, const QTextBlock &block)
{
    const QString text = block.text();
    if (block.textList() || text.size() < 2)
        return false;
    bool skip = false;
    const int at = middle(text, &skip);
    if (at >= text.size())
        return false;
    QTextBlockFormat format = block.blockFormat();
    const int userState = block.userState();
    QTextCursor cursor(doc);
    cursor.setPosition(block.position() + at);
    if (skip)
        cursor.deletePreviousChar();
    // The two go on as the one did: no margin, indent or page break
    // between them.
    const QTextFormat::PageBreakFlags breaks = tallLayout::pageBreaks(format);
    QTextBlockFormat second = format;
    second.setTopMargin(0);
    second.setTextIndent(0);
    second.setProperty(goesOnProperty, true);
    tallLayout::setPageBreaks(&second, breaks & ~QTextFormat::PageBreak_AlwaysBefore);
    cursor.insertBlock(second, cursor.charFormat());
    cursor.block().setUserState(userState);
    format.setBottomMargin(0);
    tallLayout::setPageBreaks(&format, breaks & ~QTextFormat::PageBreak_AlwaysAfter);
    QTextCursor(block).setBlockFormat(format);
    return true;
}

// Whether each row of table is tied to the row above by a cell spanning
// both, so that no cut may go between them: Qt's removal of rows shortens a
// cell's span by one however many of its rows it takes away, and a cell left
// spanning past its table's rows breaks the layout of its whole piece (the
// paragraphs before the table set a letter or two a line, a draw that asks
// for cells of no row and crashes), while the part of the table below the
// cut would hold the cell's text again.
QVector<bool> tiedToTheRowAbove(QTextTable *table)
{
    QVector<bool> tied(table->rows(), false);
    int spannedTo = -1; // the last row a cell of the rows so far covers
    for (int r = 0; r < table->rows(); ++r) {
        tied[r] = r <= spannedTo;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.isValid())
                spannedTo = qMax(spannedTo, cell.row() + cell.rowSpan() - 1);
        }
    }
    return tied;
}

// The first row after row of a table and those that cells spanning rows
// tie to it, tied saying which are tied to the row above
// (tiedToTheRowAbove).
int afterTied(const QVector<bool> &tied, int row)
{
    int next = row + 1;
    while (next < tied.size() && tied.at(next))
        ++next;
    return next;
}

// Cuts a row of a table in two: each cell's content from near its middle
// on goes into a row of its own inserted below, the other cells of which
// stay empty. False where a cell spans columns, a cell spanning rows ties
// the row to one beside it, or no cell holds enough to cut.
bool cutRow(QTextDocument *doc, QTextTable *table, int row)
{
    const QVector<bool> tied = tiedToTheRowAbove(table);
    if (tied.value(row) || tied.value(row + 1))
        return false;
    for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(row, c);
        if (!cell.isValid() || cell.columnSpan() != 1)
            return false;
    }
    // Where each cell is cut: at the middle of its paragraphs' text, before
    // a frame it holds there, or (-1) nowhere; and whether the line break
    // or space before the cut goes with it.
    QVector<int> cuts;
    QVector<bool> skips;
    bool any = false;
    for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(row, c);
        const int half = (cell.lastPosition() - cell.firstPosition()) / 2;
        int cut = -1;
        bool skip = false;
        for (auto it = cell.begin(); !it.atEnd() && cut < 0; ++it) {
            if (QTextFrame *frame = it.currentFrame()) {
                if (frame->lastPosition() - cell.firstPosition() >= half)
                    cut = frame->firstPosition() - 1;
                continue;
            }
            const QTextBlock block = it.currentBlock();
            if (block.position() + block.length() - 1 - cell.firstPosition() < half)
                continue;
            const QString text = block.text();
            if (text.size() < 2) {
                cut = block.position();
                continue;
            }
            cut = block.position() + middle(text, &skip);
        }
        if (cut <= cell.firstPosition() || cut >= cell.lastPosition())
            cut = -1;
        cuts.append(cut);
        skips.append(skip && cut >= 0);
        any = any || cut >= 0;
    }
    if (!any)
        return false;
    table->insertRows(row + 1, 1);
    // From the last cell, so that the cuts of those before stay where they
    // were.
    for (int c = table->columns() - 1; c >= 0; --c) {
        const QTextTableCell cell = table->cellAt(row, c);
        QTextTableCell below = table->cellAt(row + 1, c);
        below.setFormat(cell.format());
        if (cuts.at(c) < 0)
            continue;
        const QTextBlock cutBlock = doc->findBlock(cuts.at(c));
        const QTextBlockFormat blockFormat = cutBlock.blockFormat();
        // The first paragraph of a cell holds the cell's own format, which
        // may still say the rows a cell made a cell of one row spanned: the
        // cell below spans its own row alone.
        QTextCharFormat blockCharFormat = cutBlock.charFormat();
        blockCharFormat.clearProperty(QTextFormat::TableCellRowSpan);
        blockCharFormat.clearProperty(QTextFormat::TableCellColumnSpan);
        QTextCursor moved(doc);
        moved.setPosition(cuts.at(c));
        moved.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
        const QTextDocumentFragment fragment = moved.selection();
        moved.removeSelectedText();
        if (skips.at(c))
            moved.deletePreviousChar();
        QTextCursor into = table->cellAt(row + 1, c).firstCursorPosition();
        into.setBlockFormat(blockFormat);
        into.setBlockCharFormat(blockCharFormat);
        into.insertFragment(fragment);
    }
    return true;
}

// Cuts each row of table whose height, as measure gives the rows' heights,
// is above limit, again until none is or none can be cut; the rows'
// heights at the end.
template <typename Measure>
QVector<double> cutRowsAbove(QTextDocument *doc, QTextTable *table, const Measure &measure, double limit)
{
    QVector<double> rows = measure(table);
    for (bool cut = true; cut;) {
        cut = false;
        // From the last, so that the rows before keep their numbers.
        for (int r = rows.size() - 1; r >= 0; --r) {
            if (rows.at(r) > limit && cutRow(doc, table, r))
                cut = true;
        }
        if (cut)
            rows = measure(table);
    }
    return rows;
}

// The cells of table, each once, row by row: those that begin in a row.
QVector<QTextTableCell> cellsOf(QTextTable *table)
{
    QVector<QTextTableCell> cells;
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() == r && cell.column() == c)
                cells.append(cell);
        }
    }
    return cells;
}

// The top of each row of table in layout, where its own cells' paragraphs
// begin; that of the row above where every cell spans into it.
QVector<double> rowTops(QAbstractTextDocumentLayout *layout, QTextTable *table)
{
    QVector<double> tops(table->rows(), -1);
    for (const QTextTableCell &cell : cellsOf(table)) {
        const double y = layout->blockBoundingRect(cell.firstCursorPosition().block()).top();
        double &top = tops[cell.row()];
        top = top < 0 ? y : std::min(top, y);
    }
    for (int r = 0; r < tops.size(); ++r) {
        if (tops.at(r) < 0)
            tops[r] = r > 0 ? tops.at(r - 1) : layout->frameBoundingRect(table).top();
    }
    return tops;
}

// Whether the layout of table, in a piece of its own (cutsOf puts rows
// bound to be taller than reach there), reaches past reach, or past the
// reach of its positions, which wrap there: a paragraph or line of a cell
// is then read above the one before it, or a row above the row before.
bool pastReach(QAbstractTextDocumentLayout *layout, QTextTable *table)
{
    for (const QTextTableCell &cell : cellsOf(table)) {
        double previous = -1;
        for (auto it = cell.begin(); !it.atEnd(); ++it) {
            const QTextBlock block = it.currentBlock();
            if (!block.isValid())
                continue;
            const QRectF box = layout->blockBoundingRect(block);
            if (box.top() < previous || box.bottom() < box.top() || box.bottom() > flowPieces::reach)
                return true;
            previous = box.top();
            const QTextLayout *lines = block.layout();
            for (int i = 1; i < lines->lineCount(); ++i) {
                if (lines->lineAt(i).y() < lines->lineAt(i - 1).y())
                    return true;
            }
        }
    }
    const QVector<double> tops = rowTops(layout, table);
    for (int r = 1; r < tops.size(); ++r) {
        if (tops.at(r) < tops.at(r - 1))
            return true;
    }
    return false;
}

// Makes each cell that begins in rows first to last of table and spans
// rows a cell of its first row, the rows below it getting empty cells of
// its format: its text is then printed above those rows rather than beside
// them.
void untie(QTextTable *table, int first, int last)
{
    for (int r = first; r <= last; ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() == r && cell.column() == c && cell.rowSpan() > 1)
                table->splitCell(r, c, 1, cell.columnSpan());
        }
    }
}

// Removes count rows of table from row on, which no cell ties to the rows
// beside them. Qt's removal shortens a cell spanning rows by one instead of
// removing it, which would leave its text in the table again: such a cell
// is made a cell of its first row first.
void removeRows(QTextTable *table, int row, int count)
{
    untie(table, row, row + count - 1);
    table->removeRows(row, count);
}

// Makes the cells spanning rows of table cells of their first rows, in
// each group of rows they tie together that holds a row above limit, as
// rows gives the rows' heights: such rows may then be cut.
void untieAbove(QTextTable *table, const QVector<double> &rows, double limit)
{
    const QVector<bool> tied = tiedToTheRowAbove(table);
    for (int first = 0; first < rows.size();) {
        const int next = afterTied(tied, first);
        for (int r = first; r < next && next - first > 1; ++r) {
            if (rows.at(r) > limit) {
                untie(table, first, next - 1);
                break;
            }
        }
        first = next;
    }
}

// A cut of the flow: before the root frame's item, and where that is a
// table, before its row (0: before the table).
struct Cut {
    int item;
    int row;
};

// Where the flow is cut so that each piece's bound stays within reach.
// The paragraphs of the root frame and the rows of its tables that are
// taller than reach alone are cut first, until none is or none can be.
// Rows tied together by a cell that spans them stay in one piece: kept
// receives the tables of which such rows are bound to be taller than reach.
QVector<Cut> cutsOf(QTextDocument *doc, double width, QVector<QTextTable *> *kept)
{
    const tallLayout::Bounds bounds(doc, width);
    QVector<Cut> cuts;
    double height = 0;
    const auto add = [&](double h, int item, int row) {
        if (height > 0 && height + h > flowPieces::reach) {
            cuts.append({item, row});
            height = 0;
        }
        height += h;
    };
    QVector<Item> items = itemsOf(doc);
    for (int i = 0; i < items.size(); ++i) {
        if (QTextTable *table = items.at(i).table) {
            const QVector<double> rows =
                cutRowsAbove(doc, table, [&bounds](QTextTable *t) { return bounds.ofRows(t); }, flowPieces::reach);
            const QVector<bool> tied = tiedToTheRowAbove(table);
            for (int first = 0; first < rows.size();) {
                const int next = afterTied(tied, first);
                double group = 0;
                for (int r = first; r < next; ++r)
                    group += rows.at(r);
                if (next - first > 1 && group > flowPieces::reach && !kept->contains(table))
                    kept->append(table);
                add(group, i, first);
                first = next;
            }
        } else if (QTextFrame *frame = items.at(i).frame) {
            add(bounds.ofFrame(frame), i, 0);
        } else {
            double h = bounds.ofBlock(items.at(i).block);
            while (h > flowPieces::reach && cutParagraph(doc, items.at(i).block)) {
                items = itemsOf(doc);
                h = bounds.ofBlock(items.at(i).block);
            }
            add(h, i, 0);
        }
    }
    return cuts;
}

// Where doc, laid out on the tall page, is cut so that no row of a table
// the layout's draw paints stands past tableReach below its piece's top:
// before the row whose foot lies past it, or where cells spanning rows tie
// it to those below, before the first of them whose last one's foot does
// (never between them).
QVector<Cut> drawCutsOf(const QTextDocument *doc, const flowPieces::PaintedWhole &paintedWhole)
{
    if (doc->pageSize().height() < tallLayout::pageHeight)
        return {};
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    QVector<Cut> cuts;
    double start = 0;
    const QVector<Item> items = itemsOf(doc);
    for (int i = 0; i < items.size(); ++i) {
        QTextTable *table = items.at(i).table;
        if (!table)
            continue;
        const QRectF frame = layout->frameBoundingRect(table);
        if (frame.bottom() - start <= tableReach || !paintedWhole(table))
            continue;
        const QVector<double> tops = rowTops(layout, table);
        const QVector<bool> tied = tiedToTheRowAbove(table);
        // A piece that a cut before this table began holds nothing before
        // it but the paragraph Qt keeps before a frame: cut there again, it
        // would be laid out again as the same piece.
        const bool begunHere = i == 1 && flowPieces::isEdge(items.at(0).block);
        for (int r = 0; r < tops.size();) {
            const int next = afterTied(tied, r);
            const double foot = next < tops.size() ? tops.at(next) : frame.bottom();
            const double top = r == 0 ? frame.top() : tops.at(r);
            if (foot - start > tableReach && top - start > 0 && (r > 0 || (i > 0 && !begunHere))) {
                cuts.append({i, r});
                start = top;
            }
            r = next;
        }
    }
    return cuts;
}

// The tables of doc's root frame.
QList<QTextTable *> tablesOf(QTextDocument *doc)
{
    QList<QTextTable *> tables;
    for (auto it = doc->rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto *table = qobject_cast<QTextTable *>(it.currentFrame()))
            tables.append(table);
    }
    return tables;
}

// The tables within frame at any depth, each after the tables it holds.
void appendTablesWithin(QTextFrame *frame, QList<QTextTable *> *tables)
{
    for (QTextFrame *child : frame->childFrames()) {
        appendTablesWithin(child, tables);
        if (auto *table = qobject_cast<QTextTable *>(child))
            tables->append(table);
    }
}

void markEdge(QTextDocument *doc, const QTextBlock &block)
{
    if (block.length() > 1)
        return;
    QTextBlockFormat format = block.blockFormat();
    format.setProperty(edgeProperty, true);
    QTextCursor(doc->findBlock(block.position())).setBlockFormat(format);
}

// Where an item of the root frame ends: before a paragraph's separator, or
// after a frame's end.
int endOf(const Item &item)
{
    return item.frame ? item.frame->lastPosition() + 1 : item.block.position() + item.block.length() - 1;
}

// The root frame's frames of doc from begin to end, in order.
QList<QTextFrame *> framesWithin(QTextDocument *doc, int begin, int end)
{
    QList<QTextFrame *> frames;
    for (QTextFrame *frame : doc->rootFrame()->childFrames()) {
        if (frame->firstPosition() > begin && frame->lastPosition() < end)
            frames.append(frame);
    }
    return frames;
}

// A document of the flow of doc (whose root frame's items are items) from
// cut from to cut to (to.item < 0: to the end), with what doc gives its
// text besides: its settings, properties and pictures, the properties of
// its frames, the paragraphs' states and the extra formats of their lines.
QTextDocument *pieceOf(QTextDocument *doc, const QVector<Item> &items, const Cut &from, const Cut &to)
{
    // The items from the one cut before (or within) to the one cut within
    // (or before the next).
    const int last = to.item < 0 ? items.size() - 1 : to.row > 0 ? to.item : to.item - 1;
    const int begin = items.at(from.item).start();
    const int end = endOf(items.at(last));
    auto *piece = new QTextDocument;
    // Not laid out at each change (a document without a size is not).
    piece->setPageSize(QSizeF(0, 0));
    piece->setUndoRedoEnabled(false);
    piece->setDefaultFont(doc->defaultFont());
    piece->setDefaultTextOption(doc->defaultTextOption());
    piece->setIndentWidth(doc->indentWidth());
    piece->setUseDesignMetrics(doc->useDesignMetrics());
    piece->setBaseUrl(doc->baseUrl());
    piece->rootFrame()->setFrameFormat(doc->rootFrame()->frameFormat());
    for (const QByteArray &name : doc->dynamicPropertyNames())
        piece->setProperty(name.constData(), doc->property(name.constData()));
    QTextCursor range(doc);
    range.setPosition(begin);
    range.setPosition(end, QTextCursor::KeepAnchor);
    QTextCursor(piece).insertFragment(range.selection());

    // Each of its paragraphs stands where it stands in doc, from begin.
    for (QTextBlock block = piece->begin(); block.isValid(); block = block.next()) {
        const QTextBlock source = doc->findBlock(begin + block.position());
        if (source.position() != begin + block.position() || source.text() != block.text())
            continue;
        if (block.blockFormat() != source.blockFormat() || block.charFormat() != source.charFormat()) {
            QTextCursor own(block);
            own.setBlockFormat(source.blockFormat());
            own.setBlockCharFormat(source.charFormat());
        }
        block.setUserState(source.userState());
        block.layout()->setFormats(source.layout()->formats());
        // A piece of a piece stands where its paragraph stands in the
        // document the first was cut from.
        const QPair<const QTextDocument *, int> from = flowPieces::origin(source);
        block.setUserData(new Origin(from.first, from.second));
    }
    const QList<QTextFrame *> sources = framesWithin(doc, begin, end);
    const QList<QTextFrame *> frames = piece->rootFrame()->childFrames();
    for (int i = 0; i < sources.size() && i < frames.size(); ++i) {
        for (const QByteArray &name : sources.at(i)->dynamicPropertyNames())
            frames.at(i)->setProperty(name.constData(), sources.at(i)->property(name.constData()));
        copyFrameProperties(sources.at(i), frames.at(i));
    }
    for (const QTextFormat &format : piece->allFormats()) {
        if (!format.isImageFormat())
            continue;
        const QUrl name(format.toImageFormat().name());
        const QVariant picture = doc->resource(QTextDocument::ImageResource, name);
        if (picture.isValid())
            piece->addResource(QTextDocument::ImageResource, name, picture);
    }

    // The rows of its tables cut within, the last first (it may be the
    // first), and the paragraphs Qt keeps before and after a frame.
    const QVector<Item> own = itemsOf(piece);
    if (to.item >= 0 && to.row > 0) {
        QTextTable *table = own.last().table ? own.last().table : own.at(own.size() - 2).table;
        removeRows(table, to.row, table->rows() - to.row);
        table->setProperty("continues", 1);
    }
    if (from.row > 0) {
        QTextTable *table = own.first().table ? own.first().table : own.at(1).table;
        removeRows(table, 0, from.row);
        table->setProperty("continued", 1);
        table->setProperty("headrow", QVariant());
    }
    if (items.at(from.item).frame)
        markEdge(piece, piece->firstBlock());
    if (items.at(last).frame)
        markEdge(piece, piece->lastBlock());
    return piece;
}

// The pieces of doc cut at cuts (one where there are none), each laid out
// at width on doc's paint device.
QVector<QTextDocument *> piecesOf(QTextDocument *doc, const QVector<Cut> &cuts, double width)
{
    QPaintDevice *device = doc->documentLayout()->paintDevice();
    const bool cached = doc->begin().isValid() && doc->begin().layout()->cacheEnabled();
    const QVector<Item> items = itemsOf(doc);
    QVector<QTextDocument *> pieces;
    for (int k = 0; k <= cuts.size(); ++k) {
        QTextDocument *piece = pieceOf(doc, items, k == 0 ? Cut{0, 0} : cuts.at(k - 1), k < cuts.size() ? cuts.at(k) : Cut{-1, 0});
        piece->documentLayout()->setPaintDevice(device);
        for (QTextBlock block = piece->begin(); block.isValid() && cached; block = block.next())
            block.layout()->setCacheEnabled(true);
        tallLayout::setWidth(piece, width);
        pieces.append(piece);
    }
    return pieces;
}

// The pieces of doc, laid out on the tall page, cut where a table the
// layout's draw paints stands past that draw's reach in its layout (none
// where none does), each laid out at width.
QVector<QTextDocument *> drawPiecesOf(QTextDocument *doc, const flowPieces::PaintedWhole &paintedWhole, double width)
{
    const QVector<Cut> cuts = drawCutsOf(doc, paintedWhole);
    return cuts.isEmpty() ? QVector<QTextDocument *>() : piecesOf(doc, cuts, width);
}

} // namespace

namespace
{

// Whether doc, readied for its page, could reach that far: only a document
// on the tall page can; any other is bounded below 2^22 units
// (tallLayout::needsTallPage).
bool mayReach(const QTextDocument *doc)
{
    return doc->pageSize().height() >= tallLayout::pageHeight || flowPieces::reach < 4194304;
}

} // namespace

namespace
{

// Whether doc's bound at width, as cutsOf adds it up (a table's by its
// rows), reaches past reach: where it does not, cutsOf would neither cut
// doc nor keep rows whole.
bool pastReach(const QTextDocument *doc, double width)
{
    const tallLayout::Bounds bounds(doc, width);
    double height = 0;
    for (auto it = doc->rootFrame()->begin(); !it.atEnd() && height <= flowPieces::reach; ++it) {
        if (auto *table = qobject_cast<QTextTable *>(it.currentFrame())) {
            for (double row : bounds.ofRows(table))
                height += row;
        } else {
            height += it.currentFrame() ? bounds.ofFrame(it.currentFrame()) : bounds.ofBlock(it.currentBlock());
        }
    }
    return height > flowPieces::reach;
}

} // namespace

bool flowPieces::needed(const QTextDocument *doc, const PaintedWhole &paintedWhole)
{
    return mayReach(doc) && (pastReach(doc, doc->pageSize().width()) || !drawCutsOf(doc, paintedWhole).isEmpty());
}

void flowPieces::cutCellsOfManyLines(QTextDocument *doc, double width)
{
    const QList<QTextTable *> tables = tablesOf(doc);
    if (tables.isEmpty())
        return;
    // Only the tables are measured: a table whose rows together stay
    // within that reach has no row, nor rows tied together, that reach it.
    const tallLayout::Bounds bounds(doc, width);
    const auto measure = [&bounds](QTextTable *table) { return bounds.ofRowsUnbroken(table); };
    for (QTextTable *root : tables) {
      QList<QTextTable *> nest;
      appendTablesWithin(root, &nest);
      nest.append(root);
      for (QTextTable *table : nest) {
        const QVector<double> rows = measure(table);
        if (std::accumulate(rows.begin(), rows.end(), 0.0) < measureReach)
            continue;
        // Rows that a cell spanning them ties together are not cut apart:
        // where one of them could reach that far, which no layout of them
        // would ever end, the cell spans them no more, as where their
        // layout goes past a piece (split).
        untieAbove(table, rows, measureReach);
        cutRowsAbove(doc, table, measure, measureReach);
      }
    }
}

bool flowPieces::cutsWhole(const QTextDocument *doc, double width)
{
    return tallLayout::needsTallPage(doc, width) && pastReach(doc, width);
}

QVector<QTextDocument *> flowPieces::split(QTextDocument *doc, const PaintedWhole &paintedWhole, double width)
{
    // A document within reach, which cutsOf would neither cut nor keep
    // rows of whole, keeps the layout made for its page, and is cut only
    // where a table stands past the draw's reach in it.
    // One not laid out is laid out where it is not cut after all (a
    // bound the cut of its rows brought within reach).
    const bool unlaid = width >= 0;
    if (!unlaid && !mayReach(doc))
        return {};
    const QSizeF page = unlaid ? QSizeF(width, tallLayout::pageHeight) : doc->pageSize();
    if (!unlaid && !pastReach(doc, page.width()))
        return drawPiecesOf(doc, paintedWhole, page.width());
    // A document with a size is laid out at each change.
    doc->setPageSize(QSizeF(0, 0));
    for (;;) {
        QVector<QTextTable *> kept;
        const QVector<Cut> cuts = cutsOf(doc, page.width(), &kept);
        if (cuts.isEmpty() && kept.isEmpty()) {
            if (unlaid)
                tallLayout::setWidth(doc, page.width());
            else
                doc->setPageSize(page);
            return drawPiecesOf(doc, paintedWhole, page.width());
        }
        // The pieces' copies of the tables kept whole name them.
        for (int t = 0; t < kept.size(); ++t)
            kept.at(t)->setProperty(keptProperty, t);
        const QVector<QTextDocument *> pieces = piecesOf(doc, cuts, page.width());
        // Rows tied together that are taller than a piece may be, as laid
        // out: their cells span no more, and the pieces are cut anew.
        QVector<QTextTable *> past;
        for (QTextDocument *piece : pieces) {
            for (QTextFrame *frame : piece->rootFrame()->childFrames()) {
                auto *table = qobject_cast<QTextTable *>(frame);
                const QVariant index = frame->property(keptProperty);
                if (table && index.isValid() && !past.contains(kept.at(index.toInt())) &&
                    pastReach(piece->documentLayout(), table))
                    past.append(kept.at(index.toInt()));
            }
        }
        for (QTextTable *table : qAsConst(kept))
            table->setProperty(keptProperty, QVariant());
        if (past.isEmpty()) {
            // Each piece, laid out, cut again where a table the layout's
            // draw paints stands past that draw's reach in its layout.
            QVector<QTextDocument *> flow;
            for (QTextDocument *piece : pieces) {
                const QVector<QTextDocument *> smaller = drawPiecesOf(piece, paintedWhole, page.width());
                if (smaller.isEmpty()) {
                    flow.append(piece);
                } else {
                    flow += smaller;
                    delete piece;
                }
            }
            return flow;
        }
        qDeleteAll(pieces);
        // Their text then stands above the rows they spanned, which may go
        // into pieces of their own.
        for (QTextTable *table : qAsConst(past))
            untie(table, 0, table->rows() - 1);
    }
}

bool flowPieces::isEdge(const QTextBlock &block)
{
    return block.blockFormat().hasProperty(edgeProperty);
}

bool flowPieces::goesOn(const QTextBlock &block)
{
    return block.blockFormat().hasProperty(goesOnProperty);
}

QPair<const QTextDocument *, int> flowPieces::origin(const QTextBlock &block)
{
    if (const auto *from = dynamic_cast<const Origin *>(block.userData()))
        return {from->document, from->position};
    return {block.document(), block.position()};
}
