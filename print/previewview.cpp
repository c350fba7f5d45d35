/*
 * Shows the pages of a text document as sheets of paper, one below the other, in a scrolling
 * viewport. The paper size and the place of the text on it are read from the preview window at
 * each use, while the scale is kept here. Resizing and zooming recompute the scroll bar ranges,
 * painting shifts everything by the scroll bar values, and dragging with the mouse sets those
 * values.
 */
#include "print/previewview.h"

#include "print/printpreview.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>

#include <cmath>

PreviewView::PreviewView(QTextDocument *document, PrintPreview *window)
    : QAbstractScrollArea(window), document(document), window(window)
{
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    viewport()->setBackgroundRole(QPalette::Dark);
}

void PreviewView::zoomIn()
{
    scale += 0.2;
    // The ranges come before the repaint, since a changed range can move the scroll values that
    // paintEvent() reads.
    updateLayout();
    viewport()->update();
}

void PreviewView::zoomOut()
{
    // Below one fifth the pages would vanish or turn over.
    scale = qMax(0.2, scale - 0.2);
    updateLayout();
    viewport()->update();
}

void PreviewView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    // Scrolling and spacing are in viewport pixels, so both shifts come before any scaling.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    painter.translate(interPageSpacing, interPageSpacing);
    const int pages = document->pageCount();
    for (int i = 0; i < pages; ++i) {
        painter.save();
        painter.scale(scale, scale);
        paintPage(&painter, i);
        painter.restore();
        // The scale was undone by restore(), so the paper's height is multiplied here by hand.
        painter.translate(0, interPageSpacing + window->paperSize.height() * scale);
    }
}

void PreviewView::paintPage(QPainter *painter, int page)
{
    const QSizeF paper = window->paperSize;
    painter->setPen(Qt::black);
    painter->setBrush(Qt::white);
    painter->drawRect(QRectF(QPointF(0, 0), paper));
    painter->setBrush(Qt::NoBrush);
    painter->drawLine(QLineF(paper.width(), 1, paper.width(), paper.height() - 1));
    painter->drawLine(QLineF(paper.width(), 2, paper.width(), paper.height() - 2));

    const QSizeF pageSize = document->pageSize();
    // The document is laid out as one tall strip; with pages 800 high, page 2 is the slice from
    // 1600 to 2400.
    const QRectF view(0, page * pageSize.height(), pageSize.width(), pageSize.height());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = view;
    // Black text whatever the desktop's colours: this is paper.
    context.palette.setColor(QPalette::Text, Qt::black);
    painter->save();
    painter->translate(0, -page * pageSize.height());
    painter->translate(window->pageTopLeft);
    // Set after both shifts, so the clip is in document coordinates and keeps the text of
    // neighbouring pages off this sheet.
    painter->setClipRect(view);
    document->documentLayout()->draw(painter, context);
    painter->restore();
}

void PreviewView::resizeEvent(QResizeEvent *)
{
    updateLayout();
}

void PreviewView::updateLayout()
{
    const QSizeF paper = window->paperSize;
    const int pages = document->pageCount();
    const int width = int(std::lround(paper.width() * scale + 2 * interPageSpacing));
    // There is a gap above, below and between the sheets: three pages have four gaps. The gaps do
    // not grow with the scale.
    const int height = int(std::lround(pages * paper.height() * scale + (pages + 1) * interPageSpacing));
    const QSize viewportSize = viewport()->size();
    // When the sheet is narrower than the viewport the maximum is negative, and Qt then allows
    // only 0.
    horizontalScrollBar()->setRange(0, width - viewportSize.width());
    horizontalScrollBar()->setPageStep(viewportSize.width());
    verticalScrollBar()->setRange(0, height - viewportSize.height());
    verticalScrollBar()->setPageStep(viewportSize.height());
}

void PreviewView::mousePressEvent(QMouseEvent *event)
{
    mousePressPos = event->pos();
    scrollBarValuesOnMousePress = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    event->accept();
}

void PreviewView::mouseReleaseEvent(QMouseEvent *event)
{
    // The null point tells mouseMoveEvent() that no drag is under way.
    mousePressPos = QPoint();
    event->accept();
}

void PreviewView::mouseMoveEvent(QMouseEvent *event)
{
    // A press at (0, 0) counts as no drag at all.
    if (mousePressPos.isNull()) {
        event->ignore();
        return;
    }
    // Measured from the press, not the last move, so no error adds up: pressed at 100 with the bar
    // at 50, a move to 70 gives 80, and the paper follows the pointer.
    horizontalScrollBar()->setValue(scrollBarValuesOnMousePress.x() - event->pos().x() + mousePressPos.x());
    verticalScrollBar()->setValue(scrollBarValuesOnMousePress.y() - event->pos().y() + mousePressPos.y());
    horizontalScrollBar()->update();
    verticalScrollBar()->update();
    event->accept();
}
