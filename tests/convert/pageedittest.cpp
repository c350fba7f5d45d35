#include "convert/htmltokens.h"
#include "convert/pageedit.h"

#include "testjob.h"
#include "testrunner.h"

#include <QFile>
#include <QProcess>
#include <QTest>

namespace
{

// The start tags of a page as html5lib reads them, one name a line, but
// those it adds itself; null where it cannot run.
QString html5libStartTags(const QString &page)
{
    QProcess parser;
    const jobStatus status =
        testJob::run(parser, QStringLiteral("/usr/bin/python3"),
                     {"-c", "import sys, html5lib\n"
                            "page = html5lib.parse(sys.stdin.buffer.read(), namespaceHTMLElements=False)\n"
                            "for e in page.iter():\n"
                            "    if isinstance(e.tag, str) and e.tag not in ('html', 'head', 'body'):\n"
                            "        print(e.tag)\n"},
                     page.toUtf8());
    // A run that did not end by its own exit shows how in place of the tags.
    return status == 0 ? QString::fromUtf8(parser.readAllStandardOutput()) : status.note;
}

// The start tags that readPage reads, as the lines above.
QString readPageStartTags(const QString &page)
{
    QString names;
    for (const htmlTokens::Token &token : htmlTokens::readPage(page)) {
        if (token.kind != htmlTokens::Token::StartTag)
            continue;
        const QString name = htmlTokens::normalName(page.midRef(token.nameFrom, token.nameTo - token.nameFrom));
        if (name != QLatin1String("html") && name != QLatin1String("head") && name != QLatin1String("body"))
            names += name + QLatin1Char('\n');
    }
    return names;
}

} // namespace

// A whole page read as a browser reads it, and the steps that edit one.
class PageEditTest : public QObject
{
    Q_OBJECT

private slots:
    void rawText_data();
    void rawText();
    void builtTags_data();
    void builtTags();
    void markedBuiltTags();
    void ampersandsOfText_data();
    void ampersandsOfText();
};

// What scripts, styles and text areas hold is no markup: the tags that
// readPage reads are those of the page, as html5lib reads them.
void PageEditTest::rawText_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("script") << "<script>if (a<b) x = '<img src=x onerror=y>';</script><p>after</p>";
    QTest::newRow("script end in any case, after a blank")
        << "<SCRIPT>x='</scriptx>'</Script ><b>b</b><script>y</script\t><i>i</i>";
    QTest::newRow("script with an escaped part") << "<script><!-- '</b>' --></script><b>b</b>";
    QTest::newRow("script with a double-escaped part")
        << "<script><!--<script>'</script><img src=x>'--></script><i>i</i>";
    QTest::newRow("escaped part ended by its opening") << "<script><!--></script><b>b</b>";
    QTest::newRow("double-escaped part ended by a comment end")
        << "<script><!--<script>x--><img src=y></script><b>b</b>";
    QTest::newRow("style, text area, title and xmp")
        << "<style>p{content:'<b>'}</style><textarea><i>t</i></textarea><title><u>x</u></title>"
           "<xmp><a href=x>y</a></xmp><sub>s</sub>";
    QTest::newRow("end tag of another element") << "<textarea></script><b>b</b></textarea><i>i</i>";
    QTest::newRow("raw text without its end") << "<p>a</p><style><b>b</b>";
    QTest::newRow("plaintext to the end") << "<b>b</b><plaintext></plaintext><i>i</i>";
}

void PageEditTest::rawText()
{
    QFETCH(QString, page);
    const QString expected = html5libStartTags(page);
    if (expected.isNull())
        QSKIP("python3 with html5lib is not installed (Debian package python3-html5lib)");
    QCOMPARE(readPageStartTags(page), expected);
}

void PageEditTest::builtTags_data()
{
    QTest::addColumn<QString>("converted");
    QTest::addColumn<QString>("restored");
    QTest::newRow("the geometry tables' divisions")
        << "&lt;div class=&quot;tablewrapgeom&quot; id=&quot;1 _geom_bonds&quot; &gt;x&lt;/div&gt;"
        << "<div class=\"tablewrapgeom\" id=\"1 _geom_bonds\" >x</div>";
    QTest::newRow("a hidden division") << "&lt;div class=&quot;a&quot; style=&quot;display:none;&quot;&gt;"
                                       << "<div class=\"a\" style=\"display:none;\">";
    // What CIF text writes stays text unless it is one of these forms.
    QTest::newRow("a handler") << "&lt;div class=&quot;a&quot; onclick=&quot;kq()&quot;&gt;"
                               << "&lt;div class=&quot;a&quot; onclick=&quot;kq()&quot;&gt;";
    QTest::newRow("a style of its own") << "&lt;div style=&quot;position:fixed&quot;&gt;"
                                        << "&lt;div style=&quot;position:fixed&quot;&gt;";
    QTest::newRow("an unquoted value") << "&lt;div class=a onclick=kq()&gt;" << "&lt;div class=a onclick=kq()&gt;";
    QTest::newRow("a quote in a value") << "&lt;div class=&quot;a\" onclick=\"kq()&quot;&gt;"
                                        << "&lt;div class=&quot;a\" onclick=\"kq()&quot;&gt;";
    QTest::newRow("an element of no form") << "&lt;img class=&quot;a&quot;&gt;&lt;/img&gt;"
                                           << "&lt;img class=&quot;a&quot;&gt;&lt;/img&gt;";
    QTest::newRow("no attribute") << "&lt;div&gt;" << "&lt;div&gt;";
}

void PageEditTest::builtTags()
{
    QFETCH(QString, converted);
    QTEST(pageEdit::builtTagsRestored(converted, {{"div", {"class", "id", "style=display:none;"}}}), "restored");
}

// With a key, only what the builder marked comes back, in its own words;
// the same tags of CIF text, as the conversion escapes both, stay text.
void PageEditTest::markedBuiltTags()
{
    const QString key = pageEdit::builtTagKey();
    QCOMPARE(key.size(), 24);
    const QString marked = pageEdit::builtTagsMarked(QStringLiteral("<div class=\"a\" id=\"b\" >x</div>"), key);
    QCOMPARE(marked, "<div built=\"" + key + "\" class=\"a\" id=\"b\" >x</div built=\"" + key + "\">");
    const auto escaped = [](QString html) {
        return html.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;");
    };
    const QString cif = QStringLiteral("C6 <div class=\"zzhide\" id=\"zzid1\" style=\"display:none;\"></div>");
    const QString forged = QStringLiteral("<div built=\"abcdefghijklmnopqrstuvwx\" class=\"z\">");
    const QString converted = escaped(marked + cif + forged);
    QCOMPARE(pageEdit::builtTagsRestored(converted, {{"div", {"class", "id", "style=display:none;"}}}, key),
             "<div class=\"a\" id=\"b\" >x</div>" + escaped(cif + forged));
    QCOMPARE(pageEdit::builtTagsMarked(QStringLiteral("<div class=\"a\">"), QString()), QStringLiteral("<div class=\"a\">"));
}

// CIF text's ampersands are characters in its text, and references in the
// values of its tags.
void PageEditTest::ampersandsOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("text") << "Smith & Jones &#945;" << "Smith &amp; Jones &amp;#945;";
    QTest::newRow("a picture's alternative text") << "a <img src=\"a.png\" alt=\"&#945; & b\" /> &#945;"
                                                  << "a <img src=\"a.png\" alt=\"&#945; & b\" /> &amp;#945;";
    QTest::newRow("a comment and a lone angle bracket") << "a < b & c <!-- & -->" << "a < b &amp; c <!-- &amp; -->";
}

void PageEditTest::ampersandsOfText()
{
    QFETCH(QString, text);
    QTEST(pageEdit::ampersandsOfText(text), "written");
}

KESTROW_TEST(PageEditTest)
#include "pageedittest.moc"
