#include "trovauthors/wordtoolbutton.h"

#include <QMouseEvent>

// The button images live in the helper library; a static library's
// resources are registered by hand before the first image is loaded.
static bool registerImages()
{
    Q_INIT_RESOURCE(trovauthors);
    return true;
}

wordToolButton::wordToolButton(const QString &active, const QString &normal, QWidget *parent) : QLabel(parent)
{
    static const bool registered = registerImages();
    Q_UNUSED(registered)
    activePixmap.load(active);
    normalPixmap.load(normal);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_NoMousePropagation);
    setFixedHeight(activePixmap.height());
    setMaximumHeight(activePixmap.height());
    setFixedWidth(activePixmap.width());
    setMaximumWidth(activePixmap.width());
    setPixmap(normalPixmap);
}

void wordToolButton::mouseReleaseEvent(QMouseEvent *)
{
    emit clicked();
}

void wordToolButton::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void wordToolButton::enterEvent(QEvent *)
{
    setPixmap(activePixmap);
}

void wordToolButton::leaveEvent(QEvent *)
{
    setPixmap(normalPixmap);
}
