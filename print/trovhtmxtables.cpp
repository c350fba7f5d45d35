// The table branch of the paginator: ruled tables are printed row by row, so
// that a table can continue in the next column or page between rows, and
// lists set as tables are printed as two balanced sub-columns.
#include "print/trovhtmx.h"

#include "print/trovhtmxpagestate.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QVector>

namespace
{

// One entry of a list table.
struct pCellData {
    int row;
    int column;
    int lines;
};

QTextBlock firstBlock(QTextTable *table, int row, int column)
{
    return table->document()->findBlock(table->cellAt(row, column).firstPosition());
}

// The height the document layout gives a row's paragraphs, from the cell's
// first paragraph up to its end or its first nested frame.
double cellHeight(QAbstractTextDocumentLayout *layout, const QTextTableCell &cell)
{
    double height = 0;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (it.currentFrame())
            break;
        height += layout->blockBoundingRect(it.currentBlock()).height();
    }
    return height;
}

bool blankParagraph(const QTextBlock &block)
{
    return block.length() <= 2 && block.text().trimmed().isEmpty();
}

} // namespace

QRectF trovHtmX::getTableRowGeom(QAbstractTextDocumentLayout *layout, QTextTable *table, int row, double &bottomPad)
{
    if (row >= table->rows())
        return QRectF(0, 0, 0, 0);
    const QRectF first = layout->blockBoundingRect(firstBlock(table, row, 0));
    double y = first.y();
    double height = first.height();
    const double width = layout->frameBoundingRect(table).width();
    const QVector<QTextFormat> formats = table->document()->allFormats();
    for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(row, c);
        const QTextFormat format = formats.value(cell.tableCellFormatIndex());
        if (format.isCharFormat() && format.objectType() == QTextFormat::TableCellObject) {
            const double pad = format.doubleProperty(QTextFormat::TableCellBottomPadding);
            if (pad > bottomPad)
                bottomPad = pad;
        }
        const double sum = cellHeight(layout, cell);
        if (sum > height) {
            height = sum;
            y = layout->blockBoundingRect(firstBlock(table, row, c)).y();
        }
    }
    return QRectF(first.x(), y, width, height);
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
    QVector<pCellData> entries;
    const int lastRow = table->rows() - 1;
    const int lastColumn = table->columns() - 1;
    for (int c = 0; c <= lastColumn; ++c) {
        for (int r = 0; r <= lastRow; ++r) {
            const QTextBlock block = firstBlock(table, r, c);
            if (r == lastRow && c == lastColumn && block.text().trimmed().isEmpty())
                continue;
            entries.append({r, c, block.layout()->lineCount()});
        }
    }
    const auto totalLines = [](const QVector<pCellData> &list) {
        int total = 0;
        for (const pCellData &entry : list)
            total += entry.lines;
        return total;
    };
    int half = (totalLines(entries) + 1) / 2;
    int firstSum = 0;
    int secondSum = 0;
    for (const pCellData &entry : entries) {
        if (firstSum + entry.lines <= half && secondSum == 0)
            firstSum += entry.lines;
        else
            secondSum += entry.lines;
    }
    const int tallest = qMax(firstSum, secondSum);
    int avail = int((state.H - (state.y + state.M)) / state.M);

    QVector<pCellData> firstPart;
    QVector<pCellData> remainder = entries;
    if (avail < tallest) {
        if (tallest - avail <= 1 && avail >= 3)
            --avail;
        int taken = 0;
        int budget = avail;
        while (taken < entries.size() && budget > 0 && taken < avail && entries.at(taken).lines <= budget)
            budget -= entries.at(taken++).lines;
        int second = 0;
        budget = avail;
        while (taken < entries.size() && budget > 0 && second < avail && entries.at(taken).lines <= budget) {
            budget -= qMax(1, entries.at(taken++).lines);
            ++second;
        }
        if (taken > 0) {
            firstPart = entries.mid(0, taken);
            remainder = entries.mid(taken);
            half = (totalLines(remainder) + 1) / 2;
        }
    }

    const auto drawPart = [&](const QVector<pCellData> &part, int limit) {
        double x = 0;
        const double top = state.y;
        double entryTop = top;
        double bottoms[2] = {top, top};
        int sum = 0;
        bool switched = false;
        for (const pCellData &entry : part) {
            sum += entry.lines;
            if (sum > limit && !switched) {
                switched = true;
                bottoms[0] = entryTop;
                x = state.C / 2;
                entryTop = top;
            }
            const QTextBlock block = firstBlock(table, entry.row, entry.column);
            QTextLayout *layout = block.layout();
            for (int i = 0; i < layout->lineCount(); ++i) {
                QTextLine line = layout->lineAt(i);
                line.draw(state.painter, QPointF(i == 0 ? x : x + state.MX, entryTop));
            }
            if (state.numbering && x == 0 && layout->lineCount() > 0 && layout->lineAt(0).textLength() > 0
                && !block.text().trimmed().isEmpty()) {
                drawLineNumber(state, QString::number(++state.lineCounter), entryTop, 9);
            }
            entryTop += layout->boundingRect().height();
        }
        bottoms[switched ? 1 : 0] = entryTop;
        return qMax(bottoms[0], bottoms[1]);
    };

    if (!firstPart.isEmpty()) {
        drawPart(firstPart, avail);
        tableMove(state);
        state.y = 0;
    }
    state.y = drawPart(remainder, half);
}

// The top of the paragraphs that a row's own cells begin with, where the
// layout put them; -1 when every cell of the row spans from a row above.
static double rowContentTop(QAbstractTextDocumentLayout *layout, QTextTable *table, int row)
{
    double top = -1;
    for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(row, c);
        if (cell.row() != row || cell.column() != c)
            continue;
        const double y = layout->blockBoundingRect(firstBlock(table, row, c)).y();
        if (top < 0 || y < top)
            top = y;
    }
    return top;
}

double trovHtmX::rowAdvance(PageState &state, QTextTable *table, int row)
{
    // Between rows the advance is the layout's own distance from one row to
    // the next, so the rows drawn where the layout placed them and the room
    // counted for them never drift apart (counting paddings in points where
    // the layout counts pixels left pages half empty inside long tables).
    QAbstractTextDocumentLayout *layout = state.doc->documentLayout();
    if (row + 1 < table->rows()) {
        const double top = state.topTable == table && state.topRow == row ? state.topValue
                                                                           : rowContentTop(layout, table, row);
        const double next = rowContentTop(layout, table, row + 1);
        state.topTable = table;
        state.topRow = row + 1;
        state.topValue = next;
        if (top >= 0 && next > top)
            return next - top;
    }
    double bottomPad = 0;
    const QRectF geometry = getTableRowGeom(state.doc->documentLayout(), table, row, bottomPad);
    const QTextTableFormat format = table->format();
    return 2 * state.P(format.cellPadding()) + state.P(format.cellSpacing()) + 2 * bottomPad * state.dpiY / 72
           + geometry.height();
}

void trovHtmX::printRowTable(PageState &state, QTextTable *table)
{
    QAbstractTextDocumentLayout *layout = state.doc->documentLayout();
    const QTextTableFormat format = table->format();
    const double spacing = state.P(format.cellSpacing());
    const double tableWidth = layout->frameBoundingRect(table).width();
    const bool topBottom = table->property("topbot").toInt() == 1;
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
            if (item.table->frameFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
                keepHeight = layout->frameBoundingRect(item.table).height();
            break;
        }
        if (item.frame)
            break;
        if (item.block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter) {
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

    QAbstractTextDocumentLayout::PaintContext context;
    context.cursorPosition = -1;
    double Y = state.y + state.P(format.cellPadding()) + spacing;
    const int rows = table->rows();
    for (int r = 0; r < rows; ++r) {
        double bottomPad = 0;
        const QRectF row = getTableRowGeom(layout, table, r, bottomPad);
        double advance = rowAdvance(state, table, r);
        bool tied = false;
        const bool keepCandidate = r == rows - 1 || (rows >= 4 && r == rows - 2);
        if (keepCandidate && keepHeight >= 0) {
            const double extra = r == rows - 2 ? rowAdvance(state, table, rows - 1) : 0;
            tied = advance + extra + Y + spacing + keepHeight + state.M >= state.H;
        }
        if (Y + advance + spacing >= state.H || tied) {
            tableMove(state);
            if (r > 0)
                state.painter->translate(0, -row.y());
            Y = spacing;
        }
        context.clip = row;
        context.palette.setBrush(QPalette::All, QPalette::Text, QBrush(Qt::black));
        if (r == 0) {
            state.painter->translate(0, Y - row.y());
            if (topBottom) {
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
        state.painter->save();
        state.painter->setClipRect(row);
        layout->draw(state.painter, context);
        state.painter->restore();
        Y += advance;
    }
    state.painter->restore();
    state.painter->save();
    if (topBottom) {
        Y += 16;
        drawRule(Y, tableWidth);
    }
    state.y = Y;
}
