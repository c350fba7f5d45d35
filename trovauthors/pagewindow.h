#ifndef KESTROW_TROVAUTHORS_PAGEWINDOW_H
#define KESTROW_TROVAUTHORS_PAGEWINDOW_H

#include <QFrame>
#include <QLinearGradient>
#include <QPoint>

class QHBoxLayout;
class QPainter;
class QWebView;
class dragHandle;
class resizeHandle;

// What the helper's two frameless page windows share: the page view, the
// move and resize bars, resizing by the left, right and bottom borders, and
// closing that only hides the window.
class pageWindow : public QFrame
{
    Q_OBJECT

public:
    QWebView *view = nullptr;
    dragHandle *moveBar = nullptr;
    resizeHandle *sizeBar = nullptr;

signals:
    void closed();

protected:
    explicit pageWindow(QWidget *parent);
    // Lays out the button row above the view and the resize bar.
    void layOut(QHBoxLayout *buttonRow);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    // Clears the area to repaint to transparent (antialiased painter, no pen).
    void clearArea(QPainter &painter, const QRect &area);
    // The rounded panel over the window, less the 5-pixel shadow margin.
    void drawPanel(QPainter &painter, qreal opacity);

    QLinearGradient panelGradient;
    QPoint pressPos;
    bool leftPressed = false;
    bool nearLeft = false;
    bool nearRight = false;
    bool nearBottom = false;
};

#endif
