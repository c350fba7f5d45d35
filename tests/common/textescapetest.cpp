#include "common/textescape.h"
#include "pagenodes.h"
#include "testjob.h"
#include "testrunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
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
    void comments_data();
    void comments();
    void scriptString();
    void xmlPlaces();
    void sgmlPlaces();
    void urlQueryValue();
    void pathComponent_data();
    void pathComponent();
    void htmlTextAsQtEscapes_data();
    void htmlTextAsQtEscapes();
    void messageText_data();
    void messageText();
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
// text, as the attribute's value, and as the comment's text read back.
// (Reading HTML makes every carriage return of text a line feed.)
void TextEscapeTest::htmlPlaces()
{
    QFETCH(QString, html);
    QFETCH(QStringList, nodes);
    parsedPage page("<html><body>" + html + "<p id=\"after\"></p></body></html>");
    QCOMPARE(page.nodes(), nodes);
    const QString title = page.evaluate("document.getElementById('t').getAttribute('title')").toString();
    if (html.contains("title=")) {
        QCOMPARE(title, hostile);
        QCOMPARE(textEscape::attributeText(textEscape::htmlAttribute(hostile)), hostile);
    }
    else if (html.contains("<!--"))
        QCOMPARE(textEscape::commentText(
                     page.evaluate("document.getElementById('t').firstChild.nodeValue").toString().mid(1).chopped(1)),
                 QString(hostile).replace('\r', '\n'));
    else
        QCOMPARE(page.text("t"), QString(hostile).replace('\r', '\n'));
}

void TextEscapeTest::comments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("comment");
    QTest::newRow("plain block name") << "I"
                                      << "I";
    QTest::newRow("markup without a double hyphen stays as it is") << "a\"b'<c>&amp;d</pre>-e-"
                                                                   << "a\"b'<c>&amp;d</pre>-e-";
    QTest::newRow("block name that ends the comment") << "a--><script>alert(1)</script>"
                                                      << "a-&#45;><script>alert(1)</script>";
    QTest::newRow("SGML comment delimiter") << "II--kq--"
                                            << "II-&#45;kq-&#45;";
    QTest::newRow("run of hyphens") << "m---n"
                                    << "m-&#45;&#45;n";
    QTest::newRow("comment end of a browser") << "x--!>y"
                                              << "x-&#45;!>y";
    QTest::newRow("another comment inside") << "<!--kq-->"
                                            << "<!-&#45;kq-&#45;>";
    QTest::newRow("hostile") << hostile << QString(hostile).replace("--", "-&#45;").replace("-&#45;-", "-&#45;&#45;");
}

// A comment of a page (HTML, XHTML) or of the article (SGML) holds no "--",
// so nothing ends it early or makes it ill-formed; text without "--" stays
// as it is (the helper programs read block names from such comments), and
// the comment's text reads back as the text.
void TextEscapeTest::comments()
{
    QFETCH(QString, text);
    QFETCH(QString, comment);
    QCOMPARE(textEscape::htmlComment(text), comment);
    QCOMPARE(textEscape::sgmlComment(text), comment);
    QVERIFY(!comment.contains("--"));
    QCOMPARE(textEscape::commentText(comment), text);
    QXmlStreamReader reader("<r><!-- " + comment + " --><e/></r>");
    reader.readNextStartElement();
    QCOMPARE(reader.readNext(), QXmlStreamReader::Comment);
    QCOMPARE(textEscape::commentText(reader.text().toString().mid(1).chopped(1)),
             QString(text).replace("\r\n", "\n").replace('\r', '\n'));
    QVERIFY(reader.readNextStartElement());
    QCOMPARE(reader.name().toString(), QStringLiteral("e"));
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

// An article whose attribute, text and comment hold the text, read by
// onsgmls against the article's document type: no error, and the
// attribute's value and the title's text are the text, its characters of
// markup as the entities of the document type.
void TextEscapeTest::sgmlPlaces()
{
    if (QStandardPaths::findExecutable(QStringLiteral("onsgmls")).isEmpty())
        QSKIP("onsgmls is not installed (Debian package opensp)");
    const QString text = QStringLiteral("a\"b'c<d>e&amp;f</script>g-->h<!--i---j/k");
    QTemporaryDir folder;
    QFile article(folder.filePath("a.sgml"));
    QVERIFY(article.open(QIODevice::WriteOnly));
    article.write(("<!DOCTYPE VEXA-ART PUBLIC \"-//Vexa//DTD Vexa article dtd V1.1//EN\"><vexa-art jid=\"" +
                   textEscape::sgmlAttribute(text) +
                   "\" aid=\"a\" docsubty=\"fa\" crt=\"c\" access=\"oa\" language=\"0\"><fm><atl>" +
                   textEscape::sgmlText(text) + "<!-- " + textEscape::sgmlComment(text) +
                   " --></atl><shortatl>s</shortatl><abs><p>a</p></abs><kwdg><kwd>k</kwd></kwdg></fm><bm></bm>"
                   "</vexa-art>")
                      .toUtf8());
    article.close();
    QProcess parser;
    const jobStatus status =
        testJob::run(parser, QStringLiteral("onsgmls"),
                     {QStringLiteral("-c"), QCoreApplication::applicationDirPath() + QStringLiteral("/sgml/catalog"),
                      article.fileName()});
    QCOMPARE(status.note, QString());
    QCOMPARE(QString::fromLocal8Bit(parser.readAllStandardError()), QString());
    const QString parsed = QString::fromUtf8(parser.readAllStandardOutput());
    QString data = text;
    data.replace('&', "\\|[amp]\\|").replace('<', "\\|[lt]\\|").replace('>', "\\|[gt]\\|");
    QVERIFY2(parsed.contains("AJID CDATA " + QString(data).replace('"', "\\|[quot]\\|") + "\n"), qPrintable(parsed));
    QVERIFY2(parsed.contains("(ATL\n-" + data + "\n)ATL"), qPrintable(parsed));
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

void TextEscapeTest::messageText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("terminal title and colour") << "a\x1B]0;T\a\x1B[31mb" << "a\\x1B]0;T\\x07\\x1B[31mb";
    QTest::newRow("NUL, carriage return, delete") << QString::fromLatin1("a\0b\rc\x7F", 6) << "a\\x00b\\x0Dc\\x7F";
    QTest::newRow("C1 controls") << "\u0080\u0085\u009B\u009F" << "\\x80\\x85\\x9B\\x9F";
    QTest::newRow("tab and line feed stay") << "a\tb\nc" << "a\tb\nc";
    // Bidirectional controls would show the text around them reversed.
    QTest::newRow("right-to-left override") << "name\u202Efdp.cif" << "name\\u202Efdp.cif";
    QTest::newRow("marks, embeddings, overrides and isolates")
        << "\u200E\u200F\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069"
        << "\\u200E\\u200F\\u202A\\u202B\\u202C\\u202D\\u2066\\u2067\\u2068\\u2069";
    QTest::newRow("their neighbours stay") << "\u200D\u2010\u2029\u202F\u2065\u206A" << "\u200D\u2010\u2029\u202F\u2065\u206A";
    // Neighbours of the controls, and a character beyond U+FFFF, stay whole.
    QTest::newRow("other characters stay") << "~\u00A0\u00A1\u2028" + QString::fromUcs4(U"\U0001D7D1") + "\\x1B"
                                         << "~\u00A0\u00A1\u2028" + QString::fromUcs4(U"\U0001D7D1") + "\\x1B";
}

// Each control character as "\\x" and two hex digits, nothing else changed:
// the form shown once stays as it is, however often it is shown again.
void TextEscapeTest::messageText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(textEscape::messageText(text), shown);
    QCOMPARE(textEscape::messageText(shown), shown);
}

KESTROW_TEST(TextEscapeTest)
#include "textescapetest.moc"
