/*
 * A table whose row 0 holds the data names, with editing commands and an undo built on snapshots
 * of the whole table. saveCells flattens the cells into a string list, and undo, column moves and
 * transposing fill the table again from such a list. A command calls saveCells before it changes
 * the cells, since undo can return only to states saved that way. The paste outline is separate
 * state: clicks place it from the stored extents, and paintEvent draws it over the cells.
 */
#include "dialogs/ciftablewidget.h"

#include "dialogs/ciftabledelegate.h"
#include "dialogs/tabletip.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace
{

const int undoDepth = 10;

} // namespace

// The other constructor runs first and connects the clicks; this one then replaces Qt's default
// delegate with the checking one.
cifTableWidget::cifTableWidget(QList<dicDataItem> &definitions, QList<SymmetryCode> *symmetryOperations,
                               QWidget *parent)
    : cifTableWidget(parent)
{
    // The owning dialog owns the editor; a table without one owns it itself.
    delegate = new cifTableDelegate(parent ? static_cast<QObject *>(parent) : this, definitions, symmetryOperations);
    // The view's own commit slot is connected first, so a value is written
    // and checked before the table reports the end of the edit.
    setItemDelegate(delegate);
    connect(delegate, &QAbstractItemDelegate::commitData, this, &cifTableWidget::editorFinished);
}

cifTableWidget::cifTableWidget(QWidget *parent) : QTableWidget(parent), cifFromHtm(parent)
{
    // Clicks on cells without an item count too: they fill the row and
    // place the paste outline.
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { tableItemClicked(item(index.row(), index.column())); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { tableItemDoubleClicked(item(index.row(), index.column())); });
}

// An existing item is reused, so its background and other data stay; a new one becomes the table's
// property.
void cifTableWidget::setCellText(int row, int column, const QString &text)
{
    if (QTableWidgetItem *cell = item(row, column))
        cell->setData(Qt::DisplayRole, text);
    else
        setItem(row, column, new QTableWidgetItem(text));
}

// The list holds the row count, the column count and then the texts row by row. A table of 2 rows
// and 3 columns gives 8 strings, with cell (1, 0) at 2 + 1 * 3 + 0 = 5. Cells without an item are
// saved as empty text, and colours are not saved.
void cifTableWidget::saveCells()
{
    QStringList snapshot;
    snapshot.reserve(2 + rowCount() * columnCount());
    snapshot << QString::number(rowCount()) << QString::number(columnCount());
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            const QTableWidgetItem *cell = item(row, column);
            snapshot << (cell ? cell->text() : QString());
        }
    }
    // Kept besides the stack because rebuildFromSnapshot reads the latest snapshot from here and
    // leaves the stack entry for undo.
    lastSnapshot = snapshot;
    lastSnapshotColumns = columnCount();
    lastSnapshotRows = rowCount();
    // The newest snapshot is at the front, so the eleventh pushes out the oldest.
    undoStack.prepend(snapshot);
    while (undoStack.size() > undoDepth)
        undoStack.removeLast();
}

void cifTableWidget::selUndo()
{
    if (undoStack.isEmpty())
        return;
    // The snapshot leaves the stack and the present state is not saved, so an undo cannot itself
    // be undone.
    const QStringList snapshot = undoStack.takeFirst();
    // clear() drops the items and keeps the dimensions, so both counts are set from the snapshot
    // before loading.
    clear();
    setColumnCount(snapshot.value(1).toInt());
    setRowCount(snapshot.value(0).toInt());
    loadCells(snapshot, -1, -1);
}

// A count of -1 means the one stored in the snapshot; any other value replaces it. The table may
// grow to fit but never shrinks here.
void cifTableWidget::loadCells(const QStringList &snapshot, const int &rows, const int &columns)
{
    if (snapshot.size() <= 2)
        return;
    const int rowTotal = rows == -1 ? snapshot.at(0).toInt() : rows;
    const int columnTotal = columns == -1 ? snapshot.at(1).toInt() : columns;
    if (rowTotal <= 0)
        return;
    int next = 2;
    for (int row = 0; row < rowTotal; ++row) {
        // Rows and columns are added only past the table's end, so that a
        // table sized from the snapshot keeps its size.
        if (row >= rowCount())
            insertRow(row);
        for (int column = 0; column < columnTotal; ++column) {
            // This ends only the current row. With 3 rows and 2 columns asked for and 4 texts
            // present, the third row is still added and stays empty.
            if (next >= snapshot.size())
                break;
            if (column >= columnCount())
                insertColumn(column);
            setCellText(row, column, snapshot.at(next++));
        }
    }
}

// A row of -1 removes the outline. Otherwise it is measured once, in viewport coordinates, so
// cells that have moved or changed size need a new call.
void cifTableWidget::setPasteIndicator(const int &row, const int &column, const int &lastRow, const int &lastColumn)
{
    if (row == -1) {
        indicator = QRect();
        viewport()->update();
        return;
    }
    if (!item(row, column))
        setItem(row, column, new QTableWidgetItem());
    const QRect start = visualRect(model()->index(row, column));
    QRect outline = start;
    // Rows past the table's end, or without an item, count with the height of the start cell. If
    // that is 20, the next row is 30 and the one after lies past the end, the outline grows by 30
    // + 20 = 50. Columns work the same way with widths.
    for (int i = row + 1; i <= lastRow; ++i) {
        const bool inside = i < rowCount() && item(i, column);
        outline.setBottom(outline.bottom() + (inside ? visualRect(model()->index(i, column)).height() : start.height()));
    }
    for (int j = column + 1; j <= lastColumn; ++j) {
        const bool inside = j < columnCount() && item(row, j);
        outline.setRight(outline.right() + (inside ? visualRect(model()->index(row, j)).width() : start.width()));
    }
    indicator = outline;
    viewport()->update();
}

void cifTableWidget::paintEvent(QPaintEvent *event)
{
    // The cells are painted first, or they would cover the outline.
    QTableWidget::paintEvent(event);
    if (indicator.isNull())
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(QBrush(Qt::blue), 1));
    painter.drawRect(indicator);
}

void cifTableWidget::setRowColour(const int &row, const QColor &colour)
{
    if (row < 0 || row >= rowCount())
        return;
    for (int column = 0; column < columnCount(); ++column) {
        QTableWidgetItem *cell = item(row, column);
        // The background belongs to an item, so an empty place must get one first; it then reads
        // "." and no longer counts as missing.
        if (!cell) {
            cell = new QTableWidgetItem(QStringLiteral("."));
            setItem(row, column, cell);
        }
        cell->setBackground(colour);
    }
}

void cifTableWidget::fitColumnsToNames()
{
    const QFontMetrics metrics(font());
    // Room for the decoration icon and the cell's margins.
    const int padding = iconSize().isValid() ? iconSize().width() + 16 : 32;
    for (int column = 0; column < columnCount(); ++column) {
        const QTableWidgetItem *name = item(0, column);
        // A name 80 pixels wide with 16-pixel icons asks for 80 + 16 + 16 = 112. Without a name
        // the width is 0 and the header's own size hint decides.
        const int width = name ? metrics.horizontalAdvance(name->text()) + padding : 0;
        setColumnWidth(column, qMax(width, horizontalHeader()->sectionSizeHint(column)));
    }
}

// Acts only when the click met a place without an item. hit stays null for the caller's signal,
// but currentItem() can find an item afterwards.
void cifTableWidget::fillCurrentRow(QTableWidgetItem *hit)
{
    if (hit)
        return;
    const int row = currentRow();
    for (int column = 0; row >= 0 && column < columnCount(); ++column) {
        if (!item(row, column))
            setItem(row, column, new QTableWidgetItem());
    }
}

void cifTableWidget::tableItemClicked(QTableWidgetItem *hit)
{
    fillCurrentRow(hit);
    // The extents count the cells beyond the first, so 0 means a single row and a negative value
    // means no block to outline. At cell (2, 1) with extents 1 and 2 the outline reaches row 3,
    // column 3.
    if (extentRows < 0)
        setPasteIndicator(-1, -1, -1, -1);
    else if (currentRow() >= 0 && currentColumn() >= 0)
        setPasteIndicator(currentRow(), currentColumn(), currentRow() + extentRows, currentColumn() + extentColumns);
    emit ciftableItemClicked(hit);
    // Only the name row leads to the dictionary, and only for text that starts with an underscore
    // once trimmed.
    if (currentRow() != 0)
        return;
    const QTableWidgetItem *cell = currentItem();
    const QString text = cell ? cell->text() : QString();
    if (text.trimmed().startsWith(QLatin1Char('_')))
        emit ciftableDictionaryRequest(text);
}

void cifTableWidget::tableItemDoubleClicked(QTableWidgetItem *hit)
{
    fillCurrentRow(hit);
    clearPasteSelection();
    // Undo then restores the cell as it was before this edit.
    saveCells();
    emit ciftableItemDoubleClicked(hit);
}

void cifTableWidget::editorFinished(QWidget *)
{
    emit finishedEditingCell(currentRow(), currentColumn());
}

void cifTableWidget::editorEditing(int, int) {}

// Empty on purpose of overriding: the view's default would move the current cell to one that
// starts with the typed letters.
void cifTableWidget::keyboardSearch(const QString &) {}

void cifTableWidget::deleteCellSelection()
{
    saveCells();
    const QList<QTableWidgetItem *> selected = selectedItems();
    if (selected.isEmpty())
        return tableTip::show(QStringLiteral("No items selected"));
    // The items stay in place with empty text, so their colours remain.
    for (QTableWidgetItem *cell : selected)
        cell->setText(QString());
}

// change: 0 inserts before the current row or column, 1 after it, 2 deletes it.
void cifTableWidget::changeRowsOrColumns(bool rows, int change)
{
    // Read before the selection and the table change, since both can move the current cell.
    const int current = rows ? currentRow() : currentColumn();
    if (current == -1)
        return tableTip::show(rows ? QStringLiteral("Please select a row") : QStringLiteral("Please select a column"));
    saveCells();
    clearPasteSelection();
    // Only the current cell stays selected (none when it has no item).
    setCurrentItem(currentItem());
    // With row 3 current, change 0 inserts at 3 and pushes the old row to 4, while change 1
    // inserts at 4.
    if (change == 2)
        rows ? removeRow(current) : removeColumn(current);
    else
        rows ? insertRow(current + change) : insertColumn(current + change);
    if (!rows)
        emit ciftableColumnsChanged();
}

void cifTableWidget::insertRowBelow()
{
    changeRowsOrColumns(true, 1);
}

void cifTableWidget::insertRowAbove()
{
    changeRowsOrColumns(true, 0);
}

void cifTableWidget::deleteRow()
{
    changeRowsOrColumns(true, 2);
}

void cifTableWidget::insertColRight()
{
    changeRowsOrColumns(false, 1);
}

void cifTableWidget::insertColLeft()
{
    changeRowsOrColumns(false, 0);
}

void cifTableWidget::deleteCol()
{
    changeRowsOrColumns(false, 2);
}

void cifTableWidget::moveColRight()
{
    const int current = currentColumn();
    // The last column has nowhere to go and gets the same message as no column at all.
    if (current == -1 || current >= columnCount() - 1)
        return tableTip::show(QStringLiteral("Please select a column"));
    moveColumn(current, current + 1);
}

void cifTableWidget::moveColLeft()
{
    const int current = currentColumn();
    if (current <= 0)
        return tableTip::show(QStringLiteral("Please select a column"));
    moveColumn(current, current - 1);
}

void cifTableWidget::moveColumn(const int &from, const int &to)
{
    if (from == to || from < 0 || to < 0 || from >= columnCount() || to >= columnCount() || rowCount() == 0)
        return;
    rebuildFromSnapshot(false, from, to);
    // The rebuild has moved the current cell, so it is put on the moved column again; repeated
    // moves then carry the same column along.
    setCurrentCell(0, to);
    emit ciftableColumnsChanged();
}

void cifTableWidget::transposeCells()
{
    if (rowCount() == 0 && columnCount() == 0)
        return;
    rebuildFromSnapshot(true, 0, 0);
}

// The table again from a snapshot taken now (an open editor committed
// first, the paste state dropped): transposed, or with the column at from
// moved to to and the columns between shifted one place.
void cifTableWidget::rebuildFromSnapshot(bool transposed, int from, int to)
{
    // Must come before saveCells, or text still in an open editor would be missing from the
    // snapshot the table is rebuilt from.
    saveAndCloseCellEditor();
    buffer.clear();
    extentRows = extentColumns = -1;
    indicator = QRect();
    saveCells();
    const int rows = lastSnapshotRows;
    const int columns = lastSnapshotColumns;
    clear();
    // A table of 2 rows and 3 columns becomes 3 rows and 2 columns, and the text of (0, 2) goes to
    // (2, 0).
    setColumnCount(transposed ? rows : columns);
    setRowCount(transposed ? columns : rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QString &text = lastSnapshot.at(2 + row * columns + column);
            if (transposed) {
                setCellText(column, row, text);
                continue;
            }
            // With columns A B C D E, moving 1 to 3 sends B to 3, C to 1 and D to 2, which gives A
            // C D B E. Moving 3 to 1 sends D to 1, B to 2 and C to 3, which gives A D B C E.
            int target = column;
            if (column == from)
                target = to;
            else if (from < to && column > from && column <= to)
                target = column - 1;
            else if (from > to && column >= to && column < from)
                target = column + 1;
            setCellText(row, target, text);
        }
    }
}

void cifTableWidget::saveAndCloseCellEditor()
{
    if (rowCount() == 0 && columnCount() == 0)
        return;
    // Moving the current cell makes the view commit and close an open editor.
    if (currentRow() != 0 || currentColumn() != 0) {
        setCurrentCell(0, 0);
    } else if (columnCount() > 1) {
        setCurrentCell(0, 1);
    } else {
        // The current cell is (0, 0) in a single column, so the only way out is down. A table of
        // one row gains a second one for this.
        if (rowCount() <= 1)
            insertRowBelow();
        setCurrentCell(1, 0);
    }
    selectAll();
}

void cifTableWidget::sortSelection(int direction)
{
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty())
        return tableTip::show(QStringLiteral("No items selected"));
    const QTableWidgetSelectionRange &range = ranges.first();
    // The leftmost column of the first selected range is the key. Whole rows are sorted, including
    // columns outside the selection.
    const int key = range.leftColumn();
    const int first = range.topRow() == 0 ? 1 : range.topRow();
    const int bottom = range.bottomRow();
    // Row 0 never moves, and at least two rows must take part.
    if (!(first < bottom && bottom > 0 && key >= 0))
        return;
    // Saved only after the checks, so a selection too small to sort adds no undo step.
    saveCells();
    struct sortRow {
        QString key;
        QStringList texts;
    };
    // Collected from the bottom up: among equal keys the lower row then
    // comes first, as the table has always sorted.
    QList<sortRow> collected;
    for (int row = bottom; row >= first; --row) {
        sortRow entry;
        for (int column = 0; column < columnCount(); ++column) {
            const QTableWidgetItem *cell = item(row, column);
            entry.texts << (cell ? cell->text() : QString());
        }
        entry.key = entry.texts.value(key);
        collected << entry;
    }
    // Keys are compared as text and not as numbers, so "10" comes before "9".
    std::stable_sort(collected.begin(), collected.end(),
                     [](const sortRow &a, const sortRow &b) { return a.key < b.key; });
    // Reversing also turns round the rows with equal keys, so in this direction the upper one
    // comes first.
    if (direction == 1)
        std::reverse(collected.begin(), collected.end());
    // Only the texts move; colours stay with their place in the table. collected[0] goes to row
    // first, which is at least 1, so the names are never overwritten.
    for (int i = 0; i < collected.size(); ++i) {
        for (int column = 0; column < collected.at(i).texts.size(); ++column)
            setCellText(first + i, column, collected.at(i).texts.at(column));
    }
}
