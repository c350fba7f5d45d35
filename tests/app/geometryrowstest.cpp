#include "app/geometryrows.h"
#include "testrunner.h"

#include <QTest>

class GeometryRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void linesReadBackAsKept_data();
    void linesReadBackAsKept();
};

void GeometryRowsTest::linesReadBackAsKept_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("rewritten"); // the row given a new line, or -1
    QTest::newRow("rows as read") << QStringList{"C1 C2 C3 109.5(2) yes", "C2\tC3 C4 1_555 . 111(1) no", "O1 N1 ? y"}
                                  << -1;
    QTest::newRow("first row rewritten") << QStringList{"C1 C2 1.52(3) yes", "C2 C3 1.40(2) no"} << 0;
    QTest::newRow("last row rewritten") << QStringList{"C1 C2 1.52(3) yes", "C2 C3 1.40(2) no"} << 1;
    QTest::newRow("one row") << QStringList{"N1 H1 0.86 no"} << 0;
}

// The rows' lines kept in one text read back one by one as they were
// given, a rewritten one as rewritten, and each compares equal to its own
// line only.
void GeometryRowsTest::linesReadBackAsKept()
{
    QFETCH(QStringList, lines);
    QFETCH(int, rewritten);
    geometryRows::loop loop;
    QCOMPARE(loop.lineCount(), 0);
    for (const QString &line : qAsConst(lines))
        loop.appendLine(QStringRef(&line));
    QStringList expected = lines;
    if (rewritten >= 0) {
        expected[rewritten] = expected.at(rewritten) + " 9";
        loop.rewriteLine(rewritten, expected.at(rewritten));
    }
    QCOMPARE(loop.lineCount(), expected.size());
    for (int index = 0; index < expected.size(); ++index) {
        QCOMPARE(loop.line(index), expected.at(index));
        for (int other = 0; other < expected.size(); ++other)
            QCOMPARE(loop.lineIs(index, QStringRef(&expected.at(other))), expected.at(other) == expected.at(index));
        QVERIFY(!loop.lineIs(index, QStringRef(&expected.at(index)).left(expected.at(index).size() - 1)));
    }
}

KESTROW_TEST(GeometryRowsTest)
#include "geometryrowstest.moc"
