/*
 * Checks the string functions that turn raw table rows into what is printed. Rows of HTML go into
 * forReaders(), which resolves the notes written as #KJZ: value//#, drops rows without a value,
 * puts dashes for partly unknown ones and trims padded numbers; its second argument says what is
 * kept for production. unpadded() and authorNotesShown() are also tested alone. Each call works on
 * its argument, so the cases share no state and can stand in any order.
 */
#include "preprint/mmtablecells.h"
#include "testrunner.h"

#include <QTest>

// The macromolecular tables' cells as the paper's readers see them.
class MmTableCellsTest : public QObject
{
    Q_OBJECT

private slots:
    void forReaders_data();
    void forReaders();
    void keptForProduction_data();
    void keptForProduction();
    void unpadded_data();
    void unpadded();
    void authorNotesShown();
};

void MmTableCellsTest::forReaders_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("shown");
    // A heading with an empty value cell. It stays as long as an indented row (&nbsp;) below it is
    // shown.
    const QString atoms = QStringLiteral("<tr><td>No. of non-H atoms</td><td></td></tr>");
    QTest::newRow("a note beside the entry's value stays, marked")
        << "<table><tr><td>&nbsp;Protein</td><td><A href=\"x n\">2012</A> #KJZ: 2010//#</td></tr></table>"
        << "<table><tr><td>&nbsp;Protein</td><td><A href=\"x n\">2012</A> "
           "<span style=\"text-decoration:underline;\"><b>2010</b></span></td></tr></table>";
    // The note's number takes the place of an empty cell or of a ?, and keeps its underline so
    // that it can be told from the entry's own value.
    QTest::newRow("a counted number stands, marked, where the entry gives none")
        << atoms + "<tr><td>&nbsp;Ion</td><td>#KJZ: 11//#</td></tr><tr><td>&nbsp;Solvent</td><td>? #KJZ: 2//#</td></tr>"
        << atoms + "<tr><td>&nbsp;Ion</td><td><span style=\"text-decoration:underline;\"><b>11</b></span></td></tr>"
                   "<tr><td>&nbsp;Solvent</td><td><span style=\"text-decoration:underline;\"><b>2</b></span></td></tr>";
    // The count 0 removes the ligand row, and with it the heading. The row Z that follows does not
    // save the heading, as it is not indented and so not part of the group.
    QTest::newRow("a counted 0 is no atom of the class, a heading over nothing goes")
        << atoms + "<tr><td>&nbsp;Ligand</td><td>#KJZ: 0//#</td></tr><tr><td>Z</td><td>4</td></tr>"
        << "<tr><td>Z</td><td>4</td></tr>";
    // A note inside parentheses is shown as the bare number, without the underline. Comments go as
    // well, both in a cell and between rows.
    QTest::newRow("a flagged outer shell keeps its value, the marker goes")
        << "<tr><td>Completeness (%)</td><td>85 (#KJZ: 65.2//#) <!-- KJZCompletenessPROBLEM --></td></tr>"
           "<!-- KJZMolProbity -->"
        << "<tr><td>Completeness (%)</td><td>85 (65.2)</td></tr>";
    QTest::newRow("a marker alone is no value")
        << "<tr><td>I/sigma</td><td> <!-- KJZSigmaiProblem --></td></tr>" << QString();
    // Four ways of having no value: a ? inside a link, an empty cell, the text NOT FOUND, and, in
    // the next case, dashes or separators with nothing between them.
    QTest::newRow("unknown values leave their rows out")
        << "<tr><td>Cruickshank DPI</td><td><A href=\"x y\">?</A></td></tr><tr><td>Mass</td><td></td></tr>"
           "<tr><td>Cell</td><td>NOT FOUND</td></tr><tr><td>Z</td><td>4</td></tr>"
        << "<tr><td>Z</td><td>4</td></tr>";
    QTest::newRow("marks and separators alone are no value")
        << "<tr><td>Resolution range</td><td>&#8211; (&#8211;)</td></tr><tr><td>Source</td><td>; </td></tr>"
        << QString();
    // A row with at least one known value stays whole, so its empty cells are filled with a dash
    // instead of leaving the columns uneven.
    QTest::newRow("an unknown set beside a known one is a dash")
        << "<tr bgcolor=\"#e6e6e6\"><td>Wavelength</td><td>0.98</td><td> </td></tr>"
        << "<tr bgcolor=\"#e6e6e6\"><td>Wavelength</td><td>0.98</td><td>&#8212;</td></tr>";
    QTest::newRow("an unknown part of a value is a dash")
        << "<tr><td>Completeness (%)</td><td><A href=\"x c\">?</A> (98.6)</td></tr>"
        << "<tr><td>Completeness (%)</td><td><A href=\"x c\">&#8212;</A> (98.6)</td></tr>";
    // The first cell of a column head row is blank. Such a row depends on the rows below: one
    // known value, here ESRF, keeps it, and in the next case it goes with the row it heads.
    QTest::newRow("column heads stay with a row they head")
        << "<tr><td> </td><td>Set 1</td><td>Set 2</td></tr><tr><td>Source</td><td>ESRF</td><td>?</td></tr>"
        << "<tr><td> </td><td>Set 1</td><td>Set 2</td></tr><tr><td>Source</td><td>ESRF</td><td>&#8212;</td></tr>";
    QTest::newRow("column heads over nothing go")
        << "<tr><td> </td><td>Set 1</td><td>Set 2</td></tr><tr><td>Source</td><td>?</td><td>.</td></tr>" << QString();
    QTest::newRow("a one-cell heading over nothing goes")
        << "<tr><td>Ramachandran plot</td></tr><tr><td>Most favoured (%)</td><td></td></tr>" << QString();
    // Seven decimals ending in zeros are cut back, 0.0650000 to 0.065, while the four of 1.8800
    // stay as the entry gave them. unpadded_data() has the finer cases.
    QTest::newRow("numbers lose the zeros they were padded with")
        << "<tr><td>R</td><td>0.0650000 (0.1850000)</td></tr><tr><td>d</td><td>1.8800</td></tr>"
        << "<tr><td>R</td><td>0.065 (0.185)</td></tr><tr><td>d</td><td>1.8800</td></tr>";
}

void MmTableCellsTest::forReaders()
{
    QFETCH(QString, rows);
    QFETCH(QString, shown);
    // Called without a second argument, forReaders() keeps neither raw notes nor comments.
    QCOMPARE(mmTableCells::forReaders(rows), shown);
}

void MmTableCellsTest::keptForProduction_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("article");
    QTest::addColumn<QString>("shown");
    // The same rows serve both modes: the page resolves the note but keeps the comments, and the
    // article gets the text back unchanged.
    const QString flagged = QStringLiteral("<tr><td>Completeness (%)</td><td>85 (#KJZ: 65.2//#) "
                                           "<!-- KJZCompletenessPROBLEM --></td></tr><!-- KJZMolProbity -->");
    QTest::newRow("the page keeps the comments")
        << flagged << false
        << "<tr><td>Completeness (%)</td><td>85 (65.2) <!-- KJZCompletenessPROBLEM --></td></tr><!-- KJZMolProbity -->";
    QTest::newRow("the article keeps notes and comments as written") << flagged << true << flagged;
    QTest::newRow("the article keeps a note beside the entry's value")
        << "<tr><td>&nbsp;Protein</td><td>2012 #KJZ: 2010//#</td></tr>" << true
        << "<tr><td>&nbsp;Protein</td><td>2012 #KJZ: 2010//#</td></tr>";
    QTest::newRow("the article keeps a counted number as its note")
        << "<tr><td>Ion</td><td>#KJZ: 11//#</td></tr>" << true << "<tr><td>Ion</td><td>#KJZ: 11//#</td></tr>";
    // The two numbers of a cell are treated differently: 0.0650000 outside the note is trimmed,
    // 0.0640000 inside it is left alone because the note is passed on as written.
    QTest::newRow("a note's number keeps its zeros")
        << "<tr><td>R</td><td>0.0650000 #KJZ: 0.0640000//#</td></tr>" << true
        << "<tr><td>R</td><td>0.065 #KJZ: 0.0640000//#</td></tr>";
    // The row has no value and goes, but its comment moves out in front of the next row, together
    // with the blank before it, so production can still read the marker.
    QTest::newRow("a row left out leaves its comments")
        << "<tr><td>I/sigma</td><td> <!-- KJZSigmaiProblem --></td></tr><tr><td>Z</td><td>4</td></tr>" << true
        << " <!-- KJZSigmaiProblem --><tr><td>Z</td><td>4</td></tr>";
}

// What production reads in the cells besides what a reader sees.
void MmTableCellsTest::keptForProduction()
{
    QFETCH(QString, rows);
    QFETCH(bool, article);
    QFETCH(QString, shown);
    // The column article picks the mode: true keeps notes and comments, false keeps comments
    // alone.
    QCOMPARE(mmTableCells::forReaders(rows, article ? mmTableCells::Kept::NotesAndComments : mmTableCells::Kept::Comments),
             shown);
}

void MmTableCellsTest::unpadded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("seven decimals") << "0.2370000"
                                    << "0.237";
    // One decimal is left, so 2.0000000 becomes 2.0 and not 2.
    QTest::newRow("a whole number") << "2.0000000"
                                    << "2.0";
    QTest::newRow("negative, in a text") << "B = -1.5000000 (x)"
                                         << "B = -1.5 (x)";
    QTest::newRow("four decimals are the entry's") << "1.9790"
                                                   << "1.9790";
    QTest::newRow("no trailing zero") << "0.1234567"
                                      << "0.1234567";
    // A number counts only when it stands by itself: after a letter, as in v1.500000, or after
    // another number and point, as in 1.2.500000, the zeros stay.
    QTest::newRow("part of a word") << "v1.500000 1.2.500000"
                                    << "v1.500000 1.2.500000";
}

void MmTableCellsTest::unpadded()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(mmTableCells::unpadded(text), shown);
}

void MmTableCellsTest::authorNotesShown()
{
    // The blank after the colon may be a line break, as in the second note, and neither reaches
    // the output.
    QCOMPARE(mmTableCells::authorNotesShown("<td>5 #KJZ: 4//#</td><td>#KJZ:\n3//#</td>"),
             QStringLiteral("<td>5 <span style=\"text-decoration:underline;\"><b>4</b></span></td>"
                            "<td><span style=\"text-decoration:underline;\"><b>3</b></span></td>"));
}

KESTROW_TEST(MmTableCellsTest)
#include "mmtablecellstest.moc"
