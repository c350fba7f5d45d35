#include "common/cifencoding.h"

#include "testrunner.h"

#include <QBuffer>
#include <QTest>
#include <QTextStream>

// Decoding of the files we read: UTF-8 when valid, UTF-8 with Windows-1252
// bytes when UTF-8 but for a few bytes, Latin-1 otherwise.
class CifEncodingTest : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void streamKeepsLatin1();
    void fileReadInPieces_data();
    void fileReadInPieces();
    void cif2StreamReadInPieces();
};

void CifEncodingTest::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QByteArray("data_x") << true << "data_x";
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xe2\x84\xab") << true << QString::fromUtf8("caf\xc3\xa9 \xe2\x84\xab");
    QTest::newRow("Latin-1 bytes survive") << QByteArray("caf\xe9 M\xfcller") << false
                                           << QString("caf") + QChar(0xE9) + " M" + QChar(0xFC) + "ller";
    QTest::newRow("sequence cut off at the end") << QByteArray("ab\xc3") << false << QString("ab") + QChar(0xC3);
    QTest::newRow("overlong form") << QByteArray("\xc0\xaf") << false << QString(QChar(0xC0)) + QChar(0xAF);
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << false
                                       << QString(QChar(0xED)) + QChar(0xA0) + QChar(0x80);
    QTest::newRow("NUL bytes") << QByteArray("a\0b", 3) << true << QString("a") + QChar(0) + "b";
    // A CIF 2.0 file is UTF-8 even where a byte is not.
    QTest::newRow("CIF 2.0, a byte that is not UTF-8")
        << QByteArray("#\\#CIF_2.0\n_a 'caf\xc3\xa9 \xff'") << false
        << QString("#\\#CIF_2.0\n_a 'caf") + QChar(0xE9) + " " + QChar(0xDCFF) + "'";
    QTest::newRow("CIF 2.0 behind a byte-order mark, a sequence cut off")
        << QByteArray("\xef\xbb\xbf#\\#CIF_2.0 \xce\xb1\xce") << false
        << QString("#\\#CIF_2.0 ") + QChar(0x3B1) + QChar(0xDCCE);
    QTest::newRow("CIF 2.0, overlong form") << QByteArray("#\\#CIF_2.0 \xc0\xaf") << false
                                            << QString("#\\#CIF_2.0 ") + QChar(0xDCC0) + QChar(0xDCAF);
    QTest::newRow("magic code on the second line is no CIF 2.0")
        << QByteArray("\n#\\#CIF_2.0 \xe9") << false << QString("\n#\\#CIF_2.0 ") + QChar(0xE9);
    // A file that is UTF-8 but for a few bytes keeps every character it
    // writes in UTF-8; each other byte is its Windows-1252 character.
    const QByteArray angstrom("\xc3\x85ngstr\xc3\xb6m ");
    const QString angstromText = QString::fromUtf8(angstrom);
    QTest::newRow("UTF-8 but for one byte") << angstrom + "\xff" << false << angstromText + QChar(0xFF);
    QTest::newRow("UTF-8 but for an overlong form")
        << angstrom + "\xc0\xaf" << false << angstromText + QChar(0xC0) + QChar(0xAF);
    QTest::newRow("UTF-8 but for an encoded surrogate")
        << angstrom + "\xed\xa0\x80" << false << angstromText + QChar(0xED) + QChar(0xA0) + QChar(0x20AC);
    QTest::newRow("UTF-8 but for a lone continuation byte")
        << "\x93" + angstrom << false << QChar(0x201C) + angstromText;
    QTest::newRow("UTF-8 but for a byte Windows-1252 leaves empty")
        << angstrom + "\x81" << false << angstromText + QChar(0x81);
    QTest::newRow("UTF-8 but for a sequence cut off at the end")
        << angstrom + "\xe2\x82" << false << angstromText + QChar(0xE2) + QChar(0x201A);
}

void CifEncodingTest::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    QFETCH(QString, text);
    QCOMPARE(CifEncoding::isValidUtf8(bytes), utf8);
    QCOMPARE(CifEncoding::decode(bytes), text);
}

void CifEncodingTest::streamKeepsLatin1()
{
    // Bytes that begin like a UTF-16 byte-order mark are still Latin-1.
    QByteArray bytes("\xff\xfe" "data_x\n");
    QTextStream stream(&bytes, QIODevice::ReadOnly);
    CifEncoding::prepareStream(&stream, bytes);
    QCOMPARE(stream.readLine(), QString(QChar(0xFF)) + QChar(0xFE) + "data_x");
}

void CifEncodingTest::fileReadInPieces_data()
{
    // A file is checked a megabyte at a time; a sequence may straddle two
    // pieces.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    const QByteArray filler((1 << 20) - 1, 'a');
    QTest::newRow("two-byte sequence across pieces") << filler + "\xc3\xa9 end" << true;
    QTest::newRow("four-byte sequence across pieces") << filler + "\xf0\x9f\x98\x80" << true;
    QTest::newRow("sequence cut off at the end of the file") << filler + "\xc3" << false;
    QTest::newRow("Latin-1 byte in the second piece") << filler + "ab\xe9" << false;
    QTest::newRow("empty file") << QByteArray() << true;
    // The only UTF-8 sequence straddles two pieces: the file is UTF-8 but
    // for its first byte.
    QTest::newRow("byte that is not UTF-8, a sequence across pieces") << "\xff" + filler.mid(1) + "\xc3\xa9" << false;
}

void CifEncodingTest::fileReadInPieces()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(CifEncoding::isValidUtf8(&buffer), utf8);
    QCOMPARE(buffer.pos(), qint64(0));
    QCOMPARE(CifEncoding::isValidUtf8(bytes), utf8);
    // A stream over the file decodes it as the bytes are decoded.
    QTextStream stream(&buffer);
    CifEncoding::prepareStream(&stream, &buffer);
    QCOMPARE(buffer.pos(), qint64(0));
    QCOMPARE(stream.readAll(), CifEncoding::decode(bytes));
}

void CifEncodingTest::cif2StreamReadInPieces()
{
    // A stream reads its device in pieces: a character across two of them
    // is one character, and a sequence cut off at the end of the file is
    // stray bytes.
    QByteArray bytes = "#\\#CIF_2.0\n\xff" + QByteArray(16384 - 13, 'a') + "\xce\xb1 \xe2\x88";
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QTextStream stream(&buffer);
    CifEncoding::prepareStream(&stream, &buffer);
    const QString expected = QString("#\\#CIF_2.0\n") + QChar(0xDCFF) + QString(16384 - 13, 'a') + QChar(0x3B1) + " " +
                             QChar(0xDCE2) + QChar(0xDC88);
    QCOMPARE(stream.readAll(), expected);
    QCOMPARE(CifEncoding::decode(bytes), expected);
}

KESTROW_TEST(CifEncodingTest)
#include "cifencodingtest.moc"
