#ifndef KESTROW_DIALOGS_TABLEEDITBAR_H
#define KESTROW_DIALOGS_TABLEEDITBAR_H

#include <QList>
#include <QObject>

class QAction;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;
class cifTableWidget;

// The editing row above the grid of the custom-table wizard and the loop
// editor: the "Data input mode" button, then the column and row buttons,
// the sort menu, then the cell buttons (clear, cut and copy menus, paste,
// deselect, undo). The column, row, clear, cut, copy and deselect buttons
// drive the grid directly; the sort actions and the transpose, paste and
// undo buttons are left for the owner to connect, which may do more around
// them.
class tableEditBar : public QObject
{
    Q_OBJECT

public:
    // Adds the widgets to row, left to right, each a child of owner.
    tableEditBar(QWidget *owner, QHBoxLayout *row, cifTableWidget *grid);

    // An auto-raise tool button of the table editors with a built-in icon;
    // wide for the deselect button.
    static QToolButton *toolButton(QWidget *owner, const QString &icon, const QString &tip, bool wide = false);

    // Data input mode on: any edit trigger opens a cell and the editing
    // buttons are off; off: a double click opens a cell.
    void setEditMode(bool on);

    QPushButton *modeButton;
    QToolButton *transposeButton;
    QToolButton *pasteButton;
    QToolButton *undoButton;
    QAction *sortAscending;
    QAction *sortDescending;
    // The sixteen buttons that data input mode switches off.
    QList<QToolButton *> editButtons;

private:
    QMenu *menuButton(QWidget *owner, QHBoxLayout *row, const QString &icon, const QString &tip,
                      const QString &title);

    cifTableWidget *grid;
};

#endif
