/*
 * Checks how cifToHtm tidies preview HTML and how it writes data-block names in HTML and reads
 * them back. The tidying is tested with fixed rows and with generated HTML, which is also run
 * through a reference built from plain regular expressions. The name tests convert a name and then
 * its HTML, so both directions have to agree. The functions under test are static, so no layer or
 * widget is needed.
 */
#include "convert/ciftohtm.h"

#include "generatedtext.h"
#include "testrunner.h"

#include <QRegExp>
#include <QTest>

// HTML tidying and data-block names in HTML.
class CifToHtmTidyTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanupHtml_data();
    void cleanupHtml();
    void cleanupHtmlAsTheExpressionsRead();
    void blockNames_data();
    void blockNames();
    void blockNameBackLeavesOtherReferences();
};

void CifToHtmTidyTest::cleanupHtml_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // White space just inside a tag moves to its outer side: the blank behind <i> ends up in front
    // of it.
    QTest::newRow("blank after italic start") << "a<i> b</i> c" << "a <i>b</i> c";
    QTest::newRow("blank before italic end") << "a<i>b </i>c" << "a<i>b</i> c";
    // One blank already stood before the tag and the moved one joins it; the two are not merged.
    QTest::newRow("blank on both sides gives two") << "a <i> b" << "a  <i>b";
    // The whole run of line break and blanks becomes a single blank.
    QTest::newRow("line break and blanks after bold") << "x<b>\n  y" << "x <b>y";
    QTest::newRow("blanks before bold end") << "x<b>y   </b>z" << "x<b>y</b> z";
    QTest::newRow("capital tags untouched") << "x<I> y" << "x<I> y";
    // In an address the tags are taken out, not moved, as markup there would change the file's
    // name.
    QTest::newRow("italic pair in src") << "<img src=\"a<i>b</i>c.png\">" << "<img src=\"abc.png\">";
    QTest::newRow("bold in capital HREF") << "<A HREF=\"x<b>y</b>\">t</A>" << "<A HREF=\"xy\">t</A>";
    QTest::newRow("blank kept inside the value") << "<a href=\"x<i> y\">" << "<a href=\"x y\">";
    QTest::newRow("capital tag in value stays") << "<a href=\"x<I>y\">" << "<a href=\"x<I>y\">";
    QTest::newRow("single quotes stay") << "<a href='x<i>y'>" << "<a href='x<i>y'>";
    QTest::newRow("empty value stays") << "<a href=\"\"><i>y</i>" << "<a href=\"\"><i>y</i>";
    QTest::newRow("no blank before the name") << "<a\"href=\"x<i>y\">" << "<a\"href=\"x<i>y\">";
    QTest::newRow("second attribute after a cleaned one")
        << "<img src=\"<i>a</i>\"> <a href=\"b<b>c</b>\">" << "<img src=\"a\"> <a href=\"bc\">";
    // Tags are read as a browser reads them: what only looks like a tag or
    // an attribute is text, and a value's blanks are the value's.
    QTest::newRow("an attribute of no tag") << " HREF=\"<i>\"</b>" << " HREF=\"<i>\"</b>";
    QTest::newRow("blank inside a value stays there") << "<img src=\"<i>  a\">" << "<img src=\"  a\">";
    QTest::newRow("tag inside a script") << "<script>'<i> x'</script>" << "<script>'<i> x'</script>";
}

void CifToHtmTidyTest::cleanupHtml()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    cifToHtm::cleanupHtml(&before);
    QCOMPARE(before, after);
}

// The tidying as its steps are stated: four replacements by expression,
// then the attribute values one after another. They agree with the
// tidying on text and tags wherever no tag in a value stands beside white
// space.
static QString cleanedByExpressions(QString html)
{
    // Each replacement turns a run of white space inside the tag into one blank outside it, so
    // "<i>  x" becomes " <i>x". These steps go over the whole text, attribute values included,
    // which is why the result differs from cleanupHtml() where a tag in a value touches a blank.
    html.replace(QRegExp("<i>\\s+"), " <i>");
    html.replace(QRegExp("\\s+</i>"), "</i> ");
    html.replace(QRegExp("<b>\\s+"), " <b>");
    html.replace(QRegExp("\\s+</b>"), "</b> ");
    // The value needs one character at least, so src="" is passed over. The attribute name matches
    // in either case, the tags only in small letters.
    QRegExp attribute("\\s+(src|href)=\"([^\"]+)\"", Qt::CaseInsensitive);
    const QRegExp tag("</?[ib]>");
    int position = 0;
    while ((position = attribute.indexIn(html, position)) >= 0) {
        const QString value = attribute.cap(2);
        if (tag.indexIn(value) < 0) {
            // Nothing to remove, so the search goes on behind the whole attribute.
            position += attribute.matchedLength();
            continue;
        }
        const int start = attribute.pos(2);
        const QString cleaned = QString(value).remove(tag);
        html.replace(start, value.size(), cleaned);
        // Continues behind the shortened value: a<i>b</i>c shrinks from 10 characters to 3, and
        // the old end would lie too far on and could skip the next attribute.
        position = start + cleaned.size();
    }
    return html;
}

void CifToHtmTidyTest::cleanupHtmlAsTheExpressionsRead()
{
    // No piece has an italic or bold tag next to white space inside a value, the one place where
    // the two ways part. A new piece must keep to this. One value holds a ">", which must not end
    // its tag.
    const QStringList pieces = {" ",   "  ",  "\n", "x", "<i>", "</i>", "<b>", "</b>", "<I>", "<img src=\"a<i>b</i>\">",
                                "<a HREF=\"<b>c</b>d\">", "<a title=\"<i>\">", "<img src=\"\">", "<a\nhref=\"<i>\">",
                                "<img src=\"a>b<i>c\">"};
    QRandomGenerator random(4711);
    for (int round = 0; round < 3000; ++round) {
        const QString html = generatedText(random, pieces, 14);
        QString tidied = html;
        cifToHtm::cleanupHtml(&tidied);
        QCOMPARE(tidied, cleanedByExpressions(html));
    }
}

void CifToHtmTidyTest::blockNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("html");
    QTest::newRow("plain name") << "I_compound1" << "I_compound1";
    QTest::newRow("markup characters") << "x^2~y" << "x&#94;2&#126;y";
    QTest::newRow("quotes and brackets") << "a\"b'c<d>e\\f" << "a&#34;b&#39;c&#60;d&#62;e&#92;f";
    // The ampersand is not encoded, so a reference written in a name looks the same as one made by
    // the encoding when the name is read back.
    QTest::newRow("ampersand kept") << "R&D" << "R&D";
}

void CifToHtmTidyTest::blockNames()
{
    QFETCH(QString, name);
    QFETCH(QString, html);
    QCOMPARE(cifToHtm::datablockIdToHtm(name), html);
    // The row is used the other way round as well, so its html column must lead back to exactly
    // the name.
    QCOMPARE(cifToHtm::datablockIdFromHtm(html), name);
}

void CifToHtmTidyTest::blockNameBackLeavesOtherReferences()
{
    // A name that already holds a reference literally comes back with the
    // character in its place; references outside the table stay.
    QCOMPARE(cifToHtm::datablockIdFromHtm(cifToHtm::datablockIdToHtm("a&#94;b")), QStringLiteral("a^b"));
    QCOMPARE(cifToHtm::datablockIdFromHtm("&#38;&amp;"), QStringLiteral("&#38;&amp;"));
}

KESTROW_TEST(CifToHtmTidyTest)
#include "ciftohtmtidytest.moc"
