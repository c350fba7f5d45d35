/*
 * Checks the text helpers of cifStringF and its message logging. Most checks come in pairs: Qt
 * Test calls the slot ending in _data to fill a table, then runs its partner once for each row,
 * which fetches the columns by name and compares one call's result with the expected text. The
 * helpers are called as static functions, so those slots need no object; the logging slots build a
 * window and a layer on the stack, and nothing is shared from one slot to the next. Two slots go
 * beyond hand-written rows: one tries every short text over a small alphabet, the other folds a
 * few hundred generated texts.
 */
#include "common/cifstringf.h"

#include "dialogs/logform.h"
#include "testrunner.h"

#include <QPair>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

// Qt Test finds the private slots through the meta-object and runs them in the order declared. A
// data slot has to keep the name of its partner plus _data, or the partner runs without a table
// and its QFETCH calls fail. Because the class with Q_OBJECT lives in a .cpp file, the .moc file
// has to be included at the end.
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
    void flattenParagraphsAsTheReplacementsDo();
    void logmsgSetsStatusBeforeAnnouncing();
    void emptyLogMessageChangesNothing();
    void getDataFromList_data();
    void getDataFromList();
    void joinedDataFromList_data();
    void joinedDataFromList();
    void getDataFromListAndDelims();
    void listToTable_data();
    void listToTable();
    void RoundUp_data();
    void RoundUp();
    void intToRomNum_data();
    void intToRomNum();
    void spliteigthy_data();
    void spliteigthy();
    void spliteigthyKeepsLinesShortAndOpen();
};

// The window is declared before the layer and so outlives it. The log window is a child of the
// window, and Qt deletes it when the window goes out of scope.
void CifStringFTest::construction()
{
    QWidget window;
    cifStringF layer(&window);
    QVERIFY(layer.statusText.isEmpty());
    // QString tells an empty text from a null one; a new layer has to start with the empty one.
    QVERIFY(!layer.statusText.isNull());
    // The layer's log is the log window, though the layer knows it only as its log.
    auto *log = dynamic_cast<logForm *>(layer.messageLog);
    // The cast gives null for a log of another type. QVERIFY leaves the slot then, before the
    // pointer is used below.
    QVERIFY(log);
    QCOMPARE(log->parent(), &window);
    QCOMPARE(log->windowTitle(), QStringLiteral("Kestrow - log messages"));
    QVERIFY(!log->isVisible());
    QVERIFY(layer.messageLog->logText().isEmpty());

    // Without a parent the log window belongs to nobody: the layer leaves it alone.
    cifStringF dialogLayer(nullptr);
    // With no parent to delete the log window, the pointer takes it over here. It is declared
    // after the layer and is therefore destroyed first, so the layer's destructor runs when its
    // log is already gone.
    std::unique_ptr<logForm> ownLog(dynamic_cast<logForm *>(dialogLayer.messageLog));
    QVERIFY(ownLog);
    QVERIFY(ownLog->parent() == nullptr);
}

// Columns have to be added before the first row, and each row streams its values in the order and
// types of the columns. Qt Test turns a plain string literal into a QString, which is why the
// literals fit QString columns.
void CifStringFTest::findreplace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");
    // Each of the three letters given is replaced once, which makes six. A search that went back
    // over its own insertions would find "a" again without end.
    QTest::newRow("inserted text is not searched again") << "aaa"
                                                         << "a"
                                                         << "aa"
                                                         << "aaaaaa";
    // The first "aa" is taken at position 0 and the search goes on at 2, where a single "a" is
    // left.
    QTest::newRow("occurrences do not overlap") << "aaa"
                                                << "aa"
                                                << "b"
                                                << "ba";
    // An empty text could be found at every position; the rule is to leave the text as it is,
    // where QString::replace would insert "x" around each letter.
    QTest::newRow("empty search") << "abc"
                                  << ""
                                  << "x"
                                  << "abc";
    QTest::newRow("case-sensitive") << "aAa"
                                    << "A"
                                    << "x"
                                    << "axa";
    QTest::newRow("removal") << "a<br>b<br>"
                             << "<br>"
                             << ""
                             << "ab";
}

void CifStringFTest::findreplace()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    QCOMPARE(cifStringF::findreplace(text, search, replacement), expected);
}

// The mode selects both how the template is filled and how the expression matches. In modes 1 and
// 2 the marker %1 stands for the first group, in mode 0 for the whole match; mode 2 also makes the
// quantifiers stop at the shortest match.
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
    // The expression has one group, so nothing is left for %2 and the marker stays in the text as
    // written.
    QTest::newRow("mode 1 fills from the first group")
        << "see line 12" << line << link << 1 << "see <A href=\"line %2\">12</A>";
    QTest::newRow("mode 2 matches minimally") << "<b>x</b> and <b>y</b>"
                                              << "<b>(.*)</b>"
                                              << "%1" << 2 << "x and y";
    // The greedy ".*" runs to the last closing tag, so there is one match from the first "<b>" to
    // the end. The row above takes the same text in mode 2 and gets two matches.
    QTest::newRow("mode 1 matches greedily") << "<b>x</b> and <b>y</b>"
                                             << "<b>(.*)</b>"
                                             << "%1" << 1 << "x</b> and <b>y";
    // After the first replacement the search goes on behind the "b". That place must not count as
    // a start of the text, or all three letters would be replaced.
    QTest::newRow("caret only at the start of the whole text") << "aaa"
                                                               << "^a"
                                                               << "b" << 1 << "baa";
    // The captures are filled in one after the other: the first is itself "%2" and turns "[%1]"
    // into "[%2]", then the second capture, "b", replaces that marker.
    QTest::newRow("captured marker filled by the next capture") << "%2-b"
                                                                << "(\\S+)-(\\S+)"
                                                                << "[%1]" << 1 << "[b]";
    // The second capture finds no marker and is dropped, together with the hyphen of the match.
    QTest::newRow("more captures than markers") << "a-b"
                                                << "(a)-(b)"
                                                << "%1" << 1 << "a";
    QTest::newRow("empty template removes every match") << "a1b22c"
                                                        << "[0-9]+"
                                                        << "" << 1 << "abc";
    QTest::newRow("replacement not searched again") << "ab"
                                                    << "a"
                                                    << "aa" << 1 << "aab";
    QTest::newRow("empty expression") << "abc"
                                      << ""
                                      << "x" << 1 << "abc";
    // A broken expression is no error for the caller: the text comes back unchanged.
    QTest::newRow("expression that does not compile") << "abc"
                                                      << "(a"
                                                      << "x" << 1 << "abc";
    // A rule read from a map file may match the empty text; the search must
    // still come to an end.
    QTest::newRow("empty matches with a template") << "abc"
                                                   << "x*"
                                                   << "-" << 1 << "-a-b-c-";
    // The empty matches found before each letter and at the end are replaced by nothing, and no
    // letter may be lost on the way.
    QTest::newRow("empty matches without a template") << "abc"
                                                      << "x*"
                                                      << "" << 1 << "abc";
    // A text without characters still has one position, and so exactly one empty match.
    QTest::newRow("empty text, empty match") << ""
                                             << "x*"
                                             << "-" << 1 << "-";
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

// These rows are for expressions with a negative look-behind "(?<!...)". There is no mode column,
// as the partner slot passes the same mode for each row.
void CifStringFTest::findreplaceRexPy_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("templ");
    QTest::addColumn<QString>("expected");
    // The groups are "et", "al" and the full stop. The stop is captured apart so that the template
    // can put it behind the closing tag: "et al." becomes "<i>et al</i>.".
    const QString etAl = QStringLiteral("(?<!<i>)\\b(et)\\.?\\s*(al)(\\.?|\\b)");
    const QString italic = QStringLiteral("<i>%1 %2</i>%3");
    QTest::newRow("look-behind leaves the italic one")
        << "<i>et al.</i> and et al." << etAl << italic << "<i>et al.</i> and <i>et al</i>.";
    // The look-behind alone would allow the match inside the address, since no "<i>" stands before
    // it. Tags written there would break the link, so a match inside an href value is skipped and
    // the visible text is still replaced.
    QTest::newRow("match inside an href value left alone")
        << "<a href=\"et al.htm\">et al.</a>" << etAl << italic << "<a href=\"et al.htm\"><i>et al</i>.</a>";
    QTest::newRow("match inside an src value left alone") << "<img src=\"x.png\"> x"
                                                          << "(x)"
                                                          << "<b>%1</b>"
                                                          << "<img src=\"x.png\"> <b>x</b>";
    // QRegularExpression refuses a look-behind of unlimited length such as "<i>\s*", yet a rule
    // written this way has to work. The two names behind "<i>" and white space stay, while the
    // bare one and the one in "<b>" are wrapped.
    QTest::newRow("look-behind with white space behind its text")
        << "<i> SHELX</i> <i>\n SHELX</i> SHELX <b>SHELX</b>" << "(?<!<i>\\s*)\\b(SHELX)\\b" << "<i>%1</i>"
        << "<i> SHELX</i> <i>\n SHELX</i> <i>SHELX</i> <b><i>SHELX</i></b>";
    QTest::newRow("unclosed look-behind") << "et al."
                                          << "(?<!<i>\\b(et)"
                                          << "%1"
                                          << "et al.";
    // The empty text stands before every position, so a look-behind that forbids it rules out each
    // match.
    QTest::newRow("empty look-behind") << "et al."
                                       << "(?<!)et"
                                       << "x"
                                       << "et al.";
    // The look-behind ends at its own closing parenthesis, not at the escaped one before it. The
    // first "b" follows "(a)" and stays; the second follows a bare "a" and is replaced.
    QTest::newRow("escaped parentheses inside the look-behind") << "(a)b ab"
                                                                << "(?<!\\(a\\))b"
                                                                << "B"
                                                                << "(a)b aB";
    QTest::newRow("empty expression") << "abc"
                                      << ""
                                      << "x"
                                      << "abc";
    // There are three empty matches, at 0, 1 and 2. The one at 1 stands behind "a" and is left
    // alone, so "-" is written at the start and at the end.
    QTest::newRow("empty matches, one left alone") << "ab"
                                                   << "(?<!a)x*"
                                                   << "-"
                                                   << "-ab-";
    // The search goes on in the text as replaced so far: what a replacement
    // wrote decides a word boundary, a start emptied and an address value.
    QTest::newRow("word boundary behind a replacement") << "ab"
                                                        << "\\bb|a"
                                                        << "."
                                                        << "..";
    // Taking the first "a" away leaves "ab", whose "a" now stands at the start and matches again;
    // then "b" stops it. An implementation that searched the text as given would leave "ab".
    QTest::newRow("start of the text emptied by a replacement") << "aab"
                                                                << "^a"
                                                                << ""
                                                                << "b";
    // The "x" turns into an opened href value. The "y" behind it now lies inside that value and is
    // skipped like any other match in an address.
    QTest::newRow("address value opened by a replacement") << "xy"
                                                           << "[xy]"
                                                           << " href=\""
                                                           << " href=\"y";
}

// The mode is 1 in every row, so the markers are filled from the first group on.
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
    // One letter at most is lowered in these three cases: the first capital with a small letter
    // behind it. That keeps "DNA" and "X-RAY" as they are and leaves the later word "Beta" alone.
    QCOMPARE(cifStringF::initlower("DNA Polymerase Beta"), QStringLiteral("DNA polymerase Beta"));
    QCOMPARE(cifStringF::initlower("X-RAY"), QStringLiteral("X-RAY"));
    QCOMPARE(cifStringF::initlower("a Bc De"), QStringLiteral("a bc De"));
    QCOMPARE(cifStringF::initcaps("x-ray"), QStringLiteral("X-ray"));
    // An empty text has no first letter to raise and has to come back empty.
    QCOMPARE(cifStringF::initcaps(""), QString(""));
}

// A value counts as null when nothing but a placeholder is left once blanks and link tags are
// disregarded. The spelling has to match exactly, so "not found" and "n/a" are ordinary values.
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
    // Zero is a real value and must not be taken for a missing one.
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("two question marks") << "??" << false;
    QTest::newRow("n/a") << "n/a" << false;
    QTest::newRow("lower-case not found") << "not found" << false;
    QTest::newRow("label") << "C1A" << false;
    QTest::newRow("label of nitrogen") << "N1" << false;
    // What stands outside the link counts too: the label before it makes this a value, although
    // the linked text alone would be null.
    QTest::newRow("label before a link to a null value") << "C1<a href=\"#x\">?</a>" << false;
    QTest::newRow("NOT FOUND behind a link") << "<a href=\"#x\">NOT FOUND</a>" << true;
}

void CifStringFTest::nullvalue()
{
    QFETCH(QString, value);
    QFETCH(bool, expected);
    QCOMPARE(cifStringF::nullvalue(value), expected);
}

// Level 1 flattens the paragraphs and shows the message as status, level 2 flattens and clears the
// status, level 3 logs the paragraphs as they are and clears the status. The logged column leaves
// out the "<br>" that logmsg puts behind each message.
void CifStringFTest::logmsg_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("status");
    const QString paragraphs = QStringLiteral("<p>a</p><p>b</p>");
    // The "<br>" between the paragraphs stays in the log but turns into a blank in the one-line
    // status.
    QTest::newRow("level 1 flattens and shows") << paragraphs << 1 << "a<br>b"
                                                << "a b";
    QTest::newRow("level 2 flattens and clears") << paragraphs << 2 << "a<br>b"
                                                 << "";
    QTest::newRow("level 3 keeps paragraphs") << paragraphs << 3 << paragraphs << "";
    // Each "</p><p>" turns into "<br>" first, which gives "<p><p>a</p><br>b<br></p>"; then the
    // single tags left over are removed.
    QTest::newRow("level 2, tags side by side") << "<p><p>a</p></p><p>b</p><p></p>" << 2 << "a<br>b<br>"
                                                << "";
    QTest::newRow("level 2, capitals and other tags stay") << "<P>a</P><pre>b</pre>" << 2
                                                           << "<P>a</P><pre>b</pre>"
                                                           << "";
    // Removing the inner "<p>" joins "</" and "p>" into a closing tag, which has to go as well:
    // "x</<p>p>y", then "x</p>y", then "xy".
    QTest::newRow("level 2, a tag that a taken one joins") << "x</<p>p>y" << 2 << "xy"
                                                           << "";
    QTest::newRow("level 1 keeps the xhtml break") << "a<br />b" << 1 << "a<br />b"
                                                   << "a<br />b";
    // In the C++ literal "\ab" is the bell character followed by the letter "b". Control
    // characters reach both log and status as visible text, here "\x1B" and "\x07" of four
    // characters each.
    QTest::newRow("level 1 shows control characters escaped")
        << "a\x1B]0;T\ab" << 1 << "a\\x1B]0;T\\x07b" << "a\\x1B]0;T\\x07b";

    // 200 characters is the longest message the status shows whole. One more and the status points
    // to the log instead, while the log still gets the full text.
    const QString exact(200, QLatin1Char('x'));
    QTest::newRow("200 characters shown whole") << exact << 1 << exact << exact;
    const QString anchor = QStringLiteral("<a href=\"line 5\">line 5</a>");
    // The length is counted with the markup: the link takes 27 characters and 174 letters fill up
    // to 201. The visible text has just 180, yet the status falls back to the hint, which carries
    // the link over.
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
    // The text set beforehand shows that an expected empty status was really cleared by logmsg and
    // is not just the layer's initial state.
    layer.statusText = QStringLiteral("earlier");
    layer.logmsg(message, level);
    QCOMPARE(layer.messageLog->logText(), logged + "<br>");
    QCOMPARE(layer.statusText, status);
}

// Every text of up to eight characters of "<", "/", "p", ">" and "a": the
// one pass leaves each as the three replacements one after the other do,
// also where taking a tag away joins the characters around it into another.
void CifStringFTest::flattenParagraphsAsTheReplacementsDo()
{
    // Five characters, from which the lambda below builds each text by depth-first recursion.
    const QString alphabet = QStringLiteral("</p>a");
    QString text;
    int compared = 0;
    // A std::function rather than auto, because the lambda has to call itself by name.
    const std::function<void()> each = [&]() {
        QString expected = text;
        expected.replace(QLatin1String("</p><p>"), QLatin1String("<br>"));
        expected.replace(QLatin1String("<p>"), QLatin1String(""));
        expected.replace(QLatin1String("</p>"), QLatin1String(""));
        QString flattened = text;
        cifStringF::flattenParagraphs(flattened);
        if (flattened != expected)
            QFAIL(qPrintable(text + QStringLiteral(" gives ") + flattened + QStringLiteral(", not ") + expected));
        ++compared;
        // The text has been compared before this stop, so the texts of eight characters are
        // checked too. Eight leaves room for one character beside the seven of "</p><p>".
        if (text.size() == 8)
            return;
        for (const QChar c : alphabet) {
            text.append(c);
            each();
            // The appended character is taken off again, so that the text is the same prefix for
            // each next letter.
            text.chop(1);
            // QFAIL returns from the innermost call of the lambda and nothing more. Each level has
            // to ask for the failure itself, or the recursion would go on and report many more.
            if (QTest::currentTestFailed())
                return;
        }
    };
    each();
    if (QTest::currentTestFailed())
        return;
    // One text of length 0, five of length 1, up to 5^8 = 390625 of length 8: the geometric sum
    // (5^9 - 1) / 4 = 488281. A smaller count would mean that part of the texts was never reached.
    QCOMPARE(compared, (390625 * 5 - 1) / 4);
    // A text shared with another is flattened in a copy of its own.
    const QString shared = QStringLiteral("<p>a</p><p>b</p>");
    QString copy = shared;
    cifStringF::flattenParagraphs(copy);
    QCOMPARE(copy, QStringLiteral("a<br>b"));
    QCOMPARE(shared, QStringLiteral("<p>a</p><p>b</p>"));
}

void CifStringFTest::logmsgSetsStatusBeforeAnnouncing()
{
    QWidget window;
    cifStringF layer(&window);
    QString seen;
    // Sender and receiver live in the same thread, so the lambda runs inside the signal call and
    // reads the status as it stands at that moment. If logmsg set the status after the signal, the
    // text seen would still be the empty one.
    connect(dynamic_cast<logForm *>(layer.messageLog), &logForm::logchanged, this, [&]() { seen = layer.statusText; });
    layer.logmsg(QStringLiteral("Syntax error in _cell_length_a - see log"), 1);
    QCOMPARE(seen, QStringLiteral("Syntax error in _cell_length_a - see log"));
}

// An empty message leaves before anything is written: the status is not cleared, and the log does
// not even get the "<br>" that would follow a message.
void CifStringFTest::emptyLogMessageChangesNothing()
{
    QWidget window;
    cifStringF layer(&window);
    layer.statusText = QStringLiteral("kept");
    layer.logmsg(QString(), 1);
    QCOMPARE(layer.statusText, QStringLiteral("kept"));
    QVERIFY(layer.messageLog->logText().isEmpty());
}

void CifStringFTest::getDataFromList_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("dataName");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("expected");
    // Layout of a list: the number of columns, the column names, then the values row by row. Here
    // "_b" is the second of two columns, so it takes the second and the fourth value, "2" and "4".
    const QStringList loop{"2", "_a", "_b", "1", "2", "3", "4"};
    QTest::newRow("second column") << loop << "_b" << 0 << QStringList{"2", "4"};
    QTest::newRow("name in another case") << loop << "_A" << 0 << QStringList{"1", "3"};
    // Mode 1 answers a missing name with one "?" for each row, so that the result still lines up
    // with the other columns; mode 0 answers with an empty list.
    QTest::newRow("missing name, mode 1") << loop << "_c" << 1 << QStringList{"?", "?"};
    QTest::newRow("missing name, mode 0") << loop << "_c" << 0 << QStringList();
    QTest::newRow("blanks around a name in the list") << QStringList{"1", " _a ", "x"} << "_a" << 0 << QStringList{"x"};
    // Names in the list are trimmed before they are compared, the requested name is not.
    QTest::newRow("blanks around the requested name") << loop << " _a" << 0 << QStringList();
    const QStringList incomplete{"2", "_a", "_b", "1", "2", "3"};
    QTest::newRow("incomplete last row, first column") << incomplete << "_a" << 0 << QStringList{"1", "3"};
    QTest::newRow("incomplete last row, second column") << incomplete << "_b" << 0 << QStringList{"2"};
    // For a missing name complete rows count: three values in two columns make 3 / 2 = 1 row and
    // one "?", although "_a" gives two values from the same list.
    QTest::newRow("incomplete last row, missing name") << incomplete << "_c" << 1 << QStringList{"?"};
    QTest::newRow("values trimmed") << QStringList{"1", "_a", " ? ", "."} << "_a" << 0 << QStringList{"?", "."};
    // Both names match as case does not count, and the later column is the one read.
    QTest::newRow("last of two equal names") << QStringList{"2", "_a", "_A", "1", "2"} << "_a" << 0 << QStringList{"2"};
    QTest::newRow("empty list") << QStringList() << "_a" << 1 << QStringList();
    // Without a usable column count there are no rows to speak of, so even mode 1 gives nothing.
    QTest::newRow("count that is no number") << QStringList{"x", "_a", "1"} << "_a" << 1 << QStringList();
    // A blank value becomes an empty entry and is not dropped, since dropping it would shift the
    // rows behind it.
    QTest::newRow("blank value") << QStringList{"1", "_a", " "} << "_a" << 0 << QStringList{""};
    QTest::newRow("blank values") << QStringList{"1", "_a", " ", ""} << "_a" << 0 << QStringList{"", ""};
    QTest::newRow("three values") << QStringList{"1", "_a", "x", " y", "z"} << "_a" << 0 << QStringList{"x", "y", "z"};
}

void CifStringFTest::getDataFromList()
{
    QFETCH(QStringList, list);
    QFETCH(QString, dataName);
    QFETCH(int, mode);
    QFETCH(QStringList, expected);
    QCOMPARE(cifStringF::getDataFromList(list, dataName, mode), expected);
}

// The columns and rows of the other table are added to this slot's own. The partner does not fetch
// mode and expected, because it compares with getDataFromList instead of fixed texts.
void CifStringFTest::joinedDataFromList_data()
{
    getDataFromList_data();
}

void CifStringFTest::joinedDataFromList()
{
    // The column's values as getDataFromList reads them, joined as
    // QStringList::join joins them: nothing to join gives the null text.
    QFETCH(QStringList, list);
    QFETCH(QString, dataName);
    const QString joined = cifStringF::getDataFromList(list, dataName, 0).join(QStringLiteral(", "));
    const QString written = cifStringF::joinedDataFromList(list, dataName, QStringLiteral(", "));
    QCOMPARE(written, joined);
    // A null and an empty QString compare as equal, so QCOMPARE above would not notice a mix-up
    // between them.
    QCOMPARE(written.isNull(), joined.isNull());
    // Only the first two values joined: the same start of the same text.
    const QString firstTwo = cifStringF::getDataFromList(list, dataName, 0).mid(0, 2).join(QStringLiteral(", "));
    // The fourth argument limits how many values are joined. A column with fewer values gives what
    // it has, just as mid() does.
    const QString shortened = cifStringF::joinedDataFromList(list, dataName, QStringLiteral(", "), 2);
    QCOMPARE(shortened, firstTwo);
    QCOMPARE(shortened.isNull(), firstTwo.isNull());
}

// The delimiters run parallel to the list by index, so "y" at index 3 belongs to the "'" at index
// 3. The result alternates between a value and its delimiter.
void CifStringFTest::getDataFromListAndDelims()
{
    const QStringList list{"1", "_a", "x", "y"};
    const QStringList delims{"", "", "", "'"};
    QCOMPARE(cifStringF::getDataFromListAndDelims(list, "_a", delims), QStringList({"x", "", "y", "'"}));
    // With one delimiter less, "y" has none of its own and gets a blank, which keeps the pairs
    // complete.
    QCOMPARE(cifStringF::getDataFromListAndDelims(list, "_a", delims.mid(0, 3)), QStringList({"x", "", "y", " "}));
    QVERIFY(cifStringF::getDataFromListAndDelims(list, "_b", delims).isEmpty());
    QVERIFY(cifStringF::getDataFromListAndDelims(QStringList{"0"}, "_a", delims).isEmpty());
}

// The markers "<!-- hr2 -->" carry the number of columns and stand before and behind the rows. Two
// columns take 50% each; a single column is written without a width.
void CifStringFTest::listToTable_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two columns")
        << QStringList{"2", "_a", "_b", "1", "2", "3", "4"} << 0
        << "<table><!-- hr2 --><tr><td width=50%>1</td><td width=50%>2</td></tr><tr><td width=50%>3</td>"
           "<td width=50%>4</td></tr><!-- hr2 --></table>";
    // Mode 1 puts the trimmed names in bold as a first row and closes that row with a marker of
    // its own.
    QTest::newRow("header row")
        << QStringList{"2", "_a", " _b", "1", "2"} << 1
        << "<table><!-- hr2 --><tr><td><b>_a</b></td><td><b>_b</b></td></tr><!-- hr2 --><tr><td width=50%>1</td>"
           "<td width=50%>2</td></tr><!-- hr2 --></table>";
    QTest::newRow("one column") << QStringList{"1", "_a", "x", "y"} << 0
                                << "<table><!-- hr1 --><tr><td>x</td></tr><tr><td>y</td></tr><!-- hr1 --></table>";
    QTest::newRow("nulls as empty cells")
        << QStringList{"1", "_a", " ? ", "."} << 0
        << "<table><!-- hr1 --><tr><td></td></tr><tr><td></td></tr><!-- hr1 --></table>";
    // The last row ends after its one value; no empty cell is added to fill it up.
    QTest::newRow("incomplete last row")
        << QStringList{"2", "_a", "_b", "1", "2", "3"} << 0
        << "<table><!-- hr2 --><tr><td width=50%>1</td><td width=50%>2</td></tr><tr><td width=50%>3</td></tr>"
           "<!-- hr2 --></table>";
    // A table without values still gets one empty row, and so does one whose column count is
    // missing or unreadable, which then counts as 0 columns.
    QTest::newRow("names but no values") << QStringList{"2", "_a", "_b"} << 0
                                         << "<table><!-- hr2 --><tr></tr><!-- hr2 --></table>";
    QTest::newRow("empty list") << QStringList() << 0 << "<table><!-- hr0 --><tr></tr><!-- hr0 --></table>";
    QTest::newRow("count that is no number")
        << QStringList{"x", "_a", "1"} << 0 << "<table><!-- hr0 --><tr></tr><!-- hr0 --></table>";
}

void CifStringFTest::listToTable()
{
    QFETCH(QStringList, list);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    QCOMPARE(cifStringF::listToTable(list, mode), expected);
}

// RoundUp takes a value, an optional s.u. in parentheses that counts in units of the last decimal,
// and the number of decimals to keep. The value is rounded half up, and the s.u. is scaled along
// and written behind a blank.
void CifStringFTest::RoundUp_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    // The s.u. 5 stands in the third decimal; at two decimals it is 0.5 and rounds up to 1.
    QTest::newRow("s.u. brought to the kept decimals") << "1.234(5)" << 2 << "1.23 (1)";
    QTest::newRow("two-digit s.u.") << "1.2345(67)" << 3 << "1.235 (7)";
    // At one decimal the s.u. would be 25, above the limit of 19. One decimal is given up: 123.4
    // becomes 123 and 2.5 becomes 3.
    QTest::newRow("s.u. above 19 gives up a decimal") << "123.4(25)" << 1 << "123 (3)";
    QTest::newRow("the same one pass later") << "1.2345(25)" << 4 << "1.235 (3)";
    QTest::newRow("19 is allowed") << "1.22(19)" << 2 << "1.22 (19)";
    QTest::newRow("20 is not") << "1.22(20)" << 2 << "1.2 (2)";
    // At 0 decimals the s.u. is 25, still too large, and there is no decimal to drop. The value is
    // then returned as given, even without the blank before the parenthesis.
    QTest::newRow("no decimal left to give up") << "123.4(250)" << 0 << "123.4(250)";
    QTest::newRow("zero s.u. shown as 1") << "1.23(0)" << 2 << "1.23 (1)";
    // 0.4 would round to 0, which would claim an exact value, so 1 is the smallest s.u. written.
    QTest::newRow("s.u. rounding to zero shown as 1") << "12.3(4)" << 0 << "12 (1)";
    QTest::newRow("text behind the s.u. keeps its blank") << "1.25(3) K" << 1 << "1.3 (1) K";
    QTest::newRow("remainder trimmed without an s.u.") << "1.25 K" << 1 << "1.3K";
    // Text behind the number is kept, digits and all; only a value that goes
    // on with an arithmetic operator and another number is no number to
    // round.
    QTest::newRow("a unit holding a digit") << "0.0974 mm-1" << 2 << "0.10mm-1";
    QTest::newRow("an s.u. and a unit holding a digit") << "0.0974(5) mm-1" << 2 << "0.10 (1) mm-1";
    QTest::newRow("a note with a number") << "0.0974 (at 100 K)" << 2 << "0.10(at 100 K)";
    QTest::newRow("a unit of two words") << "1.34567 Mg m-3" << 3 << "1.346Mg m-3";
    QTest::newRow("an s.u. and a unit with markup") << "0.31234(5) e/A^3^" << 2 << "0.31 (1) e/A^3^";
    QTest::newRow("an operator with no number behind it") << "0.0974 /mm" << 2 << "0.10/mm";
    // Rounding the first number alone would change what the expression yields, so the whole text
    // stays as it is.
    QTest::newRow("an expression") << "0.014 + 0.0018 * \\l" << 2 << "0.014 + 0.0018 * \\l";
    QTest::newRow("an expression behind an s.u.") << "0.014(2) + 0.0018(1) * \\l" << 2
                                                  << "0.014(2) + 0.0018(1) * \\l";
    QTest::newRow("an operator and a negative number") << "2.15*-0.5" << 1 << "2.15*-0.5";
    QTest::newRow("a plus-minus sign") << QString::fromUtf8("1.234 \u00b1 .005") << 2
                                       << QString::fromUtf8("1.234 \u00b1 .005");
    QTest::newRow("a plus-minus sign as the CIF writes it") << "1.234 \\+-0.005" << 2 << "1.234 \\+-0.005";
    // The four backslashes in the source are two in the text.
    QTest::newRow("a multiplication sign as the CIF writes it")
        << "2.51 \\\\times 10^-3^" << 1 << "2.51 \\\\times 10^-3^";
    QTest::newRow("exponent behind the s.u.") << "1.2345(67)e-3" << 3 << "1.235 (7)e-3";
    // Rounding in two steps would give 1.235 and then 1.24; the digits behind the second decimal
    // are judged once, as 45 against a half of 50.
    QTest::newRow("rounded once: a dropped 45 does not carry") << "1.2345" << 2 << "1.23";
    QTest::newRow("rounded once: 2.649 at one decimal") << "2.6490" << 1 << "2.6";
    // As a double 1.035 lies slightly below the half and would give 1.03, so the rounding has to
    // work on the decimal digits as written.
    QTest::newRow("decimal digits, not a binary double") << "1.035" << 2 << "1.04";
    // Half goes towards plus infinity, so an exact negative half loses size. In the next row the
    // extra digit 1 puts the value beyond the half, and it becomes -1.04.
    QTest::newRow("negative value, exact half towards zero") << "-1.035" << 2 << "-1.03";
    QTest::newRow("a given decimal digit decides for a negative half") << "-1.0351" << 2 << "-1.04";
    // At three decimals the s.u. is 25, so a second pass with two decimals follows. It starts from
    // 2.6449 again and gives 2.64; going on from 2.645 would give 2.65.
    QTest::newRow("s.u. passes round the given value once") << "2.6449(250)" << 3 << "2.64 (3)";
    // 14.49 gives 14. By way of 145 it would become 14.5 and then 15.
    QTest::newRow("s.u. rounded once from its given digits") << "1.23456(1449)" << 3 << "1.235 (14)";
    QTest::newRow("half up") << "2.5" << 0 << "3";
    QTest::newRow("half towards plus infinity") << "-2.5" << 0 << "-2";
    QTest::newRow("carry into a new digit") << "9.9999" << 2 << "10.00";
    QTest::newRow("carry to 100") << "99.95" << 1 << "100.0";
    QTest::newRow("trimmed") << " 1.256 " << 2 << "1.26";
    // The number asked for is an upper limit: no zeros are added that the value did not have.
    QTest::newRow("never more decimals than the value has") << "1.20" << 5 << "1.20";
    QTest::newRow("fewer decimals than asked") << "1.2" << 3 << "1.2";
    // Two decimals would show 0.00 for a value that is not zero, so decimals are added until the 4
    // appears.
    QTest::newRow("decimals added until a digit shows") << "0.0004" << 2 << "0.0004";
    QTest::newRow("the same for a negative value") << "-0.05" << 1 << "-0.05";
    QTest::newRow("a zero keeps its own form") << "0.00" << 1 << "0.00";
    QTest::newRow("redundant leading zero") << "00.0" << 1 << "00.0";
    // At 0 decimals none are added, unlike in the rows above, and a small value may become a plain
    // 0; the next row shows that it loses its minus sign then.
    QTest::newRow("zero without a point") << "0.3" << 0 << "0";
    QTest::newRow("no negative zero") << "-0.3" << 0 << "0";
    QTest::newRow("leading point") << ".5" << 1 << "0.5";
    QTest::newRow("minus and point") << "-.25" << 1 << "-0.2";
    QTest::newRow("minus, blank, point") << "- .25" << 1 << "-0.2";
    QTest::newRow("plus and point") << "+.25" << 1 << "0.3";
    QTest::newRow("plus removed") << "+1.25" << 1 << "1.3";
    // Values without a digit behind a point have nothing to round and come back exactly as given:
    // "12(3)" gets no blank either, and "-0.000" keeps its sign.
    for (const char *kept : {"12", "12(3)", "5", "abc", "?", ".", "-0.000", "+ 5", ""})
        QTest::newRow(qPrintable(QStringLiteral("unchanged: \"%1\"").arg(kept))) << kept << 2 << kept;
    QTest::newRow("exponent is text behind the number") << "1.2345e-3" << 2 << "1.23e-3";
    QTest::newRow("exponent form of the double written out") << "0.0000123456" << 8 << "0.00001235";
    // Such a long group counts as text behind the number: it is kept, neither scaled nor set off
    // by a blank.
    QTest::newRow("six digits in parentheses are no s.u.") << "1.25(123456)" << 1 << "1.3(123456)";
    QTest::newRow("not a valid number counts as zero") << "1.2.3" << 1 << "1.2.3";
    QTest::newRow("more digits than a double holds") << "1234567890123456.5" << 0 << "1234567890123457";
}

void CifStringFTest::RoundUp()
{
    QFETCH(QString, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(cifStringF::RoundUp(value, decimals), expected);
}

// Roman numerals cover 1 to 99. Zero and negative numbers give an empty text, and from 100 on the
// number appears in decimal digits.
void CifStringFTest::intToRomNum_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    const QList<QPair<int, QString>> cases{{0, ""},      {-3, ""},     {1, "i"},    {4, "iv"},    {9, "ix"},
                                           {14, "xiv"},  {19, "xix"},  {40, "xl"},  {49, "xlix"}, {90, "xc"},
                                           {99, "xcix"}, {100, "100"}, {250, "250"}};
    for (const auto &c : cases)
        QTest::newRow(qPrintable(QString::number(c.first))) << c.first << c.second;
}

void CifStringFTest::intToRomNum()
{
    QFETCH(int, number);
    QFETCH(QString, expected);
    QCOMPARE(cifStringF::intToRomNum(number), expected);
}

void CifStringFTest::spliteigthy_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString eighty(80, QLatin1Char('e'));
    // Exactly 80 characters still fit on one line, so no folding takes place.
    QTest::newRow("80 characters unchanged") << eighty << eighty;
    const QString letters81(81, QLatin1Char('l'));
    // A backslash at the end of a line means that the next line continues it without a break, and
    // a first line with nothing but a backslash announces this. 77 letters and the backslash go on
    // the first folded line, the remaining 4 on the next.
    QTest::newRow("81 letters") << letters81 << "\\\n" + letters81.left(77) + "\\\n" + letters81.mid(77);
    const QString letters100(100, QLatin1Char('l'));
    QTest::newRow("100 letters") << letters100 << "\\\n" + letters100.left(77) + "\\\n" + letters100.mid(77);
    QStringList words;
    for (int i = 0; i < 30; ++i)
        words.append(QStringLiteral("word"));
    // Sixteen words and the fifteen blanks between them take 79 characters; a seventeenth word
    // would make 84. A break that replaces a blank needs no backslash, and so no announcing line
    // either.
    QTest::newRow("thirty words") << words.join(' ') << words.mid(0, 16).join(' ') + "\n" + words.mid(16).join(' ');
    const QString seventy(70, QLatin1Char('s'));
    const QString thirty(30, QLatin1Char('t'));
    // The hyphen stays at the end of its line, followed by the backslash that marks the join.
    QTest::newRow("after a hyphen") << seventy + "-" + thirty << "\\\n" + seventy + "-\\\n" + thirty;
    // The break comes before "<b>", so the tag is not cut in two.
    QTest::newRow("before a tag") << seventy + "<b>" + thirty << "\\\n" + seventy + "\\\n<b>" + thirty;
    QTest::newRow("four line feeds") << "a\n\n\n\nb"
                                     << "a\n\nb";
    QTest::newRow("nine line feeds") << "a" + QString(9, '\n') + "b"
                                     << "a\n\nb";
    QTest::newRow("sixteen line feeds") << "a" + QString(16, '\n') + "b"
                                        << "a\n\nb";
    // One line feed more than in the row above leaves three instead of two: the shortening of a
    // long run does not go on until a single empty line is left.
    QTest::newRow("seventeen line feeds") << "a" + QString(17, '\n') + "b"
                                          << "a\n\n\nb";
    QTest::newRow("blanks before a line feed") << "a   \nb"
                                               << "a\nb";
    // Blanks at the start of a line are cut down to two, while those at the end of a line are
    // removed altogether.
    QTest::newRow("line beginning with three blanks") << "a\n   b"
                                                      << "a\n  b";
    QTest::newRow("short text trimmed") << "  a b  "
                                        << "a b";
    // The item writer puts the result into a text field: a line that began
    // with ";" would close it.
    QTest::newRow("semicolon at a line start") << "a\n;b"
                                               << "a\n ;b";
    // The protecting blank is also put before the very first character, and the trimming of the
    // whole text must not take it away again.
    QTest::newRow("semicolon first") << "; b"
                                     << " ; b";
}

void CifStringFTest::spliteigthy()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(cifStringF::spliteigthy(text), expected);
}

// Texts built from pieces that every break rule meets, many of them in a row:
// no line may grow past 80 characters or begin with ";".
void CifStringFTest::spliteigthyKeepsLinesShortAndOpen()
{
    const QStringList pieces{"word", " ", ";", ",", "-", "<i>", "\n", "  ", "x", "longerword", ")", "\t"};
    // A fixed start value makes the same texts in every run, so a failure can be repeated. The
    // state carries on from text to text, so each continues the sequence where the last one
    // stopped.
    quint32 state = 12345;
    for (int text = 0; text < 300; ++text) {
        QString input;
        // Lengths from 40 to 299, so both sides of the 80-character limit are met. The last piece
        // may overshoot the length by up to 9 characters.
        const int length = 40 + text % 260;
        while (input.size() < length) {
            // The unsigned arithmetic wraps modulo 2^32, which is well defined. The pieces are
            // picked from the upper 16 bits because the low bits of such a generator repeat after
            // a short period.
            state = state * 1103515245u + 12345u;
            input += pieces.at(int((state >> 16) % quint32(pieces.size())));
        }
        const QString folded = cifStringF::spliteigthy(input);
        for (const QString &line : folded.split(QLatin1Char('\n'))) {
            // The size includes a backslash at the end of the line, so the limit holds for the
            // line as written. On failure the whole folded text is printed.
            QVERIFY2(line.size() <= 80, qPrintable(folded));
            QVERIFY2(!line.startsWith(QLatin1Char(';')), qPrintable(folded));
        }
    }
}

KESTROW_TEST(CifStringFTest)
#include "cifstringftest.moc"
