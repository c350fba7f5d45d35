/*
 * Checks the HTML that the preprint layer makes from CIF text: tables merged into one, page
 * templates filled in, and figures with their copied image files. A test builds a PreprintFixture
 * from a short CIF text, calls a method of its layer and compares the returned string. Tests that
 * need templates first point layer.appDir at a folder whose py/ subfolder holds them. Results that
 * are not returned are read from the layer after the call: preprintBusy, contentsList,
 * problemReport and sgmlFigures.
 */
#include "filetext.h"
#include "preprintfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QtTest>

namespace
{

// Holds a known percentage, a protein atom number and an unknown solvent number (?), but no atom
// rows. The final newline lets templateFilling() append more items.
const char refinement[] = "data_x\n_refine.ls_percent_reflns_obs 99.0\n"
                          "_refine_hist.pdbx_number_atoms_protein 2012\n_refine_hist.number_atoms_solvent ?\n";

// A template holding every marker the filling replaces.
const char templateText[] =
    "<html><body><!-- cifauthorsxml --><!-- pdbrefdiv -->\n<h1><!-- titlesection --></h1>"
    "<div><!-- authorsection --></div><!-- cifauthorloop --><p><!-- keywordssection --></p>"
    "<p>ref <!-- pdbreference --></p>"
    "<!-- table1headnote --><!-- table1 --><!-- table1footnote -->"
    "<!-- table2headnote --><!-- table2 --><!-- table2footnote -->"
    "<!-- table3headnote --><!-- table3 --><!-- table3footnote -->"
    "<!-- table4headnote --><!-- table4 --><!-- table4footnote -->"
    "<!-- materialssection --><!-- materialssectionb --><!-- referencessection -->"
    "<p>\\object_e1_tex and <img src=\"eq/object_e1_tex.png\" alt=\"\" /></p></body></html>";


// The local QFile is flushed and closed by its destructor, so the bytes are on disk when the
// caller goes on. A failed QVERIFY returns from this helper alone: the test is marked as failed,
// but the calling slot still runs its next line.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Qt Test runs the private slots as tests in the order declared here. A slot ending in _data is no
// test itself: it fills the rows for the slot named without that ending, which then runs once per
// row.
class MmPreprintTest : public QObject
{
    Q_OBJECT
private slots:
    void mergeTables_data();
    void mergeTables();
    void fixedLayoutTables();
    void templateFilling_data();
    void templateFilling();
    void templateNotes_data();
    void templateNotes();
    void templateMissing();
    void templateAuthors();
    void referenceOrder();
    void figures();
    void figureCopies();
    void shippedTemplates();
};

void MmPreprintTest::mergeTables_data()
{
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<QString>("expected");
    // N in the row names is the largest number of cells in a row. The first column takes 20% and
    // the other N - 1 share 80% in whole numbers: 80 / 2 = 40 for N = 3, 80 / 3 = 26 for N = 4.
    const QString colgroup = "<table><colgroup><col span=\"1\" class=\"firstcol\" width=\"20%\"></col><col span=\"%1\" "
                             "width=\"%2%\"></col></colgroup><tbody>";
    // With no table to count, the result is still a complete table, laid out as for N = 2: one
    // further column of 80%.
    QTest::newRow("empty list") << QStringList() << colgroup.arg(1).arg(80) + "</tbody></table>";
    // Short rows are stretched to N columns: a lone cell spans 3, and the second of two spans N -
    // 1 = 2. The bgcolor and class attributes are dropped, and the text of a cell loses its outer
    // blanks.
    QTest::newRow("N = 3: heading, grey row, full row")
        << QStringList{"<table><tr><td>Crystal data</td></tr></table>",
                       "<table><tr bgcolor=\"#e6e6e6\"><td>Space group</td><td> P 21 </td></tr></table>",
                       "<table class=\"x\"><tr><td>a</td><td>b</td><td>c</td></tr></table>"}
        << colgroup.arg(2).arg(40) +
               "<tr><td colspan=\"3\">Crystal data</td></tr><tr><td>Space group</td><td colspan=\"2\">P 21</td></tr>"
               "<tr><td>a</td><td>b</td><td>c</td></tr></tbody></table>";
    QTest::newRow("N = 5, three cells: spans 2 and 2")
        << QStringList{"<table><tr><td>1</td><td>2</td><td>3</td><td>4</td><td>5</td></tr></table>",
                       "<table><tr><td>L</td><td>x</td><td>y</td></tr></table>"}
        << colgroup.arg(4).arg(20) +
               "<tr><td>1</td><td>2</td><td>3</td><td>4</td><td>5</td></tr>"
               "<tr><td>L</td><td colspan=\"2\">x</td><td colspan=\"2\">y</td></tr></tbody></table>";
    // Two cells share the three columns after the first: 3 / 2 gives 1 for x, and the last cell
    // takes the remaining 2, so the row still adds up to 4. The line break between the rows is
    // kept.
    QTest::newRow("N = 4, three cells: spans 1 and 2; a header cell dropped")
        << QStringList{"<table><tr><td>1</td><td>2</td><td>3</td><td>4</td></tr></table>",
                       "<table><tr><td>L</td><td>x</td><th>h</th><td>y</td></tr>\n<tr><td>M</td></tr></table>"}
        << colgroup.arg(3).arg(26) +
               "<tr><td>1</td><td>2</td><td>3</td><td>4</td></tr>"
               "<tr><td>L</td><td colspan=\"1\">x</td><td colspan=\"2\">y</td></tr>\n<tr><td>M</td></tr>"
               "</tbody></table>";
    // The first row settles the layout of a table: H stands alone there, so p and q get colspan 3
    // as well, although they share a row. In the case before, M is alone in its row but its table
    // begins with three cells, so it gets no colspan.
    QTest::newRow("one-cell table: every cell spans all; a table without rows")
        << QStringList{"<table><tr><td>a</td><td>b</td><td>c</td></tr></table>",
                       "<table><tr><td>H</td></tr><tr><td>p</td><td>q</td></tr></table>", "<table></table>"}
        << colgroup.arg(2).arg(40) +
               "<tr><td>a</td><td>b</td><td>c</td></tr><tr><td colspan=\"3\">H</td></tr>"
               "<tr><td colspan=\"3\">p</td><td colspan=\"3\">q</td></tr></tbody></table>";
}

void MmPreprintTest::mergeTables()
{
    QFETCH(QStringList, tables);
    QFETCH(QString, expected);
    PreprintFixture f;
    QCOMPARE(f.layer.htmTablesToSingleHtmlTable(tables), expected);
}

void MmPreprintTest::fixedLayoutTables()
{
    PreprintFixture f(refinement);
    f.layer.appDir = QCoreApplication::applicationDirPath() + "/";
    // The tables come back in fixed places: index 2 is the one without a colgroup, index 3 the
    // refinement. A null request has to give the same list as xtlize.
    const QStringList tables = f.layer.getMMCifPreprintTablesS(QStringList("xtlize"));
    QCOMPARE(tables.size(), 4);
    QCOMPARE(tables, f.layer.getMMCifPreprintTablesS(QStringList(QString())));
    const QString refine = tables.at(3);
    QVERIFY2(refine.contains("<td><div class=\"editableTableCell\">Completeness (%)</div></td>"), qPrintable(refine));
    QVERIFY(refine.contains("<div class=\"editableTableCell\">99.0</div>"));
    // No links, no colours; an empty or "?" cell reads as a blank.
    QVERIFY(!refine.contains("<A ") && !refine.contains("<a ") && !refine.contains("bgcolor"));
    QVERIFY(refine.contains("<td><div class=\"editableTableCell\">&nbsp;</div></td>"));
    // The entry's 2012 stays and the note behind it carries 0, as the text has no atom rows. The
    // note is still in its raw form here; templateFilling() checks that a filled page shows it
    // underlined.
    QVERIFY(refine.contains("2012 #KJZ: 0//#"));
    QVERIFY(!tables.at(2).contains("<colgroup>"));
    QVERIFY(tables.at(2).startsWith("<table><tbody>"));
}

// Requests 5 to 8 each have a template of their own, while 4 and an unknown request such as x
// share the plain page. The column word tells templateFilling() which markup to expect.
void MmPreprintTest::templateFilling_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("word");
    QTest::newRow("4: plain page") << "4" << "dvtemplate.html" << false;
    QTest::newRow("other: plain page") << "x" << "dvtemplate.html" << false;
    QTest::newRow("5: crystallization") << "5" << "dvtemplate_word_xtl.html" << true;
    QTest::newRow("6: structure") << "6" << "dvtemplate_word_str.html" << true;
    QTest::newRow("7: tables") << "7" << "dvtemplate_word_tables_mm.html" << true;
    QTest::newRow("8: structure with data") << "8" << "dvtemplate_word_str_d.html" << true;
}

void MmPreprintTest::templateFilling()
{
    QFETCH(QString, request);
    QFETCH(QString, file);
    QFETCH(bool, word);
    // These values must change on their way into the page: the angle brackets of the descriptor
    // are escaped, the entry id is written in small letters, and + and = in the object's text are
    // percent-encoded because they have a meaning of their own in a URL.
    PreprintFixture f(QString(refinement) + "_struct.title 'A \"quoted\" title'\n_entry.id 1ABC\n"
                                            "_struct.pdbx_descriptor 'LYSOZYME <B>'\n"
                                            "loop_\n_vexa_publ_object.id\n_vexa_publ_object.content\ne1 'a+b=c'\n");
    const QString app = f.folder.path() + "/app/";
    // The template is written under the expected name alone, so a request that picked another file
    // would end in the empty page that templateMissing() describes.
    writeFile(app + "py/" + file, templateText);
    f.layer.appDir = app;
    const QString page = f.layer.getMMCifPreprintTemplate(QStringList(request));
    QVERIFY(!page.isEmpty());
    QVERIFY(!f.layer.preprintBusy);
    // Every marker of the template is replaced but those whose text is
    // empty here (no authors, no computing text, no references).
    QStringList left;
    // Collects the markers still standing, in page order, which the expected list follows too.
    // Going on from at + 1 steps past the match just found, and indexIn() returns -1 when none is
    // left.
    QRegExp marker("<!-- ([a-z0-9]+) -->");
    for (int at = marker.indexIn(page); at >= 0; at = marker.indexIn(page, at + 1))
        left << marker.cap(1);
    QCOMPARE(left, (QStringList{"cifauthorsxml", "pdbrefdiv", "materialssection", "materialssectionb",
                                "referencessection"}));
    QVERIFY(page.contains("Enter author details here"));
    QVERIFY(page.contains("<input type=\"hidden\" name=\"_vexa_publ_author.id\" id=\"_vexa_publ_author.id\" "
                          "value=\"12\t_vexa_publ_author.id\t"));
    QVERIFY(page.contains("<div id=\"1abc _struct.pdbx_descriptor\" style=\"display:none;\" >"));
    QVERIFY2(!page.contains("<B>"), "CIF text reaches the page escaped");
    QVERIFY(page.contains("<p>ref 1abc</p>"));
    // Comparing with word or !word checks both directions: the markup must be present for one kind
    // of template and absent for the other.
    QCOMPARE(page.contains("<b>Keywords:</b> "), !word);
    QCOMPARE(page.contains("class=MsoNormalTable"), word);
    QCOMPARE(page.contains("<p class=\"Vexatabletext\">"), word);
    QCOMPARE(page.contains("<div class=\"editableTableCell\">"), !word);
    // The author note of the refinement table becomes underlined bold text,
    // with the advice above its table.
    QVERIFY(!page.contains("#KJZ:"));
    QVERIFY(page.contains("<span style=\"text-decoration:underline;\"><b>0</b></span>"));
    QCOMPARE(page.contains("<p class=\"Vexatableheadnote\">Please check"), word);
    QVERIFY(page.contains("Please check <span style=\"text-decoration:underline;\"><b>bold-underlined</b></span> "
                          "values"));
    // Equations: the TeX of the object, percent-encoded, for the service.
    const QString image = "<img class=\"equationobject\" border=\"0\" align=\"middle\" "
                          "src=\"opentex.php?tex=a%2Bb%3Dc&type=.png\" />";
    // The template refers to object e1 twice, once as bare text and once as the source of an
    // image, and both end as the same image. In its address + has become %2B and = has become %3D.
    QCOMPARE(page.count(image), 2);
}

// Symbols are handed out in the order #, dagger, double dagger, section sign to the notes a table
// needs. A note therefore has no fixed symbol: the Wilson note is second in the first row and
// fourth in the next.
void MmPreprintTest::templateNotes_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("symbols");
    QTest::newRow("I/sigma and Wilson")
        << "<td>2.1<!-- KJZSigmaiProblem --></td><td><!-- KJZWilsonNote --></td>"
        << "<td>2.1 (#KJZ: see note below #//#)</td><td> #KJZ: see note below &#8224;//#</td>" << "#,&#8224;";
    // A calculated R goes before a missing one: its markers become the bare double dagger, and the
    // marker of the missing R stays in the text untouched. Without a calculated R, the missing one
    // gets a note, as the next row shows.
    QTest::newRow("all four, calculated R")
        << "<!-- KJZCompletenessPROBLEM -->|<!-- KJZSigmaiProblem -->|<!-- KJZRrimCALC -->|<!-- KJZRrimMISSING -->|"
           "<!-- KJZWilsonNote -->|<!-- KJZRrimCALC -->"
        << " #KJZ: see note below #//#| (#KJZ: see note below &#8224;//#)|&#8225;|<!-- KJZRrimMISSING -->|"
           " #KJZ: see note below &#167;//#|&#8225;"
        << "#,&#8224;,&#8225;,&#167;";
    QTest::newRow("missing R") << "<!-- KJZRrimMISSING -->" << " #KJZ: see note below #//#" << "#";
    QTest::newRow("no marker") << "<td>1</td>" << "<td>1</td>" << "";
}

void MmPreprintTest::templateNotes()
{
    QFETCH(QString, table);
    QFETCH(QString, marked);
    QFETCH(QString, symbols);
    // The table is changed in place through the pointer and the footnotes are returned apart from
    // it. QFETCH made table a local copy, so the stored row is not touched.
    const QString footnote = cifPreprints::mmTableFootnotes(&table);
    QCOMPARE(table, marked);
    QStringList found;
    // A footnote paragraph opens with its symbol and a blank, so the capture yields the symbol.
    // Without footnotes the list joins to an empty string, which matches the last row.
    QRegExp note("<p style=\"font-size:8pt;\" >([^ ]+) ");
    for (int at = note.indexIn(footnote); at >= 0; at = note.indexIn(footnote, at + 1))
        found << note.cap(1);
    QCOMPARE(found.join(','), symbols);
}

void MmPreprintTest::templateMissing()
{
    PreprintFixture f("data_x\n_cell.length_a 5\n");
    f.layer.appDir = f.folder.path() + "/none/";
    // QString() compares equal to any empty string, so this does not tell null from empty. The
    // busy flag has to come down on this way out too, or the layer would still count as busy after
    // a failed request.
    QCOMPARE(f.layer.getMMCifPreprintTemplate(QStringList("6")), QString());
    QVERIFY(!f.layer.preprintBusy);
    // No data block: nothing, and the flag lowered.
    PreprintFixture empty;
    writeFile(empty.folder.path() + "/app/py/dvtemplate.html", templateText);
    empty.layer.appDir = empty.folder.path() + "/app/";
    QCOMPARE(empty.layer.getMMCifPreprintTemplate(QStringList("4")), QString());
    QVERIFY(!empty.layer.preprintBusy);
}

void MmPreprintTest::templateAuthors()
{
    PreprintFixture f("data_x\nloop_\n_publ_author_name\n_publ_author_address\n'Smith, Anna B.' 'Dept. of Physics'\n"
                      "'Jones, C.' 'Dept. of Physics'\n_audit_author.name 'Other, X.'\n");
    const QString app = f.folder.path() + "/app/";
    // The bars cut the result into parts, so section('|', n, n) is what took the place of marker
    // n, counted from 0. This holds as long as the inserted text has no bar itself.
    writeFile(app + "py/dvtemplate_word_str.html", "<!-- cifauthorsxml -->|<!-- authorsection -->|<!-- cifauthorloop -->");
    writeFile(app + "py/dvtemplate.html", "<!-- cifauthorsxml -->|<!-- authorsection -->|<!-- cifauthorloop -->");
    f.layer.appDir = app;
    const QString word = f.layer.getMMCifPreprintTemplate(QStringList("6"));
    QVERIFY2(!word.section('|', 0, 0).contains("cifauthorsxml") && word.section('|', 0, 0).contains("Smith"),
             qPrintable(word));
    const QString block = word.section('|', 1, 1);
    QVERIFY(block.contains("Smith") && block.contains("Jones"));
    QVERIFY(!block.contains("<div") && !block.contains("</div"));
    QVERIFY(block.contains("<p class=\"Vexasanstext\">Dept. of Physics</p>"));
    QVERIFY(!block.contains("class=\"trovaffiliations\""));
    // The loops made from the core items, for the page's scripts.
    QVERIFY(word.section('|', 2, 2).contains("\tSmith\t") || word.section('|', 2, 2).contains("Smith"));
    // The plain page leaves the cifauthorsxml marker standing; shippedTemplates() accordingly does
    // not ask for it in dvtemplate.html.
    const QString plain = f.layer.getMMCifPreprintTemplate(QStringList("4"));
    QVERIFY(plain.startsWith("<!-- cifauthorsxml -->|"));
    QVERIFY(plain.section('|', 1, 1).contains("Smith"));
}

void MmPreprintTest::referenceOrder()
{
    PreprintFixture f("data_x\n_computing.structure_refinement 'SHELXL'\n_computing.structure_solution SHELXS\n"
                      "loop_\n_vexa_ramachandran_plot.sequence_range\n_vexa_ramachandran_plot.percent_most_favoured\n"
                      "A 98\nB 97\n");
    const QString app = f.folder.path() + "/app/";
    writeFile(app + "py/dvtemplate_word_str.html",
              "<!-- table4 -->|<!-- materialssection -->|<!-- materialssectionb -->|<!-- referencessection -->");
    // The program references come from the program's own resources.
    QDir().mkpath(app + "py");
    // QFile::copy() neither creates folders nor overwrites a file, so py/ must exist by now and
    // must not hold these names yet.
    for (const char *name : {"progrefs.cif", "prog.map"})
        QFile::copy(QCoreApplication::applicationDirPath() + "/py/" + name, app + "py/" + name);
    f.layer.appDir = app;
    const QString page = f.layer.getMMCifPreprintTemplate(QStringList("6"));
    // Part 2 replaced materialssectionb and part 3 is the reference list. The program looked for
    // in both is not named in the CIF text above, and its reference must be listed once.
    const QString methods = page.section('|', 2, 2);
    QVERIFY2(methods.contains("<i>MolProbity</i>"), qPrintable(page));
    QVERIFY(methods.startsWith("<p class=\"Vexabodytext\">"));
    const QString references = page.section('|', 3, 3);
    QCOMPARE(references.count("MolProbity</i> (2010)"), 1);
    QVERIFY(references.contains("<p class=\"Vexareferences\">"));
    // Sorted by letters and digits: the program reference before SHELX.
    QVERIFY(references.indexOf("MolProbity") < references.indexOf("SHELX") || !references.contains("SHELX"));
}

void MmPreprintTest::figures()
{
    // Figures are looked up by number from 1 until one is missing. Here 1 and 2 are found and 3 is
    // not, so 4 is not reached and the contents list has two entries. Neither the second row for 2
    // nor the id 01 adds another.
    PreprintFixture f("data_x\nloop_\n_vexa_publ_figure.id\n_vexa_publ_figure.caption\n"
                      "1 'Bond C1-N2 & more'\n2 ?\n2 'second row'\n4 'never reached'\n01 'leading zero'\n"
                      "loop_\n_vexa_publ_figure_link.figure_id\n_vexa_publ_figure_link.uri\n_vexa_publ_figure_link.id\n"
                      "1 fig1.tif a\n2 'f\"2.tif' a\n2 ? b\n");
    const QString html = f.layer.getMMCifPreprintFigs(QStringList());
    QCOMPARE(f.layer.contentsList.size(), 2);
    QVERIFY(f.layer.contentsList.at(1).contains("href=\"#figure2\">Figure 2</a>"));
    QVERIFY(html.contains("src=\"fig1.tif.png\""));
    // The image name is the reference with .png added. An unescaped quote in it would end the src
    // attribute early.
    QVERIFY2(html.contains("src=\"f&quot;2.tif.png\""), qPrintable(html));
    QVERIFY(html.contains("&amp;") && !html.contains("never reached"));
    // Outside the submission run every figure lacks its image keys.
    QCOMPARE(f.layer.problemReport, QString("<p class=\"fatal\">Missing figure 1</p><p class=\"fatal\">Missing figure "
                                            "2</p>"));
    QVERIFY(f.layer.sgmlFigures.isEmpty());

    // Without a figure 1 the walk ends at once, even though 2 exists: no page, no contents entry
    // and no reported problem.
    PreprintFixture none("data_x\n_vexa_publ_figure.id 2\n");
    QCOMPARE(none.layer.getMMCifPreprintFigs(QStringList("0")), QString());
    QVERIFY(none.layer.contentsList.isEmpty());
    QVERIFY(none.layer.problemReport.isEmpty());
}

void MmPreprintTest::figureCopies()
{
    QTemporaryDir author;
    const QString folder = author.path() + "/";
    writeFile(folder + "fig1.tiff", "new picture");
    writeFile(folder + "f2a.PS", "a");
    writeFile(folder + "f2b.tif", "b");
    writeFile(author.path() + "/../outside.tif", "secret");
    writeFile(folder + "submit/xx0000fig1.tiff", "old picture");
    // A received folder's links: one to a folder elsewhere, whose files are
    // no figures of the author's, and one under a copy's name.
    QTemporaryDir elsewhere;
    writeFile(elsewhere.path() + "/passwd", "secret");
    writeFile(elsewhere.path() + "/kept", "kept");
    QVERIFY(QFile::link(elsewhere.path(), folder + "lnk"));
    QVERIFY(QFile::link(elsewhere.path() + "/kept", folder + "submit/xx0000fig2a.PS"));
    // Figure 3 has an unknown caption, a path that climbs out of the folder and a null reference.
    // Figure 4 leaves the folder through the link lnk, although its path has no .. in it.
    PreprintFixture f("data_x\nloop_\n_vexa_publ_figure.id\n_vexa_publ_figure.caption\n1 one\n2 two\n3 ?\n4 four\n"
                      "loop_\n_vexa_publ_figure_link.figure_id\n_vexa_publ_figure_link.uri\n_vexa_publ_figure_link.id\n"
                      "1 fig1.tiff a\n2 f2a.PS a\n2 f2b.tif b\n3 ../outside.tif b\n3 ? c\n4 lnk/passwd a\n");
    // Copies go into submit/, while the references are resolved in the author's folder above it.
    f.layer.submissionFolder = folder + "submit/";
    f.layer.sgmlOutput = true;
    f.layer.getMMCifPreprintFigs(QStringList("0"));
    const QDir submit(folder + "submit");
    // A copy is named by its figure number, by the link's id where the figure has several links,
    // and by the author's own file ending: f2a.PS becomes xx0000fig2a.PS. The listing includes
    // links to files, so it cannot show that a link was replaced; the isSymLink() check does that.
    QCOMPARE(submit.entryList(QDir::Files, QDir::Name),
             (QStringList{"xx0000fig1.tiff", "xx0000fig2a.PS", "xx0000fig2b.tif"}));
    // A copy from an earlier run is replaced, and so is a link there.
    QCOMPARE(fileText(folder + "submit/xx0000fig1.tiff"), QString("new picture"));
    QVERIFY(!QFileInfo(folder + "submit/xx0000fig2a.PS").isSymLink());
    // Had the copy been written through the old link, this file in the other folder would now hold
    // the picture.
    QCOMPARE(fileText(elsewhere.path() + "/kept"), QString("kept"));
    // A reference that leaves the author's folder is not copied; it and the
    // null reference are reported.
    QVERIFY(!QFileInfo::exists(folder + "submit/xx0000fig3b.tif"));
    QCOMPARE(f.layer.problemReport, QString("<p class=\"fatal\">Missing figure 3 caption</p><p class=\"fatal\">Missing "
                                            "figure 3</p><p class=\"fatal\">Missing figure 3</p><p class=\"fatal\">"
                                            "Missing figure 4</p>"));
    QVERIFY2(f.layer.sgmlFigures.contains("<figlnk file=\"xx0000fig2a.PS\"><figlnk file=\"xx0000fig2b.tif\"></fig>"),
             qPrintable(f.layer.sgmlFigures));
    // Figures 3 and 4 keep their elements although none of their files was copied, which makes one
    // closing tag for each of the four ids.
    QCOMPARE(f.layer.sgmlFigures.count("</fig>"), 4);
    QVERIFY(f.layer.sgmlFigures.startsWith("<fig id=\"fig1\" loc=\"float\"><caption>"));
}

void MmPreprintTest::shippedTemplates()
{
    // The program's own templates hold every marker of the filling.
    const QString py = QCoreApplication::applicationDirPath() + "/py/";
    const QStringList common{"titlesection", "authorsection", "cifauthorloop", "keywordssection", "pdbreference",
                             "pdbrefdiv", "materialssection", "materialssectionb", "referencessection"};
    for (const char *name : {"dvtemplate.html", "dvtemplate_word_xtl.html", "dvtemplate_word_str.html",
                             "dvtemplate_word_tables_mm.html", "dvtemplate_word_str_d.html"}) {
        const QString text = fileText(py + name);
        QStringList markers = common;
        // QLatin1String compares the characters, where == on two plain char pointers would compare
        // addresses. The plain page needs 9 + 4 * 3 = 21 markers, the other templates 22.
        if (QLatin1String(name) != QLatin1String("dvtemplate.html"))
            markers << "cifauthorsxml";
        for (int n = 1; n <= 4; ++n)
            markers << QString("table%1").arg(n) << QString("table%1headnote").arg(n)
                    << QString("table%1footnote").arg(n);
        // In the message the inner parentheses build a QString first; name + ": " alone would add
        // two pointers, which does not compile.
        for (const QString &marker : markers)
            QVERIFY2(text.contains("<!-- " + marker + " -->"), qPrintable(name + (": " + marker)));
    }
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here,
// after the definition.
KESTROW_TEST(MmPreprintTest)
#include "mmpreprinttest.moc"
