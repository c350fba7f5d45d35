/*
 * Checks how footnotes leave a table in two steps. Extraction cuts each marked note out, puts a
 * numbered marker in its place and appends the note to a separate text; insertion then turns the
 * markers into footnote symbols. The caller's counter links successive extractions, so numbers run
 * on without repeating.
 */
#include "exptlfixture.h"

#include <QTest>

namespace
{

// Builds the numbered marker that extraction leaves behind and insertion looks for.
QString marker(int number)
{
    return "<!-- fnid -->" + QString::number(number) + "<!-- /fnid -->";
}

} // namespace

class ExptlFootnotesTest : public QObject
{
    Q_OBJECT

private slots:
    void fromString();
    void nothingToExtract();
    void fromCells();
    void symbols_data();
    void symbols();
};

void ExptlFootnotesTest::fromString()
{
    QString table =
        "<td>a<!-- footnote -->first\nnote<!-- /footnote --></td><td>b<!-- footnote -->second<!-- /footnote --></td>";
    QString notes = "earlier";
    // The counter holds the last number used, so with 2 the new notes become 3 and 4. The line
    // break in the first note checks that a note may span lines.
    int counter = 2;
    QVERIFY(cifZunaExptl::extractFootnotesFromString(&table, &notes, &counter));
    QCOMPARE(table, "<td>a" + marker(3) + "</td><td>b" + marker(4) + "</td>");
    QCOMPARE(notes, "earlier" + marker(3) + " first\nnote<br /><br />" + marker(4) + " second<br /><br />");
    QCOMPARE(counter, 4);
}

// Without a note the result is false, and table, notes and counter stay untouched.
void ExptlFootnotesTest::nothingToExtract()
{
    QString table = "<td>a</td>";
    QString notes = "kept";
    int counter = 5;
    QVERIFY(!cifZunaExptl::extractFootnotesFromString(&table, &notes, &counter));
    QCOMPARE(table, QString("<td>a</td>"));
    QCOMPARE(notes, QString("kept"));
    QCOMPARE(counter, 5);
}

void ExptlFootnotesTest::fromCells()
{
    QList<CifDataItem> cells;
    for (const QString &html :
         {"a", "b<!-- footnote -->x<!-- /footnote -->", "c", "d<!-- footnote -->y<!-- /footnote -->"}) {
        CifDataItem cell;
        cell.html = html;
        cell.dataname = "_name";
        cells.append(cell);
    }
    QString notes;
    int counter = 0;
    // Numbering runs across the cells, and only the html of a cell changes.
    QVERIFY(cifZunaExptl::extractFootnotes(&cells, &notes, &counter));
    QCOMPARE(cells.at(1).html, "b" + marker(1));
    QCOMPARE(cells.at(3).html, "d" + marker(2));
    QCOMPARE(cells.at(0).html, QString("a"));
    QCOMPARE(cells.at(3).dataname, QString("_name"));
    QCOMPARE(counter, 2);
}

void ExptlFootnotesTest::symbols_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("sgml");
    QTest::newRow("1") << 1 << "&#8224;"
                       << "&dagger;";
    QTest::newRow("3") << 3 << "&#167;"
                       << "&sect;";
    // The number is read whole: 11 gives four double daggers, not the dagger of 1 twice. Number 13
    // has no symbol, so its marker stays.
    QTest::newRow("11, not 1 and a 1") << 11 << "&#8225;&#8225;&#8225;&#8225;"
                                       << "&Dagger;&Dagger;&Dagger;&Dagger;";
    QTest::newRow("13 keeps its marker") << 13 << marker(13) << marker(13);
}

void ExptlFootnotesTest::symbols()
{
    QFETCH(int, number);
    QFETCH(QString, html);
    QFETCH(QString, sgml);
    QString text = "x" + marker(number) + "y";
    cifZunaExptl::insertFootnoteSymbols(&text, cifZunaExptl::HtmlFootnotes);
    QCOMPARE(text, "x" + html + "y");
    // Insertion changes the text in place, so it is built anew for the second format.
    text = "x" + marker(number) + "y";
    cifZunaExptl::insertFootnoteSymbols(&text, cifZunaExptl::SgmlFootnotes);
    QCOMPARE(text, "x" + sgml + "y");
}

KESTROW_TEST(ExptlFootnotesTest)
#include "exptlfootnotestest.moc"
