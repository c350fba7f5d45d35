#include "convert/safehtml.h"

#include "testrunner.h"

#include <QTest>

// HTML that a CIF holds as it is, such as the funding statement, keeps only
// the markup of running text: the funding form's spans stay as the form
// writes them, everything else shows as the characters written.
class SafeHtmlTest : public QObject
{
    Q_OBJECT

private slots:
    void textMarkupOnly_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("safe");
        // As the funding form writes a statement: spans, text and references.
        const QString statement =
            "<span class=\"funder\"><span class=\"fundref-name\" data-id=\"501100000266\">Research &amp; "
            "Council</span>, <span class=\"fundref-subname\" data-id=\"1\">Fundaci&#243;n</span> (awards No. "
            "<span class=\"fundref-grant\">EP/1</span>, <span class=\"fundref-grant-group\"><span "
            "class=\"fundref-grant-id\">G&lt;2&gt;</span> (<span class=\"fundref-grant-type\">fellowship</span>) "
            "to <span class=\"fundref-grant-recipient\">A. Lee</span></span>)</span>; <span class=\"funder\">"
            "<span class=\"fundref-name\">Other</span></span>";
        QTest::newRow("the funding form's statement") << statement << statement;
        QTest::newRow("markup of running text")
            << "<p class=\"x\">a<br>b <b>c</b> <i>d</i> H<sub>2</sub> x<sup>2</sup> <B>e</B></p>"
            << "<p class=\"x\">a<br>b <b>c</b> <i>d</i> H<sub>2</sub> x<sup>2</sup> <B>e</B></p>";
        QTest::newRow("script") << "<script>x()</script><SCRIPT src=a.js></SCRIPT>"
                                << "&lt;script&gt;x()&lt;/script&gt;&lt;SCRIPT src=a.js&gt;&lt;/SCRIPT&gt;";
        QTest::newRow("frame, picture and link")
            << "<iframe src=\"file:///etc/passwd\"></iframe><img src=\"a.png\"><a href=\"javascript:x()\">J</a>"
            << "&lt;iframe src=&quot;file:///etc/passwd&quot;&gt;&lt;/iframe&gt;&lt;img src=&quot;a.png&quot;&gt;&lt;a "
               "href=&quot;javascript:x()&quot;&gt;J&lt;/a&gt;";
        QTest::newRow("elements that take in or change the page")
            << "<svg><style>p{}</style><base href=x><textarea><plaintext></div>"
            << "&lt;svg&gt;&lt;style&gt;p{}&lt;/style&gt;&lt;base href=x&gt;&lt;textarea&gt;&lt;plaintext&gt;&lt;/div&gt;";
        QTest::newRow("span attributes beyond the form's")
            << "<span class=\"funder\" onclick=\"x()\" style=\"position:fixed\" title=\"<img src=y onerror=z>\" "
               "data-id=\"javascript:x\">S</span>"
            << "<span class=\"funder\">S</span>";
        QTest::newRow("comment, declaration, instruction")
            << "<!--x--> <!DOCTYPE html> <![CDATA[ y ]]> <?php z ?>"
            << "&lt;!--x--&gt; &lt;!DOCTYPE html&gt; &lt;![CDATA[ y ]]&gt; &lt;?php z ?&gt;";
        QTest::newRow("less-than signs of text") << "a < b <3 <" << "a &lt; b &lt;3 &lt;";
        QTest::newRow("start tag without its end") << "<b>x</b><span class=\"a\"" << "<b>x</b>&lt;span class=&quot;a&quot;";
        QTest::newRow("end tag without its end") << "<b>x</b" << "<b>x&lt;/b</b>";
        // Read as a browser reads them: an end tag's quoted values are its
        // own, so the tag that seemed to begin inside one is text.
        QTest::newRow("markup inside the attributes of an end tag")
            << "<span class=\"funder\">Zz</span> </b x=\"<span class='\"><img src=x onerror=zz1()>'>"
            << "<span class=\"funder\">Zz</span> &lt;img src=x onerror=zz1()&gt;'&gt;";
        QTest::newRow("frame inside the attributes of an end tag")
            << "<b>x</b></i y='<span title=\"'><iframe src=http://127.0.0.1:9/>\">"
            << "<b>x</b>&lt;iframe src=http://127.0.0.1:9/&gt;&quot;&gt;";
        // Written anew: the name as written, the kept attributes with their
        // values read and escaped again, quotes where a value needs them.
        QTest::newRow("tags written anew")
            << "<SPAN CLASS=funder DATA-ID='1' class=x>a</SPAN ><span class = \"a&amp;b &lt;x&gt; &quot;\" / >b</span>"
            << "<SPAN CLASS=funder DATA-ID=\"1\">a</SPAN><span class=\"a&amp;b &lt;x&gt; &quot;\">b</span>";
        QTest::newRow("line break written as an end tag") << "a</br>b" << "a<br>b";
        // What the statement leaves open is closed at its end, and an end
        // closes what was opened after the element it ends.
        QTest::newRow("elements left open") << "<b>open <i>open" << "<b>open <i>open</i></b>";
        QTest::newRow("an end of an element with others open inside")
            << "<b><i>c</b>d</i><sup>e" << "<b><i>c</i></b>d<sup>e</sup>";
        QTest::newRow("a paragraph ends where the next begins") << "<p>a<p class=x>b</p></p>"
                                                                << "<p>a</p><p class=x>b</p>";
        QTest::newRow("quoted greater-than inside an allowed tag")
            << "<span class='a>b'>t</span>" << "<span class=\"a&gt;b\">t</span>";
    }

    void textMarkupOnly()
    {
        QFETCH(QString, html);
        QTEST(safeHtml::withTextMarkupOnly(html), "safe");
    }

    // A value is read as a browser reads it, whether it holds a reference
    // or not: a control character stays what it is.
    void valuesAsABrowserReadsThem_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("safe");
        const QString style = QStringLiteral("<font style=\"color\x1argb(1,2,3)%1\">F</font>");
        QTest::newRow("without a reference") << style.arg(QString()) << style.arg(QString());
        QTest::newRow("with a reference") << style.arg(QStringLiteral(";x&amp;y")) << style.arg(QStringLiteral(";x&amp;y"));
        // A surrogate without its other half, which a text of the CIF may
        // hold, changes nothing of how the rest of a value is read.
        const QString lone(QChar(0xD800));
        QTest::newRow("address with a tab and a lone surrogate")
            << "<a href=\"da\tta:text/html,x" + lone + "\">D</a>" << QStringLiteral("<a>D</a>");
    }

    void valuesAsABrowserReadsThem()
    {
        QFETCH(QString, html);
        QTEST(safeHtml::withAllowedAttributes(html, QStringLiteral("/app/")), "safe");
    }

    // No text that a filter writes can end or begin a value or a tag for a
    // later step that edits the page as a string: its quotes and ">" are
    // references, in a comment kept by the preview too.
    void textEndsNoValue_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("safe");
        QTest::newRow("a quote that a removal of backgrounds pairs")
            << true << "<img src=\"n1.png\" alt=\"q bgcolor=\">\"\" onerror=zz5() x>"
            << "<img src=\"n1.png\" alt=\"q bgcolor=\">&quot;&quot; onerror=zz5() x&gt;";
        QTest::newRow("the same in a funding statement")
            << false << "<span class=\"a bgcolor=\">T\"</span><span class=\"q onmouseover=zz1() x\">hover</span>"
            << "<span class=\"a bgcolor=\">T&quot;</span><span class=\"q onmouseover=zz1() x\">hover</span>";
        QTest::newRow("a comment of the preview") << true << "a<!-- x bgcolor=\" y > z -->b"
                                                  << "a<!-- x bgcolor=&quot; y &gt; z -->b";
    }

    void textEndsNoValue()
    {
        QFETCH(bool, preview);
        QFETCH(QString, html);
        QTEST(preview ? safeHtml::withAllowedAttributes(html, QStringLiteral("/app/")) : safeHtml::withTextMarkupOnly(html),
              "safe");
    }
};

KESTROW_TEST(SafeHtmlTest)
#include "safehtmltest.moc"
