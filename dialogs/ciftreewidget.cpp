#include "dialogs/ciftreewidget.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

cifTreeWidget::cifTreeWidget(QWidget *parent) : QTreeWidget(parent), dragStartPosition(0, 0)
{
}

void cifTreeWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        dragStartPosition = event->pos();
    QTreeView::mousePressEvent(event);
}

void cifTreeWidget::mouseMoveEvent(QMouseEvent *event)
{
    const bool farEnough =
        (event->pos() - dragStartPosition).manhattanLength() >= QApplication::startDragDistance();
    if ((event->buttons() & Qt::LeftButton) && farEnough && currentItem()) {
        auto *data = new QMimeData;
        data->setText(currentItem()->data(0, Qt::DisplayRole).toString());
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        // Returns once the text is dropped or the drag is given up.
        drag->exec(Qt::CopyAction);
    }
    QTreeView::mouseMoveEvent(event);
}
