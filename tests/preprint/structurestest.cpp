#include "preprintfixture.h"

#include <QRegularExpression>
#include <QTest>

namespace
{

QString twoBlocks(const QString &extra = QString())
{
    return ownFixtureText(QStringLiteral("preprint/twoblocks.cif")) + extra;
}

// Ids for the two structure blocks and the publication block, so that a
// table order can name them.
QString withIds(const QString &text)
{
    QString cif = text;
    cif.replace(QLatin1String("data_global\n"), QLatin1String("data_global\n_kestrow_datablock.id idg\n"));
    cif.replace(QLatin1String("data_I\n"), QLatin1String("data_I\n_kestrow_datablock.id id1\n"));
    cif.replace(QLatin1String("data_II\n"), QLatin1String("data_II\n_kestrow_datablock.id id2\n"));
    return cif;
}

// The table-order loop of rows "block-id item-name"; an item name is a
// quoted value, as the program writes it.
QString order(const QStringList &rows)
{
    QString loop = QStringLiteral("\nloop_\n_kestrow_info_tables.block_id\n_kestrow_info_tables.reference_item\n");
    for (const QString &row : rows)
        loop += row.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" '") + row.section(QLatin1Char(' '), 1) +
                QStringLiteral("'\n");
    return loop;
}

// The numbers of the hidden table labels, in text order.
QStringList tableNumbers(const QString &html)
{
    QStringList numbers;
    QRegularExpression label(QStringLiteral("<!-- <span class=\"tablenum\"><b>Table (\\d+)</b></span><br> -->"));
    for (auto match = label.globalMatch(html); match.hasNext();)
        numbers << match.next().captured(1);
    return numbers;
}

const QString extraTable = QStringLiteral("loop_\n_geom_extra_table%1_col_1\n_geom_extra_table%1_col_2\nx y\n"
                                          "_geom_extra_table_head_%1 'Extra %1'\n");

} // namespace

class StructuresTest : public QObject
{
    Q_OBJECT

private slots:
    void defaultOrder();
    void recordedOrder();
    void tableNamedTwice();
    void supplementMode();
    void noStructureBlocks();
    void extraTables();
    void blockNameIsText();
    void authorsCase();
};

// Without a recorded order: the comparison table, then per structure block
// its geometry and hydrogen-bond tables; every block gets its division and
// contents entries, and the labels count up in text order.
void StructuresTest::defaultOrder()
{
    PreprintFixture f(twoBlocks());
    const QString html = f.layer.getPreprintHtmlStructures(QStringLiteral("Vexa"), QString(), QStringLiteral("paper"));
    QVERIFY(html.contains(QStringLiteral("<div class=\"datablock1\">")));
    QVERIFY(html.contains(QStringLiteral("<div class=\"datablock2\">")));
    QVERIFY(html.indexOf(QStringLiteral("<div class=\"datablock2\">")) < html.indexOf(QStringLiteral("datablock999")));
    const QString numbered = html.mid(html.indexOf(QStringLiteral("<div class=\"datablock999\">")));
    QVERIFY(numbered.indexOf(QStringLiteral("tableheadingtextx\">Experimental details")) <
            numbered.indexOf(QStringLiteral("tablewrapgeomshort")));
    const QStringList numbers = tableNumbers(html);
    QVERIFY(!numbers.isEmpty());
    for (int i = 0; i < numbers.size(); ++i)
        QCOMPARE(numbers.at(i), QString::number(i + 1));
    QVERIFY(!html.contains(QStringLiteral("<!-- tnum -->")));
    QCOMPARE(f.layer.contentsList.count(QStringLiteral("</ul></li>")), 2);
    QVERIFY(f.layer.contentsList.contains(
        QStringLiteral("<li><a title=\"Crystal data\" href=\"#crystaldata2\">Crystal data</a></li>")));
    // Two structure blocks: the headings name the block.
    QVERIFY(html.contains(QStringLiteral("<a name=\"chemicalname1\"></a>(I) <span class=\"toplink\">")));
}

// The recorded order decides the places of the numbered tables, and the
// numbers run left to right in that order.
void StructuresTest::recordedOrder()
{
    PreprintFixture f(withIds(twoBlocks(order({QStringLiteral("id2 _geom_bond_atom_site_label_1"),
                                               QStringLiteral("idg _kestrow_info_datablock.publ_exptl"),
                                               QStringLiteral("id1 _geom_hbond_atom_site_label_D")}))));
    const QString html = f.layer.getPreprintHtmlStructures(QStringLiteral("Vexa"), QString(), QStringLiteral("paper"));
    const QString numbered = html.mid(html.indexOf(QStringLiteral("<div class=\"datablock999\">")));
    const int geometry = numbered.indexOf(QStringLiteral("tablewrapgeomshort"));
    const int exptl = numbered.indexOf(QStringLiteral("tableheadingtextx"));
    const int hbonds = numbered.indexOf(QStringLiteral("tablewraphbondsshort"));
    QVERIFY(geometry >= 0 && exptl > geometry && hbonds > exptl);
    const QStringList numbers = tableNumbers(numbered);
    QCOMPARE(numbers, QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    QVERIFY(numbered.indexOf(QStringLiteral("Table 1")) < geometry + 400);
    QVERIFY(numbered.indexOf(QStringLiteral("Table 2")) > geometry && numbered.indexOf(QStringLiteral("Table 2")) < hbonds);
}

// A table that the order names twice stands once, with one number.
void StructuresTest::tableNamedTwice()
{
    PreprintFixture f(withIds(twoBlocks(order({QStringLiteral("idg _kestrow_info_datablock.publ_exptl"),
                                               QStringLiteral("id1 _geom_bond_atom_site_label_1"),
                                               QStringLiteral("id1 _GEOM_BOND_atom_site_label_1"),
                                               QStringLiteral("idg _kestrow_info_datablock.publ_exptl")}))));
    const QString html = f.layer.getPreprintHtmlStructures(QStringLiteral("Vexa"), QString(), QStringLiteral("paper"));
    const QString numbered = html.mid(html.indexOf(QStringLiteral("<div class=\"datablock999\">")));
    QCOMPARE(numbered.count(QStringLiteral("tableheadingtextx")), 1);
    QCOMPARE(numbered.count(QStringLiteral("<div class=\"tablewrapgeomshort\">")), 1);
    QCOMPARE(tableNumbers(numbered).size(), 2);
}

// The supporting-information mode: long tables and special details only.
void StructuresTest::supplementMode()
{
    PreprintFixture f(twoBlocks());
    const QString html = f.layer.getPreprintHtmlStructures(QStringLiteral("C--"), QString(), QStringLiteral("paper"));
    QVERIFY(html.contains(QStringLiteral("tablewrapcrystaldatalong")));
    QVERIFY(!html.contains(QStringLiteral("tablewrapcrystaldatashort")));
    QVERIFY(!html.contains(QStringLiteral("tableheadingtextx")));
    QVERIFY(!html.contains(QStringLiteral("tablewrapgeomshort")));
}

void StructuresTest::noStructureBlocks()
{
    PreprintFixture f(QStringLiteral("data_global\n_publ_section_title 'A title'\n"));
    QCOMPARE(f.layer.getPreprintHtmlStructures(QStringLiteral("Vexa"), QString(), QStringLiteral("paper")),
             QStringLiteral("<div class=\"datablock999\">\n</div><!-- enddatablockdiv -->&nbsp;"));
    QVERIFY(f.layer.contentsList.isEmpty());
}

// Extra tables: in the default order among the numbered tables; an order
// that names only B leaves A to the remaining tables with their own entry.
void StructuresTest::extraTables()
{
    const QString tables = extraTable.arg(QLatin1Char('A')) + extraTable.arg(QLatin1Char('B'));
    PreprintFixture all(twoBlocks(tables));
    QString html = all.layer.getPreprintHtmlStructures(QStringLiteral("Vexa"), QString(), QStringLiteral("paper"));
    QCOMPARE(html.count(QStringLiteral("<div class=\"tablewrapxtabletrov\"><!-- not_e -->")), 2);
    QVERIFY(html.endsWith(QStringLiteral("</div><!-- enddatablockdiv -->&nbsp;")));

    PreprintFixture one(withIds(twoBlocks(tables + order({QStringLiteral("id2 _geom_extra_tableB")}))));
    html = one.layer.getPreprintHtmlStructures(QStringLiteral("Vexa"), QString(), QStringLiteral("paper"));
    QCOMPARE(html.count(QStringLiteral("<div class=\"tablewrapxtabletrov\">")), 1);
    QVERIFY(!html.contains(QStringLiteral("<!-- not_e -->")));
    const int remaining = html.indexOf(QStringLiteral("<a name=\"extratables\"></a>"));
    QVERIFY(remaining > html.indexOf(QStringLiteral("datablock999")));
    QVERIFY(html.indexOf(QStringLiteral("Extra A"), remaining) > remaining);
    QVERIFY(one.layer.contentsList.contains(
        QStringLiteral("<li class=\"lixtable\"><a title=\"Extra tables\" href=\"#extratables\">Extra tables</a></li>")));
    QCOMPARE(tableNumbers(html.mid(remaining)).size(), 1);
}

// A block name is CIF text: it reaches headings, contents and the numbered
// tables' headings escaped.
void StructuresTest::blockNameIsText()
{
    PreprintFixture f(twoBlocks().replace(QLatin1String("data_II\n"), QLatin1String("data_<q>x\n")));
    const QString html = f.layer.getPreprintHtmlStructures(QStringLiteral("Vexa"), QString(), QStringLiteral("paper"));
    QVERIFY(html.contains(QStringLiteral("<a name=\"chemicalname2\"></a>(&lt;q&gt;x) <span")));
    QVERIFY(f.layer.contentsList.join(QString()).contains(QStringLiteral("<li><a title=\"(&lt;q&gt;x)\"")));
    QVERIFY2(html.contains(QStringLiteral("for (&lt;q&gt;x)")), qPrintable(html));
    QVERIFY(!html.contains(QStringLiteral("<q>")));
    QVERIFY(!html.contains(QStringLiteral("<!-- for ")));
}

// The experimental tables keep the author's case of a value's first
// letter, and the formatting switch is back as it was afterwards.
void StructuresTest::authorsCase()
{
    PreprintFixture f(twoBlocks().replace(QLatin1String("data_I\n"),
                                          QLatin1String("data_I\n_exptl_crystal_colour colourless\n")));
    QVERIFY(!f.layer.modeCPlus);
    const QString html = f.layer.getPreprintHtmlStructures(QStringLiteral("Vexa"), QString(), QStringLiteral("paper"));
    QVERIFY2(html.contains(QStringLiteral("colourless")), qPrintable(html));
    QVERIFY(!html.contains(QStringLiteral("Colourless")));
    QVERIFY(!f.layer.modeCPlus);
}

KESTROW_TEST(StructuresTest)
#include "structurestest.moc"
