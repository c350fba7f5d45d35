#include "convert/markupbounds.h"

#include "testrunner.h"

#include <QStringList>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>

#include <algorithm>

class MarkupBoundsTest : public QObject
{
    Q_OBJECT

private slots:
    void printWithinBounds_data();
    void printWithinBounds();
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
    QTest::addColumn<QString>("note"); // empty: the page stays as it is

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
        << 5 << 10 << spans;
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

    // Each row's cell placed after those of the rows above that span down
    // into it: the layout would make every row as wide as the table is long.
    const QString rowSpans = QStringLiteral("row spans");
    QTest::newRow("row spans pushing cells on")
        << "<table>" + QStringLiteral("<tr><td rowspan=\"150\">x</td></tr>").repeated(150) + "</table>" << -1
        << 150 + markupBounds::rowSpanPlaces << rowSpans;
    QTest::newRow("row spans of two cells a row")
        << "<table>" + QStringLiteral("<tr><td rowspan=\"80\">x</td><td colspan=\"1\" rowspan=\" 80\">y</td></tr>").repeated(80) + "</table>"
        << -1 << 160 + markupBounds::rowSpanPlaces << rowSpans;
    QTest::newRow("a row span beside many rows")
        << "<table><tr><td rowspan=\"5000\">x</td><td>y</td></tr>" + QStringLiteral("<tr><td>y</td></tr>").repeated(4999) +
               "</table>"
        << 2 << 10000 << QString();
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

    // A row of many cells over many short rows: the layout would make all
    // of them as wide as the one.
    const int padding = markupBounds::tablePadding;
    const QString folded = QStringLiteral("rows differ by more than %1 cells").arg(padding);
    QTest::newRow("a row of many cells over short rows") << raggedTable(400, 100) << -1 << 500 + padding << folded;
    QTest::newRow("cells without end tags, in a row of its own format")
        << raggedTable(600, 60, QStringLiteral("<tr class=\"wide\" align=\"right\">"), QString()) << -1
        << 600 + 60 + padding << folded;
    // The paper's own tables stay as they are.
    QTest::newRow("rows that differ within the bound") << raggedTable(100, 50) << 100 << 5100 << QString();
    // A long word in a column of 1 %, which holds a letter a line, stays
    // as written: the print's own layout breaks it and takes its height.
    const QString narrow = QStringLiteral("<tr><td width=\"1%\">%1</td><td width=\"99%\">x</td></tr>");
    QTest::newRow("a long word in a narrow column")
        << "<table border=\"1\">" + narrow.arg(QString(50000, QLatin1Char('w'))) + "</table>" << 2 << 2 << QString();
    QTest::newRow("two rows of long words in a narrow column")
        << "<table border=\"1\">" + narrow.arg(QString(30000, QLatin1Char('w'))).repeated(2) + "</table>" << 2 << 4
        << QString();
    QTest::newRow("many rows, each as wide")
        << "<table>" + ("<tr>" + QStringLiteral("<td>v</td>").repeated(40) + "</tr>").repeated(300) + "</table>" << 40
        << 300 * 40 << QString();
}

void MarkupBoundsTest::printWithinBounds()
{
    QFETCH(QString, body);
    QFETCH(int, columns);
    QFETCH(int, cells);
    QFETCH(QString, note);
    const QString page = "<html><body>" + body + "<!-- vexadoctype:art --></body></html>";
    QStringList notes{QStringLiteral("an earlier note")};
    const QString printed = markupBounds::forPrint(page, &notes);

    QTextDocument given;
    given.setHtml(page);
    QTextDocument doc;
    doc.setHtml(printed);
    QCOMPARE(lettersOf(doc), lettersOf(given));
    QVERIFY(printed.contains(QLatin1String("<!-- vexadoctype:art -->")));
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QVERIFY2(block.length() <= 2 * markupBounds::paragraphCharacters + 1, qPrintable(QString::number(block.length())));
        QVERIFY(block.text().count(QChar::LineSeparator) <= markupBounds::paragraphLineBreaks);
    }
    QVERIFY(mostTypeChangesInAWord(doc) <= markupBounds::wordTypeChanges + 1);
    const QSizeF room = markupBounds::printPictureRoom();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QVERIFY(block.text().count(QChar::ObjectReplacementCharacter) <= markupBounds::paragraphPictures);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextImageFormat picture = it.fragment().charFormat().toImageFormat();
            if (!picture.isValid())
                continue;
            QVERIFY2(picture.width() <= room.width() && picture.height() <= room.height(),
                     qPrintable(QStringLiteral("%1 by %2").arg(picture.width()).arg(picture.height())));
        }
    }
    if (columns >= 0)
        QCOMPARE(widestTable(doc.rootFrame()), columns);
    QVERIFY2(widestTable(doc.rootFrame(), true) <= cells, qPrintable(QString::number(widestTable(doc.rootFrame(), true))));

    QCOMPARE(printed == page, note.isEmpty());
    QCOMPARE(notes.size(), note.isEmpty() ? 1 : 2);
    if (!note.isEmpty())
        QVERIFY2(notes.last().contains(note), qPrintable(notes.last()));
    // Named once, however many documents the print reads.
    markupBounds::forPrint(page, &notes);
    QCOMPARE(notes.size(), note.isEmpty() ? 1 : 2);
}

KESTROW_TEST(MarkupBoundsTest)
#include "markupboundstest.moc"
