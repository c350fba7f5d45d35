/*
 * Checks two conversions of text for CIF output: Unicode superscripts and subscripts become ^ and
 * ~ markup, and characters without a CIF code become numeric codes or "?", some with a note. Each
 * _data() function fills a table, and Qt Test runs the function of the same name once per row. The
 * rows for written() vary both the character and the target, CIF 1.1 or CIF 2.0. The notes that
 * come back are compared word for word and then handed to holdsNote().
 */
#include "common/uncodedcharacters.h"
#include "testrunner.h"

#include <QTest>

namespace
{

// Accepts the whole ASCII range, digits, blanks and punctuation included, so in the rows below
// only characters from U+0080 up are left for written() to deal with.
bool asciiLetter(QChar c)
{
    return c.unicode() < 0x80;
}

} // namespace

class UncodedCharactersTest : public QObject
{
    Q_OBJECT

private slots:
    void scriptsAsMarkup_data();
    void scriptsAsMarkup();
    void written_data();
    void written();
};

void UncodedCharactersTest::scriptsAsMarkup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("markup");
    QTest::newRow("none") << "mm-1" << "mm-1";
    // One pair of marks encloses the whole run: U+207B and U+00B9 give "^-1^", not "^-^^1^".
    QTest::newRow("a run of superscripts") << QString("mm\u207B\u00B9") << "mm^-1^";
    QTest::newRow("every superscript digit and sign")
        << QString("\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079\u207A\u207B\u207C\u207D\u207E")
        << "^0123456789+-=()^";
    QTest::newRow("every subscript digit and sign")
        << QString("\u2080\u2081\u2082\u2083\u2084\u2085\u2086\u2087\u2088\u2089\u208A\u208B\u208C\u208D\u208E")
        << "~0123456789+-=()~";
    // A plain character ends a run, so each 2 gets its own pair of marks. U+00C5 is not ASCII
    // either but passes unchanged, as only the scripts are converted.
    QTest::newRow("runs apart") << QString("H\u2082O\u2082 e \u00C5\u207B\u00B3") << QString("H~2~O~2~ e \u00C5^-3^");
    // A change of kind closes one run and opens the next, even with nothing between them.
    QTest::newRow("a subscript run, then a superscript one") << QString("x\u2082\u00B2") << "x~2~^2^";
}

void UncodedCharactersTest::scriptsAsMarkup()
{
    QFETCH(QString, text);
    QTEST(uncodedCharacters::scriptsAsMarkup(text), "markup");
}

void UncodedCharactersTest::written_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("unicodeCif");
    QTest::addColumn<QString>("result");
    // One note for each different character, in the order in which the characters first appear in
    // the text.
    QTest::addColumn<QStringList>("notes");
    // The note of a character of no CIF code and outside the known set,
    // written as code.
    const auto coded = [](const QString &named, const QString &code) {
        // The first argument holds the hexadecimal code point and, for a visible character, the
        // character itself in quotes. The wording has to match that of written() exactly, since
        // the lists are compared as they are.
        return "The character U+" + named + " has no CIF code, and a CIF 1.1 file may hold only ASCII: it is "
               "written as its numeric code " + code + "; write it another way, or make the file a CIF 2.0 file";
    };
    // The code is the decimal code point padded to six digits: 0x20AC is 8364, hence 008364. The
    // four backslashes in the literal are two in the text.
    const QString euro = coded("20AC \"\u20AC\"", "\\\\u008364");
    QTest::newRow("nothing left over") << "plain" << false << "plain" << QStringList();
    QTest::newRow("CIF 1.1: one note per character")
        << QString("5 \u20AC, 6 \u20AC") << false << "5 \\\\u008364, 6 \\\\u008364" << QStringList{euro};
    QTest::newRow("CIF 1.1: Cyrillic and Han outside the known set")
        << QString("\u0430\u4E2D") << false << "\\\\u001072\\\\u020013"
        << QStringList{coded("0430 \"\u0430\"", "\\\\u001072"), coded("4E2D \"\u4E2D\"", "\\\\u020013")};
    QTest::newRow("CIF 2.0: kept") << QString("5 \u20AC") << true << QString("5 \u20AC") << QStringList();
    // The known set goes by character, not by script: the Cyrillic U+0416 is in it and gets no
    // note, while U+0430 above does.
    QTest::newRow("CIF 1.1: a known character as its numeric code, no note")
        << QString("\u00BD \u0416") << false << "\\\\u000189 \\\\u001046" << QStringList();
    QTest::newRow("CIF 2.0: a known character kept")
        << QString("\u00BD") << true << QString("\u00BD") << QStringList();
    // Six digits hold every code point up to 999999 (U+F423F): beyond the
    // Basic Multilingual Plane a character is one code of its own.
    QTest::newRow("beyond U+FFFF: one code")
        << QString::fromUcs4(U"a\U0001F600b") << false << "a\\\\u128512b"
        << QStringList{coded("1F600 \"" + QString::fromUcs4(U"\U0001F600") + '"', "\\\\u128512")};
    // 0xF423F is 999999. The next code point, 0xF4240, is 1000000 and needs a seventh digit, which
    // is why the next row expects "?".
    QTest::newRow("the last code point six digits hold")
        << QString::fromUcs4(U"\U000F423F") << false << "\\\\u999999"
        << QStringList{coded("F423F \"" + QString::fromUcs4(U"\U000F423F") + '"', "\\\\u999999")};
    QTest::newRow("beyond six digits: \"?\" with its note")
        << QString::fromUcs4(U"a\U000F4240\U0010FFFDb") << false << "a??b"
        << QStringList{"The character U+F4240 \"" + QString::fromUcs4(U"\U000F4240") +
                           "\" has no CIF code, and a CIF 1.1 file may hold only ASCII: it is written as \"?\", "
                           "for no numeric code holds it; write it another way, or make the file a CIF 2.0 file",
                       "The character U+10FFFD \"" + QString::fromUcs4(U"\U0010FFFD") +
                           "\" has no CIF code, and a CIF 1.1 file may hold only ASCII: it is written as \"?\", "
                           "for no numeric code holds it; write it another way, or make the file a CIF 2.0 file"};
    QTest::newRow("CIF 2.0: beyond six digits kept")
        << QString::fromUcs4(U"\U0010FFFD") << true << QString::fromUcs4(U"\U0010FFFD") << QStringList();
    // Quoting U+200B in the note would show nothing between the quotes, so the expected note gives
    // the code point alone.
    QTest::newRow("an invisible character is named only")
        << QString("a\u200Bb") << false << "a\\\\u008203b" << QStringList{coded("200B", "\\\\u008203")};
    QTest::newRow("controls, a lone surrogate and a noncharacter: \"?\", no note")
        << QString("a\u0085") + QChar(0xD800) + QChar(0xFFFF) << false << "a???" << QStringList();
}

void UncodedCharactersTest::written()
{
    QFETCH(QString, text);
    QFETCH(bool, unicodeCif);
    QFETCH(QStringList, notes);
    QStringList found;
    QTEST(uncodedCharacters::written(text, asciiLetter, unicodeCif, &found), "result");
    QCOMPARE(found, notes);
    // The note is wrapped in a paragraph, so holdsNote() has to find it inside a longer HTML text.
    // Rows without notes skip this loop.
    for (const QString &note : found)
        QVERIFY(uncodedCharacters::holdsNote("<p>" + note + "</p>"));
}

KESTROW_TEST(UncodedCharactersTest)
#include "uncodedcharacterstest.moc"
