#include "app/datanamefinder.h"

#include "testrunner.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// The data name a CIF line belongs to, remembered between questions: after
// every kind of edit each line gets the answer of a full walk back.

namespace
{

const QString cif = QStringLiteral("data_first\n"
                                   "_cell_length_a 5.0\n"
                                   "loop_\n"
                                   "_geom_angle_atom_site_label_1\n"
                                   "_geom_angle\n"
                                   "C1 90.1(2)\n"
                                   "C2 90.2(2)\n"
                                   "C3 90.3(2)\n"
                                   "C4 90.4(2)\n"
                                   "C5 90.5(2)\n"
                                   "\n"
                                   "data_second\n"
                                   "# a comment\n"
                                   "_cell_length_b 6.0\n");

// Every line asked, from the given one down to the first and back up to the
// last, as a cursor moving about would ask: each answer must be the walk's.
void compareEveryLine(dataNameFinder &finder, QTextDocument &document, int from)
{
    QList<int> order;
    for (int line = from; line >= 0; --line)
        order << line;
    for (int line = 0; line < document.blockCount(); ++line)
        order << line;
    for (int line : qAsConst(order)) {
        const QTextBlock block = document.findBlockByNumber(line);
        int expectedPosition = -7;
        int position = -7;
        const QString expected = dataNameFinder::walkBack(block, &expectedPosition);
        QCOMPARE(finder.dataNameAbove(block, &position), expected);
        QCOMPARE(position, expectedPosition);
    }
}

} // namespace

class DataNameFinderTest : public QObject
{
    Q_OBJECT

private slots:
    void answersAsAWalkAfterAnEdit_data();
    void answersAsAWalkAfterAnEdit();
    void anotherDocumentIsWalked();
};

void DataNameFinderTest::answersAsAWalkAfterAnEdit_data()
{
    QTest::addColumn<int>("line");     // where the edit is made
    QTest::addColumn<int>("column");   // and at which character of the line
    QTest::addColumn<int>("removed");  // characters taken away there
    QTest::addColumn<QString>("added"); // and the text put in their place

    QTest::newRow("a value typed into a row") << 7 << 3 << 0 << "x";
    QTest::newRow("a row becomes a data name") << 7 << 0 << 0 << "_geom_bond_distance ";
    QTest::newRow("a new data name line inside the loop") << 8 << 0 << 0 << "_atom_site_label\n";
    QTest::newRow("the loop's last name renamed") << 4 << 6 << 5 << "bond_distance";
    QTest::newRow("the loop's last name removed") << 4 << 0 << 12 << "";
    QTest::newRow("loop_ removed") << 2 << 0 << 6 << "";
    QTest::newRow("a new block above the rows") << 5 << 0 << 0 << "data_third\n";
    QTest::newRow("lines joined across the loop") << 3 << 5 << 40 << "";
    QTest::newRow("rows split into more lines") << 6 << 2 << 0 << "\n\n";
    QTest::newRow("everything replaced") << 0 << 0 << -1 << "data_x\n_cell_volume 1\n1\n2\n";
}

void DataNameFinderTest::answersAsAWalkAfterAnEdit()
{
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, removed);
    QFETCH(QString, added);

    QTextDocument document;
    document.setPlainText(cif);
    dataNameFinder finder;
    finder.follow(&document);
    // Questions before the edit fill the memory the edit must correct.
    compareEveryLine(finder, document, 9);

    QTextCursor cursor(document.findBlockByNumber(line));
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, column);
    if (removed < 0)
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    else
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, removed);
    cursor.insertText(added);
    compareEveryLine(finder, document, document.blockCount() - 1);

    // And after the edit is undone.
    document.undo();
    QCOMPARE(document.toPlainText(), cif);
    compareEveryLine(finder, document, 8);
}

void DataNameFinderTest::anotherDocumentIsWalked()
{
    QTextDocument followed;
    followed.setPlainText(cif);
    QTextDocument other;
    other.setPlainText(QStringLiteral("data_a\n_cell_volume\n;\n1\n;\n"));
    dataNameFinder finder;
    finder.follow(&followed);
    int position = -1;
    QCOMPARE(finder.dataNameAbove(followed.findBlockByNumber(8), &position), QStringLiteral("_geom_angle"));
    QCOMPARE(finder.dataNameAbove(other.findBlockByNumber(3), &position), QStringLiteral("_cell_volume"));
    QCOMPARE(position, other.findBlockByNumber(1).position());
}

KESTROW_TEST(DataNameFinderTest)
#include "datanamefindertest.moc"
