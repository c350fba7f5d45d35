// The crystallization wizard's grids: filling them from the loops, showing
// the rows of the current crystal and solution, keeping the key columns
// filled while the author edits, and rebuilding the loops from them.
#include "dialogs/xtlizefm.h"

#include "dialogs/ciftabledelegatex.h"
#include "dialogs/ciftablewidget.h"
#include "dialogs/tabletip.h"

#include <QComboBox>
#include <QIcon>
#include <QLineEdit>

namespace
{

const QString crystalIdName = QStringLiteral("_exptl_crystal_grow.crystal_id");
const QStringList growthFieldNames = {QStringLiteral("_exptl_crystal_grow.method"),
                                      QStringLiteral("_exptl_crystal_grow.temp"),
                                      QStringLiteral("_exptl_crystal_grow.temp_details")};
// Rows left free below a loop's rows for new entries; a grid has at least 100.
const int freeRows = 20;
const int leastGridRows = 100;

// The cell, made empty where the row has none.
QTableWidgetItem *cellOf(QTableWidget *grid, int row, int column)
{
    QTableWidgetItem *cell = grid->item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem();
        grid->setItem(row, column, cell);
    }
    return cell;
}

void setIfDifferent(QTableWidgetItem *cell, const QString &text)
{
    if (cell->text() != text)
        cell->setText(text);
}

// Free rows, and the row of "?" that stands for a category the CIF lacks:
// they carry no data, and their empty keys must not stop OK.
bool onlyNullValues(const QStringList &texts)
{
    for (const QString &text : texts) {
        if (!text.isEmpty() && text != QLatin1String(".") && text != QLatin1String("?"))
            return false;
    }
    return true;
}

void showRow(QTableWidget *grid, int row, bool shown)
{
    grid->setRowHidden(row, !shown);
    if (shown)
        grid->resizeRowToContents(row);
}

} // namespace

// Loop row k goes into grid row k + 1; the grid is sized from the loop, so
// no row of a long loop is left out.
void xtlizeFm::fillGrid(cifTableWidget *grid, const CifLoop &loop)
{
    grid->setRowCount(qMax(leastGridRows, loop.rows.size() + 1 + freeRows));
    grid->setColumnCount(loop.datanames.size());
    const QIcon nameIcon(QStringLiteral(":/images/cifdic.png"));
    for (int column = 0; column < loop.datanames.size(); ++column) {
        auto *name = new QTableWidgetItem(loop.datanames.at(column));
        name->setData(Qt::DecorationRole, nameIcon);
        grid->setItem(0, column, name);
    }
    grid->setRowColour(0, Qt::lightGray);
    for (int k = 0; k < loop.rows.size(); ++k) {
        const QStringList &values = loop.rows.at(k);
        for (int column = 0; column < values.size(); ++column)
            grid->setItem(k + 1, column, new QTableWidgetItem(values.at(column)));
    }
    grid->fitColumnsToNames();
}

void xtlizeFm::loadXtlData(const QString &id)
{
    saveXtlData(id);
    methodBox->setEditText(QString());
    tempEdit->clear();
    tempDetailsBox->setEditText(QString());
    const QList<QStringList> rows =
        xtlLoop.getRows(QStringList{crystalIdName} + growthFieldNames, QStringList{id}, 0);
    if (!rows.isEmpty()) {
        methodBox->setEditText(rows.first().value(1));
        tempEdit->setText(rows.first().value(2));
        tempDetailsBox->setEditText(rows.first().value(3));
    }
    for (int row = 1; row < solTable->rowCount(); ++row) {
        const QString crystal = cellOf(solTable, row, 0)->text();
        if (row == 1)
            solTable->setCurrentCell(0, 0); // no solution selected
        if (crystal == id)
            showRow(solTable, row, true);
        else
            solTable->setRowHidden(row, !crystal.isEmpty());
    }
    for (int row = 1; row < compTable->rowCount(); ++row)
        compTable->setRowHidden(row, true);
}

void xtlizeFm::saveXtlData(const QString &newId)
{
    if (!currentXtlId.isEmpty()) {
        bool replaced = false;
        xtlLoop = xtlLoop.replaceInRows(
            {crystalIdName}, {currentXtlId}, growthFieldNames,
            {methodBox->currentText(), tempEdit->text(), tempDetailsBox->currentText()}, &replaced, 1);
    }
    currentXtlId = newId;
}

void xtlizeFm::loadComponentData(QTableWidgetItem *item)
{
    const QTableWidgetItem *solution = item && item->row() > 0 ? solTable->item(item->row(), 1) : nullptr;
    if (solution)
        return loadCompData(solution->text());
    for (int row = 1; row < compTable->rowCount(); ++row)
        compTable->setRowHidden(row, true);
}

void xtlizeFm::loadCompData(const QString &solId)
{
    const QString crystal = idBox->currentText();
    for (int row = 1; row < compTable->rowCount(); ++row) {
        const QString rowCrystal = cellOf(compTable, row, 0)->text();
        const QString rowSolution = cellOf(compTable, row, 1)->text();
        showRow(compTable, row,
                (rowCrystal == crystal && rowSolution == solId) || (rowCrystal.isEmpty() && rowSolution.isEmpty()));
    }
}

void xtlizeFm::solItemEdited(int row, int column)
{
    // Row 0 holds the data names, which carry no keys.
    if (row < 1)
        return;
    setIfDifferent(cellOf(solTable, row, 0), idBox->currentText());
    if (column != 1)
        return;
    QTableWidgetItem *edited = cellOf(solTable, row, 1);
    // Hidden rows belong to other crystals, where the same id may recur.
    QString marker;
    for (int other = 1; !edited->text().isEmpty() && other < solTable->rowCount(); ++other) {
        const QTableWidgetItem *cell = solTable->item(other, 1);
        if (other != row && cell && !solTable->isRowHidden(other) && cell->text() == edited->text())
            marker += QLatin1Char('?');
    }
    if (!marker.isEmpty()) {
        edited->setText(marker);
        tableTip::show(tr("Solution id should be unique"));
    }
    // The shown components are those of the solution whose id changed; free
    // rows stay free.
    for (int component = 1; component < compTable->rowCount(); ++component) {
        if (compTable->isRowHidden(component))
            continue;
        QTableWidgetItem *solution = cellOf(compTable, component, 1);
        if (!solution->text().isEmpty())
            setIfDifferent(solution, edited->text());
    }
}

void xtlizeFm::compItemEdited(int row, int column)
{
    Q_UNUSED(column)
    if (row < 1)
        return;
    setIfDifferent(cellOf(compTable, row, 0), idBox->currentText());
    QTableWidgetItem *solution = cellOf(compTable, row, 1);
    const int selected = solTable->currentRow();
    if (const QTableWidgetItem *solutionId = selected > 0 ? solTable->item(selected, 1) : nullptr)
        setIfDifferent(solution, solutionId->text());
}

// The loop again from every row of its grid, shown or hidden, in grid
// order. Rows of nothing but null values are left out unchecked (a loop
// left without rows is written with one row of "?"); every other cell must
// pass its dictionary check.
bool xtlizeFm::rebuildLoop(cifTableWidget *grid, CifLoop *loop, QString *message)
{
    QStringList flat{QString::number(loop->datanames.size())};
    flat += loop->datanames;
    for (int row = 1; row < grid->rowCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < grid->columnCount(); ++column) {
            const QTableWidgetItem *cell = grid->item(row, column);
            texts << (cell ? cell->text().trimmed() : QString());
        }
        if (onlyNullValues(texts))
            continue;
        QStringList values;
        for (int column = 0; column < texts.size(); ++column) {
            bool ok = false;
            const QString checked = checker->checkInput(loop->datanames.value(column), texts.at(column), &ok);
            if (!ok) {
                grid->setCurrentCell(row, column);
                tableTip::show(checked);
                *message = checked;
                return false;
            }
            values << cifTableDelegateX::undelimited(checked);
        }
        flat += values;
    }
    loop->setLoop(flat, QString());
    return true;
}

QString xtlizeFm::writeCifData(bool *ok)
{
    *ok = true;
    saveXtlData(idBox->currentText());
    QString message;
    if (!rebuildLoop(solTable, &solLoop, &message) || !rebuildLoop(compTable, &compLoop, &message)) {
        *ok = false;
        return message;
    }
    QString messages;
    for (const CifLoop *loop : {&xtlLoop, &solLoop, &compLoop}) {
        bool passed = true;
        messages += checker->checkLoop(*loop, &passed);
        *ok = *ok && passed;
    }
    return messages;
}
