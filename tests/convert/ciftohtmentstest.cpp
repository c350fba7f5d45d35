/*
 * Runs CIF text through the complete markup-to-HTML conversion and compares the page fragment that
 * comes out, the success flag and the message log. Most tests are tables of text and expected
 * HTML, and several of them share one helper that does the conversion. The tables cover the codes
 * of the markup, then what is kept of attributes, addresses and styles that the text itself brings
 * along. One test reuses a single converter to see its flags change between calls. The last one
 * reads the result token by token and checks properties that must hold for odd or deeply nested
 * input.
 */
#include "convert/ciftohtm.h"

#include "convert/htmltokens.h"
#include "convert/markupbounds.h"
#include "dialogs/logform.h"

#include "testrunner.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QWidget>

namespace {

// The conversion puts this folder in front of its own picture paths, so it ends in a slash and the
// expected HTML starts with the same text.
const QString appFolder = QStringLiteral("/app/");
const QString cursor(QChar(0x2323));
// The cursor character in the text comes out as this named anchor.
const QString anchor = QStringLiteral("<A name=cursortag></A>");

// Builds the picture tag expected for a symbol; a file in the sub or sup folder is passed with its
// folder.
QString img(const QString &file)
{
    return QStringLiteral("<img height=12 src=\"/app/symbols/%1\">").arg(file);
}

// Builds the symbol-font wrapper expected around operators and Greek letters; raised symbols have
// their superscript tags inside the span, not around it.
QString span(const QString &content)
{
    return QStringLiteral("<span style=\"font-family:Standard Symbols l\">%1</span>").arg(content);
}

// The row's text converts to the row's HTML.
void convertsAsTabled()
{
    // The macros read the current data row by column name, so they work in a helper too. A failed
    // comparison returns from this helper and not from its caller, so callers must have nothing
    // left to do after it.
    QFETCH(QString, text);
    QFETCH(QString, html);
    // Locals are destroyed in reverse order, so the converter goes before the widget it was given.
    QWidget owner;
    cifToHtm layer(&owner);
    bool ok = false;
    QCOMPARE(layer.ciftohtmEnts(text, appFolder, &ok), html);
}

} // namespace

// The markup-to-HTML pipeline, end to end.
class CifToHtmEntsTest : public QObject
{
    Q_OBJECT

private slots:
    void ciftohtmEnts_data();
    void ciftohtmEnts();
    void scriptAttributesDropped_data();
    void scriptAttributesDropped();
    void addressesStayInThePaper_data();
    void addressesStayInThePaper();
    void stylesOfTextOnly_data();
    void stylesOfTextOnly();
    void codesInValuesAsWritten_data();
    void codesInValuesAsWritten();
    void flagsFollowEachConversion();
    void markupOnlyOfTheKindsWritten_data();
    void markupOnlyOfTheKindsWritten();
};

void CifToHtmEntsTest::ciftohtmEnts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("log");

    // Rows made with this helper expect pictures for symbols, success and an empty log.
    const auto row = [](const char *name, const QString &text, const QString &html) {
        QTest::newRow(name) << text << true << html << true << QString();
    };
    // The same with export mode on, where symbols come out as characters instead of picture files.
    const auto plain = [](const char *name, const QString &text, const QString &html) {
        QTest::newRow(name) << text << false << html << true << QString();
    };

    row("empty", "", "");
    row("angle brackets escaped", "a < b > c", "a &lt; b &gt; c");
    row("script tag escaped", "<script>alert('x')</script>", "&lt;script&gt;alert('x')&lt;/script&gt;");
    // No blank is needed before this sign, while greater or equal is read as a sign just after a
    // blank, as the next two rows show.
    row("less or equal", "x<=y", "x" + span("&#8804;") + "y");
    row("greater or equal after a blank", "x >= y", "x " + span("&#8805;") + " y");
    row("greater or equal after a letter stays", "x>=y", "x&gt;=y");
    // Admission of this tag depends on letter case: the capital form stays visible as text.
    row("capital bold not admitted", "<B>x</B>", "&lt;B&gt;x&lt;/B&gt;");
    row("bold admitted", "<b>x</b>", "<b>x</b>");
    // A row without attributes gets the grey background. One that names its own keeps it, and one
    // with a blank before the bracket loses the blank but gets no colour.
    row("plain row gets a background", "<tr><td>1</td></tr>", "<tr bgcolor=\"#e6e6e6\"><td>1</td></tr>");
    row("row background kept", "<tr bgcolor=#ffffff>", "<tr bgcolor=#ffffff>");
    row("row with a blank gets none", "<tr >", "<tr>");
    row("cell attributes kept", "<td colspan=2 align=right>x</td>", "<td colspan=2 align=right>x</td>");
    // Without its closing bracket the start of a cell is plain text, so its bracket is escaped.
    row("cell start without a closing bracket", "<td colspan=2", "&lt;td colspan=2");
    // Only the elements themselves, and of their attributes those of the
    // program's own tables.
    row("names that begin like table elements", "<tablerzq rid=1>a</tablerzq> <tdx>b <colx> <trzq> <fontzq x>",
        "&lt;tablerzq rid=1&gt;a&lt;/tablerzq&gt; &lt;tdx&gt;b &lt;colx&gt; &lt;trzq&gt; &lt;fontzq x&gt;");
    // What stays is layout: padding, spans, widths and the background of a row. The background of
    // the table itself goes.
    row("table attributes the preview has no use for",
        "<table bgcolor=red zqattr=1 cellpadding=5><tr bgcolor=\"#fff\" id=x><td zqattr=\"1\" colspan=2 "
        "style=\"a:b\">c</td></tr></table><colgroup span=2 class=x><col width=\"40%\" zq>",
        "<table cellpadding=5><tr bgcolor=\"#fff\"><td colspan=2>c</td></tr></table><colgroup span=2>"
        "<col width=\"40%\">");
    // The inner start stays escaped: an attribute of the outer, which keeps
    // none but its layout.
    row("column start inside another one", "<col <col>x", "<col>x");
    // A text with a broken surrogate pair matches no expression at all: only
    // the tags written out literally are admitted.
    row("table tags beside a broken surrogate pair", "<table border=1><td x>" + QString(QChar(0xD800)) + "</td>",
        "&lt;table border=1&gt;&lt;td x&gt;" + QString(QChar(0xD800)) + "</td>");
    row("CIF link", "<CIF href=x>y</CIF>", "<A href=x>y</A>");
    // Both spellings of a link start come out as a capital A tag, and the closing tag follows.
    row("small-letter link", "<a href=x>y</a>", "<A href=x>y</A>");
    row("paragraph with class", "<p class=x>a</p>", "<p class=x>a</p>");
    row("reference from backslash code", R"(\#233;)", "&#233;");
    row("one digit is no reference", R"(\#9;)", R"(\#9;)");
    // Zero padding is cut from this six-digit reference, but the shorter one in the next row stays
    // as written.
    row("leading zeros dropped", "&#000233;", "&#233;");
    row("short reference keeps its zeros", "&#0009;", "&#0009;");
    // This is the form the reverse conversion writes for characters without a code, so it must be
    // read back to the same character.
    row("numeric character code", R"(\\u000233)", "&#233;");
    // A blank line closes one paragraph and opens the next. The outermost paragraph tags are not
    // part of the result, so whoever uses it has to supply them.
    row("blank line", "a\n\nb", "a</p><p>b");
    row("line of blanks", "a\n  \nb", "a</p><p>b");
    row("single line feed stays", "a\nb", "a\nb");
    row("subscript", "H~2~O", "H<sub>2</sub>O");
    row("superscript", "x^2^", "x<sup>2</sup>");
    // An escaped caret or tilde becomes a numeric reference, which leaves no raw character that
    // could pair as superscript or subscript markup.
    row("escaped caret", R"(5\^)", "5&#94;");
    row("escaped tilde", R"(a\~b)", "a&#126;b");
    row("scheme picture", R"(\\sch3)", "<img src=\"/app/symbols/xtla.png\">");
    // One digit belongs to the code: of 12, the 1 is taken and the 2 is left as text.
    row("scheme picture takes one digit", R"(\\sch12)", "<img src=\"/app/symbols/xtla.png\">2");
    // The object number appears twice in the address, in the scheme and in the file name.
    row("TeX object", R"(\\object_7_tex)", "<img src=\"tex7://object_7_tex.png\">");
    // Since the name runs on, the code is not recognised, and the doubled backslash shows as a
    // single one.
    row("no TeX object inside a word", R"(\\object_7_texture)", "&#92;object_7_texture");
    // Of another script's digits no picture is kept: the marker stays text.
    row("no TeX object of other digits", R"(\\object_)" + QString(QChar(0x0663)) + "_tex",
        "&#92;object_" + QString(QChar(0x0663)) + "_tex");
    // A cursor that falls inside a tag is moved behind it; left in place it would break the tag.
    row("cursor inside a bold tag", "<b" + cursor + ">x</b>", "<b>" + anchor + "x</b>");
    row("empty italic pair removed", "a<i></i>b", "ab");
    // The cursor counts as content, so the pair is not removed as empty and the cursor position is
    // kept.
    row("italic pair around the cursor stays", "<i>" + cursor + "</i>", "<i>" + anchor + "</i>");
    // The double hyphens of a real comment must not become dashes; in the escaped comment below,
    // which is text, they do.
    row("comment restored", "<!-- note -->", "<!-- note -->");
    // Left open it would hide the page around the text up to the page's own next comment end.
    row("comment without an end is text", "colourless <!-- pale", "colourless &lt;!-- pale");
    row("escaped comment stays text", "&lt;!-- note --&gt;", "&lt;!&#8211; note &#8211;&gt;");
    row("escaped tag stays text", "&lt;b&gt;x&lt;/b>", "&lt;b&gt;x&lt;/b&gt;");
    row("arrow stays an arrow", "A->B", "A-&gt;B");
    // With a backslash before it the paragraph tag stays text, while a bold tag in the same
    // position is still admitted.
    row("escaped paragraph tag", R"(\<p>)", R"(\&lt;p&gt;)");
    row("backslash before bold", R"(\<b>x</b>)", R"(\<b>x</b>)");

    // Symbols as pictures and as symbol-font characters.
    row("double bond picture", R"(C\\db O)", "C" + img("dbnd.png") + "O");
    plain("double bond span", R"(C\\db O)", "C" + span("&#9552;") + "O");
    // After this symbol the blank is shown, as a picture of its own.
    row("blank after a picture", R"(\\infty x)", img("infin.png") + img("whitespace.png") + "x");
    // One blank goes into the white space picture and the second stays an ordinary character.
    row("only one of two blanks", R"(\\infty  x)", img("infin.png") + img("whitespace.png") + " x");
    row("tab after a bond picture", "C\\\\db\tO", "C" + img("dbnd.png") + img("whitespace.png") + "O");
    // Raised pictures come from their own folder, the blank after them too, and the superscript is
    // closed and opened again around the remaining text.
    row("blank after a raised picture", R"(^\\infty x^)",
        "<sup>" + img("sup/infin.png") + img("sup/whitespace.png") + "</sup><sup> x</sup>");
    // The picture gets a subscript pair of its own, and the blank after the closing tilde belongs
    // to the line, so its picture comes from the main folder.
    row("picture ending a subscript", R"(~a\\tb~ x)",
        "<sub>a</sub><sub>" + img("sub/tbnd.png") + "</sub>" + img("whitespace.png") + "x");
    plain("raised infinity span", R"(x^\\infty^)", "x" + span("<sup>&#8734;</sup>"));
    // The bar of a rotoinversion axis stands over its digit, on the line:
    // neither a small raised picture nor a macron in front of the digit.
    const QString overbarOne = "<i>P</i><span style=\"text-decoration:overline\">1</span>";
    row("overbar digit", R"(<i>P</i>\=1)", overbarOne);
    // The overline is a style and not a picture, so the result is the same in both modes.
    plain("overbar digit for export", R"(<i>P</i>\=1)", overbarOne);
    row("overbar digit raised", R"(x^\=3^)", "x<sup><span style=\"text-decoration:overline\">3</span></sup>");
    // A sign in a superscript is a minus sign, not a hyphen.
    row("negative charge", "Cl^-^", "Cl" + span("<sup>&#8722;</sup>"));
    // Digit and sign are split: the 2 stays in a plain superscript and the minus goes into a
    // symbol-font span with its own superscript.
    row("negative charge with its number", "SO~4~^2-^", "SO<sub>4</sub><sup>2</sup>" + span("<sup>&#8722;</sup>"));
    plain("negative exponent", "mm^-1^", "mm" + span("<sup>&#8722;</sup>") + "<sup>1</sup>");
    // Between letters the hyphen belongs to the word and must not become a minus.
    row("hyphen inside a raised word stays", "x^a-b^", "x<sup>a-b</sup>");
    row("plus-minus picture", "+-", img("plusmn.png"));
    // The typed sign becomes a numeric reference, while the named entity beside it is passed on as
    // it stands.
    plain("plus-minus character", "+- &plusmn;", "&#177; &plusmn;");
    row("minus-plus picture", "-+", img("mnplus.png"));
    plain("minus-plus span", "-+", span("&#8723;"));
    // The reference is recognised in spite of its leading zeros: 8594 is the right arrow, which
    // has a picture.
    row("arrow reference picture", "&#0008594;", img("rarr.png"));

    // Accented letters, Greek and other characters, operators, technical characters.
    row("diaeresis", R"(Schr\"odinger)", "Schr&#246;dinger");
    row("acute by letter case", R"(\'E\'e)", "&#201;&#233;");
    row("caron", R"(Ko\<sice)", "Ko&#353;ice");
    row("sharp s", R"(Stra\&se)", "Stra&#223;e");
    // An accent code is replaced just where the letter has a row; otherwise backslash, accent and
    // letter all stay in the text.
    row("acute without a code stays", R"(\'G)", R"(\'G)");
    row("ring code without a letter is a degree sign", R"(\%C)", "&#176;C");
    row("breve code without a row", R"(\(E)", "&#728;E");
    // Entity names are matched with their letter case, so the second spelling is passed through.
    row("latin entity", "&ETH;&Eth;", "&#208;&Eth;");
    row("greek small letter", R"(\a)", span("&#945;"));
    // A Greek capital that looks like a Latin letter becomes that letter, without the symbol font.
    row("greek capital like a latin one", R"(\A)", "A");
    row("greek capital omega", R"(\W)", span("&#937;"));
    row("Delta and Rho plain", R"(\D\R)", "&#916;&#929;");
    // Followed by a second m the code is read as the prefix of a unit and gives the micro sign,
    // not the Greek letter.
    row("micro sign, not mu", R"(5 \mm)", "5 &#181;m");
    // The code ends after the backslash and one letter, so the rest of the word stays as text.
    row("a code is two characters", R"(\alpha)", span("&#945;") + "lpha");
    row("raised greek letter", R"(^\a^)", span("<sup>&#945;</sup>"));
    // Three hyphens are taken before two: four in a row give an em dash and one hyphen, not two en
    // dashes.
    row("dashes", "1--2 a---b ----", "1&#8211;2 a&#8212;b &#8212;-");
    // Three full stops become middle dots and the fourth stays, so an ellipsis at the end of a
    // sentence keeps its stop.
    row("ellipsis", "so....", "so&#183;&#183;&#183;.");
    row("cyrillic", "&Bcy;&BCY;", span("&#1041;") + "&BCY;");
    row("unit space", "5&unitsp;K", "5 K");
    row("operator", "&forall;x", span("&#8704;") + "x");
    // The two names differ in letter case and stand for different signs, so a lookup that ignores
    // case would mix them up.
    row("operators by letter case", "&Lt;&lE;", span("&#8810;") + span("&#8806;"));
    row("circled dot code", R"(a\.ob)", "a" + span("&#8857;") + "b");
    row("private-use character", "&And;", span("&#58228;"));
    row("star in a superscript", "x^&starf;^", "x" + span("<sup>&#9733;</sup>"));
    // A name without its semicolon is not taken for an entity.
    row("entity without its semicolon stays", "&forall x", "&forall x");
    // The accent code wins over the entity: backslash, ampersand and s give the sharp s, and the
    // rest of the name is left over.
    row("backslash before a star name is the sharp s", R"(\&star;)", "&#223;tar;");

    // Unbalanced markup still converts, and says so.
    QTest::newRow("single caret") << "x^2" << true << "x<sup>2" << false
                                  << "Warning: mismatched ^<br>Mismatched ^ in paragraph 1<br>";
    // The log names the paragraph by counting from one, and the blank line starts the second. The
    // subscript stays open in the HTML.
    QTest::newRow("single tilde in the second paragraph")
        << "a\n\nb~c" << true << "a</p><p>b<sub>c" << false
        << "Warning: mismatched ~<br>Mismatched ~ in paragraph 2<br>";
    // Unbalanced italic or bold clears the flag but writes nothing to the log, unlike a single
    // caret or tilde.
    QTest::newRow("italic left open") << "<i>x" << true << "<i>x" << false << QString();
    QTest::newRow("bold closed twice") << "<b>x</b></b>" << true << "<b>x</b></b>" << false << QString();
}

void CifToHtmEntsTest::ciftohtmEnts()
{
    QFETCH(QString, text);
    QFETCH(bool, pictures);
    QFETCH(QString, html);
    QFETCH(bool, ok);
    QFETCH(QString, log);
    QWidget owner;
    cifToHtm layer(&owner);
    layer.exportMode = !pictures;
    // Starts as the opposite of the expected value, so a conversion that did not set the flag
    // would fail the comparison.
    bool converted = !ok;
    const QString result = layer.ciftohtmEnts(text, appFolder, &converted);
    QCOMPARE(result, html);
    QCOMPARE(converted, ok);
    // Each row has its own converter, so the log holds the messages of this conversion alone.
    QCOMPARE(layer.messageLog->logText(), log);
    // This folder text must not be left in a finished page, where it would lead to no file.
    QVERIFY(!result.contains(QLatin1String("/Kestrow_APPDIR/")));
}

// The CIF codes of an attribute's value stay the characters written: no
// span, sub- or superscript of the conversion stands inside a value, and
// a code of a value pairs with none of the text.
void CifToHtmEntsTest::codesInValuesAsWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    // The title keeps its Greek, subscript and unit codes as typed, because a tag written into an
    // attribute value would break the value apart.
    QTest::newRow("symbol, subscript and unit in a link's title")
        << R"(<a title="\a angle 0.85 (2) H~2~O \%A">x</a>)" << R"(<A title="\a angle 0.85 (2) H~2~O \%A">x</A>)";
    QTest::newRow("superscript and Greek in a picture's text")
        << R"(<img src="f0.png" alt="\b^2^">)" << R"(<img src="f0.png" alt="\b^2^">)";
    // Were the tilde in the title counted, it would pair with the first one in the text and shift
    // the subscript.
    QTest::newRow("a value's tilde pairs with none of the text")
        << R"(<a title="a~b">c</a> H~2~O)" << R"(<A title="a~b">c</A> H<sub>2</sub>O)";
    // Inside a value hyphens stay double and the numeric reference becomes its character; outside,
    // the double hyphen turns into a dash.
    QTest::newRow("dashes and references of a value")
        << R"(<a href="http://example.org/x--y" title="S1--S19 &#945; &amp;">z</a> a--b)"
        << QString::fromUtf8(R"(<A href="http://example.org/x--y" title="S1--S19 α &amp;">z</A> a&#8211;b)");
    // These values come back in double quotes, whichever way they were quoted before.
    QTest::newRow("unquoted and single-quoted values")
        << R"(<a name=n~2~ title='\a~2~'>f</a> \a)"
        << R"(<A name="n~2~" title="\a~2~">f</A> )" + span("&#945;");
}

void CifToHtmEntsTest::codesInValuesAsWritten()
{
    convertsAsTabled();
}

void CifToHtmEntsTest::scriptAttributesDropped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    // Just the attribute is dropped; the link tag and its text remain.
    QTest::newRow("script address in a link") << "<a href=\"javascript:alert(1)\">x</a>" << "<A>x</A>";
    QTest::newRow("event handler on a picture") << "<img src=x.png onerror=alert(1)>" << "<img src=x.png>";
    QTest::newRow("handler in capitals in single quotes") << "<td OnClick='go()' width=3>" << "<td width=3>";
    // A slash separates attributes as a blank does, and the tag is written back with blanks.
    QTest::newRow("slash as separator") << "<font/onmouseover=alert(1) color=red>a</font>"
                                        << "<font color=red>a</font>";
    QTest::newRow("handler after a quoted value without a blank")
        << "<a href=\"x\"onclick=\"y\">t</a>" << "<A href=\"x\">t</A>";
    // The address is judged after its reference is read as the letter a and the tab is ignored,
    // which together spell a script scheme.
    QTest::newRow("address with a character reference and a tab")
        << "<a href=\"jav&#x61;\tscript:alert(1)\">t</a>" << "<A>t</A>";
    QTest::newRow("address beginning with a character reference") << "<a href=\"&#106;avascript:x\">t</a>"
                                                                    << "<A>t</A>";
    QTest::newRow("address in mixed case after blanks") << "<a href=\"  JaVaScRiPt:x\">t</a>" << "<A>t</A>";
    QTest::newRow("vbscript address") << "<a href=vbscript:x>t</a>" << "<A>t</A>";
    // The bracket inside the quotes belongs to the address, so the handler after it is still part
    // of the tag. In the result the bracket is written as an entity.
    QTest::newRow("quoted greater-than does not end the tag")
        << "<a href=\"a>b\" onclick=x>t</a>" << "<A href=\"a&gt;b\">t</A>";
    // The backslash does not stop this tag from being admitted, so its attributes have to be
    // filtered all the same.
    QTest::newRow("tag the closing stage re-admits") << R"(\<img height=12 src=x onload=y>)"
                                                     << R"(\<img height=12 src=x>)";
    // Words that merely begin with the same two letters, in an address or as a value, must not be
    // taken for handlers.
    QTest::newRow("harmless attributes stay")
        << "<a href=\"http://example.org/on.html\" name=one title=\"on\">t</a>"
        << "<A href=\"http://example.org/on.html\" name=one title=\"on\">t</A>";
    QTest::newRow("escaped tags are text") << "<x onclick=y>" << "&lt;x onclick=y&gt;";
    // A comment mark closed at once ends there, so the image after it is markup and gets filtered;
    // the later end mark is text.
    QTest::newRow("comment closed at once") << "<!--><img src=x onerror=y> -->" << "<img src=x> --&gt;";
    // The open comment mark becomes text, which leaves the image outside any comment and subject
    // to the filter.
    QTest::newRow("comment without an end") << "<!-- <img src=x onerror=y>" << "&lt;!-- <img src=x>";
}

void CifToHtmEntsTest::scriptAttributesDropped()
{
    convertsAsTabled();
}

// A picture that CIF text names comes from the paper's own folder, its
// styles fetch nothing and its links open no local file, data or script.
void CifToHtmEntsTest::addressesStayInThePaper_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    // The source goes and the harmless text attribute stays, so the tag survives without a picture
    // to fetch.
    QTest::newRow("remote picture") << "<img src=\"http://127.0.0.1:9/zz.png\" alt=a>" << "<img alt=a>";
    QTest::newRow("file address") << "<img src=\"file:///tmp/p.png\">" << "<img>";
    QTest::newRow("absolute path") << "<img src=/tmp/p.png border=0>" << "<img border=0>";
    // Two leading slashes name another host although no scheme is written.
    QTest::newRow("network path") << "<img src=\"//host/p.png\">" << "<img>";
    QTest::newRow("drive letter") << "<img src=\"C:/p.png\">" << "<img>";
    // Reference 47 is the slash, so the path is absolute once decoded.
    QTest::newRow("absolute path written as a reference") << "<img src=\"&#47;tmp/p.png\">" << "<img>";
    QTest::newRow("absolute path after a tab") << "<img src=\"\t/tmp/p.png\">" << "<img>";
    // One step down and two up end outside the folder, so the count of steps matters and not how
    // the address begins.
    QTest::newRow("out of the folder") << "<img src=\"figs/../../p.png\">" << "<img>";
    // Percent codes are decoded before the steps are counted: 2e is a full stop in either letter
    // case.
    QTest::newRow("out of the folder percent-encoded") << "<img src=\"%2e%2E/p.png\">" << "<img>";
    // Starting with the program's folder is not enough; the steps up lead out of it again.
    QTest::newRow("out of the program's symbols") << "<img src=\"/app/symbols/../../p.png\">" << "<img>";
    QTest::newRow("the program's icon beside a table")
        << "<A href=\"mmCifINFO _x.y\"> <img src=\"/app/images/infowiz.png\"> </A>"
        << "<A href=\"mmCifINFO _x.y\"> <img src=\"/app/images/infowiz.png\"> </A>";
    // Equations are placed by their markers: no picture of CIF text names
    // one of the paper's equation pictures, however it writes the address.
    QTest::newRow("an equation's picture named") << "<img src=\"tex90://object_90_tex.png\" alt=e>" << "<img alt=e>";
    // Reference 58 is the colon, which completes the equation scheme after decoding.
    QTest::newRow("an equation's picture named with a reference")
        << "<img src=\"tex90&#58;//object_90_tex.png\">" << "<img>";
    // Both addresses are the same, but the picture placed by the marker stays while the one named
    // in a tag loses its source.
    QTest::newRow("an equation by its marker beside its picture named")
        << R"(\\object_90_tex <img src=tex90://object_90_tex.png>)"
        << "<img src=\"tex90://object_90_tex.png\"> <img>";
    // Beyond the pictures a paragraph may hold, the marker's picture shows
    // as the tag it is.
    QTest::newRow("equations by their markers beyond the pictures of a paragraph")
        << QStringLiteral(R"(\\object_7_tex)").repeated(101)
        << QStringLiteral("<img src=\"tex7://object_7_tex.png\">").repeated(100) +
               "&lt;img src=&quot;tex7://object_7_tex.png&quot;&gt;";
    // A second source attribute is judged too, and does not ride along behind a harmless first
    // one.
    QTest::newRow("every source a browser may read")
        << "<img src=\"a.png\" src=\"http://h/zz.png\">" << "<img src=\"a.png\">";
    // Two full stops inside a file name are no step up, so the third picture keeps its address.
    QTest::newRow("pictures of the paper's folder")
        << "<img src=\"fig1.png\" border=0> <img src='figs/a b.png'> <img src=\"figs/./c..png\"> <img src=tex7.png>"
        << "<img src=\"fig1.png\" border=0> <img src=\"figs/a b.png\"> <img src=\"figs/./c..png\"> <img src=tex7.png>";
    QTest::newRow("style fetching a picture")
        << "<font style=\"background-image:url(http://127.0.0.1:9/zz.png)\" color=red>F</font>"
        << "<font color=red>F</font>";
    // The function name is recognised in capitals and with a blank before its bracket.
    QTest::newRow("style address in capitals after a blank") << "<font style='background: URL (x.png)'>F</font>"
                                                           << "<font>F</font>";
    // Reference 40 is the opening bracket of the function.
    QTest::newRow("style address behind a reference") << "<font style=\"background:url&#40;x.png)\">F</font>"
                                                     << "<font>F</font>";
    QTest::newRow("style picture set") << "<font style='background:-webkit-image-set(\"x.png\" 1x)'>F</font>"
                                       << "<font>F</font>";
    // A bracket alone does not condemn a style: the colour function fetches nothing and stays.
    QTest::newRow("style of colours and size stays")
        << "<font style=\"color:rgb(200,0,0); font-size:12pt\">F</font>"
        << "<font style=\"color:rgb(200,0,0); font-size:12pt\">F</font>";
    QTest::newRow("data link") << "<a href=\"data:text/html,zz\">D</a>" << "<A>D</A>";
    QTest::newRow("file link") << "<a href=file:///etc/passwd>D</a>" << "<A>D</A>";
    // The blank is skipped, reference 68 is read as a capital D and letter case is ignored before
    // the scheme is compared.
    QTest::newRow("data link in capitals behind a reference") << "<a href=\" &#68;aTa:x\">D</a>" << "<A>D</A>";
    QTest::newRow("other scheme") << "<a href=\"ftp://h/x\">D</a>" << "<A>D</A>";
    // The pane runs the commands its own links name; CIF text names none.
    QTest::newRow("commands of the pane")
        << "<a href=\"tableWizSelectAction\">W</a> <a href=\"delSecAction 1\">S</a> <a href=\" toggleRef&#32;2\">R</a>"
           " <a href=\"zunaCifINFO _x\">I</a>"
        << "<A>W</A> <A>S</A> <A>R</A> <A>I</A>";
    // Addresses without a scheme remain, such as a place in the page or a reference of the paper.
    // A bare ampersand in a web address is written as an entity.
    QTest::newRow("web, mail and local links stay")
        << "<a href=\"https://h/x?a=1&b=2\">1</a> <a href=\"HTTP://h\">2</a> <a href=mailto:a@b.org>3</a> "
           "<a href=\"#sec1\">4</a> <a href=\"bbr001\">5</a>"
        << "<A href=\"https://h/x?a=1&amp;b=2\">1</A> <A href=\"HTTP://h\">2</A> <A href=mailto:a@b.org>3</A> "
           "<A href=\"#sec1\">4</A> <A href=\"bbr001\">5</A>";
}

void CifToHtmEntsTest::addressesStayInThePaper()
{
    convertsAsTabled();
}

// A style of CIF text sets the look of its text as the program's own markup
// does (colour, font, decoration, alignment), never the place or size of a
// box that could lie over the page.
void CifToHtmEntsTest::stylesOfTextOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    // For styles of which nothing may remain: the attribute goes as a whole, and the colour
    // attribute beside it must survive.
    const auto dropped = [](const char *name, const char *style) {
        QTest::newRow(name) << QStringLiteral("<font style=\"%1\" color=red>F</font>").arg(QLatin1String(style))
                            << QStringLiteral("<font color=red>F</font>");
    };
    // The background goes with the rest here, although it names just a colour; the property that
    // sets the background colour alone is among those kept further down.
    dropped("box over the page", "position:fixed;top:0;left:0;width:100%;height:100%;background:red");
    dropped("offsets", "top:-10px; left:0");
    dropped("size of a box", "width:10000px");
    // Font sizes have an upper bound; 72 points are still accepted in the table of kept styles.
    dropped("huge font", "font-size:5000px");
    dropped("huge font in other units", "font-size:30em");
    dropped("font size of the window", "font-size:50vw");
    dropped("shift far off the line", "vertical-align:-80in");
    // The line height behind the slash is checked as well: 900 is refused, while 1.2 in the same
    // shorthand passes below.
    dropped("line far higher than its text", "font:12px/900 serif");
    dropped("address in a declaration without a value", "backgroundx URL (x.png)");
    // A browser ends a quoted name at the line's end, and an escaped quote
    // opens none: neither hides the declaration behind the next ";".
    dropped("quote written as an escape", "color:\\27 x; position:fixed");
    // Sizes relative to the text around grow again in every element nested
    // in another: none is larger than that text.
    dropped("font larger than the text around", "font-size:1.5em");
    // A percentage above 100 is larger than the surrounding text and goes; 90 percent is kept
    // below.
    dropped("font of a larger percentage", "font-size:120%");
    dropped("font growing by keyword", "font-size:larger");
    dropped("shorthand larger than the text around", "font:6em serif");
    // Of a style, the declarations that set more than the look of text go.
    const auto partly = [](const char *name, const char *style, const char *keptPart) {
        // Declarations are judged one by one, and those that pass are joined again in their old
        // order.
        QTest::newRow(name) << QStringLiteral("<font style=\"%1\">F</font>").arg(QLatin1String(style))
                            << QStringLiteral("<font style=\"%1\">F</font>").arg(QLatin1String(keptPart));
    };
    partly("stacking order", "color:red; z-index:99", "color:red");
    partly("spacing of letters", "color:red; letter-spacing:1px", "color:red");
    // As a property of its own the line height is dropped, even with a value that the font
    // shorthand may carry.
    partly("height of the line", "color:green; line-height:1.2", "color:green");
    // The refused declaration stands in the middle, so both neighbours have to survive its
    // removal.
    partly("address among colours", "color:red; background:url(x.png); font-weight:bold", "color:red; font-weight:bold");
    partly("quote ended by a line feed", "color:'x\n; position:fixed", "color:'x");
    // A comment inside the name costs the whole style, its plain colour included, and not just the
    // one declaration.
    dropped("property hidden by a comment", "color:red; po/**/sition:fixed");
    // Hexadecimal 70 is the letter p, so the escape spells the same property name in another way.
    dropped("property written with an escape", "\\70 osition:fixed");
    dropped("property written with a reference", "&#112;osition:fixed");
    // Input and expected HTML are one string, so a kept style must come back character for
    // character, blanks included.
    const auto kept = [](const char *name, const char *style) {
        const QString html = QStringLiteral("<font style=\"%1\">F</font>").arg(QLatin1String(style));
        QTest::newRow(name) << html << html;
    };
    kept("the spelling check's underline",
         "text-decoration: underline; text-underline-style: wavy; text-underline-color: red");
    kept("symbol font and overline", "font-family:Standard Symbols l; text-decoration:overline");
    kept("colour, font and alignment",
         "color:#a0b1c2; background-color:rgb(255,255,0); font-family:'Nimbus Roman No9 L', 'Font 3D', serif; "
         "font-size:14pt; font-weight:600; font-style:italic; text-align:center; vertical-align:super");
    // The counterparts of the refused sizes: factors below one, a small shift, and a point size
    // and keyword within the bounds.
    kept("sizes of text", "font-size:0.8em; vertical-align:-3px; font-size:72pt; font-size:90%; font-size:xx-large");
    kept("font shorthand", "font: italic 12pt/1.2 serif");
    kept("capitals, importance, a declaration without a value", "COLOR: Red !important; fixed;");
}

void CifToHtmEntsTest::stylesOfTextOnly()
{
    convertsAsTabled();
}

void CifToHtmEntsTest::flagsFollowEachConversion()
{
    // One converter serves the three conversions, because the point is what a call leaves behind
    // for the next one.
    QWidget owner;
    cifToHtm layer(&owner);
    bool ok = false;
    layer.ciftohtmEnts("x^2", appFolder, &ok);
    QVERIFY(!ok);
    QVERIFY(layer.updatesSuspended);
    QVERIFY(layer.mismatchedMarkup);
    // Balanced text must clear what the call before had set, or updates would stay suspended after
    // the mistake was mended.
    layer.ciftohtmEnts("x^2^", appFolder, &ok);
    QVERIFY(ok);
    QVERIFY(!layer.updatesSuspended);
    QVERIFY(layer.mismatchedMarkup); // only the main window clears it
    // Bold and italic left open suspend updates in the same way as an unpaired caret.
    layer.ciftohtmEnts("<i>x", appFolder, &ok);
    QVERIFY(!ok);
    QVERIFY(layer.updatesSuspended);
}

void CifToHtmEntsTest::markupOnlyOfTheKindsWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("deepest"); // elements of text or tables nested as kept
    // The bounds come from the shared header, so these rows keep fitting if the values there
    // change.
    const int texts = markupBounds::textDepth;
    const int tables = markupBounds::tableDepth;
    // The expected depth of zero means that none of these starts is kept as an element that nests.
    QTest::newRow("style sheets")
        << "<style>p{color:red}</style><STYLE type=text/css>b{}</STYLE><style\x01>i{}<style/><styles>x" << 0;
    QTest::newRow("less-than signs") << "a <8tyle> b <<b>x</b> <b<i>y</i></b> <!x> </ x> <? y ?> <" << 1;
    // The depth of two arises because an end tag with a value does not close its element: bold is
    // still open when italic starts.
    QTest::newRow("end tags with values")
        << "<b>x</b x=\">\"><i>y</i y='>'> <table><tr><td>a</td x=\"<tr><td rowspan=9>\"></tr></table></span >"
        << 2;
    QTest::newRow("elements of no kind written")
        << QStringLiteral("<div><ul><li><s><dl><dd><blockquote><h1><center><xmp><listing>x").repeated(64) << 0;
    // Nine starts are repeated as many times as the bound allows levels, so the nesting asked for
    // is nine times too deep and must stop exactly at the bound.
    QTest::newRow("elements of text nested deep")
        << QStringLiteral("<b><i><sub><sup><tt><font><span><a><pre>").repeated(texts) + "x" << texts;
    // The table is the one level counted. The pictures and breaks must come out without their
    // closing slash too.
    QTest::newRow("table parts closed in their start tags")
        << "<table><tr/><td/>a<tr /><TD / >b<td colspan=2/>c</table><br/><img src=x.png/>" << 1;
    // Four times the permitted depth is asked for, and the result must reach the bound but not
    // pass it.
    QTest::newRow("tables nested deep") << QStringLiteral("<table><tr><td>").repeated(tables * 4) + "x" << tables;
}

// What CIF text brings into a page, read as Qt's reader reads it: no style
// sheet, no "<" in its text (the reader begins a tag at every one), no end
// tag with more than its name, no element but those of text, pictures,
// links, paragraphs and tables, and those nested no deeper than the print's
// bounds. The print's bounds and its fuzz targets rely on it.
void CifToHtmEntsTest::markupOnlyOfTheKindsWritten()
{
    QFETCH(QString, text);
    QWidget owner;
    cifToHtm layer(&owner);
    bool ok = false;
    const QString html = layer.ciftohtmEnts(text, appFolder, &ok);
    // The lookahead leaves longer names alone, such as a word that goes on after style, but
    // catches the name before a blank, a slash or a control character.
    QVERIFY2(!html.contains(QRegularExpression(QStringLiteral("<style(?![A-Za-z0-9])"),
                                               QRegularExpression::CaseInsensitiveOption)),
             qPrintable(html));
    // The first set lists the element names that may appear. The second holds those counted for
    // text depth, which leaves out breaks, pictures, paragraphs and table parts.
    static const QSet<QString> written{"b", "i", "sub", "sup", "tt", "font", "span", "a", "pre", "br",
                                       "img", "p", "table", "tr", "td", "th", "colgroup", "col"};
    static const QSet<QString> ofText{"b", "i", "sub", "sup", "tt", "font", "span", "a", "pre"};
    int textDepth = 0;
    int tableDepth = 0;
    int deepest = 0;
    for (const htmlTokens::Token &token : htmlTokens::read(html)) {
        // Tokens hold positions in the string, so the string must stay unchanged while they are
        // read.
        const QString tag = html.mid(token.from, token.to - token.from);
        if (token.kind == htmlTokens::Token::Text) {
            QVERIFY2(!tag.contains(QLatin1Char('<')), qPrintable(html));
            continue;
        }
        // Tokens that are neither text nor tags, such as comments, add no depth and are passed
        // over.
        if (token.kind != htmlTokens::Token::StartTag && token.kind != htmlTokens::Token::EndTag)
            continue;
        const QString name = html.mid(token.nameFrom, token.nameTo - token.nameFrom).toLower();
        QVERIFY2(written.contains(name), qPrintable(tag));
        // Qt's reader ends an element at a "/>" of its start tag, where a
        // browser and the print's bounds read a row or cell on.
        QVERIFY2(!token.selfClosing, qPrintable(tag));
        if (token.kind == htmlTokens::Token::EndTag) {
            // Comparing the whole tag with its bare name rules out attributes and blanks before
            // the bracket, while letter case may vary.
            QVERIFY2(tag == QLatin1String("</") + html.mid(token.nameFrom, token.nameTo - token.nameFrom) + '>',
                     qPrintable(tag));
            // Ends are counted by kind and not matched by name, so closing one text element lowers
            // the count even if another was opened last.
            if (ofText.contains(name))
                --textDepth;
            else if (name == QLatin1String("table"))
                --tableDepth;
        } else if (ofText.contains(name)) {
            // The count is raised inside the check itself; the macro evaluates it once. The
            // message is cut to 2000 characters because the nested rows give long pages.
            QVERIFY2(++textDepth <= markupBounds::textDepth, qPrintable(html.left(2000)));
        } else if (name == QLatin1String("table")) {
            QVERIFY2(++tableDepth <= markupBounds::tableDepth, qPrintable(html.left(2000)));
        }
        deepest = qMax(deepest, qMax(textDepth, tableDepth));
    }
    // Compares with the column of that name directly, so the row must reach the expected depth and
    // not merely stay below the bound.
    QTEST(deepest, "deepest");
}

// The class is declared in a source file, so the generated code for its slots has to be included
// below it; without that the test functions would not be found.
KESTROW_TEST(CifToHtmEntsTest)
#include "ciftohtmentstest.moc"
