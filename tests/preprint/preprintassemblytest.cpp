/*
 * Runs CIF texts through the preprint layer and checks the HTML that comes back as plain strings.
 * A full build gives three pages: index 0 is the interactive page, 1 the print page of the article
 * and 2 the print page of the supporting information. Each test makes its own PreprintFixture, so
 * nothing carries over from one test to the next, and the data functions supply the rows for the
 * test of the same name. Full-page tests mostly go through build(), which strips line breaks;
 * those that need the raw pages, the script text or a single step call the layer directly.
 */
#include "preprintfixture.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextImageFormat>

namespace {

// The source directory macro has to expand to a string literal, because it is joined to the
// relative path at compile time. The path therefore does not depend on the directory the tests run
// in.
QString sample()
{
    QFile file(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// The sample with lasting block identifiers and the paper's table list.
QString sampleWithTables(const QStringList &rows)
{
    QString text = sample();
    text.replace(QLatin1String("data_global\n"), QLatin1String("data_global\n_kestrow_datablock.id 'g1'\n"));
    text.replace(QLatin1String("data_I\n"), QLatin1String("data_I\n_kestrow_datablock.id 'b1'\n"));
    // The loop goes at the end of the text and so belongs to the last data block. Each row has to
    // hold two values in the order of the two tags, block identifier first. The leading newline
    // keeps loop_ on a line of its own even if the sample ends without one.
    text += "\nloop_\n_kestrow_info_tables.block_id\n_kestrow_info_tables.reference_item\n" + rows.join('\n') + "\n";
    return text;
}

// The size comes from the format and not from a file, so tests can name images that do not exist
// on disk. A zero is passed on as it is, which the "no size" row relies on.
CifHtmImageFrame image(const QString &file, double width, double height)
{
    QTextImageFormat format;
    format.setName(file);
    format.setWidth(width);
    format.setHeight(height);
    CifHtmImageFrame frame;
    frame.file = file;
    frame.format = format;
    return frame;
}

// Returns int so that QCOMPARE sees the same type on both sides when the expected value is an int
// literal, whatever integer type QString::count gives.
int count(const QString &text, const QString &part)
{
    return text.count(part);
}

// The pages without the line breaks the tidy pass puts around div tags.
QStringList flat(QStringList pages)
{
    // Works on the copy made by the by-value parameter, so the caller's list keeps its line
    // breaks. Every newline goes, not just those beside div tags, so text expected from build()
    // has to be written without any.
    for (QString &page : pages)
        page.remove(QLatin1Char('\n'));
    return pages;
}

// The null last argument asks for a page without script text; anchorsUniqueAndResolved passes a
// string there instead. The fixture comes by pointer because a build can change its document.
QStringList build(PreprintFixture *f, const QString &mode)
{
    return flat(f->layer.getPreprintHtmlC(mode, f->output(), QString(), nullptr));
}

} // namespace

// The interactive page as a whole: figures, references, the paper's tables,
// the assembly per mode and the finished print pages.
class PreprintAssemblyTest : public QObject
{
    Q_OBJECT

private slots:
    void previewFigures_data();
    void previewFigures();
    void figureFiles_data();
    void figureFiles();
    void references();
    void tablesInListOrder();
    void experimentalPartC_data();
    void experimentalPartC();
    void otherModePages();
    void printPagesCleaned_data();
    void printPagesCleaned();
    void emptySectionsLeftOutOfPrint_data();
    void emptySectionsLeftOutOfPrint();
    void auditRecordOnce();
    void tablesKeptAfterListed();
    void printBorders_data();
    void printBorders();
    void shortArticleMode();
    void realReader_data();
    void realReader();
    void anchorsUniqueAndResolved_data();
    void anchorsUniqueAndResolved();
};

// The size texts begin and end with a space because they stand directly between "<img" and "src="
// in the expected markup. The longer side is brought down to the limit and the other follows: 1000
// by 400 becomes 500 by 200 for a figure (factor 0.5) and 300 by 120 for a scheme (factor 0.3).
void PreprintAssemblyTest::previewFigures_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("figureSize");
    QTest::addColumn<QString>("schemeSize");

    QTest::newRow("wide") << 1000.0 << 400.0 << " height=\"200\" width=\"500\" " << " height=\"120\" width=\"300\" ";
    QTest::newRow("tall") << 400.0 << 1000.0 << " height=\"500\" width=\"200\" " << " height=\"300\" width=\"120\" ";
    // Both sides are already below 300, so neither limit applies and the image is not enlarged to
    // fill it.
    QTest::newRow("small") << 250.0 << 120.0 << " height=\"120\" width=\"250\" " << " height=\"120\" width=\"250\" ";
    // A width of zero drops both attributes, although the height is known, and leaves the single
    // space between "<img" and "src=".
    QTest::newRow("no size") << 0.0 << 120.0 << " " << " ";
}

// Preview images keep their proportions within 500 (figures) and 300
// (schemes) pixels; figures are numbered by their place in the list.
void PreprintAssemblyTest::previewFigures()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QString, figureSize);
    QFETCH(QString, schemeSize);
    PreprintFixture f(sample());
    CifGraphic scheme;
    // Two frames in one scheme show that each image gets its own paragraph while both share one
    // "schemes" div.
    scheme.frames << image(QStringLiteral("s.png"), width, height) << image(QStringLiteral("t.png"), width, height);
    f.layer.schemeList << scheme;
    for (int i = 0; i < 3; ++i) {
        CifGraphic figure;
        // The same number is given to all three figures on purpose: the labels 1, 2 and 3 expected
        // below can then come from the list position alone.
        figure.number = 7;
        figure.caption = QStringLiteral("Caption ") + QString::number(i);
        figure.frames << image(QStringLiteral("f.png"), width, height);
        f.layer.figureList << figure;
    }
    const QStringList pages = build(&f, QStringLiteral("guiC"));
    QCOMPARE(pages.size(), 3);
    QVERIFY2(pages.at(0).contains("<div class=\"schemes\"><p style=\"text-align:center;\"><img" + schemeSize +
                                  "src=\"s.png\" /></p><p style=\"text-align:center;\"><img" + schemeSize + "src=\"t.png\" /></p>"),
             qPrintable(pages.at(0).left(3000)));
    QVERIFY(pages.at(0).contains("<p style=\"text-align:center;\"><img" + figureSize + "src=\"f.png\" /></p>"));
    // The article's print page uses the same scaled size but a paragraph with a class and an align
    // attribute, where the interactive page has an inline style. The two forms have to be checked
    // separately.
    QVERIFY(pages.at(1).contains("<p class=\"figureimage\" align=\"center\"><img" + figureSize + "src=\"f.png\" /></p>"));
    for (int n = 1; n <= 3; ++n)
        QVERIFY(pages.at(0).contains("<a name=\"figure" + QString::number(n) + "\" href=\"#figure" + QString::number(n) +
                                     "\" ></a>Figure " + QString::number(n) + "</p>"));
    // Together with the loop above this fixes the count: the scheme must not take a number from
    // the figures.
    QVERIFY(!pages.at(0).contains(QLatin1String("Figure 4")));
    QVERIFY(pages.at(0).contains(QLatin1String("href=\"#figure1\">Figures</a>")));
}

// "files" are created empty in the fixture's folder, "expected" are parts the table must hold and
// "absent" parts it must not. In the first row the .html and .tif of figure 1 give one entry, the
// .gif of figure 2 leads to a link to its .html, and the .gif of the scheme to a link to a .tif.
// "Fig. 2." is followed by three spaces: two as after "Fig. 1.", and one that stood behind the
// caption's own "Figure 2.".
void PreprintAssemblyTest::figureFiles_data()
{
    QTest::addColumn<QString>("stem");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");

    QTest::newRow("one row per figure")
        << "paper" << QStringList{"paperfig1.html", "paperfig1.tif", "paperfig2.gif", "paperscheme1.gif"}
        << QStringList{"<a href=\"./paperfig1.html\"><img width=\"100\" src=\"./paperfig1thm.gif\" alt=\"[Figure 1]\"",
                       "<a href=\"./paperfig2.html\">", "<font size=\"2\">Fig. 1.  First view</font>",
                       "<font size=\"2\">Fig. 2.   Second view</font>",
                       "<div class=\"schemes\"><a href=\"./paperscheme1.tif\"></a></div>"}
        << QStringList{"Figure 2."};
    // One file with a letter, paperfig1a.gif, changes the layout of the whole table: the images
    // stand below each other in one cell and the captions share the next one. The captions then
    // stay as the CIF has them, so "Figure 2." is kept and no "Fig. 1." is put in front of the
    // first.
    QTest::newRow("letters: one column")
        << "paper" << QStringList{"paperfig1.html", "paperfig1a.gif", "paperfig2.gif"}
        << QStringList{"alt=\"[Figure 1]\" align=\"middle\"/></a>\n</td><td class=\"nodecs\" valign=\"middle\" >\n<br/>"
                       "<a href=\"./paperfig1a.html\">",
                       "[Figure 1a]\" align=\"middle\"/></a>\n<br/><a href=\"./paperfig2.html\">",
                       "<td class=\"nodecs\" valign=\"middle\" >First view<br /><br />Figure 2. Second view</td>"}
        << QStringList{"Fig. 1."};
    // The stem is the CIF's name: it is matched as it stands.
    QTest::newRow("stem with pattern characters")
        << "a+b" << QStringList{"a+bfig1.tif", "aabfig2.tif"} << QStringList{"<a href=\"./a+bfig1.html\">"}
        << QStringList{"aabfig2"};
}

// Calls the figure table step on its own, so the result keeps its line breaks and the expected
// parts contain real newlines. For the stem "a+b" the file aabfig2.tif is the counter-example:
// read as a regular expression, "a+b" would match "aab" and take it in.
void PreprintAssemblyTest::figureFiles()
{
    QFETCH(QString, stem);
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    // The blank line splits the text field into two captions. The first has no label of its own
    // and the second starts with one, which covers both ways of labelling.
    PreprintFixture f("data_x\n_publ_section_figure_captions\n;\nFirst view\n\nFigure 2. Second view\n;\n");
    for (const QString &name : files) {
        // Opening for writing is enough to create the file, since what the table shows depends on
        // the names in the folder. The QFile closes at the end of each pass, before the folder is
        // read.
        QFile file(f.folder.path() + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString table = f.layer.getPreprintHtmlFigsC(QStringLiteral("C-"), QString(), stem, f.folder.path());
    for (const QString &part : expected)
        QVERIFY2(table.contains(part), qPrintable(part + "\n---\n" + table));
    for (const QString &part : absent)
        QVERIFY2(!table.contains(part), qPrintable(part));
}

// Every reference a paragraph of its own; ampersands escaped before the
// conversion, "--?" dropped.
void PreprintAssemblyTest::references()
{
    // The blank line between the two entries is what separates the references. The semicolons have
    // to stand at the start of a line, as CIF demands for a multi-line text field.
    PreprintFixture f("data_x\n_publ_section_references\n;\nAdams, A. & Brown, B. (2001). J. Ostrel Cryst. 12--?\n\n"
                      "Clark, C. (2003). VexaJ 4, 5-6.\n;\n");
    const QStringList pages = build(&f, QStringLiteral("guiC"));
    const QString &page = pages.at(0);
    // The expected part stops before the journal name, so it holds whether or not that name is set
    // in italics; the next check deals with both forms.
    QVERIFY2(page.contains("<div class=\"trovreferences\"><p class=\"trovreference\">Adams, A. &amp; Brown, B. (2001). "),
             qPrintable(page.mid(page.indexOf("trovreferences"), 600)));
    // In both forms the closing tag follows "12" directly, so removing "--?" must leave neither a
    // dash nor a space behind.
    QVERIFY(page.contains("Ostrel Cryst</i>. 12</p><p class=\"trovreference\">Clark") ||
            page.contains("Cryst. 12</p><p class=\"trovreference\">Clark"));
    QVERIFY(!page.contains(QLatin1String("--?")));
    QVERIFY(page.contains(QLatin1String("</p></div><!-- endtrovreferencesdiv -->")));
}

// The paper's tables stand in the order of its table list, numbered from 1.
void PreprintAssemblyTest::tablesInListOrder()
{
    PreprintFixture f(sampleWithTables({"'b1' '_geom_hbond_atom_site_label_D'", "'b1' '_geom_bond_atom_site_label_1'"}));
    const QStringList pages = build(&f, QStringLiteral("guiC"));
    const QString &article = pages.at(1);
    // Print pages carry former ids as classes, so the id "I _geom_hbonds" is looked for as the
    // class names "id_I _geom_hbonds". The closing quote ties the match to the end of the
    // attribute.
    const int hbonds = article.indexOf(QLatin1String(" id_I _geom_hbonds\""));
    const int bonds = article.indexOf(QLatin1String(" id_I _geom_bonds\""));
    QVERIFY2(hbonds >= 0 && bonds > hbonds, qPrintable(article.left(200)));
    // Each search for a caption starts at its own table. Number 1 has to turn up before the bonds
    // begin and number 2 after them, which ties the numbers to the order and not just to the page.
    QVERIFY(article.indexOf(QLatin1String("Table 1</b>"), hbonds) < bonds);
    QVERIFY(article.indexOf(QLatin1String("Table 2</b>"), bonds) > bonds);
    // A listed table must not be added again by the step that appends tables the list leaves out.
    QCOMPARE(count(article, QStringLiteral(" id_I _geom_bonds\"")), 1);
}

// In mode "guiCE" the two body sections take 1 and 2, so the comment becomes 3, the preparation 4
// and the refinement 5. In "guiC" the headings have no numbers and the preparation is headed
// "Experimental"; the closing tag in those texts keeps them from matching inside a longer heading.
void PreprintAssemblyTest::experimentalPartC_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("headings");

    QTest::newRow("CE numbered") << "guiCE"
                                 << QStringList{"1. Introduction", "2. Results", "3. Comment",
                                                "4. Synthesis and crystallization", "5. Refinement"};
    QTest::newRow("C plain") << "guiC" << QStringList{"Comment</p>", "Experimental</p>", "Refinement</p>"};
}

// Numbered headings go on after the body sections; the refinement text is
// in the article once.
void PreprintAssemblyTest::experimentalPartC()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, headings);
    PreprintFixture f("data_x\nloop_\n_publ_body_element\n_publ_body_title\n_publ_body_contents\n"
                      "section Introduction 'First text.'\nsection Results 'Second text.'\n"
                      "_publ_section_comment 'A comment.'\n_publ_section_exptl_prep 'Made it.'\n"
                      "_publ_section_exptl_refinement 'Refined it.'\n");
    const QStringList pages = build(&f, mode);
    // A heading may be found in the article's print page or in the interactive page; either one is
    // enough here.
    for (const QString &heading : headings)
        QVERIFY2(pages.at(1).contains(heading) || pages.at(0).contains(heading), qPrintable(heading));
    QCOMPARE(count(pages.at(1), QStringLiteral("Refined it.")), 1);
    // The interactive page also holds the supporting information, so the count stops where that
    // begins. Without the marker, indexOf gives -1 and mid(0, -1) takes the whole page, which
    // would then be counted in full.
    QCOMPARE(count(pages.at(0).mid(0, pages.at(0).indexOf("id=\"supplementary\"")), QStringLiteral("Refined it.")), 1);
}

// Modes other than "C" and "E": the supporting information stays in the
// article, justified, and its print page is only its document kind.
void PreprintAssemblyTest::otherModePages()
{
    PreprintFixture f(sample());
    const QStringList pages = build(&f, QStringLiteral("guiG"));
    // An exact comparison, because the page must hold nothing besides the marker: the content that
    // would stand here is in the article.
    QCOMPARE(pages.at(2), QStringLiteral("<!-- vexadoctype:sup -->"));
    // Justified paragraphs carry an attribute, so a bare paragraph tag would be one that the
    // justifying step had missed.
    QVERIFY(!pages.at(1).contains(QLatin1String("<p>")));
    QVERIFY(pages.at(0).contains(QLatin1String("<div id=\"structures_art_div\" style=\"display:none;\">")));
    QVERIFY(pages.at(0).contains(QLatin1String("</ul><br /></div></div>")));
}

// The running head depends on the letters after "gui". A second letter matters: "C" alone gives
// "data reports", while "CE" and "CB" give "research papers".
void PreprintAssemblyTest::printPagesCleaned_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("runHead");

    QTest::newRow("CE") << "guiCE" << "research papers";
    QTest::newRow("CB") << "guiCB" << "research papers";
    QTest::newRow("EE") << "guiEE" << "research communications";
    QTest::newRow("X") << "guiX" << "data reports";
    QTest::newRow("C") << "guiC" << "data reports";
}

// The print pages lose links, top links and ids (kept as classes) and end
// with the markers the print stage reads; the interactive page keeps them.
void PreprintAssemblyTest::printPagesCleaned()
{
    QFETCH(QString, mode);
    QFETCH(QString, runHead);
    PreprintFixture f(sample());
    const QStringList pages = build(&f, mode);
    // Starts at 1 because page 0 is the interactive page, which has to keep its links and ids.
    for (int i = 1; i <= 2; ++i) {
        QVERIFY(!pages.at(i).contains(QLatin1String("<a ")));
        QVERIFY(!pages.at(i).contains(QLatin1String(" id=")));
        QVERIFY(!pages.at(i).contains(QLatin1String("toplink")));
    }
    QVERIFY(pages.at(1).contains(QLatin1String("<div class=\"datablock1 id_I structure_art\">")));
    // endsWith makes the order of the three markers part of the check: two columns first, then the
    // running head, and the document kind at the very end.
    QVERIFY(pages.at(1).endsWith("<!-- Kestrow two column output --><!-- vexarunhead: " + runHead +
                                 " /vexarunhead --><!-- vexadoctype:art -->"));
    QVERIFY(pages.at(2).endsWith(QLatin1String("<!-- vexadoctype:sup -->")));
    QVERIFY(pages.at(0).contains(QLatin1String("<div id=\"title_div\">")));
    QVERIFY(pages.at(0).startsWith(QLatin1String("<!DOCTYPE html PUBLIC")));
}

// "guiX" leaves "Experimental" out of its list, although the same sample gives that heading in the
// other two modes.
void PreprintAssemblyTest::emptySectionsLeftOutOfPrint_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("printed"); // the headings the sample's print page has
    QTest::newRow("C") << "guiC" << QStringList{"Abstract", "Experimental", "Acknowledgements", "References"};
    QTest::newRow("E") << "guiE" << QStringList{"Abstract", "Experimental", "Acknowledgements", "References"};
    QTest::newRow("X") << "guiX" << QStringList{"Abstract", "Acknowledgements", "References"};
}

// The print page leaves out a heading the CIF gives no content for; the
// interactive page keeps it as the place to write that content.
void PreprintAssemblyTest::emptySectionsLeftOutOfPrint()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, printed);
    // Headings on the interactive page can have an anchor between the paragraph tag and the name,
    // while print pages have lost it. The optional group lets one pattern serve both. The name
    // goes into the pattern unescaped, so it has to be plain text.
    const auto heading = [](const QString &name) {
        return QRegularExpression(QStringLiteral("<p class=\"heading3\">(<a [^>]*></a>)?") + name + QStringLiteral("</p>"));
    };
    PreprintFixture bare("data_x\n_publ_section_title 'A title'\n");
    const QStringList empty = build(&bare, mode);
    for (const char *name : {"Abstract", "Experimental", "Acknowledgements", "References"}) {
        QVERIFY2(!empty.at(1).contains(heading(QLatin1String(name))), name);
        QVERIFY2(!empty.at(2).contains(heading(QLatin1String(name))), name);
    }
    QVERIFY(empty.at(0).contains(heading(QStringLiteral("Abstract"))));
    // The second half uses the full sample and the same pattern. It shows that the headings
    // missing above are missing for lack of content, not because the pattern could never match.
    PreprintFixture full(sample());
    const QStringList pages = build(&full, mode);
    for (const QString &name : printed)
        QVERIFY2(pages.at(1).contains(heading(name)), qPrintable(name));
}

// A production build marks the CIF once; the second build finds the mark
// and formats nothing again. A preview build leaves the CIF alone.
void PreprintAssemblyTest::auditRecordOnce()
{
    // The order of the builds matters: the preview has to come first, since its check is that no
    // mark is there yet, and the production build then puts one in the same document.
    const QString text = QStringLiteral("data_x\n_publ_section_title 'A title'\n");
    PreprintFixture f(text);
    f.layer.getPreprintHtmlC(QStringLiteral("guiC"), f.output(), QString(), nullptr);
    QVERIFY(!f.document.toPlainText().contains(QLatin1String("Formatted by")));
    f.layer.getPreprintHtmlC(QStringLiteral("vexa"), f.output(), QString(), nullptr);
    const QString line = QDate::currentDate().toString(Qt::ISODate) + " # Formatted by Vexa Kestrow system";
    // The record has to follow the data block header directly, ahead of the block's first item, as
    // a text field with one line for the date.
    QVERIFY2(f.document.toPlainText().contains("data_x\n\n_audit_update_record\n;\n" + line + "\n;\n"),
             qPrintable(f.document.toPlainText()));
    // The run is started and finished by hand because its format field is what shows whether
    // anything would be formatted; getPreprintHtmlC returns just the pages. An empty format means
    // nothing is left to do.
    PreprintRun again = f.layer.startPreprintRun(QStringLiteral("vexa"), f.output(), QString());
    f.layer.finishPreprintRun(again);
    QCOMPARE(again.format, QString());
    QCOMPARE(f.document.toPlainText().count(QLatin1String("Formatted by")), 1);
}

// Tables the list leaves out stay in the article after the listed ones,
// numbered on; the listed one is there once.
void PreprintAssemblyTest::tablesKeptAfterListed()
{
    // Names the hydrogen bonds alone. The bonds are in the sample too, so they have to come out as
    // Table 2 without being listed.
    PreprintFixture f(sampleWithTables({"'b1' '_geom_hbond_atom_site_label_D'"}));
    // Takes a copy of the page, because the list build() returns is a temporary that is gone at
    // the end of this statement.
    const QString article = build(&f, QStringLiteral("guiC")).at(1);
    const int hbonds = article.indexOf(QLatin1String(" id_I _geom_hbonds\""));
    const int bonds = article.indexOf(QLatin1String(" id_I _geom_bonds\""));
    QVERIFY2(hbonds >= 0 && bonds > hbonds, qPrintable(article.left(300)));
    QVERIFY(article.indexOf(QLatin1String("Table 1</b>"), hbonds) < bonds);
    QVERIFY(article.indexOf(QLatin1String("Table 2</b>"), bonds) > bonds);
    QCOMPARE(count(article, QStringLiteral(" id_I _geom_hbonds\"")), 1);
}

// Results are compared character by character, so the spaces left where an old attribute was taken
// out count as well. In the second row the "modstruct" comment decides: the first table gets a
// border, and the one in a div without the comment stays as it was. The third row shows that tag
// case does not matter and that a line break may stand between div and table.
void PreprintAssemblyTest::printBorders_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");

    QTest::newRow("one border, the new one")
        << "<div class=\"tablewrapcrystaldatasup\"><table border=\"0\" class=\"t\">"
        << "<div class=\"tablewrapcrystaldatasup\"><table border=\"10\"    class=\"t\">";
    QTest::newRow("modulated geometry")
        << "<div class=\"tablewrapgeom\"><!-- modstruct --><table>x</table></div><div class=\"tablewrapgeom\"><table>"
        << "<div class=\"tablewrapgeom\"><!-- modstruct --><table border=\"2\" >x</table></div>"
           "<div class=\"tablewrapgeom\"><table>";
    QTest::newRow("coordinates, any case")
        << "<DIV class=\"tablewrapcoords\">\n<TABLE>" << "<DIV class=\"tablewrapcoords\">\n<TABLE border=\"2\" width=\"100%\" >";
}

// The print pages' tables get their borders from the div around them.
void PreprintAssemblyTest::printBorders()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    // Changes the string in place, so the fetched copy is both input and result. No fixture is
    // needed because the function depends on the text alone.
    cifPreprintsC::printTableBorders(&html);
    QCOMPARE(html, expected);
}

// Mode "E": related literature in the article; comment, experimental text
// and figures in the supporting information under S numbers.
void PreprintAssemblyTest::shortArticleMode()
{
    // The body loop has two columns here, without an element type, so the sections must be
    // recognised by title and contents alone.
    PreprintFixture f("data_x\nloop_\n_publ_body_title\n_publ_body_contents\nIntroduction 'First.'\nResults 'Second.'\n"
                      "_publ_section_comment 'A comment.'\n_publ_section_exptl_prep 'Made it.'\n"
                      "_publ_section_exptl_refinement 'Refined it.'\n_publ_section_related_literature 'See also.'\n");
    const QStringList pages = build(&f, QStringLiteral("guiE"));
    QVERIFY(pages.at(1).contains(QLatin1String("Related literature")));
    // Numbering runs on as in the numbered article, with an S in front: two body sections take S1
    // and S2, then comment, experimental text and refinement follow as S3 to S5.
    for (const char *heading : {"S1. Introduction", "S2. Results", "S3. Comment", "S4. Experimental", "S5. Refinement"})
        QVERIFY2(pages.at(2).contains(QLatin1String(heading)), heading);
    // The contents entry has the longer text "Experimental preparation", but the number has to
    // agree with the S4 of the heading it leads to.
    QVERIFY(pages.at(0).contains(QLatin1String("<a title=\"Experimental\" href=\"#experimentalprep\">S4. Experimental preparation</a>")));
    QVERIFY(pages.at(0).contains(QLatin1String("<ul id=\"contentsArt\" >")));
}

void PreprintAssemblyTest::realReader_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("C") << "guiC";
    QTest::newRow("E") << "guiE";
    QTest::newRow("CE") << "guiCE";
}

// The sample's three pages read without faults in a real HTML parser.
void PreprintAssemblyTest::realReader()
{
    QFETCH(QString, mode);
    // The parser is an outside program, so the test is skipped where it is not installed instead
    // of failing.
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        QSKIP("xmllint is not installed");
    PreprintFixture f(sample());
    // Does not use build(): the parser should read the pages with their line breaks, as they are
    // really delivered.
    const QStringList pages = f.layer.getPreprintHtmlC(mode, f.output(), QString(), nullptr);
    for (const QString &page : pages) {
        QString errors;
        // The final "-" makes xmllint read the page from standard input. A status of 1 is let
        // through below, so the message lines decide whether the page has a fault.
        const int status = readWith(QStringLiteral("xmllint"), {"--html", "--noout", "-"}, page.toUtf8(), &errors);
        // The pages are XHTML: the end tags of column elements are their
        // XHTML form; every other parser error is a fault.
        QStringList faults = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QStringLiteral("parser error"));
        // filter() keeps the lines that match, so dropping some takes a negative lookahead. A line
        // ending in "Unexpected end tag : col" goes, while one ending in "colgroup" or "p" stays
        // and counts as a fault.
        faults = faults.filter(QRegularExpression(QStringLiteral("^(?!.*Unexpected end tag : col$)")));
        QVERIFY2(status <= 1 && faults.isEmpty(), qPrintable(faults.join('\n')));
    }
}

// The last row takes the acknowledgements out, to show that no link is left pointing to a section
// that is no longer there.
void PreprintAssemblyTest::anchorsUniqueAndResolved_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("thanks");
    QTest::newRow("C") << "guiC" << true;
    QTest::newRow("E") << "guiE" << true;
    QTest::newRow("CE, comparison table") << "guiCE" << true;
    QTest::newRow("C, no acknowledgements") << "guiC" << false;
}

// With two structures no id and no anchor a link leads to stands twice in a
// page, and every link within the page finds its target. (The item and
// geometry-row anchors share their names on purpose: the page's script
// finds every cell of a row and every copy of an item by them.)
void PreprintAssemblyTest::anchorsUniqueAndResolved()
{
    QFETCH(QString, mode);
    QFETCH(bool, thanks);
    QString text = ownFixtureText(QStringLiteral("preprint/twoblocks.cif"));
    if (!thanks)
        text.remove(QStringLiteral("_publ_section_acknowledgements\n;\nWe thank the workshop.\n;\n"));
    // Guards the edit above: remove() does nothing if the wording in the fixture file changes, and
    // the row without acknowledgements would then test the wrong text.
    QVERIFY(text.contains(QLatin1String("_publ_section_acknowledgements")) == thanks);
    PreprintFixture f(text);
    QString script;
    const QStringList pages = f.layer.getPreprintHtmlC(mode, f.output(), QString(), &script);
    // With an empty list the loop below would check nothing and the test would pass.
    QVERIFY(!pages.isEmpty());
    // The white space in front keeps attributes that merely end in "id" from matching. The name
    // pattern stays inside one anchor tag, and the link pattern takes targets beginning with "#",
    // so links to other documents are not looked up.
    const QRegularExpression idPattern(QStringLiteral("\\sid=\"([^\"]*)\""));
    const QRegularExpression namePattern(QStringLiteral("<a\\s[^>]*name=\"([^\"]*)\""),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression linkPattern(QStringLiteral("href=\"#([^\"]*)\""));
    auto all = [](const QRegularExpression &pattern, const QString &page) {
        QStringList found;
        for (auto it = pattern.globalMatch(page); it.hasNext();)
            found << it.next().captured(1);
        return found;
    };
    for (const QString &page : pages) {
        const QStringList ids = all(idPattern, page);
        const QStringList names = all(namePattern, page);
        const QStringList links = all(linkPattern, page);
        QStringList repeated;
        QStringList unresolved;
        // An id is at fault if it occurs twice or if an anchor has the same name, whether or not a
        // link uses it. Repeated anchor names are not reported here, just below and when a link
        // leads to them.
        for (const QString &id : ids) {
            if (ids.count(id) > 1 || names.contains(id))
                repeated << id;
        }
        for (const QString &target : links) {
            // Ids and anchor names count together, as a browser can jump to either. One id and no
            // name makes 1 and is right; 0 leaves the link without a target, and 2 leaves it
            // unclear which place is meant.
            const int places = ids.count(target) + names.count(target);
            if (places == 0)
                unresolved << target;
            else if (places > 1)
                repeated << target;
        }
        repeated.removeDuplicates();
        QVERIFY2(repeated.isEmpty(), qPrintable(mode + ": " + repeated.join(' ')));
        QVERIFY2(unresolved.isEmpty(), qPrintable(mode + ": " + unresolved.join(' ')));
    }
}

// The class has Q_OBJECT inside a .cpp file, so the moc output has to be included here, after the
// full class definition.
KESTROW_TEST(PreprintAssemblyTest)
#include "preprintassemblytest.moc"
