/*
 * Runs single pattern rows and a whole row list over short texts and compares the complete result,
 * so that a missed match, an extra match or a damaged neighbour each fail. The table in
 * replaceAll_data feeds replaceAll, one case-sensitive replacement per row. The other two slots
 * cover matching without regard to case and the passing of one row's output to the next.
 */
#include "convert/replacementrows.h"

#include "testrunner.h"

#include <QTest>

// The row engine of the HTML-to-CIF steps: a pattern that begins at "<" is
// tried only at a "<", and must find what a scan of every place finds.
class ReplacementRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void replaceAll_data();
    void replaceAll();
    void caseBlindLeadingText();
    void rowsRunInOrder();
};

void ReplacementRowsTest::replaceAll_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("minimal");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("replaced");

    // The replacement reads \\[\1]\5 once C++ has taken its escapes. Group 1 fills \1, while the
    // doubled backslash and the number of a group the pattern lacks stay as written.
    QTest::newRow("group and literal backslashes")
        << "<b>(.+)</b>" << true << "x<b>1</b><b>2</b>" << "\\\\[\\1]\\5" << "x\\\\[1]\\5\\\\[2]\\5";
    QTest::newRow("greedy takes the longest") << "<b>(.+)</b>" << false << "<b>1</b><b>2</b>" << "[\\1]"
                                              << "[1</b><b>2]";
    QTest::newRow("alternative that does not start at <") << "(<i>|b)" << true << "ab<i>c" << "_" << "a__c";
    QTest::newRow("alternative at the top") << "<i>|c" << true << "abc<i>" << "_" << "ab__";
    QTest::newRow("alternative inside a group") << "<(i|b)>" << true << "<i><b><u>" << "\\1" << "ib<u>";
    QTest::newRow("leading text up to a set") << "<span s[^>]*>" << true << "<span><span s=1><spa s>" << "_"
                                              << "<span>_<spa s>";
    // The b is optional, so only "<a" is sure to begin a match: "<ac" and "<abc" are replaced,
    // "<abbc" is not.
    QTest::newRow("quantifier after the leading text") << "<ab?c" << true << "<ac<abc<abbc" << "_" << "__<abbc";
    QTest::newRow("group after the leading text") << "(<a)x" << true << "<ax<a<ax" << "_" << "_<a_";
    QTest::newRow("set holding a bracket and a bar") << "<[|(]x" << true << "<|x<(x<y" << "_" << "__<y";
    // The written "<a" and the ">" left over form the pattern again, yet must stay.
    QTest::newRow("written text not searched again") << "<a>" << true << "<a>>" << "<a" << "<a>";
    // Matches of no length count before each character and once at the end, and the search must
    // still move on.
    QTest::newRow("empty matches") << "x*" << false << "ab" << "-" << "-a-b-";
    QTest::newRow("invalid pattern changes nothing") << "(<b" << true << "<b" << "_" << "<b";
}

void ReplacementRowsTest::replaceAll()
{
    QFETCH(QString, pattern);
    QFETCH(bool, minimal);
    QFETCH(QString, text);
    QFETCH(QString, replacement);
    QFETCH(QString, replaced);
    PatternRow(pattern, Qt::CaseSensitive, minimal).replaceAll(text, replacement);
    QCOMPARE(text, replaced);
}

// A case-blind pattern is tried wherever its leading text stands in any
// letter case.
void ReplacementRowsTest::caseBlindLeadingText()
{
    QString text = QStringLiteral("<STYLE a><Style><styl><p>");
    PatternRow(QStringLiteral("<style[^>]*>"), Qt::CaseInsensitive, true).replaceAll(text, QStringLiteral("_"));
    QCOMPARE(text, QStringLiteral("__<styl><p>"));
}

void ReplacementRowsTest::rowsRunInOrder()
{
    using R = ReplacementRow;
    // Traced: "aB" becomes "<b>B", then "!B".
    const ReplacementRows rows({
        {R::Text, "a", "<b>"},
        {R::Minimal, "<B>", "!", "<b"},
        {R::Text, "b", "c"},
    }, Qt::CaseInsensitive);
    // The case-blind row finds what the first row wrote; the text row is
    // case-sensitive.
    QCOMPARE(rows.apply(QStringLiteral("aB")), QStringLiteral("!B"));
}

KESTROW_TEST(ReplacementRowsTest)
#include "replacementrowstest.moc"
