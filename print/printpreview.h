#ifndef KESTROW_PRINT_PRINTPREVIEW_H
#define KESTROW_PRINT_PRINTPREVIEW_H

#include <QMainWindow>
#include <QPointF>
#include <QPrinter>
#include <QSizeF>

class PreviewView;
class QTextDocument;

// A small window that shows a copy of any text document on printer pages,
// one below the other, to zoom, drag, set up and print.
class PrintPreview : public QMainWindow
{
    Q_OBJECT

public:
    // Works on its own copy of document, which it frees; document itself is
    // not touched again.
    explicit PrintPreview(const QTextDocument *document, QWidget *parent = nullptr);
    ~PrintPreview() override;

    // Paper size and the page's top-left corner within it, in screen units.
    QSizeF paperSize;
    QPointF pageTopLeft;
    QTextDocument *previewDoc = nullptr;
    PreviewView *pageView = nullptr;
    QPrinter previewPrinter;

private slots:
    void print();
    void pageSetup();

private:
    void setup();
};

#endif
