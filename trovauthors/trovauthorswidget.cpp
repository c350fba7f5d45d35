/*
 * Builds the frameless author editor window, paints it and passes its button clicks on. The
 * constructor puts the buttons and the move bar in one row and connects each button. Updating runs
 * a script function in the loaded page, while the symbol and help buttons only emit signals for
 * other code to act on.
 */
#include "trovauthors/trovauthorswidget.h"

#include "trovauthors/draghandle.h"
#include "trovauthors/wordtoolbutton.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QWebFrame>
#include <QWebView>

trovAuthorsWidget::trovAuthorsWidget(QWidget *parent) : pageWindow(parent)
{
    // Only the colours are fixed here; paintEvent sets the end points, which depend on the
    // window's size.
    shadowGradient.setColorAt(0, Qt::white);
    shadowGradient.setColorAt(1, Qt::lightGray);
    setWindowFlags(Qt::FramelessWindowHint);
    // Created without a parent: a Qt layout gives its widgets one when it is installed.
    closeButton = new wordToolButton(QStringLiteral(":/images/closea.png"), QStringLiteral(":/images/close.png"), nullptr);
    updateButton =
        new wordToolButton(QStringLiteral(":/images/updatea.png"), QStringLiteral(":/images/update.png"), nullptr);
    infoButton = new wordToolButton(QStringLiteral(":/images/infoa.png"), QStringLiteral(":/images/info.png"), nullptr);
    symbolButton =
        new wordToolButton(QStringLiteral(":/images/symbola.png"), QStringLiteral(":/images/symbol.png"), nullptr);
    closeButton->setToolTip(QStringLiteral("Close"));
    updateButton->setToolTip(QStringLiteral("Update document"));
    symbolButton->setToolTip(QStringLiteral("Insert symbol"));
    infoButton->setToolTip(QStringLiteral("Help"));

    auto *row = new QHBoxLayout;
    row->addWidget(updateButton);
    row->addWidget(moveBar);
    row->addWidget(symbolButton);
    row->addWidget(infoButton);
    row->addWidget(closeButton);
    layOut(row);

    connect(closeButton, &wordToolButton::clicked, this, &QWidget::close);
    connect(updateButton, &wordToolButton::clicked, this, &trovAuthorsWidget::doneClicked);
    connect(symbolButton, &wordToolButton::clicked, this, &trovAuthorsWidget::charmapClicked);
    connect(infoButton, &wordToolButton::clicked, this, &trovAuthorsWidget::infoClicked);
}

void trovAuthorsWidget::doneClicked()
{
    // The page has to define storeData; the script's result is not used here.
    view->page()->mainFrame()->evaluateJavaScript(QStringLiteral("storeData('export');"));
}

void trovAuthorsWidget::charmapClicked()
{
    emit showcharmap();
}

void trovAuthorsWidget::infoClicked()
{
    emit showinfo(QStringLiteral("info_authors.html"));
}

void trovAuthorsWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    clearArea(painter, event->rect());
    // Set at each paint so that the gradient runs from corner to corner after a resize.
    shadowGradient.setStart(0, 0);
    shadowGradient.setFinalStop(width(), height());
    painter.setBrush(shadowGradient);
    painter.setOpacity(0.5);
    // The shadow leaves 5 pixels free at the left and top: at 300 by 200 it starts at (5, 5) and
    // measures 295 by 195. The panel is drawn afterwards, over it.
    painter.drawRoundedRect(QRect(5, 5, width() - 5, height() - 5), 5, 5);
    drawPanel(painter, 1.0);
}
