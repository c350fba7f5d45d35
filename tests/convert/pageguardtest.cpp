/*
 * Runs pageGuard::checked over small pages and compares what comes back. A tag of the accepted
 * kinds returns unchanged, while a refused one has its "<" written as "&lt;" and is put in the
 * list of intruders. The first test feeds a long page that must survive whole, the table pairs
 * short pages with their expected text, and the last test damages filtered text on purpose before
 * guarding it. The folders and equation services are constants shared by the tests, so a row's
 * outcome depends on those entries as well as on its markup and its exit.
 */
#include "convert/htmltokens.h"
#include "convert/pageguard.h"
#include "convert/safehtml.h"

#include "testrunner.h"

#include <QTest>

using pageGuard::Exit;
// QtTest carries table values in QVariant, so the addColumn and QFETCH of an Exit need this
// declaration. It has to stand outside the unnamed namespace and ahead of the first use.
Q_DECLARE_METATYPE(pageGuard::Exit)

namespace
{

// The paper's and the program's folder, and the program's style sheets on
// the web: one place and one sheet, and the place of a host setting left
// empty, as the window passes it.
const QStringList folders{QStringLiteral("/paper/"), QStringLiteral("/app/"), QStringLiteral("https://journal.example.org/"),
                          QStringLiteral("http://preview.example.org/css/preview.css"), QStringLiteral("http:///")};
// The pictures of the equation services: one, and one of a host setting
// left empty.
const QStringList equationServices{QStringLiteral("https://tex.example.org/pellora/opentex.php"),
                                   QStringLiteral("http:///pellora/opentex.php")};

// The start tags of a page as a browser reads them, each with its
// attributes: "img src onerror".
QStringList startTags(const QString &page)
{
    QStringList tags;
    for (const htmlTokens::Token &token : htmlTokens::readPage(page)) {
        // End tags, text and other tokens are passed over, so markup that has become text leaves
        // no trace in the result.
        if (token.kind != htmlTokens::Token::StartTag)
            continue;
        // A token holds offsets into the page, not text, and midRef wants a position and a length,
        // hence the subtraction. The token's end lies one past the last character of the name.
        QString tag = htmlTokens::normalName(page.midRef(token.nameFrom, token.nameTo - token.nameFrom));
        // Names are added in page order and values are left out. The last test searches the result
        // for "onerror", and a value that merely contains that word as text must not count as a
        // handler.
        for (const htmlTokens::Attribute &attribute : token.attributes)
            tag += QLatin1Char(' ') + htmlTokens::normalName(page.midRef(attribute.nameFrom, attribute.nameTo - attribute.nameFrom));
        tags << tag;
    }
    return tags;
}

// A clean-up written the way that let CIF text become markup: the quotes
// and ">" of the page's text read back as characters (as a word
// processor's copy wants them), then every background deleted from its
// bgcolor=" to the next quote, across the end of a value or a tag.
QString brokenCleanUp(QString page)
{
    // Both replacements come before the loop, which looks for a real quote behind bgcolor=. A
    // bgcolor=&quot; in the text is found only because it has been turned back here.
    page.replace(QLatin1String("&quot;"), QLatin1String("\""));
    page.replace(QLatin1String("&gt;"), QLatin1String(">"));
    // After a removal the rest of the page closes up at the same position, so the search goes on
    // from there and not one further. The loop ends because a pass either shortens the page or
    // breaks off.
    for (int at = page.indexOf(QLatin1String("bgcolor=\"")); at >= 0; at = page.indexOf(QLatin1String("bgcolor=\""), at)) {
        // The searched text bgcolor=" is 9 characters long, so at + 9 is the first character of
        // the value. With an empty value the closing quote is found right there.
        const int close = page.indexOf(QLatin1Char('"'), at + 9);
        // Without a closing quote indexOf gives -1. Going on would find the same place again
        // without end, so the rest of the page stays as it is.
        if (close < 0)
            break;
        // Both quotes go too: for bgcolor="#e0e3ff" that is 9 + 7 + 1 = 17 characters. The blank
        // in front of the attribute is kept.
        page.remove(at, close + 1 - at);
    }
    return page;
}

} // namespace

// The last wall before a page leaves the program: only what the program
// writes passes, the rest is made text and named.
class PageGuardTest : public QObject
{
    Q_OBJECT

private slots:
    void programsOwnMarkupPasses();
    // QtTest pairs this slot with the test by its name, the test's plus _data, and then runs the
    // test once for each row.
    void intrudersMadeText_data();
    void intrudersMadeText();
    void brokenCleanUpIsCaught();
};

// A page of the kinds of markup the program writes comes out as it went in.
void PageGuardTest::programsOwnMarkupPasses()
{
    // One refused tag anywhere in this page fails both comparisons below. Several parts are near
    // neighbours of rows in the table: the script holds a tag and a call inside string literals,
    // which are data, one picture lies under /paper/ and another has a relative path, and the
    // equation addresses appear with both a bare & and &amp;.
    const QString page = QStringLiteral(
        "<!DOCTYPE html><html xmlns=\"http://www.w3.org/1999/xhtml\"><head><meta http-equiv=\"Content-Type\" "
        "content=\"text/html; charset=utf-8\" /><link rel=\"stylesheet\" type=\"text/css\" href=\"kestrowC.css\" />"
        "<link rel=\"stylesheet\" href=\"https://journal.example.org/e/styles/k.css\" /><link rel=\"stylesheet\" "
        "href=\"http://preview.example.org/css/preview.css\" /><style type=\"text/css\">\n<!--\np.a { margin:0 0 3pt 0; "
        "font-family:\"Times New Roman\",serif; }\n//-->\n</style><script type=\"text/javascript\">\n/*\nvar cifblocks=new "
        "Array();\n*/\n var bonds=new Array();\nbonds.push(new cifbond('<img src=y onerror=z()>', \"alert(1)\", 1.5));\n"
        "bonds.length=0;\n</script></head><body>"
        "<div class=\"tablewrapgeom\" id=\"I _geom_bonds\" ><table style=\"table-layout:fixed;\" width=\"100%\">"
        "<tr><td width=\"30%\" bgcolor=\"#e0e3ff\"><a class=\"cifitem\" onclick=\"itemclicked(event, this); return "
        "false;\" name=\"I _cell_length_a\">7.1</a></td></tr></table></div><p class=\"abstract\"><i>R</i><sub>int</sub> "
        "&gt; 2, <span style=\"font-family:'Times New Roman',Cosmetica;\">&#963;</span> <a href=\"#r1\">r</a> "
        "<a href=\"https://example.org/?a=1&amp;b=2\">w</a> <a href=\"mailto:a@example.org\">m</a> "
        "<img src=\"figs/f1.png\" alt=\"\" /> <img src=\"/paper/f2.png\" /> <img src=\"tex3://object_3_tex.png\" />"
        "<a class=\"cifitem\" onclick=\"cifitem('I\\'x', '_cell_length_a', this);return false;\" href=\"javascript:void(0)\">"
        "c</a></p><!-- <b>kept</b> --><textarea id=\"cif\" style=\"display:none\">&lt;b&gt;</textarea>"
        "<form id=\"f\" action=\"#\" method=\"post\"><input type=\"hidden\" name=\"n\" value=\"v\" /></form>"
        "<p style=\"margin-top:720px;font-family:Optima,Cosmetica;font-size:20pt;color:#666;\"><span style=\"display:none;\" "
        "class=\"section_number\" data-section-level=\"section\">S1. </span><a title=\"a &lt;b&gt; &amp; &quot;c&quot;\" "
        "href=\"#_publ_body_contents_0\">a &lt;b&gt;</a><img class=\"equationobject\" style=\"width:312px;height:40px;\" "
        "border=\"0\" align=\"middle\" src=\"tex3://object_3_tex.png\" /><img class=\"equationobject\"  border=\"0\" "
        "align=\"middle\" src=\"https://tex.example.org/pellora/opentex.php?tex=x%5E%7B2%7D%2By&id=7&type=.png\" />"
        "<img src=\"https://tex.example.org/pellora/opentex.php?tex=a&amp;type=.png\" class=\"equationobject\" border=\"0\" "
        "align=\"middle\" /></p></body></html>");
    QStringList intruders;
    QCOMPARE(pageGuard::checked(page, Exit::Page, folders, &intruders, equationServices), page);
    // The list is compared as well, since a guard that named a tag but left it in place would
    // still pass the comparison of the text.
    QCOMPARE(intruders, QStringList());
}

// In the expected text only the "<" of a refused tag differs; its ">", quotes and references stay
// as they were. A row whose two texts are equal states that the markup is accepted.
void PageGuardTest::intrudersMadeText_data()
{
    QTest::addColumn<Exit>("exit");
    QTest::addColumn<QString>("page");
    // This column's name is the one that QTEST and QFETCH look up in the test, so a change here
    // has to be made there too.
    QTest::addColumn<QString>("checked");
    const Exit page = Exit::Page;
    // An end tag is judged by its own element: the iframe's is made text, while in the rows on
    // links the </a> stays although its start tag was refused.
    QTest::newRow("an element the program never writes")
        << page << "a<iframe src=\"x.html\"></iframe>b" << "a&lt;iframe src=\"x.html\">&lt;/iframe>b";
    // The tag is refused as a whole. Its good src does not save it, and the guard does not cut out
    // the odd attribute and keep the rest.
    QTest::newRow("an attribute it never writes") << page << "<img src=\"a.png\" kq=\"1\">" << "&lt;img src=\"a.png\" kq=\"1\">";
    // Made text, its values are text too: a tag inside one begins no tag.
    QTest::newRow("a tag inside a value of a tag made text")
        << page << "<img src=\"a.png\" kq=\"<img src=x onerror=kq()>\">"
        << "&lt;img src=\"a.png\" kq=\"&lt;img src=x onerror=kq()>\">";
    QTest::newRow("a handler of other code") << page << "<img src=\"a.png\" onerror=\"kq()\">"
                                             << "&lt;img src=\"a.png\" onerror=\"kq()\">";
    // The handler begins with cifitem(' and ends with ', 'b', this);return false; just as an
    // accepted one does. A pattern that allowed anything between those two would take it; read as
    // script, the first string ends behind the a and kq is a second call.
    QTest::newRow("a call of its own with more behind a string")
        << page << "<a onclick=\"cifitem('a');kq('', 'b', this);return false;\">x</a>"
        << "&lt;a onclick=\"cifitem('a');kq('', 'b', this);return false;\">x</a>";
    // Here &#39; is an apostrophe, so the browser runs cifitem('a', 'b', this);kq();return false;
    // and that is the text to judge. The output still carries the references as they were written.
    QTest::newRow("a handler hidden by references")
        << page << "<a onclick=\"cifitem(&#39;a&#39;, &#39;b&#39;, this);kq();return false;\">x</a>"
        << "&lt;a onclick=\"cifitem(&#39;a&#39;, &#39;b&#39;, this);kq();return false;\">x</a>";
    QTest::newRow("a script address") << page << "<a href=\"javascript:kq()\">x</a>" << "&lt;a href=\"javascript:kq()\">x</a>";
    // &#106; is "j" and &#58; is ":", so the address reads javascript:kq() once its references are
    // resolved. A search of the raw value for "javascript:" would find nothing.
    QTest::newRow("a script address in references")
        << page << "<a href=\"&#106;avascript&#58;kq()\">x</a>" << "&lt;a href=\"&#106;avascript&#58;kq()\">x</a>";
    // The name &colon; belongs to HTML's later list of references. The row holds whether or not
    // the reader knows that name, since an unclear address is refused.
    QTest::newRow("a reference a browser may read as a colon")
        << page << "<a href=\"javascript&colon;kq()\">x</a>" << "&lt;a href=\"javascript&colon;kq()\">x</a>";
    // The four tags are refused one by one: a data address, a relative step up, an absolute path
    // under neither /paper/ nor /app/, and a file address.
    QTest::newRow("data and files outside the folders")
        << page << "<img src=\"data:image/png,x\"><img src=\"../x.png\"><img src=\"/etc/x.png\"><img src=\"file:///etc/x\">"
        << "&lt;img src=\"data:image/png,x\">&lt;img src=\"../x.png\">&lt;img src=\"/etc/x.png\">&lt;img src=\"file:///etc/x\">";
    // The address does begin with the folder /paper/, but its ".." leads to /etc/x.png, so a
    // comparison of beginnings alone is not enough.
    QTest::newRow("a step up out of a folder") << page << "<img src=\"/paper/../etc/x.png\">"
                                               << "&lt;img src=\"/paper/../etc/x.png\">";
    // A handler is read as the tokens of its script: its own calls with
    // other blanks pass, its words run together are other code.
    QTest::newRow("its own handler with other blanks")
        << page << "<a onclick=\"cifitem( 'a' ,'b', this ) ;return  false ;\">x</a>"
        << "<a onclick=\"cifitem( 'a' ,'b', this ) ;return  false ;\">x</a>";
    QTest::newRow("its own handler with words run together")
        << page << "<a onclick=\"cifitem('a','b',this);returnfalse;\">x</a>"
        << "&lt;a onclick=\"cifitem('a','b',this);returnfalse;\">x</a>";
    // The script reader's numbers are of ASCII digits: a digit of another
    // script is a sign of its own.
    QTest::newRow("a digit beyond ASCII in a handler")
        << page << QString::fromUtf8("<a onclick=\"showhelp(this\u07c8);\">x</a>")
        << QString::fromUtf8("&lt;a onclick=\"showhelp(this\u07c8);\">x</a>");
    // A line break is not one of the blanks allowed between tokens, as in JavaScript it can end a
    // statement. The same call on one line is another matter.
    QTest::newRow("its own handler across lines") << page << "<a onclick=\"showhelp(this)\n;\">x</a>"
                                                  << "&lt;a onclick=\"showhelp(this)\n;\">x</a>";
    // The contents link that a builder wrote of a title with a kept tag:
    // the tag's quoted value ends the title and begins attributes.
    QTest::newRow("a title that holds a tag")
        << page
        << "<a title=\"Zz <A name=\" onmouseover=cifitem('zza','zzb',this);returnfalse; href=http://zz.example/ "
           "style=display:block;width:3000px;height:3000px;background-color:red;font-size:90px class=\">ZZTOC\" href=\"#c0\">1.</a>"
        << "&lt;a title=\"Zz &lt;A name=\" onmouseover=cifitem('zza','zzb',this);returnfalse; href=http://zz.example/ "
           "style=display:block;width:3000px;height:3000px;background-color:red;font-size:90px class=\">ZZTOC\" href=\"#c0\">1.</a>";
    // The value is in single quotes and runs to the next single quote, so class is x">y</a> and
    // the tag goes on to the ">" behind href. The </a> inside the value turns to text with it,
    // while the last </a> is a real end tag and stays.
    QTest::newRow("a class that holds a tag") << page << "<a class='x\">y</a>' href=\"#c0\">1.</a>"
                                              << "&lt;a class='x\">y&lt;/a>' href=\"#c0\">1.</a>";
    QTest::newRow("a style of boxes") << page << "<span style=\"position:fixed;top:0\">x</span>"
                                      << "&lt;span style=\"position:fixed;top:0\">x</span>";
    // Styles are judged by the filter's rules of text; the program's own
    // sizes and hidden parts are no box that text may make.
    QTest::newRow("a link made a box over the page")
        << page << "<a style=\"display:block;width:3000px;height:3000px;background-color:red\" href=\"#c0\">x</a>"
        << "&lt;a style=\"display:block;width:3000px;height:3000px;background-color:red\" href=\"#c0\">x</a>";
    QTest::newRow("a padding over the page") << page << "<span style=\"padding:3000px;background-color:red\">x</span>"
                                             << "&lt;span style=\"padding:3000px;background-color:red\">x</span>";
    // It is the size that is refused, not the property: the page of the first test carries
    // font-size:20pt and passes.
    QTest::newRow("a font larger than a heading") << page << "<span style=\"font-size:400px\">x</span>"
                                                  << "&lt;span style=\"font-size:400px\">x</span>";
    // One declaration with an address refuses the tag, whatever plain colour stands beside it.
    QTest::newRow("a style with an address") << page << "<span style=\"color:red;background:url(kq.png)\">x</span>"
                                             << "&lt;span style=\"color:red;background:url(kq.png)\">x</span>";
    QTest::newRow("a refresh") << page << "<meta http-equiv=\"refresh\" content=\"0;url=http://x/\">"
                               << "&lt;meta http-equiv=\"refresh\" content=\"0;url=http://x/\">";
    // The first tag differs from the accepted meta of the first test in its character set alone,
    // utf-7 for utf-8. The second gives the same set in the short form.
    QTest::newRow("another character set")
        << page << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-7\"><meta charset=\"utf-7\">"
        << "&lt;meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-7\">&lt;meta charset=\"utf-7\">";
    // A script is the program's by the names it uses, its literals being
    // data; one that is not is made text, and what it held is read as the
    // markup a browser then reads. An end tag alone opens nothing.
    QTest::newRow("a script of other names") << page << "<script>var bonds=new Array();alert(document.cookie)</script>"
                                             << "&lt;script>var bonds=new Array();alert(document.cookie)</script>";
    // With its start tag made text the script no longer hides its content, so the img in the
    // string would begin a real tag. It has to be refused in a second step, which gives two "&lt;"
    // in the result.
    QTest::newRow("a refused script's content read as markup")
        << page << "<script>kq('<img src=x onerror=kq()>')</script>"
        << "&lt;script>kq('&lt;img src=x onerror=kq()>')</script>";
    // A slash behind ++ divides here. Taken for the start of a regular expression, /1; kq(); var x
    // = bonds.length/ would be one literal and the call of kq would go unseen.
    QTest::newRow("names behind an expression literal")
        << page << "<script>bonds.length++ /1; kq(); var x = bonds.length/ 2</script>"
        << "&lt;script>bonds.length++ /1; kq(); var x = bonds.length/ 2</script>";
    // Skipping the open comment to the end of the script, or taking the template for a plain
    // string, would hide kq in both. The two scripts are therefore refused, each on its own.
    QTest::newRow("names behind an unended comment or a template")
        << page << "<script>var bonds=new Array(); /* kq()</script><script>var x=`${kq()}`</script>"
        << "&lt;script>var bonds=new Array(); /* kq()</script>&lt;script>var x=`${kq()}`</script>";
    // U+07C8 and U+07C1 are decimal digits in Unicode, so QChar::isDigit accepts them. A reader
    // built on it would see the numbers 8 and .1 here and let both scripts pass.
    QTest::newRow("a digit beyond ASCII in a script")
        << page << QString::fromUtf8("<script>var bonds=\u07c8;</script><script>var x=.\u07c1</script>")
        << QString::fromUtf8("&lt;script>var bonds=\u07c8;</script>&lt;script>var x=.\u07c1</script>");
    QTest::newRow("an escaped name") << page << "<script>var \\u006bq=1</script>"
                                     << "&lt;script>var \\u006bq=1</script>";
    QTest::newRow("a script from the web") << page << "<script src=\"https://kq.example/k.js\"></script>"
                                           << "&lt;script src=\"https://kq.example/k.js\"></script>";
    QTest::newRow("a style sheet with an address")
        << page << "<style>p { background:url(https://kq.example/k.png) }</style>"
        << "&lt;style>p { background:url(https://kq.example/k.png) }</style>";
    // An import needs no url( to load a sheet, so this row is not covered by the one on addresses
    // above it.
    QTest::newRow("a style sheet that imports one") << page << "<style>@import 'https://kq.example/k.css';</style>"
                                                    << "&lt;style>@import 'https://kq.example/k.css';</style>";
    // The three links fail for different reasons. The first host is in no entry; the second
    // address goes on past an entry that names one sheet and must match whole; the third begins
    // with an entry that ends in "/" and takes in what lies under it, but then steps up with "..".
    QTest::newRow("a style sheet on the web")
        << page << "<link rel=\"stylesheet\" href=\"https://kq.example/k.css\"><link rel=\"stylesheet\" "
                   "href=\"http://preview.example.org/css/preview.css.kq\"><link rel=\"stylesheet\" "
                   "href=\"https://journal.example.org/../kq.css\">"
        << "&lt;link rel=\"stylesheet\" href=\"https://kq.example/k.css\">&lt;link rel=\"stylesheet\" "
           "href=\"http://preview.example.org/css/preview.css.kq\">&lt;link rel=\"stylesheet\" "
           "href=\"https://journal.example.org/../kq.css\">";
    QTest::newRow("a style sheet under a place without a host")
        << page << "<link rel=\"stylesheet\" href=\"http:///kq.example/k.css\">"
        << "&lt;link rel=\"stylesheet\" href=\"http:///kq.example/k.css\">";
    QTest::newRow("a picture and a form on the web")
        << page << "<img src=\"https://kq.example/k.png\"><form action=\"https://kq.example/\"></form>"
        << "&lt;img src=\"https://kq.example/k.png\">&lt;form action=\"https://kq.example/\"></form>";
    // The equation service draws the equations' pictures, and nothing else.
    QTest::newRow("an equation's picture from elsewhere on the web")
        << page << "<img class=\"equationobject\" src=\"https://kq.example/pellora/opentex.php?tex=x\">"
        << "&lt;img class=\"equationobject\" src=\"https://kq.example/pellora/opentex.php?tex=x\">";
    // The three addresses share the service's beginning: one goes on behind .php, one steps up
    // through "..", one names another file of the same folder. In the accepted addresses a "?"
    // follows .php at once.
    QTest::newRow("an equation's picture past the service's path")
        << page << "<img class=\"equationobject\" src=\"https://tex.example.org/pellora/opentex.php.kq/k.png\">"
                   "<img class=\"equationobject\" src=\"https://tex.example.org/pellora/opentex.php/../../kq.png\">"
                   "<img class=\"equationobject\" src=\"https://tex.example.org/pellora/kq.png\">"
        << "&lt;img class=\"equationobject\" src=\"https://tex.example.org/pellora/opentex.php.kq/k.png\">"
           "&lt;img class=\"equationobject\" src=\"https://tex.example.org/pellora/opentex.php/../../kq.png\">"
           "&lt;img class=\"equationobject\" src=\"https://tex.example.org/pellora/kq.png\">";
    // The second entry of equationServices has an empty host, and this address matches it up to
    // the "?". An entry without a host thus admits nothing.
    QTest::newRow("an equation's picture of a service without a host")
        << page << "<img class=\"equationobject\" src=\"http:///pellora/opentex.php?tex=x\">"
        << "&lt;img class=\"equationobject\" src=\"http:///pellora/opentex.php?tex=x\">";
    // The address is right in all three, the tag is not. The second image has two classes, and as
    // a browser keeps the first of a repeated attribute its class is kq; the third tag is a
    // script.
    QTest::newRow("the service's address on no equation's picture")
        << page << "<img src=\"https://tex.example.org/pellora/opentex.php?tex=x\">"
                   "<img class=\"kq\" class=\"equationobject\" src=\"https://tex.example.org/pellora/opentex.php?tex=x\">"
                   "<script class=\"equationobject\" src=\"https://tex.example.org/pellora/opentex.php?tex=x\"></script>"
        << "&lt;img src=\"https://tex.example.org/pellora/opentex.php?tex=x\">"
           "&lt;img class=\"kq\" class=\"equationobject\" src=\"https://tex.example.org/pellora/opentex.php?tex=x\">"
           "&lt;script class=\"equationobject\" src=\"https://tex.example.org/pellora/opentex.php?tex=x\"></script>";
    QTest::newRow("a picture on the web in the print")
        << Exit::Print << "<img src=\"http://kq.example/k.png\">" << "&lt;img src=\"http://kq.example/k.png\">";
    // Hidden text and Qt's properties only where the program writes them.
    QTest::newRow("hidden text of a link, a cell and a span")
        << page << "<a href=\"#c0\" style=\"display:none\">x</a><td style=\"display:none\">y</td>"
                   "<span class=\"zz\" style=\"display:none;\">z</span>"
        << "&lt;a href=\"#c0\" style=\"display:none\">x</a>&lt;td style=\"display:none\">y</td>"
           "&lt;span class=\"zz\" style=\"display:none;\">z</span>";
    // The style is the one refused in the row before; the element together with its class makes
    // the difference. The order of the attributes does not count, as the div has its class first
    // and the span its style.
    QTest::newRow("hidden data and section numbers")
        << page << "<div class=\"trovcheck_sites\" style=\"display:none;\">x</div><span style=\"display:none;\" "
                   "class=\"section_number\">1.</span>"
        << "<div class=\"trovcheck_sites\" style=\"display:none;\">x</div><span style=\"display:none;\" "
           "class=\"section_number\">1.</span>";
    QTest::newRow("Qt's properties in a page") << page << "<p style=\"-qt-block-indent:0;\">x</p>"
                                               << "&lt;p style=\"-qt-block-indent:0;\">x</p>";
    // The exit alone does not open Qt's properties: in the pane they are refused on a span and, in
    // the next row, accepted on a paragraph.
    QTest::newRow("Qt's properties on a span of the pane")
        << Exit::Pane << "<span style=\"-qt-block-indent:0;\">x</span>" << "&lt;span style=\"-qt-block-indent:0;\">x</span>";
    QTest::newRow("Qt's properties on a paragraph of the pane")
        << Exit::Pane << "<p style=\"margin-top:0px; -qt-block-indent:0; text-indent:0px;\">x</p>"
        << "<p style=\"margin-top:0px; -qt-block-indent:0; text-indent:0px;\">x</p>";
    QTest::newRow("a pane command in the print document")
        << Exit::Print << "<a href=\"delSecAction 1\">x</a>" << "&lt;a href=\"delSecAction 1\">x</a>";
    // This is the link of the row before, accepted because the exit is the pane. Equal texts make
    // the test demand an empty list of intruders too.
    QTest::newRow("a pane command in the pane") << Exit::Pane << "<a href=\"delSecAction 1\">x</a>"
                                                << "<a href=\"delSecAction 1\">x</a>";
    // In the pane the script's end tag is made text as well, whereas the refused scripts of the
    // page rows keep theirs.
    QTest::newRow("a script in the pane") << Exit::Pane << "<script>kq()</script>"
                                          << "&lt;script>kq()&lt;/script>";
    // A text area made text opens no raw text: what it held is read as the
    // markup a browser then reads.
    QTest::newRow("what a refused text area holds") << Exit::Print << "<textarea><img src=x onerror=kq()></textarea>"
                                                    << "&lt;textarea>&lt;img src=x onerror=kq()>&lt;/textarea>";
}

void PageGuardTest::intrudersMadeText()
{
    QFETCH(Exit, exit);
    QFETCH(QString, page);
    QStringList intruders;
    // QTEST compares the result with the current row's "checked" column, so the expected text need
    // not be fetched before this line.
    QTEST(pageGuard::checked(page, exit, folders, &intruders, equationServices), "checked");
    QFETCH(QString, checked);
    // This holds in both directions: a changed page must name at least one intruder and an
    // unchanged one none. How many are named, and with what text, is left to the last test.
    QCOMPARE(intruders.isEmpty(), checked == page);
}

// CIF text through the filter and then through a deliberately broken
// clean-up: the clean-up makes the attack live again, and the
// guard makes it text and names it, the program's own markup untouched.
void PageGuardTest::brokenCleanUpIsCaught()
{
    // The cell's bgcolor is a background the clean-up is meant to delete, so the same call changes
    // a harmless tag and the hostile text together.
    const QString own = QStringLiteral("<td width=\"30%\" bgcolor=\"#e0e3ff\">x</td>");
    // As written, the alt value is "q bgcolor=" and the next ">" ends the tag. What follows, with
    // its quotes and onerror, is plain text at this point.
    const QString text = safeHtml::withAllowedAttributes(
        QStringLiteral("<img src=\"n1.png\" alt=\"q bgcolor=\">\"\" onerror=kq5() x>"), QStringLiteral("/app/"));
    const QString page = QStringLiteral("<table><tr>") + own + QStringLiteral("</tr></table><p>") + text +
                         QStringLiteral("</p>");
    // Without this check the test could pass on a filter that had let the handler through itself,
    // and the clean-up would prove nothing.
    QVERIFY2(!startTags(page).join('|').contains(QLatin1String("onerror")), qPrintable(page));
    // With its quotes back, the text reads alt="q bgcolor=">"" onerror=kq5() x>. The clean-up
    // deletes bgcolor=">" and leaves alt="q " onerror=kq5() x>, where the second quote now closes
    // alt and onerror has become an attribute.
    const QString broken = brokenCleanUp(page);
    // The whole tag is compared, so the test stops here if the clean-up no longer brings the
    // handler to life and the guard would have nothing to catch.
    QVERIFY2(startTags(broken).contains(QStringLiteral("img src alt onerror x")), qPrintable(broken));

    QStringList intruders;
    // The equation services are left out of this call; the page holds no equation picture that
    // would need them.
    const QString checked = pageGuard::checked(broken, Exit::Page, folders, &intruders);
    QVERIFY2(!startTags(checked).join('|').contains(QLatin1String("onerror")), qPrintable(checked));
    // An intruder is named with its "<" as it stood in the broken page, while the checked page
    // holds the same tag with "&lt;". Exactly one is expected, so the table cell must not be
    // named.
    QCOMPARE(intruders, QStringList({QStringLiteral("<img src=\"n1.png\" alt=\"q \" onerror=kq5() x>")}));
    QVERIFY2(checked.contains(QStringLiteral("&lt;img src=\"n1.png\" alt=\"q \" onerror=kq5() x>")), qPrintable(checked));
    // The blank before the ">" is what the deleted bgcolor left behind. The guard keeps it, as it
    // does not rewrite tags that it accepts.
    QVERIFY2(checked.startsWith(QStringLiteral("<table><tr><td width=\"30%\" >x</td></tr></table><p>")), qPrintable(checked));
}

KESTROW_TEST(PageGuardTest)
#include "pageguardtest.moc"
