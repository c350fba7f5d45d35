#include "common/textescape.h"
#include "pagenodes.h"
#include "testrunner.h"

#include <QDir>
#include <QTest>
#include <QUrlQuery>
#include <QXmlStreamReader>

namespace
{

// What a CIF may legally hold and each place must give back.
const QString hostile = QStringLiteral("a\"b'c<d>e&amp;f</script>g-->h<!--i\nj\rk\\l") + QChar(0x2028) + "m---n";

} // namespace

// Each escape read back by the reader of its place: the web engine of the
// program's pages, an XML reader, a URL query reader, the file system.
class TextEscapeTest : public QObject
{
    Q_OBJECT

private slots:
    void htmlPlaces_data();
    void htmlPlaces();
    void scriptString();
    void xmlPlaces();
    void urlQueryValue();
    void pathComponent_data();
    void pathComponent();
    void htmlTextAsQtEscapes_data();
    void htmlTextAsQtEscapes();
};

void TextEscapeTest::htmlPlaces_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("nodes");
    const QStringList head = {"<html", "<head", "<body"};
    QTest::newRow("text") << "<p id=\"t\">" + textEscape::htmlText(hostile) + "</p>"
                          << head + QStringList({"<p id", "<p id"});
    QTest::newRow("double-quoted attribute") << "<p id=\"t\" title=\"" + textEscape::htmlAttribute(hostile) + "\"></p>"
                                             << head + QStringList({"<p id title", "<p id"});
    QTest::newRow("single-quoted attribute") << "<p id=\"t\" title='" + textEscape::htmlAttribute(hostile) + "'></p>"
                                             << head + QStringList({"<p id title", "<p id"});
    QTest::newRow("comment") << "<p id=\"t\"><!-- " + textEscape::htmlComment(hostile) + " --></p>"
                             << head + QStringList({"<p id",
                                                    "! " + textEscape::htmlComment(hostile).replace('\r', '\n') + " ",
                                                    "<p id"});
}

// Nothing but what the page writes itself, and the text given back: as
// text, as the attribute's value, and for the comment once the preprint
// makes it a caption's text. (Reading HTML makes every carriage return of
// text a line feed.)
void TextEscapeTest::htmlPlaces()
{
    QFETCH(QString, html);
    QFETCH(QStringList, nodes);
    parsedPage page("<html><body>" + html + "<p id=\"after\"></p></body></html>");
    QCOMPARE(page.nodes(), nodes);
    const QString title = page.evaluate("document.getElementById('t').getAttribute('title')").toString();
    if (html.contains("title="))
        QCOMPARE(title, hostile);
    else if (html.contains("<!--"))
        QCOMPARE(parsedPage("<p id=\"t\">" + textEscape::htmlComment(hostile) + "</p>").text("t"),
                 QString(hostile).replace('\r', '\n'));
    else
        QCOMPARE(page.text("t"), QString(hostile).replace('\r', '\n'));
}

// Read by the script engine inside a page's script element: the literal
// gives the text back, and the element ends where the page ends it.
void TextEscapeTest::scriptString()
{
    parsedPage page("<html><head><script>var v = \"" + textEscape::scriptString(hostile) +
                        "\";</script></head><body><p id=\"after\"></p></body></html>",
                    true);
    QCOMPARE(page.evaluate("v").toString(), hostile);
    QCOMPARE(page.nodes(), QStringList({"<html", "<head", "<script", "<body", "<p id"}));
}

void TextEscapeTest::xmlPlaces()
{
    const QString withControl = hostile + QChar(0x01);
    QXmlStreamReader reader("<r a=\"" + textEscape::xmlAttribute(withControl) + "\" b='" +
                            textEscape::xmlAttribute(withControl) + "'>" + textEscape::xmlText(withControl) + "</r>");
    QVERIFY(reader.readNextStartElement());
    // Characters XML cannot carry are left out; a carriage return reaches
    // element text as a line feed, as XML reading makes it.
    QCOMPARE(reader.attributes().value("a").toString(), hostile);
    QCOMPARE(reader.attributes().value("b").toString(), hostile);
    QCOMPARE(reader.readElementText(), QString(hostile).replace('\r', '\n'));
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
}

void TextEscapeTest::urlQueryValue()
{
    const QString name = QStringLiteral("Smith&search_on=evil#x + \u00e9, y%20\"<");
    const QString value = textEscape::urlQueryValue(name);
    QVERIFY(QRegExp("[A-Za-z0-9%._~-]*").exactMatch(value));
    QVERIFY(textEscape::urlQueryValue(name, ",").contains(",%20y"));
    const QUrl url("https://example.org/cgi-bin/citedin?search_on=name&author=" + value);
    const QUrlQuery query(url);
    QCOMPARE(query.queryItemValue("author", QUrl::FullyDecoded), name);
    QCOMPARE(query.allQueryItemValues("search_on"), QStringList("name"));
    QVERIFY(url.fragment().isEmpty());
}

void TextEscapeTest::pathComponent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("component");
    QTest::newRow("plain block name") << "I_2b"
                                      << "I_2b";
    QTest::newRow("parent folder") << ".."
                                   << "_";
    QTest::newRow("this folder") << "."
                                 << "_";
    QTest::newRow("empty") << ""
                           << "_";
    QTest::newRow("path up") << "../../etc/passwd"
                             << ".._.._etc_passwd";
    QTest::newRow("absolute") << "/tmp/x"
                              << "_tmp_x";
    QTest::newRow("backslash and line feed") << "a\\b\nc"
                                             << "a_b_c";
    QTest::newRow("dots inside stay") << "x..y"
                                      << "x..y";
}

void TextEscapeTest::pathComponent()
{
    QFETCH(QString, name);
    QFETCH(QString, component);
    QCOMPARE(textEscape::pathComponent(name), component);
    const QDir folder("/papers/figures");
    QCOMPARE(QFileInfo(QDir::cleanPath(folder.filePath(component))).absolutePath(), folder.absolutePath());
}

void TextEscapeTest::htmlTextAsQtEscapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing to escape") << "C1A' 1.234 (5)";
    QTest::newRow("empty") << "";
    QTest::newRow("null") << QString();
    QTest::newRow("each of the four") << "<a>&\"";
    QTest::newRow("one at the end") << "x&";
    QTest::newRow("hostile") << hostile;
}

// Texts without a character to escape come back without a copy, but as Qt
// escapes them, down to an empty text that is not null.
void TextEscapeTest::htmlTextAsQtEscapes()
{
    QFETCH(QString, text);
    const QString escaped = textEscape::htmlText(text);
    QCOMPARE(escaped, text.toHtmlEscaped());
    QCOMPARE(escaped.isNull(), text.toHtmlEscaped().isNull());
}

KESTROW_TEST(TextEscapeTest)
#include "textescapetest.moc"
