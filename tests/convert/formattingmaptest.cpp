/*
 * Checks how formatting rules get from a map file into converted text. parseFormattingMapLine
 * takes a single line apart, readFormattingMap collects patterns and replacements in two parallel
 * lists, and formatGeneral applies the rules of the files named in the call, file by file and line
 * by line. The tests of reading and order write small maps to a temporary folder, while
 * shippedMaps needs the real ones in the py folder beside the test executable.
 */
#include "convert/ciftohtm.h"
#include "convert/formattingrules.h"

#include "testfiles.h"
#include "testrunner.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// Formatting maps: the rule format, applying the rules of the files a
// caller names, and the maps the program ships.
class FormattingMapTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot ending in _data first, to fill the table for the slot of the same name;
    // the pair is tied together by name alone.
    void parseLine_data();
    void parseLine();
    void readsFileInOrderAndDecodesLatin1();
    void rulesApplyInFileOrder();
    void eachCallerGetsTheRulesOfItsOwnFiles();
    void missingFileIsReadAgain();
    void shippedMaps_data();
    void shippedMaps();
};

void FormattingMapTest::parseLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("isRule");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("replacement");
    QTest::newRow("group reference") << "(b)/x\\1y/" << true << "(b)" << "x%1y";
    QTest::newRow("escaped slashes") << "a\\/b/c\\/d/" << true << "a/b" << "c/d";
    // The last character is dropped whatever it is: "bc" gives "b".
    QTest::newRow("no closing slash") << "a/bc" << true << "a" << "b";
    QTest::newRow("indented hash is a rule") << " # a/b/" << true << "# a" << "b";
    // \2 turns into the place marker %2, while the backslash before w, not being followed by a
    // digit, comes out doubled.
    QTest::newRow("other backslashes doubled") << "x/\\w\\2/" << true << "x" << "\\\\w%2";
    QTest::newRow("comment") << "#(b)/x/" << false << "" << "";
    QTest::newRow("blank") << "   " << false << "" << "";
    QTest::newRow("no separator") << "abc" << false << "" << "";
    QTest::newRow("empty pattern") << "/abc/" << false << "" << "";
}

void FormattingMapTest::parseLine()
{
    QFETCH(QString, line);
    QFETCH(bool, isRule);
    QFETCH(QString, pattern);
    QFETCH(QString, replacement);
    QString readPattern;
    QString readReplacement;
    QCOMPARE(parseFormattingMapLine(line, &readPattern, &readReplacement), isRule);
    if (isRule) {
        QCOMPARE(readPattern, pattern);
        QCOMPARE(readReplacement, replacement);
    }
}

void FormattingMapTest::readsFileInOrderAndDecodesLatin1()
{
    QTemporaryDir dir;
    const QString path = testFiles::write(dir, "a.map", "# rules\r\nb/c/\r\n\r\n\xe9/e/\r\n");
    FormattingRules rules;
    QVERIFY(readFormattingMap(path, &rules));
    // A lone byte 0xE9 is not valid UTF-8, so this pattern comes out right only when the file is
    // decoded as Latin-1. The comment line and the blank line leave no entry in either list.
    QCOMPARE(rules.patterns, (QStringList{"b", QString(QChar(0xe9))}));
    QCOMPARE(rules.replacements, (QStringList{"c", "e"}));
    // A failed read reports false and leaves the rules already collected in place.
    QVERIFY(!readFormattingMap(dir.filePath("missing.map"), &rules));
    QCOMPARE(rules.patterns.size(), 2);
}

void FormattingMapTest::rulesApplyInFileOrder()
{
    QTemporaryDir dir;
    // Only the first rule can make the "xb" that the second looks for: abc becomes axbyc, then
    // aQyc, then a<i> q</i>yc, and tidying moves the blank out in front of the tag.
    const QString first = testFiles::write(dir, "first.map", "(b)/x\\1y/\nxb/Q/\n");
    const QString second = testFiles::write(dir, "second.map", "Q/<i> q</i>/\n");
    QWidget owner;
    cifToHtm layer(&owner);
    // Rules apply one after another; the tags are tidied at the end; an href
    // value is left alone.
    QCOMPARE(layer.formatGeneral("abc <a href=\"b.htm\">b</a>", {first, second}),
             QStringLiteral("a <i>q</i>yc <a href=\"b.htm\"> <i>q</i>y</a>"));
    QCOMPARE(layer.htmRegExps, (QStringList{"(b)", "xb", "Q"}));
    QCOMPARE(layer.htmReplacements, (QStringList{"x%1y", "Q", "<i> q</i>"}));
}

void FormattingMapTest::eachCallerGetsTheRulesOfItsOwnFiles()
{
    // The preview names two maps, the article one. The rules of whichever
    // conversion ran first used to serve every later call.
    QTemporaryDir dir;
    const QString both = testFiles::write(dir, "htmlsgml.map", "alpha/A/\n");
    const QString html = testFiles::write(dir, "html.map", "beta/B/\n");
    QWidget owner;
    cifToHtm layer(&owner);
    QCOMPARE(layer.formatGeneral("alpha beta", {html}), QStringLiteral("alpha B"));
    QCOMPARE(layer.formatGeneral("alpha beta", {both, html}), QStringLiteral("A B"));
    // Repeats the first call after one that also named the other map; alpha must stay as it is
    // again.
    QCOMPARE(layer.formatGeneral("alpha beta", {html}), QStringLiteral("alpha B"));
}

void FormattingMapTest::missingFileIsReadAgain()
{
    QTemporaryDir dir;
    QWidget owner;
    cifToHtm layer(&owner);
    const QString path = dir.filePath("late.map");
    // With no rules at all the tags are still tidied.
    QCOMPARE(layer.formatGeneral("x<i> y</i>", {path}), QStringLiteral("x <i>y</i>"));
    QVERIFY(layer.htmRegExps.isEmpty());
    // Written to the path that has just failed, so a failed read must not be remembered as an
    // empty map.
    testFiles::write(dir, "late.map", "y/z/\n");
    QCOMPARE(layer.formatGeneral("x y", {path}), QStringLiteral("x z"));
}

void FormattingMapTest::shippedMaps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("et al.") << "Smith et al. (2001)" << "Smith <i>et al.</i> (2001)";
    QTest::newRow("et al. already italic") << "Smith <i>et al.</i>" << "Smith <i>et al.</i>";
    // "metal alloys" contains the letters "et al", so the rule must look at word boundaries.
    QTest::newRow("metal is a word") << "metal alloys" << "metal alloys";
    QTest::newRow("in situ") << "grown in situ." << "grown <i>in situ</i>.";
    QTest::newRow("X-ray") << "x-Ray data" << "X-ray data";
    QTest::newRow("displacement parameter") << "U<sub>iso</sub>(H) = 1.2U<sub>eq</sub>(C)"
                                            << "<i>U</i><sub>iso</sub>(H) = 1.2<i>U</i><sub>eq</sub>(C)";
    QTest::newRow("displacement parameter already italic") << "<i>U</i><sub>iso</sub>" << "<i>U</i><sub>iso</sub>";
    QTest::newRow("merging R") << "R<sub>int</sub> = 0.041" << "<i>R</i><sub>int</sub> = 0.041";
    QTest::newRow("link target untouched") << "<a href=\"x-ray.htm\">x-ray</a>" << "<a href=\"x-ray.htm\">X-ray</a>";
}

void FormattingMapTest::shippedMaps()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString folder = QCoreApplication::applicationDirPath() + "/py/";
    QWidget owner;
    cifToHtm layer(&owner);
    QCOMPARE(layer.formatGeneral(text, {folder + "htmlsgml.map", folder + "html.map"}), expected);
    // For the article map only reading is checked, and that it holds at least one rule.
    FormattingRules article;
    QVERIFY(readFormattingMap(folder + "sgml.map", &article));
    QVERIFY(!article.patterns.isEmpty());
}

KESTROW_TEST(FormattingMapTest)
#include "formattingmaptest.moc"
