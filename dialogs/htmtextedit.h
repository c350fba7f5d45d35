#ifndef KESTROW_DIALOGS_HTMTEXTEDIT_H
#define KESTROW_DIALOGS_HTMTEXTEDIT_H

#include <QPoint>
#include <QString>
#include <QTextEdit>

#include <functional>

class QKeyEvent;
class QMenu;
class QMimeData;
class QTextCursor;

// The preprint pane: the editable rich-text preprint of the paper. It
// reports link hovers and clicks, double clicks and key presses to the main
// window, asks the main window for its context menu, and takes pasted HTML
// only as a whole document fragment without tables.
//
// The page is a tree of frames, one for each section, which the main window
// keeps track of; no edit may remove one. Select All selects the frame the
// cursor is in (or the part of it the main window names), and typing, deleting, cutting, pasting or dropping over a
// selection that reaches beyond one frame is refused with editRefused().
// Text that the main window writes only as the reader comes to it (the
// long geometry tables) is written first where a selection is copied,
// cut or dragged, and where a search goes (fillBetween).
class htmTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit htmTextEdit(QWidget *parent);

    // What HTML pasted or dropped into the pane becomes before it is
    // inserted (the window's guard of the pane); unset, the HTML as it is.
    std::function<QString(const QString &html)> guardHtml;

    // Records the main window's menu for this pane (not owned).
    void setHtmMenu(QMenu *menu);
    QMenu *htmMenu() const { return popupMenu; }

    // Whether the key changes the text where a selection stands: it types,
    // deletes or cuts. Moving, selecting and copying do not.
    static bool editingKey(const QKeyEvent *event);
    // Whether the selection of cursor lies within one frame and holds no
    // other, so that replacing or removing it keeps every frame.
    static bool selectionWithinOneFrame(const QTextCursor &cursor);
    // The same for the pane's own selection, for a command about to replace
    // or remove it; emits editRefused() when it may not.
    bool selectionReplaceable();

    // Writes the text the pane does not hold yet whose place lies between
    // the positions from and to; true when it wrote any, which moves the
    // text after it.
    using filler = std::function<bool(int from, int to)>;
    void setFiller(const filler &fill) { textFiller = fill; }
    // The filler's work before the text between two positions is read as a
    // whole; false without one.
    bool fillBetween(int from, int to) const { return textFiller && textFiller(from, to); }

    // Where a frame holds several texts of its own (the figure captions),
    // the range Select All takes for a cursor in it: set in *range, and
    // true; false where Select All takes the frame under the cursor.
    using selectionRange = std::function<bool(const QTextCursor &at, QTextCursor *range)>;
    void setSelectAllRange(const selectionRange &range) { selectAllRange = range; }

    // The open paper's folder, where a picture the page names by a relative
    // path is read; empty while no paper is open.
    void setPictureFolder(const QString &folder) { pictureFolder = folder; }

signals:
    void htmDoubleClicked();
    void showHtmPopup();
    void anchorMouseover(QPoint globalPosition, QString href);
    void anchorClicked(QPoint globalPosition, QString href);
    // Emitted before the pane handles the key, so the main window sees the
    // text as it was.
    void keyPressed(QKeyEvent *event);
    // An edit was refused because its selection reaches beyond one frame.
    void editRefused();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    // The selection complete, its late text written first.
    QMimeData *createMimeDataFromSelection() const override;
    // A picture of the page comes only from where pagePicture::read takes
    // it (a relative name from the paper's folder, whole paths from the
    // paper's, the program's and the user folder, the built-in pictures and
    // the rendered equations); any other stands as a missing picture. A
    // style sheet is one of the program's own (pagestylesheet.h); nothing
    // else is read.
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QMenu *popupMenu = nullptr;
    filler textFiller;
    selectionRange selectAllRange;
    QString pictureFolder;
};

#endif
