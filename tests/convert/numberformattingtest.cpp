#include "convert/ciftohtm.h"

#include "testrunner.h"

#include <QTest>
#include <QWidget>

// Numbers with standard uncertainties.
class NumberFormattingTest : public QObject
{
    Q_OBJECT

private slots:
    void formatNumbers_data();
    void formatNumbers();
};

void NumberFormattingTest::formatNumbers_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("rounded with s.u.") << "1.2345(25)" << 3 << "1.235 (3)";
    QTest::newRow("no rounding") << "1.2345(25)" << 999 << "1.2345 (25)";
    QTest::newRow("point before s.u.") << "12.(3)" << 999 << "12 (3)";
    QTest::newRow("bare negative point") << "-.5" << 999 << "&minus;0.5";
    QTest::newRow("negative") << "-0.12" << 2 << "&minus;0.12";
    QTest::newRow("bare point") << ".5" << 999 << "0.5";
    QTest::newRow("plus bare point") << "+.5" << 999 << "+0.5";
    QTest::newRow("plus lost in rounding") << "+0.50" << 2 << "0.50";
    QTest::newRow("trailing point") << "5." << 999 << "5";
    QTest::newRow("minus later") << "1.5 -.3" << 999 << "1.5 &minus;0.3";
    QTest::newRow("hyphen later stays") << "10 -5" << 999 << "10 -5";
    QTest::newRow("plus-minus") << "&plusmn;.3" << 999 << "&plusmn;0.3";
    QTest::newRow("integer") << "12" << 2 << "12";
    QTest::newRow("small value keeps a digit") << "0.0004" << 3 << "0.0004";
    QTest::newRow("zero as written") << "0.000" << 2 << "0.000";
    QTest::newRow("one blank before s.u.") << "1.234 (5)" << 999 << "1.234 (5)";
    QTest::newRow("trailing zeros kept") << "1.20(3)" << 999 << "1.20 (3)";
    QTest::newRow("text") << "see(ref)" << 2 << "see (ref)";
    QTest::newRow("empty") << "" << 3 << "";
    QTest::newRow("unknown") << "?" << 3 << "?";
    // "." is the CIF value "inapplicable"; dropping the point emptied it.
    QTest::newRow("inapplicable") << "." << 3 << ".";
    QTest::newRow("inapplicable, no rounding") << "." << 999 << ".";
}

void NumberFormattingTest::formatNumbers()
{
    QFETCH(QString, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QWidget owner;
    cifToHtm layer(&owner);
    QCOMPARE(layer.FormatNumbers(value, decimals), expected);
}

KESTROW_TEST(NumberFormattingTest)
#include "numberformattingtest.moc"
