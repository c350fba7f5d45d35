/*
 * Puts a loop into a table widget and builds it back from the cells, the column headings carrying
 * the data names both ways.
 */
#include "dialogs/loopgrid.h"

#include <QTableWidget>
#include <QTableWidgetItem>

namespace loopGrid
{

void fill(QTableWidget *grid, const CifLoop &loop)
{
    // Old items and headings go first, so that a short row cannot keep values of the previous loop
    // in its last cells.
    grid->clear();
    grid->setColumnCount(loop.datanames.size());
    grid->setRowCount(loop.rows.size());
    grid->setHorizontalHeaderLabels(loop.datanames);
    for (int row = 0; row < loop.rows.size(); ++row) {
        const QStringList &values = loop.rows.at(row);
        for (int column = 0; column < values.size() && column < loop.datanames.size(); ++column)
            grid->setItem(row, column, new QTableWidgetItem(values.at(column)));
    }
    // Each column as wide as its data name or its widest value.
    grid->resizeColumnsToContents();
}

CifLoop read(const QTableWidget *grid)
{
    // The flat form is the column count, the headings, then the cells row by row: two columns and
    // one row give 2, two names, two values.
    QStringList form(QString::number(grid->columnCount()));
    for (int column = 0; column < grid->columnCount(); ++column) {
        const QTableWidgetItem *heading = grid->horizontalHeaderItem(column);
        form.append(heading ? heading->text() : QString());
    }
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column) {
            const QTableWidgetItem *cell = grid->item(row, column);
            form.append(cell ? cell->text().trimmed() : QString());
        }
    }
    return CifLoop(form, QString());
}

} // namespace loopGrid
