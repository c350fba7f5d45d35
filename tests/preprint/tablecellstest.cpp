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
};

void TableCellsTest::rewritesWhatTheExpressionRewrites_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("quoted width") << "<td width=\"30%\">a</td>";
    QTest::newRow("quoted width, quote before the bracket") << "<td width=\"30\">a";
    QTest::newRow("bare width of two digits") << "<td width=30>a";
    QTest::newRow("bare width of one digit") << "<td width=3>a<td>";
    QTest::newRow("quoted width of one digit") << "<td width=\"3>a<td >";
    QTest::newRow("width without digits") << "<td width=\"\">a<td width=x>";
    QTest::newRow("width running to a later bracket") << "<td width=12 <td valign=top>b>";
    QTest::newRow("alignment and background") << "<td valign=top>a<td bgcolor=#fff>b";
    QTest::newRow("empty alignment") << "<td valign=>a<td bgcolor=>";
    QTest::newRow("blanks and line ends") << "<td \n\t>a<td x>";
    QTest::newRow("unusual white space") << QString("<td") + QChar(0x180E) + QChar(0x2003) + "><td" + QChar(0x200B) + ">";
    QTest::newRow("no closing bracket") << "<td width=\"30%\"";
    QTest::newRow("other tags") << "<tdx><table><th>";
    QTest::newRow("broken surrogate pair") << "<td>" + QString(QChar(0xD800));
}

void TableCellsTest::rewritesWhatTheExpressionRewrites()
{
    QFETCH(QString, text);
    const QRegularExpression expression(
        QStringLiteral("<td(?: width=\"?([0-9]+)\"?[^>]+| valign=[^>]+| bgcolor=[^>]+|\\s*)>"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::UseUnicodePropertiesOption);
    QString expected;
    int copied = 0;
    for (auto matches = expression.globalMatch(text); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        expected += text.midRef(copied, match.capturedStart() - copied);
        expected += match.capturedStart(1) < 0
                        ? QStringLiteral("<td class=\"tabledata\" >")
                        : QStringLiteral("<td width=\"%1%\" class=\"tabledata\" >").arg(match.captured(1));
        copied = match.capturedEnd();
    }
    expected += text.midRef(copied);
    QString rewritten = text;
    const bool any = tableCells::rewriteStartTags(rewritten);
    QCOMPARE(rewritten, expected);
    QCOMPARE(any, expected != text);
}

KESTROW_TEST(TableCellsTest)
#include "tablecellstest.moc"
