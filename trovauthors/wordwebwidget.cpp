/*
 * Sets up a frameless, translucent window that stays on top, with a row of buttons, and paints its
 * background itself. The option text is kept for the window's life, as the constructor reads it
 * for the help button and each paint for the white panel.
 */
#include "trovauthors/wordwebwidget.h"

#include "trovauthors/draghandle.h"
#include "trovauthors/wordtoolbutton.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QWebView>

// The argument is moved from here, so the body has to read options, not optionText.
wordWebWidget::wordWebWidget(QString optionText, QWidget *parent) : pageWindow(parent), options(std::move(optionText))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    closeButton = new wordToolButton(QStringLiteral(":/images/closea.png"), QStringLiteral(":/images/close.png"), nullptr);
    infoButton = new wordToolButton(QStringLiteral(":/images/infoa.png"), QStringLiteral(":/images/info.png"), nullptr);
    closeButton->setToolTip(QStringLiteral("Close"));
    infoButton->setToolTip(QStringLiteral("Help"));

    auto *row = new QHBoxLayout;
    row->addWidget(moveBar);
    row->addWidget(infoButton);
    row->addWidget(closeButton);
    layOut(row);

    infoButton->hide();
    // This is a substring search, so the options may stand in any order with any separator.
    if (options.contains(QLatin1String("infobutton"))) {
        infoButton->show();
        connect(infoButton, &wordToolButton::clicked, this, &wordWebWidget::infoRequested);
    }
    connect(closeButton, &wordToolButton::clicked, this, &QWidget::close);
}

void wordWebWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    clearArea(painter, event->rect());
    drawPanel(painter, 0.7);
    if (!options.contains(QLatin1String("transparent"))) {
        painter.setBrush(Qt::white);
        painter.setPen(Qt::darkGray);
        // Opacity applies to what is drawn after it, here the white panel and its border.
        painter.setOpacity(0.8);
        painter.drawRoundedRect(QRect(view->x(), view->y(), view->width() - 5, view->height()), 5, 5);
    }
}
