#include "trovauthors/draghandle.h"

#include <QMouseEvent>

dragHandle::dragHandle(QWidget *parent) : QLabel(parent)
{
    setFixedHeight(16);
    setMaximumHeight(16);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_NoMousePropagation);
    setCursor(Qt::OpenHandCursor);
}

void dragHandle::mousePressEvent(QMouseEvent *event)
{
    pressPos = event->pos();
    pressed = event->button() == Qt::LeftButton;
}

void dragHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (pressed && container)
        container->move(container->pos() + event->pos() - pressPos);
}

void dragHandle::mouseReleaseEvent(QMouseEvent *)
{
    pressed = false;
}

resizeHandle::resizeHandle(QWidget *parent) : QLabel(parent)
{
    setFixedHeight(10);
    setMaximumHeight(10);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_NoMousePropagation);
    setCursor(Qt::SizeFDiagCursor);
}

void resizeHandle::mousePressEvent(QMouseEvent *event)
{
    if (container) {
        widthOffset = container->width() - event->pos().x();
        heightOffset = container->height() - event->pos().y();
    }
    pressed = event->button() == Qt::LeftButton;
}

void resizeHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (!pressed || !container)
        return;
    container->resize(event->pos().x() + widthOffset, event->pos().y() + heightOffset);
    container->repaint();
}

void resizeHandle::mouseReleaseEvent(QMouseEvent *)
{
    pressed = false;
}
