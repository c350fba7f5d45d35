// The block operations of the loop table that go through the clipboard and
// the paste buffer: cut, copy, paste, clearing the paste state and the
// import of a table from the clipboard.
#include "dialogs/ciftablewidget.h"

#include "dialogs/tabletip.h"
#include "services/windowwork.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMimeData>
#include <QRegExp>
#include <QTextDocumentFragment>

void cifTableWidget::clearPasteSelection()
{
    buffer.clear();
    extentRows = extentColumns = -1;
    clearSelection();
    indicator = QRect();
    viewport()->update();
}

void cifTableWidget::copyCellSelection(int layout)
{
    takeCells(layout, false);
}

void cifTableWidget::copyCellSelection()
{
    takeCells(0, false);
}

void cifTableWidget::cutCellSelection(int layout)
{
    takeCells(layout, true);
}

void cifTableWidget::cutCellSelection()
{
    takeCells(0, true);
}

// A cell without an item is one blank on the clipboard (so other programs
// keep the cell) and an empty text in the paste buffer.
void cifTableWidget::takeCells(int layout, bool cut)
{
    buffer.clear();
    extentRows = extentColumns = -1;
    indicator = QRect();
    viewport()->update();
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty())
        return tableTip::show(QStringLiteral("No items selected"));
    const QTableWidgetSelectionRange &range = ranges.first();
    extentRows = range.bottomRow() - range.topRow();
    extentColumns = range.rightColumn() - range.leftColumn();
    QString text;
    int count = 0;
    for (int row = range.topRow(); row <= range.bottomRow(); ++row) {
        if (layout == 0)
            text += QLatin1Char('\n');
        for (int column = range.leftColumn(); column <= range.rightColumn(); ++column) {
            if (QTableWidgetItem *cell = item(row, column)) {
                buffer << cell->text();
                text += cell->text();
                if (cut)
                    cell->setText(QString());
            } else {
                buffer << QString();
                text += QLatin1Char(' ');
            }
            text += layout == 2 ? QLatin1Char('\n') : QLatin1Char('\t');
            ++count;
        }
    }
    if (layout == 1) {
        extentRows = 0;
        extentColumns = count - 1;
    } else if (layout == 2) {
        extentRows = count - 1;
        extentColumns = 0;
    }
    clipboard = QApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
}

void cifTableWidget::pasteCellSelection()
{
    saveCells();
    const int top = currentRow();
    const int left = currentColumn();
    int next = 0;
    for (int row = top; top >= 0 && left >= 0 && row <= top + extentRows; ++row) {
        if (row == rowCount())
            insertRow(row);
        for (int column = left; column <= left + extentColumns; ++column) {
            if (column == columnCount())
                insertColumn(column);
            setCellText(row, column, buffer.value(next++));
        }
    }
    // The buffer stays, so the same cells can be pasted again elsewhere.
    indicator = QRect();
    viewport()->update();
}

// Imported rows go below every existing row, whatever the current cell.
void cifTableWidget::appendImportedRow(const QStringList &cells)
{
    const int row = rowCount();
    insertRow(row);
    for (int k = 0; k < cells.size(); ++k) {
        if (k >= columnCount())
            insertColumn(columnCount());
        auto *cell = new QTableWidgetItem(cells.at(k));
        setItem(row, k, cell);
        scrollToItem(cell);
    }
    // A long import keeps the window responsive.
    windowWork::letEventsRun();
}

void cifTableWidget::importFromClipboard()
{
    clearPasteSelection();
    clipboard = QApplication::clipboard();
    const QMimeData *offered = clipboard->mimeData(QClipboard::Clipboard);
    if (offered && offered->hasHtml()) {
        const QString html = offered->html();
        if (QRegExp(QStringLiteral("<(TABLE|table|TR|tr|TD|td)")).indexIn(html) >= 0) {
            QRegExp tableRow(QStringLiteral("<[Tt][Rr][^>]*>(.*)</[Tt][Rr]>"));
            tableRow.setMinimal(true);
            QStringList rows;
            for (int at = tableRow.indexIn(html); at >= 0; at = tableRow.indexIn(html, at + tableRow.matchedLength()))
                rows << tableRow.cap(1);
            if (!rows.isEmpty()) {
                const QStringList wrappers = {QStringLiteral("<(td|TD)[^>]*>"), QStringLiteral("<(p|P)[^>]*>"),
                                              QStringLiteral("</(p|P)>"),       QStringLiteral("<(img|IMG)[^>]*>"),
                                              QStringLiteral("<(o|O):[^>]*>"),  QStringLiteral("</(o|O):[^>]*>")};
                for (const QString &rowText : qAsConst(rows)) {
                    QStringList cells = rowText.split(QRegExp(QStringLiteral("</[Tt][Dd]>")));
                    for (QString &cell : cells) {
                        for (const QString &wrapper : wrappers)
                            cell.remove(QRegExp(wrapper));
                        cell = QTextDocumentFragment::fromHtml(cell).toHtml();
                        cell = htmToCifTranslation(cell, QString()).trimmed();
                    }
                    appendImportedRow(cells);
                }
                return;
            }
        }
    }
    if (offered && offered->hasText()) {
        for (const QString &line : clipboard->text(QClipboard::Clipboard).split(QLatin1Char('\n'))) {
            QStringList cells = line.split(QLatin1Char('\t'));
            for (QString &cell : cells) {
                cell = cell.trimmed();
                if (!cell.isEmpty())
                    cell = findreplaceUnicode(cell);
            }
            appendImportedRow(cells);
        }
        return;
    }
    tableTip::show(QStringLiteral("No tables found on the clipboard"));
}
