/*
 * Drives the loop editor through its grid, info text, written CIF text and signals, with a new
 * form for each data row. A form is fed a flat string list: the column count, that many data
 * names, then the values row by row. Grid row 0 is set apart from the data, so the first loop
 * values sit in row 1. The helpers build the dictionary definitions and the symmetry list that a
 * form checks and resolves its values against. Expected texts are compared whole, down to line
 * breaks and blanks.
 */
#include "dialogs/loopform.h"

#include "dialogs/ciftablewidget.h"
#include "dialogs/tabletip.h"
#include "testrunner.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

// The loop editor: loading a loop with its headings and publication tints,
// the hydrogen bond of a clicked row, and the checked write-back.
class LoopFormTest : public QObject
{
    Q_OBJECT

private slots:
    void loading_data();
    void loading();
    void headings_data();
    void headings();
    void hydrogenBondOfTheClickedRow_data();
    void hydrogenBondOfTheClickedRow();
    void writeCifData_data();
    void writeCifData();
    void addToCifSendsLoopAndExtraItem_data();
    void addToCifSendsLoopAndExtraItem();
};

namespace
{

// Compared exactly with the background of column 0, so it has to equal the colour the form gives
// flagged rows.
const QColor tint(224, 227, 255);

// A name ending in "distance" becomes numeric whatever type the caller passes; the other names
// take that type. The failing row of the write test depends on this, since it needs one numeric
// column beside character ones.
QList<dicDataItem> definitionsOf(const QStringList &names, const QString &type = QStringLiteral("char"))
{
    QList<dicDataItem> definitions;
    for (const QString &name : names) {
        dicDataItem item;
        item.dataName = name;
        item.type = name.endsWith(QLatin1String("distance")) ? QStringLiteral("numb") : type;
        item.enumeration = QStringLiteral("null");
        item.enumerationRange = QStringLiteral("null");
        definitions << item;
    }
    return definitions;
}

// Holds one operation only, with id 1, so "1_555" can be resolved while a code starting with 9
// finds no match. The terms and rotations are equal because the operation has no fixed shift.
QList<SymmetryCode> identity()
{
    SymmetryCode code;
    code.id = QStringLiteral("1");
    code.operation = QStringLiteral("x,y,z");
    code.terms = QStringList{"x", "y", "z"};
    code.rotations = code.terms;
    code.translations = QStringList{"", "", ""};
    return {code};
}

} // namespace

// Only complete rows load; the flag column's values show in lower case and
// flagged rows are tinted; without a loop row 0 still turns grey and dotted.
void LoopFormTest::loading_data()
{
    QTest::addColumn<QStringList>("loopList");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("tinted");
    // With no loop at all the form still offers a grid, 20 rows by 10 columns.
    QTest::newRow("empty list") << QStringList() << 20 << 10 << QList<int>();
    // Seven values over three columns make two full rows, and the lone "7" is dropped; with row 0
    // that gives 3 rows.
    QTest::newRow("incomplete last row dropped")
        << QStringList{"3", "_a", "_b", "_c", "1", "2", "3", "4", "5", "6", "7"} << 3 << 3 << QList<int>();
    // Ten values over two columns make five rows, plus row 0. "Yes" and "Y " count as flags
    // despite case and the trailing blank, but "ay" and "yes please" do not: a y somewhere in the
    // value or a leading yes is not enough.
    QTest::newRow("publication flags")
        << QStringList{"2", "_geom_bond_atom_site_label_1", "_geom_bond_publ_flag", "C1", "Yes", "C2", "Y ", "C3",
                       "ay", "C4", "yes please", "C5", "no"}
        << 6 << 2 << QList<int>{1, 2};
}

void LoopFormTest::loading()
{
    QFETCH(QStringList, loopList);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QList<int>, tinted);
    QList<dicDataItem> definitions;
    loopForm form(nullptr, QStringLiteral("_a"), QStringLiteral("b"), loopList, definitions);
    cifTableWidget *grid = form.grid();
    QCOMPARE(grid->rowCount(), rows);
    QCOMPARE(grid->columnCount(), columns);
    // The last column is checked because grey there shows that the colouring reaches the full
    // width of row 0.
    QCOMPARE(grid->item(0, columns - 1)->background().color(), QColor(Qt::lightGray));
    if (loopList.isEmpty())
        QCOMPARE(grid->item(0, 9)->text(), QStringLiteral("."));
    // Starts at 1 because row 0 has its own colour. A cell without an item counts as untinted,
    // which keeps the empty grid from dereferencing null.
    for (int row = 1; row < rows; ++row)
        QCOMPARE(grid->item(row, 0) && grid->item(row, 0)->background().color() == tint, tinted.contains(row));
    // The loop held "Yes" in this cell.
    if (!tinted.isEmpty())
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("yes"));
}

void LoopFormTest::headings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("heading");
    QTest::newRow("donor") << "_geom_hbond_atom_site_label_D" << "Donor (D)";
    QTest::newRow("hydrogen-bond angle") << "_geom_hbond_angle_DHA" << "D---H...A angle";
    QTest::newRow("publication flag") << "_geom_angle_publ_flag" << "Publish";
    QTest::newRow("site label") << "_geom_angle_atom_site_label_2" << "Site 2";
    QTest::newRow("symmetry code") << "_geom_torsion_site_symmetry_4" << "Symmetry 4";
    QTest::newRow("distance") << "_geom_contact_distance" << "Distance";
    QTest::newRow("minimum") << "_refine_ls_shift_min" << "Min";
    // A name that fits none of the known patterns gets an empty heading, not its own name.
    QTest::newRow("anything else") << "_atom_site_fract_x" << "";
}

void LoopFormTest::headings()
{
    QFETCH(QString, name);
    QFETCH(QString, heading);
    QList<dicDataItem> definitions;
    // The definitions list is empty, so the heading has to come from the data name alone.
    loopForm form(nullptr, name, QStringLiteral("b"), QStringList{"1", name, "1"}, definitions);
    QCOMPARE(form.grid()->horizontalHeaderItem(0)->text(), heading);
}

// Labels come first whatever the column order; the identity adds nothing
// and an unknown code shows with a question mark.
void LoopFormTest::hydrogenBondOfTheClickedRow_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("info");
    // In a code such as 1_654 each digit after the underscore is a cell shift counted from 5: 6
    // gives x+1, 5 leaves y alone, 4 gives z-1. The donor and hydrogen carry 1_555, no shift at
    // all, so nothing follows their labels.
    QTest::newRow("acceptor one cell on") << QStringList{"1_555", "1_555", "1_654", "O1", "H1", "O2"}
                                          << "O1---H1...O2(x+1, y, z-1)";
    QTest::newRow("unknown code") << QStringList{".", "?", "9_555", "O1", "H1", "O2"} << "O1---H1...O2(9_555?)";
    QTest::newRow("no acceptor") << QStringList{".", ".", ".", "O1", "H1", "."} << "O1---H1";
    QTest::newRow("only an acceptor") << QStringList{".", ".", ".", "", "", "O2"} << "...O2";
}

void LoopFormTest::hydrogenBondOfTheClickedRow()
{
    QFETCH(QStringList, values);
    QFETCH(QString, info);
    // The symmetry columns stand before the labels, so a form that relied on column positions
    // would build the wrong text.
    const QStringList names{"_geom_hbond_site_symmetry_D", "_geom_hbond_site_symmetry_H",
                            "_geom_hbond_site_symmetry_A", "_geom_hbond_atom_site_label_D",
                            "_geom_hbond_atom_site_label_H", "_geom_hbond_atom_site_label_A"};
    QList<dicDataItem> definitions = definitionsOf(names);
    QList<SymmetryCode> symmetry = identity();
    loopForm form(nullptr, names.at(3), QStringLiteral("b"), QStringList{"6"} + names + values, definitions, symmetry,
                  QString(), QString(), QString());
    QTableWidget *grid = form.grid();
    // "." and "?" are no atoms here: the row shows them as empty labels.
    for (int column = 3; column < 6; ++column) {
        if (grid->item(1, column)->text() == QLatin1String("."))
            grid->item(1, column)->setText(QString());
    }
    // Emitting the signal stands in for a mouse click. Row 0 holds no bond, so the info text has
    // to stay empty.
    emit grid->itemClicked(grid->item(0, 3));
    QCOMPARE(form.infoText(), QString());
    // The click lands on a symmetry column, yet the text describes the whole row.
    emit grid->itemClicked(grid->item(1, 0));
    QCOMPARE(form.infoText(), info);
}

void LoopFormTest::writeCifData_data()
{
    QTest::addColumn<QStringList>("loopList");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    const QStringList names{"2", "_x_a", "_x_b"};
    // Names stand one to a line, then comes an empty line; each row starts with a blank, and no
    // line feed follows the last one.
    QTest::newRow("two rows") << names + QStringList{"a", "b", "c", "d"} << true << "loop_\n_x_a\n_x_b\n\n a b\n c d";
    // Names match the definitions without regard to case but keep their spelling. A blank forces
    // quotes, and so does a leading underscore, which would otherwise read as a data name. The
    // 71-character value becomes a text field, while the apostrophe in "it's" needs no quotes
    // because no blank follows it.
    QTest::newRow("name in other case, quoted and long values")
        << QStringList{"2", "_X_A", "_x_b", "two words", QString(71, QLatin1Char('v')), "_x", "it's"} << true
        << "loop_\n_X_A\n_x_b\n\n 'two words'\n;\n" + QString(71, QLatin1Char('v')) + "\n;\n\n '_x' it's";
    // The two names differ only in case and still clash. Columns count from 0, so 1 is the second
    // one.
    QTest::newRow("duplicate name") << QStringList{"2", "_x_a", "_X_A", "1", "2"} << false
                                    << "Error: duplicate data name (column: 1)";
    QTest::newRow("name not defined") << QStringList{"2", "_x_a", "_x_c", "1", "2"} << false
                                      << "Error: data name not in list (column: 1)";
    // The column is numeric by its name's ending, and "1.2.3" is no number.
    QTest::newRow("value that fails") << QStringList{"2", "_x_a", "_x_distance", "1", "1.2.3"} << false
                                      << "<p>_x_distance should be a number</p>";
}

void LoopFormTest::writeCifData()
{
    QFETCH(QStringList, loopList);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    QList<dicDataItem> definitions = definitionsOf({"_x_a", "_x_b", "_x_distance"});
    loopForm form(nullptr, QStringLiteral("_x_a"), QStringLiteral("b"), loopList, definitions);
    // Starts as the opposite of the expected result, so the comparison passes only if the form
    // really sets the flag.
    bool written = !ok;
    QCOMPARE(form.writeCifData(&written), text);
    QCOMPARE(written, ok);
    if (!ok)
        QCOMPARE(tableTip::last(), text);
    // Only the message about a bad value starts with a paragraph tag; in that case the grid must
    // also move to the offending column.
    if (text.startsWith(QLatin1String("<p>")))
        QCOMPARE(form.grid()->currentColumn(), 1);
}

// The loop goes first, then the extra item as a text field (empty when the
// box is); a folded text opens with its mark on the ";" line, and a line of
// it that ends with a backslash gets a fold mark of its own.
void LoopFormTest::addToCifSendsLoopAndExtraItem_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("field");
    QTest::newRow("empty box") << "  " << ";\n\n;\n";
    // The degree sign turns into its CIF code \% and the trailing blank is dropped.
    QTest::newRow("note with a degree sign") << QString::fromUtf8("at 100 \xc2\xb0" "C ") << ";\nat 100 \\%C\n;\n";
    const QString word(100, QLatin1Char('w'));
    // The 100 letters split into 78 and 22; with the fold mark the first line is 79 characters
    // long.
    QTest::newRow("folded") << word << ";\\\n" + word.left(78) + "\\\n" + word.mid(78) + "\n;\n";
    // The line's own backslash is followed by the fold mark and an empty line, so unfolding gives
    // back the backslash and the line end. The long word is cut at 77 here, leaving 23.
    QTest::newRow("folded, a line ending with a backslash")
        << "C:\\d\\\n" + word << ";\\\nC:\\d\\\\\n\n" + word.left(77) + "\\\n" + word.mid(77) + "\n;\n";
}

void LoopFormTest::addToCifSendsLoopAndExtraItem()
{
    QFETCH(QString, extra);
    QFETCH(QString, field);
    const QStringList names{"_geom_hbond_atom_site_label_D", "_geom_hbond_publ_flag"};
    QList<dicDataItem> definitions = definitionsOf(names);
    QList<SymmetryCode> symmetry = identity();
    const QString note = QStringLiteral("_vexa_geom_hbonds_special_details");
    loopForm form(nullptr, names.first(), QStringLiteral("blk"), QStringList{"2"} + names + QStringList{"O1", "yes"},
                  definitions, symmetry, note, QStringLiteral("old"), QStringLiteral("Notes"));
    QCOMPARE(form.extraItemEdit()->toPlainText(), QStringLiteral("old"));
    form.extraItemEdit()->setPlainText(extra);
    // Both spies have to be attached before OK is pressed, as a spy records only later signals.
    QSignalSpy loop(&form, &loopForm::tableFinished);
    QSignalSpy item(&form, &loopForm::tableXitemFinished);
    form.okClicked();
    QCOMPARE(loop.count(), 1);
    QCOMPARE(loop.first(), QList<QVariant>({names.first(), QStringLiteral("blk"),
                                            QStringLiteral("loop_\n") + names.join('\n') + "\n\n O1 yes"}));
    QCOMPARE(item.count(), 1);
    QCOMPARE(item.first(), QList<QVariant>({note, QStringLiteral("blk"), field}));
}

#include "loopformtest.moc"

KESTROW_TEST(LoopFormTest)
