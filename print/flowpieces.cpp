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
#include <QVariant>

double flowPieces::reach = 30000000;

namespace
{

// Where a paragraph left behind by a cut (the empty one Qt keeps before or
// after a table) says so.
const int edgeProperty = QTextFormat::UserProperty + 0x511;

// One paragraph, table or other frame of the root frame.
struct Item {
    QTextBlock block;
    QTextFrame *frame = nullptr;
    QTextTable *table = nullptr;

    // The position of the item's first character (a frame's start).
    int start() const { return frame ? frame->firstPosition() - 1 : block.position(); }
};

QVector<Item> itemsOf(QTextDocument *doc)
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
    // The two go on as the one did: no margin or indent between them.
    QTextBlockFormat second = format;
    second.setTopMargin(0);
    second.setTextIndent(0);
    second.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    cursor.insertBlock(second, cursor.charFormat());
    cursor.block().setUserState(userState);
    format.setBottomMargin(0);
    QTextCursor(block).setBlockFormat(format);
    return true;
}

// Cuts a row of a table in two: each cell's content from near its middle
// on goes into a row of its own inserted below, the other cells of which
// stay empty. False where a cell spans, or no cell holds enough to cut.
bool cutRow(QTextDocument *doc, QTextTable *table, int row)
{
    for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(row, c);
        if (!cell.isValid() || cell.rowSpan() != 1 || cell.columnSpan() != 1)
            return false;
    }
    // Where each cell is cut: at the middle of its paragraphs' text, before
    // a frame it holds there, or (-1) nowhere.
    QVector<int> cuts;
    bool any = false;
    for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(row, c);
        const int half = (cell.lastPosition() - cell.firstPosition()) / 2;
        int cut = -1;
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
            bool skip = false;
            cut = block.position() + middle(text, &skip);
        }
        if (cut <= cell.firstPosition() || cut >= cell.lastPosition())
            cut = -1;
        cuts.append(cut);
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
        const QTextCharFormat blockCharFormat = cutBlock.charFormat();
        QTextCursor moved(doc);
        moved.setPosition(cuts.at(c));
        moved.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
        const QTextDocumentFragment fragment = moved.selection();
        moved.removeSelectedText();
        QTextCursor into = table->cellAt(row + 1, c).firstCursorPosition();
        into.setBlockFormat(blockFormat);
        into.setBlockCharFormat(blockCharFormat);
        into.insertFragment(fragment);
    }
    return true;
}

// Cuts the paragraphs of the root frame and the rows of its tables that
// are taller than reach alone, until none is or none can be cut.
void cutTallItems(QTextDocument *doc, double width)
{
    for (bool cut = true; cut;) {
        cut = false;
        const tallLayout::Bounds bounds(doc, width);
        for (const Item &item : itemsOf(doc)) {
            if (item.table) {
                const QVector<double> rows = bounds.ofRows(item.table);
                // From the last, so that the rows before keep their numbers.
                for (int r = rows.size() - 1; r >= 0; --r) {
                    if (rows.at(r) > flowPieces::reach && cutRow(doc, item.table, r))
                        cut = true;
                }
            } else if (!item.frame && bounds.ofBlock(item.block) > flowPieces::reach && cutParagraph(doc, item.block)) {
                cut = true;
            }
            if (cut)
                break;
        }
    }
}

// A cut of the flow: before the root frame's item, and where that is a
// table, before its row (0: before the table).
struct Cut {
    int item;
    int row;
};

QVector<Cut> cutsOf(QTextDocument *doc, double width)
{
    const tallLayout::Bounds bounds(doc, width);
    QVector<Cut> cuts;
    double height = 0;
    const QVector<Item> items = itemsOf(doc);
    const auto add = [&](double h, int item, int row) {
        if (height > 0 && height + h > flowPieces::reach) {
            cuts.append({item, row});
            height = 0;
        }
        height += h;
    };
    for (int i = 0; i < items.size(); ++i) {
        const Item &item = items.at(i);
        if (item.table) {
            const QVector<double> rows = bounds.ofRows(item.table);
            for (int r = 0; r < rows.size(); ++r)
                add(rows.at(r), i, r);
        } else if (item.frame) {
            add(bounds.ofFrame(item.frame), i, 0);
        } else {
            add(bounds.ofBlock(item.block), i, 0);
        }
    }
    return cuts;
}

void markEdge(QTextDocument *doc, const QTextBlock &block)
{
    if (block.length() > 1)
        return;
    QTextBlockFormat format = block.blockFormat();
    format.setProperty(edgeProperty, true);
    QTextCursor(doc->findBlock(block.position())).setBlockFormat(format);
}

// Leaves in piece (a clone of the document cut at cuts) the flow from cut
// from to cut to (to.item < 0: to the end).
void trim(QTextDocument *piece, const Cut &from, const Cut &to)
{
    if (to.item >= 0) {
        const Item item = itemsOf(piece).at(to.item);
        QTextCursor tail(piece);
        if (to.row > 0) {
            item.table->removeRows(to.row, item.table->rows() - to.row);
            item.table->setProperty("continues", 1);
            tail.setPosition(item.table->lastPosition() + 1);
        } else if (item.block.isValid() && to.item > 0 && !itemsOf(piece).at(to.item - 1).frame) {
            // The paragraph before ends the piece as it is.
            tail.setPosition(item.start() - 1);
        } else {
            tail.setPosition(item.start());
        }
        tail.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        tail.removeSelectedText();
        markEdge(piece, piece->lastBlock());
    }
    if (from.item > 0 || from.row > 0) {
        const Item item = itemsOf(piece).at(from.item);
        QTextCursor head(piece);
        if (item.table) {
            if (from.row > 0) {
                item.table->removeRows(0, from.row);
                item.table->setProperty("continued", 1);
                item.table->setProperty("headrow", QVariant());
            }
            // The paragraph before a frame ends in the frame's start: Qt
            // keeps it, empty.
            head.setPosition(item.start(), QTextCursor::KeepAnchor);
            head.removeSelectedText();
            markEdge(piece, piece->firstBlock());
        } else if (item.frame) {
            head.setPosition(item.start(), QTextCursor::KeepAnchor);
            head.removeSelectedText();
            markEdge(piece, piece->firstBlock());
        } else {
            // The first paragraph keeps its own format.
            const QTextBlockFormat format = item.block.blockFormat();
            const QTextCharFormat charFormat = item.block.charFormat();
            const int userState = item.block.userState();
            head.setPosition(item.start(), QTextCursor::KeepAnchor);
            head.removeSelectedText();
            head.setBlockFormat(format);
            head.setBlockCharFormat(charFormat);
            head.block().setUserState(userState);
        }
    }
}

// A clone of doc with what the clone leaves behind: the properties of the
// document and its frames, the paragraphs' states and the extra formats of
// their lines.
QTextDocument *cloneOf(QTextDocument *doc)
{
    QTextDocument *clone = doc->clone();
    clone->setPageSize(QSizeF(0, 0));
    for (const QByteArray &name : doc->dynamicPropertyNames())
        clone->setProperty(name.constData(), doc->property(name.constData()));
    copyFrameProperties(doc->rootFrame(), clone->rootFrame());
    for (QTextBlock source = doc->begin(), target = clone->begin(); source.isValid() && target.isValid();
         source = source.next(), target = target.next()) {
        target.setUserState(source.userState());
        target.layout()->setFormats(source.layout()->formats());
    }
    return clone;
}

} // namespace

bool flowPieces::needed(const QTextDocument *doc)
{
    const QSizeF page = doc->pageSize();
    // Only a document on the tall page can reach that far: any other is
    // bounded below 2^22 units (tallLayout::needsTallPage).
    if (page.height() < tallLayout::pageHeight && reach >= 4194304)
        return false;
    const tallLayout::Bounds bounds(doc, page.width());
    double height = 0;
    for (auto it = doc->rootFrame()->begin(); !it.atEnd() && height <= reach; ++it)
        height += it.currentFrame() ? bounds.ofFrame(it.currentFrame()) : bounds.ofBlock(it.currentBlock());
    return height > reach;
}

QVector<QTextDocument *> flowPieces::split(QTextDocument *doc)
{
    if (!needed(doc))
        return {};
    const QSizeF page = doc->pageSize();
    const double width = page.width();
    // A document with a size is laid out at each change.
    doc->setPageSize(QSizeF(0, 0));
    cutTallItems(doc, width);
    const QVector<Cut> cuts = cutsOf(doc, width);
    if (cuts.isEmpty()) {
        doc->setPageSize(page);
        return {};
    }
    QPaintDevice *device = doc->documentLayout()->paintDevice();
    const bool cached = doc->begin().isValid() && doc->begin().layout()->cacheEnabled();
    QVector<QTextDocument *> pieces;
    for (int k = 0; k <= cuts.size(); ++k) {
        QTextDocument *piece = cloneOf(doc);
        trim(piece, k == 0 ? Cut{0, 0} : cuts.at(k - 1), k < cuts.size() ? cuts.at(k) : Cut{-1, 0});
        piece->documentLayout()->setPaintDevice(device);
        for (QTextBlock block = piece->begin(); block.isValid() && cached; block = block.next())
            block.layout()->setCacheEnabled(true);
        tallLayout::setWidth(piece, width);
        pieces.append(piece);
    }
    return pieces;
}

bool flowPieces::isEdge(const QTextBlock &block)
{
    return block.blockFormat().hasProperty(edgeProperty);
}
