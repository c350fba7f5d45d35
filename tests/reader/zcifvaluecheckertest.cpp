#include "reader/zcifnumber.h"
#include "reader/zcifparser.h"

#include "testrunner.h"

#include <QRegExp>
#include <QTest>

#include <cstring>

// The value checker: requested replacements, permitted values, numbers,
// s.u.s and ranges; the exemption and null tests.
class ZCifValueCheckerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void check_data();
    void check();
    void requestedReplacements();
    void numberScanMatchesThePattern();
    void numberValueMatchesTheLibrary_data();
    void numberValueMatchesTheLibrary();
    void dictionaryException_data();
    void dictionaryException();
    void nullvalue();

private:
    // QTest runs the test functions and their rows on one object, so what initTestCase loads here
    // is still there for check(). A rule or alias added in one test would be seen by those that
    // run later.
    zCifParser parser{0, QString()};
};

void ZCifValueCheckerTest::initTestCase()
{
    // A QVERIFY that fails in initTestCase makes QTest skip the other test functions, so no row is
    // compared against a dictionary that did not load.
    QVERIFY(parser.loadDictionary(testrunner::ownFixture("reader/ddl1.dic")));
    parser.aliases.insert("_test_flag_old", "_test_flag");
}

// An empty answer means no complaint, and in such rows value and delimiter are expected back
// exactly as they went in.
void ZCifValueCheckerTest::check_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("newValue");
    QTest::addColumn<QString>("newDelimiter");

    const QString list = QStringLiteral("(yes, no, abc, two words, light_blue)");
    QTest::newRow("unknown name") << "_nothing" << "x" << "" << "" << "x" << "";
    QTest::newRow("type without checks") << "_test_text" << "anything" << "'" << "" << "anything" << "'";
    // A null value needs no delimiters, whichever it has: they go, and the
    // reader says so.
    QTest::newRow("quoted null") << "_test_flag" << "?" << "'"
                                 << "REPLACE:Unnecessary delimiters (replace '?' with ?)" << "?" << "";
    QTest::newRow("null in double quotes") << "_test_flag" << "." << "\""
                                           << "REPLACE:Unnecessary delimiters (replace \".\" with .)" << "." << "";
    QTest::newRow("text field holding a question mark")
        << "_test_flag" << "\n?\n" << ";" << "REPLACE:Unnecessary delimiters (replace ;?; with ?)" << "?" << "";
    QTest::newRow("text field holding a point, a number's")
        << "_test_length" << "." << ";" << "REPLACE:Unnecessary delimiters (replace ;.; with .)" << "." << "";
    QTest::newRow("null in triple quotes") << "_test_flag" << "?" << "'''"
                                           << "REPLACE:Unnecessary delimiters (replace '''?''' with ?)" << "?" << "";
    QTest::newRow("bare null") << "_test_flag" << "." << "" << "" << "." << "";
    QTest::newRow("permitted, bare") << "_test_flag" << "yes" << "" << "" << "yes" << "";
    QTest::newRow("permitted with a blank, quoted") << "_test_flag" << "two words" << "'" << "" << "two words" << "'";
    // Quotes stay only where a permitted value needs them: two words in the row above holds a
    // blank, abc does not.
    QTest::newRow("permitted, quoted")
        << "_test_flag" << "abc" << "'"
        << "REPLACE:Unnecessary delimiters for permitted value of _test_flag (replace 'abc' with abc)" << "abc" << "";
    // The blanks around YES are cut before the comparison, as the message shows. The listed
    // spelling replaces the value, and the text field delimiter goes because yes needs none.
    QTest::newRow("permitted but for case")
        << "_test_flag" << " YES " << ";"
        << "REPLACE:Permitted value of _test_flag is case sensitive (replace YES with yes)" << "yes" << "";
    QTest::newRow("permitted with a blank but for case, quoted")
        << "_test_flag" << "Two Words" << "'"
        << "REPLACE:Permitted value of _test_flag is case sensitive (replace Two Words with two words)" << "two words"
        << "'";
    // A blank counts as the underscore of light_blue, so the value passes unchanged, quotes
    // included.
    QTest::newRow("blank for underscore") << "_test_flag" << "light blue" << "'" << "" << "light blue" << "'";
    // Once the case differs, the listed spelling is put in. Two blanks still match the one
    // underscore, and since light_blue holds no blank, the quotes go.
    QTest::newRow("blank for underscore, other case")
        << "_test_flag" << "Light  Blue" << "'"
        << "REPLACE:Permitted value of _test_flag is case sensitive (replace Light  Blue with light_blue)"
        << "light_blue" << "";
    QTest::newRow("hyphen for blank") << "_test_flag" << "two-words" << ""
                                      << "ERROR:two-words not a permitted value for _test_flag " + list << "two-words"
                                      << "";
    // The alias from initTestCase leads to the list of _test_flag, but the message keeps the name
    // that was passed in.
    QTest::newRow("through an alias")
        << "_test_flag_old" << "maybe" << "" << "ERROR:maybe not a permitted value for _test_flag_old " + list
        << "maybe" << "";
    // The permitted values here are single characters, so S, G and R are looked up one by one.
    QTest::newRow("refinement flags, each permitted") << "_atom_site_refinement_flags" << "SGR" << "" << "" << "SGR"
                                                      << "";
    // One wrong letter fails the whole value, and a lower-case g gets an error here, not the
    // change of case offered for _test_flag.
    QTest::newRow("refinement flags, one not permitted")
        << "_atom_site_refinement_flags" << "SgR" << ""
        << "ERROR:SgR not a permitted value for _atom_site_refinement_flags (concatenation of ., S, G, R, D, T, U, P)"
        << "SgR" << "";
    QTest::newRow("number") << "_test_length" << "1.234(5)" << "" << "" << "1.234(5)" << "";
    QTest::newRow("quoted number is not reported") << "_test_length" << "1.5" << "'" << "" << "1.5" << "'";
    QTest::newRow("quoted null number") << "_test_length" << "?" << "\""
                                        << "REPLACE:Unnecessary delimiters (replace \"?\" with ?)" << "?" << "";
    QTest::newRow("comma as decimal separator")
        << "_test_length" << "1,5" << "" << "ERROR:Value of _test_length (1,5) should be a number" << "1,5" << "";
    // The pattern lets "1.2.3" through; it is no number, and fails.
    QTest::newRow("two decimal points") << "_test_length" << "1.2.3" << ""
                                        << "ERROR:Value of _test_length (1.2.3) should be a number" << "1.2.3" << "";
    // The markup becomes an exponent: 1.5 and the -3 between the carets give 1.5E-3, which holds
    // no blank and loses its quotes. Answers from the number checks that rewrite end in a newline,
    // unlike those for permitted values.
    QTest::newRow("power of ten in markup")
        << "_test_length" << "1.5 x10^-3^" << "'" << "REPLACE:1.5 x10^-3^ should be 1.5E-3\n" << "1.5E-3" << "";
    QTest::newRow("power of ten in TeX markup")
        << "_test_length" << "2\\\\times10^4^" << "" << "REPLACE:2\\\\times10^4^ should be 2E4\n" << "2E4" << "";
    // Both bracketed groups are filled, (3) before the exponent and (4) after it, and this brings
    // two messages. They carry neither ERROR nor REPLACE, and the value is left as it is.
    QTest::newRow("two s.u.s") << "_test_length" << "1.2(3)E2(4)" << ""
                               << "s.u. should follow exponent: _test_length 1.2(3)E2(4)?\nTwo s.u.'s in 1.2(3)E2(4)?\n"
                               << "1.2(3)E2(4)" << "";
    QTest::newRow("s.u. with a decimal point")
        << "_test_length" << "1.2(0.3)" << "" << "s.u. contains decimal point: _test_length 1.2(0.3)\n" << "1.2(0.3)"
        << "";
    // An s.u. counts in units of the last digit: (5) after three decimals is 0.005, so -0.010 lies
    // two s.u.s below zero and passes. In the next row the s.u. is 0.01 and the limit is reported
    // as -0.03, three s.u.s below zero.
    QTest::newRow("inside the widened minimum") << "_test_length" << "-0.010(5)" << "" << "" << "-0.010(5)" << "";
    QTest::newRow("below the widened minimum") << "_test_length"
                                               << "-0.05(1)"
                                               << ""
                                               << "ERROR:_test_length value (-0.05(1)) below minimum (-0.03)\n"
                                               << "-0.05(1)"
                                               << "";
    QTest::newRow("at the limits") << "_test_angle" << "180" << "" << "" << "180" << "";
    // Without an s.u. the limit is not widened, so 180.5 fails against 180 itself.
    QTest::newRow("above the maximum") << "_test_angle" << "180.5" << ""
                                       << "ERROR:_test_angle value (180.5) above maximum (180)\n" << "180.5" << "";
    // The value is 11, above the limit of 10 that the next row reports. Its s.u. is 0.1 times ten,
    // so 1, which widens the limit enough; unscaled, even three s.u.s would reach only 10.3.
    QTest::newRow("s.u. scaled by the exponent") << "_test_upper" << "1.1E1(1)" << "" << "" << "1.1E1(1)" << "";
    // The range test works on the rewritten number, 20 against 10. ERROR comes before REPLACE in
    // the answer, and the rewritten value is handed back despite the error.
    QTest::newRow("rewritten and out of range")
        << "_test_upper" << "2 x10^1^" << ""
        << "ERROR:_test_upper value (2E1) above maximum (10)\nREPLACE:2 x10^1^ should be 2E1\n" << "2E1" << "";
    // A limit that is no number sets no bound.
    QTest::newRow("limit that is no number") << "_test_bad_limit" << "-5" << "" << "" << "-5" << "";
}

void ZCifValueCheckerTest::check()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, delimiter);
    QFETCH(QString, answer);
    QFETCH(QString, newValue);
    QFETCH(QString, newDelimiter);
    QString checkedValue = value;
    QString checkedDelimiter = delimiter;
    QCOMPARE(parser.checkDataValue(name, &checkedValue, &checkedDelimiter), answer);
    QCOMPARE(checkedValue, newValue);
    QCOMPARE(checkedDelimiter, newDelimiter);
}

void ZCifValueCheckerTest::requestedReplacements()
{
    // A parser of its own keeps these rules away from the member parser, whose answers for
    // _test_flag must come from the definition.
    zCifParser rules(0, QString());
    rules.loadDictionary(testrunner::ownFixture("reader/ddl1.dic"));
    // Rules under one name work in turn, each on the result of the one before: ^y turns yes into
    // Yes, and only then can ^Y(e)s$ match and leave its capture, e. The rule for x finds nothing
    // and is absent from the answer.
    rules.valueReplacements.insert("_test_flag", zCifValueReplacement{"_test_flag", QRegExp("^y"), "Y"});
    rules.valueReplacements.insert("_test_flag", zCifValueReplacement{"_test_flag", QRegExp("^Y(e)s$"), "\\1"});
    rules.valueReplacements.insert("_test_flag", zCifValueReplacement{"_test_flag", QRegExp("x"), "z"});
    QString value = QStringLiteral("yes");
    QString delimiter = QStringLiteral("'");
    // The result e is not in the list of _test_flag, yet no ERROR follows: after a requested
    // replacement the permitted values are not consulted.
    QCOMPARE(rules.checkDataValue("_test_flag", &value, &delimiter),
             QStringLiteral("REPLACE:Requested replacement of values of _test_flag that match \n^y\n^Y(e)s$"));
    QCOMPARE(value, QStringLiteral("e"));
    QCOMPARE(delimiter, QString());

    // No rule applies: the definition decides.
    value = QStringLiteral("nope");
    QVERIFY(rules.checkDataValue("_test_flag", &value, &delimiter).startsWith("ERROR:nope not a permitted value"));
}

void ZCifValueCheckerTest::numberScanMatchesThePattern()
{
    // Every text over the pattern's characters, up to five long, and a
    // sample of longer ones: the scan finds what the expression finds.
    QRegExp pattern("^([\\+\\-]?[\\d\\.]+)(\\([\\d\\.]+\\))?([Ee][\\+\\-]?\\d{1,3})?(\\([\\d+\\.]+\\))?$");
    // The last character is a digit outside ASCII. QRegExp's \d accepts such digits, so the scan
    // has to accept them too.
    const QString alphabet = QStringLiteral("1.+-()E ") + QChar(0x0663);
    QStringList texts{QString()};
    for (int length = 1, first = 0; length <= 5; ++length) {
        // The range from first to last holds the texts of the previous length. Fixing last before
        // the appends keeps the loop from extending its own output: 1 empty text gives 9 of length
        // one, those give 81 of length two, and so on.
        const int last = texts.size();
        for (int k = first; k < last; ++k) {
            for (const QChar c : alphabet)
                texts.append(texts.at(k) + c);
        }
        first = last;
    }
    // A fixed seed gives the same texts on each run, so a failure can be repeated. The unsigned
    // product wraps by definition, and the high bits are used because the low bits of such a
    // generator repeat quickly.
    quint32 state = 7;
    for (int k = 0; k < 20000; ++k) {
        QString text;
        const QString digits = QStringLiteral("0123456789.(+E)-e");
        for (int n = 4 + k % 12; n > 0; --n) {
            state = state * 1103515245u + 12345u;
            text += digits.at((state >> 16) % digits.size());
        }
        texts.append(text);
    }
    for (const QString &text : qAsConst(texts)) {
        ZCifNumber::Parts parts;
        const bool matched = ZCifNumber::split(text, &parts);
        // The pattern is anchored, so indexIn gives 0 or -1. The empty text must fail on both
        // sides, as the mantissa needs at least one character.
        QCOMPARE(matched, pattern.indexIn(text) == 0);
        if (!matched)
            continue;
        // A group that took no part gives an empty string from cap(), and QString compares null
        // and empty as equal, so an absent part needs no special case.
        QCOMPARE(parts.mantissa.toString(), pattern.cap(1));
        QCOMPARE(parts.uncertainty.toString(), pattern.cap(2));
        QCOMPARE(parts.exponent.toString(), pattern.cap(3));
        QCOMPARE(parts.lastUncertainty.toString(), pattern.cap(4));
    }
}

void ZCifValueCheckerTest::numberValueMatchesTheLibrary_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("plain decimals")
        << QStringList{"0", "-0", "+0.0", "1.", ".5", "-.5", "+.25", "007", "0.1", "3.14159", "-2.50", "1.0000"};
    // A lone sign does not get past split and is skipped by the test. The others do get past, as
    // the mantissa may hold points in any number, and it is the conversion that must refuse them.
    QTest::newRow("no number") << QStringList{".", "+", "-", "1.2.3", "..5", "-."};
    // A double holds any integer of up to 15 digits exactly, but not every longer one, so these
    // rows lie on both sides of that bound.
    QTest::newRow("15 digits and more") << QStringList{"123456789012345", "0.000000000000001", "9.99999999999999",
                                                       "1234567890123456", "0.12345678901234567890", "-99999999999999.9"};
    // For the exponents far out of range, the library's own verdict is the expected one, whether
    // it accepts or refuses.
    QTest::newRow("with exponents") << QStringList{"-2.5e3", "1E-5", "6.02e+23", "1e999", "1e-999", "0e5"};
    // Random decimals of 1 to 18 digits with a point anywhere.
    QStringList random;
    quint32 state = 11;
    for (int k = 0; k < 20000; ++k) {
        state = state * 1103515245u + 12345u;
        const int digits = 1 + (state >> 16) % 18;
        QString text = (state >> 8) % 3 == 0 ? QStringLiteral("-") : QString();
        // The point may equal digits, a position the loop below never reaches, and the text is
        // then an integer. With 0 the point comes first, as in .25.
        const int point = int((state >> 4) % (digits + 1));
        for (int n = 0; n < digits; ++n) {
            state = state * 1103515245u + 12345u;
            if (n == point)
                text += QLatin1Char('.');
            text += QLatin1Char(char('0' + (state >> 16) % 10));
        }
        random.append(text);
    }
    // The texts share one row; the failure message names the text at fault.
    QTest::newRow("random decimals") << random;
}

// The checker works out plain decimals itself: the number and whether it is
// one must be the library's, to the last bit.
void ZCifValueCheckerTest::numberValueMatchesTheLibrary()
{
    QFETCH(QStringList, texts);
    for (const QString &text : qAsConst(texts)) {
        ZCifNumber::Parts parts;
        if (!ZCifNumber::split(text, &parts))
            continue;
        bool libraryOk = false;
        const double expected = (parts.mantissa.toString() + parts.exponent.toString()).toDouble(&libraryOk);
        bool ok = !libraryOk;
        const double number = ZCifNumber::toDouble(parts.mantissa, parts.exponent, &ok);
        QVERIFY2(ok == libraryOk, qPrintable(text));
        // Comparing bytes also tells -0 from 0, which == would treat as equal. A refused text has
        // no number to compare.
        if (ok)
            QVERIFY2(std::memcmp(&number, &expected, sizeof(double)) == 0, qPrintable(text));
    }
}

void ZCifValueCheckerTest::dictionaryException_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exempt");
    QTest::newRow("program's own name") << "_kestrow_datablock.id" << true;
    // The leading blank and the capitals must not matter: the name is trimmed and compared without
    // regard to case.
    QTest::newRow("journal maker's name") << " _VEXA_compat" << true;
    QTest::newRow("refinement program in capitals") << "_SHELX_res_file" << true;
    QTest::newRow("another program") << "_oxford_refinement" << true;
    QTest::newRow("diffractometer program in the middle") << "_diffrn_oxdiff_ac3_digest" << true;
    QTest::newRow("validation reply") << "_vrf_PLAT023_I" << true;
    QTest::newRow("extra geometry table") << "_geom_extra_table_head_1" << true;
    QTest::newRow("core name") << "_cell_length_a" << false;
    // The same program name that exempts _SHELX_res_file does not count here, because other text
    // comes before it.
    QTest::newRow("prefix not at the start") << "_x_shelx" << false;
}

void ZCifValueCheckerTest::dictionaryException()
{
    QFETCH(QString, name);
    QFETCH(bool, exempt);
    QCOMPARE(zCifParser::dictionaryException(name), exempt);
}

void ZCifValueCheckerTest::nullvalue()
{
    QVERIFY(zCifParser::nullvalue(" ? "));
    QVERIFY(zCifParser::nullvalue("."));
    // Blank text counts as null once trimmed, like a single ? or point; two question marks are an
    // ordinary value.
    QVERIFY(zCifParser::nullvalue("\n"));
    QVERIFY(!zCifParser::nullvalue("0"));
    QVERIFY(!zCifParser::nullvalue("??"));
}

KESTROW_TEST(ZCifValueCheckerTest)
#include "zcifvaluecheckertest.moc"
