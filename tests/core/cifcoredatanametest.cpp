/*
 * Checks how findDataname locates a data name within a block and how addDataItem inserts a line
 * below a block heading. A found item is reported as the character position where its line starts,
 * a looped name as the start of its loop_ line, and an absent name as -1. Text fields need special
 * care: names and headings inside them are skipped with a logged warning, and the search goes on
 * to the real one behind them.
 */
#include "corefixture.h"

#include "testrunner.h"

#include <QTest>

namespace {

const QStringList twoBlocks{"data_a",
                            "_cell_length_a 10.0",
                            "_cell_length_ab 2",
                            "loop_",
                            "_atom_site_label",
                            "_atom_site_type_symbol",
                            "C1 C",
                            "_cell_volume 100",
                            "data_b",
                            "_cell_length_a 11.0"};

// The log is compared as a whole, so this general advice has to follow the specific warning
// exactly, including its line break.
const QString avoidNames = QStringLiteral("Please avoid lines starting with data names in text fields as they "
                                          "need extra checking which can slow the program<br>");

} // namespace

// The two table-driven slots take their rows from the slot of the same name with _data added,
// which Qt Test calls first.
class CifCoreDatanameTest : public QObject
{
    Q_OBJECT

private slots:
    void findDataname_data();
    void findDataname();
    void nameInTextFieldIsSkipped();
    void strayFieldDoesNotHideName();
    void headingInTextFieldIsSkipped();
    void addDataItem_data();
    void addDataItem();
};

// Each row gives a text, a block, a name and the line where the search should end up.
void CifCoreDatanameTest::findDataname_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("line"); // -1: not found

    QTest::newRow("single item") << twoBlocks << "a" << "_cell_length_a" << 1;
    QTest::newRow("name in capitals") << twoBlocks << "a" << "_CELL_LENGTH_A" << 1;
    QTest::newRow("block in capitals") << twoBlocks << "A" << "_cell_length_a" << 1;
    QTest::newRow("second block") << twoBlocks << "b" << "_cell_length_a" << 9;
    QTest::newRow("longer name is another item") << twoBlocks << "a" << "_cell_length_ab" << 2;
    QTest::newRow("first loop name") << twoBlocks << "a" << "_atom_site_label" << 3;
    QTest::newRow("second loop name") << twoBlocks << "a" << "_atom_site_type_symbol" << 3;
    QTest::newRow("item after a loop") << twoBlocks << "a" << "_cell_volume" << 7;
    QTest::newRow("loop name in another block") << twoBlocks << "b" << "_atom_site_label" << -1;
    // The search must end at data_b and not run on through the rest of the text.
    QTest::newRow("absent name stops at the next block") << twoBlocks << "a" << "_cell_angle_beta" << -1;
    QTest::newRow("every block") << twoBlocks << "BRELK" << "_cell_length_a" << 1;
    QTest::newRow("every block, any case") << twoBlocks << "brElk" << "_cell_volume" << 7;
    QTest::newRow("absent block") << twoBlocks << "c" << "_cell_length_a" << -1;
    QTest::newRow("empty document") << QStringList{} << "a" << "_x_y" << -1;
    const QStringList oneLineLoop{"data_a", "loop_ _atom_site_label _atom_site_type_symbol", "C1 C"};
    QTest::newRow("one-line loop, first name") << oneLineLoop << "a" << "_atom_site_label" << 1;
    QTest::newRow("one-line loop, second name") << oneLineLoop << "a" << "_atom_site_type_symbol" << 1;
    const QStringList shortName{"data_a", "loop_", "_atom_site_label", "_x", "_atom_site_type_symbol", "C1 C"};
    QTest::newRow("a name without category ends the header") << shortName << "a" << "_atom_site_type_symbol"
                                                            << 4;
    QTest::newRow("names on the value line")
        << QStringList{"data_a", "loop_", "_atom_site_label _atom_site_type_symbol", "C1 C"} << "a"
        << "_atom_site_type_symbol" << 1;
    QTest::newRow("heading followed by a comment") << QStringList{"data_a # first", "_x_y 1"} << "a" << "_x_y"
                                                   << 1;
}

// The line number is turned into a position only when a hit is expected. None of these rows has a
// name in a text field, so the log must stay empty.
void CifCoreDatanameTest::findDataname()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, block);
    QFETCH(QString, name);
    QFETCH(int, line);
    CoreFixture cif(lines);
    QCOMPARE(cif.core.findDataname(block, name), line == -1 ? -1 : cif.lineStart(line));
    QVERIFY(cif.log().isEmpty());
}

void CifCoreDatanameTest::nameInTextFieldIsSkipped()
{
    CoreFixture cif(QStringList{"data_a", "_refine_special_details", ";", "_cell_length_a 9.9", ";",
                                "_cell_length_a 10.0"});
    QCOMPARE(cif.core.findDataname("a", "_cell_length_a"), cif.lineStart(5));
    QCOMPARE(cif.log(), QStringLiteral("Warning: _cell_length_a found in text field (<a href=\"%1\">go to "
                                       "line</a>)<br>")
                                .arg(cif.lineStart(3))
                            + avoidNames);
    QCOMPARE(cif.core.textFieldDatanames, QStringList{"_cell_length_a"});
}

void CifCoreDatanameTest::strayFieldDoesNotHideName()
{
    CoreFixture cif(QStringList{"data_a", "_cell_length_b 5", ";", "_cell_length_a 9.9", ";",
                                "_cell_length_a 10.0"});
    QCOMPARE(cif.core.findDataname("a", "_cell_length_a"), cif.lineStart(3));
    QVERIFY(cif.log().isEmpty());
    QVERIFY(cif.core.textFieldDatanames.isEmpty());
}

void CifCoreDatanameTest::headingInTextFieldIsSkipped()
{
    CoreFixture cif(QStringList{"data_x", "_publ_section_comment", ";", "data_A", "_cell_length_a 9.9", ";",
                                "data_a", "_cell_length_a 10.0"});
    QCOMPARE(cif.core.findDataname("a", "_cell_length_a"), cif.lineStart(7));
    QCOMPARE(cif.log(), QStringLiteral("Warning: data_a found in text field (<a href=\"%1\">go to line</a>)<br>")
                            .arg(cif.lineStart(3)));

    // Searching the block that holds the field: another block's heading
    // inside the field does not end the block.
    CoreFixture inside(QStringList{"data_x", "_publ_section_comment", ";", "data_y", ";", "_cell_volume 5"});
    QCOMPARE(inside.core.findDataname("x", "_cell_volume"), inside.lineStart(5));
    QVERIFY(inside.log().startsWith(QStringLiteral("Warning: data_y found in text field")));
    QVERIFY(inside.log().contains(QStringLiteral("Please avoid lines starting with data_ in text fields")));
}

void CifCoreDatanameTest::addDataItem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("block");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QString>("result");

    QTest::newRow("after the heading") << "data_a\n_x_y 1\n" << "a" << true << "data_a\n\n_new_item 2\n_x_y 1\n";
    QTest::newRow("heading on the last line") << "_x_y 1\ndata_a" << "a" << true
                                              << "_x_y 1\ndata_a\n\n_new_item 2\n";
    QTest::newRow("absent block") << "data_a\n_x_y 1\n" << "b" << false << "data_a\n_x_y 1\n";
}

// The item goes below the heading with an empty line in between. If the heading is the last line
// and has no line end, one must be added first, or the item would run into the heading. For an
// absent block the call returns false and the text stays unchanged.
void CifCoreDatanameTest::addDataItem()
{
    QFETCH(QString, text);
    QFETCH(QString, block);
    QFETCH(bool, added);
    QFETCH(QString, result);
    CoreFixture cif(text);
    QCOMPARE(cif.core.addDataItem(block, QStringLiteral("_new_item 2")), added);
    QCOMPARE(cif.text(), result);
}

KESTROW_TEST(CifCoreDatanameTest)
#include "cifcoredatanametest.moc"
