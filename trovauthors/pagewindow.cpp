#include "trovauthors/pagewindow.h"

#include "trovauthors/draghandle.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWebView>

pageWindow::pageWindow(QWidget *parent) : QFrame(parent)
{
    panelGradient.setColorAt(0, Qt::white);
    panelGradient.setColorAt(1, Qt::lightGray);
    setFrameShape(QFrame::Panel);
    setMouseTracking(true);
    view = new QWebView;
    moveBar = new dragHandle;
    sizeBar = new resizeHandle;
}

void pageWindow::layOut(QHBoxLayout *buttonRow)
{
    auto *box = new QVBoxLayout;
    box->addLayout(buttonRow);
    box->addWidget(view);
    box->addWidget(sizeBar);
    setLayout(box);
    moveBar->setContainer(this);
    sizeBar->setContainer(this);
}

void pageWindow::mousePressEvent(QMouseEvent *event)
{
    pressPos = event->pos();
    leftPressed = event->button() == Qt::LeftButton;
}

void pageWindow::mouseReleaseEvent(QMouseEvent *)
{
    leftPressed = false;
}

void pageWindow::mouseMoveEvent(QMouseEvent *event)
{
    const int x = event->pos().x();
    const int y = event->pos().y();
    if (!leftPressed) {
        nearLeft = qAbs(x) <= 5;
        nearRight = qAbs(x - (width() - 1)) <= 5;
        nearBottom = qAbs(y - (height() - 1)) <= 5;
        if ((nearLeft || nearRight) && nearBottom)
            setCursor(nearLeft ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor);
        else if (nearLeft || nearRight)
            setCursor(Qt::SizeHorCursor);
        else if (nearBottom)
            setCursor(Qt::SizeVerCursor);
        else
            setCursor(Qt::ArrowCursor);
        return;
    }
    const int dx = x - pressPos.x();
    const int dy = y - pressPos.y();
    QRect area = geometry();
    if (nearLeft)
        area.setLeft(area.left() + dx);
    if (nearRight)
        area.setRight(area.right() + dx);
    if (nearBottom)
        area.setBottom(area.bottom() + dy);
    setGeometry(area);
    pressPos = QPoint(nearLeft ? pressPos.x() : x, y);
}

void pageWindow::closeEvent(QCloseEvent *event)
{
    emit closed();
    event->accept();
}

void pageWindow::clearArea(QPainter &painter, const QRect &area)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(area, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(Qt::NoPen);
}

void pageWindow::drawPanel(QPainter &painter, qreal opacity)
{
    panelGradient.setStart(0, 0);
    panelGradient.setFinalStop(0, height());
    painter.setBrush(panelGradient);
    painter.setPen(Qt::darkGray);
    painter.setOpacity(opacity);
    painter.drawRoundedRect(QRect(0, 0, width() - 5, height() - 5), 5, 5);
}
