/*
 * Checks the step that removes opening link tags and turns the preview's symbol images back into
 * CIF codes. Each row gives repHtmTagsImg one HTML fragment and compares the whole result. The
 * step also swaps the cursor image for its marker character, doubles backslashes and hides typed
 * tildes and carets behind placeholders, which the format step resolves later.
 */
#include "convert/ciffromhtm.h"

#include "testrunner.h"

#include <QTest>

// The second step: cursor image, literal markup characters, links and the
// preview's symbol images.
class CifFromHtmImagesTest : public QObject
{
    Q_OBJECT

private slots:
    void repHtmTagsImg_data();
    void repHtmTagsImg();
};

void CifFromHtmImagesTest::repHtmTagsImg_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");

    const QString marker(QChar(0x2323));
    QTest::newRow("no cursor image, no marker") << "a<img src=\"fig.png\" />b" << "a<img src=\"fig.png\" />b";
    QTest::newRow("each cursor image a marker")
        << "a<img src=\":/images/cursor.png\" />b<img src=\":/images/cursor.png\" />"
        << "a" + marker + "b" + marker;
    // A typed U+2323 is written as its number, 8995, before the image becomes the marker, so that
    // the marker in the result stands for the cursor alone.
    QTest::newRow("marker character in the text is not the cursor")
        << "a" + marker + "<img src=\":/images/cursor.png\" />" << "a\\\\u008995" + marker;
    // The typed backslash is doubled before the image becomes a code; in the other order the code
    // would end up with four backslashes.
    QTest::newRow("backslash doubled, symbol code keeps two")
        << "\\a<img src=\"/app/symbols/rarr.png\" />" << "\\\\a\\\\rightarrow";
    QTest::newRow("tilde and caret") << "~x^" << "#TiLdE#x#CiRcUmFlEx#";
    // The opening tag goes here while the closing one stays for the format step.
    QTest::newRow("citation link") << "<a href=\"bbr12\">Smith</a>" << "Smith</a>";
    QTest::newRow("action link and capital anchor")
        << "<a href=\"zunaCifINFO _publ_section_title\">t</a><A name=\"x\">n</A>" << "t</a>n</A>";
    QTest::newRow("subscript arrow") << "<img src=\"/s/sub/rarr.png\" />" << "<sub>\\\\rightarrow</sub>";
    QTest::newRow("superscript arrow") << "<img src=\"/s/sup/larr.png\" />" << "<sup>\\\\leftarrow</sup>";
    // File names must match as a whole, since one name ends with the other; both codes carry a
    // trailing blank.
    QTest::newRow("ddbnd is not dbnd") << "<img src=\"/s/ddbnd.png\" /><img src=\"/s/dbnd.png\" />"
                                        << "\\\\ddb \\\\db ";
    QTest::newRow("sime is not sim") << "<img src=\"/s/sime.png\" /><img src=\"/s/sim.png\" />"
                                      << "\\\\simeq\\\\sim";
    QTest::newRow("overline digit") << "<img src=\"/s/bar3.png\" />" << "\\=3";
    // The image itself gives no text, but its folder still yields the subscript pair, which is
    // left empty.
    QTest::newRow("subscript esd space") << "<img src=\"/s/sub/esdsp.png\" />" << "<sub></sub>";
    QTest::newRow("unit space") << "<img src=\"/s/unitsp.png\" />" << " ";
    QTest::newRow("white space in any folder")
        << "<img src=\"/s/sub/whitespace.png\" />|<img src=\"/s/whitespace.png\" />" << " | ";
    QTest::newRow("plus-minus, capital image tag stays")
        << "<img src=\"/s/plusmn.png\" /><IMG src=\"/s/ne.png\" />" << "+-<IMG src=\"/s/ne.png\" />";
}

void CifFromHtmImagesTest::repHtmTagsImg()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QCOMPARE(cifFromHtm(nullptr).repHtmTagsImg(html), text);
}

KESTROW_TEST(CifFromHtmImagesTest)
#include "ciffromhtmimagestest.moc"
