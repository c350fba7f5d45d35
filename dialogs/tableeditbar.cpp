/*
 * Builds the row of buttons above a table grid and switches the grid between two ways of working.
 * The constructor makes the buttons from left to right, connects those that map straight to a grid
 * slot, and collects the editing buttons in editButtons. setEditMode() then enables or disables
 * that whole list at once and changes how cell editing starts. The mode, transpose, sort, paste
 * and undo controls are kept in members and get no connection here.
 */
#include "dialogs/tableeditbar.h"

#include "dialogs/ciftablewidget.h"
#include "services/kestrowresources.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>

namespace
{

// The width is only the preferred one: the spacer expands and shares the spare room of the row
// with the others.
void addSpacer(QHBoxLayout *row, int width, int height)
{
    row->addItem(new QSpacerItem(width, height, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

} // namespace

// Makes a button but neither places it in a row nor adds it to editButtons; the caller must do
// both, or setEditMode() will not reach it. The icon is a file name below ":/images/", and init()
// is called before that path is used.
QToolButton *tableEditBar::toolButton(QWidget *owner, const QString &icon, const QString &tip, bool wide)
{
    kestrowResources::init();
    auto *button = new QToolButton(owner);
    button->setAutoRaise(true);
    button->setFixedSize(wide ? QSize(44, 24) : QSize(24, 24));
    button->setIconSize(wide ? QSize(44, 22) : QSize(22, 22));
    button->setIcon(QIcon(QStringLiteral(":/images/") + icon));
    if (!tip.isEmpty())
        button->setToolTip(tip);
    return button;
}

// Unlike toolButton(), this also places the button and lists it in editButtons. The menu has the
// owner as parent because setMenu() does not take ownership. InstantPopup opens the menu on the
// press, so actions belong on the menu and not on the button's click.
QMenu *tableEditBar::menuButton(QWidget *owner, QHBoxLayout *row, const QString &icon, const QString &tip,
                                const QString &title)
{
    QToolButton *button = toolButton(owner, icon, tip);
    auto *menu = new QMenu(title, owner);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    row->addWidget(button);
    editButtons.append(button);
    return menu;
}

tableEditBar::tableEditBar(QWidget *owner, QHBoxLayout *row, cifTableWidget *grid) : QObject(owner), grid(grid)
{
    modeButton = new QPushButton(tr("Data input mode"), owner);
    modeButton->setCheckable(true);
    modeButton->setFlat(false);
    modeButton->setToolTip(tr("Cell contents editable on first click"));
    row->addWidget(modeButton);
    addSpacer(row, 20, 32);

    struct gridButton {
        const char *icon;
        const char *tip;
        void (cifTableWidget::*slot)();
    };
    // One line here makes one connected button, in this order. QT_TR_NOOP only marks the tip for
    // translation; tr() in the loop looks it up.
    const gridButton columnsAndRows[] = {
        {"movecoll.png", QT_TR_NOOP("Move current column left"), &cifTableWidget::moveColLeft},
        {"movecolr.png", QT_TR_NOOP("Move current column right"), &cifTableWidget::moveColRight},
        {"addcoll.png", QT_TR_NOOP("Insert column to left of current column"), &cifTableWidget::insertColLeft},
        {"addcolr.png", QT_TR_NOOP("Insert column to right of current column"), &cifTableWidget::insertColRight},
        {"delcol.png", QT_TR_NOOP("Delete current column"), &cifTableWidget::deleteCol},
        {"addrowa.png", QT_TR_NOOP("Insert row above current row"), &cifTableWidget::insertRowAbove},
        {"addrowb.png", QT_TR_NOOP("Insert row below current row"), &cifTableWidget::insertRowBelow},
        {"delrow.png", QT_TR_NOOP("Delete current row"), &cifTableWidget::deleteRow},
    };
    for (const gridButton &entry : columnsAndRows) {
        QToolButton *button = toolButton(owner, QLatin1String(entry.icon), tr(entry.tip));
        connect(button, &QToolButton::clicked, grid, entry.slot);
        row->addWidget(button);
        editButtons.append(button);
    }
    transposeButton = toolButton(owner, QStringLiteral("transcells.png"), tr("Swap rows <-> columns"));
    row->addWidget(transposeButton);
    editButtons.append(transposeButton);

    QMenu *sortMenu = menuButton(owner, row, QStringLiteral("sortrows.png"), QString(), tr("Sort rows..."));
    sortAscending = sortMenu->addAction(tr("Sort selected rows ascending"));
    sortDescending = sortMenu->addAction(tr("Sort selected rows decending"));
    addSpacer(row, 16, 20);

    QToolButton *clear = toolButton(owner, QStringLiteral("delcells.png"), tr("Delete contents of selected cells"));
    connect(clear, &QToolButton::clicked, grid, &cifTableWidget::deleteCellSelection);
    row->addWidget(clear);
    editButtons.append(clear);
    // The position in this array is the number passed to cutCellSelection() and
    // copyCellSelection(): 0, 1 for a row, 2 for a column. Reordering the texts would make the
    // menu entries ask for the wrong layout.
    const char *const layouts[3] = {QT_TR_NOOP("for pasting"), QT_TR_NOOP("for pasting as a ROW"),
                                    QT_TR_NOOP("for pasting as a COLUMN")};
    QMenu *cutMenu = menuButton(owner, row, QStringLiteral("cutcells.png"), tr("Cut contents of selected cells"),
                                tr("Cut cells..."));
    for (int layout = 0; layout < 3; ++layout) {
        QAction *action = cutMenu->addAction(tr("Cut selected cells ") + tr(layouts[layout]));
        // layout is captured by value, as the loop variable is gone when the action fires. With
        // grid as context, the connection ends with the grid.
        connect(action, &QAction::triggered, grid, [grid, layout]() { grid->cutCellSelection(layout); });
    }
    QMenu *copyMenu = menuButton(owner, row, QStringLiteral("copycells.png"), tr("Copy contents of selected cells"),
                                 tr("Copy cells..."));
    for (int layout = 0; layout < 3; ++layout) {
        QAction *action = copyMenu->addAction(tr("Copy selected cells ") + tr(layouts[layout]));
        connect(action, &QAction::triggered, grid, [grid, layout]() { grid->copyCellSelection(layout); });
    }
    pasteButton = toolButton(owner, QStringLiteral("pastecells.png"), tr("Paste contents of selected cells"));
    QToolButton *deselect = toolButton(owner, QStringLiteral("deselect.png"), tr("Deselect all cells"), true);
    connect(deselect, &QToolButton::clicked, grid, &cifTableWidget::clearPasteSelection);
    undoButton = toolButton(owner, QStringLiteral("editundo.png"), QString());
    // The order of this list, not that of creation, sets the places in the row.
    for (QToolButton *button : {pasteButton, deselect, undoButton}) {
        row->addWidget(button);
        editButtons.append(button);
    }
    addSpacer(row, 20, 32);
}

// modeButton is not in editButtons, so it stays usable and the user can switch back. Disabling the
// sort, cut and copy buttons also shuts off their menus. With the mode on, the paste selection is
// cleared first, since the deselect button is disabled too.
void tableEditBar::setEditMode(bool on)
{
    if (on)
        grid->clearPasteSelection();
    for (QToolButton *button : qAsConst(editButtons))
        button->setEnabled(!on);
    // All triggers let a cell open on the first click; otherwise a double click is needed, which
    // leaves single clicks free for selecting.
    grid->setEditTriggers(on ? QAbstractItemView::AllEditTriggers : QAbstractItemView::DoubleClicked);
}
