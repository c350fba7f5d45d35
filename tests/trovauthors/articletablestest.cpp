/*
 * Feeds short runs of class and text pairs through trovArticleTables and compares the article and
 * preview markup that comes out, then tests two passes of trovArticleNotes on plain strings. The
 * table tests, except previewFootnotes, go through gather, which closes, takes and finishes in a
 * fixed order. The trovHtmlDoc handed in supplies table bodies and cell footnotes, so its lists
 * are filled before gathering starts. One test also gives the finished tables to onsgmls, to be
 * parsed as an article.
 */
#include "testjob.h"
#include "testrunner.h"
#include "trovauthors/trovarticletables.h"
#include "trovauthors/trovhtmldoc.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QFile>
#include <QTest>

namespace {

using Element = QPair<QString, QString>; // class, text after normalising

// Runs the elements through the table steps as the article pass does.
trovArticleTables gather(trovHtmlDoc &doc, const QList<Element> &elements, const QString &journalCode = QString())
{
    trovArticleTables tables(doc);
    for (const Element &element : elements) {
        // Closing comes before taking, so a paragraph outside the table ends the open one before
        // its own text is looked at.
        tables.closeUnlessTablePart(element.first);
        // The same text goes in as second and third argument, so these tests do not tell the two
        // apart.
        tables.take(element.first, element.second, element.second, journalCode);
    }
    // The last table has no following element to close it; this call does, so a run may end on a
    // caption or a body.
    tables.finish();
    return tables;
}

// What onsgmls says about a body of article markup; "-" when it cannot be
// written, how onsgmls ended when that was not by its own exit.
QString parseErrors(const QString &body)
{
    // The folder deletes itself when it goes out of scope, so it has to live until the parser has
    // read the file.
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("tables.sgml")));
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("-");
    // The doctype names bdy as the document element, so the caller has to wrap its tables in one.
    file.write("<!DOCTYPE bdy PUBLIC \"-//Vexa//DTD Vexa article dtd V1.1//EN\">" + body.toUtf8());
    // Closing flushes the buffer; otherwise onsgmls could read a file that is empty or cut short.
    file.close();
    QProcess parser;
    // With -s onsgmls leaves out the parsed document and gives messages alone; -c names the
    // catalog that leads from the public identifier to the DTD. The catalog is looked up beside
    // the test binary, so the working directory does not matter.
    const jobStatus status =
        testJob::run(parser, QStringLiteral("onsgmls"),
                     {QStringLiteral("-s"), QStringLiteral("-c"),
                      QCoreApplication::applicationDirPath() + QStringLiteral("/sgml/catalog"), file.fileName()});
    // With an empty note the result is what onsgmls wrote to standard error, so a body without
    // errors gives an empty string. A note gives text that fails the caller's comparison with the
    // empty string.
    return status.note.isEmpty() ? QString::fromLocal8Bit(parser.readAllStandardError())
                                 : QStringLiteral("onsgmls ") + status.note;
}

// Stops inside the id attribute, so an expectation goes on with the table's number and the closing
// quote.
const QString wrapStart = "<table frame=\"topbot\" colsep=\"0\" rowsep=\"0\" pgwide=\"0\" id=\"table";

} // namespace

// The tables of the helper's article and the passes over its notes and ids.
class ArticleTablesTest : public QObject
{
    Q_OBJECT

private slots:
    // A leading label is cut off whatever its number: the captions labelled Table 2 and TABLE 3
    // both end up in a table with the id table1, because ids count the tables gathered.
    void caption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("article");
        QTest::newRow("plain label") << "Table 2 Selected angles" << "<tbcaption>Selected angles</tbcaption>";
        QTest::newRow("label in capitals") << "TABLE 3   Torsions" << "<tbcaption>Torsions</tbcaption>";
        QTest::newRow("bold label") << "<b>Table 1</b> Bond lengths" << "<tbcaption>Bond lengths</tbcaption>";
        QTest::newRow("doubled bold label") << "<b>Table 1 Table 1</b> Bonds" << "<tbcaption>Bonds</tbcaption>";
        // With a stop inside the bold nothing is cut, neither the label nor its tags.
        QTest::newRow("bold label with stop kept")
            << "<b>Table 1.</b> Bond lengths" << "<tbcaption><b>Table 1.</b> Bond lengths</tbcaption>";
        QTest::newRow("stop after plain label stays") << "Table 1. Angles" << "<tbcaption>. Angles</tbcaption>";
        // The reference stays in the caption as sup, while the note moves behind it into tbheadn,
        // led by a paragraph with the same number. The closing fn comment lands after tbheadn.
        QTest::newRow("footnote becomes head-note")
            << "Data<span class=\"fnr\" id=\"fn2\" >2</span><div class=\"fn\" id=\"fn2\" ><p>At 100 K.</p></div><!-- fn -->"
            << "<tbcaption>Data<sup>2</sup></tbcaption><tbheadn><p>2</p><p>At 100 K.</p></tbheadn><!-- fn -->";
    }
    void caption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, article);
        trovHtmlDoc doc;
        const trovArticleTables tables = gather(doc, {{"Vexatablecaption", caption}});
        QCOMPARE(tables.tableSgmlList, QStringList(wrapStart + "1\">" + article + "</table>"));
        // The preview shows the caption as the paper has it.
        QCOMPARE(tables.tableHtmlList, QStringList("<div class=\"tbcaption\" ><p>" + caption + "</p></div>"));
    }

    // Caption, head-note, body, footnote, then a paragraph that ends the table.
    void tableRunInBothForms()
    {
        trovHtmlDoc doc;
        doc.tableList << "<table><tr><td>1</td></tr></table>";
        // The expected body comes from the converter itself, so this test fixes where the body
        // goes and not how its cells are written.
        const QString group = doc.htmTableToSgml(doc.tableList.at(0), QString());
        // A note's place decides what it becomes, not its style name: Vexatablefootnote before
        // TABLE1 goes into tbheadn, Vexatableheadnote after it into tfn. MsoNormal then closes
        // table 1, so the late Vexatabletext opens table 2, where it is a head-note because no
        // body has come yet.
        const trovArticleTables tables = gather(
            doc, {{"Vexatablecaption", "Table 1 Bonds"},
                  {"Vexatablefootnote", "Head<span class=\"fnr\" id=\"fn1\" >1</span>"
                                        "<div class=\"fn\" id=\"fn1\" ><p>Note.</p></div><!-- fn -->"},
                  {"Vexatableplaceholder", "TABLE1"},
                  {"Vexatableheadnote", "Foot"},
                  {"MsoNormal", "After"},
                  {"Vexatabletext", "Orphan"}});
        QCOMPARE(tables.tableSgmlList,
                 QStringList({wrapStart + "1\"><tbcaption>Bonds</tbcaption><tbheadn><p>Head</p><p>Note.</p>"
                                          "<!-- fn --></tbheadn>" + group + "<tfn><p>Foot</p></tfn></table>",
                              wrapStart + "2\"><tbcaption>MISSING CAPTION</tbcaption><tbheadn><p>Orphan</p>"
                                          "</tbheadn></table>"}));
        QCOMPARE(tables.tableHtmlList.at(0),
                 QString("<div class=\"tbcaption\" ><p>Table 1 Bonds</p></div><div class=\"tbheadn\" ><p>Head"
                         "<span class=\"fnr\" id=\"fn1\" >1</span><div class=\"fn\" id=\"fn1\" ><p>Note.</p></div>"
                         "<!-- fn --></p></div><div class=\"tbody\"><table><tr><td>1</td></tr></table></div>"
                         "<div class=\"tfn\" ><p>Foot</p></div>"));
        // After finish the text is held in the lists alone; nothing stays in these strings that
        // could run into a later table.
        QVERIFY(tables.tableHtml.isEmpty());
        QVERIFY(tables.tableSgml.isEmpty());
    }

    // A note's footnote stays a paragraph of its own in the article, also
    // where its text was not written in paragraphs.
    void noteFootnoteApart_data()
    {
        QTest::addColumn<QString>("footnote");
        QTest::addColumn<QString>("article");
        QTest::newRow("in a paragraph") << "<p>Bifurcated.</p>" << "<p>Head</p><p>Bifurcated.</p>";
        QTest::newRow("bare text") << "Bifurcated." << "<p>Head</p><p>Bifurcated.</p>";
        // Just the text before the first p is wrapped; the paragraph after it keeps its own tags,
        // so no p ends up inside another.
        QTest::newRow("bare text before a paragraph")
            << "Bifurcated.<p>At 100 K.</p>" << "<p>Head</p><p>Bifurcated.</p><p>At 100 K.</p>";
    }
    void noteFootnoteApart()
    {
        QFETCH(QString, footnote);
        QFETCH(QString, article);
        trovHtmlDoc doc;
        // The footnote sits in the middle of the note's text, so Head's paragraph has to end
        // before the footnote begins. The reference number does not appear in the article form.
        const QString note = "Head<span class=\"fnr\" id=\"fn1\" >1</span><div class=\"fn\" id=\"fn1\" >" + footnote +
                             "</div><!-- fn -->";
        const trovArticleTables tables = gather(doc, {{"Vexatablecaption", "Table 1 Bonds"}, {"Vexatablefootnote", note}});
        QCOMPARE(tables.tableSgmlList,
                 QStringList(wrapStart + "1\"><tbcaption>Bonds</tbcaption><tbheadn>" + article +
                             "<!-- fn --></tbheadn></table>"));
        // The preview keeps the note as written.
        QVERIFY(tables.tableHtmlList.value(0).endsWith("<div class=\"tbheadn\" ><p>" + note + "</p></div>"));
    }

    // Which elements open, keep or close a table, and which placeholders add a body.
    void gathering_data()
    {
        // Each entry is the start of an expected table after wrapStart. Entries with a body stop
        // at tgroup, so they do not depend on how cells are converted.
        QTest::addColumn<QList<Element>>("elements");
        QTest::addColumn<QStringList>("articles");
        const QString body = "<tgroup";
        QTest::newRow("none") << QList<Element>{{"MsoNormal", "Text"}} << QStringList();
        QTest::newRow("two captions in a row")
            << QList<Element>{{"Vexatablecaption", "A"}, {"Vexatablecaption2", "B"}}
            << QStringList({"1\"><tbcaption>A</tbcaption></table>", "2\"><tbcaption>B</tbcaption></table>"});
        // An empty class counts as ordinary text and closes the captioned table, so the body after
        // it opens a second one without a caption.
        QTest::newRow("paragraph between caption and body")
            << QList<Element>{{"Vexatablecaption", "A"}, {"", "Text"}, {"Vexatableplaceholder", "TABLE1"}}
            << QStringList({"1\"><tbcaption>A</tbcaption></table>", "2\"><tbcaption>MISSING CAPTION</tbcaption>" + body});
        // Placeholders count from 1 and tableList has one entry here, so TABLE7 finds no body and
        // the captioned table is written without one.
        QTest::newRow("placeholder past the tables")
            << QList<Element>{{"Vexatablecaption", "A"}, {"Vexatableplaceholder", "TABLE7"}}
            << QStringList("1\"><tbcaption>A</tbcaption></table>");
        // Zero finds no body either, yet the placeholder has already opened a table, which is
        // still written.
        QTest::newRow("placeholder zero")
            << QList<Element>{{"Vexatableplaceholder", "TABLE0"}}
            << QStringList("1\"><tbcaption>MISSING CAPTION</tbcaption></table>");
        QTest::newRow("second body joins the table")
            << QList<Element>{{"Vexatablecaption", "A"}, {"Vexatableplaceholder", "TABLE1"},
                              {"Vexatableplaceholder", "TABLE1"}}
            << QStringList("1\"><tbcaption>A</tbcaption>" + body);
        // Vexatableplaceholder2 does not close the table, but its text x is not taken: the body
        // follows straight after the caption.
        QTest::newRow("a class merely containing a table style keeps the table open")
            << QList<Element>{{"Vexatablecaption", "A"}, {"Vexatableplaceholder2", "x"},
                              {"Vexatableplaceholder", "TABLE1"}}
            << QStringList("1\"><tbcaption>A</tbcaption>" + body);
    }
    void gathering()
    {
        QFETCH(QList<Element>, elements);
        QFETCH(QStringList, articles);
        trovHtmlDoc doc;
        doc.tableList << "<table><tr><td>1</td></tr></table>";
        const trovArticleTables tables = gather(doc, elements);
        // The sizes come first because a failed comparison leaves the test, so at(i) below is not
        // reached with a list that is too short.
        QCOMPARE(tables.tableSgmlList.size(), articles.size());
        QCOMPARE(tables.tableHtmlList.size(), articles.size());
        for (int i = 0; i < articles.size(); ++i)
            QVERIFY2(tables.tableSgmlList.at(i).startsWith(wrapStart + articles.at(i)), qPrintable(tables.tableSgmlList.at(i)));
    }

    // Every form a gathered table can take, converted and numbered as in the
    // whole article, passes the parse check: notes from the caption and from
    // paragraphs, a cell footnote beside a paragraph footnote, spanned cells,
    // and a table without body.
    void tablesPassParseCheck()
    {
        trovHtmlDoc doc;
        // Entry 0 is what [0] in the cell below refers to; its article id is tfn1, since ids there
        // start at 1.
        doc.footnoteList << "<p class=MsoFootnoteText>Cell note.</p>";
        doc.tableList << "<table><tr><td rowspan=2>a<span class=\"trov_footnote_ref\" >[0]</span></td><td>b</td></tr>"
                         "<tr><td>c</td></tr></table>";
        const trovArticleTables tables = gather(
            doc, {{"Vexatablecaption", "Table 1 Data<span class=\"fnr\" id=\"fn2\" >2</span>"
                                       "<div class=\"fn\" id=\"fn2\" ><p>At 100 K.</p></div><!-- fn -->"},
                  {"Vexatableheadnote", "Head"},
                  {"Vexatableplaceholder", "TABLE1"},
                  {"Vexatablefootnote", "Foot"},
                  {"Vexatablecaption", "Table 2 Without body"}});
        // Numbering runs last and over the joined tables, so it sees the id the cell footnote
        // already has; Foot then takes the next free number, tfn2.
        const QString body =
            trovArticleNotes::numberTableFootnotes(doc.htmtosgml("<bdy>" + tables.tableSgmlList.join(QString()) + "</bdy>"));
        QVERIFY2(body.contains("<tfn id=\"tfn1\"><p>Cell note.</p></tfn><tfn id=\"tfn2\"><p>Foot</p></tfn>"),
                 qPrintable(body));
        const QString errors = parseErrors(body);
        if (errors == QLatin1String("-"))
            QSKIP("onsgmls is not installed");
        QCOMPARE(errors, QString());
    }

    void journalTableOption_data()
    {
        QTest::addColumn<QString>("journalCode");
        QTest::addColumn<bool>("localMods");
        QTest::newRow("journal f") << "f" << true;
        QTest::newRow("another journal") << "c" << false;
        QTest::newRow("journal not known yet") << "" << false;
    }
    void journalTableOption()
    {
        QFETCH(QString, journalCode);
        QFETCH(bool, localMods);
        trovHtmlDoc doc;
        // Forty capitals stand beside a one-letter column, the same in all rows; the journal code
        // alone decides whether the option appears. An empty code counts as any other journal.
        doc.tableList << "<table><tr><td>" + QString(40, 'A') + "</td><td>x</td></tr></table>";
        const trovArticleTables tables = gather(doc, {{"Vexatableplaceholder", "TABLE1"}}, journalCode);
        QCOMPARE(tables.tableSgmlList.at(0).contains("^colgutterval"), localMods);
    }

    void previewFootnotes()
    {
        trovHtmlDoc doc;
        doc.footnoteList << "<p class=\"x\">Note</p>" << "Other";
        trovArticleTables tables(doc);
        const QString reference = "<span class=\"trov_footnote_ref\">[%1]</span>";
        // The list is filled by hand, as this pass works on finished tables. Reference 2 points
        // past the two footnotes: it still gets the tfnr class, but nothing is appended for it.
        // Footnote 1 is not referenced and so does not appear.
        tables.tableHtmlList << "<td>a" + reference.arg(0) + "</td><td>b" + reference.arg(2) + "</td>"
                             << "<td>plain</td>";
        tables.addPreviewFootnotes();
        // Preview ids count from 0 like the references, giving tfn0 where the article would have
        // tfn1. The attributes of the footnote's own p are dropped.
        QCOMPARE(tables.tableHtmlList,
                 QStringList({"<td>a<span class=\"tfnr\">[0]</span></td><td>b<span class=\"tfnr\">[2]</span></td>"
                              "<div class=\"tfn\" id=\"tfn0\"><p>Note</p></div><!-- fn -->",
                              "<td>plain</td>"}));
    }

    void memberIds_data()
    {
        QTest::addColumn<QStringList>("confirmed");
        QTest::addColumn<QString>("result");
        QTest::newRow("confirmed kept, others go")
            << QStringList({"123", "456"}) << "<au vexaid=\"123\" orcid=\"x\"><au orcid=\"x\"><au>";
        QTest::newRow("no answer confirms nothing") << QStringList() << "<au orcid=\"x\"><au orcid=\"x\"><au>";
        QTest::newRow("only invalid answers") << QStringList("INVALID") << "<au orcid=\"x\"><au orcid=\"x\"><au>";
    }
    void memberIds()
    {
        QFETCH(QStringList, confirmed);
        QFETCH(QString, result);
        // The id 1234 begins with the confirmed 123 and must still go, so whole ids have to be
        // compared. The orcid stays when the vexaid beside it is removed.
        const QString article = "<au vexaid=\"123\" orcid=\"x\"><au vexaid=\"789\" orcid=\"x\"><au vexaid=\"1234\">";
        QCOMPARE(trovArticleNotes::dropUnconfirmedMemberIds(article, confirmed), result);
    }

    void tableFootnotesNumbered_data()
    {
        QTest::addColumn<QString>("article");
        QTest::addColumn<QString>("numbered");
        QTest::newRow("none") << "<p>none</p>" << "<p>none</p>";
        // The count does not start again with each table, which keeps the ids unique in the
        // article.
        QTest::newRow("across tables in article order")
            << "<table><tfn>a</tfn><tfn>b</tfn></table><table></table><table><tfn>c</tfn></table>"
            << "<table><tfn id=\"tfn1\">a</tfn><tfn id=\"tfn2\">b</tfn></table><table></table><table>"
               "<tfn id=\"tfn3\">c</tfn></table>";
        // The cell footnote holds 2, so a gets 1 and b skips to 3. A tfn that already has an
        // attribute, such as x, is left as it is.
        QTest::newRow("numbers of cell footnotes are not taken again")
            << "<table><tfn id=\"tfn2\">cell</tfn><tfn>a</tfn><tfn>b</tfn><tfn x>c</tfn></table>"
            << "<table><tfn id=\"tfn2\">cell</tfn><tfn id=\"tfn1\">a</tfn><tfn id=\"tfn3\">b</tfn><tfn x>c</tfn></table>";
    }
    void tableFootnotesNumbered()
    {
        QFETCH(QString, article);
        QTEST(trovArticleNotes::numberTableFootnotes(article), "numbered");
    }
};

#include "articletablestest.moc"
KESTROW_TEST(ArticleTablesTest)
