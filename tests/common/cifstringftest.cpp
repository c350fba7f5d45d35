#include "common/cifstringf.h"

#include "dialogs/logform.h"
#include "testrunner.h"

#include <QTest>
#include <QWidget>

#include <memory>

class CifStringFTest : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void findreplace_data();
    void findreplace();
    void findreplaceRex_data();
    void findreplaceRex();
    void findreplaceRexPy_data();
    void findreplaceRexPy();
    void caseHelpers();
    void nullvalue_data();
    void nullvalue();
    void logmsg_data();
    void logmsg();
    void logmsgSetsStatusBeforeAnnouncing();
    void emptyLogMessageChangesNothing();
};

void CifStringFTest::construction()
{
    QWidget window;
    cifStringF layer(&window);
    QVERIFY(layer.statusText.isEmpty());
    QVERIFY(!layer.statusText.isNull());
    QCOMPARE(layer.logWindow->parent(), &window);
    QCOMPARE(layer.logWindow->windowTitle(), QStringLiteral("Kestrow - log messages"));
    QVERIFY(!layer.logWindow->isVisible());
    QVERIFY(layer.logWindow->logText().isEmpty());

    // Without a parent the log window belongs to nobody: the layer leaves it alone.
    cifStringF dialogLayer(nullptr);
    std::unique_ptr<logForm> ownLog(dialogLayer.logWindow);
    QVERIFY(ownLog->parent() == nullptr);
}

void CifStringFTest::findreplace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");
    QTest::newRow("inserted text is not searched again") << "aaa" << "a" << "aa" << "aaaaaa";
    QTest::newRow("occurrences do not overlap") << "aaa" << "aa" << "b" << "ba";
    QTest::newRow("empty search") << "abc" << "" << "x" << "abc";
    QTest::newRow("case-sensitive") << "aAa" << "A" << "x" << "axa";
    QTest::newRow("removal") << "a<br>b<br>" << "<br>" << "" << "ab";
}

void CifStringFTest::findreplace()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    QCOMPARE(cifStringF::findreplace(text, search, replacement), expected);
}

void CifStringFTest::findreplaceRex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("templ");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    const QString line = QStringLiteral("[Ll]ine ([0-9]{1,5})");
    const QString link = QStringLiteral("<A href=\"line %2\">%1</A>");
    QTest::newRow("mode 0 fills from the whole match")
        << "see line 12" << line << link << 0 << "see <A href=\"line 12\">line 12</A>";
    QTest::newRow("mode 1 fills from the first group")
        << "see line 12" << line << link << 1 << "see <A href=\"line %2\">12</A>";
    QTest::newRow("mode 2 matches minimally") << "<b>x</b> and <b>y</b>" << "<b>(.*)</b>" << "%1" << 2 << "x and y";
    QTest::newRow("mode 1 matches greedily")
        << "<b>x</b> and <b>y</b>" << "<b>(.*)</b>" << "%1" << 1 << "x</b> and <b>y";
    QTest::newRow("caret only at the start of the whole text") << "aaa" << "^a" << "b" << 1 << "baa";
    QTest::newRow("captured marker filled by the next capture") << "%2-b" << "(\\S+)-(\\S+)" << "[%1]" << 1 << "[b]";
    QTest::newRow("more captures than markers") << "a-b" << "(a)-(b)" << "%1" << 1 << "a";
    QTest::newRow("empty template removes every match") << "a1b22c" << "[0-9]+" << "" << 1 << "abc";
    QTest::newRow("replacement not searched again") << "ab" << "a" << "aa" << 1 << "aab";
    QTest::newRow("empty expression") << "abc" << "" << "x" << 1 << "abc";
    QTest::newRow("expression that does not compile") << "abc" << "(a" << "x" << 1 << "abc";
    // A rule read from a map file may match the empty text; the search must
    // still come to an end.
    QTest::newRow("empty matches with a template") << "abc" << "x*" << "-" << 1 << "-a-b-c-";
    QTest::newRow("empty matches without a template") << "abc" << "x*" << "" << 1 << "abc";
    QTest::newRow("empty text, empty match") << "" << "x*" << "-" << 1 << "-";
}

void CifStringFTest::findreplaceRex()
{
    QFETCH(QString, text);
    QFETCH(QString, expression);
    QFETCH(QString, templ);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    QCOMPARE(cifStringF::findreplaceRex(text, expression, templ, mode), expected);
}

void CifStringFTest::findreplaceRexPy_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("templ");
    QTest::addColumn<QString>("expected");
    const QString etAl = QStringLiteral("(?<!<i>)\\b(et)\\.?\\s*(al)(\\.?|\\b)");
    const QString italic = QStringLiteral("<i>%1 %2</i>%3");
    QTest::newRow("look-behind leaves the italic one")
        << "<i>et al.</i> and et al." << etAl << italic << "<i>et al.</i> and <i>et al</i>.";
    QTest::newRow("match inside an href value left alone")
        << "<a href=\"et al.htm\">et al.</a>" << etAl << italic << "<a href=\"et al.htm\"><i>et al</i>.</a>";
    QTest::newRow("match inside an src value left alone")
        << "<img src=\"x.png\"> x" << "(x)" << "<b>%1</b>" << "<img src=\"x.png\"> <b>x</b>";
    QTest::newRow("unclosed look-behind") << "et al." << "(?<!<i>\\b(et)" << "%1" << "et al.";
    QTest::newRow("empty look-behind") << "et al." << "(?<!)et" << "x" << "et al.";
    QTest::newRow("escaped parentheses inside the look-behind")
        << "(a)b ab" << "(?<!\\(a\\))b" << "B" << "(a)b aB";
    QTest::newRow("empty expression") << "abc" << "" << "x" << "abc";
    QTest::newRow("empty matches, one left alone") << "ab" << "(?<!a)x*" << "-" << "-ab-";
}

void CifStringFTest::findreplaceRexPy()
{
    QFETCH(QString, text);
    QFETCH(QString, expression);
    QFETCH(QString, templ);
    QFETCH(QString, expected);
    QCOMPARE(cifStringF::findreplaceRexPy(text, expression, templ, 1), expected);
}

void CifStringFTest::caseHelpers()
{
    QCOMPARE(cifStringF::initlower("DNA Polymerase Beta"), QStringLiteral("DNA polymerase Beta"));
    QCOMPARE(cifStringF::initlower("X-RAY"), QStringLiteral("X-RAY"));
    QCOMPARE(cifStringF::initlower("a Bc De"), QStringLiteral("a bc De"));
    QCOMPARE(cifStringF::initcaps("x-ray"), QStringLiteral("X-ray"));
    QCOMPARE(cifStringF::initcaps(""), QString(""));
}

void CifStringFTest::nullvalue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("expected");
    QTest::newRow("question mark") << "?" << true;
    QTest::newRow("point with blanks") << " . " << true;
    QTest::newRow("NOT FOUND") << "NOT FOUND" << true;
    QTest::newRow("NOT_FOUND") << "NOT_FOUND" << true;
    QTest::newRow("question mark in a link") << "<a href=\"#x\">?</a>" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("two question marks") << "??" << false;
    QTest::newRow("n/a") << "n/a" << false;
    QTest::newRow("lower-case not found") << "not found" << false;
}

void CifStringFTest::nullvalue()
{
    QFETCH(QString, value);
    QFETCH(bool, expected);
    QCOMPARE(cifStringF::nullvalue(value), expected);
}

void CifStringFTest::logmsg_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("status");
    const QString paragraphs = QStringLiteral("<p>a</p><p>b</p>");
    QTest::newRow("level 1 flattens and shows") << paragraphs << 1 << "a<br>b" << "a b";
    QTest::newRow("level 2 flattens and clears") << paragraphs << 2 << "a<br>b" << "";
    QTest::newRow("level 3 keeps paragraphs") << paragraphs << 3 << paragraphs << "";
    QTest::newRow("level 1 keeps the xhtml break") << "a<br />b" << 1 << "a<br />b" << "a<br />b";

    const QString exact(200, QLatin1Char('x'));
    QTest::newRow("200 characters shown whole") << exact << 1 << exact << exact;
    const QString anchor = QStringLiteral("<a href=\"line 5\">line 5</a>");
    const QString withAnchor = anchor + QString(201 - anchor.size(), QLatin1Char('y'));
    QTest::newRow("201 characters with a link")
        << withAnchor << 1 << withAnchor << "Please view log messages (" + anchor + ")";
    const QString longPlain(201, QLatin1Char('z'));
    QTest::newRow("201 characters without a link") << longPlain << 1 << longPlain << "Please view log messages";
}

void CifStringFTest::logmsg()
{
    QFETCH(QString, message);
    QFETCH(int, level);
    QFETCH(QString, logged);
    QFETCH(QString, status);
    QWidget window;
    cifStringF layer(&window);
    layer.statusText = QStringLiteral("earlier");
    layer.logmsg(message, level);
    QCOMPARE(layer.logWindow->logText(), logged + "<br>");
    QCOMPARE(layer.statusText, status);
}

void CifStringFTest::logmsgSetsStatusBeforeAnnouncing()
{
    QWidget window;
    cifStringF layer(&window);
    QString seen;
    connect(layer.logWindow, &logForm::logchanged, this, [&]() { seen = layer.statusText; });
    layer.logmsg(QStringLiteral("Syntax error in _cell_length_a - see log"), 1);
    QCOMPARE(seen, QStringLiteral("Syntax error in _cell_length_a - see log"));
}

void CifStringFTest::emptyLogMessageChangesNothing()
{
    QWidget window;
    cifStringF layer(&window);
    layer.statusText = QStringLiteral("kept");
    layer.logmsg(QString(), 1);
    QCOMPARE(layer.statusText, QStringLiteral("kept"));
    QVERIFY(layer.logWindow->logText().isEmpty());
}

KESTROW_TEST(CifStringFTest)
#include "cifstringftest.moc"
