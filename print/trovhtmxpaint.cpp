// What surrounds the text of a printed page: rules, running head in the
// colour of the journal section, page number, running foot and banner; and
// the simple page loop that prints a document with its own pagination.
#include "print/trovhtmx.h"

#include "print/countingprinter.h"
#include "print/trovhtmxpagestate.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>


namespace
{

// A point is 1/72 inch, so the factor is the device's vertical resolution: at 600 dpi, 18 points
// are 150 units. The result is not rounded; callers round the finished coordinate.
double points(QPainter *painter, double value)
{
    return value * painter->device()->logicalDpiY() / 72.0;
}

// Where the width rounds to 0, Qt draws a cosmetic line one pixel wide, so the rule still shows on
// a coarse device.
QPen rulePen(QPainter *painter)
{
    QPen pen;
    pen.setWidth(nearestInt(points(painter, 0.3)));
    return pen;
}

QFont optima(int pointSize, int weight)
{
    return QFont(QStringLiteral("Optima"), pointSize, weight);
}

// Measures the font the painter holds at the moment, on its device: set the font before asking, or
// the baseline is that of the previous font.
double ascent(QPainter *painter)
{
    return QFontMetricsF(painter->font(), painter->device()).ascent();
}

double textWidth(QPainter *painter, const QString &text)
{
    return QFontMetricsF(painter->font(), painter->device()).horizontalAdvance(text);
}

// Any other code, an empty one included, gives the grey.
QString headColour(const QString &journalCode)
{
    if (journalCode == QLatin1String("c"))
        return QStringLiteral("#C30F00");
    if (journalCode == QLatin1String("e"))
        return QStringLiteral("#a42c78");
    return QStringLiteral("#666666");
}

} // namespace

// The head and its rule are placed above y = 0 of the painter, the foot below the lower edge of
// rect. The pen is put back at the end, but the font and the switched-off clipping stay changed
// for the caller.
void trovHtmX::printPageRunners(int index, QPainter *painter, const QRectF &rect, int const &columns,
                                const QString &runningHead, const QString &pageFormat)
{
    const CountingPrinter::Pause notText(painter->device());
    const double right = rect.x() + rect.width();
    const double bottom = rect.y() + rect.height();
    const QPen entryPen = painter->pen();
    const QPen rule = rulePen(painter);
    // Head and foot lie outside the text area; a clip left from drawing the text would cut them
    // off.
    painter->setClipping(false);
    painter->setFont(optima(16, QFont::Bold));

    // In two columns the index counts columns: 1, 3, 5 are pages 1, 2, 3.
    const int page = columns == 2 ? index / 2 + 1 : index;
    QString pageText = pageFormat;
    pageText.replace(QLatin1String("%p"), QString::number(page));

    painter->setPen(rule);
    const int topY = nearestInt(-points(painter, 16));
    painter->drawLine(QPointF(rect.x(), topY), QPointF(nearestInt(right), topY));

    painter->setPen(QColor(headColour(journalCode)));
    painter->drawText(QPointF(nearestInt(right - textWidth(painter, runningHead)),
                              nearestInt(-(ascent(painter) + points(painter, 6)))),
                      runningHead);

    painter->setPen(rule);
    painter->setFont(optima(10, QFont::Bold));
    // The ascent here is that of the 10 point font just set, so the rule moves if the font is set
    // later.
    const int bottomY = nearestInt(ascent(painter) + bottom + points(painter, 4));
    painter->drawLine(QPointF(nearestInt(rect.x()), bottomY), QPointF(nearestInt(right), bottomY));

    painter->setPen(QColor(QStringLiteral("#666666")));
    const int footBaseline = nearestInt(ascent(painter) + bottom + points(painter, 18));
    painter->drawText(QPointF(nearestInt(right - textWidth(painter, pageText)), footBaseline), pageText);

    // Looks for the bare html tag without attributes; a foot that lacks it is drawn as plain text.
    if (runningFoot.contains(QLatin1String("<html>"))) {
        QTextDocument foot;
        foot.setDefaultFont(QFont(QStringLiteral("Optima"), 8));
        // Set before the text is read, so that its lines are measured in the printer's units and
        // not the screen's.
        foot.documentLayout()->setPaintDevice(painter->device());
        foot.setHtml(runningFoot);
        foot.setTextWidth(rect.width());
        const double footAscent = ascent(painter);
        for (auto it = foot.rootFrame()->begin(); !it.atEnd(); ++it) {
            const QTextBlock block = it.currentBlock();
            if (!block.isValid())
                continue;
            // Called for its effect: the layout works lazily, and asking for the rectangle makes
            // it lay out as far as this block. Without it the block could still have no lines and
            // be skipped below.
            foot.documentLayout()->blockBoundingRect(block);
            const QTextLayout *layout = block.layout();
            if (layout->lineCount() < 1)
                continue;
            // No height adds up from block to block: all start from the same y, and a top margin
            // lifts its block instead of lowering it. At 600 dpi a margin of 6 raises the line by
            // 50 units.
            const double y = bottom + footAscent + points(painter, 22) - points(painter, block.blockFormat().topMargin());
            // Only the first line of a block is drawn; what wraps beyond the width of rect is not
            // printed.
            QTextLine line = layout->lineAt(0);
            line.draw(painter, QPointF(nearestInt(rect.x()), nearestInt(y)));
        }
    } else {
        painter->setPen(QColor(QStringLiteral("#666666")));
        painter->setFont(optima(10, QFont::Normal));
        painter->drawText(QPointF(nearestInt(rect.x()), nearestInt(ascent(painter) + bottom + points(painter, 18))),
                          runningFoot);
    }
    painter->setPen(entryPen);
}

void trovHtmX::printPageBanner(QPainter *painter, const QRectF &rect, const QString &bannerText)
{
    const CountingPrinter::Pause notText(painter->device());
    painter->save();
    painter->rotate(-45);
    painter->setPen(QColor(0, 255, 255));
    painter->setClipping(false);
    painter->setFont(optima(100, QFont::Bold));
    // The coordinates are on the turned axes. For a rect at x 0, 4000 wide and 6000 high, the text
    // starts at (-2000, 3000), which is about (707, 3536) on the unturned page, and climbs to the
    // right.
    painter->drawText(QPointF(nearestInt(rect.x() - rect.width() / 2), nearestInt(rect.height() / 2)), bannerText);
    painter->restore();
}

// The document is one tall strip of pages, and a page is a window on it: with a body 1000 high,
// page 3 starts at 2000. The strip is shifted up by that much, so everything drawn before the
// restore is placed in strip coordinates, hence viewTop in each y.
void trovHtmX::printPage(int index, QPainter *painter, const QTextDocument *doc, const QRectF &body,
                         const QPointF &pageNumberPos, int const &columns, const QString &head, const QString &foot)
{
    const double viewTop = (index - 1) * body.height();
    QAbstractTextDocumentLayout::PaintContext context;
    // No text cursor is drawn.
    context.cursorPosition = -1;
    context.palette.setColor(QPalette::Text, Qt::black);

    painter->save();
    painter->translate(body.x(), body.y() - viewTop);
    QRectF view(0, viewTop, body.width(), body.height());
    painter->setClipRect(view);
    // The clip in the context tells the layout which part to draw; the painter's clip cuts what
    // reaches over the window's edge.
    context.clip = view;
    doc->documentLayout()->draw(painter, context);

    // The point (0, 0) means no runners at all: print() passes it when foot is empty, and then
    // head is not printed either.
    if (pageNumberPos != QPointF(0, 0)) {
        const QPen savedPen = painter->pen();
        painter->setPen(rulePen(painter));
        painter->setClipping(false);
        painter->setFont(optima(16, QFont::Bold));
        QString footText = foot;
        footText.replace(QLatin1String("%p"), QString::number(index));
        const int topY = nearestInt(viewTop - points(painter, 16));
        painter->drawLine(QPointF(nearestInt(body.x()), topY), QPointF(nearestInt(pageNumberPos.x()), topY));
        painter->setPen(savedPen);
        painter->drawText(QPointF(nearestInt(pageNumberPos.x() - textWidth(painter, head)),
                                  nearestInt(viewTop - (ascent(painter) + points(painter, 6)))),
                          head);
        painter->setFont(optima(12, QFont::Bold));
        painter->setPen(rulePen(painter));
        const int bottomY = nearestInt(viewTop + pageNumberPos.y());
        painter->drawLine(QPointF(nearestInt(body.x()), bottomY), QPointF(nearestInt(pageNumberPos.x()), bottomY));
        painter->setPen(savedPen);
        painter->drawText(QPointF(nearestInt(pageNumberPos.x() - textWidth(painter, footText)),
                                  nearestInt(ascent(painter) + viewTop + pageNumberPos.y() + points(painter, 6))),
                          footText);
        painter->setFont(optima(12, QFont::Light));
        painter->drawText(QPointF(int(body.x()),
                                  nearestInt(ascent(painter) + viewTop + pageNumberPos.y() + points(painter, 6))),
                          runningFoot);
        painter->setPen(savedPen);
    }

    // The right column is the next window of the strip: for index 3 and a height of 1000, the left
    // shows 2000 to 3000 and the right 3000 to 4000. The restore drops the left column's shift and
    // clip, and the new save pairs with the last restore. The gap of 200 must match the one
    // print() takes from the width.
    if (columns == 2) {
        painter->restore();
        painter->save();
        painter->translate(body.x() + body.width() + 200, body.y() - index * body.height());
        QRectF right(0, index * body.height(), body.width(), body.height());
        painter->setClipRect(right);
        context.clip = right;
        doc->documentLayout()->draw(painter, context);
    }
    painter->restore();
}

void trovHtmX::print(QTextDocument *doc, QPrinter *printer, QPainter *painter, int const &columns,
                     const QString &head, const QString &foot)
{
    if (!painter->isActive())
        return;
    // Margin, page size and paint device are changed on the clone, so the caller's document keeps
    // its own. Both ways out of the loop below must delete it.
    QTextDocument *clone = doc->clone(doc);
    // The extra formats of a layout belong to the layout and not to the text, so clone() leaves
    // them behind; they are copied block by block.
    for (QTextBlock source = doc->begin(), target = clone->begin(); source.isValid() && target.isValid();
         source = source.next(), target = target.next())
        target.layout()->setFormats(source.layout()->formats());
    clone->documentLayout()->setPaintDevice(painter->device());
    const int dpiY = painter->device()->logicalDpiY();
    int margin = 0;
    // With a full page the rectangle is the whole sheet, so the document itself must supply the
    // margin: 472 units at 600 dpi.
    if (printer->fullPage()) {
        margin = int(dpiY * 0.7874015748031495);
        QTextFrameFormat rootFormat = clone->rootFrame()->frameFormat();
        rootFormat.setMargin(margin);
        clone->rootFrame()->setFrameFormat(rootFormat);
    }
    const QRect pageRect = printer->pageRect();
    // QRect's right() is left + width - 1, hence the 1 added here and for the height.
    const int width = pageRect.right() - pageRect.left() + 1;
    const int height = pageRect.bottom() - pageRect.top() + 1;
    QPointF pageNumberPos(0, 0);
    if (!foot.isEmpty())
        pageNumberPos = QPointF(width - margin, height - margin
                                                    + QFontMetricsF(clone->defaultFont(), painter->device()).ascent()
                                                    + dpiY * 5 / 72.0);
    QRectF body(0, 0, columns == 2 ? (width - 200) / 2 : width, height);
    // From here the clone is paginated by the body, so in two columns pageCount() counts columns,
    // not sheets.
    clone->setPageSize(body.size());

    int docCopies = printer->copyCount();
    int pageCopies = 1;
    if (printer->collateCopies()) {
        pageCopies = printer->copyCount();
        docCopies = 1;
    }
    int fromPage = 1;
    int toPage = clone->pageCount();
    // In two columns each call of printPage() uses up two windows of the strip.
    const int step = columns == 2 ? 2 : 1;
    bool ascending = true;
    if (printer->pageOrder() == QPrinter::LastPageFirst) {
        std::swap(fromPage, toPage);
        ascending = false;
    }
    for (int copy = 0; copy < docCopies; ++copy) {
        int page = fromPage;
        for (;;) {
            for (int j = 0; j < pageCopies; ++j) {
                // Asked before each page, so a cancelled or failed print stops without drawing the
                // next one.
                if (printer->printerState() == QPrinter::Aborted || printer->printerState() == QPrinter::Error) {
                    delete clone;
                    return;
                }
                printPage(page, painter, clone, body, pageNumberPos, columns, head, foot);
                if (j < pageCopies - 1)
                    printer->newPage();
            }
            if (page == toPage)
                break;
            const int next = ascending ? page + step : page - step;
            // Stepping by 2 can jump over the end: with 4 columns, 1 and 3 are printed and 5 ends
            // the loop, though page never equalled toPage.
            if (ascending ? next > toPage : next < toPage)
                break;
            page = next;
            printer->newPage();
        }
        // A new page is begun only between two printed pages, so no blank sheet follows the last:
        // two copies of a document of three pages take 2 + 1 + 2 breaks for six pages.
        if (copy < docCopies - 1)
            printer->newPage();
    }
    delete clone;
}
