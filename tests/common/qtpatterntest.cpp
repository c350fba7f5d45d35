// The compiled patterns must replace exactly what the classic engine
// replaces: the preprint's passes moved to them without changing a byte.
#include "common/qtpattern.h"

#include "testrunner.h"

#include <QRegExp>
#include <QTest>

class QtPatternTest : public QObject
{
    Q_OBJECT

private slots:
    void replacesAsTheClassicEngine_data();
    void replacesAsTheClassicEngine();
    void reportsWhetherAnythingMatched();
    void findsWhatTheCheckedSearchFinds_data();
    void findsWhatTheCheckedSearchFinds();
    void spaceAsTheEngineReadsIt();
};

void QtPatternTest::replacesAsTheClassicEngine_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("minimal");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("replacement");
    QTest::newRow("dot crosses lines") << "<b>.*</b>" << false << "a<b>x\ny</b>c" << "B";
    // QRegExp's dot matches a line feed; a QRegularExpression needs an option for that, and
    // without it this text would stay unchanged.
    QTest::newRow("dollar only at the end") << "x$" << false << "ax\n" << "Y";
    // Pair of the row above: there QRegExp finds nothing, because a line feed follows the x, while
    // a Perl-style dollar also matches before a final line feed and would give "aY" and the line
    // feed. Here both engines must replace.
    QTest::newRow("dollar at the end") << "x$" << false << "ax" << "Y";
    QTest::newRow("caret only at the start") << "^a" << false << "ab\nab" << "-";
    // QRegExp reads up to four hex digits after \x, so the result is "a#23". Perl syntax takes
    // two, and would look for "#" followed by "23", which this text does not hold.
    QTest::newRow("four-digit hex character") << "\\x2323" << false << QString("a") + QChar(0x2323) + "23" << "#";
    QTest::newRow("minimal") << "<i>(.+)</i>" << true << "<i>a</i> <i>b</i>" << "[\\1]";
    // Same input as the minimal row, which gives "[a] [b]"; greedy, the group runs from the a to
    // the b, across the tags between them, and a single replacement is made.
    QTest::newRow("greedy") << "<i>(.+)</i>" << false << "<i>a</i> <i>b</i>" << "[\\1]";
    QTest::newRow("two groups swapped") << "(\\d+)-(\\d+)" << false << "1-2 and 30-40" << "\\2-\\1";
    // With twelve groups captured, \12 means the twelfth and not the first followed by a 2, so the
    // text becomes "la".
    QTest::newRow("twelve groups") << "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)" << false << "abcdefghijkl" << "\\12\\1";
    // QRegExp counts a combining mark as a word character, so there is no boundary after the l and
    // the text must stay as it is.
    QTest::newRow("mark inside a word") << "\\bmg/ml\\b" << false << QString("5 mg/ml") + QChar(0x301) << "x";
    QTest::newRow("word boundary") << "\\bmL\\b" << false << "5 mL, mLx" << "ml";
    QTest::newRow("digit of another script") << "\\d" << false << QString("1") + QChar(0x663) << "D";
    QTest::newRow("space of another kind") << "a\\s+b" << false << QString("a") + QChar(0xa0) + "b" << "ab";
    QTest::newRow("word class in a set") << "[\\w.]+@" << false << "x.y_1@z" << "@";
    QTest::newRow("class with a bracket") << "[]a]+" << false << "]a]b" << "-";
    QTest::newRow("no match") << "zz" << false << "abc" << "x";
    QTest::newRow("optional whitespace") << "\\s*bgcolor=\"[^\"]+\"" << false << "<td  bgcolor=\"#e0e3ff\">" << "";
}

void QtPatternTest::replacesAsTheClassicEngine()
{
    QFETCH(QString, pattern);
    QFETCH(bool, minimal);
    QFETCH(QString, text);
    QFETCH(QString, replacement);
    // The rows carry no expected result: QRegExp works it out here from the same input, so a new
    // row needs no answer written by hand.
    QRegExp classic(pattern);
    classic.setMinimal(minimal);
    QString expected = text;
    expected.replace(classic, replacement);
    QString actual = text;
    qtPattern::replaceAll(actual, pattern, replacement, minimal);
    QCOMPARE(actual, expected);
}

void QtPatternTest::reportsWhetherAnythingMatched()
{
    QString text = QStringLiteral("abc");
    QVERIFY(!qtPattern::replaceAll(text, QStringLiteral("x"), QStringLiteral("y")));
    QVERIFY(qtPattern::replaceAll(text, QStringLiteral("b"), QStringLiteral("y")));
    // Sees the work of both calls: the one that answered false must also have left the text alone.
    QCOMPARE(text, QStringLiteral("ayc"));
}

// The search skips the engine's own check of the text only where every
// surrogate stands in a pair; a broken pair anywhere is left to that check.
void QtPatternTest::findsWhatTheCheckedSearchFinds_data()
{
    QTest::addColumn<QString>("text");
    const QString run(300, QLatin1Char('a'));
    // Together the two units form the pair for U+1D400; either one without the other makes the
    // text invalid UTF-16.
    const QChar high(0xD835);
    const QChar low(0xDC00);
    QTest::newRow("no surrogates") << run + "x.x";
    QTest::newRow("pair far in") << run + high + low + "x.";
    QTest::newRow("pair at the start") << QString(high) + low + "x";
    QTest::newRow("high surrogate alone far in") << run + high + "x.";
    QTest::newRow("low surrogate alone") << QString(low) + "x";
    QTest::newRow("high surrogate at the end") << run + "x" + high;
    QTest::newRow("pair then a lone low one") << run + high + low + low + "x";
}

void QtPatternTest::findsWhatTheCheckedSearchFinds()
{
    QFETCH(QString, text);
    const QRegularExpression &expression = qtPattern::compiled(QStringLiteral("x(.)"));
    QStringList checked;
    // The engine's check refuses a text with a lone surrogate, so for those rows this list is
    // empty even where an x has a character after it, and the other search must find nothing as
    // well.
    for (auto all = expression.globalMatch(text); all.hasNext();)
        checked << all.next().captured(1);
    QStringList found;
    for (auto all = qtPattern::matches(expression, text); all.hasNext();)
        found << all.next().captured(1);
    QCOMPARE(found, checked);
}

// The hand-written matchers' white space is the engine's, character by
// character over the whole basic plane.
void QtPatternTest::spaceAsTheEngineReadsIt()
{
    const QRegularExpression &space = qtPattern::compiled(QStringLiteral("^\\s$"));
    // The counter is wider than 16 bits on purpose: a ushort would wrap from 0xFFFF to 0 and the
    // loop would not end.
    for (uint code = 0; code < 0x10000; ++code) {
        // A surrogate alone is not valid text for the engine, so its answer would say nothing
        // about white space.
        if (QChar::isSurrogate(code))
            continue;
        const QString text{QChar(ushort(code))};
        if (qtPattern::isSpace(text.at(0)) != space.match(text).hasMatch())
            QFAIL(qPrintable(QStringLiteral("U+%1").arg(code, 4, 16, QLatin1Char('0'))));
    }
}

KESTROW_TEST(QtPatternTest)
#include "qtpatterntest.moc"
