/*
 * Checks what getCifData returns for one item: the value, the name it was found under, the HTML
 * link and the loop and dictionary data that go with it. Most tests build a small CIF in a
 * CoreFixture and query its text; the link tests also fill core.datablocks by hand, and the last
 * two switch the core to a cif model. Of the three closing number arguments, the first chooses a
 * joined loop (1) or a table (0), and the second turns the dictionary check off (1) or on (0).
 */
#include "corefixture.h"

#include "dialogs/dicform.h"
#include "reader/cif.h"
#include "testrunner.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Builds the expected link, so link("a", "_x_y", "1") gives <A href="a _x_y">1</A>. Nothing is
// escaped here: callers pass text that is already HTML. The three-argument arg() replaces all
// markers in one pass, so a percent marker inside a value is left alone.
QString link(const QString &blockId, const QString &name, const QString &shown)
{
    return QStringLiteral("<A href=\"%1 %2\">%3</A>").arg(blockId, name, shown);
}

// Sets the links directly, without running getBlockLinkData, so that a lookup can be tested on
// link lists chosen by the row. Parents go into linkListB and parts into linkListC.
Cifblock linkedBlock(const QString &name, const QStringList &parents, const QStringList &parts)
{
    Cifblock block;
    block.name = name;
    block.powderLink = true;
    block.linkListB = parents;
    block.linkListC = parts;
    return block;
}

} // namespace

// Lets QVariant carry the QList<Cifblock> column of linkedBlocks_data. It must stand outside the
// unnamed namespace and ahead of the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Cifblock)

class CifCoreGetDataTest : public QObject
{
    Q_OBJECT

private slots:
    void alternatives_data();
    void alternatives();
    void formattedLink();
    void valueAsReadIsEscaped();
    void blockIdInLink();
    void dataNameInLink();
    void loopJoinedOrTable();
    void linkedBlocks_data();
    void linkedBlocks();
    void dictionaryCheck();
    void readerModel();
    void readerModelValues();
};

// The rows ask for _x_main with up to two alternative names. A real value wins over a null one:
// with "_x_main ?" and "_x_two 7" the answer is 7 under _x_two. If only a null is found, the
// answer is ? under the name that held it. If nothing is found, it is NOT FOUND under the name
// first asked for.
void CifCoreGetDataTest::alternatives_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("alt1");
    QTest::addColumn<QString>("alt2");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("dataname");

    // A "." in the CIF comes back as "?", so both null marks look the same to the caller.
    QTest::newRow("null value") << QStringList{"_x_main ."} << ""
                                << ""
                                << "?"
                                << "_x_main";
    QTest::newRow("first alternative") << QStringList{"_x_one 5"} << "_x_one"
                                       << ""
                                       << "5"
                                       << "_x_one";
    QTest::newRow("null under the name, value under the second alternative")
        << QStringList{"_x_main ?", "_x_two 7"} << "_x_one"
        << "_x_two"
        << "7"
        << "_x_two";
    QTest::newRow("null under the first alternative only") << QStringList{"_x_one ?"} << "_x_one"
                                                           << "_x_two"
                                                           << "?"
                                                           << "_x_one";
    QTest::newRow("nothing anywhere") << QStringList{"_x_other 1"} << "_x_one"
                                      << "_x_two"
                                      << "NOT FOUND"
                                      << "_x_main";
    // An empty first alternative is passed over and does not end the search before the second.
    QTest::newRow("empty first alternative") << QStringList{"_x_two 8"} << ""
                                             << "_x_two"
                                             << "8"
                                             << "_x_two";
}

void CifCoreGetDataTest::alternatives()
{
    QFETCH(QStringList, items);
    QFETCH(QString, alt1);
    QFETCH(QString, alt2);
    QFETCH(QString, value);
    QFETCH(QString, dataname);
    CoreFixture cif(QStringLiteral("data_a\n") + items.join(QLatin1Char('\n')));
    const CifDataItem item = cif.core.getCifData(QStringLiteral("a"), QStringLiteral("_x_main"), alt1, alt2, 1, 1, 1);
    QCOMPARE(item.value, value);
    QCOMPARE(item.dataname, dataname);
    QCOMPARE(item.blockName, QStringLiteral("a"));
    if (cif.core.nullvalue(value)) {
        // The row with _x_one ? and the absent _x_two gets here: its value and name come from
        // _x_one, while the positions come from the lookup of _x_two that failed after it. The
        // "null value" row is kept out by its empty alt2.
        QCOMPARE(item.html, link("a", dataname, "?"));
        // What the failed lookups left: nothing found last, so no positions.
        if (!alt2.isEmpty() && !items.join(' ').contains(alt2)) {
            QCOMPARE(item.namePosition, 0);
            QCOMPARE(item.delimiter, QString());
        }
    }
}

void CifCoreGetDataTest::formattedLink()
{
    CoreFixture cif(QStringList{"data_a", "_cell_length_a 10.1234(5)"});
    const CifDataItem item = cif.core.getCifData("a", "_cell_length_a", "", "", 1, 1, 1);
    QCOMPARE(item.value, QStringLiteral("10.1234(5)"));
    // The expected text comes from StandardFormatting itself, so this proves that the formatted
    // value reaches the link and not what the formatting looks like. The value field keeps the
    // text as read, with its (5).
    QCOMPARE(item.html, link("a", "_cell_length_a", cif.core.StandardFormatting("_cell_length_a", "10.1234(5)")));
    QCOMPARE(item.namePosition, cif.lineStart(1));
}

void CifCoreGetDataTest::valueAsReadIsEscaped()
{
    // Geometry items are not formatted: the value as read goes into the
    // link, and it is CIF text, not HTML.
    CoreFixture cif(QStringList{"data_a", "_geom_bond_publ_flag 'a<script>&'"});
    const CifDataItem item = cif.core.getCifData("a", "_geom_bond_publ_flag", "", "", 1, 1, 1);
    QCOMPARE(item.value, QStringLiteral("a<script>&"));
    QCOMPARE(item.html, link("a", "_geom_bond_publ_flag", "a&lt;script&gt;&amp;"));
}

void CifCoreGetDataTest::blockIdInLink()
{
    CoreFixture cif(QStringList{"data_x\"y<z", "_geom_bond_publ_flag yes"});
    const CifDataItem item = cif.core.getCifData("x\"y<z", "_geom_bond_publ_flag", "", "", 1, 1, 1);
    // Block ids are escaped with numeric references, &#34; and &#60;, whereas data names and
    // values get named ones such as &quot; and &lt;. The lookup itself takes the raw id.
    QCOMPARE(item.html, link("x&#34;y&#60;z", "_geom_bond_publ_flag", "yes"));
}

void CifCoreGetDataTest::dataNameInLink()
{
    CoreFixture cif(QStringList{"data_a", "_x\"><b>y 1"});
    const CifDataItem item = cif.core.getCifData("a", "_x\"><b>y", "", "", 1, 1, 1);
    QCOMPARE(item.value, QStringLiteral("1"));
    QVERIFY2(item.html.startsWith(QStringLiteral("<A href=\"a _x&quot;&gt;&lt;b&gt;y\">")), qPrintable(item.html));
}

void CifCoreGetDataTest::loopJoinedOrTable()
{
    CoreFixture cif(
        QStringList{"data_a", "loop_", "_geom_bond_atom_site_label_1", "_geom_bond_distance", "C1 1.5", "C2 1.6"});
    const CifDataItem joined = cif.core.getCifData("a", "_geom_bond_distance", "", "", 1, 1, 1);
    QVERIFY(joined.looped);
    QCOMPARE(joined.value, QStringLiteral("1.5, 1.6"));
    // loopList starts with the number of columns, then the column names, then the values row by
    // row. Two columns and two rows give 1 + 2 + 4 = 7 entries, and index 3 is the first value.
    QCOMPARE(joined.loopList.size(), 1 + 2 + 4);
    QCOMPARE(joined.loopList.at(3), QStringLiteral("C1"));
    const CifDataItem table = cif.core.getCifData("a", "_geom_bond_distance", "", "", 0, 1, 1);
    QCOMPARE(table.value, cif.core.listToTable(table.loopList, 0));
    QCOMPARE(table.html, link("a", "_geom_bond_distance", table.value));
}

void CifCoreGetDataTest::linkedBlocks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Cifblock>>("blocks");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("html");

    const QString parts = "data_a\n_x_y 1\ndata_p1\n_geom_bond_publ_flag 1\ndata_p2\n_geom_bond_publ_flag 2\n";
    // With several parts the link lists all of them, separated by "; ", but the value is that of
    // the last part, here 2.
    QTest::newRow("parts joined") << parts << QList<Cifblock>{linkedBlock("a", {}, {"p1", "p2"})} << "2"
                                  << link("p1", "_geom_bond_publ_flag", "1") + "; " +
                                         link("p2", "_geom_bond_publ_flag", "2");
    // The value follows the last part even when that part lacks the item, so it is NOT FOUND
    // although p1 has a 1. The link keeps just the part that has the item.
    QTest::newRow("last part lacks the item") << "data_a\n_x_y 1\ndata_p1\n_geom_bond_publ_flag 1\ndata_p2\n_x_z 2\n"
                                              << QList<Cifblock>{linkedBlock("a", {}, {"p1", "p2"})} << "NOT FOUND"
                                              << link("p1", "_geom_bond_publ_flag", "1");
    // The mid(14) drops "data_a" and "_x_y 1" with their line ends, 7 characters each, so block a
    // is not defined twice. The null in q1 sends the search on to q2, and the parents are asked
    // before the part: the answer is 3 and not the 1 of p1.
    QTest::newRow("second parent")
        << "data_a\n_x_y 1\ndata_q1\n_geom_bond_publ_flag ?\ndata_q2\n_geom_bond_publ_flag 3\n" + parts.mid(14)
        << QList<Cifblock>{linkedBlock("a", {"q1", "q2"}, {"p1"})} << "3" << link("q2", "_geom_bond_publ_flag", "3");
    // Without links for block a the search stays in that block. The value then says NOT FOUND
    // while the link shows a ? and still points to a.
    QTest::newRow("links not followed") << parts << QList<Cifblock>{Cifblock()} << "NOT FOUND"
                                        << link("a", "_geom_bond_publ_flag", "?");
    QTest::newRow("no block list") << parts << QList<Cifblock>{} << "NOT FOUND"
                                   << link("a", "_geom_bond_publ_flag", "?");
}

void CifCoreGetDataTest::linkedBlocks()
{
    QFETCH(QString, text);
    QFETCH(QList<Cifblock>, blocks);
    QFETCH(QString, value);
    QFETCH(QString, html);
    CoreFixture cif(text);
    // The lookup takes its links from this list, so it has to be set before getCifData is called.
    cif.core.datablocks = blocks;
    const CifDataItem item = cif.core.getCifData("a", "_geom_bond_publ_flag", "", "", 1, 1, 1);
    QCOMPARE(item.value, value);
    QCOMPARE(item.html, html);
}

void CifCoreGetDataTest::dictionaryCheck()
{
    CoreFixture cif(QStringList{"data_a", "_x_y 1"});
    CifDataItem item = cif.core.getCifData("a", "_x_y", "", "", 1, 0, 1);
    QVERIFY(item.dicData.foundName.isEmpty()); // no dictionary loaded: no check

    QTemporaryDir dir;
    QFile file(dir.filePath("cif_test.dic"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("data_test\nsave_x\n_category.id x\nsave_\nsave__x.y\nsave_\n");
    // The data must be on disk before the dictionary browser opens the same path, and closing
    // flushes what is still buffered.
    file.close();
    dicForm browser(&cif.owner, file.fileName());
    // The core holds a plain pointer to this local object, so lookups with the check turned on
    // belong inside this function.
    cif.core.dicForms.append(&browser);
    item = cif.core.getCifData("a", "_x_y", "", "", 1, 0, 1);
    // The dictionary names only the category frame _x: the check hands that
    // answer on and reports it.
    QCOMPARE(item.dicData.dataName, QStringLiteral("_x_y"));
    QCOMPARE(item.dicData.foundName, QStringLiteral("_x"));
    QVERIFY(cif.log().contains(QStringLiteral("Dictionary item _x found, but not _x_y")));
    // With the check turned off the dictionary data stays empty, even though a dictionary is now
    // loaded.
    item = cif.core.getCifData("a", "_x_y", "", "", 1, 1, 1);
    QVERIFY(item.dicData.dataName.isEmpty());

    // An item the CIF does not have is no finding about the CIF: the
    // preprint asks for many such items.
    const QString before = cif.log();
    // Two absent items are tried: _x_z would fall into the dictionary's category _x, _w_absent
    // would not. Neither may add to the log.
    item = cif.core.getCifData("a", "_x_z", "", "", 1, 0, 1);
    QCOMPARE(item.value, QStringLiteral("NOT FOUND"));
    item = cif.core.getCifData("a", "_w_absent", "", "", 1, 0, 1);
    QCOMPARE(cif.log(), before);
}

void CifCoreGetDataTest::readerModel()
{
    CoreFixture pane(QStringList{"data_text", "_x_y 1"});
    cif model;
    model.blocks.append(zCifBlock(QStringLiteral("data_s\"1"), 1));
    model.blocks.append(zCifBlock(QStringLiteral("save_frame"), 2));
    model.blocks.append(zCifBlock(QStringLiteral("data_p"), 3));
    model.blocks[0].kind = QStringLiteral("STRUCTURE");
    model.blocks[2].powder = true;
    model.blocks[2].chargeDensity = true;
    model.blocks[2].modulated = true;
    // The pointers are taken after the last append, because a growing list may move its blocks and
    // leave earlier pointers dangling.
    for (zCifBlock &block : model.blocks)
        model.blockPointers.append(&block);
    pane.core.cifObject = &model;
    pane.core.useCifObject = true;

    const QList<Cifblock> blocks = pane.core.getDatablocks();
    // The save_ block is left out, so the model's third block appears at index 1. The name stays
    // raw, and htmlId carries the escaped form.
    QCOMPARE(blocks.size(), 2);
    QCOMPARE(blocks.at(0).name, QStringLiteral("s\"1"));
    QCOMPARE(blocks.at(0).htmlId, QStringLiteral("s&#34;1"));
    QVERIFY(blocks.at(0).structure);
    QCOMPARE(blocks.at(0).startPos, 0);
    QCOMPARE(blocks.at(1).name, QStringLiteral("p"));
    QVERIFY(blocks.at(1).powder && blocks.at(1).density && blocks.at(1).modulated && !blocks.at(1).structure);

    // The text of the pane is not read on this path.
    QCOMPARE(pane.core.getCifData("text", "_x_y", "", "", 1, 1, 1).value, QStringLiteral("NOT FOUND"));
}

void CifCoreGetDataTest::readerModelValues()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("batch.cif");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The value of _t uses CIF line folding: the backslash after the opening semicolon turns it
    // on, and the one after "fold" joins that line to "ed", which gives "folded".
    file.write("data_a\n_x_y 1.5\n_x_null ?\n_t\n;\\\nfold\\\ned\n;\nloop_ _l_a _l_b 1 'x y' 3 4\n"
               "data_b\n_only_b yes\n");
    file.close();
    cif model;
    QVERIFY(model.loadCif(path, 0, true));
    CoreFixture pane(QStringList{"data_text", "_x_y 1"});
    pane.core.cifObject = &model;
    pane.core.useCifObject = true;

    // The fallback from a null to an alternative name works on the model as it does on text:
    // _x_null holds ?, so _x_y answers with 1.5.
    CifDataItem item = pane.core.getCifData("a", "_x_null", "_x_y", "", 1, 1, 1);
    QCOMPARE(item.value, QStringLiteral("1.5"));
    QCOMPARE(item.dataname, QStringLiteral("_x_y"));
    QCOMPARE(item.html, link("a", "_x_y", pane.core.StandardFormatting("_x_y", "1.5")));
    QCOMPARE(pane.core.getCifData("a", "_t", "", "", 1, 1, 1).value, QStringLiteral("folded"));
    QCOMPARE(pane.core.getCifData("a", "_x_null", "", "", 1, 1, 1).value, QStringLiteral("?"));

    // Data names match in any case, and the answer carries the name as the CIF spells it.
    item = pane.core.getCifData("a", "_L_B", "", "", 1, 1, 1);
    QVERIFY(item.looped);
    QCOMPARE(item.dataname, QStringLiteral("_l_b"));
    QCOMPARE(item.value, QStringLiteral("x y, 4"));
    QCOMPARE(item.loopList, (QStringList{"2", "_l_a", "_l_b", "1", "x y", "3", "4"}));

    // With BRELK as the block name the lookup finds an item that only block b has; with the name
    // of a real block, as in the next check, it stays within that block.
    QCOMPARE(pane.core.getCifData("BRELK", "_only_b", "", "", 1, 1, 1).value, QStringLiteral("yes"));
    QCOMPARE(pane.core.getCifData("a", "_only_b", "", "", 1, 1, 1).value, QStringLiteral("NOT FOUND"));
}

KESTROW_TEST(CifCoreGetDataTest)
#include "cifcoregetdatatest.moc"
