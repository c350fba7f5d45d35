/*
 * Checks the tableCells helpers against Qt's own QRegularExpression and QString::replace, which
 * serve as the reference. For the first two helpers the rows hold only input, and the test body
 * works out the expected text with Qt before comparing. The rule-comment check differs: its rows
 * state the answer, and the expression only confirms that no matching text is marked false. Each
 * test stands alone and shares no state with the others.
 */
#include "preprint/tablecells.h"

#include "testrunner.h"

#include <QRegularExpression>
#include <QTest>

// The hand-made matcher of cell start tags against the expression it
// stands in for, on the forms where the expression gives characters back or
// matches nothing.
class TableCellsTest : public QObject
{
    Q_OBJECT

private slots:
    void rewritesWhatTheExpressionRewrites_data();
    void rewritesWhatTheExpressionRewrites();
    void commentedTextReplacesAsQStringDoes_data();
    void commentedTextReplacesAsQStringDoes();
    void ruleCommentsAreNeverRuledOut_data();
    void ruleCommentsAreNeverRuledOut();
};

void TableCellsTest::rewritesWhatTheExpressionRewrites_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("quoted width") << "<td width=\"30%\">a</td>";
    // The optional closing quote is given back, because at least one character must stand between
    // the digits and the bracket. The width is still 30.
    QTest::newRow("quoted width, quote before the bracket") << "<td width=\"30\">a";
    // Here a digit is given back instead: the 0 fills the place before the bracket, so the result
    // is a width of 3%, not 30%.
    QTest::newRow("bare width of two digits") << "<td width=30>a";
    // The only digit cannot be given back, so the first tag stays as it is and just the plain one
    // is rewritten.
    QTest::newRow("bare width of one digit") << "<td width=3>a<td>";
    QTest::newRow("quoted width of one digit") << "<td width=\"3>a<td >";
    QTest::newRow("width without digits") << "<td width=\"\">a<td width=x>";
    // The part after the digits may run over a second start tag up to the first bracket. Both tags
    // become one cell of width 12%, and b> is left over.
    QTest::newRow("width running to a later bracket") << "<td width=12 <td valign=top>b>";
    QTest::newRow("alignment and background") << "<td valign=top>a<td bgcolor=#fff>b";
    // At least one character is needed after the equals sign, so neither tag changes.
    QTest::newRow("empty alignment") << "<td valign=>a<td bgcolor=>";
    QTest::newRow("blanks and line ends") << "<td \n\t>a<td x>";
    // U+2003 is a space and U+200B is not. U+180E has changed its category between Unicode
    // versions, so the expression decides what is expected.
    QTest::newRow("unusual white space") << QString("<td") + QChar(0x180E) + QChar(0x2003) + "><td" + QChar(0x200B) + ">";
    QTest::newRow("no closing bracket") << "<td width=\"30%\"";
    QTest::newRow("other tags") << "<tdx><table><th>";
    // A lone surrogate makes the text invalid UTF-16, on which the expression matches nothing;
    // even the good tag before it stays.
    QTest::newRow("broken surrogate pair") << "<td>" + QString(QChar(0xD800));
}

void TableCellsTest::rewritesWhatTheExpressionRewrites()
{
    QFETCH(QString, text);
    const QRegularExpression expression(
        QStringLiteral("<td(?: width=\"?([0-9]+)\"?[^>]+| valign=[^>]+| bgcolor=[^>]+|\\s*)>"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::UseUnicodePropertiesOption);
    // Rebuilt by hand because the replacement depends on the match: the text between matches is
    // copied, and copied marks where the last match ended.
    QString expected;
    int copied = 0;
    for (auto matches = expression.globalMatch(text); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        expected += text.midRef(copied, match.capturedStart() - copied);
        // Group 1 belongs to the width alternative alone; its start is -1 when another alternative
        // matched. Alignment and background are dropped.
        expected += match.capturedStart(1) < 0
                        ? QStringLiteral("<td class=\"tabledata\" >")
                        : QStringLiteral("<td width=\"%1%\" class=\"tabledata\" >").arg(match.captured(1));
        copied = match.capturedEnd();
    }
    expected += text.midRef(copied);
    QString rewritten = text;
    const bool any = tableCells::rewriteStartTags(rewritten);
    QCOMPARE(rewritten, expected);
    // Expected is a change of the text, not a match. A tag already in the rewritten form would
    // match and stay equal, so rows should not contain one.
    QCOMPARE(any, expected != text);
}

// Rows applied one after the other, each over the result of the one before;
// the rows alternate search text and replacement.
void TableCellsTest::commentedTextReplacesAsQStringDoes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    // The first pair uses up the coord comment, so the second finds nothing. The pair with one
    // line break does not fit the two in the text; the last pair does.
    QTest::newRow("table rows of the layout")
        << "<!-- coord --><table><tr></tr></table><!-- endcoord --><!-- bonds --><table>x</table><br><br><table>"
        << QStringList{"<!-- coord --><table>", "<T>", "<!-- coord -->", "", "</table><!-- endcoord -->", "</table></div>",
                       "<!-- bonds --><table>", "<T>", "</table><br><table", "</table><table",
                       "</table><br><br><table", "</table><table"};
    QTest::newRow("text before the comment") << "x</table><!-- c --><table>y<!-- c -->"
                                             << QStringList{"</table><!-- c --><table>", "S", "<!-- c -->", ""};
    // Removing the inner comment leaves <!-- adp -->, which was not in the text before, and the
    // next pair must find it.
    QTest::newRow("comment joined by a removal")
        << "<!-- <!-- coord -->adp -->" << QStringList{"<!-- coord -->", "", "<!-- adp -->", "X"};
    // The first pair gives <<!!, where <!! consists of a replacement's end and untouched text; the
    // result is <Y.
    QTest::newRow("comment start across the edges of replacements")
        << "<!a<!a!!" << QStringList{"<!a", "<", "<!!", "Y"};
    // Occurrences are taken from the left without overlap: x<! after the first pair, xy after the
    // second.
    QTest::newRow("overlapping occurrences") << "<!<!<!" << QStringList{"<!<!", "x", "<!", "y"};
    QTest::newRow("replacement holding the comment")
        << "<!-- t --><table>" << QStringList{"<!-- t --><table>", "<!-- t --><table w>", "<!-- t -->", ""};
    QTest::newRow("no comment at all") << "<table></table>" << QStringList{"<!-- t -->", "", "</table>", "x"};
}

void TableCellsTest::commentedTextReplacesAsQStringDoes()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    QString expected = text;
    // Works on the variable text itself, which is why the loop can compare text after each
    // replacement.
    tableCells::CommentedText commented(text);
    for (int i = 0; i + 1 < rows.size(); i += 2) {
        expected.replace(rows.at(i), rows.at(i + 1));
        commented.replace(rows.at(i), rows.at(i + 1));
        // Compared after each pair, so a difference shows at the step that caused it and cannot be
        // hidden by a later one.
        QCOMPARE(text, expected);
    }
}

// The check may let a text through that holds no rule comment, but never
// rules out one that does.
void TableCellsTest::ruleCommentsAreNeverRuledOut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("mayHold");
    QTest::newRow("rule comment") << "<tr></tr><!-- hr1 --><tr>" << true;
    QTest::newRow("unusual white space") << QString("<!--") + QChar(0x180E) + QChar(0x3000) + "hr12\t-->" << true;
    QTest::newRow("no blank before the name") << "<!--hr1 -->" << false;
    QTest::newRow("other comments only") << "<!-- coord --><table><!-- endcoord -->" << false;
    // The expression needs digits after hr and does not match here; the check may still answer
    // true.
    QTest::newRow("a link is let through") << "<!-- href=x -->" << true;
}

void TableCellsTest::ruleCommentsAreNeverRuledOut()
{
    QFETCH(QString, text);
    QFETCH(bool, mayHold);
    const QRegularExpression rule(QStringLiteral("<!--\\s+hr([0-9]+)\\s+-->"),
                                  QRegularExpression::UseUnicodePropertiesOption);
    QCOMPARE(tableCells::mayHoldRuleComment(text), mayHold);
    // The result already equals mayHold, so this guards the rows: one that the expression matches
    // must not be marked false. True without a match is allowed.
    if (rule.match(text).hasMatch())
        QVERIFY(mayHold);
}

KESTROW_TEST(TableCellsTest)
#include "tablecellstest.moc"
