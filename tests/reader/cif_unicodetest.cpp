#include "reader/cif_unicode.h"

#include "common/uncodedcharacters.h"

#include "testrunner.h"

#include <QSet>
#include <QTest>

// Unicode to CIF text: what is deleted, the markup codes, and what stands
// for a character without a code.
class CifUnicodeTest : public QObject
{
    Q_OBJECT

private slots:
    void convert_data();
    void convert();
    void onlyCifCharactersRemain();
};

namespace {

QString chars(std::initializer_list<ushort> codes)
{
    QString text;
    for (const ushort c : codes)
        text += QChar(c);
    return text;
}

} // namespace

void CifUnicodeTest::convert_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clean");
    QTest::addColumn<QString>("cifText");
    QTest::newRow("empty") << QString() << QString() << QString();
    QTest::newRow("ASCII and line ends stay") << "a\tb\r\nc\rd" << "a\tb\r\nc\rd" << "a\tb\r\nc\rd";
    QTest::newRow("markers and controls go")
        << QString(QChar(0xFEFF)) + "a" + QChar(0xE000) + QChar(0x0001) + QChar(0xF8FF) + "b" + QChar(0xFFFF) << "ab"
        << "ab";
    QTest::newRow("form feed and vertical tab go") << "a\fb\vc" << "abc" << "abc";
    // A character beyond U+FFFF (a pair of surrogates) is the author's text:
    // a CIF 2.0 file holds it, and a CIF 1.1 file keeps it with a note.
    const QString alpha = "x" + QString::fromUcs4(U"\U0001D6FC");
    QTest::newRow("character above U+FFFF stays") << alpha << alpha << alpha;
    QTest::newRow("surrogates without their other half go")
        << chars({0xD835, 'a', 0xDC80, 'b', 0xDC00, 0xD835}) << "ab" << "ab";
    const QString zhe2 = chars({0x0416, 0x0416});
    // No numeric code of our own, which no other CIF reader knows, and no
    // "?" that would lose the character: it stays as the text has it.
    QTest::newRow("no code: each character kept") << zhe2 << zhe2 << zhe2;
    // A C1 control is a Windows-1252 byte read as Latin-1: here an ellipsis.
    QTest::newRow("DEL and C1 control") << chars({0x7F, 0x85}) << chars({0x7F, 0x85}) << chars({0x7F}) + "...";
    QTest::newRow("superscripts and subscripts as markup")
        << "mm" + chars({0x207B, 0xB9}) + " H" + chars({0x2082}) + "O"
        << "mm" + chars({0x207B, 0xB9}) + " H" + chars({0x2082}) + "O"
        << "mm^-1^ H~2~O";
    const QString spaces = chars({0x2003, 0x3000});
    QTest::newRow("non-ASCII white space stays") << spaces << spaces << spaces;
    // What Qt's text documents take for line ends: a separator is the blank
    // it is to the reader, a frame mark goes.
    const QString breaks = chars({0x2028, 0x41, 0x2029, 0xFDD0, 0x42, 0xFDD1});
    QTest::newRow("separators and frame marks") << breaks << " A B" << " A B";

    // The accent codes, the letters with their own codes and those without.
    const QString accents = chars({0xC5, 0xE5, 0xC6, 0xDF, 0x131, 0x130, 0x150, 0x141, 0x162, 0x1E7, 0x1CD});
    QTest::newRow("accented letters") << accents << accents << "\\%A\\%a" "AE\\&s\\?i\\.I\\>O\\/L\\,T\\<g\\<A";
    QTest::newRow("G with cedilla has a code, its small letter none")
        << chars({0x122, 0x123}) << chars({0x122, 0x123}) << "\\,G" + chars({0x123});
    QTest::newRow("Greek, capital eta without a code")
        << chars({0x3B1, 0x3A9, 0x3D2, 0x2126, 0x397, 0x3C2}) << chars({0x3B1, 0x3A9, 0x3D2, 0x2126, 0x397, 0x3C2})
        << "\\a\\W\\U\\W" + chars({0x397, 0x3C2});
    QTest::newRow("times sign joins its letters") << "a" + chars({0xD7}) + "b" << "a" + chars({0xD7}) + "b"
                                                  << "a\\\\timesb";
    QTest::newRow("degree Celsius") << chars({0xB0}) + "C" << chars({0xB0}) + "C" << "\\%C";
    QTest::newRow("codes that end in a blank")
        << chars({0x2261, 0x223C, 0x2248, 0x2243}) << chars({0x2261, 0x223C, 0x2248, 0x2243})
        << "\\\\tb \\\\sim \\\\simeq\\\\simeq";
    QTest::newRow("no-break and thin space deleted")
        << "a" + chars({0xA0}) + "b" + chars({0x2009}) + "c" << "a" + chars({0xA0}) + "b" + chars({0x2009}) + "c"
        << "abc";
    QTest::newRow("four middle dots") << chars({0xB7, 0xB7, 0xB7, 0xB7}) << chars({0xB7, 0xB7, 0xB7, 0xB7})
                                      << "...\\\\cdot";
    QTest::newRow("middle dots joined by a deleted no-break space")
        << chars({0xB7, 0xA0, 0xB7, 0xB7}) << chars({0xB7, 0xA0, 0xB7, 0xB7}) << "...";
    QTest::newRow("middle dots apart across a thin space")
        << chars({0xB7, 0xB7, 0x2009, 0xB7}) << chars({0xB7, 0xB7, 0x2009, 0xB7})
        << "\\\\cdot\\\\cdot\\\\cdot";
    QTest::newRow("spacing accents alone") << chars({0xA8, 0x2DA, 0xBA}) << chars({0xA8, 0x2DA, 0xBA})
                                           << "\\\"\\%\\%";
    QTest::newRow("codes already in the text stay") << "\\'e \\#233;" << "\\'e \\#233;" << "\\'e \\#233;";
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

void CifUnicodeTest::onlyCifCharactersRemain()
{
    // Every code unit: what comes out is printable ASCII, white space, or a
    // character that no code writes, kept as it was and named in a note.
    QString all;
    for (int c = 1; c <= 0xFFFF; ++c)
        all += QChar(ushort(c));
    QStringList noteList;
    const QString converted = CIF_UNICODE::uniToCifText(all, &noteList);
    const QSet<QString> notes(noteList.cbegin(), noteList.cend());
    for (int k = 0; k < converted.size(); ++k) {
        const QChar c = converted.at(k);
        if ((c.unicode() >= 0x20 && c.unicode() <= 0x7E) || c.isSpace())
            continue;
        // The one pair in the text: U+DBFF before U+DC00.
        uint codePoint = c.unicode();
        if (c.isHighSurrogate() && k + 1 < converted.size() && converted.at(k + 1).isLowSurrogate())
            codePoint = QChar::surrogateToUcs4(c, converted.at(++k));
        QVERIFY2(notes.contains(uncodedCharacters::keptNote(codePoint)), qPrintable(QString::number(codePoint)));
    }
    QCOMPARE(CIF_UNICODE::uniToCifText(converted), converted);
}

KESTROW_TEST(CifUnicodeTest)
#include "cif_unicodetest.moc"
