/*
 * Checks CifLoop, a table that keeps the same cells as rows, as columns and as one flat value
 * list. The cases build loops from a flat list form (column count, names, then the cells row by
 * row), call a method and compare the outcome, often flattened to one line of text. Where a slot
 * has a partner ending in _data, the partner fills a table and the slot runs once for each of its
 * rows. The printing and wrapping cases compare whole texts, so one moved line break or changed
 * quote fails them. The test class has no fields, so no slot depends on another.
 */
#include "common/cifloop.h"

#include "common/cifdataitem.h"
#include "testrunner.h"

#include <QTest>

namespace
{

// Rows written as "1,.|3,?": cells joined by commas, rows by bars.
QString joined(const QList<QStringList> &rows)
{
    // An empty cell leaves nothing between its separators: "1,|3," is two rows whose second cells
    // are empty. A row without cells and a row with one empty cell both give empty text, so cases
    // that depend on the difference check sizes instead.
    QStringList out;
    for (const QStringList &row : rows)
        out.append(row.join(QLatin1Char(',')));
    return out.join(QLatin1Char('|'));
}

// Here the bars part columns, not rows: "1,3|.,?" is a first column of 1 and 3 and a second one of
// "." and "?".
QString joinedColumns(const CifLoop &loop)
{
    return joined(loop.columns);
}

// "2", "_a", "_B", "1", empty, "3", "?": the loop most cases start from.
QStringList firstListForm()
{
    // The leading 2 says that two names follow, and the other four entries are cells read row by
    // row: (1, empty) and (3, ?). The empty cell and the capital in _B are there on purpose, since
    // filling a loop changes both.
    return {"2", "_a", "_B", "1", "", "3", "?"};
}

// Splitting an empty string in Qt gives a list with one empty entry. A filter or key list must
// have no entries in that case, so it is handled apart; ",q" still gives two entries, the first
// one empty.
QStringList split(const QString &text)
{
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order of
// declaration, so a new case has to be declared here as well as defined. A slot ending in _data is
// not a test itself but is called first to fill the rows of its namesake. Q_OBJECT in a source
// file is also why the .moc file is included at the end.
class CifLoopTest : public QObject
{
    Q_OBJECT

private slots:
    void fillFromListForm();
    void nodotsEmptiesNulls();
    void incompleteLastRow();
    void malformedListFormsGiveEmptyLoops();
    void emptyLoop();
    void fromDataItem();
    void getRows_data();
    void getRows();
    void columnsOfOneName();
    void loopFromLoopAndAddLoop();
    void joinedInOnePass();
    void replaceInRows_data();
    void replaceInRows();
    void rowEditsKeepColumnsAligned();
    void addRowPositions();
    void printLoop_data();
    void printLoop();
    void wrapTextField_data();
    void wrapTextField();
    void upperToLower_data();
    void upperToLower();
    void formatItems();
};

void CifLoopTest::fillFromListForm()
{
    const CifLoop loop(firstListForm(), QString());
    QCOMPARE(loop.datanames, QStringList({"_a", "_b"}));
    // The empty cell has become "." while "?" is kept as given.
    QCOMPARE(joined(loop.rows), QStringLiteral("1,.|3,?"));
    QCOMPARE(loop.values, QStringList({"1", ".", "3", "?"}));
    QCOMPARE(joinedColumns(loop), QStringLiteral("1,3|.,?"));
    // The fallback of -1 matters: a missing name would otherwise give 0, which is also the right
    // answer for the first column.
    QCOMPARE(loop.columnIndex.value("_a", -1), 0);
    QCOMPARE(loop.columnIndex.value("_b", -1), 1);
    QCOMPARE(loop.columnIndex.size(), 2);
    QVERIFY(loop.stringOptions.isNull());

    // The names differ in case alone, so both become _a. Both columns stay, but the index can hold
    // one position for a name, and it is the later one: a lookup of _a reaches column 1.
    const CifLoop twice(QStringList{"2", "_a", "_A", "1", "2"}, QString());
    QCOMPARE(twice.datanames, QStringList({"_a", "_a"}));
    QCOMPARE(twice.columnIndex.value("_a"), 1);
}

void CifLoopTest::nodotsEmptiesNulls()
{
    const CifLoop loop(firstListForm(), QStringLiteral("nodots"));
    // With "nodots" the empty cell stays empty and "?" becomes empty too, where the same list
    // without the option gives "1,.|3,?".
    QCOMPARE(joined(loop.rows), QStringLiteral("1,|3,"));
    // Only "." and "?" themselves: a value of blanks is no empty value either.
    const CifLoop blanks(QStringList{"1", "_a", " ", "?x"}, QString());
    QCOMPARE(blanks.values, QStringList({" ", "?x"}));
}

void CifLoopTest::incompleteLastRow()
{
    // Three values for two columns leave the 3 in a row that is never completed. The rows leave it
    // out, while the flat values and the first column keep it, so the three views differ until the
    // next edit that succeeds.
    CifLoop loop(QStringList{"2", "_a", "_b", "1", "2", "3"}, QString());
    QCOMPARE(joined(loop.rows), QStringLiteral("1,2"));
    QCOMPARE(loop.values, QStringList({"1", "2", "3"}));
    QCOMPARE(joinedColumns(loop), QStringLiteral("1,3|2"));

    // There is no row 5, so nothing is rebuilt and the loose 3 is still in the values.
    loop.deleteRow(5);
    QCOMPARE(loop.values, QStringList({"1", "2", "3"}));
    // An edit that takes effect rebuilds the values and columns from the rows, which drops the
    // loose 3. The position -1 means after the last row, so (x, x) comes second.
    loop.addRow(-1, QStringLiteral("x"), nullptr);
    QCOMPARE(joined(loop.rows), QStringLiteral("1,2|x,x"));
    QCOMPARE(loop.values, QStringList({"1", "2", "x", "x"}));
    QCOMPARE(joinedColumns(loop), QStringLiteral("1,x|2,x"));
}

void CifLoopTest::malformedListFormsGiveEmptyLoops()
{
    // In turn: no entries at all, a count that is no number, a count of 3 with a single name
    // behind it, and a negative count. Each must give a loop with nothing in it, not one that is
    // partly filled.
    for (const QStringList &list :
         {QStringList(), QStringList{"abc", "_a", "1"}, QStringList{"3", "_a"}, QStringList{"-1", "x"}}) {
        const CifLoop loop(list, QString());
        QVERIFY(loop.datanames.isEmpty());
        QVERIFY(loop.values.isEmpty());
        QVERIFY(loop.rows.isEmpty());
    }
}

void CifLoopTest::emptyLoop()
{
    // A count of 0 gives a loop without columns. It has to stay usable, so the calls below must
    // cope with zero names and zero rows.
    CifLoop loop(QStringList{"0"}, QString());
    QVERIFY(loop.getRows({"_a"}, {}, 0).isEmpty());
    const CifLoop projected = loop.loopFromLoop({"_a"});
    // A projection takes its names from the request and not from the source, so the absent _a
    // still becomes a column, though one without cells.
    QCOMPARE(projected.datanames, QStringList({"_a"}));
    QVERIFY(projected.rows.isEmpty());
    loop.addRow(-1, QStringLiteral("x"), nullptr);
    // The row is counted although it has no cells. The number of rows therefore cannot be worked
    // out from the values or columns, which both stay empty here.
    QCOMPARE(loop.rows.size(), 1);
    QVERIFY(loop.rows.first().isEmpty());
    QVERIFY(loop.values.isEmpty());
    QVERIFY(loop.columns.isEmpty());
}

void CifLoopTest::fromDataItem()
{
    CifDataItem single;
    single.dataname = QStringLiteral("_cell_length_a");
    single.value = QStringLiteral("10");
    // An item that is not looped becomes one name with one row. The constructors taking a
    // reference and a pointer are each tried with a plain and with a looped item, so that they
    // cannot drift apart.
    const CifLoop one(single, QString());
    QCOMPARE(one.datanames, QStringList({"_cell_length_a"}));
    QCOMPARE(joined(one.rows), QStringLiteral("10"));

    CifDataItem missing;
    missing.dataname = QStringLiteral("_cell_length_b");
    // These words are a value like any other here: the constructor copies them into the cell and
    // does not turn them into an empty loop.
    missing.value = QStringLiteral("NOT FOUND");
    QCOMPARE(joined(CifLoop(&missing, QString()).rows), QStringLiteral("NOT FOUND"));

    CifDataItem looped;
    looped.dataname = QStringLiteral("_a");
    // Once looped is set, the cells come from loopList, read as a list form, and this value must
    // not turn up in any of them.
    looped.value = QStringLiteral("ignored");
    looped.looped = true;
    looped.loopList = firstListForm();
    QCOMPARE(joined(CifLoop(looped, QStringLiteral("nodots")).rows), QStringLiteral("1,|3,"));
    QCOMPARE(joined(CifLoop(&looped, QString()).rows), QStringLiteral("1,.|3,?"));
}

void CifLoopTest::getRows_data()
{
    QTest::addColumn<QString>("names");
    // Filters belong to names by position, and an empty filter accepts any cell. For names _a,_b
    // the filter "3,?" asks for 3 in _a and "?" in _b. The rows to choose from are (1, .) and (3,
    // ?).
    QTest::addColumn<QString>("filters");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    // The absent _x gives an empty cell, not the "." that loopFromLoop puts in for a name the loop
    // lacks.
    QTest::newRow("any case, absent name empty") << "_B,_x"
                                                 << "" << 0 << ".,|?,";
    QTest::newRow("strict filter") << "_a,_b"
                                   << "3,?" << 0 << "3,?";
    // In mode 0 the "?" of the second row is not 9, so that row is refused as well. With two names
    // asked for, a row that got through would leave at least a comma, so the empty text does mean
    // no rows.
    QTest::newRow("strict filter contradicted") << "_a,_b"
                                                << "3,9" << 0 << "";
    // The filters are those of the row above, but in mode 1 the row (3, ?) passes although its "?"
    // is not 9. The row (1, .) stays out.
    QTest::newRow("lenient filter") << "_a,_b"
                                    << "3,9" << 1 << "3,?";
    // The q has no column to be compared with and is skipped, and the empty filter on _a accepts
    // both rows.
    QTest::newRow("filter on an absent name rejects nothing") << "_a,_zz"
                                                              << ",q" << 0 << "1,|3,";
    QTest::newRow("filter values beyond the names ignored") << "_a"
                                                            << ",1,2" << 0 << "1|3";
    QTest::newRow("repeated name") << "_a,_a"
                                   << "" << 0 << "1,1|3,3";
}

void CifLoopTest::getRows()
{
    QFETCH(QString, names);
    QFETCH(QString, filters);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    const CifLoop loop(firstListForm(), QString());
    QCOMPARE(joined(loop.getRows(split(names), split(filters), mode)), expected);
}

void CifLoopTest::columnsOfOneName()
{
    const CifLoop loop(QStringList{"2", "_a", "_b", "x", "1", "y", "2", "x", "3"}, QString());
    QCOMPARE(loop.getValues("_A"), QStringList({"x", "y", "x"}));
    // Unique values keep the order of their first appearance, so x, y, x gives x, y.
    QCOMPARE(loop.getUniqueValues("_a"), QStringList({"x", "y"}));
    QVERIFY(loop.getValues("_c").isEmpty());
    // The two methods differ for an absent name: getValues gives an empty list, but this one gives
    // a list holding one empty string. Testing the unique list for emptiness therefore does not
    // tell whether the name exists.
    QCOMPARE(loop.getUniqueValues("_c"), QStringList({""}));
    // No requested names: every row passes as an empty list.
    QCOMPARE(loop.getRows({}, {}, 0).size(), 3);
}

void CifLoopTest::loopFromLoopAndAddLoop()
{
    const CifLoop loop(firstListForm(), QString());
    // The columns follow the order of the request, and names are matched and stored in lower case.
    // The absent _z is filled with ".", so the rows read (., .) and (?, .).
    const CifLoop projected = loop.loopFromLoop({"_b", "_Z"});
    QCOMPARE(projected.datanames, QStringList({"_b", "_z"}));
    QCOMPARE(joined(projected.rows), QStringLiteral(".,.|?,."));

    const CifLoop other(QStringList{"2", "_A", "_c", "5", "6"}, QString());
    // The names of the left loop come first, then those that the right one adds. _A is the same
    // column as _a, so 5 lands there, _b is filled with "." and 6 goes to the new _c.
    const CifLoop both = loop.addLoop(other);
    QCOMPARE(both.datanames, QStringList({"_a", "_b", "_c"}));
    QCOMPARE(joined(both.rows), QStringLiteral("1,.,.|3,?,.|5,.,6"));
    // Neither operand changes.
    QCOMPARE(joined(loop.rows), QStringLiteral("1,.|3,?"));
}

void CifLoopTest::joinedInOnePass()
{
    // Names given in any case, a name the first loop lacks, empties of a
    // "nodots" loop, a loop without rows, and names that only later loops
    // bring: the same loop as adding them one by one.
    const QList<CifLoop> loops{CifLoop(firstListForm(), QString()),
                               CifLoop(QStringList{"2", "_C", "_a", "?", "4"}, QStringLiteral("nodots")),
                               CifLoop(QStringList{"1", "_d"}, QString()),
                               CifLoop(QStringList{"3", "_e", "_B", "_d", "x", "y", "z"}, QString())};
    // The requested names lead even if no loop has them, as with _z; the others follow in the
    // order in which the loops bring them. In the last row the cells x, y, z of _e, _B, _d
    // therefore end up as y under _b, z under _d and x under _e.
    const CifLoop all = CifLoop::joined(loops, {"_Z", "_A", "_b"});
    QCOMPARE(all.datanames, QStringList({"_z", "_a", "_b", "_c", "_d", "_e"}));
    QCOMPARE(joined(all.rows), QStringLiteral(".,1,.,.,.,.|.,3,?,.,.,.|.,4,.,.,.,.|.,.,y,.,z,x"));
    // The chain has to start from a projection onto the same names; otherwise _z would be missing
    // and the column order would be that of the first loop.
    CifLoop chained = loops.first().loopFromLoop({"_Z", "_A", "_b"});
    for (int i = 1; i < loops.size(); ++i)
        chained = chained.addLoop(loops.at(i));
    // The list form holds the names and the cells in one list, so this single comparison covers
    // both.
    QCOMPARE(all.listForm(), chained.listForm());
}

void CifLoopTest::replaceInRows_data()
{
    QTest::addColumn<QStringList>("listForm");
    // Key names and key values pick the rows, pair by pair; names and newValues then say what to
    // write there, also paired by position. Mode 0 writes to every matching row, mode 1 to the
    // first one.
    QTest::addColumn<QString>("keyNames");
    QTest::addColumn<QString>("keyValues");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("newValues");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("changed");
    // The key a stands in the first and third rows, which is what lets the rows below tell mode 0
    // from mode 1.
    const QStringList repeated{"2", "_k", "_v", "a", "1", "b", "2", "a", "3"};
    QTest::newRow("one key") << firstListForm() << "_a"
                             << "3"
                             << "_b"
                             << "x" << 1 << "1,.|3,x" << true;
    // The index holds _a, so _A finds no column and nothing is written. getRows, by contrast,
    // accepts names in any case.
    QTest::newRow("key names are not lower-cased") << firstListForm() << "_A"
                                                   << "3"
                                                   << "_b"
                                                   << "x" << 1 << "1,.|3,?" << false;
    // The pair _a and 3 alone would match the second row. The surplus key value makes the whole
    // request void rather than being ignored.
    QTest::newRow("unequal key lists") << firstListForm() << "_a"
                                       << "3,1"
                                       << "_b"
                                       << "x" << 1 << "1,.|3,?" << false;
    // An empty key list must not count as a condition that every row meets, or mode 0 would
    // overwrite the whole column.
    QTest::newRow("no keys match no row") << firstListForm() << ""
                                          << ""
                                          << "_b"
                                          << "x" << 0 << "1,.|3,?" << false;
    QTest::newRow("every matching row") << repeated << "_k"
                                        << "a"
                                        << "_v"
                                        << "x" << 0 << "a,x|b,2|a,x" << true;
    QTest::newRow("first matching row") << repeated << "_k"
                                        << "a"
                                        << "_v"
                                        << "x" << 1 << "a,x|b,2|a,3" << true;
    // The flag tells that a row was matched and written, not that its text differs from before.
    QTest::newRow("same value still counts as a change") << repeated << "_k"
                                                         << "b"
                                                         << "_v"
                                                         << "2" << 0 << "a,1|b,2|a,3" << true;
    // Skipping _w also skips its value y, so the pairing holds and _v receives 9.
    QTest::newRow("absent names skipped") << repeated << "_k"
                                          << "b"
                                          << "_w,_v"
                                          << "y,9" << 0 << "a,1|b,9|a,3" << true;
}

void CifLoopTest::replaceInRows()
{
    QFETCH(QStringList, listForm);
    QFETCH(QString, keyNames);
    QFETCH(QString, keyValues);
    QFETCH(QString, names);
    QFETCH(QString, newValues);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    QFETCH(bool, changed);
    const CifLoop loop(listForm, QString());
    // The flag starts out as the opposite of what is expected, so the method has to write it in
    // both cases; leaving it untouched would fail.
    bool flag = !changed;
    const CifLoop result =
        loop.replaceInRows(split(keyNames), split(keyValues), split(names), split(newValues), &flag, mode);
    QCOMPARE(joined(result.rows), expected);
    QCOMPARE(flag, changed);
}

void CifLoopTest::rowEditsKeepColumnsAligned()
{
    CifLoop loop(QStringList{"3", "_a", "_b", "_c", "a0", "b0", "c0", "a1", "b1", "c1", "a2", "b2", "c2"}, QString());
    // Takes the rows as the reference and builds the flat list and each column from them, to
    // compare with what the loop holds. It cannot tell whether the rows themselves are right,
    // hence the separate checks of single columns. A failed QCOMPARE returns from this lambda
    // alone, so the slot goes on, though the test is recorded as failed.
    auto checkAligned = [&loop]() {
        QStringList all;
        for (const QStringList &row : loop.rows)
            all += row;
        QCOMPARE(loop.values, all);
        for (int k = 0; k < loop.datanames.size(); ++k) {
            QStringList column;
            for (const QStringList &row : loop.rows)
                column.append(row.at(k));
            QCOMPARE(loop.getValues(loop.datanames.at(k)), column);
        }
    };
    // The target is the index that the row has after the move: a0 goes from 0 to 2 and ends up
    // last.
    loop.moveRow(0, 2);
    QCOMPARE(loop.getValues("_a"), QStringList({"a1", "a2", "a0"}));
    checkAligned();
    // Three rows have the positions 0 to 2, so 3 is out of range and the order stays as it was.
    loop.moveRow(0, 3);
    QCOMPARE(loop.getValues("_a"), QStringList({"a1", "a2", "a0"}));
    loop.deleteRow(1);
    QCOMPARE(loop.getValues("_b"), QStringList({"b1", "b0"}));
    checkAligned();
    // For deleteRow -1 is merely out of range; it does not mean the last row, as it does for
    // addRow.
    loop.deleteRow(-1);
    QCOMPARE(loop.rows.size(), 2);
    loop.addRow(0, QStringLiteral("n"), nullptr);
    QCOMPARE(loop.getValues("_c"), QStringList({"n", "c1", "c0"}));
    checkAligned();
}

void CifLoopTest::addRowPositions()
{
    CifLoop loop(firstListForm(), QString());
    const QHash<QString, QString> defaults{{"_a", "7"}};
    // The default for _a is used, and _b, which the hash lacks, takes the fill text, here an empty
    // one. The new cell stays empty: edits do not turn it into "." the way filling from a list
    // does.
    loop.addRow(1, QString(), &defaults);
    QCOMPARE(joined(loop.rows), QStringLiteral("1,.|7,|3,?"));
    // Positions out of range are not refused: -5 goes to the front and 10 to the end. Of the
    // negative positions tried in these tests, -1 is the one that appends.
    loop.addRow(-5, QStringLiteral("f"), nullptr);
    loop.addRow(10, QStringLiteral("e"), nullptr);
    QCOMPARE(joined(loop.rows), QStringLiteral("f,f|1,.|7,|3,?|e,e"));
}

void CifLoopTest::printLoop_data()
{
    QTest::addColumn<QStringList>("listForm");
    QTest::addColumn<QString>("expected");
    const QString head = QStringLiteral("loop_\n_a\n_b\n");
    // These lengths sit on either side of two limits. A value of 70 characters is still printed
    // bare and one of 71 becomes a text field. A line of blank, 40, blank, 35 makes 77 characters
    // and fits, while 36 in place of 35 makes 78 and does not.
    const QString seventy(70, QLatin1Char('x'));
    const QString seventyOne(71, QLatin1Char('y'));
    const QString forty(40, QLatin1Char('a'));
    const QString thirtyFive(35, QLatin1Char('b'));
    const QString thirtySix(36, QLatin1Char('b'));
    // The field brings its own line feeds, before the opening semicolon and after the closing one,
    // because both must stand first on a line. The value after it then starts its line without a
    // blank.
    const QString field = "\n;\n" + seventyOne + "\n;\n";

    // A loop needs at least one value for each name, so one "?" is printed per name when there are
    // no rows.
    QTest::newRow("no rows") << QStringList{"2", "_a", "_b"} << head + "? ? ";
    QTest::newRow("quoted words") << QStringList{"2", "_a", "_b", "1", "two words"} << head + "\n 1 'two words'";
    QTest::newRow("value that trims to nothing") << QStringList{"2", "_a", "_b", "  ", "?"} << head + "\n . ?";
    QTest::newRow("70 characters bare") << QStringList{"2", "_a", "_b", seventy, "1"} << head + "\n " + seventy + " 1";
    QTest::newRow("71 characters a text field, then the next value")
        << QStringList{"2", "_a", "_b", seventyOne, "z"} << head + "\n" + field + "z";
    // In the first row the line feed of the field ends the line of the 1. The second row adds its
    // own line feed before the field, which leaves an empty line between the two fields.
    QTest::newRow("rows that open and close with text fields")
        << QStringList{"2", "_a", "_b", "1", seventyOne, seventyOne, "2"} << head + "\n 1" + field + "\n" + field + "2";
    // A quoted value cannot run over a line end, so a line feed forces a text field however short
    // the value is.
    QTest::newRow("short value with a line feed")
        << QStringList{"2", "_a", "_b", "a\nb", "1"} << head + "\n\n;\na\nb\n;\n1";
    // Apostrophes are the first choice for quoting; a value that contains one gets double quotes,
    // and the next row shows that a value with both kinds becomes a text field.
    QTest::newRow("blank and apostrophe")
        << QStringList{"2", "_a", "_b", "it's here", "1"} << head + "\n \"it's here\" 1";
    QTest::newRow("blank and both quotes")
        << QStringList{"2", "_a", "_b", "a' b\"c", "1"} << head + "\n\n;\na' b\"c\n;\n1";
    // Printed bare, the value would read as a data name.
    QTest::newRow("leading underscore") << QStringList{"2", "_a", "_b", "_x", "1"} << head + "\n '_x' 1";
    // The 1 would bring the full line of 77 characters to 79, so it opens a new line, again
    // without a leading blank.
    QTest::newRow("77 characters on the first line") << QStringList{"3", "_a", "_b", "_c", forty, thirtyFive, "1"}
                                                     << "loop_\n_a\n_b\n_c\n\n " + forty + " " + thirtyFive + "\n1";
    QTest::newRow("second value moves to the next line") << QStringList{"3", "_a", "_b", "_c", forty, thirtySix, "1"}
                                                         << "loop_\n_a\n_b\n_c\n\n " + forty + "\n" + thirtySix + " 1";

    // Values that a reader would take for CIF syntax when written bare.
    QTest::newRow("comment sign") << QStringList{"2", "_a", "_b", "#x", "$s"} << head + "\n '#x' '$s'";
    // The words are recognised in capitals too, and DATA_x counts although more text follows the
    // reserved part.
    QTest::newRow("reserved words") << QStringList{"2", "_a", "_b", "loop_", "DATA_x"} << head + "\n 'loop_' 'DATA_x'";
    QTest::newRow("brackets and semicolon") << QStringList{"2", "_a", "_b", "[1]", ";x"} << head + "\n '[1]' ';x'";
    QTest::newRow("leading quote") << QStringList{"2", "_a", "_b", "'a", "\"b"} << head + "\n \"'a\" '\"b'";
    QTest::newRow("carriage return") << QStringList{"2", "_a", "_b", "a\rb", "1"} << head + "\n\n;\na\rb\n;\n1";
    // A line of a text field that began with ";" would end the field.
    QTest::newRow("semicolon at a line start in a text field")
        << QStringList{"2", "_a", "_b", "first\n;second", "1"} << head + "\n\n;\nfirst\n ;second\n;\n1";
    QTest::newRow("semicolon opening an unfolded text field")
        << QStringList{"2", "_a", "_b", ";a' b\"c", "1"} << head + "\n\n;\n ;a' b\"c\n;\n1";
    // A folded value opens its field with the fold, where readers of the
    // line-folding protocol look for it, and a backslash of the text at a
    // line end gets a fold mark of its own.
    const QString word(100, QLatin1Char('w'));
    // The first cut comes after 77 letters, so with its backslash the line has 78 characters; the
    // other 23 letters follow on the next one.
    const QString foldedWord = word.left(77) + "\\\n" + word.mid(77);
    QTest::newRow("folded value") << QStringList{"2", "_a", "_b", word, "1"}
                                  << head + "\n\n;\\\n" + foldedWord + "\n;\n1";
    // A reader that drops the last backslash and the line feed behind it still finds the backslash
    // and the line feed of the text, hence the empty line. The long word, no longer on the first
    // line, is cut after 76 letters and not 77.
    QTest::newRow("folded value with a line ending in a backslash")
        << QStringList{"2", "_a", "_b", "C:\\d\\\n" + word, "1"}
        << head + "\n\n;\\\nC:\\d\\\\\n\n" + word.left(76) + "\\\n" + word.mid(76) + "\n;\n1";
}

void CifLoopTest::printLoop()
{
    QFETCH(QStringList, listForm);
    QFETCH(QString, expected);
    QCOMPARE(CifLoop(listForm, QString()).printLoop(), expected);
}

void CifLoopTest::wrapTextField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString letters(200, QLatin1Char('l'));
    // Without a place to break, the pieces have 77, 76 and 47 letters. The lone backslash on the
    // first line announces that the text is folded.
    QTest::newRow("200 letters") << letters
                                 << "\\\n" + letters.left(77) + "\\\n" + letters.mid(77, 76) + "\\\n" +
                                        letters.mid(153);
    // The text has 150 characters and the 77th is a hyphen (25 groups of three, then a and the
    // hyphen), so the first line ends right behind it.
    const QString hyphens = QStringLiteral("a-b").repeated(50);
    QTest::newRow("break after a hyphen") << hyphens << "\\\n" + hyphens.left(77) + "\\\n" + hyphens.mid(77);
    const QString sixty(60, QLatin1Char('s'));
    // The break comes at 60 characters, well before the limit, so that the tag is not cut in two.
    QTest::newRow("break before a tag") << sixty + "<x>" + sixty << "\\\n" + sixty + "\\\n<x>" + sixty;
    const QString word = QStringLiteral("word");
    QStringList words;
    for (int i = 0; i < 30; ++i)
        words.append(word);
    // Sixteen words with their blanks make 79 characters and a seventeenth would make 84. The line
    // feed takes the place of a blank, so this text needs neither backslashes nor the folding mark
    // at the start.
    QTest::newRow("words") << words.join(' ') << words.mid(0, 16).join(' ') + "\n" + words.mid(16).join(' ');
    // Blanks at line ends go, four line feeds shrink to two, and the two blanks before b become
    // one.
    QTest::newRow("short text cleaned") << "  a  \n\n\n\n  b "
                                        << "a\n\n b";
    QTest::newRow("80 characters unchanged") << QString(80, QLatin1Char('e')) << QString(80, QLatin1Char('e'));
    QTest::newRow("semicolon after a line feed") << "x\n;y"
                                                 << "x\n ;y";
    QTest::newRow("semicolon first") << ";x"
                                     << " ;x";
    // The text has 80 characters, but the blank that guards the semicolon makes it 81, so it has
    // to be folded after all. The 79 letters are then spread as 74 and 5.
    QTest::newRow("semicolon first on a full line")
        << ";" + QString(79, QLatin1Char('f'))
        << "\\\n ;\\\n" + QString(74, QLatin1Char('f')) + "\\\n" + QString(5, QLatin1Char('f'));
    QTest::newRow("semicolon after a break at a blank")
        << QString(79, QLatin1Char('a')) + " ;bb" << QString(79, QLatin1Char('a')) + "\n ;bb";
    // (Not folded before the ";", whose guarding blank would join the text.)
    QTest::newRow("semicolon after a break behind punctuation")
        << QString(78, QLatin1Char('a')) + ",;" + QString(10, QLatin1Char('b'))
        << "\\\n" + QString(77, QLatin1Char('a')) + "\\\na,;" + QString(10, QLatin1Char('b'));
}

void CifLoopTest::wrapTextField()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString folded = CifLoop().wrapTextField(text);
    QCOMPARE(folded, expected);
    // These two rules hold for every row, whatever its expected text says: a line has at most 80
    // characters, fold mark included, and none starts with a semicolon, which would end the text
    // field early.
    for (const QString &line : folded.split(QLatin1Char('\n'))) {
        QVERIFY(line.size() <= 80);
        QVERIFY(!line.startsWith(QLatin1Char(';')));
    }
}

void CifLoopTest::upperToLower_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("properNames");
    QTest::addColumn<QStringList>("genera");
    QTest::addColumn<QStringList>("italicNames");
    QTest::addColumn<QString>("expected");
    const QStringList none;
    // PEG and TRIS keep their capitals through the word list that upperToLower() passes for every
    // row. The first word stays small, since a capital is given after a full stop and not at the
    // start of the text.
    QTest::newRow("crystallisation conditions")
        << "CRYSTALS WERE GROWN BY VAPOUR DIFFUSION AT 293 K. THE DROP CONTAINED 2 UL PEG 3350 IN TRIS BUFFER, AS IS."
        << "" << none << none << none
        << "crystals were grown by vapour diffusion at 293 K. The drop contained 2 UL PEG 3350 in TRIS buffer, as IS.";
    QTest::newRow("digits and missing vowels keep capitals")
        << "PEG3350 AND CO2 WITH MPD AND CCD"
        << "" << none << none << none << "PEG3350 and CO2 with MPD and CCD";
    // Other single letters keep their capitals, such as the K and X in other rows; A is taken for
    // the article.
    QTest::newRow("lone capital A") << "THIS IS A TEST"
                                    << "" << none << none << none << "this is a test";
    // The record name and number go from the start of each line. The blank behind them stays on
    // the second line but not on the first.
    QTest::newRow("remark numbers") << "REMARK 280 CRYSTAL GROWN\nREMARK 280 AT ROOM TEMPERATURE"
                                    << "" << none << none << none << "crystal grown\n at room temperature";
    QTest::newRow("link tags removed") << "SEE <a href=\"#x\">LINK</a> NOW"
                                       << "" << none << none << none << "see link now";
    QTest::newRow("initial counts as a sentence end") << "EXPRESSED IN E. COLI CELLS"
                                                      << "" << none << none << none << "expressed in E. Coli cells";
    // The italic name is given as "E. coli", yet the result has a capital C inside the tags: the
    // name is marked first, and the full stop after E then raises the next letter.
    QTest::newRow("italic names before the sentence starts")
        << "EXPRESSED IN E. COLI CELLS"
        << "" << none << none << QStringList{"E. coli"} << "expressed in <i>E. Coli</i> cells";
    const QString yeast = QStringLiteral("EXPRESSED IN SACCHAROMYCES CEREVISIAE BL21. CLONED FROM LONDON SAMPLES");
    const QStringList london{"London"};
    const QStringList saccharomyces{"Saccharomyces"};
    // With "forganism" the word after a known genus is taken into the italics as well, and they
    // close before BL21. The next row has the same lists without the option, and there the genus
    // alone is set in italics.
    QTest::newRow("organism names") << yeast << "forganism" << london << saccharomyces << none
                                    << "expressed in <i>Saccharomyces cerevisiae</i> BL21. Cloned from London samples";
    QTest::newRow("genus list without the option")
        << yeast << "" << london << saccharomyces << none
        << "expressed in <i>Saccharomyces</i> cerevisiae BL21. Cloned from London samples";
    QTest::newRow("ten letters agree with a genus")
        << "SACCHAROMY"
        << "forganism" << none << saccharomyces << none << "<i>Saccharomy</i>";
    // The word has 14 letters and the genus 13, so neither contains the whole of the other by
    // length alone; agreement in the first ten letters decides.
    QTest::newRow("longer word agreeing in ten letters")
        << "SACCHAROMYCESX"
        << "forganism" << none << saccharomyces << none << "<i>Saccharomycesx</i>";
    QTest::newRow("nine letters must be the whole genus")
        << "SACCHAROM"
        << "forganism" << none << saccharomyces << none << "saccharom";
    // The genus ends in "virus", so the word after it is not taken for a species name as
    // cerevisiae is.
    QTest::newRow("virus name closes the italics")
        << "TOBAMOVIRUS STRAIN X"
        << "forganism" << none << QStringList{"Tobamovirus"} << none << "<i>Tobamovirus</i> strain X";
}

void CifLoopTest::upperToLower()
{
    QFETCH(QString, text);
    QFETCH(QString, option);
    QFETCH(QStringList, properNames);
    QFETCH(QStringList, genera);
    QFETCH(QStringList, italicNames);
    QFETCH(QString, expected);
    const QStringList upperCaseWords{"PEG", "TRIS"};
    // An empty loop will do, as the text and all the word lists come in as arguments.
    QCOMPARE(CifLoop().upperToLower(text, option, &properNames, &genera, &italicNames, &upperCaseWords), expected);
}

void CifLoopTest::formatItems()
{
    // Three rows of two columns: one with text in both, one of empties and one with "?" beside
    // text. The second column is never named below, so its capitals show that columns which were
    // not asked for are left alone.
    const CifLoop loop(QStringList{"2", "_details", "_other", "IN E. COLI", "KEPT AS IS", ".", "", "?", "X"},
                       QString());
    const QStringList none;
    const QStringList italic{"E. coli"};
    // A name given twice still converts each value once (a second pass would
    // set the italic name in italics again).
    const CifLoop converted = loop.formatItems({"_details", "_details"}, QString(), &none, &none, &italic, &none);
    QCOMPARE(converted.datanames, loop.datanames);
    QCOMPARE(joined(converted.rows), QStringLiteral("in <i>E. Coli</i>,KEPT AS IS|.,.|?,X"));
    QCOMPARE(joined(loop.rows), QStringLiteral("IN E. COLI,KEPT AS IS|.,.|?,X"));
    // Names are looked up as given, and the index holds lower case.
    const CifLoop unchanged = loop.formatItems({"_DETAILS"}, QString(), nullptr, nullptr, nullptr, nullptr);
    // The name finds no column, so no value is converted and the null word lists go unused.
    QCOMPARE(joined(unchanged.rows), joined(loop.rows));
}

KESTROW_TEST(CifLoopTest)
#include "ciflooptest.moc"
