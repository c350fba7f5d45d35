#ifndef KESTROW_DIALOGS_CIFTABLEWIDGET_H
#define KESTROW_DIALOGS_CIFTABLEWIDGET_H

#include "convert/ciffromhtm.h"
#include "common/dicdataitem.h"
#include "paper/symmetrycode.h"

#include <QList>
#include <QRect>
#include <QStringList>
#include <QTableWidget>

class QClipboard;
class cifTableDelegate;

// The editable grid of every table editor. Row 0 is the header row: the
// loop editors put the data names there; a click on a name asks for its
// dictionary page and sorting never moves it. On top of QTableWidget: block
// cut, copy and paste (as shown, as one row, as one column) with a blue
// outline where a paste will land; row and column insertion, deletion and
// moves; sorting; transposition; clearing; an undo of whole-table snapshots
// (ten deep); import of an HTML or tab-separated table from the clipboard;
// colouring of a row. Refusals are pop-ups at the mouse pointer.
class cifTableWidget : public QTableWidget, public cifFromHtm
{
    Q_OBJECT

public:
    // With a cell editor that offers and checks values by the definitions
    // (symmetryOperations may be null); the editor belongs to parent.
    cifTableWidget(QList<dicDataItem> &definitions, QList<SymmetryCode> *symmetryOperations, QWidget *parent);
    // With Qt's plain cell editor.
    explicit cifTableWidget(QWidget *parent);

    // Null for the plain grid.
    cifTableDelegate *cellEditor() const { return delegate; }

    void setPasteIndicator(const int &row, const int &column, const int &lastRow, const int &lastColumn);
    // Every cell of the row gets the background; a missing cell is made with ".".
    void setRowColour(const int &row, const QColor &colour);
    // Fills cells from a snapshot list (row count, column count, texts row
    // by row); -1 takes a count from the list.
    void loadCells(const QStringList &snapshot, const int &rows, const int &columns);
    // Takes a snapshot onto the undo stack.
    void saveCells();
    // Commits a cell still being edited (by moving the current cell), then
    // selects the whole table.
    void saveAndCloseCellEditor();
    void moveColumn(const int &from, const int &to);
    // Sizes each column to its data name in row 0 and its heading; the values
    // below are not measured, so a loop of thousands of rows opens at once.
    void fitColumnsToNames();

    // The outline of the next paste, in viewport coordinates; null for none.
    QRect pasteIndicator() const { return indicator; }
    const QStringList &pasteBuffer() const { return buffer; }
    int pasteRows() const { return extentRows; }
    int pasteColumns() const { return extentColumns; }

signals:
    void finishedEditingCell(int row, int column);
    void ciftableItemClicked(QTableWidgetItem *item);
    void ciftableItemDoubleClicked(QTableWidgetItem *item);
    void ciftableDictionaryRequest(QString dataName);
    void ciftableColumnsChanged();

public slots:
    void insertRowBelow();
    void insertRowAbove();
    void deleteRow();
    void insertColRight();
    void insertColLeft();
    void deleteCol();
    // Layouts: 0 as shown, 1 as one row, 2 as one column.
    void copyCellSelection(int layout);
    void copyCellSelection();
    void cutCellSelection(int layout);
    void cutCellSelection();
    void pasteCellSelection();
    void deleteCellSelection();
    void clearPasteSelection();
    void transposeCells();
    void selUndo();
    void importFromClipboard();
    void tableItemClicked(QTableWidgetItem *item);
    void tableItemDoubleClicked(QTableWidgetItem *item);
    void editorFinished(QWidget *editor);
    void editorEditing(int row, int column);
    // Typing never moves the current cell to a matching item.
    void keyboardSearch(const QString &search) override;
    // 0 ascending, 1 descending, on the first column of the selection.
    void sortSelection(int direction);
    void moveColLeft();
    void moveColRight();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void takeCells(int layout, bool cut);
    void changeRowsOrColumns(bool rows, int change);
    void fillCurrentRow(QTableWidgetItem *hit);
    void setCellText(int row, int column, const QString &text);
    void appendImportedRow(const QStringList &cells);
    void rebuildFromSnapshot(bool transposed, int from, int to);

    cifTableDelegate *delegate = nullptr;
    QRect indicator;
    QStringList buffer;
    int extentRows = -1;
    int extentColumns = -1;
    QClipboard *clipboard = nullptr;
    QStringList lastSnapshot;
    int lastSnapshotColumns = 0;
    int lastSnapshotRows = 0;
    QList<QStringList> undoStack;
};

#endif
