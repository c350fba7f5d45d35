/*
 * Drives the crystallization wizard through its widgets and checks what its grids show and which
 * loops its finishing signal carries. Small helpers build CIF loops and matching dictionary items,
 * and wizardFixture turns them into a wizard that lives for one test. Most tests then edit cells,
 * emit the grid signals a user's action would lead to, and call okClicked under a QSignalSpy. The
 * spy's arguments are the growth, solution and component loops, in that order. Grid row 0 is the
 * header, so data starts at row 1 and crystal 1's "res" solution sits there.
 */
#include "dialogs/xtlizefm.h"

#include "dialogs/ciftablewidget.h"
#include "dialogs/tabletip.h"
#include "testrunner.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

// The crystallization data wizard: one crystal's growth fields at a time,
// the solutions and components of all crystals in two grids, their keys
// kept while the author types, and the checked loops handed back on OK.
class XtlizeFmTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once before the other slots, so what it registers is in place for
    // every spy made below.
    void initTestCase();
    void firstCrystalShowsFirst();
    void growthFieldsFollowTheCrystal();
    // Qt Test pairs a slot with its rows by the "_data" suffix; renaming one without the other
    // leaves QFETCH with no data.
    void solutionIdsStayUnique_data();
    void solutionIdsStayUnique();
    void componentsFollowTheirSolution();
    void okHandsBackEveryRowOnce();
    void longLoopsKeepEveryRow();
    void categoriesTheCifLacks();
    void checksStopOk_data();
    void checksStopOk();
};

// Lets a CifLoop travel in a QVariant, which value<CifLoop>() on the spied arguments relies on.
Q_DECLARE_METATYPE(CifLoop)

namespace
{

const QString growthPrefix = QStringLiteral("_exptl_crystal_grow.");
const QString solutionPrefix = QStringLiteral("_pdbx_exptl_crystal_grow_sol.");
const QString componentPrefix = QStringLiteral("_pdbx_exptl_crystal_grow_comp.");
// The order matters: growthRow names its filler values by position, so "temp" at index 4 holds
// "g4", the text the temperature field is expected to show.
const QStringList growthColumns{"crystal_id", "method",   "details",     "pdbx_details", "temp",         "temp_details",
                                "apparatus",  "atmosphere", "method_ref", "ph",          "pressure",     "pressure_esd",
                                "seeding",    "seeding_ref", "temp_esd",  "time",        "pdbx_ph_range"};
// Tests address grid cells by these positions: 1 is the solution id, 2 the volume, 4 the pH.
const QStringList solutionColumns{"crystal_id", "sol_id", "volume", "volume_units", "pH"};
// Index 2 is the component's name, read to see which components are shown, and index 6 its id, the
// last part of the key.
const QStringList componentColumns{"crystal_id", "sol_id", "comp_name", "conc", "conc_range", "conc_units", "comp_id"};

QStringList names(const QString &prefix, const QStringList &columns)
{
    QStringList list;
    for (const QString &column : columns)
        list << prefix + column;
    return list;
}

// Flattens a table into the list CifLoop is built from: the column count, the full data names,
// then the values row after row. Three solutions of five columns give 1 + 5 + 15 = 21 strings.
// Each row must be as long as columns, or the values after it shift.
CifLoop loopOf(const QString &prefix, const QStringList &columns, const QList<QStringList> &rows)
{
    QStringList flat{QString::number(columns.size())};
    flat += names(prefix, columns);
    for (const QStringList &row : rows)
        flat += row;
    return CifLoop(flat, QString());
}

// One growth row of 17 values: the id, the method, then "g2" to "g16". Since each filler differs,
// a value that lands in the wrong field shows up when whole rows are compared.
QStringList growthRow(const QString &id, const QString &method)
{
    QStringList row{id, method};
    for (int k = 2; k < growthColumns.size(); ++k)
        row << QStringLiteral("g") + QString::number(k);
    return row;
}

// Keys as the pdbx dictionary gives them; the volume is a number.
QList<dicDataItem> definitions()
{
    QList<dicDataItem> items;
    const QList<QPair<QString, QStringList>> categories{
        {growthPrefix, growthColumns}, {solutionPrefix, solutionColumns}, {componentPrefix, componentColumns}};
    for (const auto &category : categories) {
        for (const QString &name : names(category.first, category.second)) {
            dicDataItem item;
            item.dataName = name;
            // The leading dot and the match at the end keep "volume_units" a plain line; "volume"
            // alone is typed as a number.
            item.type = name.endsWith(QLatin1String(".volume")) ? QStringLiteral("float") : QStringLiteral("line");
            item.enumeration = QStringLiteral("null");
            item.enumerationRange = QStringLiteral("null");
            // Growth rows are keyed by crystal, solutions by crystal and solution, components by
            // those two and the component id. The component's name is no part of the key.
            item.categoryKeys = category.first == growthPrefix
                                    ? QStringList{growthPrefix + "crystal_id"}
                                    : names(category.first, category.first == solutionPrefix
                                                                ? QStringList{"crystal_id", "sol_id"}
                                                                : QStringList{"crystal_id", "sol_id", "comp_id"});
            // Reads categoryKeys, so it has to come after they are set: exactly the key columns
            // are mandatory.
            item.mandatory = item.categoryKeys.contains(name);
            items << item;
        }
    }
    return items;
}

// Owns one wizard, made without a parent and deleted by the destructor. The items are declared
// first, so they are built before the wizard and outlive it.
struct wizardFixture {
    QList<dicDataItem> items = definitions();
    xtlizeFm *wizard;

    // By default crystals 1 and 2 both have a solution "res", so a test can tell whether the
    // wizard looks at the solution id alone or at the crystal too. The rows fill grid rows 1 to 3,
    // leaving row 4 as the first free one.
    explicit wizardFixture(const QList<QStringList> &solutions = {{"1", "res", "0.5", "ml", "7"},
                                                                  {"1", "drop", "0.002", "ml", "7"},
                                                                  {"2", "res", "1", "ml", "6"}})
    {
        wizard = new xtlizeFm(loopOf(growthPrefix, growthColumns, {growthRow("1", "VAPOR"), growthRow("2", "BATCH")}),
                              loopOf(solutionPrefix, solutionColumns, solutions),
                              loopOf(componentPrefix, componentColumns,
                                     {{"1", "res", "PEG", "20", ".", "%", "c1"},
                                      {"1", "drop", "salt", "0.1", ".", "M", "c2"},
                                      {"2", "res", "MPD", "30", ".", "%", "c3"}}),
                              items, nullptr);
    }
    ~wizardFixture() { delete wizard; }

    // The rows of a grid shown now, by the text of one column.
    QStringList shown(cifTableWidget *grid, int column) const
    {
        QStringList texts;
        for (int row = 1; row < grid->rowCount(); ++row) {
            // Free rows may have no item or an empty one, and both are left out. Only hidden rows
            // are skipped, not hidden columns, so key columns can be read too.
            if (!grid->isRowHidden(row) && grid->item(row, column) && !grid->item(row, column)->text().isEmpty())
                texts << grid->item(row, column)->text();
        }
        return texts;
    }

    // Stands in for a user who types into a cell and leaves it. A free cell may have no item yet,
    // so one is made first; the text is set before the signal, so that a slot reading the cell
    // finds the new value.
    void edit(cifTableWidget *grid, int row, int column, const QString &text)
    {
        if (!grid->item(row, column))
            grid->setItem(row, column, new QTableWidgetItem());
        grid->item(row, column)->setText(text);
        emit grid->finishedEditingCell(row, column);
    }

    // Making a cell current is not a click, so the click signal is emitted as well, after the
    // current cell has moved.
    void selectSolution(int row)
    {
        wizard->solutionsGrid()->setCurrentCell(row, 1);
        emit wizard->solutionsGrid()->ciftableItemClicked(wizard->solutionsGrid()->item(row, 1));
    }
};

} // namespace

void XtlizeFmTest::initTestCase()
{
    // QSignalSpy stores signal arguments by their registered meta type, so CifLoop has to be known
    // before the first spy is made.
    qRegisterMetaType<CifLoop>();
}

void XtlizeFmTest::firstCrystalShowsFirst()
{
    wizardFixture fixture;
    xtlizeFm *wizard = fixture.wizard;
    QCOMPARE(wizard->crystalBox()->count(), 2);
    QCOMPARE(wizard->methodField()->currentText(), QStringLiteral("VAPOR"));
    QCOMPARE(wizard->temperatureField()->text(), QStringLiteral("g4"));
    QCOMPARE(fixture.shown(wizard->solutionsGrid(), 1), QStringList({"res", "drop"}));
    // No solution has been selected yet, so no component is shown, although crystal 1 has two.
    QCOMPARE(fixture.shown(wizard->componentsGrid(), 2), QStringList());
    QCOMPARE(wizard->solutionsGrid()->rowCount(), 100);
    QVERIFY(wizard->solutionsGrid()->isColumnHidden(0));
    QVERIFY(wizard->componentsGrid()->isColumnHidden(1));
}

void XtlizeFmTest::growthFieldsFollowTheCrystal()
{
    wizardFixture fixture;
    xtlizeFm *wizard = fixture.wizard;
    wizard->methodField()->setEditText(QStringLiteral("HANGING DROP"));
    wizard->crystalBox()->setCurrentIndex(1);
    // Called by the test after the box has changed, with the id of the crystal now chosen: index 1
    // is crystal "2".
    wizard->loadXtlData(QStringLiteral("2"));
    QCOMPARE(wizard->methodField()->currentText(), QStringLiteral("BATCH"));
    QCOMPARE(fixture.shown(wizard->solutionsGrid(), 1), QStringList({"res"}));
    wizard->crystalBox()->setCurrentIndex(0);
    wizard->loadXtlData(QStringLiteral("1"));
    // The method typed before the switch has to survive the visit to crystal 2, not fall back to
    // "VAPOR".
    QCOMPARE(wizard->methodField()->currentText(), QStringLiteral("HANGING DROP"));
    QSignalSpy finished(wizard, &xtlizeFm::finishedXtlizeFm);
    wizard->okClicked();
    QCOMPARE(finished.count(), 1);
    const CifLoop growth = finished.first().first().value<CifLoop>();
    // Compares all 17 values, so fields the test left alone must come back unchanged beside the
    // new method.
    QCOMPARE(growth.rows.first(), QStringList(growthRow("1", "HANGING DROP")));
    QCOMPARE(growth.rows.last(), QStringList(growthRow("2", "BATCH")));
}

// The same id twice within a crystal is marked; under another crystal it is fine.
void XtlizeFmTest::solutionIdsStayUnique_data()
{
    QTest::addColumn<QList<QStringList>>("solutions");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("another shown solution's id") << QList<QStringList>{{"1", "a", "1", "ml", "7"}, {"1", "b", "1", "ml", "7"}}
                                                 << "a" << "?";
    QTest::newRow("two shown solutions already share it")
        << QList<QStringList>{{"1", "a", "1", "ml", "7"}, {"1", "a", "1", "ml", "7"}, {"1", "b", "1", "ml", "7"}} << "a"
        << "??";
    // Crystal 2's row is hidden while crystal 1 is shown, so its "c" does not count as taken.
    QTest::newRow("an id of another crystal")
        << QList<QStringList>{{"1", "a", "1", "ml", "7"}, {"2", "c", "1", "ml", "7"}, {"1", "b", "1", "ml", "7"}} << "c"
        << "c";
}

void XtlizeFmTest::solutionIdsStayUnique()
{
    QFETCH(QList<QStringList>, solutions);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    wizardFixture fixture(solutions);
    cifTableWidget *grid = fixture.wizard->solutionsGrid();
    // With the header in row 0, the number of solutions is also the grid row of the last one.
    const int last = solutions.size();
    // Empties the last tip, which outlives a wizard; otherwise the message from one data row could
    // be taken for that of the next.
    tableTip::show(QString());
    fixture.edit(grid, last, 1, typed);
    QCOMPARE(grid->item(last, 1)->text(), kept);
    // Compares two truths: the tip must appear when the id was replaced and must be absent when it
    // was kept.
    QCOMPARE(tableTip::last() == QLatin1String("Solution id should be unique"), kept != typed);
}

// A renamed solution takes its components along; a component typed into a
// free row gets the crystal and the selected solution.
void XtlizeFmTest::componentsFollowTheirSolution()
{
    wizardFixture fixture;
    xtlizeFm *wizard = fixture.wizard;
    cifTableWidget *components = wizard->componentsGrid();
    fixture.selectSolution(1);
    QCOMPARE(fixture.shown(components, 2), QStringList({"PEG"}));
    fixture.edit(wizard->solutionsGrid(), 1, 1, QStringLiteral("reservoir"));
    QCOMPARE(components->item(1, 1)->text(), QStringLiteral("reservoir"));
    QCOMPARE(components->item(3, 1)->text(), QStringLiteral("res")); // crystal 2's
    // Row 4 is the first free row below the three components. Only the name is typed; the two ids
    // checked next are the wizard's work, and the solution id must be the renamed one.
    fixture.edit(components, 4, 2, QStringLiteral("water"));
    QCOMPARE(components->item(4, 0)->text(), QStringLiteral("1"));
    QCOMPARE(components->item(4, 1)->text(), QStringLiteral("reservoir"));
    fixture.selectSolution(2);
    // Both "PEG" and the new "water" belong to "reservoir", so selecting "drop" has to hide them.
    QCOMPARE(fixture.shown(components, 2), QStringList({"salt"}));
    // The header row shows no solution's components.
    emit wizard->solutionsGrid()->ciftableItemClicked(wizard->solutionsGrid()->item(0, 1));
    QCOMPARE(fixture.shown(components, 2), QStringList());
}

// Rows of every crystal, shown or hidden, in grid order; untouched free
// rows vanish, a row with a "?" stays.
void XtlizeFmTest::okHandsBackEveryRowOnce()
{
    wizardFixture fixture;
    xtlizeFm *wizard = fixture.wizard;
    // The row gets an id and a "?" but no crystal; the "1" expected for it below comes from the
    // crystal shown.
    fixture.edit(wizard->solutionsGrid(), 4, 1, QStringLiteral("new"));
    fixture.edit(wizard->solutionsGrid(), 4, 4, QStringLiteral("?"));
    QSignalSpy finished(wizard, &xtlizeFm::finishedXtlizeFm);
    wizard->okClicked();
    QCOMPARE(finished.count(), 1);
    const CifLoop solutions = finished.first().at(1).value<CifLoop>();
    // "res" appears twice because crystal 2's hidden row is handed back as well, ahead of the row
    // added after it.
    QCOMPARE(solutions.getValues(solutionPrefix + "sol_id"), QStringList({"res", "drop", "res", "new"}));
    QCOMPARE(solutions.getValues(solutionPrefix + "crystal_id"), QStringList({"1", "1", "2", "1"}));
    QCOMPARE(finished.first().at(2).value<CifLoop>().rows.size(), 3);
}

void XtlizeFmTest::longLoopsKeepEveryRow()
{
    QList<QStringList> solutions;
    for (int k = 0; k < 150; ++k)
        solutions << QStringList{"1", QStringLiteral("s") + QString::number(k), "1", "ml", "7"};
    wizardFixture fixture(solutions);
    // The header and 150 solutions take 151 rows, so more than 151 means that a free row is still
    // left for typing, past the 100 rows a short loop gets.
    QVERIFY(fixture.wizard->solutionsGrid()->rowCount() > 151);
    QSignalSpy finished(fixture.wizard, &xtlizeFm::finishedXtlizeFm);
    fixture.wizard->okClicked();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(1).value<CifLoop>().rows.size(), 150);
}

// A category the CIF lacks comes as a row of "?": its empty keys stop
// nothing, and it goes back as the row of "?" it was.
void XtlizeFmTest::categoriesTheCifLacks()
{
    QList<dicDataItem> items = definitions();
    // One row with a "?" for each column, the shape in which an absent category reaches the
    // wizard.
    const auto unknown = [](int size) { return QList<QStringList>{QStringList(QVector<QString>(size, "?").toList())}; };
    xtlizeFm wizard(loopOf(growthPrefix, growthColumns, unknown(growthColumns.size())),
                    loopOf(solutionPrefix, solutionColumns, unknown(solutionColumns.size())),
                    loopOf(componentPrefix, componentColumns, unknown(componentColumns.size())), items, nullptr);
    QCOMPARE(wizard.crystalBox()->currentText(), QStringLiteral("?"));
    QCOMPARE(wizard.methodField()->currentText(), QStringLiteral("?"));
    QSignalSpy finished(&wizard, &xtlizeFm::finishedXtlizeFm);
    wizard.okClicked();
    QCOMPARE(finished.count(), 1);
    const CifLoop solutions = finished.first().at(1).value<CifLoop>();
    // The loop holds no rows, yet printing it gives one "?" for each of its five columns; the
    // names are compared in lower case, "pH" as "ph".
    QVERIFY(solutions.rows.isEmpty());
    QCOMPARE(solutions.printLoop(), "loop_\n" + names(solutionPrefix, solutionColumns).join('\n').toLower() + "\n? ? ? ? ? ");
}

// A failing cell or repeated keys stop OK; the wizard keeps every edit.
void XtlizeFmTest::checksStopOk_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("volume that is no number") << 1 << 2 << "lots"
                                              << "<p>_pdbx_exptl_crystal_grow_sol.volume should be a number</p>";
    // Changing "c2" to "c1" in row 2 repeats the key once both components are in "drop"; the
    // message lists the key columns and then their values, (1,drop,c1).
    QTest::newRow("component id repeated") << 2 << 6 << "c1"
                                           << "<p>Duplicate keys: _pdbx_exptl_crystal_grow_comp.crystal_id, "
                                              "_pdbx_exptl_crystal_grow_comp.sol_id, "
                                              "_pdbx_exptl_crystal_grow_comp.comp_id (1,drop,c1)</p>";
}

void XtlizeFmTest::checksStopOk()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, message);
    wizardFixture fixture;
    // Column 6 exists in the component grid alone, as solutions end at column 4, so the column
    // number is enough to pick the grid.
    cifTableWidget *grid = column == 6 ? fixture.wizard->componentsGrid() : fixture.wizard->solutionsGrid();
    if (column == 6) {
        // Both components of crystal 1 in one solution, with one id.
        grid->item(2, 1)->setText(QStringLiteral("drop"));
        grid->item(1, 1)->setText(QStringLiteral("drop"));
    }
    // Set directly rather than through edit(), so the test sends no finishedEditingCell and the
    // value is left for okClicked to judge.
    grid->item(row, column)->setText(text);
    QSignalSpy finished(fixture.wizard, &xtlizeFm::finishedXtlizeFm);
    fixture.wizard->okClicked();
    QCOMPARE(finished.count(), 0);
    QCOMPARE(tableTip::last(), message);
    // The rejected text must still be in its cell, so the author can correct it there.
    QCOMPARE(grid->item(row, column)->text(), text);
}

#include "xtlizefmtest.moc"

KESTROW_TEST(XtlizeFmTest)
