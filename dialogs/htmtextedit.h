#ifndef KESTROW_DIALOGS_HTMTEXTEDIT_H
#define KESTROW_DIALOGS_HTMTEXTEDIT_H

#include <QPoint>
#include <QString>
#include <QTextEdit>

class QKeyEvent;
class QMenu;
class QMimeData;

// The preprint pane: the editable rich-text preprint of the paper. It
// reports link hovers and clicks, double clicks and key presses to the main
// window, asks the main window for its context menu, and takes pasted HTML
// only as a whole document fragment without tables.
class htmTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit htmTextEdit(QWidget *parent);

    // Records the main window's menu for this pane (not owned).
    void setHtmMenu(QMenu *menu);
    QMenu *htmMenu() const { return popupMenu; }

signals:
    void htmDoubleClicked();
    void showHtmPopup();
    void anchorMouseover(QPoint globalPosition, QString href);
    void anchorClicked(QPoint globalPosition, QString href);
    // Emitted before the pane handles the key, so the main window sees the
    // text as it was.
    void keyPressed(QKeyEvent *event);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    QMenu *popupMenu = nullptr;
};

#endif
