/*
 * Checks how cifToHtm writes numbers with standard uncertainties and sets the &unitsp; spacer
 * between numbers and units. Rows of fixed texts pin single cases of FormatNumbers, unitFormat and
 * findreplaceUnits. Beside them stand slow reference versions, built from plain replacements and
 * QRegExp searches, whose results the layer must equal on listed and on random texts. For units a
 * reference runs two passes over the same string, first for units with a prefix, then for bare
 * ones, and tidies the spacers last, so the order of these steps is part of the expected result.
 */
#include "common/cifstringf.h"
#include "convert/ciftohtm.h"

#include "generatedtext.h"
#include "testrunner.h"

#include <QRegExp>
#include <QTest>
#include <QWidget>

namespace {

// One pass of the unit spacing as its expressions read: each search runs
// over the whole text, each replacement is made in place.
struct PlainUnitPass {
    // Tells whether a whole chain of units follows a number, and only its start is used. When
    // empty, the search with the next expression begins directly at the current position.
    QRegExp finder;
    // Group 1 is the run of digits next to the gap with an optional closing mark, so for "1.5 mm"
    // it holds "5", not "1.5". Group 2 is the gap.
    QRegExp first;
    // Is 4 where a prefix is captured in group 3, else 3. It also decides on which side of the gap
    // the spacer is put.
    int unitGroup;
    QRegExp followPrefixed;
    QRegExp followPlain;
    QRegExp symbolInFilled;
    // Is tried on the text itself, two characters beyond the match, so that an "A" followed by "s"
    // is seen as "As". An empty expression switches the test off.
    QRegExp symbolInText;
    bool sentenceEnd;
    bool ordinals;
    // When set, units after a match that looks like an element symbol or a year are still spaced,
    // though the match itself is left alone.
    bool followAfterSymbol;
};

// Spaces the further units that stand directly after a quantity, as the s in "3 m s", and returns
// the position behind the last one. Each match holds at least one unit, so the loop always moves
// on even where the gap may be empty.
int spacePlainFollowers(QString &text, int at, PlainUnitPass &pass)
{
    for (;;) {
        QRegExp *follow = &pass.followPrefixed;
        // CaretAtOffset lets ^ match at this position instead of the start of the text, so a unit
        // further on is not picked up. The prefixed form is tried first.
        if (follow->indexIn(text, at, QRegExp::CaretAtOffset) != at) {
            follow = &pass.followPlain;
            if (follow->indexIn(text, at, QRegExp::CaretAtOffset) != at)
                return at;
        }
        QStringList caps = follow->capturedTexts();
        // The list starts with the whole match, so index 2 lies behind the gap: " s" becomes "
        // &unitsp;s". The blank left over goes when the spacers are tidied.
        caps.insert(2, QStringLiteral("&unitsp;"));
        const QString filled = caps.mid(1).join(QString());
        text.replace(at, follow->matchedLength(), filled);
        at += filled.size();
    }
}

// Edits the text in place from left to right. Every branch sets the next search position behind
// what was just handled, in the coordinates of the changed text, so nothing is matched twice in
// one pass.
void runPlainPass(QString &text, PlainUnitPass &pass)
{
    int search = 0;
    for (;;) {
        const int start = pass.finder.isEmpty() ? search : pass.finder.indexIn(text, search);
        const int at = start < 0 ? -1 : pass.first.indexIn(text, start);
        if (at < 0)
            return;
        const int end = at + pass.first.matchedLength();
        // The preview allows an empty gap and a digit after the unit, so the "1A" of "1A8O" would
        // match as a quantity. A joined unit with a digit behind it is therefore passed over,
        // while "5 m3", which has a gap, goes on.
        if (pass.first.cap(2).isEmpty() && end < text.size() && text.at(end).isDigit()) {
            search = end;
            continue;
        }
        const QString number = pass.first.cap(1);
        const QString unit = pass.first.cap(pass.unitGroup);
        QStringList caps = pass.first.capturedTexts();
        // With a prefix the spacer follows the gap, "5 &unitsp;mg"; without one it precedes the
        // gap, "293&unitsp; K". With blanks both end the same, but a <sup> in the gap ends up on
        // different sides of the spacer.
        caps.insert(pass.unitGroup == 4 ? 3 : 2, QStringLiteral("&unitsp;"));
        const QString filled = caps.mid(1).join(QString());
        const bool symbol = pass.symbolInFilled.indexIn(filled) >= 0
                            || (!pass.symbolInText.isEmpty() && pass.symbolInText.indexIn(text.mid(at, end - at + 2)) >= 0);
        // Joins the unit with the next character to catch words that begin like one: in "5th" the
        // unit is "t" and the next character "h", in "1620 sh" they are "s" and "h".
        const bool ordinal = QStringList{"th", "st", "sh", "bu", "et"}.contains(unit + text.mid(end, 1));
        int next = end;
        if ((symbol && !pass.followAfterSymbol) || (!symbol && pass.ordinals && ordinal)) {
            search = end;
            continue;
        }
        // A subscript behind the unit means a formula, as in "2 C<sub>6</sub>", and a number
        // ending in a point may end a sentence. In both cases the text stays, but followers are
        // still looked for from the end of the match.
        if (!symbol && text.mid(end, 4) != QLatin1String("<sub") && !(pass.sentenceEnd && number.endsWith('.'))) {
            text.replace(at, end - at, filled);
            next = at + filled.size();
        }
        search = spacePlainFollowers(text, next, pass);
    }
}

QRegExp rx(const char *pattern)
{
    return QRegExp(QString::fromLatin1(pattern), Qt::CaseSensitive, QRegExp::RegExp);
}

QString replaced(QString text, const char *pattern, const char *replacement)
{
    return text.replace(rx(pattern), QString::fromLatin1(replacement));
}

// The strict spacing, every expression written out.
QString articleUnitsAsTheExpressionsRead(QString text)
{
    static const char *const units =
        R"(Da\b|min\b|mol\b|sr\b|m\b|g\b|s\b|A\b|K\b|cd\b|Hz\b|N\b|Pa\b|J\b|W\b|C\b|V\b|F\b|T\b|Wb\b|H\b|lm\b|)"
        R"(lx\b|Bq\b|Gy\b|Sv\b|rad\b|h\b|d\b|b\b|l\b|L\b|t\b|bar\b|Torr\b|eV\b|u\b|G\b|e\b|&#197;)";
    const QString all = QString::fromLatin1(units);
    // A bare H directly after a number is not spaced. H still counts after a prefix, as in "5 mH",
    // and as a follower, since those expressions use the full list.
    const QString withoutHenry = QString(all).remove(QStringLiteral(R"(|H\b)"));
    const auto make = [](const QString &pattern) { return QRegExp(pattern, Qt::CaseSensitive, QRegExp::RegExp); };
    // Static, so the expressions are built once. Each search leaves its captures in the QRegExp,
    // which is why they must be read before the next search with the same object.
    static PlainUnitPass prefixed{
        QRegExp(),
        make(R"((\b\d+[\.\]\)\}]?)(\s+|<sup>[-0-9]+</sup>\s*)(d|c|m|n|p|f|da|k|M|G)()" + all + ")(?![-&])"),
        4,
        make(R"(^(<sup>[-0-9]+</sup>\s*|\s+)(d|c|m|n|p|f|da|k|M|G)()" + all + ")(?![-&])"),
        make(R"(^(<sup>[-0-9]+</sup>\s*|\s+)()" + all + ")(?![-&])"),
        rx(R"(Mb|Md|Mg|Gd|As|Ge|Me|<sub|nd|ne|et|[12][09][0-9][0-9]\))"),
        QRegExp(),
        false,
        false,
        true};
    static PlainUnitPass plain = [&] {
        PlainUnitPass pass = prefixed;
        pass.first = make(R"((\b\d+[\.\]\)\}]?)(\s+|<sup>[-0-9]+</sup>\s*)()" + withoutHenry + ")(?![-&])");
        pass.unitGroup = 3;
        // Without a prefix only a bracketed year stops the spacing: "1999) m" gives the number
        // "1999)" and is left as it is.
        pass.symbolInFilled = rx(R"([12][09][0-9][0-9]\))");
        return pass;
    }();
    runPlainPass(text, prefixed);
    // Quantities spaced by the first pass do not match again, because "&unitsp;" now stands where
    // this pass expects a unit.
    runPlainPass(text, plain);
    // Blanks around a spacer must go first, so that the second replacement finds the point
    // directly before it: "2.&unitsp; m" becomes "2.&unitsp;m" and then "2. m".
    return replaced(replaced(text, R"(\s*&unitsp;\s*)", "&unitsp;"), R"(\.&unitsp;)", ". ");
}

// The generous spacing of the preview, every expression written out.
QString previewUnitsAsTheExpressionsRead(QString text)
{
    static const char *const units = "Da|min|mol|sr|m|g|s|A|K|cd|Hz|N|Pa|J|W|C|V|F|T|Wb|H|lm|lx|Bq|Gy|Sv|rad|h|d|b|l|L|"
                                     "t|bar|Torr|eV|G|e|&#197;";
    // A lookahead, so what follows the unit is checked but not consumed and can still be matched
    // as the next unit.
    static const char *const follower =
        R"((?=Da|min|mol|sr|m|g|s|A|cd|Hz|Pa|J|T|Wb|lm|lx|Bq|Gy|Sv|rad|h|d|b|l|L|t|bar|Torr|eV|G|K|k|c|n|p|M|)"
        R"(\s+|$|[&,\./<>\?;:\[\]\(\)\-\+=\d]+))";
    const QString all = QString::fromLatin1(units);
    const auto make = [](const QString &pattern) { return QRegExp(pattern, Qt::CaseSensitive, QRegExp::RegExp); };
    const QString number = QStringLiteral(R"((\b\d+[\.\]\)\}]?)(\s*|<sup>[-0-9]+</sup>\s*))");
    const QString follow = QStringLiteral(R"(^(<sup>[-0-9]+</sup>\s*|\s*))");
    const QString prefix = QStringLiteral("(d|c|m|n|p|f|da|k|M|G)");
    static PlainUnitPass prefixed{
        make(R"((\b\d+[\.\]\)\}]?)((\s*|<sup>[-0-9]+</sup>\s*)(d|c|m|n|p|f|da|k|M|G)?()" + all
             + R"())+(\s|\b|$|[&,\./<>\?;:\[\]\(\)\{\}\-\+=\d]))"),
        make(number + prefix + '(' + QString(all).replace(QStringLiteral("|e|"), QStringLiteral(R"(|e\b|)")) + ')'
             + follower),
        4,
        make(follow + prefix + '(' + all + ')' + follower),
        make(follow + '(' + all + ')' + follower),
        rx(R"((Cs|Cl|Mb|Md|Mg|Gd|Ge|As|Me|<sub|nd|ne|et|[12][09][0-9][0-9]\)))"),
        rx("(Cl|As|Mb|Md|Mg|Gd|Ge|Me|Cs)"),
        true,
        false,
        false};
    static PlainUnitPass plain = [&] {
        PlainUnitPass pass = prefixed;
        pass.first = make(number + '(' + QString(all).replace(QStringLiteral("|H|"), QStringLiteral("|")) + ')'
                          + follower);
        pass.unitGroup = 3;
        pass.ordinals = true;
        return pass;
    }();
    // The order matters: "mg/mL" first becomes "mg/ml" and only then matches the second
    // expression. Writing it without the slash lets ml be spaced as a follower of mg.
    text = replaced(replaced(text, R"(\bmL\b)", "ml"), R"(\bmg/ml\b)", "mg ml<sup>-1</sup>");
    runPlainPass(text, prefixed);
    runPlainPass(text, plain);
    text = replaced(replaced(text, R"(\s*&unitsp;\s*)", "&unitsp;"), R"(\.&unitsp;)", ". ");
    // Joins m and g again where they were taken as two units, so "5 m g" ends as "5&unitsp;mg".
    // The pattern has no blanks and so depends on the tidying before it.
    return replaced(text, R"(\bm&unitsp;g\b)", "mg");
}

} // namespace

// Numbers with standard uncertainties and the spacing of units.
class NumberFormattingTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the function ending in _data first and then runs the test of the same name
    // once for each row.
    void formatNumbers_data();
    void formatNumbers();
    void formatNumbersAsTheRowsRead_data();
    void formatNumbersAsTheRowsRead();
    void previewUnits_data();
    void previewUnits();
    void articleUnits_data();
    void articleUnits();
    void unitsAsTheExpressionsRead_data();
    void unitsAsTheExpressionsRead();
};

void NumberFormattingTest::formatNumbers_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("rounded with s.u.") << "1.2345(25)" << 3 << "1.235 (3)";
    // The value 999 asks for no rounding, so only the spacing and the signs change.
    QTest::newRow("no rounding") << "1.2345(25)" << 999 << "1.2345 (25)";
    QTest::newRow("point before s.u.") << "12.(3)" << 999 << "12 (3)";
    QTest::newRow("bare negative point") << "-.5" << 999 << "&minus;0.5";
    QTest::newRow("negative") << "-0.12" << 2 << "&minus;0.12";
    QTest::newRow("bare point") << ".5" << 999 << "0.5";
    QTest::newRow("plus bare point") << "+.5" << 999 << "+0.5";
    QTest::newRow("plus lost in rounding") << "+0.50" << 2 << "0.50";
    QTest::newRow("trailing point") << "5." << 999 << "5";
    QTest::newRow("minus later") << "1.5 -.3" << 999 << "1.5 &minus;0.3";
    // Only a hyphen at the start before a digit, or one directly before a point, becomes a minus.
    // Here it may just as well join a range.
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
    // Declared before the layer, so it is destroyed after it and the pointer stays valid for the
    // layer's whole life.
    QWidget owner;
    cifToHtm layer(&owner);
    QCOMPARE(layer.FormatNumbers(value, decimals), expected);
}

void NumberFormattingTest::formatNumbersAsTheRowsRead_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("decimals");
    for (const char *value : {"1.2345(25)", "1.234 (5)", "-1.234(5)", "12(3)", "12 (3)", "-12", "12", "1.5", "-0.5",
                              "123.4(250)", "1.2 ()", "1.2 (3))", "1.2 (3) K", "1.2  (3)", "1.2 (x)", "1. (3)",
                              "1.(3)", "-.5(2)", "+.5", "- 1.5", "--1.5", "1.5-", "5.", ".", "?", "", "-", "(3)",
                              " (3)", "1 .5", "&minus;.5", "&plusmn;.3", "1.5 -.3", "see(ref)", "1e-3(2)"}) {
        // 2 and 4 go through RoundUp in the reference, 999 skips it.
        for (int decimals : {2, 4, 999})
            QTest::newRow(qPrintable(QStringLiteral("%1 at %2").arg(QLatin1String(value)).arg(decimals)))
                << QString::fromLatin1(value) << decimals;
    }
    // This character is a digit to QChar::isDigit but lies outside '0' to '9', so it shows which
    // of the two tests an implementation uses.
    QTest::newRow("digit of another script") << QString("1.2 (") + QChar(0x663) + ")" << 999;
}

// The spacing as its replacements read, every one over the whole text.
void NumberFormattingTest::formatNumbersAsTheRowsRead()
{
    QFETCH(QString, value);
    QFETCH(int, decimals);
    QString expected = decimals <= 9 ? cifStringF::RoundUp(value, decimals) : value;
    // Applied in this order, each on the result of the one before. "12.(3)" loses its point, then
    // gains the blank. "1.234 (5)" briefly has two blanks, which the last pair reduces to one.
    const std::pair<const char *, const char *> rows[] = {
        {".(", "("}, {"(", " ("}, {". (", " ("}, {"&minus;.", "&minus;0."}, {"&plusmn;.", "&plusmn;0."},
        {"-.", "&minus;0."}, {"+.", "+0."}, {" .", " 0."}, {"  ", " "}};
    for (const auto &row : rows)
        expected.replace(QLatin1String(row.first), QLatin1String(row.second));
    if (expected.length() > 1 && expected.at(0) == '.' && expected.at(1) >= '0' && expected.at(1) <= '9')
        expected.prepend('0');
    if (expected.endsWith('.'))
        expected.chop(1);
    // Comes after the pairs, which already turned "-.5" into "&minus;0.5". A lone "-" and the
    // start of "--1.5" have no digit behind the hyphen and stay.
    if (expected.size() > 1 && expected.at(0) == '-' && expected.at(1).isDigit())
        expected.replace(0, 1, QStringLiteral("&minus;"));
    if (value.trimmed() == ".")
        expected = value;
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
    // Differs from the row above because a bare unit takes its spacer before the gap, and here the
    // gap includes the exponent.
    QTest::newRow("power of ten") << "10<sup>-3</sup> m" << "10&unitsp;<sup>-3</sup> m";
    QTest::newRow("formula") << "C<sub>6</sub>H<sub>6</sub>" << "C<sub>6</sub>H<sub>6</sub>";
    QTest::newRow("sentence end") << "cooled to 100 K. Then" << "cooled to 100&unitsp;K. Then";
    QTest::newRow("year") << "Smith (1999) wrote" << "Smith (1999) wrote";
    QTest::newRow("no digits") << "no numbers here" << "no numbers here";
    // A code such as the entry "1A8O" holds no quantity.
    QTest::newRow("entry code") << "PDB code: 1A8O" << "PDB code: 1A8O";
    // Item links name their block: a name such as "100K" is no number and unit.
    QTest::newRow("link to a block named like a quantity")
        << "<A href=\"100K _diffrn_ambient_temperature\">100 K</A>"
        << "<A href=\"100K _diffrn_ambient_temperature\">100&unitsp;K</A>";
}

void NumberFormattingTest::previewUnits()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QWidget owner;
    cifToHtm layer(&owner);
    // The preview sends its text through both functions, so these rows also show that
    // findreplaceUnits keeps the spacing that unitFormat has set.
    QCOMPARE(layer.findreplaceUnits(layer.unitFormat(text)), expected);
}

void NumberFormattingTest::articleUnits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("mass") << "5 mg" << "5&unitsp;mg";
    // The strict form needs a blank or an exponent between number and unit; the preview accepts
    // them joined.
    QTest::newRow("joined stays") << "5mg" << "5mg";
    // A hyphen or an ampersand directly after the unit rules out a match here.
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

void NumberFormattingTest::unitsAsTheExpressionsRead_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<int>("seed");
    QTest::newRow("article") << false << 4711;
    QTest::newRow("preview") << true << 4712;
}

// The spacing searches only where numbers start, writes its result from the
// left and tidies the spacers in one pass; on any text it gives what the
// expressions give, searched and replaced in place over the whole text.
void NumberFormattingTest::unitsAsTheExpressionsRead()
{
    QFETCH(bool, preview);
    QFETCH(int, seed);
    // Chosen to meet at the edges of the expressions: a bracketed year, element symbols, ordinals,
    // a digit of another script, and a combining accent, which counts as a word character and so
    // moves \b. No piece is a tag with attributes, since the expressions would space a quantity in
    // a value such as href="100K _x", which previewUnits expects to stay.
    const QStringList pieces = {"1",    "25",   "1999)", "2.",   "0.5",  "(3)",  QString(QChar(0x663)),
                                " ",    "  ",   "\n",    "x",    "_",    "-",    "&",
                                ".",    ",",    "(",     "]",    "}",    "<sub>", "<sup>-1</sup>", "<sup>2</sup> ",
                                "m",    "mg",   "g",     "s",    "K",    "k",    "M",
                                "Mg",   "Cl",   "As",    "Hz",   "H",    "u",    "da",
                                "Da",   "min",  "e",     "eV",   "nd",   "th",   "st",
                                "sh",   "&#197;", "&unitsp;", "mL", "mg/ml", QString(QChar(0x301)), "\t"};
    QWidget owner;
    cifToHtm layer(&owner);
    // The fixed seed gives the same texts in every run, so a failure can be repeated.
    QRandomGenerator random(seed);
    for (int round = 0; round < 4000; ++round) {
        const QString text = generatedText(random, pieces, 16);
        if (preview)
            QCOMPARE(layer.unitFormat(text), previewUnitsAsTheExpressionsRead(text));
        else
            QCOMPARE(layer.findreplaceUnits(text), articleUnitsAsTheExpressionsRead(text));
    }
}

KESTROW_TEST(NumberFormattingTest)
#include "numberformattingtest.moc"
