/*
 * Pins the RTF that cifPreprints::htmToRtf makes of HTML fragments, character for character. The
 * body and picture slots compare whole documents: header() takes the frame from the conversion of
 * an empty body, the data row gives the text between, and a brace with a line feed closes it, so
 * the frame itself is checked by frame() alone. The table slot reads only cell edges and a few
 * fixed pieces out of the result. The last slot hands a whole paper to the program unrtf. Qt Test
 * pairs a slot with its rows through the _data suffix.
 */
#include "preprint/cifpreprints.h"
#include "preprintfixture.h"

#include <QDir>
#include <QFile>
#include <QRegExp>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// The document frame around an empty body: the header and the closing brace.
QString header()
{
    // The empty conversion ends in a brace and a line feed, the two characters cut off below. The
    // expected texts put them back after the body, so frame() checks that ending on its own.
    const QString empty = cifPreprints::htmToRtf(QString(), QString());
    return empty.left(empty.size() - 2);
}

} // namespace

class HtmToRtfTest : public QObject
{
    Q_OBJECT

private slots:
    void frame();
    void body_data();
    void body();
    void cellEdges_data();
    void cellEdges();
    void linkedPictures_data();
    void linkedPictures();
    void readerOpensIt();
};

// The fixed header of nine lines, and a document that always ends in "}".
void HtmToRtfTest::frame()
{
    // Nine line feeds give ten pieces: indexes 0 to 8 are the header's lines, index 9 is what
    // follows the last line feed.
    const QStringList lines = header().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines.at(0), QStringLiteral("{\\rtf1\\ansi \\uc1\\deff0\\deflang1024"));
    QCOMPARE(lines.at(4), QStringLiteral("{\\f2\\fswiss Arial;}"));
    QVERIFY(lines.at(8).endsWith(QStringLiteral("\\langfenp1033 \\par")));
    QCOMPARE(cifPreprints::htmToRtf(QStringLiteral("<p>x</p>"), QString()).right(2), QStringLiteral("}\n"));
}

void HtmToRtfTest::body_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("rtf");
    // Braces and backslashes have a meaning in RTF, so the text's own ones must be escaped before
    // the converter adds control words; done afterwards, the escaping would hit those too.
    QTest::newRow("RTF's own characters first") << "a{b}\\c" << "a\\{b\\}\\\\c";
    QTest::newRow("Greek letter as itself") << "&#945;" << "{\\f0\\u945 ?}\\f0 ";
    QTest::newRow("minus as itself") << "&#8722;3.63" << "{\\f0\\u8722 ?}\\f0 3.63";
    // The ampersand may be decoded only once and after the numeric references, or the text would
    // turn into the Greek letter.
    QTest::newRow("escaped reference stays text") << "&amp;#945;" << "&#945;";
    QTest::newRow("other reference") << "&#8217;" << "{\\f0\\u8217 ?}\\f0 ";
    QTest::newRow("named entities as characters")
        << "<p>x &lt; y &gt; &quot;z&quot; &amp;lt;</p>" << "{\\pard\\sa140\\sl360\\slmult1\\fi360\\f0\\fs22\nx < y > \"z\" &lt;\\par}\n";
    // Inside a heading, characters switch back to \f2, the heading's font, where body text returns
    // to \f0. Number 177 becomes the byte escape b1, its hexadecimal value, while 8217 needs a
    // Unicode escape.
    QTest::newRow("heading fonts") << "<span class=\"heading2\">A &#177; B &#8217;</span><!-- endheading2span -->"
                                   << "{\\pard\\sa140\\fi0{\\f2\\fs22\\b\nA {\\f2\\'b1} B {\\f2\\u8217 ?}\\f2 }\\par}\n";
    // The text's backslashes stay text for every later row: a control word
    // the text spells is never one of the program's, in a heading or not.
    QTest::newRow("control words of the text in a heading")
        << "<span class=\"heading2\">A \\page B\\f0 C\\par {D}</span><!-- endheading2span --><b>x</b>"
        << "{\\pard\\sa140\\fi0{\\f2\\fs22\\b\nA \\\\page B\\\\f0 C\\\\par \\{D\\}}\\par}\n{\\b x}";
    QTest::newRow("control words of the text in a paragraph")
        << "<p>a \\page b\\line <b>c</b> \\par <i>d</i></p>"
        << "{\\pard\\sa140\\sl360\\slmult1\\fi360\\f0\\fs22\na \\\\page b\\\\line {\\b c} \\\\par {\\i d}\\par}\n";
    // The page's own noncharacters are never taken for RTF's characters.
    QTest::newRow("noncharacters of the page") << QString::fromUtf8("\xef\xb7\x90page \xef\xb7\x91")
                                               << "{\\f0\\u-560 ?}\\f0 page {\\f0\\u-559 ?}\\f0 ";
    // The y between two excluded parts must survive: a greedy match from the first opening mark to
    // the last closing one would swallow it.
    QTest::newRow("parts not for the RTF") << "<!-- NOT RTF -->x<!-- /NOT RTF -->y<!-- NOT RTF -->z<!-- /NOT RTF -->"
                                           << "y";
    QTest::newRow("column group with a span") << "<colgroup span=\"2\">\n<col width=\"50%\"></col>\n</colgroup>x" << "x";
    // 773 is the combining overline, which has to follow the digit it covers.
    QTest::newRow("overlined digit") << "<span style=\"text-decoration:overline\">1</span>" << "1{\\f0\\u773 ?}\\f0 ";
    // RTF readers skip a bare line feed, so without the added blank the two words would run
    // together.
    QTest::newRow("line feeds keep words apart") << "one\ntwo" << "one \ntwo";
    // Three blanks shrink to one while two stay two; the row fixes both results.
    QTest::newRow("runs of spaces") << "a   b  c" << "a b  c";
    // No image is a field with its address for the word processor to fetch.
    QTest::newRow("image as its alternative text")
        << "x<img src=\"http://127.0.0.1:9/e.png\" class=\"equationobject\" alt=\"a &lt;b&gt; c\" />y"
        << "xa <b> cy";
    // The decoded or raw less-than sign of an alternative text must not open a tag, which would
    // take the y after it along.
    QTest::newRow("alternative text is no markup") << "x<img src='e.png' alt='<b'>y"
                                                   << "x<by";
    QTest::newRow("image without alternative text") << "x<img class=\"equationobject\" src=\"./t.png\" />y"
                                                    << "xy";
    QTest::newRow("figure naming its address twice")
        << "x<img src=\"a.png\" class=\"figurelink\" src=\"http://127.0.0.1:9/f.png\" border=\"0\">y"
        << "xy";
    // Characters outside ASCII are RTF Unicode escapes, never raw bytes of
    // whatever encoding the file is stored in.
    QTest::newRow("accented letter") << QString::fromUtf8("Caf\xc3\xa9") << "Caf\\u233?";
    // A letter written directly gets the bare escape, without the group and the font switch that a
    // numeric reference gets.
    QTest::newRow("raw Greek letter") << QString::fromUtf8("\xce\xb1") << "\\u945?";
    QTest::newRow("beyond the basic plane") << QString::fromUtf8("\xf0\x9d\x90\x80") << "\\u-10187?\\u-9216?";
    QTest::newRow("reference beyond the basic plane") << "&#119808;" << "{\\f0\\u-10187 ?\\u-9216 ?}\\f0 ";
}

void HtmToRtfTest::body()
{
    QFETCH(QString, html);
    QFETCH(QString, rtf);
    // No link folders are passed here, so the image rows can expect nothing but the alternative
    // text.
    QCOMPARE(cifPreprints::htmToRtf(html, QString()), header() + rtf + QStringLiteral("}\n"));
}

void HtmToRtfTest::cellEdges_data()
{
    QTest::addColumn<int>("cells");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("edges");
    // The first cell is 2000 wide and the other four 1500: 2000 + 4 * 1500 = 8000, the full width.
    QTest::newRow("five cells, wide first") << 5 << "" << "2000 3500 5000 6500 8000";
    // The width is divided as an integer, 8000 / 3 = 2666, so the last edge is 7998 and the
    // remainder of 2 is not given to any cell.
    QTest::newRow("three equal cells") << 3 << "equalcols" << "2666 5332 7998";
    QTest::newRow("two equal cells") << 2 << "equalcols" << "4000 8000";
    QTest::newRow("one cell") << 1 << "" << "8000";
    // Zero is a mark for cellEdges(), which then builds a row whose cells have no end tags.
    QTest::newRow("unclosed cells count as one") << 0 << "equalcols" << "8000";
}

void HtmToRtfTest::cellEdges()
{
    QFETCH(int, cells);
    QFETCH(QString, option);
    QFETCH(QString, edges);
    const QString row = cells == 0 ? QStringLiteral("<tr><td>a<td>b</tr>")
                                   : QStringLiteral("<tr>") + QStringLiteral("<td>a</td>").repeated(cells) +
                                         QStringLiteral("</tr>");
    const QString rtf = cifPreprints::htmToRtf(QStringLiteral("<table>") + row + QStringLiteral("</table>"), option);
    QStringList found;
    QRegExp edge(QStringLiteral("\\\\cellx(\\d+)"));
    // The search goes on behind the previous match, so the edges are collected from left to right
    // until indexIn() returns -1.
    for (int at = 0; (at = edge.indexIn(rtf, at)) >= 0; at += edge.matchedLength())
        found << edge.cap(1);
    QCOMPARE(found.join(QLatin1Char(' ')), edges);
    // The unclosed row is left out, as its text is not the lone "a" that the closed cells hold.
    if (cells > 0)
        QVERIFY(rtf.contains(QStringLiteral("\\intbl\\sb50\\sa50\\fs20 a\\cell ")));
    QVERIFY(rtf.contains(QStringLiteral("\\row}\n}\\par\n")));
}

void HtmToRtfTest::linkedPictures_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("rtf");
    // Must stay the same address as the first folder in linkedPictures(), or the rows that expect
    // a field would fail.
    const QString folder = QStringLiteral("http://127.0.0.1:9/trovusers/u1/p12/");
    // The doubled backslash before d reaches the RTF as an escaped one, so the field code reads
    // \d, which tells the word processor not to store the picture in the document. %1 takes the
    // address; its own %20 is inserted text and is not replaced.
    const QString field = QStringLiteral("{\\field\\fldedit{\\*\\fldinst { INCLUDEPICTURE \"%1\" \\\\d \\* "
                                         "MERGEFORMATINET }}{\\fldrslt {}}}");
    QTest::newRow("figure inside the folder: a page of its own")
        << "x<img class=\"figurelink\" border=\"0\" src=\"" + folder + "f%201.png\" width=\"400px\" />y"
        << "x\n\\page\n{\\pard\n" + field.arg(folder + "f%201.png") + "\n\\par}{\n\\par}\ny";
    QTest::newRow("equation inside the folder: in the text")
        << "x<img src=\"" + folder + "e.png\" class=\"equationobject\" border=\"0\" />y"
        << "x " + field.arg(folder + "e.png") + " y";
    // Only the order of the attributes differs from the row above, and there is no alternative
    // text to fall back on.
    QTest::newRow("equation whose class comes first is dropped")
        << "x<img class=\"equationobject\" border=\"0\" src=\"" + folder + "e.png\" />y" << "xy";
    QTest::newRow("figure of another host")
        << "x<img class=\"figurelink\" src=\"http://127.0.0.2:9/trovusers/u1/p12/f.png\" alt=\"F\" />y" << "xFy";
    // The address begins with the folder, so comparing prefixes would accept it. Decoded,
    // a/../../b.png goes one level down and two up and ends outside.
    QTest::newRow("figure climbing out of the folder")
        << "x<img class=\"figurelink\" src=\"" + folder + "a/%2E%2E/../b.png\" alt=\"F\" />y" << "xFy";
    // Read as separators, a\..\b.png would still end inside the folder; the backslash alone is
    // enough to refuse it.
    QTest::newRow("figure with a backslash")
        << "x<img class=\"figurelink\" src=\"" + folder + "a%5C..%5Cb.png\" alt=\"F\" />y" << "xFy";
    // A raw blank is refused in a full address, though a relative name may have one, as "sub/f &
    // 1.png" below.
    QTest::newRow("figure with a blank")
        << "x<img class=\"figurelink\" src=\"" + folder + "a b.png\" alt=\"F\" />y" << "xFy";
    // A name that began with "/" or a scheme is a path below the folder.
    QTest::newRow("figure whose name began with a slash")
        << "x<img class=\"figurelink\" src=\"" + folder + "/etc/x.png\" alt=\"F\" />y"
        << "x\n\\page\n{\\pard\n" + field.arg(folder + "/etc/x.png") + "\n\\par}{\n\\par}\ny";
    // The RTF's own folder: a figure linked by its name as the page has it,
    // where that name stays inside the folder.
    QTest::newRow("relative figure inside the document's folder")
        << "x<img class=\"figurelink\" border=\"0\" src=\"sub/f &amp; 1.png\" width=\"400px\" />y"
        << "x\n\\page\n{\\pard\n" + field.arg("sub/f & 1.png") + "\n\\par}{\n\\par}\ny";
    QTest::newRow("relative figure with an address of its own")
        << "x<img class=\"figurelink\" src=\"http://127.0.0.2:9/f.png\" alt=\"F\" />y" << "xFy";
    QTest::newRow("relative figure with an absolute path")
        << "x<img class=\"figurelink\" src=\"/etc/f.png\" alt=\"F\" />y" << "xFy";
    QTest::newRow("relative figure with a drive")
        << "x<img class=\"figurelink\" src=\"c:/f.png\" alt=\"F\" />y" << "xFy";
    QTest::newRow("relative figure climbing out")
        << "x<img class=\"figurelink\" src=\"a/../../f.png\" alt=\"F\" />y" << "xFy";
    // The name is decoded before it is judged, as %2e%2e is the parent folder.
    QTest::newRow("relative figure climbing out, percent-encoded")
        << "x<img class=\"figurelink\" src=\"%2e%2e/f.png\" alt=\"F\" />y" << "xFy";
    QTest::newRow("relative figure with a backslash")
        << "x<img class=\"figurelink\" src=\"\\\\host\\f.png\" alt=\"F\" />y" << "xFy";
    // The quote would end the quoted address within the field's instruction, and the brace of the
    // next row would open an RTF group.
    QTest::newRow("relative figure with a double quote")
        << "x<img class=\"figurelink\" src=\"a&quot; b.png\" alt=\"F\" />y" << "xFy";
    QTest::newRow("relative figure with a brace")
        << "x<img class=\"figurelink\" src=\"a{b}.png\" alt=\"F\" />y" << "xFy";
    // The word processor follows a link of the folder wherever it leads.
    QTest::newRow("relative figure through a link out of the folder")
        << "x<img class=\"figurelink\" src=\"lnk/outside.png\" alt=\"F\" />y" << "xFy";
    // The link leads to sub, which lies in the folder. The field keeps the name as the page has
    // it, not the place it resolves to.
    QTest::newRow("relative figure through a link within the folder")
        << "x<img class=\"figurelink\" border=\"0\" src=\"within/f.png\" width=\"400px\" />y"
        << "x\n\\page\n{\\pard\n" + field.arg("within/f.png") + "\n\\par}{\n\\par}\ny";
}

// Only the addresses the caller built in its link folders are linked; the
// folder of this machine among them is the RTF's own, whose links are
// followed to see where a name leads.
void HtmToRtfTest::linkedPictures()
{
    QFETCH(QString, html);
    QFETCH(QString, rtf);
    QTemporaryDir root;
    // The paper's folder lies one level below the temporary root, so that "outside" can be its
    // neighbour and still vanish with the root at the end of the row. No picture files are made:
    // the decision rests on the names and folders.
    const QString own = root.filePath(QStringLiteral("paper"));
    QVERIFY(QDir().mkpath(own + QStringLiteral("/sub")) && QDir().mkpath(root.filePath(QStringLiteral("outside"))));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("outside")), own + QStringLiteral("/lnk")));
    QVERIFY(QFile::link(own + QStringLiteral("/sub"), own + QStringLiteral("/within")));
    const QStringList folders{QStringLiteral("http://127.0.0.1:9/trovusers/u1/p12/"), own};
    QCOMPARE(cifPreprints::htmToRtf(html, QString(), folders), header() + rtf + QStringLiteral("}\n"));
}

// A real reader takes the RTF of the print fixture's paper without a word
// of complaint, and shows its non-ASCII letters as themselves.
void HtmToRtfTest::readerOpensIt()
{
    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        QSKIP("unrtf is not installed (Debian package unrtf)");
    // The added paragraph makes sure of a letter written directly and of a numeric reference,
    // whatever the paper holds.
    const QString html = ownFixtureText(QStringLiteral("print/paper.htm")) + QString::fromUtf8("<p>Caf\xc3\xa9 &#945;</p>");
    QString output;
    QString errors;
    QCOMPARE(readRtf(cifPreprints::htmToRtf(html, QString()), &output, &errors), 0);
    // The missing first letter lets the check match both "Error" and "error".
    QVERIFY2(!errors.contains(QLatin1String("rror")), qPrintable(errors));
    QVERIFY(output.contains(QStringLiteral("Caf&eacute;")));
}

// A Q_OBJECT class declared in a .cpp file needs its moc output included at the end, after the
// class is complete.
KESTROW_TEST(HtmToRtfTest)
#include "htmtortftest.moc"
