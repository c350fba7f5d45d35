#ifndef KESTROW_DIALOGS_CIFTREEWIDGET_H
#define KESTROW_DIALOGS_CIFTREEWIDGET_H

#include <QPoint>
#include <QTreeWidget>

// A tree whose current entry can be dragged out as plain text: the text of
// its first column, such as a data name, which the CIF pane inserts where it
// is dropped. The view's own item dragging stays off; the widget starts its
// drags itself, so that only the text travels, never the item.
class cifTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit cifTreeWidget(QWidget *parent);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPoint dragStartPosition; // of the last left-button press, widget coordinates
};

#endif
