#ifndef KESTROW_PRINT_PREVIEWVIEW_H
#define KESTROW_PRINT_PREVIEWVIEW_H

#include <QAbstractScrollArea>
#include <QPoint>

class PrintPreview;
class QPainter;
class QTextDocument;

// The page area of the small preview window: the pages of a document one
// below the other, dragged with the mouse and zoomed in steps.
class PreviewView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // document is not owned; window gives the paper size and page corner.
    PreviewView(QTextDocument *document, PrintPreview *window);

    // Recomputes the scroll ranges after a change of size, zoom or paper.
    void updateLayout();

    double scale = 1.0;
    const int interPageSpacing = 30;

public slots:
    void zoomIn();
    void zoomOut();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void paintPage(QPainter *painter, int page);

    QTextDocument *document;
    QPoint mousePressPos;
    QPoint scrollBarValuesOnMousePress;
    PrintPreview *window;
};

#endif
