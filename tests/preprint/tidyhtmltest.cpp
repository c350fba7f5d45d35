#include "convert/safehtml.h"
#include "preprint/cifpreprints.h"

#include "preprintfixture.h"
#include "testrunner.h"

#include <QTest>

namespace
{

// The elements of a page's body as html5lib reads them, one line each: the
// name, then each attribute as name=value in the order written, after a tab.
const QString elementLines = QStringLiteral(
    "import sys, html5lib\n"
    "page = html5lib.parse(sys.stdin.buffer.read(), transport_encoding='utf-8', namespaceHTMLElements=False)\n"
    "for e in page.find('body').iter():\n"
    "    if e.tag != 'body':\n"
    "        print('\\t'.join([e.tag] + ['%s=%s' % kv for kv in e.attrib.items()]), file=sys.stderr)\n");

} // namespace

class TidyHtmlTest : public QObject
{
    Q_OBJECT

private slots:
    void cases_data();
    void cases();
    void notIdempotent();
    void cleanupsMakeNoTextLive_data();
    void cleanupsMakeNoTextLive();
};

void TidyHtmlTest::cases_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("tidy");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("plain table") << "<table>" << "<table style=\"table-layout:fixed\" width=\"100%\">";
    QTest::newRow("table with attributes") << "<table class=\"x\">"
                                           << "<table style=\"table-layout:fixed\" class=\"x\">";
    QTest::newRow("macron before a digit") << "&#175;1 &#175;x"
                                           << "<span style=\"text-decoration:overline\">1</span> &#175;x";
    QTest::newRow("wrapped once") << "<span class=\"symbol9001\">&#9001;</span>"
                                  << "<span class=\"symbol9001\">&#9001;</span>";
    QTest::newRow("font span to class span") << "<span style=\"font-family:Times\">&#9001;</span>"
                                             << "<span class=\"symbol9001\">&#9001;</span>";
    QTest::newRow("minus-or-plus") << "&mnplus;" << "<span class=\"symbol8723\">&#8723;</span>";
    QTest::newRow("ogonek S") << "&#731;S" << "&#350;";
    QTest::newRow("upper-case link tag") << "<A HREF=\"x\">y</A>" << "<a HREF=\"x\">y</a>";
    QTest::newRow("upper-case br kept") << "<BR><br>" << "<BR><br />";
    QTest::newRow("blank sub") << "a<sub> </sub>b<sub></sub>" << "a b<sub></sub>";
    // The italic and bold tags lose their inner white space to the earlier
    // step that moves it outside them.
    QTest::newRow("blank italics") << "a<i> </i>b" << "a <i></i>b";
    QTest::newRow("CIF link elements") << "<CIF href=\"I _a\">v</CIF>" << "v";
    QTest::newRow("spacer image") << "1<img alt=\"\" src=\"x/esdsp.png\" />2<img src=\"esdsp.png\" />"
                                  << "1 2<img src=\"esdsp.png\" />";
    QTest::newRow("bgcolor") << "<td bgcolor=\"#eee\">" << "<td>";
    QTest::newRow("division on its own line") << "a<div class=\"x\">b</div>c"
                                              << "a\n<div class=\"x\">\nb\n</div>\nc";
    QTest::newRow("division tag without an end")
        << "a<div class=\"x\">b<div c" << "a\n<div class=\"x\">\nb<div c";
    QTest::newRow("division tag holding another") << "<div a<div b>c" << "\n<div a<div b>\nc";
    // The pattern engine finds nothing in a text with an unpaired surrogate.
    QTest::newRow("unpaired surrogate") << QString("<div>") + QChar(0xD800) + QString("<sub> </sub>&deg;")
                                        << QString("<div>") + QChar(0xD800) + QString("<sub> </sub>&#176;");
    // White space of the pattern engine that QChar does not count as such.
    QTest::newRow("sub holding a vowel separator") << QString("a<sub>") + QChar(0x180E) + QString("</sub>b")
                                                   << "a b";
    QTest::newRow("sub holding a line feed") << "<sub>\n\t</sub><sup>\r</sup>" << "  ";
    QTest::newRow("named entities") << "&nbsp;&deg;&Aring;&times;" << "&#160;&#176;&#197;&#215;";
    QTest::newRow("symbol in a link title")
        << "<a title=\"&#8776;\" href=\"#x\">&#8776;</a>"
        << "<a title=\"&#8776;\" href=\"#x\"><span class=\"symbol8776\">&#8776;</span></a>";
    QTest::newRow("symbol in the title of a link after a tab")
        << "<a\ttitle=\"&#8776;\">&#8776;</a>"
        << "<a\ttitle=\"&#8776;\"><span class=\"symbol8776\">&#8776;</span></a>";
    // A value is no text: its symbols stay as written in any tag.
    QTest::newRow("symbol in a title that is no link's")
        << "<abbr title=\"&#8776;\">x</a> <a title=\"&#8776;\">" << "<abbr title=\"&#8776;\">x</a> <a title=\"&#8776;\">";
    QTest::newRow("space out of italics") << "<i> x</i>" << " <i>x</i>";
    // A script that holds two of the tags a step looks for is one piece:
    // it is written once.
    QTest::newRow("script holding two tags a step looks for")
        << "<p>a<br>b</p><script>x='<br><hr>';</script>" << "<p>a<br />b</p><script>x='<br><hr>';</script>";
}

void TidyHtmlTest::cases()
{
    QFETCH(QString, html);
    QFETCH(QString, tidy);
    QCOMPARE(cifPreprints::tidyHtml(html), tidy);
}

// A second pass adds line feeds around divisions and a second style to
// every table: the clean-up runs once per page.
void TidyHtmlTest::notIdempotent()
{
    const QString once = cifPreprints::tidyHtml(QStringLiteral("<div><table>"));
    QCOMPARE(once, QStringLiteral("\n<div>\n<table style=\"table-layout:fixed\" width=\"100%\">"));
    QCOMPARE(cifPreprints::tidyHtml(once),
             QStringLiteral("\n\n<div>\n\n<table style=\"table-layout:fixed\" style=\"table-layout:fixed\" width=\"100%\">"));
}

// CIF text through the filter (the preview's, or the funding statement's)
// and then through a page's clean-up: whatever the text holds, html5lib
// reads no handler, script address or style of a box in the page, and an
// element keeps the attributes the filter judged.
void TidyHtmlTest::cleanupsMakeNoTextLive_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("funding");
    QTest::addColumn<bool>("interactive"); // tidyHtmlC, else tidyHtml
    QTest::addColumn<QString>("element");  // an element as html5lib must read it
    const struct {
        const char *name;
        const char *text;
        bool funding;
        const char *element;
    } rows[] = {
        {"background removal pairs a quote of text", R"z(<img src="n1.png" alt="q bgcolor=">"" onerror=kq5() x>)z", false,
         "img\tsrc=n1.png\talt=q bgcolor="},
        {"background removal in a funding statement",
         R"z(<span class="a bgcolor=">T"</span><span class="q onmouseover=kq1() x">hover</span>)z", true,
         "span\tclass=a bgcolor="},
        {"a style of boxes and addresses made live",
         R"z(<img src="n1.png" alt="q bgcolor=">"" style="position:fixed;top:0;background:url(kq.png)" x>)z", false,
         "img\tsrc=n1.png\talt=q bgcolor="},
        {"a script address made live", R"z(<a title="q bgcolor=">"" href=javascript:kq() x>link</a>)z", false,
         "a\ttitle=q bgcolor="},
        {"symbol span in a picture's text", R"z(<img src="n1.png" alt="&#9552;">)z", false, "img\tsrc=n1.png\talt=\u2550"},
        {"angle bracket span in a link's title", R"z(<a href="#r" title="&#9001;">r)z", false,
         "a\thref=#r\ttitle=\u2329"},
        {"minus-or-plus span in a picture's text", R"z(<img src="n1.png" alt="&#8723;1">)z", false,
         "img\tsrc=n1.png\talt=\u2213" "1"},
        {"overline in a picture's text", R"z(<img src="n1.png" alt="&#175;1">)z", false, "img\tsrc=n1.png\talt=\u00af" "1"},
    };
    for (const auto &row : rows) {
        for (const bool interactive : {false, true}) {
            QTest::newRow(qPrintable(QString::fromLatin1(row.name) + (interactive ? ", interactive page" : "")))
                << QString::fromUtf8(row.text) << row.funding << interactive
                << QString::fromUtf8(row.element);
        }
    }
}

void TidyHtmlTest::cleanupsMakeNoTextLive()
{
    QFETCH(QString, text);
    QFETCH(bool, funding);
    QFETCH(bool, interactive);
    QFETCH(QString, element);
    if (!QFile::exists(html5Python))
        QSKIP("python3 with html5lib is not installed (Debian package python3-html5lib)");
    PreprintFixture f;
    bool ok = true;
    const QString html = funding ? safeHtml::withTextMarkupOnly(text) : f.layer.cifToHtmStr(text, "fullformat", &ok);
    const QString body = "<p class=\"abstract\">" + html + "</p><table><tr><td bgcolor=\"#e6e6e6\">x</td></tr></table>";
    const QString page = "<html><body>" + (interactive ? f.layer.tidyHtmlC(body) : cifPreprints::tidyHtml(body)) +
                         "</body></html>";
    QString read;
    QCOMPARE(readWith(html5Python, {"-c", elementLines}, page.toUtf8(), &read), 0);
    const QStringList elements = read.split('\n', Qt::SkipEmptyParts);
    for (const QString &each : elements) {
        for (const QString &attribute : each.split('\t').mid(1)) {
            const QString name = attribute.section('=', 0, 0);
            const QString value = attribute.section('=', 1);
            QVERIFY2(!name.startsWith("on"), qPrintable(each + "\n" + page));
            QVERIFY2(!value.contains("javascript:") || name != "href", qPrintable(each + "\n" + page));
            QVERIFY2((!value.contains("position") && !value.contains("url(")) || name != "style",
                     qPrintable(each + "\n" + page));
        }
    }
    QVERIFY2(elements.contains(element), qPrintable(read + "\n" + page));
    // The clean-up did its own work all the same.
    QVERIFY2(elements.contains("td"), qPrintable(read));
}

KESTROW_TEST(TidyHtmlTest)
#include "tidyhtmltest.moc"
