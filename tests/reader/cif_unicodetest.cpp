#include "reader/cif_unicode.h"

#include "testrunner.h"

#include <QTest>

// Unicode to CIF text: what is deleted, and the numeric codes.
class CifUnicodeTest : public QObject
{
    Q_OBJECT

private slots:
    void convert_data();
    void convert();
};

void CifUnicodeTest::convert_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clean");
    QTest::addColumn<QString>("cifText");
    QTest::newRow("empty") << QString() << QString() << QString();
    QTest::newRow("ASCII and line ends stay") << "a\tb\r\nc" << "a\tb\r\nc" << "a\tb\r\nc";
    QTest::newRow("markers and controls go")
        << QString(QChar(0xFEFF)) + "a" + QChar(0xE000) + QChar(0x0001) + QChar(0xF8FF) + "b" + QChar(0xFFFF) << "ab"
        << "ab";
    QTest::newRow("character above U+FFFF goes") << "x" + QString::fromUcs4(U"\U0001F600") << "x" << "x";
    const QString zheAndE = QString(QChar(0x0416)) + QChar(0xE9);
    QTest::newRow("numeric codes") << zheAndE << zheAndE << "\\#1046;\\#233;";
    const QString spaces = QString(QChar(0x2003)) + QChar(0x3000);
    QTest::newRow("non-ASCII white space stays") << spaces << spaces << spaces;
}

void CifUnicodeTest::convert()
{
    QFETCH(QString, text);
    QFETCH(QString, clean);
    QFETCH(QString, cifText);
    QCOMPARE(CIF_UNICODE::uniToCifClean(text), clean);
    QCOMPARE(CIF_UNICODE::uniToCifText(text), cifText);
    QCOMPARE(CIF_UNICODE::uniToCifText(cifText), cifText);
}

KESTROW_TEST(CifUnicodeTest)
#include "cif_unicodetest.moc"
