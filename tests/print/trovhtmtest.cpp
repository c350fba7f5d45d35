/*
 * Tests the print-ready builder at two levels. The lower tests fill a trovHtm::Job by hand, call
 * one step on it and read the fields that step wrote, or give a text step a string and compare the
 * result. The upper ones construct a trovHtm from a page and an option list, which does the whole
 * job in the constructor, then read problems() and the files in a temporary folder with the
 * poppler tools and ps2pdf. The link numbers tie the steps together: data files and references
 * append to linkTargets, and the PostScript rewrite finds a target again from the colour of the
 * printed link.
 */
#include "common/textescape.h"
#include "print/flowpieces.h"
#include "print/hyphenator.h"
#include "print/trovhtm.h"
#include "print/trovhtmjob.h"

#include "services/cifeditsettings.h"
#include "programoutput.h"
#include "testrunner.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The print-ready builder, step by step on small pages and as a whole job
// that writes PDF and PostScript files.
class TrovHtmTest : public QObject
{
    Q_OBJECT

private slots:
    void options_data();
    void options();
    void dataFileLinks();
    void sectionsAndOlderLayout();
    void commentedPartsReadBack();
    void emptySectionsAreLeftOut();
    void tablesByJournal_data();
    void tablesByJournal();
    void hyphenFormat_data();
    void hyphenFormat();
    void justifiedFormat();
    void tidyHtml_data();
    void tidyHtml();
    void referencesBecomeLinks();
    void titleMarkup_data();
    void titleMarkup();
    void titleImageFallsBackToTex();
    void titleImageThroughNoLink();
    void postScriptLinks_data();
    void postScriptLinks();
    void pdfOnly();
    void postScriptWithLiveLinks();
    void unwritableFinalFileKeepsTemporary();
    void acceptedArticlePrintsEveryTable_data();
    void acceptedArticlePrintsEveryTable();
};

namespace
{

// Gives an empty string when the file cannot be opened, so a missing fixture shows up as failed
// checks in the tests that use it, not as an error here.
QString fixture()
{
    QFile file(testrunner::ownFixture(QStringLiteral("print/printready.htm")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The "-" makes pdftotext write to its standard output, so no text file is left among those that
// filesIn lists.
QString pdfText(const QString &pdf)
{
    return programOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
}

// Hidden files are listed as well, so a leftover temporary cannot go unnoticed. The order by name
// lets the tests compare with a fixed list; subfolders are not shown.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

void TrovHtmTest::options_data()
{
    QTest::addColumn<QStringList>("options");
    // journalCode|sectionName|cJournal|xJournal|documents (c a s)|names|formats (ps pdf)|runningHead
    QTest::addColumn<QString>("expected");
    // Read with the key above: no code and no section name, neither journal flag, the combined
    // document alone (100), no file names, PostScript without PDF (10), and the section's name as
    // running head.
    QTest::newRow("defaults") << QStringList{} << "||0|0|100|||10|data reports";
    // What follows -sup is an option and not a name, so the supplement is asked for but stays
    // unnamed; asking for it also switches the combined document off (001).
    QTest::newRow("sup then ssa") << QStringList{"-sup", "-ssa", "x.css"} << "||0|0|001|||10|data reports";
    // The name after -art is trimmed to "A". Naming single documents drops the combined one, but
    // -artsup asks for it again, hence 111.
    QTest::newRow("named documents") << QStringList{"-art", " A ", "-sup", "S", "-artsup", "-x"}
                                     << "x|data reports|0|1|111|A|S|10|data reports";
    QTest::newRow("c and e") << QStringList{"-c", "-e", "-pdf"} << "e|research papers|1|0|100|||01|research papers";
    // Here -x comes first and still wins: the code stays x and the c flag is off. In the row
    // before, -e after -c replaces the code but leaves the c flag on.
    QTest::newRow("c and x") << QStringList{"-x", "-c", "-ps", "-pdf"} << "x|data reports|0|1|100|||11|data reports";
    // This option sets the c flag and its own section name but leaves the journal code empty, so a
    // step that looks at the code alone treats the paper as having none.
    QTest::newRow("ce") << QStringList{"-ce", "-rh", "Accepted article"}
                        << "|research communications|1|0|100|||10|Accepted article";
    // A word that is itself an option is not taken as the running head: -x is still read, and the
    // head falls back to the section's name.
    QTest::newRow("rh before an option") << QStringList{"-rh", "-x"} << "x|data reports|0|1|100|||10|data reports";
    QTest::newRow("rh last") << QStringList{"-c", "-rh"} << "c|research papers|1|0|100|||10|research papers";
}

void TrovHtmTest::options()
{
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    trovHtm::Job job;
    // The list is laid out like a command line: a first entry that is left empty here, then the
    // page's path, then the options. The path is just taken apart, so its folder need not exist.
    trovHtm::readOptions(job, QStringList{QString(), QStringLiteral("/no/such/folder/paper.html")} + options);
    const QString documents = QString::number(job.makeCombined) + QString::number(job.makeArticle) +
                              QString::number(job.makeSupplement);
    // The section name is compared where a code or the c flag is set; otherwise an empty field
    // stands in for it, and the name shows through the running head alone.
    const QStringList got{job.journalCode, job.journalCode.isEmpty() && !job.cJournal ? QString() : job.sectionName,
                          QString::number(job.cJournal), QString::number(job.xJournal), documents, job.articleName,
                          job.supplementName,
                          QString::number(job.wantPostScript) + QString::number(job.wantPdf), job.runningHead};
    QCOMPARE(got.join(QLatin1Char('|')), expected);
    QCOMPARE(job.baseName, QStringLiteral("paper"));
    QCOMPARE(job.inputFolder, QStringLiteral("/no/such/folder"));
}

void TrovHtmTest::dataFileLinks()
{
    QString links;
    // 300 links are more than can be numbered, so one page covers the first colour, the step from
    // red to green at 255 and 256, and the links past the limit.
    for (int i = 1; i <= 300; ++i)
        links += QStringLiteral("<a class=\"f\" href=\"f%1.cif\">f%1</a>\n").arg(i);
    trovHtm::Job job;
    job.html = QStringLiteral("<body><!-- vexadatafiles\n") + links + QStringLiteral("--></body>");
    trovHtm::readDataFiles(job);
    // The position in this list is the link's number less one: link 256 is entry 255. The rewrite
    // of the PostScript relies on that order.
    QCOMPARE(job.linkTargets.size(), 256);
    QCOMPARE(job.linkTargets.at(255), QStringLiteral("f256.cif"));
    QVERIFY(job.dataFilesText.contains(QLatin1String("<a style=\"color:rgb(1,0,0);\"  class=\"f\" href=\"f1.cif\">")));
    QVERIFY(job.dataFilesText.contains(QLatin1String("<a style=\"color:rgb(255,0,0);\"  class=\"f\" href=\"f255.cif\">")));
    // Red ends at 255: the 256th link counts on in green.
    QVERIFY(job.dataFilesText.contains(QLatin1String("<a style=\"color:rgb(1,1,0);\"  class=\"f\" href=\"f256.cif\">")));
    // Past the 256th a link is left as it stands, without a colour and without a target.
    QVERIFY(job.dataFilesText.contains(QLatin1String("<a class=\"f\" href=\"f257.cif\">")));

    trovHtm::Job pdf;
    pdf.html = job.html;
    // Numbered colours serve the PostScript rewrite, so without PostScript nothing is numbered and
    // the listing comes back unchanged.
    pdf.wantPostScript = false;
    trovHtm::readDataFiles(pdf);
    QVERIFY(pdf.linkTargets.isEmpty());
    QCOMPARE(pdf.dataFilesText, QString(links));
    // A PDF's links are live as they are: they only take the journal's
    // colour, which the PostScript's links get in the rewrite.
    pdf.journalCode = QStringLiteral("e");
    // With a journal code all 300 links take the colour, since the limit of 256 belongs to the
    // numbering. The value #a42c78 is the 0.643, 0.173, 0.471 that postScriptLinks expects for the
    // same code: 164, 44 and 120 out of 255.
    trovHtm::readDataFiles(pdf);
    QVERIFY(pdf.linkTargets.isEmpty());
    QCOMPARE(pdf.dataFilesText.count(QLatin1String("<a style=\"color:#a42c78;\"  class=\"f\" href=")), 300);
}

// The page's hidden figures and its listing of data files stand in
// comments that CIF text cannot end (a caption's own comment, a block name
// with "--"): they are read back as written.
void TrovHtmTest::commentedPartsReadBack()
{
    // The caption's own "-->" would end the comment around the figures too early. htmlComment
    // writes the text so that this cannot happen, and the two steps called below have to undo it
    // exactly.
    const QString figures = QStringLiteral("<div class=\"trovfigs\"><p>The molecule <!-- as refined --> of II--a.</p></div>");
    const QString listing = QStringLiteral("<p>Crystal structure: contains datablocks I, II--a.</p>");
    trovHtm::Job job;
    job.html = QStringLiteral("<body><!-- ") + textEscape::htmlComment(figures) + QStringLiteral(" --><!-- vexadatafiles\n") +
               textEscape::htmlComment(listing) + QStringLiteral("\n--></body>");
    trovHtm::cutSections(job);
    trovHtm::readDataFiles(job);
    QCOMPARE(job.sections.value("trovfigs"), figures);
    // The line end after the vexadatafiles mark belongs to the mark and is dropped; the one before
    // the closing "-->" stays with the text.
    QCOMPARE(job.dataFilesText, listing + QLatin1Char('\n'));
}

void TrovHtmTest::sectionsAndOlderLayout()
{
    trovHtm::Job job;
    job.html = fixture();
    trovHtm::cutSections(job);
    // A section is kept whole, from its opening div to the end marker behind it, so later steps
    // can still find both.
    QVERIFY(job.sections.value("trovtitle").startsWith(QLatin1String("<div class=\"trovtitle\"><h3>Bis")));
    QVERIFY(job.sections.value("trovtitle").endsWith(QLatin1String("<!-- endtrovtitlediv -->")));
    QCOMPARE(job.sections.value("trovfigs"), QStringLiteral("<div class=\"trovfigs\"><p>Figure one.</p></div>"));
    // A section that was not cut has no entry at all, so contains() tells it from one that is
    // there.
    QVERIFY(!job.sections.contains("synopsis"));

    // A page without title and author sections: the h3 elements of its head.
    trovHtm::Job older;
    older.html = QStringLiteral(
        "<body><div class=\"bibline\"><font size=\"1\">Acta [ 2001 ]. E57, 3-e12</font></div>"
        "<h3>The <it>title</it> &alpha; <a href=\"#t\">x</a></h3><h3>A. Author</h3><h3>ignored</h3>"
        "<div class=\"abstract\">text<!-- endabstractdiv --></div></body>");
    // The foot given here must be replaced: the page's own bibline is stronger than a value
    // already in the job.
    older.runningFoot = QStringLiteral("given foot");
    trovHtm::cutSections(older);
    // The foot loses the bracketed year, "Acta [ 2001 ]. E57" becoming "Acta . E57", while the
    // bibline put before the title keeps it as "[2001]". In both, the hyphen of the page range
    // turns into an en dash.
    QCOMPARE(older.runningFoot, QStringLiteral("<html>Acta . E57, 3&#8211;e12</html>"));
    QCOMPARE(older.sections.value("trovtitle"),
             QStringLiteral("<div class=\"bibline\">Acta [2001]. E57, 3&#8211;e12</div><div class=\"trovtitle\"><h3>"
                            "The <i>title</i> <span style=\"font-family:Times\"><span class=\"symbol945\">&#945;"
                            "</span></span> x</h3></div>"));
    // The second h3 gives the authors; a third one is passed over.
    QCOMPARE(older.sections.value("trovauthors"), QStringLiteral("<div class=\"trovauthors\"><h3>A. Author</h3></div>"));
}

// A section that holds its heading and nothing else (the static preprint
// writes the abstract so when the CIF has none) is not printed.
void TrovHtmTest::emptySectionsAreLeftOut()
{
    trovHtm::Job job;
    // The abstract holds as much as an empty section may: an anchor, a heading with a link to the
    // top and a paragraph with a non-breaking space. The acknowledgements differ by one sentence,
    // which is enough to keep them.
    job.html = QStringLiteral(
        "<body><div class=\"abstract\">\n<a name=\"abstract\"></a>\n<div class=\"heading2\">\nAbstract <span "
        "class=\"toplink\"><a class=\"buttons\" href=\"#top\">top</a></span><!-- endtoplinkspan -->\n</div>\n"
        "<!-- endheading2div --><p>&#160;</p>\n</div>\n<!-- endabstractdiv -->"
        "<div class=\"acknowledgements\"><div class=\"heading2\">Acknowledgements</div><!-- endheading2div -->"
        "<p>We thank.</p></div><!-- endacknowledgementsdiv --></body>");
    trovHtm::cutSections(job);
    QVERIFY(!job.sections.contains(QStringLiteral("abstract")));
    QVERIFY(job.sections.value(QStringLiteral("acknowledgements")).contains(QLatin1String("We thank.")));
}

void TrovHtmTest::tablesByJournal_data()
{
    QTest::addColumn<bool>("cJournal");
    QTest::newRow("e or none") << false;
    QTest::newRow("c") << true;
}

// Both rows cut the same page; just the c flag differs. With it the paper shows the combined
// table, without it the block's heading and the short crystal data, and never both.
void TrovHtmTest::tablesByJournal()
{
    QFETCH(bool, cJournal);
    trovHtm::Job job;
    job.html = fixture();
    job.cJournal = cJournal;
    trovHtm::prepareTables(job);
    // One entry per data block. The paper's and the supporting copies are read at the same index,
    // so the two lists have to run in step.
    QCOMPARE(job.paperBlocks.size(), 2);
    const QString &paper = job.paperBlocks.at(0);
    const QString &support = job.supportBlocks.at(0);
    QCOMPARE(paper.contains(QLatin1String("Block I")), !cJournal);
    QCOMPARE(paper.contains(QLatin1String("CD short")), !cJournal);
    QCOMPARE(paper.contains(QLatin1String("<table border=\"1\" class=\"t\"><tr><td>Combined")), cJournal);
    QVERIFY(!paper.contains(QLatin1String("CD long")));
    QVERIFY(!paper.contains(QLatin1String("Coords")));
    // The head note was the block's first geometry table: it took the border.
    QVERIFY(paper.contains(QLatin1String("<p class=\"xtableheadnote\">ab</p><table class=\"t\"><tr><td>Geom")));
    // Headings become paragraphs; the paper's tables are numbered on across blocks.
    QVERIFY(paper.contains(QLatin1String("<p class=\"tableheading\"><span class=\"tablenum\"><b>Table 1</b></span></p>"
                                         "<p class=\"tableheadingtext\"> Selected geometric parameters</p>")));
    // The numbering does not start again with a block: the first block's table is 1, so this one
    // has to be 2.
    QVERIFY(job.paperBlocks.at(1).contains(QLatin1String("<b>Table 2</b>")));
    QVERIFY(job.paperBlocks.at(1).contains(QLatin1String("<table border=\"2\" class=\"t\"><tr><td>Hb")));
    // The supporting copy: long forms and coordinates, no short or combined tables.
    QVERIFY(support.contains(QLatin1String("<table border=\"10\" class=\"t\"><tr><td>CD long")));
    QVERIFY(support.contains(QLatin1String("<table border=\"2\" class=\"t\"><tr><td>Coords")));
    QVERIFY(!support.contains(QLatin1String("CD short")));
    QVERIFY(!support.contains(QLatin1String("Combined")));
    QVERIFY(!support.contains(QLatin1String("Geom")));
}

// Each row gives a text, the mode and the text with its soft hyphens. Together they fix where a
// break may stand and which characters have to stay as they are.
void TrovHtmTest::hyphenFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ending before a fragment") << "methylamino" << "" << "methyl&shy;amino";
    QTest::newRow("hydroxy alone") << "hydroxy" << "" << "hy&shy;droxy";
    // The break falls after "tri" and the "hy-droxy" break of the row before is gone: a word's
    // place in a longer one decides where it is divided.
    QTest::newRow("trihydroxy") << "trihydroxy" << "" << "tri&shy;hydroxy";
    QTest::newRow("bis") << "bis(methyl)" << "hy" << "bis&shy;(methyl)";
    // No soft hyphen is put beside the hyphen already there; the line can break at that one.
    QTest::newRow("next to a hyphen") << "N-methylamine" << "" << "N-methyl&shy;amine";
    QTest::newRow("not inside a tag") << "<span class=\"methylamino\">x</span>" << "" << "<span class=\"methylamino\">x</span>";
    // "methyl" is an ending that usually takes a break after it, but here the word ends with the
    // tag, so there is nothing to divide.
    QTest::newRow("not before a closing tag") << "<b>ethylmethyl</b>" << "" << "<b>ethyl&shy;methyl</b>";
    // The "full" mode also divides ordinary long words, here twice and up to the full stop. The
    // next row shows that "hy" leaves the same word whole.
    QTest::newRow("long word in full mode") << "a hyphenation." << "full" << "a hy&shy;phen&shy;ation.";
    QTest::newRow("long word without full") << "a hyphenation." << "hy" << "a hyphenation.";
    QTest::newRow("short word before colon") << "a word: b" << "full" << "a word: b";
    // Only text is hyphenated: a value keeps its characters, also a soft
    // hyphen of its own or a ">" that a pattern over the page took for the
    // tag's end.
    QTest::newRow("value with a soft hyphen and a greater-than")
        << QString::fromUtf8("<img alt=\"co\xc2\xadop a>b methylamino\" src=\"f.png\"> a dihedral angle.")
        << "full"
        << QString::fromUtf8("<img alt=\"co\xc2\xadop a>b methylamino\" src=\"f.png\"> a di&shy;hedral angle.");
    QTest::newRow("the program's comment") << "<!-- methylamino --> methylamino" << "" << "<!-- methylamino --> methyl&shy;amino";
}

void TrovHtmTest::hyphenFormat()
{
    QFETCH(QString, text);
    QFETCH(QString, mode);
    QFETCH(QString, expected);
    trovHtm builder;
    // A builder constructed without a page does no job, so the test gives it its hyphenator by
    // hand before the call.
    builder.hyphenator = trovHtm::makeHyphenator(nullptr);
    QCOMPARE(builder.hyphenFormat(text, mode), expected);
}

void TrovHtmTest::justifiedFormat()
{
    trovHtm builder;
    builder.hyphenator = trovHtm::makeHyphenator(nullptr);
    const QString text = QStringLiteral("<p>One <i>tert-butyl</i> and <i>a--b</i>.</p> <p class=\"x\">Two.</p>");
    // Hyphens are taken out of the italics and stay upright, and the double one in "a--b" becomes
    // single. The first paragraph is left plain; the second gets the indent class in front of the
    // class it had.
    QCOMPARE(builder.justifiedFormat(text, false, QStringLiteral("full")),
             QStringLiteral("<p>One <i>tert</i>-<i>butyl</i> and <i>a</i>-<i>b</i>.</p>\n"
                            "<p class=\"firstlineindent\" class=\"x\">Two.</p>"));
    // With true as the second argument the paragraphs are justified by attribute and none gets the
    // indent class, not even the second.
    QCOMPARE(builder.justifiedFormat(QStringLiteral("<p>Uno</p><p>Due</p>"), true, QStringLiteral("hy")),
             QStringLiteral("<p align=\"justify\">Uno</p><p align=\"justify\">Due</p>"));
    // Without a mode the paragraph is justified but not hyphenated, so "methylamino" stays whole.
    QCOMPARE(builder.justifiedFormat(QStringLiteral("<p>methylamino</p>"), true, QString()),
             QStringLiteral("<p align=\"justify\">methylamino</p>"));
    // The hyphens of an italic run's text, never those of its values.
    QCOMPARE(builder.justifiedFormat(QStringLiteral("<i>a-b <img alt=\"x-y\" src=\"f.png\"> <a title=\"c--d\">e-f</a></i> g-h"),
                                     false, QString()),
             QStringLiteral("<i>a</i>-<i>b <img alt=\"x-y\" src=\"f.png\"> <a title=\"c--d\">e</i>-<i>f</a></i> g-h"));
    // Nor those of a comment in the run.
    QCOMPARE(builder.justifiedFormat(QStringLiteral("<i>a-b<!-- x-y -->c-d</i>"), false, QString()),
             QStringLiteral("<i>a</i>-<i>b<!-- x-y -->c</i>-<i>d</i>"));
}

void TrovHtmTest::tidyHtml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // A symbol that already has its span is not wrapped a second time. 970 lies just past the last
    // letter that gets one.
    QTest::newRow("greek") << "&#945; <span class=\"symbol945\">&#945;</span> &#970;"
                           << "<span class=\"symbol945\">&#945;</span> <span class=\"symbol945\">&#945;</span> &#970;";
    // Marks the edges of the range: 969 is wrapped and 944 is not, and the micro sign 181 is taken
    // in as well. The form with a leading zero, &#0945;, is not recognised.
    QTest::newRow("micro sign and last letter")
        << "&#181; &#969;&#944;&#9450; &#0945;"
        << "<span class=\"symbol181\">&#181;</span> <span class=\"symbol969\">&#969;</span>&#944;&#9450; &#0945;";
    // An apostrophe after the digit of an atom name becomes a prime; the one inside a word and the
    // quotes of an attribute must not.
    QTest::newRow("prime") << "C1' don't <b class='x'>"
                           << "C1<span style=\"font-family:'Times New Roman';\">&#8242;</span> don't <b class='x'>";
    // Links within the page and https links are reduced to their text, while the http link is
    // kept.
    QTest::newRow("links") << "<a href=\"#r1\">in</a> <a href=\"http://x\">out</a> <a href=\"https://y\">s</a>"
                           << "in <a href=\"http://x\">out</a> s";
    // The id moves into a data attribute with "id_" in front, so the value is still there to be
    // read but no longer acts as an id.
    QTest::newRow("comments and ids") << "<!-- c --><div id=\"a\">x</div>" << "<div data=\"id_a\">x</div>";
    QTest::newRow("id in any case, after other attributes")
        << "<P class=\"c\" ID=\"a\">x</P><td id=\"b\" x=\"y\">"
        << "<P class=\"c\" data=\"id_a\">x</P><td data=\"id_b\" x=\"y\">";
    // The pattern wants a character between the tag's letter and the blank.
    QTest::newRow("first attribute of a one-letter tag") << "<b id=\"b\">" << "<b id=\"b\">";
    // Guards against a step that uses up the start of the second tag while it handles the first:
    // both ids have to be changed.
    QTest::newRow("ids of tags side by side")
        << "<div id=\"a\"><td id=\"b\">" << "<div data=\"id_a\"><td data=\"id_b\">";
    QTest::newRow("empty id passed over") << "<a id=\"\" id=\"b\">" << "<a id=\"\" data=\"id_b\">";
    // A ">" inside quotes does not end the tag, so the value is taken up to its closing quote.
    QTest::newRow("id value holding >") << "<div id=\"a>b\">c" << "<div data=\"id_a>b\">c";
    QTest::newRow("no id of a tag") << "<b>x id=\"y\"</b><div data-id=\"z\"><td\nid=\"w\">"
                                    << "<b>x id=\"y\"</b><div data-id=\"z\"><td data=\"id_w\">";
    // Blanks and line ends between rows and cells go, those within a cell's text are not touched
    // here.
    QTest::newRow("table space") << "</tr>\n <tr></td> <td>" << "</tr><tr></td><td>";
    // The rule cannot stay inside the pre element, so that is closed before it and opened again
    // after it.
    QTest::newRow("pre with rule") << "<pre>a<hr>b</pre>" << "<pre>a</pre><hr><pre>b</pre>";
    // 8203 is the zero-width space: it lets a line break on either side of the dash without
    // showing anything.
    QTest::newRow("dash") << "a&#8212;b" << "a&#8203;&#8212;&#8203;b";
    // A cell prints in Times: its symbols need no span of their own (which
    // for the signed numbers of a long table cost memory and time); text
    // outside cells keeps the font it asks for.
    QTest::newRow("symbols in cells")
        << "<td class=\"tabledata\"><span style=\"font-family:Times\">&#8722;</span>1 <span "
           "style=\"font-family:Times\">&#945;&#946;</span></td><p><span style=\"font-family:Times\">&#8722;</span>2</p>"
        << "<td class=\"tabledata\">&#8722;1 <span style=\"font-family:'Times New Roman',Cosmetica;\"><span "
           "class=\"symbol945\">&#945;</span><span class=\"symbol946\">&#946;</span></span></td><p><span "
           "style=\"font-family:'Times New Roman',Cosmetica;\">&#8722;</span>2</p>";
    QTest::newRow("parts the print leaves out")
        << "a<!-- NOT RTF -->b<!-- /NOT RTF -->c<div class=\"contentslist\"><ul><li>x</li></ul></div>d <span "
           "class=\"toplink\"><a class=\"buttons\" href=\"#top\">top</a></span>e"
        << "acd e";
    // Just the src value is cut down to "./teximages/", and only where a file name follows the
    // folder; the alt text and "c/teximages" stay.
    QTest::newRow("equation pictures beside the page")
        << "<img src=\"/tmp/j/teximages/a.png\" alt=\"/teximages/b.png\"><img src=\"c/teximages\">"
        << "<img src=\"./teximages/a.png\" alt=\"/teximages/b.png\"><img src=\"c/teximages\">";
    // A value ending in "src=" is no address, and the text behind its tag
    // stays.
    QTest::newRow("no address but a picture's")
        << "<img src=\"f0.png\" alt=\"x src=\"> kept /teximages/z <img src=\"f0.png\">"
        << "<img src=\"f0.png\" alt=\"x src=\"> kept /teximages/z <img src=\"f0.png\">";
    // The unit is removed and the number kept, whether the width stands before or after the
    // address.
    QTest::newRow("picture widths in pixels")
        << "<img src=\"a.png\" width=\"120px\" /><img width=\"80px\" src=\"b.png\">"
        << "<img src=\"a.png\" width=\"120\" /><img width=\"80\" src=\"b.png\">";
    QTest::newRow("symbol font") << "<span style=\"font-family:Standard Symbols l\">&#8776;</span>"
                                 << "<span style=\"font-family:'Times New Roman',Cosmetica;\">&#8776;</span>";
    // CIF text as the filter hands it over: a value or a text that holds what
    // a step looks for stays as written.
    QTest::newRow("family named in text and a longer family in a style")
        << "KQ1 font-family:Times <font style=\"font-family:Times New Roman\">a</font><font "
           "style=\"font-family:Times;color:red\">b</font>"
        << "KQ1 font-family:Times <font style=\"font-family:Times New Roman\">a</font><font "
           "style=\"font-family:'Times New Roman',Cosmetica;;color:red\">b</font>";
    QTest::newRow("id named inside values")
        << "<p class=\"q id=\">a</p> <font color=\"red\">b</font> <img src=\"n1.png\" alt=\"q id=\" class=\"x\">"
        << "<p class=\"q id=\">a</p> <font color=\"red\">b</font> <img src=\"n1.png\" alt=\"q id=\" class=\"x\">";
    // The query is cut off the address but not out of the alt text, which looks the same and
    // belongs to the paper.
    QTest::newRow("cache query in a picture's text") << "<img src=\"f.png?nocache=5\" alt=\"b.png?nocache=12\">"
                                                     << "<img src=\"f.png\" alt=\"b.png?nocache=12\">";
}

void TrovHtmTest::tidyHtml()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(trovHtm::tidyHtml(text), expected);
}

void TrovHtmTest::referencesBecomeLinks()
{
    // Set before formatText runs, because the reference links are built from this setting; the
    // base string below has to begin with the same value.
    cifeditSettings::setRefchecksite(QStringLiteral("http://127.0.0.1:9"));
    trovHtm builder;
    builder.hyphenator = trovHtm::makeHyphenator(nullptr);
    trovHtm::Job job;
    job.html = fixture();
    trovHtm::cutSections(job);
    // Fills the list to 254 entries, so the two references become links 255 and 256 and fall on
    // either side of the colour change: rgb(255,0,0), then rgb(1,1,0).
    for (int i = 0; i < 254; ++i)
        job.linkTargets << QString();
    job.cJournal = true;
    job.journalCode = QStringLiteral("c");
    builder.formatText(job);
    const QString refs = job.sections.value("trovreferences");
    // The reference follows as percent-encoded text with its markup in it: the i tag appears as
    // %3Ci%3E.
    const QString base = QStringLiteral("http://127.0.0.1:9/kestrowx/checkrefs.php?mode=srchlink&reflist=");
    QVERIFY2(refs.contains(QLatin1String("<p><a style=\"color:rgb(255,0,0);\" href=\"") + base +
                           QLatin1String("Author%2C%20A.%20%282001%29.%20%3Ci%3EActa%3C%2Fi%3E%201%2C%202.\">")),
             qPrintable(refs));
    QVERIFY(refs.contains(QLatin1String("<p><a style=\"color:rgb(1,1,0);\" href=\"") + base + QLatin1String("Writer")));
    QCOMPARE(job.linkTargets.size(), 256);
    QVERIFY(!refs.contains(QLatin1String("<p></p>")));

    // The title's h3 has become a paragraph of class heading1, and its text has been through the
    // hyphenation as well.
    QVERIFY2(job.sections.value("trovtitle").startsWith(QLatin1String("<div class=\"trovtitle\"><p class=\"heading1\">Bis(methyl&shy;amino)&shy;copper(II)")), qPrintable(job.sections.value("trovtitle")));
    // #C30F00 is the colour of code c; postScriptLinks expects the same as 0.765, 0.059, 0, which
    // is 195, 15 and 0 out of 255.
    QVERIFY(job.sections.value("trovauthors").contains(QLatin1String("<p class=\"headingAu\" style=\"color:#C30F00;\">Anna Author")));
    // The experimental heading of a journal layout, without the S of its number.
    QVERIFY(job.sections.value("experimental").contains(QLatin1String("<span class=\"section_number\" data-n=\"1\">2.</span>Synthesis and crystallization")));
    QVERIFY(job.sections.value("comment").contains(QLatin1String("</p>\n<p class=\"firstlineindent\">Second")));
}

void TrovHtmTest::titleMarkup_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");
    QTest::newRow("small capitals") << "<scp>abc</scp>" << "<span style=\"font-size:10pt;\">ABC</span>";
    // Small capitals are imitated by upper case in a smaller size, but just for a run without a
    // blank; with one the tags are dropped and the letters stay as they are.
    QTest::newRow("small capitals with a space") << "<scp>a b</scp>" << "a b";
    // The h3 and p wrappers go, inf, it and unl become sub, i and u, the attribute of sup is
    // dropped, and a footnote disappears with its text.
    QTest::newRow("wrapper and inline tags") << "<h3><p>X<inf>2</inf><sup loc=\"1\">+</sup> <it>t</it><unl>u</unl><fn>note</fn></p></h3>"
                                             << "X<sub>2</sub><sup>+</sup> <i>t</i><u>u</u>";
    // The entity's name is the file name up to "_g.gif". A known name gives its character; the
    // next two rows show what follows otherwise: the alt text, and without one the name written as
    // an entity.
    QTest::newRow("known entity image") << "<img src=\"logos/entities/alpha_g.gif\" alt=\"a\">" << "&#945;";
    QTest::newRow("unknown entity with alt") << "<img src=\"logos/entities/zork_g.gif\" alt=\"Z\">" << "Z";
    QTest::newRow("unknown entity without alt") << "<img src=\"logos/entities/zork_g.gif\" >" << "&zork;";
}

void TrovHtmTest::titleMarkup()
{
    QFETCH(QString, title);
    QFETCH(QString, expected);
    QCOMPARE(trovHtm::convertTitleMarkup(title, QStringLiteral("/no/such/folder")), expected);
}

void TrovHtmTest::titleImageFallsBackToTex()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // An existing JPEG is used as it is.
    QFile(folder + "/done.jpg").open(QIODevice::WriteOnly);
    // The page names a GIF, but a JPEG of the same base name is taken without looking inside: this
    // one is an empty file.
    QCOMPARE(trovHtm::convertTitleMarkup("<fi img.data=\"done.gif\">x</fi>", folder), QStringLiteral("<img src=\"./done.jpg\" >"));
    // Neither the converter nor TeX can make an image: the TeX source shows.
    QCOMPARE(trovHtm::convertTitleMarkup("<fi img.data=\"bad.GIF\">\\frac{</fi>", folder), QStringLiteral("[\\frac{]"));
    // Stands after the two checks that hold without TeX as well, so those still run where it is
    // missing.
    if (QStandardPaths::findExecutable("tex").isEmpty())
        QSKIP("TeX is not installed");
    // A GIF the converter cannot read (it is none), with good TeX in a folder with a blank.
    QVERIFY(QDir(folder).mkpath("with blank"));
    QFile(folder + "/with blank/f1.gif").open(QIODevice::WriteOnly);
    QCOMPARE(trovHtm::convertTitleMarkup("<fi img.data=\"with blank/f1.gif\">x^2</fi>", folder),
             QStringLiteral("<img src=\"./with blank/f1.png\" >"));
    // Nothing of the TeX job may stay behind: beside the GIF there is the finished PNG and no
    // source, log or dvi file.
    QCOMPARE(filesIn(folder + "/with blank"), (QStringList{"f1.gif", "f1.png"}));
}

// The folder of a received page may hold links under the names of the
// title's pictures and their TeX job: none is written through, and a
// picture that leads out of the folder is not read.
void TrovHtmTest::titleImageThroughNoLink()
{
    if (QStandardPaths::findExecutable("tex").isEmpty())
        QSKIP("TeX is not installed");
    QTemporaryDir dir;
    const QString folder = dir.path() + "/received";
    const QString outside = dir.path() + "/outside";
    QVERIFY(QDir().mkpath(folder) && QDir().mkpath(outside));
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    // Qt may have no writer for GIF. The picture is then stored as PNG under the same name, which
    // still reads as an image because Qt can tell the format from the content.
    QVERIFY(red.save(outside + "/private.gif", "GIF") || red.save(outside + "/private.gif", "PNG"));
    QFile kept(outside + "/kept");
    QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("kept") == 4);
    kept.close();
    // An empty file cannot be converted, so f1 has to go through TeX and meets both links laid
    // under its output names.
    QFile(folder + "/f1.gif").open(QIODevice::WriteOnly);
    QVERIFY(QFile::link(outside + "/kept", folder + "/f1.png"));
    // The link's target does not exist. Writing through it would create "profile" in the outside
    // folder, which the listing at the end would show.
    QVERIFY(QFile::link(outside + "/profile", folder + "/f1.tex"));
    QVERIFY(QFile::link(outside + "/private.gif", folder + "/f2.gif"));
    // Both pictures come from TeX: f1 because its GIF is empty, f2 because its GIF is a link
    // leading out of the folder.
    QCOMPARE(trovHtm::convertTitleMarkup("<fi img.data=\"f1.gif\">x^2</fi><fi img.data=\"f2.gif\">y</fi>", folder),
             QStringLiteral("<img src=\"./f1.png\" ><img src=\"./f2.png\" >"));
    // The link has been replaced by a file of its own that holds a readable picture, instead of
    // being followed.
    QVERIFY(!QFileInfo(folder + "/f1.png").isSymLink());
    QVERIFY(!QImage(folder + "/f1.png").isNull());
    QVERIFY(!QFileInfo::exists(folder + "/f2.jpg"));
    QCOMPARE(filesIn(outside), (QStringList{"kept", "private.gif"}));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
}

void TrovHtmTest::postScriptLinks_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // Expected text for the end of a link: it takes the current point, forms the rectangle from
    // the place saved at the start, and attaches the address put in for %1.
    const QString annotation = QStringLiteral(
        "%KJZ\ncurrentpoint transform /yy exch def /xx exch def\nxx yy itransform /ey exch def /ex exch def\n"
        "x y itransform /sy exch def /sx exch def\n[ /Rect [sx sy 200 sub ex ey]\n/Border [0 0 0]\n"
        "/Action << /Subtype /URI /URI (%1) >>\n/Subtype /Link\n/ANN pdfmark\n\n");
    // Written right after the Td that places the run, this saves where the link begins; the
    // annotation reads x and y back at Q, so one is of no use without the other.
    const QString start = QStringLiteral("currentpoint transform /y exch def /x exch def %KJZ\n");
    // Where the interpreter has no pdfmark operator, this defines it as cleartomark, so that the
    // link code is thrown away and does not stop the print.
    const QString pdfmark = QStringLiteral("/pdfmark where {pop} {userdict /pdfmark /cleartomark load put} ifelse %KJZ\n");
    QTest::newRow("prologue") << QStringList{"%%EndProlog"} << ""
                              << pdfmark + "%%EndProlog\n[/Creator (Qt 4.7.3) /DOCINFO pdfmark\n";
    // Link 2 in the journal's colour: its place is the first Td that is no reset.
    QTest::newRow("link 2") << QStringList{"[0.0078 0 0] sc", "0 0 Td", "10 -20.5 Td", "(a)", "Q"} << "c"
                            << "[0.764705882 0.058823529 0] sc\n0 0 Td\n10 -20.5 Td\n" + start + "(a)\n" +
                                   annotation.arg("t\\(2\\)") + "Q\n";
    // The number is read back from the colour: red 1 times 255 is 255. In the row before, 0.0078
    // times 255 is 1.99 and rounds to 2.
    QTest::newRow("link 255") << QStringList{"[1 0 0] sc", "-1.5 2 Td", "Q"} << "x"
                              << "[0.600000000 0 0] sc\n-1.5 2 Td\n" + start + annotation.arg("t255") + "Q\n";
    // Red 0.0039 is 1 and green 0.0039 is 1, which makes 255 + 1 = 256. Without a journal code the
    // link prints in black.
    QTest::newRow("link 256") << QStringList{"[0.0039 0.0039 0] sc", "1 2 Td", "Q"} << ""
                              << "[0 0 0] sc\n1 2 Td\n" + start + annotation.arg("t256") + "Q\n";
    // A colour with a blue part is no link number, and black does not stand for a link 0: both
    // lines pass through unchanged.
    QTest::newRow("no link colour") << QStringList{"[0.2 0.5 0.3] sc", "[0 0 0] sc"} << ""
                                    << "[0.2 0.5 0.3] sc\n[0 0 0] sc\n";
    QTest::newRow("carriage returns") << QStringList{"q\r", "(text) Tj\r"} << "" << "q\n(text) Tj\n";
    // A run never placed ends its link: later text gets no annotation.
    QTest::newRow("no position before Q") << QStringList{"[0.0039 0 0] sc", "Q", "1 1 Td", "Q"} << "e"
                                          << "[0.643137255 0.172549020 0.470588235] sc\nQ\n1 1 Td\nQ\n";
}

void TrovHtmTest::postScriptLinks()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QStringList targets;
    // Entry 0 holds "t1", so a link's number n leads to entry n - 1.
    for (int i = 1; i <= 256; ++i)
        targets << QStringLiteral("t%1").arg(i);
    // Brackets delimit a string in PostScript, so link 2 has to come out as t\(2\).
    targets[1] = QStringLiteral("t(2)");
    // Read and written as a stream: the file of a long paper is never held whole.
    QByteArray input = lines.join(QLatin1Char('\n')).toLatin1() + '\n';
    QBuffer in(&input);
    QByteArray output;
    QBuffer out(&output);
    QVERIFY(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
    QVERIFY(trovHtm::rewritePostScript(in, out, targets, code));
    QCOMPARE(QString::fromLatin1(output), expected);
}

void TrovHtmTest::pdfOnly()
{
    QTemporaryDir dir;
    const QString input = dir.path() + QStringLiteral("/my paper.htm");
    const QString named = dir.path() + QStringLiteral("/chosen.pdf");
    // The page is handed over as text, so the input file need not exist: its path gives the folder
    // and base name of the output. The supplement goes to the name after -sup; -art has none and
    // gets "my paper_paper.pdf".
    const trovHtm builder(fixture(), {QString(), input, "-pdf", "-sup", named, "-art", "-c"});
    QVERIFY2(builder.problems().isEmpty(), qPrintable(builder.problems().join('\n')));
    // The full listing also shows that no PostScript and no temporary file is left.
    QCOMPARE(filesIn(dir.path()), (QStringList{"chosen.pdf", "my paper_paper.pdf"}));
    const QString paper = pdfText(dir.path() + QStringLiteral("/my paper_paper.pdf"));
    QVERIFY(paper.contains(QLatin1String("research papers")));
    QVERIFY2(paper.contains(QLatin1String("Synthesis and crystallization")), qPrintable(paper));
    QVERIFY(pdfText(named).contains(QLatin1String("supporting information")));
    // The references link to the reference search from the PDF itself.
    QVERIFY(programOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-url"), dir.path() + QStringLiteral("/my paper_paper.pdf")})
                .contains(QLatin1String("reflist=Writer")));
}

void TrovHtmTest::postScriptWithLiveLinks()
{
    QTemporaryDir dir;
    const trovHtm builder(fixture(), {QString(), dir.path() + QStringLiteral("/paper.htm"), "-x", "-ln"});
    QVERIFY2(builder.problems().isEmpty(), qPrintable(builder.problems().join('\n')));
    QCOMPARE(filesIn(dir.path()), QStringList{"paper_papsup.ps"});
    QFile ps(dir.path() + QStringLiteral("/paper_papsup.ps"));
    QVERIFY(ps.open(QIODevice::ReadOnly));
    const QByteArray text = ps.readAll();
    QVERIFY(text.startsWith("%!PS"));
    QVERIFY(text.contains("/DOCINFO pdfmark"));
    QVERIFY(text.contains("/URI (http://data.example.org/one.cif)"));
    // In the PostScript the brackets of the address are escaped; the PDF made from it further down
    // must show them plain again.
    QVERIFY(text.contains("/URI (http://data.example.org/two\\(2\\).fcf)"));
    QVERIFY(text.contains("checkrefs.php?mode=srchlink&reflist=Writer"));
    // The links print in the journal's colour.
    QVERIFY(text.contains("[0.600000000 0 0] sc"));
    // The PostScript becomes a PDF whose links work: every data file and
    // reference (the first one in three runs, around its italic title).
    QProcess ps2pdf;
    // The result 0 is the program's exit code. The links are checked in the PDF because that shows
    // that the annotations work as PostScript and are not just present as text.
    QCOMPARE(testJob::run(ps2pdf, QStringLiteral("ps2pdf"), {ps.fileName(), dir.path() + QStringLiteral("/paper.pdf")}), 0);
    const QString urls = programOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-url"), dir.path() + QStringLiteral("/paper.pdf")});
    QCOMPARE(urls.count(QLatin1String("reflist=Author")), 3);
    QCOMPARE(urls.count(QLatin1String("reflist=Writer")), 1);
    QVERIFY(urls.contains(QLatin1String("http://data.example.org/two(2).fcf")));
}

void TrovHtmTest::unwritableFinalFileKeepsTemporary()
{
    QTemporaryDir dir;
    // The parent folder is missing, so the final file cannot be created and the job has to report
    // it.
    const QString blocked = dir.path() + QStringLiteral("/no/such/folder/final.ps");
    const trovHtm builder(fixture(), {QString(), dir.path() + QStringLiteral("/paper.htm"), "-sup", blocked});
    QCOMPARE(builder.problems().size(), 1);
    QVERIFY(builder.problems().at(0).startsWith(QLatin1String("Cannot write file ") + blocked));
    // The finished print stays in the input's folder under its temporary name, so the work is not
    // lost when it cannot be put in its place.
    QCOMPARE(filesIn(dir.path()), QStringList{"paper_sup_tmp.ps"});
}

// The class with Q_OBJECT stands in a source file, so the moc output has to be included here. The
// two slots defined after it need nothing more, as the class above declares them.
KESTROW_TEST(TrovHtmTest)

#include "trovhtmtest.moc"

void TrovHtmTest::acceptedArticlePrintsEveryTable_data()
{
    QTest::addColumn<int>("paragraphs"); // of the abstract, each with its top margin
    QTest::addColumn<int>("margin");     // in pixels
    QTest::addColumn<double>("reach");   // the height a piece of the flow is kept within; 0: as it is
    // Qt's draw paints nothing of a line it is given below 2^23 device
    // units (some 780 pages), and paints the experimental table, whose
    // heads span its columns, itself.
    QTest::newRow("after some 870 pages") << 30 << 25000 << 0.0;
    // Laid out in pieces: the table in the last, 830 pages below its top.
    QTest::newRow("after a flow past the layout's reach") << 4 << 800000 << 0.0;
    // The same flow as in the first row, 30 x 25000 = 750000 pixels of margins, now with the reach
    // lowered so that it has to be laid out in pieces.
    QTest::newRow("after a flow past a lower reach") << 30 << 25000 << 2000000.0;
}

// The accepted article (the print-ready builder with the accepted job's
// options) after a long flow prints each of its tables whole.
void TrovHtmTest::acceptedArticlePrintsEveryTable()
{
    QFETCH(int, paragraphs);
    QFETCH(int, margin);
    QFETCH(double, reach);
    QString flow;
    for (int i = 0; i < paragraphs; ++i)
        flow += QStringLiteral("<p style=\"margin-top:%1px\">Flow %2.</p>").arg(margin).arg(i);
    // Texts looked for in the finished PDF. They come from the label and value cells and from the
    // second spanning head, so a row that is not painted fails by its own text.
    const QStringList cells{"Chemical formula", "C13H11NO2", "Crystal system, space group", "Monoclinic", "Rint",
                            "0.031", "Refinement", "Diffractometer"};
    const QString table =
        QStringLiteral("<table border=\"1\" style=\"table-layout:fixed\" width=\"100%\"><tr><td colspan=\"2\">Crystal "
                       "data</td></tr><tr><td>%1</td><td>%2</td></tr><tr><td>%3</td><td>%4</td></tr><tr><td>%5</td>"
                       "<td>%6</td></tr><tr><td colspan=\"2\">%7</td></tr><tr><td>%8</td><td>x</td></tr></table>")
            .arg(cells.at(0), cells.at(1), cells.at(2), cells.at(3), cells.at(4), cells.at(5), cells.at(6), cells.at(7));
    QString page = fixture();
    // Both replacements need the fixture's wording to the letter. If it changes, replace does
    // nothing and the checks for the flow and the cells fail.
    page.replace(QLatin1String("<p>The abstract of a methylamino complex.</p>"),
                 QLatin1String("<p>The abstract of a methylamino complex.</p>") + flow);
    page.replace(QLatin1String("<table class=\"t\"><tr><td>Combined</td></tr></table>"), table);
    QTemporaryDir dir;
    // The reach is shared by the whole process, so the old value is kept to be put back for the
    // tests that follow.
    const double earlier = flowPieces::reach;
    if (reach > 0)
        flowPieces::reach = reach;
    // The constructor does the whole job, so the reach has to be set before this line. -ssa, -rh,
    // -doi and -acc each take the entry after them.
    const trovHtm builder(page, {QString(), dir.path() + QStringLiteral("/paper.htm"), "-pdf", "-c", "-artsup", "-ssa",
                                 "py/printhtm.css", "-rh", "Accepted article", "-doi", "10.1/doi-text", "-acc",
                                 "5 March 2016"});
    // Restored before the first check, since a failing QVERIFY returns at once and would leave the
    // lowered reach behind.
    flowPieces::reach = earlier;
    QVERIFY2(builder.problems().isEmpty(), qPrintable(builder.problems().join('\n')));
    const QString text = pdfText(dir.path() + QStringLiteral("/paper_papsup.pdf"));
    // The paragraphs count from 0, so with 30 of them the last is "Flow 29."; finding it shows
    // that the flow was printed to its end.
    QVERIFY(text.contains(QStringLiteral("Flow %1.").arg(paragraphs - 1)));
    for (const QString &cell : cells)
        QVERIFY2(text.contains(cell), qPrintable(cell));
    QCOMPARE(builder.notes(), QStringList());
}
