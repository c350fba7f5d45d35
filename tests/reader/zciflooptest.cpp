/*
 * Checks zCifLoop, a table that is handed over as a flat string list and turned into names, rows
 * and columns when first asked, and the search by data name that zCifBlock makes over its loops.
 * Every slot builds its own loops, from a literal list, by setting fields, or with readertest::hk,
 * which gives the columns _refln_index_h and _refln_index_k filled row by row. The slots therefore
 * share no state and can run in any order.
 */
#include "reader/zcifblock.h"
#include "reader/zcifloop.h"

#include "readertesthelpers.h"
#include "testrunner.h"

#include <QTest>

// The loop record: its fields built from the list form on first use, its
// operations, and the block's loop lookup.
class ZCifLoopTest : public QObject
{
    Q_OBJECT

private slots:
    void defaultLoop();
    void builtOnFirstUse();
    void noDots();
    void namesWithoutRows();
    void duplicateNames();
    void blockLookup();
    void uniqueValues();
    void getRows_data();
    void getRows();
    void loopFromLoop();
    void addLoop();
    void replaceInRows_data();
    void replaceInRows();
    void rowEdits();
    void rowsDeletedStayDeleted();
};

// An untouched loop must answer queries without failing. Its list form has one element rather than
// none, and its line number is -1, which no real line has.
void ZCifLoopTest::defaultLoop()
{
    zCifLoop loop;
    QCOMPARE(loop.namesLine, QString());
    QCOMPARE(loop.listForm, QStringList{QString()});
    QCOMPARE(loop.lineNumber, -1);
    QVERIFY(loop.rows().isEmpty());
    QVERIFY(loop.getValues("_a").isEmpty());
}

void ZCifLoopTest::builtOnFirstUse()
{
    zCifLoop loop;
    // The count of names comes first, then the names, then the values row by row. Here the count 2
    // takes two names and leaves three values.
    const QStringList list{"2", "_REFLN_INDEX_H", "_refln_index_k", "1", "", "3"};
    loop.listForm = list;
    QCOMPARE(loop.datanames(), (QStringList{"_refln_index_h", "_refln_index_k"}));
    // Names are lower-cased and a space follows the last one too; blockLookup sets namesLine in
    // this same form.
    QCOMPARE(loop.namesLine, QStringLiteral("_refln_index_h _refln_index_k "));
    // Three values over two names make one whole row. The left-over 3 is absent from rows() but
    // kept in values() and in the first column, so columns may differ in length.
    QCOMPARE(loop.rows(), (QList<QStringList>{{"1", "."}}));
    QCOMPARE(loop.values(), (QStringList{"1", ".", "3"}));
    QCOMPARE(loop.columns(), (QList<QStringList>{{"1", "3"}, {"."}}));
    QCOMPARE(loop.getValues("_Refln_Index_H"), (QStringList{"1", "3"}));
    // Building the fields must leave the list as it was given, upper case included, because a
    // later fill starts from it again.
    QCOMPARE(loop.listForm, list);
}

void ZCifLoopTest::noDots()
{
    zCifLoop loop(QStringList{"1", "_refln_index_h", ".", "?", "1"}, "nodots");
    QCOMPARE(loop.rows(), (QList<QStringList>{{""}, {""}, {"1"}}));
    // Asked twice on purpose: the first call builds the rows, and a second one must neither
    // convert nor append them again.
    QCOMPARE(loop.rows(), (QList<QStringList>{{""}, {""}, {"1"}}));
}

void ZCifLoopTest::namesWithoutRows()
{
    // A count and a name with no value behind them: the name must be known although there is no
    // row.
    zCifLoop loop(QStringList{"1", "_refln_index_h"}, QString());
    QVERIFY(loop.rows().isEmpty());
    QCOMPARE(loop.datanames(), QStringList{"_refln_index_h"});
}

void ZCifLoopTest::duplicateNames()
{
    zCifLoop loop(QStringList{"2", "_refln_index_h", "_REFLN_INDEX_H", "1", "2"}, QString());
    QCOMPARE(loop.datanames(), (QStringList{"_refln_index_h", "_refln_index_h"}));
    // Both columns stay, but a lookup by the shared name gives the later one: the row (1, 2)
    // yields 2, not 1.
    QCOMPARE(loop.getValues("_refln_index_h"), QStringList{"2"});
}

void ZCifLoopTest::blockLookup()
{
    zCifBlock block("data_x", 1);
    zCifLoop first;
    first.namesLine = QStringLiteral("_diffrn_refln_index_h _diffrn_refln_index_k ");
    zCifLoop second;
    second.namesLine = QStringLiteral("_refln_index_h ");
    block.loops = {first, second};
    bool notFound = false;
    // The name may begin inside a longer name.
    QCOMPARE(block.getCifLoop({"_refln_index_h"}, &notFound).namesLine, first.namesLine);
    QVERIFY(!notFound);
    // Names are tried until one fits: _none is in neither loop, so the second name decides,
    // matched without regard to case.
    QCOMPARE(block.getCifLoop({"_none", "_REFLN_INDEX_K"}, &notFound).namesLine, first.namesLine);
    // The end of a name has to fit, unlike its beginning: _refln_index is only a part of the names
    // in both loops, so nothing is found and a default loop comes back.
    QCOMPARE(block.getCifLoop({"_refln_index"}, &notFound).listForm, QStringList{QString()});
    QVERIFY(notFound);
}

void ZCifLoopTest::uniqueValues()
{
    // The rows are (2, 1), (1, 1) and (2, 3), so the first column reads 2, 1, 2 and its unique
    // values keep the order of first appearance.
    zCifLoop loop = readertest::hk({"2", "1", "1", "1", "2", "3"});
    QCOMPARE(loop.getUniqueValues("_REFLN_INDEX_H"), (QStringList{"2", "1"}));
    // An unknown name gives a list of one element, so a caller cannot test for a missing column
    // with isEmpty().
    QCOMPARE(loop.getUniqueValues("_none"), QStringList{QString()});
}

void ZCifLoopTest::getRows_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<QStringList>>("rows");
    // The loop under test has the rows (1, 2), (1, 5) and (3, 5). A wanted name it lacks still
    // takes up a cell, so a result row is as wide as the list of names.
    const QList<QStringList> kOnly{{"2", ""}, {"5", ""}, {"5", ""}};
    QTest::newRow("filter on a missing name is not compared")
        << QStringList{"_refln_index_k", "_refln_index_l"} << QStringList{"", "1"} << 0 << kOnly;
    QTest::newRow("every filter must hold") << QStringList{"_refln_index_h", "_refln_index_k"}
                                            << QStringList{"1", "5"} << 0 << QList<QStringList>{{"1", "5"}};
    // The row (1, 2) passes on both filters and (1, 5) on the first alone; (3, 5) passes on
    // neither and is left out.
    QTest::newRow("mode 1: one filter holding is enough")
        << QStringList{"_refln_index_h", "_refln_index_k"} << QStringList{"1", "2"} << 1
        << QList<QStringList>{{"1", "2"}, {"1", "5"}};
    QTest::newRow("no names: every row, empty") << QStringList() << QStringList() << 0
                                                << QList<QStringList>{{}, {}, {}};
}

void ZCifLoopTest::getRows()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, filters);
    QFETCH(int, mode);
    QFETCH(QList<QStringList>, rows);
    zCifLoop loop = readertest::hk({"1", "2", "1", "5", "3", "5"});
    QCOMPARE(loop.getRows(names, filters, mode), rows);
}

void ZCifLoopTest::loopFromLoop()
{
    zCifLoop loop = readertest::hk({"1", "2"});
    // The cut follows the names asked for, not those present: the missing _refln_index_l becomes a
    // column of dots.
    zCifLoop cut = loop.loopFromLoop({"_REFLN_INDEX_K", "_refln_index_l"});
    QCOMPARE(cut.datanames(), (QStringList{"_refln_index_k", "_refln_index_l"}));
    QCOMPARE(cut.rows(), (QList<QStringList>{{"2", "."}}));
    QCOMPARE(loop.datanames().size(), 2);
}

void ZCifLoopTest::addLoop()
{
    zCifLoop first = readertest::hk({"1", "2"});
    // The second loop shares only _refln_index_k with the first, and spells it in upper case, so
    // the merge has to compare names without case.
    const zCifLoop second(QStringList{"2", "_REFLN_INDEX_K", "_refln_index_l", "7", "8"}, QString());
    zCifLoop merged = first.addLoop(second);
    QCOMPARE(merged.datanames(), (QStringList{"_refln_index_h", "_refln_index_k", "_refln_index_l"}));
    // Rows are appended, not joined on the shared column, and a dot fills each cell whose name the
    // row's own loop did not have.
    QCOMPARE(merged.rows(), (QList<QStringList>{{"1", "2", "."}, {".", "7", "8"}}));
}

void ZCifLoopTest::replaceInRows_data()
{
    QTest::addColumn<QStringList>("matchNames");
    QTest::addColumn<QStringList>("matchValues");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QStringList>("values");
    // The loop has the rows (1, 5) and (2, 5), so a match on 5 in the second column hits both, and
    // x goes into the first column.
    QTest::newRow("every matching row") << QStringList{"_refln_index_k"} << QStringList{"5"} << 0 << true
                                        << QStringList{"x", "5", "x", "5"};
    QTest::newRow("mode 1: the first one only") << QStringList{"_refln_index_k"} << QStringList{"5"} << 1 << true
                                                << QStringList{"x", "5", "2", "5"};
    // A caller must pass lower-case names here, whereas getValues and loopFromLoop accept either
    // case.
    QTest::newRow("names are not lower-cased") << QStringList{"_REFLN_INDEX_K"} << QStringList{"5"} << 0 << false
                                               << QStringList{"1", "5", "2", "5"};
    QTest::newRow("lengths that do not pair up") << QStringList{"_refln_index_k"} << QStringList() << 0 << false
                                                 << QStringList{"1", "5", "2", "5"};
}

void ZCifLoopTest::replaceInRows()
{
    QFETCH(QStringList, matchNames);
    QFETCH(QStringList, matchValues);
    QFETCH(int, mode);
    QFETCH(bool, replaced);
    QFETCH(QStringList, values);
    zCifLoop loop = readertest::hk({"1", "5", "2", "5"});
    // Starts as the opposite of the expected result, so the check passes only if the call really
    // writes the flag.
    bool flag = !replaced;
    zCifLoop result = loop.replaceInRows(matchNames, matchValues, {"_refln_index_h"}, {"x"}, &flag, mode);
    QCOMPARE(flag, replaced);
    QCOMPARE(result.values(), values);
    // The replacement is made in the returned copy; the loop it was called on keeps its values.
    QCOMPARE(loop.values(), (QStringList{"1", "5", "2", "5"}));
}

void ZCifLoopTest::rowEdits()
{
    zCifLoop loop = readertest::hk({"1", "2", "3", "4"});
    // Row numbers outside 0 to 1 are ignored by both calls, as is a move whose target is past the
    // end.
    loop.deleteRow(-1);
    loop.deleteRow(2);
    loop.moveRow(0, 2);
    QCOMPARE(loop.rows().size(), 2);
    loop.moveRow(0, 1);
    QCOMPARE(loop.values(), (QStringList{"3", "4", "1", "2"}));
    loop.deleteRow(0);
    QCOMPARE(loop.getValues("_refln_index_k"), QStringList{"2"});
    QCOMPARE(loop.columns(), (QList<QStringList>{{"1"}, {"2"}}));
    const QHash<QString, QString> defaults{{"_refln_index_h", "x"}};
    // The row number -1 appends here, though deleteRow ignores it. A default given for a column
    // wins over the general fill text, hence the x in the last row.
    loop.addRow(-1, QString(), &defaults);
    loop.addRow(0, "y", nullptr);
    QCOMPARE(loop.rows(), (QList<QStringList>{{"y", "y"}, {"1", "2"}, {"x", ""}}));
}

void ZCifLoopTest::rowsDeletedStayDeleted()
{
    // The list form still holds the rows of the last fill; a loop edited
    // down to no rows must not take them up again.
    zCifLoop loop = readertest::hk({"1", "2"});
    loop.deleteRow(0);
    QVERIFY(loop.rows().isEmpty());
    QVERIFY(loop.getValues("_refln_index_h").isEmpty());
    // Printing must work from the edited rows. The digit 1 stands only in the deleted row, not in
    // the names, so finding it would mean the list form was printed.
    QVERIFY(!loop.printLoop().contains(QLatin1Char('1')));
    // Setting the options fills the loop from the list form again, which undoes the edits: the
    // deleted row is back.
    loop.setStringOptions(QString());
    QCOMPARE(loop.rows().size(), 1);
}

KESTROW_TEST(ZCifLoopTest)
#include "zciflooptest.moc"
