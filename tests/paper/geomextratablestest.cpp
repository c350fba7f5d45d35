/*
 * Checks the three ways in which free-form extra tables of a CIF become HTML. getExtraTable builds
 * one lettered table of one block, with links back to its items; getExtraTables builds the tables
 * of the whole document and can also hand them out one by one through a hash and a key list;
 * getExtraTablesHtmTagged builds the same set in divs whose ids are those keys. A key is the block
 * name, a space and the item stem with a small letter, as in "one _geom_extra_a". Most tests share
 * one fixture file with tables A and C in block one and a table A in block two.
 */
#include "geomfixture.h"

#include "reader/cif.h"

#include <QTemporaryDir>
#include <QTest>

namespace
{

// Body of table A after conversion, shared by the linked and the interactive form. The ampersand
// is already an entity here and the second row holds two empty cells, which are kept and not
// dropped.
const QString tableA = "<table><!-- hr2 --><tr bgcolor=\"#e6e6e6\"><td width=50%>R&amp;D</td><td width=50%>1.5</td>"
                       "</tr><tr bgcolor=\"#e6e6e6\"><td width=50%></td><td width=50%></td></tr><!-- hr2 --></table>";

} // namespace

class GeomExtraTablesTest : public QObject
{
    Q_OBJECT

private slots:
    void singleTable();
    void singleTableWithoutHeading();
    void allTables();
    void interactiveTables();
    void interactiveTablesFromReaderModel();
    void noExtraTables_data();
    void noExtraTables();
};

void GeomExtraTablesTest::singleTable()
{
    GeomFixture f(paperFixture("extratables.cif"));
    const QString html = f.geom.getExtraTable("one", "A", QString());
    // Heading, head note (shown as the item gives it), table, footnote; the
    // unpaired italic tag is kept and warned about.
    QVERIFY2(html.startsWith("<p><table><tr><td><A href=\"one _geom_extra_table_head_A\">Table of <i>interest</A>"
                             "</td></tr></table><table><tr><td><A href=\"one _geom_table_headnote_A\">?</A></td></tr>"
                             "</table><!-- xtables --><A href=\"one _geom_extra_tableA_col_1\"><table><!-- hr2 -->"),
             qPrintable(html));
    // The single table comes back as unconverted text, so the ampersand is still bare; the
    // builders for the whole document deliver it as an entity, as in tableA.
    QVERIFY(html.contains("<td width=50%>R&D</td>"));
    QVERIFY(html.endsWith("</A></td></tr></table></p>"));
    QVERIFY(html.contains("one _geom_table_footnote_A"));
    QVERIFY(f.log().contains("Warning: mismatched formatting tags in extra table heading"));
    QVERIFY(!f.log().contains("missing extra table heading"));
    // Block one has no table B, and the result is an empty string, not an empty frame with
    // placeholder links.
    QCOMPARE(f.geom.getExtraTable("one", "B", QString()), QString());
}

void GeomExtraTablesTest::singleTableWithoutHeading()
{
    GeomFixture f(paperFixture("extratables.cif"));
    const QString html = f.geom.getExtraTable("one", "C", QString());
    // A heading that is absent still gets its link, with a blank as the link text, so the item
    // keeps its place in the table. The same gap is reported in the log.
    QVERIFY2(html.startsWith("<p><table><tr><td><A href=\"one _geom_extra_table_head_C\"> </A></td></tr></table>"),
             qPrintable(html));
    // The loop is written with a small letter; the link names the table's letter.
    QVERIFY(html.contains("<A href=\"one _geom_extra_tableC_col_1\"><table><!-- hr1 -->"));
    QVERIFY(f.log().contains("Warning: missing extra table heading"));
}

void GeomExtraTablesTest::allTables()
{
    GeomFixture f(paperFixture("extratables.cif"));
    // The hash and the key list start with an entry of their own, which shows that getExtraTables
    // adds to what the caller passes and does not clear it.
    QHash<QString, QString> tables{{"kept", "as it was"}};
    QStringList keys{"earlier"};
    const QString html = f.geom.getExtraTables(QString(), &tables, &keys);
    // Keys are appended in document order, block by block, and use the small letter even though
    // the links inside the tables use the capital. The hash has no order of its own, so the key
    // list is what preserves the sequence.
    QCOMPARE(keys, QStringList({"earlier", "one _geom_extra_a", "one _geom_extra_c", "two _geom_extra_a"}));
    QCOMPARE(tables.size(), 4);
    QCOMPARE(tables.value("kept"), QString("as it was"));

    const QString a = tables.value("one _geom_extra_a");
    QCOMPARE(a, "<table><tr><td><!-- tnum --><A href=\"one _geom_extra_table_head_A\">Table of interest</A></td></tr>"
                "</table><!-- xtables --><A href=\"one _geom_extra_tableA_col_1\"><!-- xtable -->" +
                    tableA +
                    "</A><!-- xtfnote --><table><tr><td>Measured at 100<img height=12 "
                    "src=\"symbols/unitsp.png\">K.</td></tr></table><!-- endxtable -->");
    // Table C has no heading but does have a head note, so the note's table follows the blank
    // heading link. In contrast to the single form, this path logs nothing about the absent
    // heading.
    QVERIFY(tables.value("one _geom_extra_c")
                .startsWith("<table><tr ><td><!-- tnum --><A href=\"one _geom_extra_table_head_C\"> </A></td></tr>"
                            "</table><!-- xthnote --><table><tr><td>Head note C</td></tr></table>"));
    // The returned page is the stored tables joined in key order inside one paragraph, so the hash
    // entries and the page cannot drift apart unnoticed.
    QCOMPARE(html, "<p>" + a + tables.value("one _geom_extra_c") + tables.value("two _geom_extra_a") + "&nbsp;</p>");
    QVERIFY(!f.log().contains("missing extra table heading"));
    QVERIFY(f.log().contains("Warning: mismatched formatting tags in extra table heading"));

    // Either output may be null. The hash is filled without a key list, but the key list stays
    // empty when there is no hash to look the keys up in.
    QHash<QString, QString> only;
    QStringList untouched;
    f.geom.getExtraTables(QString(), &only, nullptr);
    QCOMPARE(only.size(), 3);
    f.geom.getExtraTables(QString(), nullptr, &untouched);
    QVERIFY(untouched.isEmpty());
}

void GeomExtraTablesTest::interactiveTables()
{
    GeomFixture f(paperFixture("extratables.cif"));
    const QString html = f.geom.getExtraTablesHtmTagged(QString());
    // The id of the wrapper is the key that getExtraTables would give the table. Table A has no
    // head note, yet the wrapper for one is still written, only empty.
    QVERIFY2(html.startsWith("<div class=\"tablewrapxtable\" id=\"one _geom_extra_a\"><div class=\"tableheadwrap\">"
                             "<p class=\"tablehead\"><!-- tnum -->Table of interest</p></div>"
                             "<!-- endtableheadwrapdiv --><div class=\"tableheadnotewrap\"></div>"
                             "<!-- endtableheadnotewrapdiv -->" +
                             tableA + "<div class=\"tablefootnotewrap\"><p class=\"tablefootnote\">Measured at 100"),
             qPrintable(html));
    // Here an absent heading leaves the paragraph empty, where the linked form needs a blank to
    // hang its link on.
    QVERIFY(html.contains("<div class=\"tablewrapxtable\" id=\"one _geom_extra_c\"><div class=\"tableheadwrap\">"
                          "<p class=\"tablehead\"><!-- tnum --></p></div><!-- endtableheadwrapdiv -->"
                          "<div class=\"tableheadnotewrap\"><p class=\"tableheadnote\">Head note C</p></div>"
                          "<!-- endtableheadnotewrapdiv -->"));
    QVERIFY(html.endsWith("<div class=\"tablefootnotewrap\"></div><!-- endtablefootnotewrapdiv --></div>"
                          "<!-- endtablewrapxtablediv -->"));
    QCOMPARE(html.count("class=\"tablewrapxtable\""), 3);
    // The wrappers must reach the page as markup; an escaped div would mean they had been put
    // through the text conversion together with the cell contents.
    QVERIFY(!html.contains("&lt;div"));
}

// While the reader model is in use the tables come from it, not from the
// pane's text.
void GeomExtraTablesTest::interactiveTablesFromReaderModel()
{
    const QString text = paperFixture("extratables.cif");
    GeomFixture f(text);
    QTemporaryDir dir;
    QFile file(dir.filePath("x.cif"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Only the file loses the column name of table C, while the pane keeps it. The absence of "one
    // _geom_extra_c" at the end is therefore proof that the pane's text was not used.
    file.write(QString(text).replace("_geom_extra_tablec_col_1", "_other_col_1").toUtf8());
    // Closing flushes the written text to disk, which has to happen before the model opens the
    // file by name.
    file.close();
    // The geometry layer is given the address of this local object, so it has to stay alive
    // through the calls below.
    cif model;
    QVERIFY(model.loadCif(file.fileName(), -1, true));
    f.geom.cifObject = &model;
    f.geom.useCifObject = true;
    // The fixture filled the block list in its constructor, before the switch to the model, so it
    // is fetched again here.
    f.geom.datablocks = f.geom.getDatablocks();
    const QString html = f.geom.getExtraTablesHtmTagged(QString());
    QVERIFY2(html.contains("id=\"one _geom_extra_a\"") && html.contains("id=\"two _geom_extra_a\""), qPrintable(html));
    QVERIFY(html.contains("<p class=\"tablehead\"><!-- tnum -->Second block</p>"));
    QVERIFY(!html.contains("_geom_extra_c"));
}

void GeomExtraTablesTest::noExtraTables_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("interactive");
    // The two rows differ only for the interactive form. If the text never mentions an extra
    // table, it returns the blank paragraph; if the name occurs but only in a comment, it returns
    // an empty string. getExtraTables gives the blank paragraph for both.
    QTest::newRow("never named") << "data_a\n_cell_length_a 5\n"
                                 << "<p>&nbsp;</p>";
    QTest::newRow("named in a comment only") << "data_a\n# _geom_extra_tableA_col_1\n_cell_length_a 5\n"
                                             << "";
}

void GeomExtraTablesTest::noExtraTables()
{
    QFETCH(QString, text);
    QFETCH(QString, interactive);
    GeomFixture f(text);
    QHash<QString, QString> tables{{"kept", "x"}};
    QStringList keys{"kept"};
    QCOMPARE(f.geom.getExtraTables(QString(), &tables, &keys), QString("<p>&nbsp;</p>"));
    QCOMPARE(f.geom.getExtraTablesHtmTagged(QString()), interactive);
    QCOMPARE(tables.size(), 1);
    QCOMPARE(keys, QStringList{"kept"});
}

KESTROW_TEST(GeomExtraTablesTest)
#include "geomextratablestest.moc"
