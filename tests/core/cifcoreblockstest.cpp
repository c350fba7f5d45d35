#include "corefixture.h"

#include "testrunner.h"

#include <QPoint>
#include <QTest>

class CifCoreBlocksTest : public QObject
{
    Q_OBJECT

private slots:
    void findDatablock_data();
    void findDatablock();
    void findCurrentDatablock_data();
    void findCurrentDatablock();
    void currentBlockWarnsForHeadingsInTextFields();
    void blockListFromText();
    void blockListFlags_data();
    void blockListFlags();
    void blockListEnds_data();
    void blockListEnds();
    void blockListHtmlId();
    void headingInTextFieldOpensNoBlock();
    void findText_data();
    void findText();
};

void CifCoreBlocksTest::findDatablock_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("block");
    QTest::addColumn<int>("line"); // -1: not found

    const QStringList twoBlocks{"data_a", "_x 1", "data_b", "_x 2"};
    QTest::newRow("second block") << twoBlocks << "b" << 2;
    QTest::newRow("first block") << twoBlocks << "a" << 0;
    QTest::newRow("names compare with case") << twoBlocks << "B" << -1;
    QTest::newRow("absent block") << twoBlocks << "c" << -1;
    QTest::newRow("indented capitals and a comment") << QStringList{"_y 1", "  DATA_a  # note"} << "a" << 1;
    QTest::newRow("longer name is another block") << QStringList{"data_a_extra", "data_a"} << "a" << 1;
    QTest::newRow("empty name") << QStringList{"_y 1", "data_"} << "" << 1;
    QTest::newRow("empty document") << QStringList{} << "a" << -1;
    // A line of a text field that reads like the heading is not the heading:
    // new items would otherwise be written into the field.
    QTest::newRow("heading inside a text field")
        << QStringList{"data_a", "_publ_section_comment", ";", "data_b", ";", "data_b", "_x 1"} << "b" << 5;
    QTest::newRow("stray semicolon line does not hide the heading")
        << QStringList{"data_a", "_x 5", ";", "data_b", "_x 1"} << "b" << 3;
}

void CifCoreBlocksTest::findDatablock()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, block);
    QFETCH(int, line);
    CoreFixture cif(lines);
    QCOMPARE(cif.core.findDatablock(block), line == -1 ? -1 : cif.lineStart(line));
}

void CifCoreBlocksTest::findCurrentDatablock_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("block");

    const QStringList twoBlocks{"data_a", "_x 1", "data_b", "_x 2"};
    QTest::newRow("inside the second block") << twoBlocks << 3 << 2 << "b";
    QTest::newRow("on the heading") << twoBlocks << 2 << 0 << "b";
    QTest::newRow("before the first heading") << QStringList{"# comment", "data_a"} << 0 << 3 << "";
    QTest::newRow("outside the document") << twoBlocks << 99 << 0 << "a";

    const QStringList field{"data_a", "_c",   ";",      "data_x", ";",   "_d 1", "data_b", "_publ_section_comment",
                            ";",      "text", "data_y", ";",      "_e 2"};
    QTest::newRow("after a field holding a heading") << field << 5 << 0 << "a";
    // A position inside a text field belongs to the block around the field.
    QTest::newRow("inside a text field") << field << 9 << 2 << "b";
    QTest::newRow("on a heading-like line inside a field") << field << 10 << 3 << "b";
    QTest::newRow("on the opening semicolon") << field << 8 << 0 << "b";
    QTest::newRow("after the field") << field << 12 << 1 << "b";
}

void CifCoreBlocksTest::findCurrentDatablock()
{
    QFETCH(QStringList, lines);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, block);
    CoreFixture cif(lines);
    const int position = line >= lines.size() ? 10000 : cif.lineStart(line) + column;
    QCOMPARE(cif.core.findCurrentDatablock(position), block);
}

void CifCoreBlocksTest::currentBlockWarnsForHeadingsInTextFields()
{
    CoreFixture cif(QStringList{"data_a", "_c", ";", "data_x", ";", "_d 1"});
    QCOMPARE(cif.core.findCurrentDatablock(cif.lineStart(5)), QStringLiteral("a"));
    QCOMPARE(cif.log(), QStringLiteral("Warning: data_x found in text field (<a href=\"%1\">go to line</a>)<br>")
                            .arg(cif.lineStart(3)));
}

void CifCoreBlocksTest::blockListFromText()
{
    CoreFixture cif(QStringList{"data_a", "_cell_length_a 5", "loop_", "_atom_site_label", "C1", "data_b",
                                "_pd_proc_ls_prof_R_factor 0.1", ""});
    const QList<Cifblock> blocks = cif.core.getDatablocks();
    QCOMPARE(blocks.size(), 2);
    QCOMPARE(blocks.at(0).name, QStringLiteral("a"));
    QCOMPARE(blocks.at(0).altName, QStringLiteral("a"));
    QCOMPARE(blocks.at(0).startPos, 0);
    QCOMPARE(blocks.at(0).endPos, cif.lineStart(5) - 1);
    QVERIFY(blocks.at(0).structure);
    QVERIFY(!blocks.at(0).powder);
    QCOMPARE(blocks.at(1).name, QStringLiteral("b"));
    QCOMPARE(blocks.at(1).startPos, cif.lineStart(5));
    QCOMPARE(blocks.at(1).endPos, cif.lineStart(7) - 1);
    QVERIFY(blocks.at(1).powder);
    QVERIFY(!blocks.at(1).structure);
    QVERIFY(cif.log().isEmpty());
}

void CifCoreBlocksTest::blockListFlags_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("flags"); // s p d m

    QTest::newRow("geometry loop header") << "_geom_bond_distance"
                                          << "s";
    QTest::newRow("geometry in capitals") << "_GEOM_ANGLE_site_label_1"
                                          << "s";
    QTest::newRow("atom site in capitals") << "_ATOM_SITE_FRACT_X"
                                           << "s";
    QTest::newRow("powder") << "_pd_proc_wavelength 1.5"
                            << "p";
    QTest::newRow("charge density") << "_atom_rho_multipole_kappa 1"
                                    << "d";
    QTest::newRow("modulated") << "_space_group_ssg_name 'x'"
                               << "m";
    QTest::newRow("modulated symmetry") << "_space_group_symop_ssg_operation_algebraic"
                                        << "m";
    QTest::newRow("other geometry") << "_geom_special_details ?"
                                    << "";
    QTest::newRow("inside a text field") << "_publ_section_comment\n;\n_atom_site_label\n;"
                                         << "";
}

void CifCoreBlocksTest::blockListFlags()
{
    QFETCH(QString, line);
    QFETCH(QString, flags);
    CoreFixture cif(QStringLiteral("data_a\n") + line + QStringLiteral("\ndata_b\n"));
    const QList<Cifblock> blocks = cif.core.getDatablocks();
    QCOMPARE(blocks.size(), 2);
    QCOMPARE(blocks.at(0).structure, flags.contains(QLatin1Char('s')));
    QCOMPARE(blocks.at(0).powder, flags.contains(QLatin1Char('p')));
    QCOMPARE(blocks.at(0).density, flags.contains(QLatin1Char('d')));
    QCOMPARE(blocks.at(0).modulated, flags.contains(QLatin1Char('m')));
}

void CifCoreBlocksTest::blockListEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("lastEnd"); // -1: the end of the text
    QTest::addColumn<bool>("lastStructure");

    QTest::newRow("final line break") << "data_a\n_x 1\n" << 1 << 11 << false;
    // The last line of a text without a final line break is part of the
    // block, and its content counts.
    QTest::newRow("no final line break") << "data_a\n_atom_site_label C1" << 1 << -1 << true;
    // A heading on the last line is a block of its own, ending with the text.
    QTest::newRow("heading on the last line") << "data_a\n_atom_site_label C1\ndata_b" << 2 << -1 << false;
    QTest::newRow("lines before the first heading count") << "_atom_site_label C1\ndata_a\n_x 1\n" << 1 << 31 << true;
}

void CifCoreBlocksTest::blockListEnds()
{
    QFETCH(QString, text);
    QFETCH(int, blocks);
    QFETCH(int, lastEnd);
    QFETCH(bool, lastStructure);
    CoreFixture cif(text);
    const QList<Cifblock> list = cif.core.getDatablocks();
    QCOMPARE(list.size(), blocks);
    QCOMPARE(list.last().endPos, lastEnd == -1 ? text.size() : lastEnd);
    QCOMPARE(list.last().structure, lastStructure);
    if (blocks == 2) {
        QCOMPARE(list.at(0).endPos, text.lastIndexOf(QLatin1Char('\n')));
        QVERIFY(list.at(0).structure);
        QCOMPARE(list.at(1).startPos, text.lastIndexOf(QLatin1Char('\n')) + 1);
    }
}

void CifCoreBlocksTest::blockListHtmlId()
{
    CoreFixture cif(QStringList{"data_a\"b'c<d>e~f^g\\h", "_x 1"});
    const QList<Cifblock> blocks = cif.core.getDatablocks();
    QCOMPARE(blocks.size(), 1);
    QCOMPARE(blocks.at(0).name, QStringLiteral("a\"b'c<d>e~f^g\\h"));
    QCOMPARE(blocks.at(0).htmlId, QStringLiteral("a&#34;b&#39;c&#60;d&#62;e&#126;f&#94;g&#92;h"));
}

void CifCoreBlocksTest::headingInTextFieldOpensNoBlock()
{
    CoreFixture cif(QStringList{"data_a", "_publ_section_comment", ";", "data_fake", ";", "_atom_site_label C1",
                                "data_b", "_x 1", ";", "stray", "data_c", ""});
    const QList<Cifblock> blocks = cif.core.getDatablocks();
    QCOMPARE(blocks.size(), 3);
    QCOMPARE(blocks.at(0).name, QStringLiteral("a"));
    QVERIFY(blocks.at(0).structure);
    QCOMPARE(blocks.at(1).name, QStringLiteral("b"));
    QCOMPARE(blocks.at(2).name, QStringLiteral("c"));
    QCOMPARE(cif.log(), QStringLiteral("Warning: data_fake found in text field (<a href=\"%1\">go to line</a>)<br>")
                            .arg(cif.lineStart(3)));
}

void CifCoreBlocksTest::findText_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QPoint>("found"); // line and column; line -1: not found

    const QStringList cif{"data_a", "_x 1 # Formatted", "loop_", "_Kestrow_info y", "# formatted again"};
    QTest::newRow("first of two") << cif << "Formatted" << 0 << true << QPoint(1, 7);
    QTest::newRow("other case not taken") << cif << "formatted" << 0 << true << QPoint(4, 2);
    QTest::newRow("any case") << cif << "FORMATTED" << 0 << false << QPoint(1, 7);
    QTest::newRow("from past the first") << cif << "formatted" << 20 << false << QPoint(4, 2);
    QTest::newRow("from a later line's start") << cif << "_kestrow" << 35 << false << QPoint(-1, 0);
    QTest::newRow("absent") << cif << "_publ" << 0 << false << QPoint(-1, 0);
    QTest::newRow("from past the end") << cif << "a" << 500 << false << QPoint(-1, 0);
    QTest::newRow("empty document") << QStringList{} << "a" << 0 << true << QPoint(-1, 0);
}

void CifCoreBlocksTest::findText()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(bool, caseSensitive);
    QFETCH(QPoint, found);
    CoreFixture cif(lines);
    const int expected = found.x() < 0 ? -1 : cif.lineStart(found.x()) + found.y();
    const Qt::CaseSensitivity sensitivity = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The snapshot's search answers as the document's own.
    QCOMPARE(cif.core.findText(text, from, sensitivity), expected);
    cif.core.setTextSnapshotEnabled(false);
    QCOMPARE(cif.core.findText(text, from, sensitivity), expected);
}

KESTROW_TEST(CifCoreBlocksTest)
#include "cifcoreblockstest.moc"
