/*
 * Follows the figures of an article from caption paragraphs to their place in the body, and checks
 * the reference list beside them. addCaption strips labels and collects captions in a list,
 * figuresText numbers that list and writes the figure elements, and placeIntoBody puts the
 * finished text, followed by the tables, into the body. The tests call these steps separately, so
 * a change in what one hands to the next has to be made in both places.
 */
#include "testrunner.h"
#include "trovauthors/trovarticlefigures.h"
#include "trovauthors/trovhtmldoc.h"

#include <QTest>

// The article's figures from their captions, their place in the body with the
// tables, and the reference list.
class ArticleFiguresTest : public QObject
{
    Q_OBJECT

private slots:
    void caption_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption"); // empty: no figure
        // A bold label with its full stop passes through addCaption untouched. figuresText takes
        // the label out later and leaves an empty bold pair, as the figures test expects.
        QTest::newRow("bold label with a full stop kept") << "<b>Figure 1.</b> Crystal packing."
                                                          << "<b>Figure 1.</b> Crystal packing.";
        QTest::newRow("plain label") << " Figure 2. Molecule " << "Molecule";
        // Nothing remains once the label is gone, so the list must not grow; an empty entry would
        // use up a figure number.
        QTest::newRow("label only") << "Fig. 3" << "";
        QTest::newRow("upper case") << "FIGURE 4. Packing" << "Packing";
        QTest::newRow("short, no blank") << "fig.4 Packing" << "Packing";
        QTest::newRow("doubled label") << "<b>Figure 1 Fig. 1.</b> Doubled" << "Doubled";
        QTest::newRow("bold label without stop") << "<b>Figure 5</b> Bold" << "Bold";
    }
    void caption()
    {
        QFETCH(QString, text);
        QFETCH(QString, caption);
        // The entry already there shows that a caption is appended and that earlier ones are left
        // alone.
        QStringList captions{"before"};
        trovArticleFigures::addCaption(&captions, text);
        QCOMPARE(captions, caption.isEmpty() ? QStringList{"before"} : QStringList({"before", caption}));
    }

    void classes()
    {
        // Case counts in the class name. A caption class may carry a number at its end, a
        // reference class may not.
        QVERIFY(trovArticleFigures::isCaptionClass("Vexafigurecaption2"));
        QVERIFY(!trovArticleFigures::isCaptionClass("vexafigurecaption"));
        QVERIFY(trovArticleFigures::isReferenceClass("Vexareferences"));
        QVERIFY(!trovArticleFigures::isReferenceClass("Vexareferences1"));
    }

    // Numbers run over the captions kept; a label opening the bold title goes.
    void figures()
    {
        QStringList captions;
        for (const char *text : {"<b>Figure 1.</b> Crystal packing.", "Fig. 2", "Figure 3. Molecule",
                                 "<b>Figure 4. Title</b> text"})
            trovArticleFigures::addCaption(&captions, text);
        // "Fig. 2" leaves no caption, so the one labelled Figure 3 becomes fig2 and Figure 4
        // becomes fig3. The picture's file name follows this new number, not the label the author
        // typed.
        QCOMPARE(trovArticleFigures::figuresText(captions, "ab1234"),
                 QString("<fig id=\"fig1\" loc=\"float\"><caption><p><b></b> Crystal packing.</p></caption>"
                         "<figlnk file=\"ab1234fig1.tif\"></fig>"
                         "<fig id=\"fig2\" loc=\"float\"><caption><p>Molecule</p></caption>"
                         "<figlnk file=\"ab1234fig2.tif\"></fig>"
                         "<fig id=\"fig3\" loc=\"float\"><caption><p><b>Title</b> text</p></caption>"
                         "<figlnk file=\"ab1234fig3.tif\"></fig>"));
        QCOMPARE(trovArticleFigures::figuresText({}, "ab1234"), QString());
        // The paper code goes into an attribute value, so its quote and ampersand must be written
        // as references.
        QVERIFY(trovArticleFigures::figuresText({"X"}, "a\"b&c").contains("<figlnk file=\"a&#34;b&#38;cfig1.tif\">"));
    }

    void placement_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("figures");
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QString>("placed");
        QTest::newRow("nothing, paragraph") << "<p>A</p>" << "" << QStringList() << "<p>A</p>";
        QTest::newRow("nothing, empty body") << "" << "" << QStringList() << "<p></p>";
        // With no paragraph to join, a new one is opened inside the division, after the heading,
        // and the blanks that end the body are dropped.
        QTest::newRow("headings only") << "<div id=\"sec1\"><h1>H</h1></div> \n" << "F" << QStringList()
                                       << "<div id=\"sec1\"><h1>H</h1><p>F</p></div>";
        // The insertion point is the last paragraph end, found here although it is in capitals.
        // The list item's end comes earlier and is passed over. Figures go in first, then the
        // tables in their order.
        QTest::newRow("last paragraph, nested, after a list")
            << "<div><p>A</p><div><p>B<l><li><p>i</p></li></l>C</P></div></div>" << "F" << QStringList{"T1", "T2"}
            << "<div><p>A</p><div><p>B<l><li><p>i</p></li></l>CFT1T2</P></div></div>";
        QTest::newRow("text without paragraph") << "text" << "" << QStringList{"T"} << "text<p>T</p>";
    }
    void placement()
    {
        QFETCH(QString, body);
        QFETCH(QString, figures);
        QFETCH(QStringList, tables);
        QFETCH(QString, placed);
        trovArticleFigures::placeIntoBody(&body, figures, tables);
        QCOMPARE(body, placed);
    }

    // The list ends the back matter whether or not there are references
    // (without any there is no bibliography), and the converter keeps the
    // paragraphs for its later check.
    void references()
    {
        trovHtmlDoc doc;
        QCOMPARE(trovArticleFigures::referenceList(&doc, {}), QString("</bm>"));
        const QStringList references{"One <i>A</i>", "Two", "Three"};
        QCOMPARE(trovArticleFigures::referenceList(&doc, references),
                 QString("<bibl><bb id=\"bb1\">One <i>A</i></bb><bb id=\"bb2\">Two</bb><bb id=\"bb3\">Three</bb>"
                         "</bibl></bm>"));
        // The converter receives the bare paragraphs, without the numbered elements written around
        // them.
        QCOMPARE(doc.referenceList, references);
    }
};

#include "articlefigurestest.moc"
KESTROW_TEST(ArticleFiguresTest)
