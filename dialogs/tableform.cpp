/*
 * Builds the table dialog, fills its grid from a flat string list and turns the grid back into CIF
 * loop text. Each constructor makes the grid in its initialiser list, then calls connectStuff,
 * which creates the other widgets and gives the grid a default size, and only then sets its own
 * size, cells or texts. On okClicked the grid goes through writeCifData, and the result leaves in
 * tableFinished, with the id and block name held since construction, before the dialog closes.
 */
#include "dialogs/tableform.h"

#include "common/cifloop.h"
#include "common/textfold.h"
#include "dialogs/ciftabledelegatex.h"
#include "dialogs/ciftablewidget.h"
#include "dialogs/tableeditbar.h"
#include "dialogs/tabletip.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// Plain text only, since the notes are read back with toPlainText and pasted formatting would be
// lost there; the height limit leaves the room to the grid.
QTextEdit *noteBox(QWidget *parent)
{
    auto *box = new QTextEdit(parent);
    box->setAcceptRichText(false);
    box->setMaximumHeight(60);
    return box;
}

} // namespace

tableForm::tableForm(QWidget *parent, const QString &tableId, const QString &blockName, const int &columns,
                     const int &rows)
    : QDialog(parent), cifFromHtm(parent), tableId(tableId), blockName(blockName), table(new cifTableWidget(this))
{
    connectStuff();
    table->setColumnCount(columns);
    table->setRowCount(rows);
}

tableForm::tableForm(QWidget *parent, const QString &tableId, const QString &blockName, const QStringList &loop,
                     const QString &heading, const QString &headnote, const QString &footnote)
    : QDialog(parent), cifFromHtm(parent), tableId(tableId), blockName(blockName), table(new cifTableWidget(this))
{
    connectStuff();
    loadDataFromList(loop);
    this->heading->setText(heading);
    headnotes->setPlainText(headnote);
    footnotes->setPlainText(footnote);
}

tableForm::tableForm(QWidget *parent, const QString &tableId, const QString &blockName, const QStringList &loop,
                     QList<dicDataItem> &definitions)
    : QDialog(parent), cifFromHtm(parent), tableId(tableId), blockName(blockName),
      table(new cifTableWidget(definitions, nullptr, this))
{
    connectStuff();
    loadDataFromList(loop);
}

tableForm::tableForm(QWidget *parent) : QDialog(parent), cifFromHtm(parent), table(new cifTableWidget(this))
{
    connectStuff();
    table->setColumnCount(10);
    table->setRowCount(10);
}

void tableForm::connectStuff()
{
    setWindowTitle(tr("Kestrow custom table wizard"));
    setWindowIcon(QIcon(QStringLiteral(":/images/scheme.xpm")));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(8, 8, 8, 8);

    layout->addWidget(new QLabel(tr("Table heading"), this));
    auto *headingRow = new QHBoxLayout();
    heading = new QLineEdit(this);
    headingRow->addWidget(heading);
    QToolButton *help = tableEditBar::toolButton(this, QStringLiteral("infowiz.png"), QString());
    connect(help, &QToolButton::clicked, this, &tableForm::showHelp);
    headingRow->addWidget(help);
    layout->addLayout(headingRow);
    layout->addWidget(new QLabel(tr("Table headnotes (if necessary)"), this));
    headnotes = noteBox(this);
    layout->addWidget(headnotes);

    auto *toolRow = new QHBoxLayout();
    toolRow->setSpacing(6);
    toolRow->setContentsMargins(0, 0, 0, 0);
    bar = new tableEditBar(this, toolRow, table);
    connect(bar->modeButton, &QPushButton::clicked, this, &tableForm::setEditMode);
    connect(bar->transposeButton, &QToolButton::clicked, table, &cifTableWidget::transposeCells);
    connect(bar->pasteButton, &QToolButton::clicked, table, &cifTableWidget::pasteCellSelection);
    connect(bar->undoButton, &QToolButton::clicked, table, &cifTableWidget::selUndo);
    connect(bar->sortAscending, &QAction::triggered, this, &tableForm::sortSelectionUp);
    connect(bar->sortDescending, &QAction::triggered, this, &tableForm::sortSelectionDown);
    auto *import = new QToolButton(this);
    import->setText(tr("Import data"));
    import->setAutoRaise(true);
    connect(import, &QToolButton::clicked, table, &cifTableWidget::importFromClipboard);
    toolRow->addWidget(import);
    QToolButton *helpB = tableEditBar::toolButton(this, QStringLiteral("infowiz.png"), QString());
    connect(helpB, &QToolButton::clicked, this, &tableForm::showHelpB);
    toolRow->addWidget(helpB);
    layout->addLayout(toolRow);

    table->setAcceptDrops(true);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Matches the state with data input mode off, so the dialog and the bar agree before the mode
    // button is first used.
    table->setEditTriggers(QAbstractItemView::DoubleClicked);
    // The default size, which holds only until a constructor or a loaded loop sets another: a list
    // rejected by loadDataFromList leaves these 20 empty rows.
    table->setRowCount(20);
    table->setColumnCount(10);
    layout->addWidget(table);

    layout->addWidget(new QLabel(tr("Table footnotes (if necessary)"), this));
    footnotes = noteBox(this);
    layout->addWidget(footnotes);

    auto *bottom = new QHBoxLayout();
    bottom->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *add = new QPushButton(tr("Add to CIF"), this);
    connect(add, &QPushButton::clicked, this, &tableForm::okClicked);
    bottom->addWidget(add);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    // Cancel closes without emitting tableFinished, so the receiver hears nothing and the edits go
    // with the dialog.
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    bottom->addWidget(cancel);
    QToolButton *helpC = tableEditBar::toolButton(this, QStringLiteral("infowiz.png"), QString());
    connect(helpC, &QToolButton::clicked, this, &tableForm::showHelpC);
    bottom->addWidget(helpC);
    layout->addLayout(bottom);

    // Tall enough that the grid shows several rows between the note boxes.
    resize(600, 520);
    setWindowFlags(Qt::Tool);
    // Closing deletes the dialog, so it must be created with new, and a pointer kept by the opener
    // is stale after the close.
    setAttribute(Qt::WA_DeleteOnClose);
}

// The list holds the column count, then one name per column, then the values row by row. For two
// columns and two rows that is 1 + 2 + 4 = 7 entries: rows becomes (7 - 2 - 1) / 2 = 2, and the
// first value is read at index 1 + 2 * 1 + 0 = 3, just past the names.
void tableForm::loadDataFromList(const QStringList &loop)
{
    table->clearPasteSelection();
    // value(0) gives an empty string for an empty list and toInt gives 0 for text that is no
    // number, so both end in the return below with the cells unchanged.
    const int columns = loop.value(0).toInt();
    if (loop.isEmpty() || columns < 1)
        return;
    table->clearContents();
    table->setColumnCount(columns);
    // Integer division drops an unfinished last row: with two columns, 8 entries still give two
    // rows and the eighth is left out.
    const int rows = (loop.size() - columns - 1) / columns;
    table->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            table->setItem(row, column, new QTableWidgetItem(loop.at(1 + columns * (row + 1) + column).trimmed()));
    }
}

QString tableForm::writeCifData()
{
    table->clearPasteSelection();
    const int columns = table->columnCount();
    if (columns == 0)
        return QString();
    QStringList names;
    // Columns are numbered from 1: with the id 2 the names run _geom_extra_table2_col_1,
    // _geom_extra_table2_col_2 and so on. They follow the position alone, so the names of a loaded
    // loop are not kept.
    for (int column = 1; column <= columns; ++column)
        names << QStringLiteral("_geom_extra_table") + tableId + QStringLiteral("_col_") + QString::number(column);
    QList<QStringList> rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList values;
        for (int column = 0; column < columns; ++column) {
            // item is null for a cell that was never filled; such a cell is written as a full
            // stop, the CIF sign for a value that does not apply, so that each row keeps its full
            // number of values.
            const QTableWidgetItem *cell = table->item(row, column);
            // Each value in CIF codes before it is quoted, so the quoting
            // fits the text that goes into the CIF.
            values << findreplaceUnicode(cifTableDelegateX::undelimited(cell ? cell->text() : QStringLiteral(".")));
        }
        rows << values;
    }
    return CifLoop::loopText(names, rows, textFold::wrapEighty);
}

void tableForm::okClicked()
{
    table->clearPasteSelection();
    // Text still being typed lives in the cell's editor and not in its item, which is all
    // writeCifData reads, so the editor has to be closed first.
    table->saveAndCloseCellEditor();
    const QString loopText = writeCifData();
    // The return leaves the dialog open with its texts intact, so the user can add a column and
    // try again.
    if (loopText.isEmpty())
        return tableTip::show(tr("<p>The table has no columns: add a column before adding it to the CIF</p>"));
    // Emitted before close, which starts the deletion of the dialog whose widgets are read here.
    emit tableFinished(tableId, blockName, loopText, findreplaceUnicode(heading->text().trimmed()),
                       findreplaceUnicode(headnotes->toPlainText().trimmed()),
                       findreplaceUnicode(footnotes->toPlainText().trimmed()));
    close();
}

void tableForm::showHelp()
{
    table->clearPasteSelection();
    tableTip::show(
        tr("<b>The custom table wizard</b> can be used to include extra tables in the CIF.") +
        tr("<br><br>Add a table heading and optionally table headnotes and footnotes in the boxes provided.") +
        tr("<br><br>Add or remove columns or rows in the table by using the buttons provided.") +
        tr("<br><br>Copy selected cells for pasting with the same layout, or pasting as a row or column of cells (a "
           "<font color=blue>blue</font> rectangle will indicate where the cells can be pasted).") +
        tr("<br><br>Double-click an individual item to edit it ") +
        tr("or enter <b>Data input mode</b> to make all items editable on a single click."));
}

void tableForm::showHelpB()
{
    table->clearPasteSelection();
    tableTip::show(
        tr("Use <b>Import</b> to paste data from the system clipboard.") +
        tr("<br><br><b>Import</b> will look for formatted tables or ASCII text on the clipboard. However, as Kestrow "
           "only supports known MIME formats, proprietry formats used by other applications on the Mac will not be "
           "recognized.") +
        tr("<br><br>If Kestrow is able to extract data from the clipboard (e.g. tab-separated ASCII text or data "
           "copied from another Kestrow table editor), it will translate it into CIF format and add it to the table "
           "as extra rows and columns, or simply as an extra table cell."));
}

void tableForm::showHelpC()
{
    table->clearPasteSelection();
    table->saveAndCloseCellEditor();
    // The preview shows the loop text as it will stand in the CIF, markup
    // characters included.
    tableTip::show(tr("<p>Click 'Add to CIF' to add this table to the CIF</p><p>Preview of table as a CIF loop:</p>") +
                   QStringLiteral("<pre>") + writeCifData().toHtmlEscaped() + QStringLiteral("</pre>"));
}

void tableForm::setEditMode()
{
    // clicked arrives after the button has changed its checked state, so isChecked already gives
    // the mode the user asked for.
    bar->setEditMode(bar->modeButton->isChecked());
}

void tableForm::sortSelectionDown()
{
    // The argument picks the direction: 1 here for descending, 0 in sortSelectionUp for ascending.
    table->sortSelection(1);
}

void tableForm::sortSelectionUp()
{
    table->sortSelection(0);
}
