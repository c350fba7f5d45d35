#include "convert/ciftohtm.h"

#include "testrunner.h"

#include <QTest>
#include <QWidget>

// Numbers with standard uncertainties and the spacing of units.
class NumberFormattingTest : public QObject
{
    Q_OBJECT

private slots:
    void formatNumbers_data();
    void formatNumbers();
    void previewUnits_data();
    void previewUnits();
    void articleUnits_data();
    void articleUnits();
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

void NumberFormattingTest::previewUnits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("mass") << "5 mg" << "5&unitsp;mg";
    QTest::newRow("mass joined") << "5mg" << "5&unitsp;mg";
    QTest::newRow("concentration") << "10 mg/ml" << "10&unitsp;mg&unitsp;ml<sup>-1</sup>";
    QTest::newRow("millilitre") << "2 mL" << "2&unitsp;ml";
    QTest::newRow("kelvin") << "293 K" << "293&unitsp;K";
    QTest::newRow("angstrom") << "1.5 &#197;" << "1.5&unitsp;&#197;";
    QTest::newRow("electron density") << "0.35 e &#197;<sup>-3</sup>" << "0.35&unitsp;e&unitsp;&#197;<sup>-3</sup>";
    QTest::newRow("magnesium") << "5 Mg" << "5 Mg";
    QTest::newRow("ordinal nd") << "2nd" << "2nd";
    QTest::newRow("ordinal th") << "5th" << "5th";
    QTest::newRow("shoulder") << "1620 sh" << "1620 sh";
    QTest::newRow("velocity") << "3 m s<sup>-1</sup>" << "3&unitsp;m&unitsp;s<sup>-1</sup>";
    QTest::newRow("power of ten, prefixed") << "10<sup>-3</sup> mm" << "10<sup>-3</sup>&unitsp;mm";
    QTest::newRow("power of ten") << "10<sup>-3</sup> m" << "10&unitsp;<sup>-3</sup> m";
    QTest::newRow("formula") << "C<sub>6</sub>H<sub>6</sub>" << "C<sub>6</sub>H<sub>6</sub>";
    QTest::newRow("sentence end") << "cooled to 100 K. Then" << "cooled to 100&unitsp;K. Then";
    QTest::newRow("year") << "Smith (1999) wrote" << "Smith (1999) wrote";
    QTest::newRow("no digits") << "no numbers here" << "no numbers here";
}

void NumberFormattingTest::previewUnits()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QWidget owner;
    cifToHtm layer(&owner);
    QCOMPARE(layer.findreplaceUnits(layer.unitFormat(text)), expected);
}

void NumberFormattingTest::articleUnits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("mass") << "5 mg" << "5&unitsp;mg";
    QTest::newRow("joined stays") << "5mg" << "5mg";
    QTest::newRow("compound adjective") << "5 m-long" << "5 m-long";
    QTest::newRow("decimal") << "1.5 mm" << "1.5&unitsp;mm";
    QTest::newRow("compound unit") << "3 m s<sup>-1</sup>" << "3&unitsp;m&unitsp;s<sup>-1</sup>";
    QTest::newRow("atomic mass") << "12 u" << "12&unitsp;u";
    QTest::newRow("magnesium") << "5 Mg" << "5 Mg";
}

void NumberFormattingTest::articleUnits()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QWidget owner;
    cifToHtm layer(&owner);
    QCOMPARE(layer.findreplaceUnits(text), expected);
}

KESTROW_TEST(NumberFormattingTest)
#include "numberformattingtest.moc"
