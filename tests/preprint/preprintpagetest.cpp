/*
 * Checks a preview run from its start to its end. startPreprintRun works out mode, variant, format
 * and output names and changes settings of the layer for the time of the run;
 * buildPreprintTextBlocks fills the run's HTML blocks from the CIF; finishPreprintRun puts the
 * layer's settings back. The tests call these in that order and compare the fields of the
 * PreprintRun, the page head and the fixture's log with exact text.
 */
#include "preprintfixture.h"
#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The text steps of a preview run (no journal form).
PreprintRun textSteps(PreprintFixture *f)
{
    // The gui argument leaves the format empty, so the items are only shown. The blocks are
    // strings held by the run itself, which is why callers can still compare them after the run
    // has been finished.
    PreprintRun run = f->layer.startPreprintRun(QStringLiteral("gui"), QStringLiteral("p.htm"), QString());
    f->layer.buildPreprintTextBlocks(&run);
    f->layer.finishPreprintRun(run);
    return run;
}

} // namespace

// The interactive page's run: its inputs, head and the text blocks of its
// first steps.
class PreprintPageTest : public QObject
{
    Q_OBJECT

private slots:
    void modes_data();
    void modes();
    void outputName_data();
    void outputName();
    void linkedStylesheet();
    void runGivesBackTheLayers();
    void titleAndAbstract_data();
    void titleAndAbstract();
    void bodySections_data();
    void bodySections();
    void classicSections();
};

// Rows for the splitting of the argument. A leading gui is cut off and only sets the flag. Of the
// rest, guiCE gives mode C with the whole CE as variant, while a lone E or G is the mode and has
// no variant. C- and vexa stay whole and set vexaMode, but guiC- does not. X is no mode of its
// own: it becomes the variant of mode C. Lower-case ce is kept as it is and still takes the
// stylesheet of C.
void PreprintPageTest::modes_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<bool>("gui");
    QTest::addColumn<bool>("vexa");
    QTest::addColumn<QString>("style");

    QTest::newRow("guiCE") << "guiCE" << "C" << "CE" << true << false << "kestrowc.css";
    QTest::newRow("guiC-") << "guiC-" << "C-" << "" << true << false << "kestrowc.css";
    QTest::newRow("C-") << "C-" << "C-" << "" << false << true << "kestrowc.css";
    QTest::newRow("vexa") << "vexa" << "vexa" << "" << false << true << "kestrowv.css";
    QTest::newRow("gui") << "gui" << "" << "" << true << false << "kestrow.css";
    QTest::newRow("ce stays") << "ce" << "ce" << "" << false << false << "kestrowc.css";
    QTest::newRow("guiE") << "guiE" << "E" << "" << true << false << "kestrowe.css";
    QTest::newRow("X") << "X" << "C" << "X" << false << false << "kestrowc.css";
    QTest::newRow("G") << "guiG" << "G" << "" << true << false << "kestrowg.css";
}

void PreprintPageTest::modes()
{
    QFETCH(QString, argument);
    QFETCH(QString, mode);
    QFETCH(QString, variant);
    QFETCH(bool, gui);
    QFETCH(bool, vexa);
    QFETCH(QString, style);
    QTemporaryDir app;
    QVERIFY(QDir(app.path()).mkpath(QStringLiteral("py")));
    // Each stylesheet holds nothing but its own name in a comment, so the text embedded in the
    // head tells which file was picked.
    for (const char *name : {"kestrow.css", "kestrowc.css", "kestrowe.css", "kestrowg.css", "kestrowv.css"}) {
        QFile file(app.filePath("py/" + QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("/* ") + name + " */");
    }
    PreprintFixture f(QStringLiteral("data_a\n_cell_length_a 1\n"));
    // The stylesheets are looked up in py below appDir, which ends in a slash here.
    f.layer.appDir = app.path() + "/";
    // The stylesheet argument is two blanks, which counts as none given: the head embeds the file
    // instead of linking to it.
    const PreprintRun run = f.layer.startPreprintRun(argument, QStringLiteral("/tmp/paper.htm"), QStringLiteral("  "));
    QCOMPARE(run.mode, mode);
    QCOMPARE(run.variant, variant);
    QCOMPARE(run.guiMode, gui);
    QCOMPARE(run.vexaMode, vexa);
    // This CIF carries no mark of being in journal form, so each run that is not interactive asks
    // for the full format.
    QCOMPARE(run.format, gui ? QString() : QStringLiteral("fullformat"));
    QCOMPARE(f.layer.preprintPageHead(run),
             "<head>\n<title>Kestrow folioview</title>\n<style type=\"text/css\">\n<!--\n/* " + style +
                 " */\n//-->\n</style>\n</head>\n");
    f.layer.finishPreprintRun(run);
    // Without the stylesheet file the head has no style element.
    f.layer.appDir = app.path() + "/none/";
    QCOMPARE(f.layer.preprintPageHead(run), QStringLiteral("<head>\n<title>Kestrow folioview</title>\n</head>\n"));
}

void PreprintPageTest::outputName_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("folder");

    // The folder comes without a closing slash and is a single point when the output has none.
    // paper.htm loses its ending, but the three characters of a.h stay whole as the base name.
    QTest::newRow("with folder") << "/work/papers/paper.htm" << "paper" << "/work/papers";
    QTest::newRow("no folder") << "paper.htm" << "paper" << ".";
    QTest::newRow("short name") << "a.h" << "a.h" << ".";
}

void PreprintPageTest::outputName()
{
    QFETCH(QString, output);
    QFETCH(QString, baseName);
    QFETCH(QString, folder);
    PreprintFixture f;
    const PreprintRun run = f.layer.startPreprintRun(QStringLiteral("gui"), output, QString());
    QCOMPARE(run.baseName, baseName);
    QCOMPARE(run.folder, folder);
    f.layer.finishPreprintRun(run);
}

void PreprintPageTest::linkedStylesheet()
{
    PreprintFixture f;
    // The address has blanks around it, an ampersand and quotes: the head must trim it and escape
    // the rest, or the quotes would end the href attribute early.
    const PreprintRun run = f.layer.startPreprintRun(QStringLiteral("guiC"), QStringLiteral("p.htm"),
                                                     QStringLiteral(" s.css?a=1&b=\"x\" "));
    QCOMPARE(f.layer.preprintPageHead(run),
             QStringLiteral("<head>\n<title>Kestrow folioview</title>\n<link href=\"s.css?a=1&amp;b=&quot;x&quot;\" "
                            "rel=\"stylesheet\" type=\"text/css\" />\n</head>\n"));
    f.layer.finishPreprintRun(run);
}

void PreprintPageTest::runGivesBackTheLayers()
{
    // The comment line at the end marks the CIF as already in journal form, which leaves the
    // format empty even though the vexa run is not interactive.
    PreprintFixture f(QStringLiteral("data_a\n_cell_length_a 1\n# Formatted by Vexa Kestrow system\n"));
    f.layer.symbolFont = QStringLiteral("Standard Symbols L");
    // Counted before the start, as the list is emptied during the run and must have this size
    // again at the end.
    const int blocks = f.layer.datablocks.size();
    PreprintRun run = f.layer.startPreprintRun(QStringLiteral("vexa"), QStringLiteral("p.htm"), QString());
    QCOMPARE(run.format, QString()); // in journal form already
    QCOMPARE(f.layer.symbolFont, QStringLiteral("Times"));
    QVERIFY(f.layer.exportMode);
    // Stands for a run that uses up the blocks; finishPreprintRun has to restore them from what
    // the run saved, along with the symbol font and the export flag.
    f.layer.datablocks.clear();
    f.layer.finishPreprintRun(run);
    QCOMPARE(f.layer.symbolFont, QStringLiteral("Standard Symbols L"));
    QCOMPARE(f.layer.datablocks.size(), blocks);
    QVERIFY(!f.layer.exportMode);
}

void PreprintPageTest::titleAndAbstract_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("abstract");

    // Without items both blocks still appear: the title with an empty span, the abstract with a
    // non-breaking space after its anchor.
    QTest::newRow("nothing")
        << "" << "<div class=\"trovtitle\"><p class=\"heading1\"><span class=\"symbol160\"></span></p></div><!-- endtrovtitlediv -->\n"
        << "<div class=\"abstract\"><p><a name=\"abstract\" href=\"#abstract\"  ></a>&#160;</p></div><!-- endabstractdiv -->\n\n";
    // The italic D before the hyphen is a stereo prefix and turns into small capitals, while the
    // italic P stays italic. A footnote adds the dagger to the title and again before its own
    // text. The empty line between paragraphs becomes a line break in the footnote but vanishes in
    // the abstract, giving First.Second.
    QTest::newRow("footnote, italics and small capitals")
        << "_publ_section_title '<i>D</i>-Alanine in <i>P</i>'\n_publ_section_title_footnote\n;\nOne.\n\nTwo.\n;\n"
           "_publ_section_abstract\n;\nFirst.\n\nSecond.\n;\n"
        << "<div class=\"trovtitle\"><p class=\"heading1\"><span class=\"scp\"><font size=\"2\">D</font></span>-Alanine "
           "in <span class=\"it\"><i>P</i></span> <span class=\"fnmarker\">&#8224;</span></p><div "
           "class=\"trovtitlefn\"><p class=\"trovtitlefn\">&#8224; One.<br>Two.</p></div><!-- endtrovtitlefndiv "
           "--></div><!-- endtrovtitlediv -->\n"
        << "<div class=\"abstract\"><p><a name=\"abstract\" href=\"#abstract\"  ></a>First.Second.</p></div><!-- "
           "endabstractdiv -->\n\n";
}

void PreprintPageTest::titleAndAbstract()
{
    QFETCH(QString, items);
    QFETCH(QString, title);
    QFETCH(QString, abstract);
    PreprintFixture f("data_a\n" + items);
    const PreprintRun run = textSteps(&f);
    QCOMPARE(run.titleBlock, title);
    QCOMPARE(run.abstractBlock, abstract);
    QVERIFY(f.log().contains(QLatin1String("Getting authors...")));
}

void PreprintPageTest::bodySections_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QStringList>("elements");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("contentIds");

    // The lists are not empty without body items: there is one section with an empty title and
    // empty contents.
    QTest::newRow("no body items") << "" << QStringList{"section"} << QStringList{""} << QStringList{""};
    QTest::newRow("single items") << "_publ_body_title Intro\n_publ_body_contents 'A & B'\n" << QStringList{"section"}
                                  << QStringList{"Intro"} << QStringList{"_publ_body_contents_0"};
    // Of five rows three remain. The figure row is dropped, and so is Section, since the match is
    // case-sensitive; the blanks around subsection are trimmed, and an unknown element counts as a
    // section. The number in a content id is the row in the loop, not the place in the result: Two
    // is the second entry but has row 2, counted from 0, because the figure was row 1.
    QTest::newRow("element column")
        << "loop_\n_publ_body_element\n_publ_body_title\n_publ_body_contents\nsection One 'Text one'\n"
           "figure Fig 'Not shown'\n' subsection ' Two 'Text two'\nSection Three 'Skipped'\n? Four ?\n"
        << QStringList{"section", "subsection", "section"} << QStringList{"One", "Two", "Four"}
        << QStringList{"_publ_body_contents_0", "_publ_body_contents_2", ""};
}

void PreprintPageTest::bodySections()
{
    QFETCH(QString, items);
    QFETCH(QStringList, elements);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, contentIds);
    PreprintFixture f("data_a\n" + items);
    const PreprintRun run = textSteps(&f);
    QCOMPARE(run.bodyElements, elements);
    QCOMPARE(run.bodyTitles, titles);
    // The sizes must agree before the loop, which indexes the contents by the expected ids.
    QCOMPARE(run.bodyContents.size(), contentIds.size());
    for (int i = 0; i < contentIds.size(); ++i) {
        const QString &id = contentIds.at(i);
        // An empty id in the table means that the contents are expected to be an empty string,
        // with no div around them.
        if (id.isEmpty()) {
            QCOMPARE(run.bodyContents.at(i), QString());
            continue;
        }
        // Only the frame is compared: the div, the anchor and the closing comment all carry the
        // same id.
        QVERIFY2(run.bodyContents.at(i).startsWith("<div class=\"" + id + "\"><p><a name=\"" + id + "\" href=\"#" + id +
                                                   "\" ></a>"),
                 qPrintable(run.bodyContents.at(i)));
        QVERIFY(run.bodyContents.at(i).endsWith("</p></div><!-- end" + id + "div -->\n\n"));
    }
    if (items.contains(QLatin1String("A & B")))
        QVERIFY(run.bodyContents.first().contains(QLatin1String("A &amp; B")));
}

void PreprintPageTest::classicSections()
{
    // In the comment each empty line starts a new paragraph, and those after the first get the
    // indent class. The unknown related literature and the absent acknowledgements must both give
    // an empty block instead of an empty frame.
    PreprintFixture f(QStringLiteral("data_a\n_publ_section_comment\n;\nOne.\n\nTwo.\n\nThree.\n;\n"
                                     "_publ_section_experimental 'Made.'\n_publ_section_related_literature ?\n"));
    const PreprintRun run = textSteps(&f);
    QCOMPARE(run.commentBlock, QStringLiteral("<div class=\"comment\"><p><a name=\"comment\" href=\"#comment\" ></a>One."
                                              "</p><p class=\"firstlineindent\">Two.</p><p class=\"firstlineindent\">"
                                              "Three.</p></div><!-- endcommentdiv -->\n\n"));
    QCOMPARE(run.exptlPrepBlock, QStringLiteral("<div class=\"experimentalprep\"><p><a name=\"experimentalprep\" "
                                                "href=\"#experimentalprep\" ></a>Made.</p></div><!-- "
                                                "endexperimentalprepdiv -->\n\n"));
    QCOMPARE(run.relatedLiteratureBlock, QString());
    QCOMPARE(run.acknowledgementsBlock, QString());
    // The computing block is there although the CIF has no computing items; just its frame is
    // checked, not the text inside.
    QVERIFY(run.computingBlock.startsWith(
        QLatin1String("<div class=\"computingdetails\"><p><a name=\"computingdetails\" href=\"#computingdetails\"></a>")));
    QVERIFY(run.computingBlock.endsWith(QLatin1String("</p></div><!-- endcomputingdetailsdiv -->\n\n")));
    QVERIFY(f.log().contains(QLatin1String("Getting experimental text sections...")));
}

KESTROW_TEST(PreprintPageTest)
#include "preprintpagetest.moc"
