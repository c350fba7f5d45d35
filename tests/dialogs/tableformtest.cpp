/*
 * Checks the table wizard from both ends: cells put into its grid must come out as the expected
 * CIF loop, and a loop handed to its constructor must fill the grid. The text from writeCifData()
 * is compared literally and is also fed to the CIF parser to see that the values survive the trip.
 * Pressing OK is observed through the tableFinished signal, and pop-ups through the text that
 * tableTip::last() keeps. The forms are built without a parent and are mostly never shown, so the
 * tests call their slots directly.
 */
#include "dialogs/tableform.h"

#include "dialogs/ciftablewidget.h"
#include "dialogs/tableeditbar.h"
#include "dialogs/tabletip.h"
#include "reader/zcifparser.h"
#include "reader/zcifvaluetext.h"
#include "testrunner.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTextStream>
#include <QToolButton>

// The custom-table wizard: the loop text of its grid, what "Add to CIF"
// sends, loading an existing table and the data input mode.
class TableFormTest : public QObject
{
    Q_OBJECT

private slots:
    void writeCifData_data();
    void writeCifData();
    void valuesReadBackTheSame_data();
    void valuesReadBackTheSame();
    void addToCifSendsCifText();
    void tableWithoutColumnsSendsNothing();
    void existingTableLoadsWithoutNames();
    void dataInputMode();
};

namespace
{

// Ends in a line break, so the one that opens each expected value part leaves a blank line between
// the names and the values. The z in the names is the table letter that writeCifData() passes to
// the form.
const QString twoNames = QStringLiteral("loop_\n_geom_extra_tablez_col_1\n_geom_extra_tablez_col_2\n");

// Fills one row from the left. The row must already exist, while columns are added when the list
// is longer than the grid is wide; a shorter list leaves the remaining cells as they are. The grid
// owns the new items.
void setRow(cifTableWidget *grid, int row, const QStringList &cells)
{
    if (grid->columnCount() < cells.size())
        grid->setColumnCount(cells.size());
    for (int column = 0; column < cells.size(); ++column)
        grid->setItem(row, column, new QTableWidgetItem(cells.at(column)));
}

} // namespace

void TableFormTest::writeCifData_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("text");
    const QString seventy(70, QLatin1Char('s'));
    const QString seventyOne(71, QLatin1Char('t'));
    // Empty lists create no items at all, so this row covers cells the user never touched: each of
    // them is written as a dot.
    QTest::newRow("new empty table") << 2 << QList<QStringList>{{}, {}} << twoNames + "\n . .\n . .";
    QTest::newRow("two words quoted") << 2 << QList<QStringList>{{"two words", "x"}} << twoNames + "\n 'two words' x";
    QTest::newRow("70 characters stay on the line") << 2 << QList<QStringList>{{seventy, "x"}}
                                                    << twoNames + "\n " + seventy + " x";
    // One character more than the row above tips the value into a text field. Its semicolons must
    // stand at the start of a line, and the next value then begins a new line without the leading
    // blank.
    QTest::newRow("71 characters make a text field")
        << 2 << QList<QStringList>{{seventyOne, "x"}} << twoNames + "\n\n;\n" + seventyOne + "\n;\nx";
    QStringList eightLetters;
    for (int k = 0; k < 10; ++k)
        eightLetters << QStringLiteral("abcdefg") + QString::number(k);
    QString names = QStringLiteral("loop_\n");
    for (int k = 1; k <= 10; ++k)
        names += QStringLiteral("_geom_extra_tablez_col_") + QString::number(k) + QLatin1Char('\n');
    // Each word has 8 characters, so eight of them with seven blanks and the leading blank make
    // 72. A ninth would bring the line to 81, beyond 77, so the last two words go to the next
    // line.
    QTest::newRow("lines of at most 77 characters")
        << 10 << QList<QStringList>{eightLetters}
        << names + "\n " + eightLetters.mid(0, 8).join(' ') + "\n" + eightLetters.mid(8).join(' ');
    QTest::newRow("accents and Greek letters as CIF codes")
        << 2 << QList<QStringList>{{QString::fromUtf8("\xce\xb1"), QString::fromUtf8("\xc3\xa9")}}
        << twoNames + "\n \\a \\'e";
}

void TableFormTest::writeCifData()
{
    QFETCH(int, columns);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, text);
    tableForm form(nullptr, QStringLiteral("z"), QStringLiteral("b"), columns, rows.size());
    for (int row = 0; row < rows.size(); ++row)
        setRow(form.grid(), row, rows.at(row));
    QCOMPARE(form.writeCifData(), text);
}

// Every value reads back as the cell held it (the quotes an author typed
// round a value aside).
void TableFormTest::valuesReadBackTheSame_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("value");
    // Each of these would be read as something other than a plain value if written bare: a data
    // name, a comment, a text field, a keyword or a block heading, or it holds blanks together
    // with quotes.
    for (const char *value : {"it's here", "_name", "#1", "$frame", "[x]", ";x", "a' b\"c", "loop_", "data_1"})
        QTest::newRow(value) << QString::fromLatin1(value) << QString::fromLatin1(value);
    QTest::newRow("typed quotes") << "'two words'" << "two words";
    const QString longText = QStringLiteral("word ").repeated(30).trimmed() + QStringLiteral("\n;not the end");
    // A semicolon at the start of a line would close the text field early, so the expected value
    // has a blank in front of it.
    QTest::newRow("long text with a line starting ;") << longText << QString(longText).replace("\n;", "\n ;");
}

void TableFormTest::valuesReadBackTheSame()
{
    QFETCH(QString, cell);
    QFETCH(QString, value);
    tableForm form(nullptr, QStringLiteral("A"), QStringLiteral("b"), 2, 1);
    setRow(form.grid(), 0, {cell, QStringLiteral("end")});
    // The loop is set between a block heading and a further item. Finding _y afterwards shows that
    // the value neither swallowed the text behind it nor left a text field open.
    QString text = QStringLiteral("data_t\n") + form.writeCifData() + QStringLiteral("\n_y 1\n");
    zCifParser parser(0, QString());
    QTextStream stream(&text);
    QList<zCifReport> reports;
    parser.cifStreamToString(&stream, &reports, 0);
    zCifLoop loop = parser.blocks.value(0).loops.value(0);
    // first() below needs a row to exist; QCOMPARE leaves the function when the count differs.
    QCOMPARE(loop.rows().size(), 1);
    // A text field's first line break belongs to its opening ";", and a
    // long value is wrapped at its blanks.
    QString read = ZCifValueText::unfold(loop.rows().first().first());
    if (read.startsWith(QLatin1Char('\n')))
        read.remove(0, 1);
    // The long text has more than 70 characters and is compared with all white space collapsed,
    // since wrapping may move its line breaks. Short values must match exactly.
    QCOMPARE(value.size() > 70 ? read.simplified() : read, value.size() > 70 ? value.simplified() : value);
    QCOMPARE(loop.rows().first().last(), QStringLiteral("end"));
    QVERIFY(parser.blocks.value(0).items.contains(QStringLiteral("_y")));
}

// The loop and the three texts leave trimmed and in CIF codes; the preview
// shows the loop that is sent, escaped for the pop-up.
void TableFormTest::addToCifSendsCifText()
{
    tableForm form(nullptr, QStringLiteral("B"), QStringLiteral("block"), QStringList(), QString(), QString(),
                   QString());
    form.grid()->setRowCount(1);
    form.grid()->setColumnCount(2);
    setRow(form.grid(), 0, {QStringLiteral("<x>"), QStringLiteral("y")});
    form.headingEdit()->setText(QString::fromUtf8("  Angles in \xc2\xb0 "));
    form.headnoteEdit()->setPlainText(QStringLiteral(" note "));
    // Connected before the preview is opened, so the single signal counted below also shows that
    // the preview sends nothing by itself.
    QSignalSpy sent(&form, &tableForm::tableFinished);
    form.showHelpC();
    QVERIFY2(tableTip::last().contains(QLatin1String("<pre>loop_\n_geom_extra_tableB_col_1\n_geom_extra_tableB_col_2\n\n &lt;x&gt; y</pre>")),
             qPrintable(tableTip::last()));
    form.okClicked();
    QCOMPARE(sent.count(), 1);
    const QList<QVariant> arguments = sent.first();
    QCOMPARE(arguments.at(0).toString(), QStringLiteral("B"));
    QCOMPARE(arguments.at(1).toString(), QStringLiteral("block"));
    QCOMPARE(arguments.at(2).toString(), QStringLiteral("loop_\n_geom_extra_tableB_col_1\n_geom_extra_tableB_col_2\n\n <x> y"));
    // The degree sign, given above as its UTF-8 bytes, becomes the CIF code \%, and the blanks
    // around the heading are gone.
    QCOMPARE(arguments.at(3).toString(), QStringLiteral("Angles in \\%"));
    QCOMPARE(arguments.at(4).toString(), QStringLiteral("note"));
    QCOMPARE(arguments.at(5).toString(), QString());
}

void TableFormTest::tableWithoutColumnsSendsNothing()
{
    tableForm form(nullptr, QStringLiteral("z"), QStringLiteral("b"), 0, 3);
    QCOMPARE(form.writeCifData(), QString());
    QSignalSpy sent(&form, &tableForm::tableFinished);
    form.okClicked();
    QCOMPARE(sent.count(), 0);
    QVERIFY(tableTip::last().contains(QLatin1String("no columns")));
}

void TableFormTest::existingTableLoadsWithoutNames()
{
    // The list starts with the column count, followed by that many names and then the values row
    // by row. With 3 columns the values begin at index 4, so the six of them fill two rows, and
    // the cell at row 1, column 2 is entry 4 + 3 + 2 = 9, the f.
    const QStringList loop{"3", "_geom_extra_tableA_col_1", "_geom_extra_tableA_col_2", "_geom_extra_tableA_col_3",
                           " a ", "b", "c", "d", "e", "f"};
    tableForm form(nullptr, QStringLiteral("A"), QStringLiteral("b"), loop, QStringLiteral("Head"),
                   QStringLiteral("Top"), QStringLiteral("Foot"));
    QCOMPARE(form.grid()->columnCount(), 3);
    QCOMPARE(form.grid()->rowCount(), 2);
    QCOMPARE(form.grid()->item(0, 0)->text(), QStringLiteral("a"));
    QCOMPARE(form.grid()->item(1, 2)->text(), QStringLiteral("f"));
    QCOMPARE(form.headingEdit()->text(), QStringLiteral("Head"));
    QCOMPARE(form.footnoteEdit()->toPlainText(), QStringLiteral("Foot"));
}

void TableFormTest::dataInputMode()
{
    tableForm form(nullptr, QStringLiteral("z"), QStringLiteral("b"), 2, 2);
    tableEditBar *bar = form.editBar();
    QCOMPARE(bar->editButtons.size(), 16);
    // The mode button is a toggle: the first click locks the edit buttons and lets any edit
    // trigger open a cell, the second restores the buttons and editing by double click.
    bar->modeButton->click();
    for (QToolButton *button : qAsConst(bar->editButtons))
        QVERIFY(!button->isEnabled());
    QCOMPARE(form.grid()->editTriggers(), QAbstractItemView::AllEditTriggers);
    bar->modeButton->click();
    for (QToolButton *button : qAsConst(bar->editButtons))
        QVERIFY(button->isEnabled());
    QCOMPARE(form.grid()->editTriggers(), QAbstractItemView::DoubleClicked);
}

#include "tableformtest.moc"

KESTROW_TEST(TableFormTest)
