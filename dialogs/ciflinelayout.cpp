#include "dialogs/ciflinelayout.h"

#include <QFontMetricsF>
#include <QPalette>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextLine>

#include <algorithm>
#include <cmath>

namespace
{

// Lines are never wrapped; a width this large keeps every line whole.
const qreal unwrappedWidth = 1e7;

// The rows of a change with more blocks than this are laid out when shown,
// not at once: a whole new text must not be laid out line by line.
const int eagerBlocks = 64;

// The area to repaint when all may have changed.
const QRectF everything(0, 0, 1e9, 1e9);

bool sameOption(const QTextOption &one, const QTextOption &other)
{
    return one.tabStopDistance() == other.tabStopDistance() && one.tabs() == other.tabs() &&
           one.flags() == other.flags() && one.alignment() == other.alignment() &&
           one.textDirection() == other.textDirection() && one.useDesignMetrics() == other.useDesignMetrics();
}

} // namespace

cifLineLayout::cifLineLayout(QTextDocument *document) : QAbstractTextDocumentLayout(document)
{
    takeSettings();
    forgetAllLines();
    lastSize = documentSize();
}

void cifLineLayout::setCursorWidth(int width)
{
    caretWidth = width;
}

// Reads what the geometry depends on from the document; true if any of it
// changed since the last time.
bool cifLineLayout::takeSettings()
{
    const QTextDocument *doc = document();
    QTextOption newOption = doc->defaultTextOption();
    newOption.setWrapMode(QTextOption::NoWrap);
    const bool changed = !(doc->defaultFont() == font) || !sameOption(newOption, option) ||
                         doc->documentMargin() != margin || rowHeight <= 0;
    font = doc->defaultFont();
    option = newOption;
    margin = doc->documentMargin();
    QPaintDevice *device = paintDevice();
    const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    rowHeight = qMax<qreal>(1, metrics.height() + qMax<qreal>(0, metrics.leading()));
    return changed;
}

// Drops every line's layout, so that each is laid out anew when needed.
void cifLineLayout::forgetAllLines()
{
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        block.clearLayout();
    widths.assign(size_t(document()->blockCount()), 0);
    widest = 0;
}

QRectF cifLineLayout::rowRect(int row, qreal width) const
{
    return QRectF(margin, margin + row * rowHeight, width, rowHeight);
}

void cifLineLayout::layOut(const QTextBlock &block) const
{
    QTextLayout *layout = block.layout();
    layout->setTextOption(option);
    layout->setCacheEnabled(block.length() > 2048);
    layout->beginLayout();
    qreal y = 0;
    qreal width = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(unwrappedWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
        width = qMax(width, line.naturalTextWidth());
    }
    layout->endLayout();
    const size_t row = size_t(block.blockNumber());
    if (row >= widths.size())
        return;
    const qreal old = widths[row];
    widths[row] = width;
    if (width > widest) {
        widest = width;
        noteSizeChange();
    } else if (old == widest && width < old) {
        widest = *std::max_element(widths.begin(), widths.end());
        noteSizeChange();
    }
}

void cifLineLayout::ensureLaidOut(const QTextBlock &block) const
{
    if (block.isValid() && block.layout()->lineCount() == 0)
        layOut(block);
}

// Tells the view when the document's size changed; while painting, only
// after the paint, so that the scroll bars do not change under it.
void cifLineLayout::noteSizeChange() const
{
    if (painting) {
        if (sizeChangePending)
            return;
        sizeChangePending = true;
        auto *self = const_cast<cifLineLayout *>(this);
        QMetaObject::invokeMethod(
            self,
            [self] {
                self->sizeChangePending = false;
                self->noteSizeChange();
            },
            Qt::QueuedConnection);
        return;
    }
    const QSizeF size = documentSize();
    if (size == lastSize)
        return;
    lastSize = size;
    emit const_cast<cifLineLayout *>(this)->documentSizeChanged(size);
}

// Lays out every line anew as it is shown, and repaints all.
void cifLineLayout::startOver()
{
    forgetAllLines();
    noteSizeChange();
    emit update(everything);
}

void cifLineLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    QTextDocument *doc = document();
    const int blocks = doc->blockCount();
    const int length = doc->characterCount();
    if (takeSettings()) {
        // Another font, tab stop or margin changes every line.
        startOver();
        return;
    }
    if (from == 0 && charsRemoved == 0 && charsAdded == length && size_t(blocks) == widths.size()) {
        // The document asks for a new layout of all of it (a new page size
        // or default option): none of that changes unwrapped lines.
        emit update(everything);
        return;
    }
    from = qBound(0, from, length - 1);
    const QTextBlock first = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(qBound(from, from + charsAdded - 1, length - 1));
    const int firstRow = first.blockNumber();
    const int lastRow = last.blockNumber();
    const int oldLastRow = lastRow - (blocks - int(widths.size()));
    if (firstRow < 0 || lastRow < firstRow || oldLastRow < firstRow - 1 || size_t(oldLastRow) >= widths.size()) {
        startOver();
        return;
    }

    const bool sameRows = lastRow == oldLastRow;
    // Formats set on lines (the highlighter's pass over a new text, one
    // line after another, or the marks of an error) move no line and change
    // its width little: the lines keep their widths until they are laid out
    // again, which they are when shown. Laying out each at once would shape
    // the text of tens of thousands of lines the pane may never show.
    const bool formatsOnly = sameRows && charsRemoved == charsAdded;
    if (!formatsOnly) {
        // The changed blocks take the place of the old ones in the width
        // list; where they are as many, in place, without moving the
        // widths of the hundred thousand lines after them.
        bool widestGone = false;
        for (int row = firstRow; row <= oldLastRow; ++row)
            widestGone = widestGone || (widest > 0 && widths[size_t(row)] == widest);
        if (sameRows) {
            std::fill(widths.begin() + firstRow, widths.begin() + lastRow + 1, 0);
        } else {
            widths.erase(widths.begin() + firstRow, widths.begin() + oldLastRow + 1);
            widths.insert(widths.begin() + firstRow, size_t(lastRow - firstRow + 1), 0);
        }
        if (widestGone)
            widest = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    }

    const bool eager = lastRow - firstRow < eagerBlocks && !formatsOnly;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (eager)
            layOut(block);
        else
            block.clearLayout();
        if (block == last)
            break;
    }
    noteSizeChange();
    const qreal top = rowRect(firstRow, 0).top();
    emit update(QRectF(0, top, everything.width(), sameRows ? (lastRow - firstRow + 1) * rowHeight : everything.height()));
}

QRectF cifLineLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid() || block.document() != document())
        return QRectF();
    ensureLaidOut(block);
    const size_t row = size_t(block.blockNumber());
    return rowRect(int(row), row < widths.size() ? widths[row] : 0);
}

QRectF cifLineLayout::frameBoundingRect(QTextFrame *frame) const
{
    if (frame != document()->rootFrame())
        return QRectF();
    return QRectF(QPointF(0, 0), documentSize());
}

QSizeF cifLineLayout::documentSize() const
{
    return QSizeF(widest + caretWidth + 2 * margin, widths.size() * rowHeight + 2 * margin);
}

int cifLineLayout::pageCount() const
{
    return 1;
}

int cifLineLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    const int rows = int(widths.size());
    const int row = int(std::floor((point.y() - margin) / rowHeight));
    if (accuracy == Qt::ExactHit && (row < 0 || row >= rows))
        return -1;
    const QTextBlock block = document()->findBlockByNumber(qBound(0, row, rows - 1));
    if (!block.isValid())
        return -1;
    ensureLaidOut(block);
    const QTextLine line = block.layout()->lineAt(0);
    if (!line.isValid())
        return block.position();
    const qreal x = point.x() - margin;
    if (accuracy == Qt::ExactHit && (x < 0 || x > line.naturalTextWidth()))
        return -1;
    return block.position() + line.xToCursor(x);
}

void cifLineLayout::draw(QPainter *painter, const PaintContext &context)
{
    const QTextDocument *doc = document();
    const QRectF clip = context.clip.isValid() ? context.clip : QRectF(QPointF(0, 0), documentSize());
    const QBrush background = doc->rootFrame()->frameFormat().background();
    if (background.style() != Qt::NoBrush)
        painter->fillRect(clip, background);

    painting = true;
    const int rows = int(widths.size());
    const int firstRow = qBound(0, int(std::floor((clip.top() - margin) / rowHeight)), rows - 1);
    const int lastRow = qBound(0, int(std::floor((clip.bottom() - margin) / rowHeight)), rows - 1);
    QTextBlock block = doc->findBlockByNumber(firstRow);
    for (int row = firstRow; row <= lastRow && block.isValid(); ++row, block = block.next()) {
        ensureLaidOut(block);
        QTextLayout *layout = block.layout();
        const QRectF rect = rowRect(row, widths[size_t(row)]);
        const QBrush blockBackground = block.blockFormat().background();
        if (blockBackground.style() != Qt::NoBrush)
            painter->fillRect(QRectF(0, rect.top(), qMax(clip.right(), rect.right()), rowHeight), blockBackground);

        const int start = block.position();
        const int length = block.length();
        QVector<QTextLayout::FormatRange> selections;
        for (const Selection &selection : context.selections) {
            const QTextCursor &cursor = selection.cursor;
            QTextLayout::FormatRange range;
            range.format = selection.format;
            if (cursor.hasSelection()) {
                range.start = qMax(0, cursor.selectionStart() - start);
                const int end = qMin(length, cursor.selectionEnd() - start);
                range.length = end - range.start;
                if (range.length > 0)
                    selections.append(range);
            } else if (selection.format.boolProperty(QTextFormat::FullWidthSelection) &&
                       cursor.position() >= start && cursor.position() < start + length) {
                range.start = 0;
                range.length = length;
                selections.append(range);
            }
        }
        painter->setPen(context.palette.color(QPalette::Text));
        layout->draw(painter, rect.topLeft(), selections, clip);
        if (context.cursorPosition >= start && context.cursorPosition < start + length)
            layout->drawCursor(painter, rect.topLeft(), context.cursorPosition - start, caretWidth);
    }
    painting = false;
}
