/*
 * Feeds tabled strings through the converter's accent, symbol and space-entity steps and compares
 * the results with exact CIF text. The accent and symbol tests chain two steps, so their rows fix
 * the order of the steps as well as the codes. Two tests work without a table: one checks that a
 * second accent pass changes nothing, the other follows the notes reported through a callback and
 * the switch to Unicode output. Converters are made afresh inside the test functions, so no
 * setting passes from one row to the next.
 */
#include "convert/ciffromhtm.h"

#include "testrunner.h"

#include <QTest>

// The character steps: accented letters, Greek letters, symbols and the
// HTML escapes, the last characters outside ASCII, typographic spaces.
class CifFromHtmCharactersTest : public QObject
{
    Q_OBJECT

private slots:
    void accents_data();
    void accents();
    void accentsOwnResultUnchanged();
    void symbols_data();
    void symbols();
    void charactersWithoutCode();
    void sgmlEntities_data();
    void sgmlEntities();
};

namespace {

// The character steps must carry this cursor character through unchanged, so rows place it beside
// and inside text that does get coded.
const QString marker(QChar(0x2323));

} // namespace

void CifFromHtmCharactersTest::accents_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("afterCapitals");
    QTest::addColumn<QString>("afterBoth");

    QTest::newRow("empty") << "" << "" << "";
    // Text that already holds CIF codes must come through as it is; a backslash doubled here would
    // change the meaning of the code after it.
    QTest::newRow("ASCII and codes unchanged") << "&*<>\\\\ \\'e" << "&*<>\\\\ \\'e" << "&*<>\\\\ \\'e";
    QTest::newRow("e acute, both cases") << "\u00e9\u00c9" << "\u00e9\\'E" << "\\'e\\'E";
    QTest::newRow("ligatures") << "\u00e6\u00c6\u0153\u0132" << "\u00e6AE\u0153IJ" << "aeAEoeIJ";
    // The split between the two steps is not strictly by case: this capital passes the capitals
    // step and gets its code from the second one.
    QTest::newRow("A with caron in the small table") << "\u01cd" << "\u01cd" << "\\<A";
    QTest::newRow("G with cedilla, small g without") << "\u0122\u0123" << "\\,G\u0123" << "\\,G\u0123";
    QTest::newRow("g with acute and caron, capitals without")
        << "\u01f5\u01f4\u01e7\u01e6" << "\u01f5\u01f4\u01e7\u01e6" << "\\'g\u01f4\\<g\u01e6";
    QTest::newRow("dotted I, dotless i") << "\u0130\u0131iI" << "\\.I\u0131iI" << "\\.I\\?iiI";
    QTest::newRow("sharp s") << "\u00df" << "\u00df" << "\\&s";
    QTest::newRow("dotted l and o, small epsilon") << "\u22d6\u2299\u220a" << "\u22d6\u2299\u220a" << "\\.l\\.o\\e";
    // The accent step drops this character, while the symbol steps leave it alone, as the thin
    // space row further down shows.
    QTest::newRow("no-break space dropped") << "10\u00a0K" << "10K" << "10K";
    QTest::newRow("multiplication sign") << "2\u00d73" << "2\\\\times3" << "2\\\\times3";
    QTest::newRow("combining accent left") << "e\u0301" << "e\u0301" << "e\u0301";
    QTest::newRow("letters without a row") << "\u00d0\u00fe\u0149" << "\u00d0\u00fe\u0149" << "\u00d0\u00fe\u0149";
}

void CifFromHtmCharactersTest::accents()
{
    QFETCH(QString, text);
    QFETCH(QString, afterCapitals);
    QFETCH(QString, afterBoth);
    cifFromHtm converter(nullptr);
    QCOMPARE(converter.repCifAccentsUC(text), afterCapitals);
    QCOMPARE(converter.repCifAccentsLC(afterCapitals), afterBoth);
}

void CifFromHtmCharactersTest::accentsOwnResultUnchanged()
{
    cifFromHtm converter(nullptr);
    QString all;
    // The range U+00A0 to U+024F gives 432 characters, coded and uncoded letters alike, joined
    // into one string.
    for (ushort c = 0xA0; c < 0x250; ++c)
        all += QChar(c);
    // The first pass may change much, but its result must be a fixed point: neither the codes
    // written nor the letters left over may be touched by a second pass.
    const QString once = converter.repCifAccentsLC(converter.repCifAccentsUC(all));
    QCOMPARE(converter.repCifAccentsLC(converter.repCifAccentsUC(once)), once);
}

void CifFromHtmCharactersTest::symbols_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("coded");

    QTest::newRow("empty") << "" << "";
    // The capital omega and the ohm sign share one code, so the difference between them is lost in
    // CIF text.
    QTest::newRow("Greek letters") << "\u03b1\u03a9\u2126\u03d2" << "\\a\\W\\W\\U";
    QTest::newRow("final sigma") << "\u03c2" << "&sigmav;";
    // The numeric form is decimal and padded to six digits: U+0397 is 919 and becomes 000919.
    QTest::newRow("capital eta and chi have no code, small letters have")
        << "\u0397\u03a7\u03b7\u03c7" << "\\\\u000919\\\\u000935\\h\\c";
    QTest::newRow("alpha with tonos") << "\u03ac" << "\\\\u000940";
    // Three dots in a row are taken first as an ellipsis, so four dots give three full stops and
    // one single-dot code.
    QTest::newRow("middle dots") << "\u00b7|\u00b7\u00b7\u00b7|\u00b7\u00b7\u00b7\u00b7"
                                 << "\\\\cdot|...|...\\\\cdot";
    QTest::newRow("angstrom sign as the letter A with ring") << "2.1 \u212b" << "2.1 \\%A";
    // The blank belongs to the bond code, hence the trailing blank in the expected text.
    QTest::newRow("bond signs keep their blank") << "\u2261\u2250" << "\\\\tb \\\\ddb ";
    QTest::newRow("thin space removed, others stay") << "a\u2009b\u00a0c\td\ne" << "ab\u00a0c\td\ne";
    QTest::newRow("dashes and minus") << "\u2010\u2013\u2014\u2212" << "--------";
    QTest::newRow("escaped bold and italic tags")
        << "&lt;b&gt;x&lt;/i&gt;" << "\\\\langleb\\\\ranglex\\\\langle/i\\\\rangle";
    QTest::newRow("escaped capital tag and sup become plain")
        << "&lt;B&gt;&lt;sup&gt;" << "<B><sup>";
    QTest::newRow("marker inside an escaped tag")
        << "&lt;" + marker + "i&gt; &lt;/b" + marker + "&gt;"
        << "\\\\langle" + marker + "i\\\\rangle \\\\langle/b" + marker + "\\\\rangle";
    QTest::newRow("ampersand and quote") << "&amp;&quot;" << "&\"";
    // A character without a code is written as its numeric character code,
    // in the known set or not.
    QTest::newRow("marker kept, its neighbour has a numeric code") << marker + "\u2322" << marker + "\\\\u008994";
    QTest::newRow("characters without a code") << "\u00a1\ufb04\u4e2d" << "\\\\u000161\\\\u064260\\\\u020013";
    // Neighbouring raised characters share one pair of carets: the minus and the 1 are not wrapped
    // one by one.
    QTest::newRow("superscripts and subscripts as markup") << "mm\u207B\u00B9, H\u2082O" << "mm^-1^, H~2~O";
    // The character takes two UTF-16 units but must give one code, 128512, and not one for each
    // surrogate.
    QTest::newRow("beyond U+FFFF: one character") << QString::fromUcs4(U"\U0001F600") << "\\\\u128512";
    QTest::newRow("control characters") << QString(QChar(0x07)) + QChar(0x7f) + QChar(0x85) << "???";
}

void CifFromHtmCharactersTest::symbols()
{
    QFETCH(QString, text);
    QFETCH(QString, coded);
    cifFromHtm converter(nullptr);
    // The Greek step runs first, because the special step writes characters without a code of
    // their own as numbers.
    QCOMPARE(converter.repCifSymbolsSpec(converter.repCifSymbolsGrk(text)), coded);
}

// Written into a CIF 2.0 file a character without a code stays itself; in
// a CIF 1.1 file it is its numeric character code, and the owner is told,
// once per character, of each outside the known set.
void CifFromHtmCharactersTest::charactersWithoutCode()
{
    const QString text = "\u00a1 \u4e2d\u4e2d " + QString(QChar(0x07));
    cifFromHtm converter(nullptr);
    QStringList notes;
    converter.unwrittenCharacter = [&notes](const QString &note) { notes.append(note); };
    QCOMPARE(converter.repCifSymbolsSpec(text), "\\\\u000161 \\\\u020013\\\\u020013 ?");
    // The ideograph occurs twice but is reported once; the inverted exclamation mark and the
    // control character cause no note.
    QCOMPARE(notes.size(), 1);
    QVERIFY2(notes.last().startsWith("The character U+4E2D \"\u4e2d\" has no CIF code"),
             qPrintable(notes.last()));
    notes.clear();
    cifFromHtm unicode(nullptr);
    unicode.writeLike(converter);
    // Set after writeLike, so that nothing this call takes over from the other converter can undo
    // the switch.
    unicode.unicodeCif = true;
    QCOMPARE(unicode.repCifSymbolsSpec(text), "\u00a1 \u4e2d\u4e2d ?");
    QVERIFY(notes.isEmpty());
}

void CifFromHtmCharactersTest::sgmlEntities_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("coded");

    QTest::newRow("empty") << "" << "";
    QTest::newRow("em space in place, twice") << "a\u2003b\u2003\u2003" << "a&emsp;b&emsp;&emsp;";
    QTest::newRow("all seven") << "\u2002\u2003\u2004\u2005\u2007\u2008\u200a"
                               << "&ensp;&emsp;&emsp13;&emsp14;&numsp;&puncsp;&hairsp;";
    // Ampersands are not escaped here, so entities written earlier survive the step.
    QTest::newRow("existing entities and ampersands stay") << "&emsp; & x" << "&emsp; & x";
    QTest::newRow("other spaces and the marker pass")
        << "\u2000\u2001\u2006\u202f\u3000\t\n" + marker << "\u2000\u2001\u2006\u202f\u3000\t\n" + marker;
}

void CifFromHtmCharactersTest::sgmlEntities()
{
    QFETCH(QString, text);
    QFETCH(QString, coded);
    QCOMPARE(cifFromHtm(nullptr).repSgmlEntites(text), coded);
}

KESTROW_TEST(CifFromHtmCharactersTest)
#include "ciffromhtmcharacterstest.moc"
