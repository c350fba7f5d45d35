/*
 * Drives cifTableWidget through its public calls and compares the resulting texts, signals and
 * tips with fixed expectations. A typical test fills a table, sets a selection or a current cell,
 * makes the call under test and reads the table back as rows of texts. Each test builds its own
 * tables, so undo steps and paste buffers do not carry over. The application clipboard and the
 * message kept by tableTip are shared, so a test must produce the value there before it reads it.
 * Qt Test runs the private slots as tests and feeds a slot from its like-named _data slot.
 */
#include "dialogs/ciftablewidget.h"

#include "dialogs/ciftabledelegate.h"
#include "dialogs/tabletip.h"
#include "testrunner.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>

// The editable loop table: block cut, copy and paste, undo, sorting, column
// moves, transposition, clipboard import, its signals and its cell editor.
class CifTableWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void copyLayouts_data();
    void copyLayouts();
    void pasteGrowsTheTableAndRepeats();
    void cutKeepsItemsAndUndoStepsBack();
    void undoIsTenDeep();
    void refusalsChangeNothing();
    void sortSelection_data();
    void sortSelection();
    void moveColumn_data();
    void moveColumn();
    void transposeCells();
    void importFromClipboard_data();
    void importFromClipboard();
    void headerClickAsksForTheDictionary();
    void rowColourAndClosingTheEditor();
    void cellEditorFollowsTheDefinitions();
};

namespace
{

// A table from rows of texts; "-" leaves a cell without an item.
void fill(cifTableWidget &table, const QList<QStringList> &rows)
{
    table.setRowCount(rows.size());
    // The first row sets the column count, so no later row may be longer. value(0) yields an empty
    // row for an empty list, which makes a table of 0 by 0 where at(0) would fail.
    table.setColumnCount(rows.value(0).size());
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            if (rows.at(r).at(c) != QLatin1String("-"))
                table.setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
        }
    }
}

// The texts row by row, "-" for a cell without an item.
QList<QStringList> texts(const cifTableWidget &table)
{
    QList<QStringList> rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList row;
        // The mark keeps a missing item apart from an item with empty text. A real "-" in a cell
        // would read the same as a missing item, so test data must avoid it.
        for (int c = 0; c < table.columnCount(); ++c)
            row << (table.item(r, c) ? table.item(r, c)->text() : QStringLiteral("-"));
        rows << row;
    }
    return rows;
}

// Bottom and right are inclusive: 0, 0, 1, 1 selects four cells. The old selection is cleared
// first because setRangeSelected adds to what is already selected.
void select(cifTableWidget &table, int top, int left, int bottom, int right)
{
    table.clearSelection();
    table.setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
}

} // namespace

void CifTableWidgetTest::copyLayouts_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("clipboard");
    // These are offsets from the first cell to the last, not counts: a block of two by two gives 1
    // and 1, and the same four cells laid out as one row give 0 and 3.
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    // Layout 0 puts a line break before each row and a tab after each cell; layout 1 drops the
    // line breaks, and layout 2 ends each cell with one. The missing cell becomes a single space
    // in the text.
    QTest::newRow("as shown") << 0 << "\na\tb\t\nc\t \t" << 1 << 1;
    QTest::newRow("as a row") << 1 << "a\tb\tc\t \t" << 0 << 3;
    QTest::newRow("as a column") << 2 << "a\nb\nc\n \n" << 3 << 0;
}

void CifTableWidgetTest::copyLayouts()
{
    QFETCH(int, layout);
    QFETCH(QString, clipboard);
    QFETCH(int, rows);
    QFETCH(int, columns);
    cifTableWidget table(nullptr);
    fill(table, {{"a", "b", "x"}, {"c", "-", "y"}});
    select(table, 0, 0, 1, 1);
    table.copyCellSelection(layout);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    // The buffer is a flat list read row by row, and it holds the missing cell as an empty string,
    // not as the space put on the clipboard.
    QCOMPARE(table.pasteBuffer(), QStringList({"a", "b", "c", ""}));
    QCOMPARE(table.pasteRows(), rows);
    QCOMPARE(table.pasteColumns(), columns);
    QVERIFY(!table.item(1, 1)); // copying makes no cells
}

// The outline shows where the block lands; a paste past the edge grows the
// table, and the buffer stays for a second paste.
void CifTableWidgetTest::pasteGrowsTheTableAndRepeats()
{
    cifTableWidget table(nullptr);
    table.resize(400, 300);
    fill(table, {{"a", "b", "x"}, {"c", "d", "y"}});
    select(table, 0, 0, 1, 1);
    table.copyCellSelection(0);
    // The current cell is the top left corner of the paste. A block of two by two at (1, 2) needs
    // rows 1 to 2 and columns 2 to 3, so a table of 2 by 3 grows to 3 by 4. New cells outside the
    // block, such as (0, 3), stay without items.
    table.setCurrentCell(1, 2);
    table.tableItemClicked(table.item(1, 2));
    const QRect cell = table.visualItemRect(table.item(1, 2));
    QCOMPARE(table.pasteIndicator().topLeft(), cell.topLeft());
    // Column 3 does not exist before the paste, so the outline is expected to be twice as wide as
    // the clicked cell.
    QCOMPARE(table.pasteIndicator().width(), 2 * cell.width());
    table.pasteCellSelection();
    QVERIFY(table.pasteIndicator().isNull());
    QCOMPARE(texts(table), QList<QStringList>({{"a", "b", "x", "-"}, {"c", "d", "a", "b"}, {"-", "-", "c", "d"}}));
    table.setCurrentCell(0, 0);
    table.pasteCellSelection();
    QCOMPARE(texts(table).first(), QStringList({"a", "b", "x", "-"}));
    QCOMPARE(texts(table).at(1).mid(0, 2), QStringList({"c", "d"}));
}

void CifTableWidgetTest::cutKeepsItemsAndUndoStepsBack()
{
    cifTableWidget table(nullptr);
    fill(table, {{"a", "b"}, {"c", "d"}});
    table.setCurrentCell(1, 0);
    table.insertRowBelow();
    select(table, 0, 0, 0, 1);
    table.cutCellSelection(0);
    // Cut cells keep their items with empty text, while the inserted row has no items.
    QCOMPARE(texts(table), QList<QStringList>({{"", ""}, {"c", "d"}, {"-", "-"}}));
    // One step goes back past both the cut and the insertion: the texts return and the third row
    // is gone.
    table.selUndo();
    QCOMPARE(texts(table), QList<QStringList>({{"a", "b"}, {"c", "d"}}));
}

void CifTableWidgetTest::undoIsTenDeep()
{
    cifTableWidget table(nullptr);
    fill(table, {{"a"}});
    table.setCurrentCell(0, 0);
    // Eleven insertions turn 1 row into 12, but ten steps back end at 2 rows, not 1: the oldest
    // step, the table with one row, is no longer held.
    for (int i = 0; i < 11; ++i)
        table.insertRowBelow();
    QCOMPARE(table.rowCount(), 12);
    for (int i = 0; i < 10; ++i)
        table.selUndo();
    QCOMPARE(table.rowCount(), 2);
    // With no step left, a further undo leaves the table as it is.
    table.selUndo();
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.item(0, 0)->text(), QStringLiteral("a"));
}

void CifTableWidgetTest::refusalsChangeNothing()
{
    cifTableWidget table(nullptr);
    fill(table, {{"a", "b"}, {"c", "d"}});
    // Compared once at the end, after all five refused calls, so a change made by one of them
    // shows there.
    const QList<QStringList> before = texts(table);
    table.clearSelection();
    table.copyCellSelection(0);
    QCOMPARE(tableTip::last(), QStringLiteral("No items selected"));
    table.sortSelection(0);
    QCOMPARE(tableTip::last(), QStringLiteral("No items selected"));
    // Row and column -1 leave the table without a current cell, which deleteRow and insertColLeft
    // both need.
    table.setCurrentCell(-1, -1);
    table.deleteRow();
    QCOMPARE(tableTip::last(), QStringLiteral("Please select a row"));
    table.insertColLeft();
    QCOMPARE(tableTip::last(), QStringLiteral("Please select a column"));
    // Column 1 is the last of two, so there is no place further right; the refusal uses the same
    // words as for a missing column.
    table.setCurrentCell(0, 1);
    table.moveColRight();
    QCOMPARE(tableTip::last(), QStringLiteral("Please select a column"));
    QCOMPARE(texts(table), before);
}

// Row 0 never moves; keys compare by code units, equal keys keep the lower
// row first when ascending; a cell without an item sorts as empty.
void CifTableWidgetTest::sortSelection_data()
{
    // 0 sorts ascending and 1 descending. For the same keys the descending order is the exact
    // reverse of the ascending one, ties included.
    QTest::addColumn<int>("direction");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("order");
    // By code units "B" comes before "a" and "a" before "b", so the rows tagged r2, r3, r1 follow
    // in that order.
    QTest::newRow("capitals first") << 0 << QStringList{"b", "B", "a"} << QStringList{"r2", "r3", "r1"};
    QTest::newRow("equal keys ascending: lower row first") << 0 << QStringList{"k", "k", "a"}
                                                           << QStringList{"r3", "r2", "r1"};
    QTest::newRow("equal keys descending: upper row first") << 1 << QStringList{"k", "k", "a"}
                                                            << QStringList{"r1", "r2", "r3"};
    QTest::newRow("missing key first ascending") << 0 << QStringList{"b", "-", "a"} << QStringList{"r2", "r3", "r1"};
    QTest::newRow("missing key last descending") << 1 << QStringList{"b", "-", "a"} << QStringList{"r1", "r3", "r2"};
}

void CifTableWidgetTest::sortSelection()
{
    QFETCH(int, direction);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, order);
    cifTableWidget table(nullptr);
    fill(table, {{"_key", "_tag"}, {keys.at(0), "r1"}, {keys.at(1), "r2"}, {keys.at(2), "r3"}});
    // The selection covers the key column alone, yet whole rows have to move; the tags in column 1
    // tell where each row went.
    select(table, 0, 0, 3, 0);
    table.sortSelection(direction);
    QCOMPARE(table.item(0, 1)->text(), QStringLiteral("_tag"));
    QStringList result;
    for (int r = 1; r <= 3; ++r)
        result << table.item(r, 1)->text();
    QCOMPARE(result, order);
}

void CifTableWidgetTest::moveColumn_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("order");
    // The target is the index the column has after the move: A taken from 0 and put at 2 lets B
    // and C slip one place left.
    QTest::newRow("right over two") << 0 << 2 << QStringList{"B", "C", "A", "D"};
    QTest::newRow("left over two") << 3 << 1 << QStringList{"A", "D", "B", "C"};
}

void CifTableWidgetTest::moveColumn()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, order);
    cifTableWidget table(nullptr);
    fill(table, {{"A", "B", "C", "D"}, {"a", "b", "c", "d"}});
    QSignalSpy changed(&table, &cifTableWidget::ciftableColumnsChanged);
    table.moveColumn(from, to);
    QCOMPARE(texts(table).first(), order);
    // The second row holds the same letters in lower case, so the lowered header order is also its
    // expected order, and names and values are seen to move together.
    QCOMPARE(texts(table).at(1).join(QString()), order.join(QString()).toLower());
    QCOMPARE(table.currentRow(), 0);
    QCOMPARE(table.currentColumn(), to);
    // A move over two columns is announced once, not once for each column passed.
    QCOMPARE(changed.count(), 1);
}

void CifTableWidgetTest::transposeCells()
{
    cifTableWidget table(nullptr);
    fill(table, {{"a", "b"}, {"c", "d"}, {"e", "f"}});
    table.transposeCells();
    QCOMPARE(texts(table), QList<QStringList>({{"a", "c", "e"}, {"b", "d", "f"}}));
    table.selUndo();
    QCOMPARE(texts(table), QList<QStringList>({{"a", "b"}, {"c", "d"}, {"e", "f"}}));
}

void CifTableWidgetTest::importFromClipboard_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("added");
    // With both formats on offer the HTML is used and the text ignored. The alpha entity becomes
    // the CIF code \a, and the row gets an empty third cell after its two table cells.
    QTest::newRow("HTML table") << "<table><tr><td>1</td><td><p>&alpha; 2</p></td></tr></table>" << "ignored"
                                << QList<QStringList>{{"1", "\\a 2", ""}};
    // Blanks around a field are dropped and the accented letter becomes the CIF code \'e. The
    // second line has one field, so its second cell has no item.
    QTest::newRow("tab-separated text") << QString() << "x\t \xc3\xa9 \ny"
                                        << QList<QStringList>{{"x", "\\'e"}, {"y", "-"}};
    // An empty text is still a text and adds a row, unlike the cleared clipboard at the end of the
    // test, which is refused.
    QTest::newRow("empty text is one empty line") << QString() << "" << QList<QStringList>{{""}};
}

void CifTableWidgetTest::importFromClipboard()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, added);
    cifTableWidget table(nullptr);
    fill(table, {{"_a"}});
    auto *offered = new QMimeData;
    // An empty string is not set as HTML, so that the clipboard offers plain text alone. The
    // clipboard takes ownership of the data object, which is why it is not deleted here.
    if (!html.isEmpty())
        offered->setHtml(html);
    offered->setText(text);
    QApplication::clipboard()->setMimeData(offered);
    table.importFromClipboard();
    const QList<QStringList> rows = texts(table);
    QCOMPARE(rows.first().first(), QStringLiteral("_a"));
    QCOMPARE(rows.mid(1).size(), added.size());
    for (int r = 0; r < added.size(); ++r)
        QCOMPARE(rows.at(r + 1).mid(0, added.at(r).size()), added.at(r));

    QApplication::clipboard()->clear();
    table.importFromClipboard();
    QCOMPARE(tableTip::last(), QStringLiteral("No tables found on the clipboard"));
}

void CifTableWidgetTest::headerClickAsksForTheDictionary()
{
    cifTableWidget table(nullptr);
    fill(table, {{" _x_name", "value"}, {"_y", "-"}});
    QSignalSpy asked(&table, &cifTableWidget::ciftableDictionaryRequest);
    int clicked = 0;
    connect(&table, &cifTableWidget::ciftableItemClicked, this, [&clicked]() { ++clicked; });
    table.setCurrentCell(0, 0);
    table.tableItemClicked(table.item(0, 0));
    table.setCurrentCell(0, 1);
    table.tableItemClicked(table.item(0, 1));
    table.setCurrentCell(1, 0);
    table.tableItemClicked(table.item(1, 0));
    // Three clicks give one request: the cell must be in row 0, which rules out "_y", and its text
    // must begin with an underscore after leading blanks, which rules out "value".
    QCOMPARE(asked.count(), 1);
    // The signal carries the text as it stands in the cell, leading blank included.
    QCOMPARE(asked.first().first().toString(), QStringLiteral(" _x_name"));
    QCOMPARE(clicked, 3);
    // A click beside the items fills the row with empty cells.
    table.setCurrentCell(1, 1);
    table.tableItemClicked(nullptr);
    QVERIFY(table.item(1, 1));
}

void CifTableWidgetTest::rowColourAndClosingTheEditor()
{
    cifTableWidget table(nullptr);
    fill(table, {{"a", "-", "-"}});
    // A background needs an item to hold it, so the missing cells get items with "." as their
    // text, while "a" stays.
    table.setRowColour(0, Qt::lightGray);
    QCOMPARE(texts(table).first(), QStringList({"a", ".", "."}));
    QCOMPARE(table.item(0, 2)->background().color(), QColor(Qt::lightGray));

    cifTableWidget single(nullptr);
    fill(single, {{"a"}});
    single.setCurrentCell(0, 0);
    // Row 0 is the last row, so closing the editor appends a row and makes it current. The
    // selection then spans both rows.
    single.saveAndCloseCellEditor();
    QCOMPARE(single.rowCount(), 2);
    QCOMPARE(single.currentRow(), 1);
    QCOMPARE(single.selectedRanges().first().rowCount(), 2);
}

// Row 0 offers every defined name; a value cell offers its permitted values
// or a line editor, read-only when the table has no definitions. Leaving an
// editor stores the text as typed and explains a failed check.
void CifTableWidgetTest::cellEditorFollowsTheDefinitions()
{
    dicDataItem flag;
    flag.dataName = QStringLiteral("_x_flag");
    flag.type = QStringLiteral("char");
    // Permitted values sit in one string, parted by a comma and a tab. The word null stands for no
    // such list, which is why _x_number gets a line editor.
    flag.enumeration = QStringLiteral("yes,\tno");
    dicDataItem number = flag;
    number.dataName = QStringLiteral("_x_number");
    number.type = QStringLiteral("numb");
    number.enumeration = QStringLiteral("null");
    QList<dicDataItem> definitions{flag, number};
    QWidget owner;
    cifTableWidget table(definitions, nullptr, &owner);
    fill(table, {{"_x_flag", "_x_number"}, {"yes", "1"}});
    QSignalSpy finished(&table, &cifTableWidget::finishedEditingCell);
    cifTableDelegate *editor = table.cellEditor();
    const QStyleOptionViewItem option;

    // The delegate is called directly, so no view has to open an editor. qobject_cast gives null
    // for another kind of widget, hence the check before the pointer is used.
    auto *names = qobject_cast<QComboBox *>(editor->createEditor(&owner, option, table.model()->index(0, 1)));
    QVERIFY(names);
    QCOMPARE(names->count(), 2);
    auto *values = qobject_cast<QComboBox *>(editor->createEditor(&owner, option, table.model()->index(1, 0)));
    QVERIFY(values && values->isEditable());
    // The entry "." follows the two permitted values, which take indexes 0 and 1.
    QCOMPARE(values->itemText(2), QStringLiteral("."));
    auto *line = qobject_cast<QLineEdit *>(editor->createEditor(&owner, option, table.model()->index(1, 1)));
    QVERIFY(line && !line->isReadOnly());

    line->setText(QStringLiteral(" 1.2.3 "));
    // The failed check does not hold the text back: " 1.2.3 " is stored with its blanks, and the
    // tip names the item and what was expected.
    editor->setModelData(line, table.model(), table.model()->index(1, 1));
    QCOMPARE(table.item(1, 1)->text(), QStringLiteral(" 1.2.3 "));
    QCOMPARE(tableTip::last(), QStringLiteral("<p>_x_number should be a number</p>"));
    emit editor->commitData(line);
    // The count also covers the setModelData call above, so one commit gives one signal.
    QCOMPARE(finished.count(), 1);

    // Built without a definition list the table has no cell editor; built with an empty list it
    // has one, which makes value cells read-only.
    cifTableWidget plain(nullptr);
    QVERIFY(!plain.cellEditor());
    QList<dicDataItem> none;
    cifTableWidget undefined(none, nullptr, nullptr);
    fill(undefined, {{"_x"}, {"v"}});
    auto *readOnly = qobject_cast<QLineEdit *>(
        undefined.cellEditor()->createEditor(&owner, option, undefined.model()->index(1, 0)));
    QVERIFY(readOnly && readOnly->isReadOnly());
}

#include "ciftablewidgettest.moc"

KESTROW_TEST(CifTableWidgetTest)
