/*
 * Checks how cifRefUtil turns text from one notation into another (CIF backslash codes, SGML
 * entities, Unicode), and also its title case, XML escaping, message log and reader of program
 * maps. The plain conversions share a table of input and expected text, which conversionRow fills
 * and checkConversion runs on a new object each time. Other slots walk through the code tables
 * themselves, so that an entry no example mentions is still tested. What the log receives is
 * checked too, since unicodeToCif has to report the characters it knows no code for. The temporary
 * folder for the map files is the one thing the slots share.
 */
#include "common/cifrefutil.h"

#include "common/cifcodetables.h"
#include "common/sgmlentities.h"
#include "common/uncodedcharacters.h"

#include "testrunner.h"

#include <QFile>
#include <QHash>
#include <QRegExp>
#include <QSet>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

class CifRefUtilTest : public QObject
{
    Q_OBJECT

private slots:
    void newObjectIsEmpty();
    void reflogmsg_data();
    void reflogmsg();
    void reflogmsgCollectsWithoutSeparator();
    void titleCase_data();
    void titleCase();
    void xmlSpecialChars_data();
    void xmlSpecialChars();
    void progMap_data();
    void progMap();
    void progMapAppendsAndSkipsMissingFile();
    void cifToUnicode_data();
    void cifToUnicode();
    void cifToUnicodeGreek_data();
    void cifToUnicodeGreek();
    void accentCodesAreTheirLettersWithTheirMarks();
    void sgmlToUnicodeEntities_data();
    void sgmlToUnicodeEntities();
    void entityTableReadsEveryName();
    void unicodeToSgmlEntities_data();
    void unicodeToSgmlEntities();
    void entityTableWritesEveryCharacter();
    void unicodeToCif_data();
    void unicodeToCif();
    void unicodeToCifKeepsCharactersForCif2();
    void unicodeToCifWritesCodesThatReadBack();

private:
    // Writes a program map into the test's own folder; empty when that fails.
    QString writeMap(const QString &name, const QByteArray &bytes);

    // One folder serves the whole run and is deleted together with the test object. Files of the
    // same name would overwrite one another, so each map needs a name of its own.
    QTemporaryDir dir;
};

namespace
{

// Every text conversion is tested from a table of the same two columns.
void conversionColumns()
{
    // Qt Test wants the columns before the first row, so each table that uses conversionRow calls
    // this first.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
}

void conversionRow(const char *name, const QString &text, const QString &expected)
{
    QTest::newRow(name) << text << expected;
}

// Takes the conversion as a callable because the methods differ in their arguments; cifToUnicode
// also needs a mode. A failed QCOMPARE returns from this helper and not from the slot, which does
// no harm as long as the call is the last thing the slot does.
template <typename Convert> void checkConversion(Convert convert)
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // A new object for each row keeps the log and the settings of one row from reaching the next.
    cifRefUtil util;
    QCOMPARE(convert(util, text), expected);
}

} // namespace

QString CifRefUtilTest::writeMap(const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    // The path is returned only if the folder exists and every byte was written, so a full disk
    // shows as a failed setup and not as a wrong map. Without text mode the bytes go out as given,
    // which the CRLF and Latin-1 maps rely on.
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    // The file is closed when this function returns, so its content is on disk before the reader
    // opens it.
    return file.fileName();
}

void CifRefUtilTest::newObjectIsEmpty()
{
    cifRefUtil util;
    QVERIFY(util.parent() == nullptr);
    QVERIFY(util.logText.isEmpty());
    QVERIFY(util.dataDir.isEmpty());
    // Off by default, which makes unicodeToCif write plain ASCII codes; the CIF 2.0 case further
    // down turns it on.
    QVERIFY(!util.unicodeCif);
}

void CifRefUtilTest::reflogmsg_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("logged");
    QTest::newRow("plain words are wrapped") << "Journal not found"
                                             << "<p>Journal not found</p>";
    // The test for a paragraph tag looks at the start of the message alone, so a text that opens
    // one without closing it is passed on as it is.
    QTest::newRow("a leading paragraph tag is kept, no closing tag added") << "<p>open"
                                                                           << "<p>open";
    QTest::newRow("the upper-case tag is wrapped again") << "<P>x</P>"
                                                         << "<p><P>x</P></p>";
    // Two characters cannot hold the three of the tag, so the message counts as plain text and is
    // wrapped.
    QTest::newRow("shorter than the tag") << "<p"
                                          << "<p><p</p>";
    QTest::newRow("empty message is dropped") << ""
                                              << "";
}

void CifRefUtilTest::reflogmsg()
{
    QFETCH(QString, message);
    QFETCH(QString, logged);
    cifRefUtil util;
    // The spy has to be connected before the call, as it records nothing that was emitted earlier.
    QSignalSpy spy(&util, &cifRefUtil::logMessage);
    util.reflogmsg(message, 2);
    QCOMPARE(util.logText, logged);
    if (logged.isEmpty()) {
        // An empty message must not reach listeners as an empty signal either.
        QCOMPARE(spy.count(), 0);
    } else {
        QCOMPARE(spy.count(), 1);
        // The first argument of the signal is the wrapped text, the same that went into the log,
        // and not the message as it was passed in.
        QCOMPARE(spy.at(0).at(0).toString(), logged);
    }
}

void CifRefUtilTest::reflogmsgCollectsWithoutSeparator()
{
    cifRefUtil util;
    util.reflogmsg("a", 1);
    util.reflogmsg("", 1);
    util.reflogmsg("b", 2);
    // Messages follow one another directly, whatever their second argument, and the empty one in
    // between leaves no trace.
    QCOMPARE(util.logText, QStringLiteral("<p>a</p><p>b</p>"));
}

void CifRefUtilTest::titleCase_data()
{
    conversionColumns();
    // The hyphen ends a word. Words of one or two letters stay small, as x and of do, while ray
    // and the have three and get a capital.
    conversionRow("small x stays, ray after the hyphen is a word", "x-ray diffraction of the crystal",
                  "x-Ray Diffraction of The Crystal");
    // The special form applies to a capital X; the row above keeps x-Ray.
    conversionRow("X-Ray turns back into X-ray", "X-ray studies", "X-ray Studies");
    conversionRow("three letters are enough", "abc", "Abc");
    conversionRow("digit, capital or non-ASCII start stay", "3rd pH éclat", "3rd pH éclat");
    // The o before the apostrophe is a word of one letter and stays small; neill counts as a word
    // of its own.
    conversionRow("apostrophe ends a word", "o'neill acta", "o'Neill Acta");
    conversionRow("empty", "", "");
}

void CifRefUtilTest::titleCase()
{
    checkConversion([](cifRefUtil &util, const QString &text) { return util.titleCase(text); });
}

void CifRefUtilTest::xmlSpecialChars_data()
{
    conversionColumns();
    conversionRow("all three", "a<b & c>d", "a&#60;b &#38; c&#62;d");
    // The method does not recognise its own output, so a text must go through it exactly once.
    conversionRow("a reference is escaped again", "&#38;", "&#38;#38;");
    conversionRow("quotes stay", "\"it's\"", "\"it's\"");
    conversionRow("empty", "", "");
}

void CifRefUtilTest::xmlSpecialChars()
{
    checkConversion([](cifRefUtil &util, const QString &text) { return util.xmlSpecialChars(text); });
}

void CifRefUtilTest::progMap_data()
{
    QTest::addColumn<QByteArray>("map");
    // Each name in the map gives a pattern to search for and a key, and the two are stored at the
    // same position of two lists.
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<QStringList>("keys");
    // A name without capitals gets a class of both cases for each letter. The hyphen is put in
    // brackets, and the key is the name in capitals.
    QTest::newRow("small name matches either case")
        << QByteArray("solvex-2\n") << QStringList{"[Ss][Oo][Ll][Vv][Ee][Xx][-]2"} << QStringList{"SOLVEX-2"};
    // One capital is enough for the name to be matched as it is written. The plus sign goes into
    // brackets because a regular expression would take it for a repeat.
    QTest::newRow("capital name matches as written")
        << QByteArray("Solvex-2\nRefine+\n") << QStringList{"Solvex[-]2", "Refine[+]"}
        << QStringList{"SOLVEX-2", "REFINE+"};
    QTest::newRow("percent is a blank") << QByteArray("Data%Reducer") << QStringList{"Data Reducer"}
                                        << QStringList{"DATA REDUCER"};
    // The text in braces becomes the key in its own spelling instead of the name in capitals.
    // Blanks around the line and before the brace are dropped.
    QTest::newRow("written form in braces")
        << QByteArray("mapit2{MapIt2}\n  Plot%X {PlotX}  \n") << QStringList{"[Mm][Aa][Pp][Ii][Tt]2", "Plot X"}
        << QStringList{"MapIt2", "PlotX"};
    // The last character is taken for the closing brace without a look at it: from "cd" the d goes
    // and the key is c.
    QTest::newRow("the last character is dropped whatever it is")
        << QByteArray("ab{cd") << QStringList{"[Aa][Bb]"} << QStringList{"c"};
    // Counted from 0, the brace stands at position 1 here, so the whole line is the name. In
    // "ab{cd" above it stands at 2 and does start the key.
    QTest::newRow("a brace before position 2 is part of the name")
        << QByteArray("a{b}") << QStringList{"[Aa]{[Bb]}"} << QStringList{"A{B}"};
    QTest::newRow("comments and blank lines, CRLF ends") << QByteArray("# a comment\r\n\r\n   \r\nshelx\r\n")
                                                         << QStringList{"[Ss][Hh][Ee][Ll][Xx]"} << QStringList{"SHELX"};
    // A hash marks a comment only in the first column; behind blanks it belongs to the name, which
    // is trimmed and then used.
    QTest::newRow("an indented hash is a name")
        << QByteArray("  # note\n") << QStringList{"# [Nn][Oo][Tt][Ee]"} << QStringList{"# NOTE"};
    QTest::newRow("other regular-expression characters keep their meaning")
        << QByteArray("Win.Prog(3)*") << QStringList{"Win.Prog(3)*"} << QStringList{"WIN.PROG(3)*"};
    QTest::newRow("UTF-8 map") << QByteArray("\xc3\xa9tude\n") << QStringList{"[\xc3\x89\xc3\xa9][Tt][Uu][Dd][Ee]"}
                               << QStringList{"\xc3\x89TUDE"};
    // The byte E9 followed by a t is not valid UTF-8, so the map is read as Latin-1 and gives the
    // same pattern and key as the UTF-8 row above.
    QTest::newRow("Latin-1 map loses no byte")
        << QByteArray("\xe9tude\n") << QStringList{"[\xc3\x89\xc3\xa9][Tt][Uu][Dd][Ee]"} << QStringList{"\xc3\x89TUDE"};
    QTest::newRow("empty map") << QByteArray() << QStringList() << QStringList();
    QTest::newRow("only comments") << QByteArray("#x\n#y\n\n") << QStringList() << QStringList();
}

void CifRefUtilTest::progMap()
{
    QFETCH(QByteArray, map);
    QFETCH(QStringList, patterns);
    QFETCH(QStringList, keys);
    // The name of the table row becomes the file name, which keeps the maps apart. A new row
    // therefore needs a name that is also valid as a file name.
    const QString path = writeMap(QString::fromLatin1(QTest::currentDataTag()) + ".map", map);
    QVERIFY(!path.isEmpty());

    QStringList gotPatterns;
    QStringList gotKeys;
    cifRefUtil().getComProgRegExps(path, &gotPatterns, &gotKeys);
    QCOMPARE(gotPatterns, patterns);
    QCOMPARE(gotKeys, keys);
}

void CifRefUtilTest::progMapAppendsAndSkipsMissingFile()
{
    const QString path = writeMap("appends.map", "xprog\nYprog{YP}\n");
    QVERIFY(!path.isEmpty());

    cifRefUtil util;
    QStringList patterns{"old"};
    QStringList keys{"OLD"};
    // A map that does not exist leaves both lists as they were.
    util.getComProgRegExps(dir.filePath("missing.map"), &patterns, &keys);
    QCOMPARE(patterns, QStringList{"old"});
    QCOMPARE(keys, QStringList{"OLD"});
    util.getComProgRegExps(path, &patterns, &keys);
    // The reader adds to what the lists hold and does not clear them, so several maps can be read
    // one after another into the same pair.
    QCOMPARE(patterns, (QStringList{"old", "[Xx][Pp][Rr][Oo][Gg]", "Yprog"}));
    QCOMPARE(keys, (QStringList{"OLD", "XPROG", "YP"}));
    // The missing map was passed over without a message.
    QVERIFY(util.logText.isEmpty());
}

void CifRefUtilTest::cifToUnicode_data()
{
    conversionColumns();
    // C++ needs each backslash doubled, so this input is Gda\'nsk as it stands in a CIF.
    conversionRow("acute", "Gda\\'nsk", "Gda\u0144sk");
    conversionRow("caron", "Ko\\<sice", "Ko\u0161ice");
    // There is no ring code for C, so the backslash and percent sign stand alone as the degree
    // sign and the C stays. With A, as in the next row, the three characters are one letter, and
    // this longer reading has to win.
    conversionRow("degree sign", "10 \\%C", "10 \u00B0C");
    conversionRow("ring code before the degree sign", "\\%A", "\u00C5");
    conversionRow("sharp s and dotless i", "\\&s\\?i", "\u00DF\u0131");
    // Two backslashes stand for one, and that one must not be read again as the start of a code.
    // With three, as in the next row, the first two make a backslash and the third opens the code
    // for the accented a.
    conversionRow("escaped backslash starts no code", "\\\\'a", "\\'a");
    conversionRow("three backslashes", "\\\\\\'a", "\\\u00E1");
    conversionRow("code with a doubled backslash", "\\\\db", "\\db");
    conversionRow("backslash reference in the input", "a&#92;b", "a\\b");
    conversionRow("Greek codes stay in mode 0", "\\a \\W \\C", "\\a \\W \\C");
    conversionRow("em dash", "C---H", "C\u2014H");
    conversionRow("en dash, also inside markup", "pp. 12--19 <!-- x -->", "pp. 12\u201319 <!\u2013 x \u2013>");
    // The three-hyphen code is taken first from the left, which leaves one hyphen over.
    conversionRow("four hyphens", "a----b", "a\u2014-b");
    // No code exists for g with a cedilla, so the mark becomes the spacing character and the g
    // follows. The acute has no such form here, and its code stays as text in the row below.
    conversionRow("cedilla alone before a letter without a code", "\\,g", "\u00B8g");
    conversionRow("no acute x and no two-character acute", "\\'x", "\\'x");
    conversionRow("diaeresis alone", "\\\" x", "\u00A8 x");
    conversionRow("all spacing accents", "\\=\\,\\<\\(\\.\\;", "\u00AF\u00B8\u02C7\u02D8\u02D9\u02DB");
    conversionRow("markup passes", "<i>Acta</i> B", "<i>Acta</i> B");
    conversionRow("author of 3500042.cif", "'Quir\\'os, Miguel'", "'Quir\u00F3s, Miguel'");
    conversionRow("reference of 1000000_zunaC-submission-form.cif",
                  "F\\'erey, G. (1995). University of G\\\"ottingen. 1.36 e \\%A^-3^, 106.4 (2)\\%",
                  "F\u00E9rey, G. (1995). University of G\u00F6ttingen. 1.36 e \u00C5^-3^, 106.4 (2)\u00B0");
    conversionRow("empty", "", "");
}

void CifRefUtilTest::cifToUnicode()
{
    checkConversion([](cifRefUtil &util, const QString &text) { return util.cifToUnicode(text, 0); });
}

void CifRefUtilTest::cifToUnicodeGreek_data()
{
    conversionColumns();
    conversionRow("small alpha", "\\a", "\u03B1");
    conversionRow("capital omega and upsilon", "\\W\\U", "\u03A9\u03A5");
    conversionRow("small eta and chi have codes", "\\h\\c", "\u03B7\u03C7");
    // These are the two Greek capitals without a code, so the text passes through unchanged even
    // in mode 1.
    conversionRow("no capital eta or chi", "\\H\\C", "\\H\\C");
    conversionRow("letters and Greek together", "\\'a\\a", "\u00E1\u03B1");
    // The escape is resolved before the Greek code is looked for; otherwise an alpha would come
    // out.
    conversionRow("escaped backslash", "\\\\a", "\\a");
}

void CifRefUtilTest::cifToUnicodeGreek()
{
    checkConversion([](cifRefUtil &util, const QString &text) { return util.cifToUnicode(text, 1); });
}

void CifRefUtilTest::accentCodesAreTheirLettersWithTheirMarks()
{
    // Each code must give the precomposed letter of its base letter and
    // accent, as Unicode decomposes it; the letters without a decomposition
    // (stroke, sharp s, dotless i) are checked by name.
    const QHash<char, ushort> combining{{'`', 0x300}, {'\'', 0x301}, {'^', 0x302}, {'~', 0x303}, {'=', 0x304},
                                        {'(', 0x306}, {'.', 0x307},  {'"', 0x308}, {'%', 0x30A}, {'>', 0x30B},
                                        {'<', 0x30C}, {',', 0x327},  {';', 0x328}};
    const QString noDecomposition =
        QString::fromUtf8("\u00D8\u0110\u0126\u0141\u0166\u00F8\u0111\u0127\u0142\u0167\u00DF\u0131");
    // The fixed counts make an added or lost entry show at once: 170 codes, of which 84 are for
    // capitals.
    QCOMPARE(cifCodes::accentCodeCount, 170);
    int capitals = 0;
    cifRefUtil util;
    for (int i = 0; i < cifCodes::accentCodeCount; ++i) {
        const cifCodes::AccentCode &row = cifCodes::accentCodes[i];
        const QChar character(row.character);
        capitals += QChar::isUpper(uint(row.letter)) ? 1 : 0;
        if (noDecomposition.contains(character)) {
            // Guards the list of exceptions: a letter that Unicode does decompose must not escape
            // the real check by standing in it.
            QVERIFY(character.decomposition().isEmpty());
        } else {
            // For the code \'e this is the letter e followed by U+0301, which is how Unicode
            // decomposes the accented letter.
            const QString expected = QString(QLatin1Char(row.letter)) + QChar(combining.value(row.mark));
            QCOMPARE(character.decomposition(), expected);
        }
        const char code[] = {'\\', row.mark, row.letter, '\0'};
        // The table entry is also read through the public method, so a correct row that the method
        // does not reach fails too.
        QCOMPARE(util.cifToUnicode(QString::fromLatin1(code), 0), QString(character));
    }
    QCOMPARE(capitals, 84);
    // Two fewer than the 24 capitals and 24 small letters of the alphabet, in line with the
    // missing codes for capital eta and chi.
    QCOMPARE(cifCodes::greekCodeCount, 46);
    QCOMPARE(cifCodes::greekCodes[0].character, char16_t(0x0391));
    QCOMPARE(cifCodes::greekCodes[cifCodes::greekCodeCount - 1].character, char16_t(0x03C9));
}

void CifRefUtilTest::sgmlToUnicodeEntities_data()
{
    conversionColumns();
    conversionRow("empty", "", "");
    conversionRow("no ampersand", "Zuna Cryst. (2001)", "Zuna Cryst. (2001)");
    conversionRow("Greek name", "&alpha;-helix", "\u03B1-helix");
    // Names are told apart by case and need their semicolon, and numeric references are left alone
    // in this direction.
    conversionRow("other case, no semicolon, numeric", "&Alpha; &alpha &#945; &#x3b1;",
                  "&Alpha; &alpha &#945; &#x3b1;");
    // The text is read once: the ampersand that comes out of the first reference does not join the
    // letters behind it to form a second one.
    conversionRow("escaped reference stays text", "&amp;lt;", "&lt;");
    conversionRow("escaped name stays text", "&amp;alpha;", "&alpha;");
    conversionRow("escaped ampersand", "&amp;amp;", "&amp;");
    // An ampersand without a name behind it stays and must not swallow the reference that follows.
    conversionRow("stray ampersand before a reference", "&&le; &ab&le;", "&\u2264 &ab\u2264");
    // If these four were turned into characters, text could become tags or end an attribute, so
    // they stay references.
    conversionRow("markup characters stay", "&lt;&gt;&quot;&apos;", "&lt;&gt;&quot;&apos;");
    conversionRow("names outside the table",
                  "&hellip;&ldquo;&rdquo;&lsquo;&rsquo;&micro;&sup2;&theta;&phi;&AElig;&OElig;",
                  "&hellip;&ldquo;&rdquo;&lsquo;&rsquo;&micro;&sup2;&theta;&phi;&AElig;&OElig;");
    conversionRow("theta and phi of the Greek set", "&thetas;&phis;", "\u03B8\u03C6");
    // The result is U+00B5, not the Greek letter U+03BC that looks the same.
    conversionRow("mu is the micro sign", "&mu;", "\u00B5");
    conversionRow("Upsilon with hook", "&Upsilon;", "\u03D2");
    // Two names share one character, so the way back can use only one of them; it writes sime.
    conversionRow("sime and ap", "&sime;&ap;", "\u2248\u2248");
    conversionRow("ohm sign", "&ohm;", "\u2126");
    conversionRow("bonds", "C&ztbnd;N C&zdbnd;C C&zpdbond;O", "C\u2261N C\u2550C C\u2250O");
    conversionRow("private-use ligature", "&fjlig;", "\uE3B2");
    conversionRow("no combining mark", "&nlE;", "\u2270");
    conversionRow("names of the system", "&acaron;&Acaron;&gcaron;&orig;&im;", "\u01CE\u01CD\u01E7\u22B6\u22B7");
    conversionRow("in markup", "<bb>&Scaron;kofja</bb>", "<bb>\u0160kofja</bb>");
}

void CifRefUtilTest::sgmlToUnicodeEntities()
{
    checkConversion([](cifRefUtil &util, const QString &text) { return util.sgmlToUnicodeEntities(text); });
}

void CifRefUtilTest::entityTableReadsEveryName()
{
    QCOMPARE(sgmlEntities::rowCount, 710);
    QCOMPARE(QLatin1String(sgmlEntities::rows[0].name), QLatin1String("Agrave"));
    QCOMPARE(sgmlEntities::rows[0].character, char16_t(0x00C0));
    // The first row and the last two are pinned along with the count, so a table that was cut
    // short or extended at its end fails here with a clear message.
    QCOMPARE(QLatin1String(sgmlEntities::rows[sgmlEntities::rowCount - 2].name), QLatin1String("Upsilon"));
    QCOMPARE(QLatin1String(sgmlEntities::rows[sgmlEntities::rowCount - 1].name), QLatin1String("amp"));
    const QRegExp nameForm(QStringLiteral("[A-Za-z0-9]{2,7}"));
    QSet<QString> names;
    cifRefUtil util;
    for (int i = 0; i < sgmlEntities::rowCount; ++i) {
        const sgmlEntities::Row &row = sgmlEntities::rows[i];
        const QString name = QLatin1String(row.name);
        QVERIFY2(nameForm.exactMatch(name), row.name);
        // A name given twice would have to stand for two characters or be redundant, so each may
        // occur once.
        QVERIFY2(!names.contains(name), row.name);
        names.insert(name);
        // Apart from the ampersand no ASCII character has a name in the table, which fits the four
        // markup names being left alone when reading.
        QVERIFY2(row.character >= 0x80 || name == QLatin1String("amp"), row.name);
        QCOMPARE(util.sgmlToUnicodeEntities('&' + name + ';'), QString(QChar(row.character)));
    }
}

void CifRefUtilTest::unicodeToSgmlEntities_data()
{
    conversionColumns();
    conversionRow("empty", "", "");
    // The number becomes its character first, and the character is then written by name.
    conversionRow("decimal reference to a name", "&#945;", "&alpha;");
    conversionRow("decimal reference to a bond", "&#8801;", "&ztbnd;");
    conversionRow("two references", "&#233;t&#233;", "&eacute;t&eacute;");
    // The limit is 62: above it a reference to an ASCII character becomes the character, and
    // leading zeros do no harm. Up to 62, where the markup characters lie, it stays a reference
    // and its ampersand is escaped.
    conversionRow("references to ASCII above 62", "&#63; &#65;&#66; &#0065;", "? AB A");
    conversionRow("references up to 62 stay, escaped", "&#62;&#60;&#38;", "&amp;#62;&amp;#60;&amp;#38;");
    conversionRow("character without a name", "&#8364;", "\u20AC");
    // Numbers from 128 to 159 are control characters in Unicode but are read by the Windows-1252
    // table here, in which 150 is the en dash. The value 129 has no character there and stays
    // text.
    conversionRow("Windows-1252 dash, not a control character", "12&#150;19", "12&ndash;19");
    conversionRow("Windows-1252 quotation marks", "&#147;q&#148; &#146;", "\"q\" '");
    conversionRow("Windows-1252 value without a character stays", "&#129;", "&amp;#129;");
    conversionRow("too large for an integer", "&#99999999999;", "&amp;#99999999999;");
    // The character is U+1F600, which takes two QChar units, so the number cannot simply be cut to
    // 16 bits.
    conversionRow("beyond the Basic Multilingual Plane", "&#128512;", "\U0001F600");
    // 55357 is D83D in hexadecimal, one half of a surrogate pair, and 1114112 is one more than the
    // last code point of Unicode.
    conversionRow("surrogate and beyond Unicode stay", "&#55357; &#1114112;", "&amp;#55357; &amp;#1114112;");
    conversionRow("no semicolon, hexadecimal", "&#945 &#x3b1;", "&amp;#945 &amp;#x3b1;");
    conversionRow("bare ampersands", "R&D, A & B", "R&amp;D, A &amp; B");
    conversionRow("bare ampersand before a reference", "&&#945;", "&amp;&alpha;");
    conversionRow("named references stay", "&amp; &lt;b&gt; &alpha;", "&amp; &lt;b&gt; &alpha;");
    // A name needs at least two letters or digits, the same lower limit that the table of entities
    // keeps.
    conversionRow("one-letter and dotted names are no names", "&a; &b.alpha;", "&amp;a; &amp;b.alpha;");
    conversionRow("tags are not touched", "<bb>\u03B1</bb>", "<bb>&alpha;</bb>");
    conversionRow("second names are not written", "\u2261 \u2248", "&ztbnd; &sime;");
    conversionRow("micro sign and no-break space", "\u00B5m\u00A0", "&mu;m&nbsp;");
    // Both arrows get one name, so reading the result back cannot restore both.
    conversionRow("rarrw written for U+21DD too", "\u21DD\u219D", "&rarrw;&rarrw;");
    conversionRow("characters without an entry", "\u03BC\u00C6\u00E6\u2A53", "\u03BC\u00C6\u00E6\u2A53");
    conversionRow("private-use character of a name", "\uE374", "&And;");
    conversionRow("typographic characters", "\u201Cq\u201D \u2018s\u2019 \u201A\u201E \u0192 \u02C6",
                  "\"q\" 's' '\" f ^");
    conversionRow("ellipsis, small tilde, ligatures", "\u2026\u02DC\u0152\u0153", "&hellip;&sim;OEoe");
}

void CifRefUtilTest::unicodeToSgmlEntities()
{
    checkConversion([](cifRefUtil &util, const QString &text) { return util.unicodeToSgmlEntities(text); });
}

void CifRefUtilTest::entityTableWritesEveryCharacter()
{
    cifRefUtil util;
    int written = 0;
    ushort lowest = 0xFFFF;
    // Tries each 16-bit value above ASCII by itself, and any that comes back changed counts as
    // written.
    for (uint c = 0x80; c <= 0xFFFF; ++c) {
        const QString character = QChar(ushort(c));
        if (util.unicodeToSgmlEntities(character) != character) {
            ++written;
            lowest = qMin(lowest, ushort(c));
        }
    }
    // The number can be derived: 710 table rows less the three read-only names give 707 characters
    // with a name. The other 13 are U+21DD and the twelve typographic characters of the last two
    // rows of the table above.
    QCOMPARE(written, 720);
    // The characters from U+0080 to U+009F stay as they are. The Windows-1252 reading applies to
    // numeric references, not to the characters themselves.
    QCOMPARE(lowest, ushort(0xA0));

    // Every name but the three read-only ones is written for its character
    // and reads back as that character.
    const QSet<QString> readOnly{"amp", "equiv", "ap"};
    for (int i = 0; i < sgmlEntities::rowCount; ++i) {
        const sgmlEntities::Row &row = sgmlEntities::rows[i];
        if (readOnly.contains(QLatin1String(row.name)))
            continue;
        const QString character(QChar(row.character));
        const QString name = util.unicodeToSgmlEntities(character);
        QCOMPARE(name, '&' + QLatin1String(row.name) + ';');
        QCOMPARE(util.sgmlToUnicodeEntities(name), character);
    }
}

void CifRefUtilTest::unicodeToCif_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    // The code points that must be reported, in the order of their messages. A row that leaves
    // this out expects an empty log.
    QTest::addColumn<QList<int>>("unsupported");
    const auto row = [](const char *name, const QString &text, int mode, const QString &expected,
                        const QList<int> &unsupported = QList<int>()) {
        QTest::newRow(name) << text << mode << expected << unsupported;
    };
    row("backslash doubled", "a\\b", 0, "a\\\\b");
    // A backslash in the input is plain text in both modes, so text that already holds CIF codes
    // is escaped and not passed through.
    row("code in the input is escaped", "\\'e", 1, "\\\\'e");
    row("precomposed letter", "caf\u00E9", 0, "caf\\'e");
    row("letter and combining acute", "cafe\u0301", 1, "caf\\'e");
    // The e can take one mark. The second is written by its number in decimal, 768 for U+0300,
    // filled up to six digits.
    row("second combining mark is left", "e\u0301\u0300", 0, "\\'e\\\\u000768", {768});
    row("combining mark after a digit", "1\u0301", 0, "1\\\\u000769", {769});
    // The accented letter has already become a code ending in e when the combining mark is
    // handled, so the mark is applied to that e and a second accent code appears.
    row("letters are written before combining marks", "\u00E9\u0301", 0, "\\'\\'e");
    // Here the order is the other way round: the micro sign is still a character when the mark is
    // looked at and offers no letter to carry it. The mark gets its number and is reported.
    row("symbols are written after combining marks", "\u00B5\u0301", 1, "\\m\\\\u000769", {769});
    row("dropped mark and the apostrophe mark", "a\u0323 a\u0315", 0, "a a'");
    row("letters without a code of their own", "\u00C6\u0153\u22D6", 0, "AEoe\\.l");
    row("sharp s, dotless i, small epsilon symbol", "\u00DF\u0131\u220A", 0, "\\&s\\?i\\e");
    row("Greek in mode 1", "\u03B1\u0391\u03D2\u2126", 1, "\\a\\A\\U\\W");
    // Codes where CIF has them, in either mode; a numeric character code for
    // a known character without one.
    row("small alpha in mode 0", "\u03B1", 0, "\\a");
    row("capital alpha in mode 0", "\u0391", 0, "\\A");
    // 919 is U+0397 in decimal. The letter is known to lack a code, so it is written by number
    // without a message.
    row("capital eta has no Greek code", "\u0397", 1, "\\\\u000919");
    row("micro sign", "\u00B5", 1, "\\m");
    row("micro sign in mode 0", "\u00B5", 0, "\\m");
    row("one half as its numeric code", "\u00BD\u00BD", 1, "\\\\u000189\\\\u000189");
    row("Cyrillic as numeric codes", "\u0416\u0431", 0, "\\\\u001046\\\\u001073");
    // Neighbouring superscripts share one pair of carets, so the minus and the 1 come out
    // together.
    row("superscripts and subscripts as markup", "mm\u207B\u00B9 H\u2082O", 0, "mm^-1^ H~2~O");
    // Any other character is its numeric character code too, and reported:
    // a CIF 1.1 file holds only ASCII.
    row("euro sign", "\u20AC", 0, "\\\\u008364", {8364});
    // Both get numbers like the Cyrillic letters above, but these two are not among the known
    // characters and are therefore reported.
    row("Cyrillic small a and a Han character", "\u0430\u4E2D", 1, "\\\\u001072\\\\u020013", {0x430, 0x4E2D});
    row("no-break space dropped in mode 1", "a\u00A0b", 1, "ab");
    row("no-break space a blank in mode 0", "a\u00A0b", 0, "a b");
    row("six-per-em space, tab and line feed stay", "a\u2006b\tc\nd", 1, "a\u2006b\tc\nd");
    row("cursor tag stays", "a\u2323b", 0, "a\u2323b");
    row("greater-than escape, mode 0", "A &gt; B", 0, "A > B");
    row("escaped tags stay in mode 0", "&lt;i>x&lt;/i>", 0, "&lt;i>x&lt;/i>");
    // In mode 1 an escaped tag is text that shows angle brackets, so it is written with the
    // bracket codes. The row below shows that one more level of escaping makes no difference.
    row("escaped tags become codes in mode 1", "&lt;i>x&lt;/i>", 1, "\\\\langlei\\\\ranglex\\\\langle/i\\\\rangle");
    row("escaped twice over", "&amp;lt;b>", 1, "\\\\langleb\\\\rangle");
    row("cursor inside an escaped tag", "&lt;\u2323i>&lt;/b\u2323>", 1,
        "\\\\langle\u2323i\\\\rangle\\\\langle/b\u2323\\\\rangle");
    row("entities undone in mode 1", "&lt;&amp;&quot;&gt;", 1, "<&\">");
    // Some codes carry a blank at their end and others do not, and the expected text counts on
    // each of them.
    row("symbols in mode 1", "\u2260\u2261\u00B1\u2264\u221E\u223C", 1, "\\\\neq\\\\tb +-<=\\\\infty\\\\sim ");
    row("symbols in mode 0", "\u2261", 0, "\\\\tb ");
    row("bond symbols", "\u2550\u2250", 1, "\\\\db \\\\ddb ");
    // Both dashes become two hyphens, which cifToUnicode reads as an en dash, so an em dash does
    // not survive the way there and back.
    row("quotation marks and dashes", "\u201Cword\u201D \u2039a\u203A \u2014 \u2013", 0, "\"word\" 'a' -- --");
    row("spacing accents", "\u00B0\u00BA\u02DA\u00A8", 0, "\\%\\%\\%\\\"");
    row("beyond the Basic Multilingual Plane", "\U0001F600", 1, "\\\\u128512", {0x1F600});
    row("control characters, not reported", "\u0001\u007F", 0, "??");
    // The code is written three times and the message given once.
    row("each character is reported once", "\u20AC\u20AC\u20AC", 0, "\\\\u008364\\\\u008364\\\\u008364", {8364});
    row("any other mode is mode 0", "\u00BD", 2, "\\\\u000189");
    row("empty", "", 1, "");
}

void CifRefUtilTest::unicodeToCif()
{
    QFETCH(QString, text);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    QFETCH(QList<int>, unsupported);
    cifRefUtil util;
    QSignalSpy spy(&util, &cifRefUtil::logMessage);
    QCOMPARE(util.unicodeToCif(text, mode), expected);
    QString log;
    for (int codePoint : unsupported)
        log += "<p>" + uncodedCharacters::note(uint(codePoint)) + "</p>";
    // The log has to match in content and order; the paragraph tags are those that reflogmsg puts
    // around each note.
    QCOMPARE(util.logText, log);
    // One signal for each reported character, so a listener hears of every one separately.
    QCOMPARE(spy.count(), unsupported.size());
}

// For a CIF 2.0 file a character without a code stays itself; controls
// have no place in any CIF.
void CifRefUtilTest::unicodeToCifKeepsCharactersForCif2()
{
    cifRefUtil util;
    util.unicodeCif = true;
    // With the default setting these characters would become numeric codes, and the euro sign
    // would also be reported. The control character turns into a question mark either way.
    QCOMPARE(util.unicodeToCif("5 \u20AC, \u00BD \u0416 \u0001", 1), QString("5 \u20AC, \u00BD \u0416 ?"));
    QVERIFY(util.logText.isEmpty());
}

void CifRefUtilTest::unicodeToCifWritesCodesThatReadBack()
{
    // Every accented letter and every Greek letter that has a code is
    // written as that code, and the code reads back as the same character.
    cifRefUtil util;
    for (int i = 0; i < cifCodes::accentCodeCount; ++i) {
        const QString character(QChar(cifCodes::accentCodes[i].character));
        const QString code = util.unicodeToCif(character, 0);
        // The code is compared letter by letter as well, because a wrong code that happened to
        // read back correctly would pass the second check.
        QCOMPARE(code, QString::fromLatin1(QByteArray("\\") + cifCodes::accentCodes[i].mark +
                                           cifCodes::accentCodes[i].letter));
        QCOMPARE(util.cifToUnicode(code, 0), character);
    }
    for (int i = 0; i < cifCodes::greekCodeCount; ++i) {
        const QString character(QChar(cifCodes::greekCodes[i].character));
        // Mode 1 is needed for reading, since mode 0 leaves Greek codes as text. The way back
        // alone is checked here, not the code in between.
        QCOMPARE(util.cifToUnicode(util.unicodeToCif(character, 1), 1), character);
    }
    // A character that has a code must never be reported as lacking one.
    QVERIFY(util.logText.isEmpty());
}

KESTROW_TEST(CifRefUtilTest)
#include "cifrefutiltest.moc"
