/*
 * Builds HTML pages around one table of numbered rows, has LongTableSplit::cut divide it, and
 * compares the results with strings put together from the same parts. A cut gives a main text that
 * keeps the first rows, and for each table the places of its cuts and the markup that opens and
 * closes a piece; pieceText and rowsText then take their rows from the original html, which has to
 * be passed to them again. The last test lists tables and style sheets for which nothing may be
 * cut.
 */
#include "print/longtablesplit.h"

#include "testrunner.h"

#include <QTest>

// Cutting the long tables of a print text into pieces that read alike as
// documents of their own.
class LongTableSplitTest : public QObject
{
    Q_OBJECT

private slots:
    void cutsLongTables();
    void countsEveryTableBefore();
    void rowsOfAProbe();
    void leavesWhatDoesNotReadAlike_data();
    void leavesWhatDoesNotReadAlike();
};

namespace
{

// The tests that expect a cut pass this sheet, so it must stay free of what the last test shows to
// be refused, such as pseudo-classes, sibling selectors and cell borders.
const QString sheet = QStringLiteral("td, .tabledata {padding:1px; font-size: 9pt}\n.tablewrapgeomlong {page-break-before:always}");

// QString::arg replaces both %1 of the default cell by the row's number. Each row ends in a line
// break and holds no other, so section() with that separator picks rows by number, counted from 0.
QString rows(int count, const QString &cell = QStringLiteral("<td class=\"tabledata\">r%1</td><td>%1 (2)</td>"))
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("<tr>") + cell.arg(i) + QStringLiteral("</tr>\n");
    return text;
}

const QString opening = QStringLiteral("<html><body><div class=\"datablock1\">\n<div class=\"tablewrapgeomlong\">"
                                       "<span class=\"heading3\">Geometric parameters</span> ");
const QString tableTag = QStringLiteral("<table border=\"1\" width=\"100%\" class=\"tabledata\">\n<colgroup span=\"2\">"
                                        "<col width=\"30%\"></col><col width=\"70%\"></col></colgroup>\n");

} // namespace

void LongTableSplitTest::cutsLongTables()
{
    const QString before = opening + tableTag;
    const QString after = QStringLiteral("</table><p>After</p></div></div></body></html>");
    const QString html = before + rows(10) + after;
    // The last argument is the least number of rows in a piece: 10 rows with 4 make two pieces, as
    // three would need 12.
    const LongTableSplit split = LongTableSplit::cut(html, sheet, 4);
    // This check comes before first(), which must not be called on an empty list.
    QCOMPARE(split.tables.size(), 1);
    const LongTableSplit::Table &table = split.tables.first();
    QCOMPARE(table.tableIndex, 0);
    QCOMPARE(table.rows(), 10);
    // Two pieces of five rows: the first stays in the main text, with the
    // last row, which ends the table there as in the whole text.
    QCOMPARE(table.cuts, QVector<int>{5});
    // The main text keeps rows 0 to 4 and row 9; rows 5 to 8 are left out. What follows the table
    // stays here too.
    QCOMPARE(split.mainText, before + rows(5) + rows(10).section(QLatin1Char('\n'), 9) + after);
    // The piece opens what holds the table (no text of theirs), the table
    // and its columns, and repeats the row before its own.
    QCOMPARE(table.opening, QStringLiteral("<html><body><div class=\"datablock1\"><div class=\"tablewrapgeomlong\">") +
                                tableTag);
    // The closing tags match the elements still open at the table. The paragraph after it belongs
    // to the main text and is not repeated.
    QCOMPARE(table.closing, QStringLiteral("</table></div></div></body></html>"));
    // The last index counts the pieces cut off, not the part in the main text, so 0 is the piece
    // that starts at row 5. It holds rows 4 to 9.
    QCOMPARE(split.pieceText(html, 0, 0), table.opening + rows(10).section(QLatin1Char('\n'), 4) + table.closing);
}

void LongTableSplitTest::countsEveryTableBefore()
{
    // A table nested in an earlier one, and one in a comment, which is none.
    const QString earlier = QStringLiteral("<table><tr><td><table><tr><td>in</td></tr></table></td></tr></table>"
                                           "<!-- <table> -->");
    const QString html = QStringLiteral("<html><body>") + earlier + QStringLiteral("<div>") + tableTag + rows(8) +
                         QStringLiteral("</table></div></body></html>");
    const LongTableSplit split = LongTableSplit::cut(html, sheet, 4);
    QCOMPARE(split.tables.size(), 1);
    // The outer table is 0 and the nested one 1, which makes the long table 2, although neither of
    // the earlier ones is cut.
    QCOMPARE(split.tables.first().tableIndex, 2);
}

void LongTableSplitTest::rowsOfAProbe()
{
    const QString html = opening + tableTag + rows(12) + QStringLiteral("</table></div></div></body></html>");
    const LongTableSplit split = LongTableSplit::cut(html, sheet, 3);
    // Twelve rows with at least 3 in each piece make four pieces, and each cut is the number of
    // the first row after it.
    QCOMPARE(split.tables.first().cuts, (QVector<int>{3, 6, 9}));
    // Row numbers count through the whole table, not within a piece: row 7 lies between the cuts
    // at 6 and 9. section() with equal bounds leaves out the line break, so it is added again.
    QCOMPARE(split.rowsText(html, 0, {0, 7}), split.tables.first().opening + rows(12).section(QLatin1Char('\n'), 0, 0) +
                                                  QLatin1Char('\n') + rows(12).section(QLatin1Char('\n'), 7, 7) +
                                                  QLatin1Char('\n') + split.tables.first().closing);
}

void LongTableSplitTest::leavesWhatDoesNotReadAlike_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("sheet");

    const QString end = QStringLiteral("</table></div></div></body></html>");
    const QString plain = opening + tableTag;
    const QString cell = QStringLiteral("<td>a%1</td><td>b</td>");
    // Two pieces of 4 need 8 rows. The other cases have at least 8, so that their refusal comes
    // from the feature they name and not from their length.
    QTest::newRow("shorter than two pieces") << plain + rows(7) + end << sheet;
    QTest::newRow("a row with fewer cells") << plain + rows(8) + QStringLiteral("<tr><td>one</td></tr>") + end << sheet;
    QTest::newRow("a cell that spans")
        << plain + rows(8) + QStringLiteral("<tr><td colspan=\"2\">both</td></tr>") + end << sheet;
    QTest::newRow("a picture in a cell")
        << plain + rows(8, QStringLiteral("<td><img src=\"x.png\">%1</td><td>b</td>")) + end << sheet;
    QTest::newRow("a list in a cell") << plain + rows(8, QStringLiteral("<td><ul><li>%1</li></ul></td><td>b</td>")) + end
                                      << sheet;
    QTest::newRow("a table in a cell")
        << plain + rows(8, QStringLiteral("<td><table><tr><td>%1</td></tr></table></td><td>b</td>")) + end << sheet;
    QTest::newRow("a cell's background")
        << plain + rows(8, QStringLiteral("<td style=\"background:red\">%1</td><td>b</td>")) + end << sheet;
    QTest::newRow("text between rows") << plain + rows(4, cell) + QStringLiteral("loose") + rows(4, cell) + end << sheet;
    QTest::newRow("head rows") << opening + QStringLiteral("<table><thead><tr><td>h</td><td>h</td></tr></thead>") +
                                      rows(8, cell) + end
                               << sheet;
    QTest::newRow("held by a paragraph")
        << QStringLiteral("<html><body><p>") + tableTag + rows(8) + QStringLiteral("</table></p></body></html>") << sheet;
    QTest::newRow("a floating table")
        << opening + QStringLiteral("<table style=\"float:right\">") + rows(8, cell) + end << sheet;
    QTest::newRow("a style sheet of the text")
        << QStringLiteral("<html><head><style>td {color:red}</style></head><body><div>") + tableTag + rows(8) +
               QStringLiteral("</table></div></body></html>")
        << sheet;
    QTest::newRow("a pseudo-class in the sheet") << plain + rows(8) + end << QStringLiteral("td:first-child {color:red}");
    // This selector depends on the row before, which the first row of a separate piece does not
    // have.
    QTest::newRow("a sibling selector in the sheet") << plain + rows(8) + end << QStringLiteral("tr + tr {color:red}");
    QTest::newRow("cell borders in the sheet") << plain + rows(8) + end << QStringLiteral("td {border: 1px solid}");
}

void LongTableSplitTest::leavesWhatDoesNotReadAlike()
{
    QFETCH(QString, html);
    // This local hides the constant of the same name above; the last three cases bring a sheet of
    // their own.
    QFETCH(QString, sheet);
    const LongTableSplit split = LongTableSplit::cut(html, sheet, 4);
    // When nothing is cut the main text is empty as well, not a copy of the html, so a caller has
    // to ask isEmpty() before using it.
    QVERIFY(split.isEmpty());
    QVERIFY(split.mainText.isEmpty());
}

KESTROW_TEST(LongTableSplitTest)
#include "longtablesplittest.moc"
