/*
 * Gives short pieces of HTML to htmlContent::showsContent and compares each answer with the row's
 * own. Blanks, comments and elements without text count as nothing, while one letter, one
 * reference to a visible character or one image is enough to count as content.
 */
#include "common/htmlcontent.h"
#include "testrunner.h"

#include <QTest>

// What the paper builders write for a section the CIF leaves empty, and the
// least that a section with content holds.
class HtmlContentTest : public QObject
{
    Q_OBJECT

private slots:
    void showsContent_data();
    void showsContent();
};

void HtmlContentTest::showsContent_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("shows");
    QTest::newRow("nothing") << "" << false;
    QTest::newRow("empty abstract of the static preprint")
        << "<div class=\"abstract\">\n<a name=\"abstract\"></a>\n<p>&#160;</p>\n</div>\n<!-- endabstractdiv -->" << false;
    // Blanks are mixed here as characters, named references and a hexadecimal one. The soft hyphen
    // and the zero-width space must count as blank too, though QChar::isSpace is false for both.
    QTest::newRow("blanks as characters and references")
        << QStringLiteral("<p>\u00a0 &nbsp;&#xA0;&shy;\u200b\t</p>") << false;
    QTest::newRow("comment holding text") << "<!-- vexadoctype:art --><p></p>" << false;
    QTest::newRow("one letter") << "<p>a</p>" << true;
    QTest::newRow("a letter as a reference") << "<p>&#945;</p>" << true;
    QTest::newRow("a named reference") << "<p>&amp;</p>" << true;
    QTest::newRow("an image") << "<p><img src=\"fig1.png\" /></p>" << true;
    // The element's name has to match whole; a search for the bare prefix would find an image
    // here.
    QTest::newRow("an element named like an image") << "<imgs></imgs>" << false;
    QTest::newRow("an ampersand alone") << "<p> & </p>" << true;
    QTest::newRow("a comment never closed") << "<!-- text" << false;
}

void HtmlContentTest::showsContent()
{
    QFETCH(QString, html);
    QFETCH(bool, shows);
    QCOMPARE(htmlContent::showsContent(html), shows);
}

KESTROW_TEST(HtmlContentTest)
#include "htmlcontenttest.moc"
