#include "convert/markupbounds.h"

#include "testrunner.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <functional>

class MarkupBoundsTest : public QObject
{
    Q_OBJECT

private slots:
    void printWithinBounds_data();
    void printWithinBounds();
    void textBeforeTablesAsABrowserSetsIt_data();
    void textBeforeTablesAsABrowserSetsIt();
    void emptyTablesPartTheTextAroundThem_data();
    void emptyTablesPartTheTextAroundThem();
    void fragmentMarkersLoseNoText_data();
    void fragmentMarkersLoseNoText();
    void tablesFitThePrintsColumn_data();
    void tablesFitThePrintsColumn();
};

namespace
{

const QChar zeroWidthSpace(0x200B);

// The text as Qt's reader reads it, without the white space, paragraph and
// line separators and zero-width spaces by which the print may set it
// otherwise: what must stay whole and in its order.
QString lettersOf(const QTextDocument &doc)
{
    QString letters;
    for (const QChar c : doc.toPlainText()) {
        if (!c.isSpace() && c != zeroWidthSpace)
            letters.append(c);
    }
    return letters;
}

// The most changes of type within one word of any paragraph: the
// fragments that follow each other with no white space or zero-width space
// between them.
int mostTypeChangesInAWord(const QTextDocument &doc)
{
    int most = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        int changes = 0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString text = it.fragment().text();
            const auto breaks = [](QChar c) { return c.isSpace() || c == zeroWidthSpace; };
            if (!text.isEmpty() && breaks(text.at(0)))
                changes = 0;
            most = qMax(most, ++changes);
            if (std::any_of(text.begin(), text.end(), breaks))
                changes = 0;
        }
    }
    return most;
}

// The most columns, and the most cells (rows by columns), of a table in
// the frame.
int widestTable(QTextFrame *frame, bool cells = false)
{
    int widest = 0;
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            widest = qMax(widest, table->columns() * (cells ? table->rows() : 1));
        widest = qMax(widest, widestTable(child, cells));
    }
    return widest;
}

// A table of one row of count cells "c0", "c1" ..., below which stand rows
// of one cell.
QString raggedTable(int count, int rows, const QString &rowTag = QStringLiteral("<tr>"),
                    const QString &cellEnd = QStringLiteral("</td>"))
{
    QString html = QStringLiteral("<table>") + rowTag;
    for (int i = 0; i < count; ++i)
        html += QStringLiteral("<td>c%1").arg(i) + cellEnd;
    return html + QStringLiteral("</tr>") + QStringLiteral("<tr><td>y</td></tr>").repeated(rows) + QStringLiteral("</table>");
}

// The document the print lays out of a page: read by Qt's reader from the
// page within the bounds of its tables, then held to the bounds of its
// paragraphs and pictures. Changed: whether that changed the page or the
// document.
void readForPrint(QTextDocument *doc, const QString &page, QStringList *notes, bool *changed = nullptr)
{
    QImage tall(10, 100000, QImage::Format_Mono);
    tall.fill(0);
    doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("big.png")), tall);
    const QString printed = markupBounds::forPrint(page, notes);
    doc->setHtml(printed);
    const bool laidOutOtherwise = markupBounds::forLayout(doc, notes);
    if (changed)
        *changed = printed != page || laidOutOtherwise;
}

} // namespace

// What the print reads of a page stays within the bounds of its layout:
// no paragraph of more characters or line breaks than the bounds, no word
// of more changes of type, no table wider than its widest row; the text
// whole and in order, and each kind of change named once.
void MarkupBoundsTest::printWithinBounds_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("columns"); // of the widest table the print reads; -1: any
    QTest::addColumn<int>("cells"); // the most of one table the print reads (rows by columns)
    QTest::addColumn<QString>("note"); // empty: the page stays as it is; notes in order, "|" between them

    const int characters = markupBounds::paragraphCharacters;
    const int lineBreaks = markupBounds::paragraphLineBreaks;
    const int changes = markupBounds::wordTypeChanges;
    const QString spans = QStringLiteral("column span");
    QTest::newRow("a paper's own markup")
        << QStringLiteral("<p class=\"x\">In the title compound, C<sub>13</sub>H<sub>11</sub>NO<sub>2</sub>, the "
                          "<i>a</i>-carbon<br>lies out of the plane.</p><table><tr><td colspan=\"3\">Table 1</td></tr>"
                          "<tr><td>a</td><td colspan=2>b</td></tr><tr><td>c</td><td>d</td><td>e</td></tr></table>"
                          "<pre>a\nb</pre><table><tr><td rowspan=\"2\">a</td><td>b</td></tr><tr><td>c</td></tr></table>"
                          "<p><img src=\"f.png\" width=\"600\" height=\"700\"></p>")
        << 3 << 9 << QString();
    // The columns are the spans of the widest row, not its cells.
    QTest::newRow("spans over rows of fewer cells")
        << QStringLiteral("<table><tr><td colspan=\"2\">Group AA</td><td>ColX</td></tr><tr><td>cellA</td>"
                          "<td colspan=\"2\">cellBC</td></tr><tr><td>r3a</td><td>r3b</td></tr></table>")
        << 3 << 9 << QString();
    QTest::newRow("a column span beyond a table of three cells")
        << QStringLiteral("<table><tr><td>a</td><td>b</td><td>c</td></tr><tr><td colspan=\"10000\">x</td></tr></table>")
        << 3 << 6 << spans;
    QTest::newRow("column spans beyond the table")
        << QStringLiteral("<table><tr><td colspan=\"10000\">x</td></tr><tr><td>y</td></tr></table>").repeated(3) << 1 << 2
        << spans;
    QTest::newRow("spans of a row adding up beyond it")
        << QStringLiteral("<table><tr><td colspan=\" 400\">x</td><td colspan=400>y</td></tr>"
                          "<tr><td>a</td><td>b</td><td>c</td></tr></table>")
        << 6 << 12 << spans;
    // Two groups of three columns over rows of three cells of two: the
    // spans of a row may add more columns than its table's widest row has
    // cells, so that each group stands over its columns.
    QTest::newRow("groups of columns over rows of pairs")
        << QStringLiteral("<table><tr><td colspan=\"3\">GroupA</td><td colspan=\"3\" align=\"right\">GroupB</td></tr>"
                          "<tr><td colspan=\"2\">a1</td><td colspan=\"2\">a2</td><td colspan=\"2\">a3</td></tr>"
                          "<tr><td colspan=\"2\">b1</td><td colspan=\"2\">b2</td><td colspan=\"2\">b3</td></tr></table>")
        << 6 << 18 << QString();
    // Each span within the widest row, together a grid of a million places.
    // (More cells than a row of the print holds: they go on in rows.)
    QTest::newRow("a row of a thousand spans of a thousand")
        << "<table><tr>" + QStringLiteral("<td colspan=\"1000\">s</td>").repeated(1000) + "</tr></table>" << -1
        << 2 * 1000 + markupBounds::tablePadding
        << spans + QStringLiteral("|more than %1 cells side by side").arg(markupBounds::rowColumns);
    QTest::newRow("a table in a cell counted apart")
        << QStringLiteral("<table><tr><td>a</td><td>b</td><td><table><tr><td colspan=\"5000\">x</td></tr></table></td></tr>"
                          "<tr><td colspan=\"5000\">y</td></tr></table>")
        << 3 << 6 << spans;
    QTest::newRow("line breaks of one paragraph")
        << "<p>" + QStringLiteral("x<br>").repeated(3 * lineBreaks + 5) + "</p>" << 0 << 0
        << QStringLiteral("%1 line breaks").arg(lineBreaks);
    QTest::newRow("a paragraph of words")
        << "<p align=\"justify\">" + QStringLiteral("word ").repeated(characters) + "</p>" << 0 << 0
        << QStringLiteral("%1 characters").arg(characters);
    // 2 200 words, as a long paragraph of a paper.
    QTest::newRow("a paragraph of a paper") << "<p>" + QStringLiteral("paragraph ").repeated(2200) + "</p>" << 0 << 0
                                            << QString();
    QTest::newRow("a word without end") << "<p>" + QStringLiteral("w").repeated(5 * characters) + "</p>" << 0 << 0
                                        << QStringLiteral("%1 characters").arg(characters);
    QTest::newRow("superscripts holding subscripts, in a word")
        << "<p>" + QStringLiteral("a<sup>b<sub>c</sub></sup>").repeated(4 * changes) + " d</p>" << 0 << 0
        << QStringLiteral("%1 changes of type").arg(changes);
    QTest::newRow("changes of type between words") << "<p>" + QStringLiteral("a <b>b</b> ").repeated(4 * changes) + "</p>"
                                                   << 0 << 0 << QString();
    // Qt's reader goes on in the same paragraph past a tag it does not know
    // and an end tag that closes nothing.
    QTest::newRow("line breaks past col and colgroup tags")
        << "<p>" + (QStringLiteral("x<br>").repeated(lineBreaks / 2) + "<col>").repeated(3) +
               (QStringLiteral("x<br>").repeated(lineBreaks / 2) + "<colgroup>").repeated(3) + "end</p>"
        << 0 << 0 << QStringLiteral("%1 line breaks").arg(lineBreaks);
    QTest::newRow("pictures past end tags that close nothing")
        << "<p>" + (QStringLiteral("<img src=\"f.png\"> ").repeated(markupBounds::paragraphPictures / 2) + "</td>").repeated(4) +
               (QStringLiteral("<img src=\"f.png\"> ").repeated(markupBounds::paragraphPictures / 2) + "</tr>").repeated(4) +
               "end</p>"
        << 0 << 0 << QStringLiteral("%1 pictures").arg(markupBounds::paragraphPictures);
    QTest::newRow("characters past end tags that close nothing")
        << "<p>" + (QStringLiteral("word ").repeated(characters / 10) + "</td></tr><col>").repeated(6) + "</p>" << 0 << 0
        << QStringLiteral("%1 characters").arg(characters);

    // Each row's cell placed after those of the rows above that span down
    // into it: the layout would make every row as wide as the table is long.
    const QString rowSpans = QStringLiteral("row spans");
    QTest::newRow("row spans pushing cells on")
        << "<table>" + QStringLiteral("<tr><td rowspan=\"150\">x</td></tr>").repeated(150) + "</table>" << -1
        << 150 + markupBounds::rowSpanPlaces << rowSpans;
    QTest::newRow("row spans of two cells a row")
        << "<table>" + QStringLiteral("<tr><td rowspan=\"80\">x</td><td colspan=\"1\" rowspan=\" 80\">y</td></tr>").repeated(80) + "</table>"
        << -1 << 160 + markupBounds::rowSpanPlaces << rowSpans;
    // More cells side by side than the print's column holds, in a table
    // or outside one; as many narrow ones stand side by side.
    const int manyCells = 2 * markupBounds::rowColumns + 5;
    const QString wideRow = QStringLiteral("<td>word</td>").repeated(manyCells);
    const QString rowGoesOn = QStringLiteral("more than %1 cells side by side").arg(markupBounds::rowColumns);
    QTest::newRow("a row wider than the print's columns")
        << "<table><tr>" + wideRow + "</tr></table>" << markupBounds::rowColumns << 3 * markupBounds::rowColumns
        << rowGoesOn;
    // A browser passes over the tags of cells and rows that stand in no
    // table, where Qt's reader makes a table of them: so does the print.
    const QString passedOver = QStringLiteral("rows and cells that stand in no table");
    QTest::newRow("cells outside a table wider than the print's columns")
        << "<p>" + wideRow + "</p>" << 0 << 0 << passedOver;
    QTest::newRow("a row of narrow cells") << "<table><tr>" + QStringLiteral("<td>x</td>").repeated(manyCells) + "</tr></table>"
                                           << manyCells << manyCells << QString();
    QTest::newRow("a row of narrow cells written as references")
        << "<table><tr>" + QStringLiteral("<td>&#120;</td><td>&amp;</td><td>&#x2014;</td>").repeated(manyCells / 3) +
               "</tr></table>"
        << manyCells << manyCells << QString();
    // Cells in fonts of their own are measured in them: the tags take no
    // room. Letters of 10 point fit 24 to the column in any font, and four
    // of 40 point do not.
    const QString letter = QStringLiteral("<td>x</td>");
    const QString faced = QStringLiteral("<td><font face=\"Courier New\">x</font></td>");
    QTest::newRow("24 cells of a letter, one in a font face")
        << "<table><tr>" + faced + letter.repeated(23) + "</tr></table>" << 24 << 24 << QString();
    QTest::newRow("21 cells of a letter, one in a font face")
        << "<table><tr>" + letter.repeated(20) + faced + "</tr></table>" << 21 << 21 << QString();
    QTest::newRow("24 cells in styled spans and sizes")
        << "<table><tr>" +
               QStringLiteral("<td><span style=\"font-weight:bold\">x<font size=\"3\">y</font></span></td>").repeated(24) +
               "</tr></table>"
        << 24 << 24 << QString();
    QTest::newRow("24 four-letter cells of 40 point")
        << "<table><tr>" + QStringLiteral("<td><span style=\"font-size:40pt\">word</span></td>").repeated(24) +
               "</tr></table>"
        << -1 << 2 * markupBounds::rowColumns << rowGoesOn;
    // Pictures of no given width: as wide as their files, which the page
    // does not tell.
    QTest::newRow("a row of pictures of no given width")
        << "<table><tr>" + QStringLiteral("<td><img src=\"f.png\"></td>").repeated(manyCells) + "</tr></table>"
        << markupBounds::rowColumns << 3 * markupBounds::rowColumns
        << QStringLiteral("cells side by side whose widths it does not measure");
    QTest::newRow("row spans of rows outside a table")
        << "<p>" + QStringLiteral("<tr><td rowspan=\"150\">x</td></tr>").repeated(150) + "</p>" << 0 << 0 << passedOver;
    QTest::newRow("a row span beside many rows")
        << "<table><tr><td rowspan=\"5000\">x</td><td>y</td></tr>" + QStringLiteral("<tr><td>y</td></tr>").repeated(4999) +
               "</table>"
        << 2 << 10000 << QString();
    // The cell is laid out again for each row it spans.
    QTest::newRow("a cell of many words spanning many rows")
        << "<table border=\"1\"><tr><td rowspan=\"2000\">SPANTOP " + QStringLiteral("word ").repeated(2000) +
               "SPANEND</td><td>ZR0</td></tr>" + QStringLiteral("<tr><td>y</td></tr>").repeated(1999) + "</table>"
        << -1 << 4000 << QStringLiteral("%1 characters of their cells").arg(markupBounds::rowSpanCharacters);
    QTest::newRow("cells of a paper's table spanning a few rows")
        << "<table><tr><td rowspan=\"12\">" + QStringLiteral("word ").repeated(400) + "</td><td>y</td></tr>" +
               QStringLiteral("<tr><td>y</td></tr>").repeated(11) + "</table>"
        << 2 << 24 << QString();
    // The journal joins the paragraphs of an abstract: pictures many
    // paragraphs of the CIF held.
    QTest::newRow("pictures of joined paragraphs")
        << "<p>" + QStringLiteral("<img src=\"f.png\"> a ").repeated(3 * markupBounds::paragraphPictures + 1) + "</p>" << 0
        << 0 << QStringLiteral("%1 pictures").arg(markupBounds::paragraphPictures);
    QTest::newRow("pictures taller and wider than the page")
        << QStringLiteral("<p>a <img src=\"f.png\" height=\"100000\"> b <img src=\"f.png\" width=\"3000000\" height=\"3000000\">"
                          " c <img src=\"f.png\" width=\"100000\" height=\"10\"> d <img src=\"f.png\" width=700>"
                          " e <img src=\"f.png\" width=\"inf\" height=\"10\"></p>")
        << 0 << 0 << QStringLiteral("larger than the page");
    // Its size is the picture's own: 10 by 100 000 (big.png), one side
    // given of it sets the other in its proportions.
    QTest::newRow("a picture taller than the page, its size not written")
        << QStringLiteral("<p>a <img src=\"big.png\"> b <img src=\"big.png\" width=\"8\"> c</p>") << 0 << 0
        << QStringLiteral("larger than the page");

    // A row of many cells over many short rows: the layout would make all
    // of them as wide as the one.
    const int padding = markupBounds::tablePadding;
    const QString folded = QStringLiteral("rows differ by more than %1 cells").arg(padding);
    QTest::newRow("a row of many cells over short rows") << raggedTable(400, 100) << -1 << 500 + padding << folded;
    QTest::newRow("cells without end tags, in a row of its own format")
        << raggedTable(600, 60, QStringLiteral("<tr class=\"wide\" align=\"right\">"), QString()) << -1
        << 600 + 60 + padding << folded;
    // The paper's own tables stay as they are.
    const int columns = markupBounds::rowColumns;
    QTest::newRow("rows that differ within the bound") << raggedTable(columns, 50) << columns << 51 * columns
                                                       << QString();
    // A long word in a column of 1 %, which holds a letter a line, stays
    // as written: the print's own layout breaks it and takes its height.
    const QString narrow = QStringLiteral("<tr><td width=\"1%\">%1</td><td width=\"99%\">x</td></tr>");
    QTest::newRow("a long word in a narrow column")
        << "<table border=\"1\">" + narrow.arg(QString(50000, QLatin1Char('w'))) + "</table>" << 2 << 2 << QString();
    QTest::newRow("two rows of long words in a narrow column")
        << "<table border=\"1\">" + narrow.arg(QString(30000, QLatin1Char('w'))).repeated(2) + "</table>" << 2 << 4
        << QString();
    QTest::newRow("many rows, each as wide")
        << "<table>" + ("<tr>" + QStringLiteral("<td>v</td>").repeated(columns) + "</tr>").repeated(300) + "</table>"
        << columns << 300 * columns << QString();
    // The experimental table of a structure that gives none of its rows:
    // its section headings alone, each spanning the label column and the
    // data column that no row holds as cells, are read as written.
    const QString heading = QStringLiteral("<tr><td class=\"tabledata\" colspan=\"%1\">%2</td></tr>");
    QTest::newRow("the headings alone of the experimental table")
        << "<table>" + heading.arg(2).arg("Crystal data") + heading.arg(2).arg(" ") + heading.arg(2).arg("Refinement") +
               "</table>"
        << 2 << 6 << QString();
    QTest::newRow("a heading spanning beyond the places of its table")
        << "<table>" + heading.arg(100000).arg("Refinement") + "</table>" << -1 << 2 * 1 + padding << spans;
}

void MarkupBoundsTest::printWithinBounds()
{
    QFETCH(QString, body);
    QFETCH(int, columns);
    QFETCH(int, cells);
    QFETCH(QString, note);
    const QString page = "<html><body>" + body + "<!-- vexadoctype:art --></body></html>";
    QStringList notes{QStringLiteral("an earlier note")};
    QTextDocument doc;
    bool changed = false;
    readForPrint(&doc, page, &notes, &changed);

    QTextDocument given;
    given.setHtml(page);
    QCOMPARE(lettersOf(doc), lettersOf(given));
    QVERIFY(markupBounds::forPrint(page, nullptr).contains(QLatin1String("<!-- vexadoctype:art -->")));
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QVERIFY2(block.length() <= 2 * markupBounds::paragraphCharacters + 1, qPrintable(QString::number(block.length())));
        QVERIFY(block.text().count(QChar::LineSeparator) <= markupBounds::paragraphLineBreaks);
    }
    QVERIFY(mostTypeChangesInAWord(doc) <= markupBounds::wordTypeChanges + 1);
    // Each picture at the size Qt's layout gives it, in pixels of 1/96 inch
    // (the document has no device of its own).
    const QSizeF room = markupBounds::printPictureRoom();
    QTextObjectInterface *pictures = doc.documentLayout()->handlerForObject(QTextFormat::ImageObject);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QVERIFY(block.text().count(QChar::ObjectReplacementCharacter) <= markupBounds::paragraphPictures);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().isImageFormat())
                continue;
            const QSizeF size = pictures->intrinsicSize(&doc, it.fragment().position(), it.fragment().charFormat());
            QVERIFY2(size.width() <= room.width() && size.height() <= room.height(),
                     qPrintable(QStringLiteral("%1 by %2").arg(size.width()).arg(size.height())));
        }
    }
    if (columns >= 0)
        QCOMPARE(widestTable(doc.rootFrame()), columns);
    QVERIFY2(widestTable(doc.rootFrame(), true) <= cells, qPrintable(QString::number(widestTable(doc.rootFrame(), true))));

    QCOMPARE(changed, !note.isEmpty());
    const QStringList expected = note.isEmpty() ? QStringList() : note.split(QLatin1Char('|'));
    QCOMPARE(notes.size(), 1 + expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(notes.at(1 + i).contains(expected.at(i)), qPrintable(notes.at(1 + i)));
    // Named once, however many documents the print reads.
    QTextDocument again;
    readForPrint(&again, page, &notes);
    QCOMPARE(notes.size(), 1 + expected.size());
}

void MarkupBoundsTest::textBeforeTablesAsABrowserSetsIt_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("letters"); // as a browser shows them, in order; empty: the page stays as it is
    QTest::addColumn<QString>("bold");    // those of them set in bold, in order
    QTest::addColumn<QString>("italic");  // and in italics
    // What the HTML5 parser makes of each, set before the table (whose
    // cells then follow).
    QTest::newRow("header cells shown as written")
        << QStringLiteral("<p>a<table><tr>&lt;th&gt;T1&lt;/th&gt;&lt;th&gt;T2&lt;/th&gt;<td>x</td></tr></table>z</p>")
        << QStringLiteral("a<th>T1</th><th>T2</th>xz") << QString() << QString();
    QTest::newRow("text before, between and after the cells")
        << QStringLiteral("<table border=\"1\">FA<tr>FB<td>CA</td>FC<td>CB</td>FE</tr>FD</table>")
        << QStringLiteral("FAFBFCFEFDCACB") << QString() << QString();
    // The italics end with the table's part that ends them, and do not
    // reach into the cell; a bold ended by a row goes on in a bold of its
    // own for the text after it.
    QTest::newRow("markup before the cells")
        << QStringLiteral("<table>A<b>B</b><tr>C<i>D<td>x</td></tr></table>") << QStringLiteral("ABCDx")
        << QStringLiteral("B") << QStringLiteral("D");
    QTest::newRow("a bold going on past a row")
        << QStringLiteral("<table><b>B1<tr>B2<td>x</td></tr></table>") << QStringLiteral("B1B2x") << QStringLiteral("B1B2")
        << QString();
    QTest::newRow("a font as written") << QStringLiteral("<table><font color=\"red\">R</font><tr><td>x</td></tr></table>")
                                       << QStringLiteral("Rx") << QString() << QString();
    QTest::newRow("references") << QStringLiteral("<table>&amp;&#8212;&lt;<tr><td>x</td></tr></table>")
                                << QString::fromUtf8("&\u2014<x") << QString() << QString();
    QTest::newRow("in a table in a cell")
        << QStringLiteral("<table><tr><td>x<table>INNER<tr><td>y</td></tr></table></td></tr></table>")
        << QStringLiteral("xINNERy") << QString() << QString();
    QTest::newRow("a table without its end") << QStringLiteral("<table><tr><td>a</td></tr>tail")
                                             << QStringLiteral("taila") << QString() << QString();
    QTest::newRow("a table in a bold") << QStringLiteral("<b><table>q<tr><td>x</td></tr></table>z</b>")
                                       << QStringLiteral("qxz") << QStringLiteral("qxz") << QString();
    // An element the table's end ends, as the parser ends it there, ends
    // before the table; the table still ends where it was written, and the
    // text after it stands after it.
    QTest::newRow("a bold that the table's end ends")
        << QStringLiteral("<table border=\"1\"><b>abc</table>def<table><tr><td>ghi</td></tr></table>jkl")
        << QStringLiteral("abcdefghijkl") << QStringLiteral("abc") << QString();
    QTest::newRow("an unknown element that the table's end ends")
        << QStringLiteral("<table border=\"1\"><trx-W39%\">abc</td></tr></table>def<table><tr><td>ghi</td></tr></table>jkl")
        << QStringLiteral("abcdefghijkl") << QString() << QString();
    // A browser passes over the tags of a row or cell outside any table.
    QTest::newRow("a row and cells outside any table")
        << QStringLiteral("<p>a<tr>b<td width=\"1%\">c</td>d</tr>e</p><table><tr><td>x</td></tr></table><td>y</td>")
        << QStringLiteral("abcdexy") << QString() << QString();
    QTest::newRow("blanks between the cells")
        << QStringLiteral("<table>\n <tr> <td>x</td>\n<td>y</td> </tr>\n</table>") << QString() << QString() << QString();
    // The parser would take the square of its length (it looks through the
    // elements open for the table at each piece): no page of the print nests
    // so deep. It is read as Qt's reader reads it.
    QTest::newRow("thousands of elements nesting, and text outside the cells")
        << "<table>" + QStringLiteral("<font color=\"red\">q<tr><td>x</td></tr>").repeated(5000) + "</table>" << QString()
        << QString() << QString();
}

// The text a table holds in none of its cells stands before the table, as
// a browser sets it: Qt's reader, which leaves such text out or adds it to
// a cell, reads it there.
void MarkupBoundsTest::textBeforeTablesAsABrowserSetsIt()
{
    QFETCH(QString, body);
    QFETCH(QString, letters);
    QFETCH(QString, bold);
    QFETCH(QString, italic);
    const QString page = "<html><body>" + body + "</body></html>";
    const QString moved = markupBounds::withTextBeforeTables(page, htmlTokens::readPage(page));
    if (letters.isEmpty()) {
        QCOMPARE(moved, page);
        return;
    }
    QTextDocument doc;
    doc.setHtml(moved);
    QCOMPARE(lettersOf(doc), letters);
    QString inBold;
    QString inItalics;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.fontWeight() > QFont::Normal)
                inBold += it.fragment().text();
            if (format.fontItalic())
                inItalics += it.fragment().text();
        }
    }
    QCOMPARE(inBold, bold);
    QCOMPARE(inItalics, italic);
    // The print reads it so.
    QTextDocument printed;
    printed.setHtml(markupBounds::forPrint(page, nullptr));
    QCOMPARE(lettersOf(printed), letters);
}

void MarkupBoundsTest::emptyTablesPartTheTextAroundThem_data()
{
    QTest::addColumn<QString>("body");
    // The paragraphs Qt's reader makes of the print's page, their text
    // without the white space at either end, each followed by "|";
    // empty: the page stays as it is.
    QTest::addColumn<QString>("paragraphs");
    QTest::newRow("an empty table") << QStringLiteral("<p>1.</p><b>abc</b><table border=\"1\"></table>def<p>2.</p>")
                                    << QStringLiteral("1.|abc|def|2.|");
    QTest::newRow("a table of an empty row")
        << QStringLiteral("<p>1.</p><b>abc</b><table border=\"1\"><tr></tr></table>def<p>2.</p>")
        << QStringLiteral("1.|abc|def|2.|");
    QTest::newRow("a table of a caption alone")
        << QStringLiteral("<p>1.</p>abc<table border=\"1\"><caption>cap</caption></table>def<p>2.</p>")
        << QStringLiteral("1.|abc|cap|def|2.|");
    // (the empty paragraphs before and after the outer table are Qt's own)
    QTest::newRow("an empty table in a cell")
        << QStringLiteral("<table><tr><td>x<b>abc</b><table border=\"1\"></table>def</td></tr></table>")
        << QStringLiteral("|xabc|def||");
    QTest::newRow("a table of a caption alone in a cell")
        << QStringLiteral("<table><tr><td>abc<table><caption>cap</caption></table>def</td></tr></table>")
        << QStringLiteral("|abc|cap|def||");
    // Its text stands before it, with the text before it.
    QTest::newRow("a table of text alone") << QStringLiteral("abc<table>xyz</table>def")
                                           << QStringLiteral("abcxyz|def|");
    QTest::newRow("two empty tables") << QStringLiteral("abc <table></table> <table></table> <i>def</i>")
                                      << QStringLiteral("abc|def|");
    QTest::newRow("an empty table that a bold ends") << QStringLiteral("<b>abc<table></table></b>def")
                                                     << QStringLiteral("abc|def|");
    // Where a block begins or ends after it anyway, or a table has a cell,
    // Qt's reader parts the words itself: no line is added.
    QTest::newRow("an empty table at a cell's end")
        << QStringLiteral("<table><tr><td>abc<table></table> </td><td>def</td></tr></table>") << QString();
    QTest::newRow("an empty table before a paragraph") << QStringLiteral("abc<table></table><p>def</p>") << QString();
    QTest::newRow("an empty table at the page's end") << QStringLiteral("abc<table></table>") << QString();
    QTest::newRow("a table of an empty cell") << QStringLiteral("abc<table><tr><td></td></tr></table>def") << QString();
    QTest::newRow("a table of a caption and a cell")
        << QStringLiteral("abc<table><caption>cap</caption><tr><th>x</th></tr></table>def") << QString();
}

// A table stands apart from the text around it, as a browser sets it, even
// one that holds no cell, which Qt's reader leaves out.
void MarkupBoundsTest::emptyTablesPartTheTextAroundThem()
{
    QFETCH(QString, body);
    QFETCH(QString, paragraphs);
    const QString page = "<html><body>" + body + "</body></html>";
    const QString printed = markupBounds::forPrint(page, nullptr);
    if (paragraphs.isEmpty()) {
        QCOMPARE(printed, page);
        return;
    }
    QTextDocument doc;
    doc.setHtml(printed);
    QString read;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        read += block.text().trimmed() + QLatin1Char('|');
    QCOMPARE(read, paragraphs);
}

void MarkupBoundsTest::fragmentMarkersLoseNoText_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("shown"); // the words a browser shows
    const QString all = QStringLiteral("abc def ghi");
    QTest::newRow("a start marker") << "<p>abc</p><!--StartFragment--><p>def</p><p>ghi</p>" << all;
    QTest::newRow("both markers") << "<p>abc</p><!--StartFragment--><p>def</p><!--EndFragment--><p>ghi</p>" << all;
    QTest::newRow("in an attribute") << "<p title=\"<!--StartFragment-->\">abc</p><p>def</p><p>ghi</p>" << all;
    QTest::newRow("one in the halves of another")
        << "<p>abc</p><!--Start<!--StartFragment-->Fragment--><p>def</p><p>ghi</p>" << "abc Fragment--> def ghi";
    QTest::newRow("in a comment, which the marker's end ends")
        << "<p>abc</p><!-- a <!--StartFragment--> b --><p>def</p><p>ghi</p>" << "abc b --> def ghi";
    QTest::newRow("in a table's text outside its cells")
        << "<table border=\"1\">abc<tr><td>def</td></tr><!--StartFragment--></table><p>ghi</p>" << all;
}

// Qt's reader drops all before a pasted fragment's start marker: the print's
// page shows every word a browser shows of the page, however the markers
// are written.
void MarkupBoundsTest::fragmentMarkersLoseNoText()
{
    QFETCH(QString, body);
    QFETCH(QString, shown);
    QTextDocument doc;
    doc.setHtml(markupBounds::forPrint("<html><body>" + body + "</body></html>", nullptr));
    const QStringList words = doc.toPlainText().split(QRegularExpression(QStringLiteral("\\s+")), QString::SkipEmptyParts);
    QCOMPARE(words, shown.split(QLatin1Char(' ')));
}

void MarkupBoundsTest::tablesFitThePrintsColumn_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("columns"); // of the print
    QTest::addColumn<bool>("scaled");
    const QString cells = QStringLiteral("<tr><td%1>a</td><td%1>b</td><td%1>c</td></tr></table>");
    QTest::newRow("cells of 150 % in a table of 80 %")
        << "<table width=\"80%\">" + cells.arg(QStringLiteral(" width=\"50%\"")) << 1 << true;
    QTest::newRow("a table 8000 wide") << "<table width=\"8000\">" + cells.arg(QString()) << 1 << true;
    QTest::newRow("a table of 400 %") << "<table width=\"400%\">" + cells.arg(QString()) << 1 << true;
    QTest::newRow("a table of no number's width") << "<table width=\"nan\">" + cells.arg(QString()) << 1 << true;
    QTest::newRow("cells of fixed widths beyond the column")
        << "<table>" + cells.arg(QStringLiteral(" width=\"300\"")) << 1 << true;
    QTest::newRow("fixed cells in a table of fixed width")
        << "<table width=\"6000\">" + cells.arg(QStringLiteral(" width=\"2000\"")) << 1 << true;
    QTest::newRow("a table 400 wide in two columns") << "<table width=\"400\">" + cells.arg(QString()) << 2 << true;
    // Qt's reader gives a column the width of its first cell that has one,
    // a spanning cell's shared by its columns.
    QTest::newRow("the first width of each column")
        << QStringLiteral("<table><tr><td width=\"60%\">a</td><td>b</td></tr><tr><td width=\"90%\">c</td>"
                          "<td width=\"60%\">d</td></tr></table>")
        << 1 << true;
    QTest::newRow("a spanning cell's share")
        << QStringLiteral("<table><tr><td colspan=\"2\" width=\"120%\">a</td></tr><tr><td>b</td><td>c</td></tr></table>")
        << 1 << true;
    QTest::newRow("cells of fixed widths in a table in a cell")
        << "<table><tr><td><table>" + cells.arg(QStringLiteral(" width=\"3000\"")) + "</td></tr></table>" << 1 << true;
    // Those that fit keep their widths as written.
    QTest::newRow("cells of 100 % in a table of 80 %")
        << "<table width=\"80%\"><tr><td width=\"50%\">a</td><td width=\"50%\">b</td></tr></table>" << 1 << false;
    QTest::newRow("a table 400 wide") << "<table width=\"400\">" + cells.arg(QString()) << 1 << false;
    // Qt's layout sets a table in a cell within the cell.
    QTest::newRow("a table of 400 % in a cell")
        << "<table><tr><td><table width=\"400%\">" + cells.arg(QString()) + "</td><td>d</td></tr></table>" << 1 << false;
    QTest::newRow("later widths of a column")
        << QStringLiteral("<table><tr><td width=\"60%\">a</td><td width=\"40%\">b</td></tr><tr><td width=\"90%\">c</td>"
                          "<td width=\"60%\">d</td></tr></table>")
        << 1 << false;
}

// A table that asks for more room than the print's column has, by its own
// width or by its cells' together, gets widths that fit it: Qt's layout
// then sets it within the column. The log names the first such table.
void MarkupBoundsTest::tablesFitThePrintsColumn()
{
    QFETCH(QString, body);
    QFETCH(int, columns);
    QFETCH(bool, scaled);
    const QString page = "<html><body>" + body + "</body></html>";
    QStringList notes;
    const QString printed = markupBounds::forPrint(page, &notes, columns);
    QTextDocument doc;
    doc.setHtml(printed);
    const double column = markupBounds::printColumnWidth(columns) * markupBounds::layoutPixelDpi() / 72;
    doc.setTextWidth(column);
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    layout->documentSize();
    std::function<void(QTextFrame *)> check = [&](QTextFrame *frame) {
        for (QTextFrame *child : frame->childFrames()) {
            const QRectF box = layout->frameBoundingRect(child);
            QVERIFY2(box.left() >= 0 && box.right() <= column,
                     qPrintable(QStringLiteral("from %1 to %2 of %3").arg(box.left()).arg(box.right()).arg(column)));
            // The cells' shares as Qt's reader read them.
            if (auto *table = qobject_cast<QTextTable *>(child)) {
                double shares = 0;
                for (const QTextLength &width : table->format().columnWidthConstraints()) {
                    if (width.type() == QTextLength::PercentageLength)
                        shares += width.rawValue();
                }
                QVERIFY2(shares <= 100 + 1e-6, qPrintable(QString::number(shares)));
                for (int r = 0; r < table->rows(); ++r) {
                    for (int c = 0; c < table->columns(); ++c) {
                        const QTextBlock first = doc.findBlock(table->cellAt(r, c).firstPosition());
                        const QRectF cell = layout->blockBoundingRect(first);
                        QVERIFY2(cell.left() >= 0 && cell.right() <= column,
                                 qPrintable(QStringLiteral("cell %1, %2 from %3 to %4 of %5")
                                                .arg(r)
                                                .arg(c)
                                                .arg(cell.left())
                                                .arg(cell.right())
                                                .arg(column)));
                    }
                }
            }
            check(child);
        }
    };
    check(doc.rootFrame());
    QCOMPARE(printed != page, scaled);
    QCOMPARE(notes.size(), scaled ? 1 : 0);
    if (scaled)
        QVERIFY2(notes.first().contains(QLatin1String("first beginning \"a")), qPrintable(notes.first()));
}

KESTROW_TEST(MarkupBoundsTest)
#include "markupboundstest.moc"
