/*
 * Checks the two ends of the conversion: repHtmTagsSec, which strips document, section and table
 * tags, and repTidy, which cleans the CIF text that the steps between them produce. Both tests are
 * table driven and compare complete strings, so blanks and line feeds in the expected text count.
 * The section step passes inline tags through for the steps after it.
 */
#include "convert/ciffromhtm.h"

#include "testrunner.h"

#include <QTest>

// The first and the last step of the HTML-to-CIF conversion: document,
// section and table tags out; line feeds, commas and runs tidied.
class CifFromHtmTagsTest : public QObject
{
    Q_OBJECT

private slots:
    void repHtmTagsSec_data();
    void repHtmTagsSec();
    void repTidy_data();
    void repTidy();
};

void CifFromHtmTagsTest::repHtmTagsSec_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");

    QTest::newRow("text without tags") << "a & b > c" << "a & b > c";
    QTest::newRow("paragraph") << "<p>text</p>" << "\ntext\n";
    QTest::newRow("paragraph with attributes in capitals") << "<P class=\"x\">t</p>" << "\nt\n";
    QTest::newRow("bare capital P stays") << "<P>t" << "<P>t";
    // A cell ends in a blank and a row in a line feed, which explains the blank before the line
    // feed.
    QTest::newRow("table row") << "<table><tr><td>a</td><td>b</td></tr></table>" << "a b \n";
    QTest::newRow("table row in capitals") << "<TABLE border=1><TR><TD>a</TD><TD>b</TD></TR></TABLE>"
                                           << "a b \n";
    // The line feeds between the tags and those of the paragraphs inside cells must vanish, so
    // that this layout gives the same form as the compact rows above.
    QTest::newRow("table as Qt 5 writes it")
        << "<table border=\"0\" cellspacing=\"2\">\n<tr>\n<td>\n<p style=\" margin-top:0px;\">a</p></td>\n"
           "<td>\n<p style=\" margin-top:0px;\">b</p></td></tr>\n<tr>\n<td>\n<p>c</p></td></tr></table>"
        << "a b \nc \n";
    // The comment match has to stop at the first end mark; a greedy one would take the text
    // between the two comments with it.
    QTest::newRow("two comments") << "<!-- one -->text<!-- two -->" << "text";
    // The content of a style element goes with its tags, even when it runs over several lines.
    QTest::newRow("style over lines") << "a<style type=\"text/css\">\np { x; }\n</style>b" << "ab";
    QTest::newRow("font tags") << "<font color=\"red\">red</font> <FONT>x</FONT>" << "red x";
    QTest::newRow("list") << "<ul type=\"disc\"><li style=\"x\">one</li><li>two</li></ul>" << "\none\n\ntwo\n";
    QTest::newRow("fragment markers") << "<!--StartFragment-->x<!--EndFragment-->" << "x";
    QTest::newRow("inline tags pass")
        << "<span style=\"x\">a</span><br /><img src=\"y\" /><a href=\"z\">l</a><h1>h</h1><th>c</th>"
        << "<span style=\"x\">a</span><br /><img src=\"y\" /><a href=\"z\">l</a><h1>h</h1><th>c</th>";
    // The three leading line feeds come from the one after the document type, the one after the
    // body tag and the start of the paragraph.
    QTest::newRow("document frame")
        << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">\n<html><head><meta name=\"qrichtext\" "
           "content=\"1\" /><style type=\"text/css\">\np, li { white-space: pre-wrap; }\n</style></head>"
           "<body style=\" font-family:'Sans';\">\n<p style=\" margin-top:0px;\">t</p></body></html>"
        << "\n\n\nt\n";
}

void CifFromHtmTagsTest::repHtmTagsSec()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QCOMPARE(cifFromHtm(nullptr).repHtmTagsSec(html), text);
}

void CifFromHtmTagsTest::repTidy_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tidied");

    const QString marker(QChar(0x2323));
    QTest::newRow("one and two line feeds stay") << "a\nb\n\nc" << "a\nb\n\nc";
    // Long runs shrink without always ending at two: sixteen line feeds give two, seventeen give
    // three and twenty-nine give four, as the following rows pin.
    QTest::newRow("three to sixteen become two") << "a\n\n\nb" + QString(16, '\n') + "c" << "a\n\nb\n\nc";
    QTest::newRow("seventeen become three") << "a" + QString(17, '\n') + "b" << "a\n\n\nb";
    QTest::newRow("twenty-nine become four") << "a" + QString(29, '\n') + "b" << "a\n\n\n\nb";
    QTest::newRow("et al.") << "<i>et al.,</i>" << "<i>et al.</i>,";
    QTest::newRow("two commas out of italics") << "<i>a,,</i>" << "<i>a</i>,,";
    // At most two commas leave the italic run, so of three one stays inside; from bold just one
    // moves out.
    QTest::newRow("third comma stays in italics") << "<i>a,,,</i>" << "<i>a,</i>,,";
    QTest::newRow("one comma out of bold") << "<b>a,,</b>" << "<b>a,</b>,";
    QTest::newRow("italic runs over a blank") << "<i>a</i> <i>b</i>" << "<i>a b</i>";
    // A line feed between two italic runs becomes a blank when they join, so the line structure is
    // given up there.
    QTest::newRow("italic runs over a line feed") << "<i>a</i>\n<i>b</i>" << "<i>a b</i>";
    QTest::newRow("touching bold runs") << "<b>a</b><b>b</b>" << "<b>ab</b>";
    QTest::newRow("codes and marker pass") << "\\\\times \\'e" + marker + "\\\\u000161" << "\\\\times \\'e" + marker + "\\\\u000161";
    // Here the pair of backslashes shrinks to one, while the pair before a symbol name in the row
    // above keeps both.
    QTest::newRow("doubled backslash before grave and n") << "\\\\`n" << "\\`n";
}

void CifFromHtmTagsTest::repTidy()
{
    QFETCH(QString, text);
    QFETCH(QString, tidied);
    QCOMPARE(cifFromHtm(nullptr).repTidy(text), tidied);
}

KESTROW_TEST(CifFromHtmTagsTest)
#include "ciffromhtmtagstest.moc"
