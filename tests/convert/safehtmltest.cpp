#include "convert/safehtml.h"

#include "common/textescape.h"
#include "convert/htmltokens.h"
#include "convert/markupbounds.h"

#include "testrunner.h"

#include <QStringList>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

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

    // Markup that nests beyond what Qt's reader and layout take in time in
    // proportion to it: what lies beyond each bound shows as the characters
    // written, its end tags too, and the rest stays markup.
    void markupWithinBounds_data()
    {
        QTest::addColumn<bool>("preview"); // else HTML held as it is
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("names"); // the elements whose nesting is counted
        QTest::addColumn<int>("depth");         // how deep they nest as kept, or how many pictures are kept
        QTest::addColumn<QString>("shown");     // the text, tags shown as written among it
        const auto nest = [](const QString &open, const QString &close, int times, const QString &inside) {
            return open.repeated(times) + inside + close.repeated(times);
        };
        const QString cell = QStringLiteral("<table><tr><td>");
        const QString cellEnd = QStringLiteral("</td></tr></table>");
        const int tables = markupBounds::tableDepth;
        const int texts = markupBounds::textDepth;
        const int pictures = markupBounds::paragraphPictures;
        QTest::newRow("tables to the bound") << true << nest(cell, cellEnd, tables, "x") + nest(cell, cellEnd, tables, "y")
                                             << QStringList{"table"} << tables << "xy";
        QTest::newRow("tables beyond it") << true << nest(cell, cellEnd, tables + 2, "x") << QStringList{"table"}
                                          << tables << nest(cell, cellEnd, 2, "x");
        // The conversion writes an author's <tr> as a shaded row: shown as
        // written, it is the <tr> the CIF holds.
        QTest::newRow("converted tables beyond it")
            << true << nest(QStringLiteral("<table>") + safeHtml::convertedRow + "<td>", cellEnd, tables + 2, "x")
            << QStringList{"table"} << tables << nest(cell, cellEnd, 2, "x");
        const QStringList textNames{"b", "i", "font", "span"};
        const QString mixed = QStringLiteral("<b><i><font><span>");
        const QString mixedEnd = QStringLiteral("</span></font></i></b>");
        QTest::newRow("elements of text to the bound")
            << true << nest(mixed, mixedEnd, texts / 4, "x") << textNames << texts << "x";
        QTest::newRow("elements of text beyond it")
            << true << nest(mixed, mixedEnd, texts / 4 + 2, "x") << textNames << texts << nest(mixed, mixedEnd, 2, "x");
        // An end of nothing open ends nothing to a reader: it takes nothing
        // off the depth.
        QTest::newRow("ends of nothing open beside elements of text")
            << true << QStringLiteral("<b></i>").repeated(texts + 2) + "x" + QStringLiteral("</b>").repeated(texts + 2)
            << QStringList{"b"} << texts << nest("<b>", "</b>", 2, "x");
        QTest::newRow("held as it is, beyond the bound")
            << false << nest("<span>", "</span>", texts + 3, "x") << QStringList{"span"} << texts
            << nest("<span>", "</span>", 3, "x");
        // The elements left open are closed at the end, those shown as
        // written stay text.
        QTest::newRow("held as it is, left open beyond the bound")
            << false << QStringLiteral("<b>").repeated(texts + 3) + "x" << QStringList{"b"} << texts
            << QStringLiteral("<b>").repeated(3) + "x";
        const QString picture = QStringLiteral("<img src=\"a.png\">");
        QTest::newRow("pictures of one paragraph beyond the bound")
            << true << "<p>" + picture.repeated(pictures + 2) + "</p>" << QStringList{"img"} << pictures
            << picture.repeated(2);
        QTest::newRow("pictures of paragraphs and cells each to the bound")
            << true
            << "<p>" + picture.repeated(pictures) + "</p><p>" + picture.repeated(pictures) + "</p><table><tr><td>" +
                   picture.repeated(pictures) + "</td><td>" + picture.repeated(pictures) + "</td></tr></table>"
            << QStringList{"img"} << 4 * pictures << "";
        // A table shown as written begins no paragraph of the page.
        QTest::newRow("pictures beside a table shown as written")
            << true << cell.repeated(tables) + picture.repeated(pictures) + "<table>" + picture
            << QStringList{"img"} << pictures << "<table>" + picture;
    }

    void markupWithinBounds()
    {
        QFETCH(bool, preview);
        QFETCH(QString, html);
        QFETCH(QStringList, names);
        QFETCH(int, depth);
        const QString safe = preview ? safeHtml::withAllowedAttributes(html, QStringLiteral("/app/"))
                                     : safeHtml::withTextMarkupOnly(html);
        int nesting = 0;
        int deepest = 0;
        int pictures = 0;
        QString text;
        for (const htmlTokens::Token &token : htmlTokens::read(safe)) {
            const QString name = htmlTokens::normalName(safe.midRef(token.nameFrom, token.nameTo - token.nameFrom));
            if (token.kind == htmlTokens::Token::Text)
                text += textEscape::attributeText(safe.mid(token.from, token.to - token.from));
            else if (!names.contains(name))
                continue;
            else if (name == QLatin1String("img"))
                pictures += token.kind == htmlTokens::Token::StartTag;
            else if (token.kind == htmlTokens::Token::StartTag)
                deepest = qMax(deepest, ++nesting);
            else if (token.kind == htmlTokens::Token::EndTag)
                --nesting;
        }
        QCOMPARE(names.contains(QLatin1String("img")) ? pictures : deepest, depth);
        QCOMPARE(nesting, 0);
        QTEST(text, "shown");
        // Filtered again, it stays as it is.
        QCOMPARE(preview ? safeHtml::withAllowedAttributes(safe, QStringLiteral("/app/")) : safeHtml::withTextMarkupOnly(safe),
                 safe);
    }

    // A kept value means to Qt's reader (the preprint pane, the print
    // document) what it means to HTML5, by which the filter judged it, and
    // Qt reads the links and pictures HTML5 reads: a value is
    // written as read, with "&", the double quote, "<" and ">" as the four
    // references both readers know and nothing else as a reference. Qt reads
    // "&#+110;" as "n", which HTML5 leaves as text, and needs the ";" that
    // HTML5 does without.
    void addressesReadAlikeByQt_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("safe");
        QTest::addColumn<QStringList>("addresses"); // the links' and pictures' as both read them
        QTest::newRow("decimal with a sign")
            << "<a href=\"delSecActio&#+110; 1\">x</a>" << "<a href=\"delSecActio&amp;#+110; 1\">x</a>"
            << QStringList{"delSecActio&#+110; 1"};
        QTest::newRow("decimal with a sign and a zero")
            << "<a href=\"delSecActio&#+0110; 1\">x</a>" << "<a href=\"delSecActio&amp;#+0110; 1\">x</a>"
            << QStringList{"delSecActio&#+0110; 1"};
        QTest::newRow("hexadecimal with a sign")
            << "<a href=\"tableWizSelectActio&#x+6e;\">x</a>" << "<a href=\"tableWizSelectActio&amp;#x+6e;\">x</a>"
            << QStringList{"tableWizSelectActio&#x+6e;"};
        QTest::newRow("pictures") << "<img src=\"&#+47;abs/zz.png\"><img src=\"&#x+2F;abs/zz.png\"><img src=\"&#+047;abs/zz.png\">"
                                  << "<img src=\"&amp;#+47;abs/zz.png\"><img src=\"&amp;#x+2F;abs/zz.png\"><img "
                                     "src=\"&amp;#+047;abs/zz.png\">"
                                  << QStringList{"&#+47;abs/zz.png", "&#x+2F;abs/zz.png", "&#+047;abs/zz.png"};
        QTest::newRow("references both readers decode")
            << "<a href=\"https://h/x?a=1&amp;b=2&#38;c&#x3c;&#34;\">x</a>"
            << "<a href=\"https://h/x?a=1&amp;b=2&amp;c&lt;&quot;\">x</a>" << QStringList{"https://h/x?a=1&b=2&c<\""};
        QTest::newRow("references without their semicolon")
            << "<a href=\"x&amp y&#110z\">x</a><img src=\"p&#46png\">" << "<a href=\"x&amp; ynz\">x</a><img src=\"p.png\">"
            << QStringList{"x& ynz", "p.png"};
        QTest::newRow("a block's name in a link")
            << "<A href=\"a&#94;b&#126;c&#92;d&#39;e&#34;f _cell_length_a\">5</A>"
            << "<A href=\"a^b~c\\d'e&quot;f _cell_length_a\">5</A>" << QStringList{"a^b~c\\d'e\"f _cell_length_a"};
        // A carriage return reads as a line feed to HTML5 and as itself to
        // Qt: a value that a reference gave one is left out.
        QTest::newRow("carriage return by reference")
            << "<a href=\"a&#13;b\" title=\"t&#xD;\">x</a><a href=\"c\rd\">y</a>"
            << "<a>x</a><a href=\"c\nd\">y</a>" << QStringList{"c\nd"};
        // Qt reads "/>" behind an unquoted value as the tag's end, and an
        // attribute without a value as "1" (an empty address as none).
        QTest::newRow("unquoted value ending in a slash") << "<a href=x/>y</a><a href=p/q>z</a>"
                                                         << "<a href=\"x/\">y</a><a href=p/q>z</a>"
                                                         << QStringList{"x/", "p/q"};
        // Qt looks for the end of an empty comment one character too late
        // and takes in all that follows.
        QTest::newRow("empty comment") << "<!-->x<a href=\"y\">z</a><img src=\"p.png\">"
                                       << "x<a href=\"y\">z</a><img src=\"p.png\">" << QStringList{"y", "p.png"};
        // Qt finds these two anywhere in a text, inside a comment too, as the
        // ends of a pasted fragment, and drops all before and after.
        QTest::newRow("Qt's fragment markers")
            << "<img src=\"a.png\"><!--a<!--StartFragment-->x<!--EndFragment--><a href=\"y\">z</a><!-- StartFragment -->"
            << "<img src=\"a.png\">x<a href=\"y\">z</a><!-- StartFragment -->" << QStringList{"a.png", "y"};
        QTest::newRow("attribute without a value") << "<a href>y</a><img src>" << "<a href=\"\">y</a><img src=\"\">"
                                                  << QStringList{""};
        // The print reads comments of these forms as the program's markers:
        // a style sheet, a running foot, a two-column article. The builders'
        // other marks pass, since the builders hand them to the conversion
        // with their markup.
        QTest::newRow("the print's markers")
            << "<img src=\"a.png\"><!-- vexastylesheet: /x.css /vexastylesheet --><!--\u00a0VexaRunFoot: f /vexarunfoot\n-->"
               "<!-- Kestrow two column output --><!-- a note of the author --><!-- tnum --><!-- endtablewrapgeomdiv -->x"
            << "<img src=\"a.png\"><!-- a note of the author --><!-- tnum --><!-- endtablewrapgeomdiv -->x"
            << QStringList{"a.png"};
    }

    void addressesReadAlikeByQt()
    {
        QFETCH(QString, html);
        QFETCH(QString, safe);
        QFETCH(QStringList, addresses);
        const QString filtered = safeHtml::withAllowedAttributes(html, QStringLiteral("/app/"));
        QTextDocument document;
        document.setHtml(filtered);
        QStringList read;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto part = block.begin(); !part.atEnd(); ++part) {
                const QTextCharFormat format = part.fragment().charFormat();
                if (format.isImageFormat())
                    read.append(format.toImageFormat().name());
                else if (format.hasProperty(QTextFormat::AnchorHref))
                    read.append(format.anchorHref());
            }
        }
        QCOMPARE(read, addresses);
        QCOMPARE(filtered, safe);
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
        // One HTML5 parser, its number run past its counter, reads the "<"
        // behind such a reference as text and misses the picture.
        QTest::newRow("references past the last character")
            << true << "x&#999999999999999999999999999999999999999999<img src=\"a.png\">y&#x110000;z&#1114112"
            << "x&#1114112;<img src=\"a.png\">y&#1114112;z&#1114112;";
        // A comment left out joins what stood before and behind it.
        QTest::newRow("a reference joined across a comment left out")
            << true << "a&#x<!--StartFragment-->a4444444444444 b"
            << "a&#1114112; b";
        // Outside a quoted string a backslash before a line end is no
        // escape: a browser reads no property of that name.
        QTest::newRow("a backslash before a line end in a style")
            << true
            << "<font style=\"font-si\\\nze:6e1 script:fixed\">S</font><font style=\"font-si\\7a e:12px\">T</font>"
            << "<font>S</font><font style=\"font-si\\7a e:12px\">T</font>";
        QTest::newRow("references within it, leading zeros too")
            << true << "&#00000000000000000000000000000000000000065;&#x10FFFF;&#1114111&#;&#x;"
            << "&#00000000000000000000000000000000000000065;&#x10FFFF;&#1114111&#;&#x;";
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
