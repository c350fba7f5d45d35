/*
 * Checks the way from CIF text and preview HTML to article markup, and from entity names to
 * numeric references and back. ciftosgml() and ciftosgmlTableRows() need a layer, which also keeps
 * the message log, and they report unpaired markup through a flag; the HTML and entity functions
 * are static and take only text. Rows pair an input with the exact markup expected, so they also
 * fix the order in which codes are replaced. The last test walks the reference table itself and
 * shows that its names lead back to their references.
 */
#include "convert/ciftohtm.h"

#include "common/articleentities.h"
#include "dialogs/logform.h"

#include "testrunner.h"

#include <QTest>
#include <QWidget>

// CIF text, preview HTML and character references as article markup.
class CifToSgmlTest : public QObject
{
    Q_OBJECT

private slots:
    void ciftosgml_data()
    {
        // The markup column is read by name in QTEST. sgmlTagNames chooses between article names
        // such as <it> and <inf> and the HTML names <i> and <sub>.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keepParagraphs");
        QTest::addColumn<bool>("sgmlTagNames");
        QTest::addColumn<QString>("markup");
        QTest::addColumn<bool>("ok");
        // The defaults are paired markup, joined paragraphs and article tag names. The arguments
        // behind the markup come in the order ok, keep, names, which is not the order of the
        // columns.
        const auto row = [](const char *name, const QString &text, const QString &markup, bool ok = true,
                            bool keep = false, bool names = true) {
            QTest::newRow(name) << text << keep << names << markup << ok;
        };
        // Only the "<" of a tag that is not admitted is escaped; its ">" stays as it is.
        row("escapes, tags admitted", "<i>a</i> & <b>b</b> < c <script>",
            "<it>a</it> &amp; <b>b</b> &lt; c &lt;script>");
        // The ampersand of a numeric reference is escaped, so a reader sees the characters &#233;
        // and not the letter.
        row("named reference stays, numeric one is text", "&alpha; &#233;", "&alpha; &amp;#233;");
        row("other tags are text", "x<y <B> <sup>", "x&lt;y &lt;B> &lt;sup>");
        row("less or equal", "a <= b", "a &le; b");
        // Only the form with a blank before the slash is a line break; the next row has the same
        // tag without it, as text.
        row("line break tag with white space", "one<br />two", "one<?print show &softreturn;>two");
        row("line break tag without white space", "one<br/>two", "one&lt;br/>two");
        row("escaped tag stays characters", "&lt;b>x&lt;/b> &lt;entry zq=\"1\">", "&lt;b>x&lt;/b> &lt;entry zq=\"1\">");
        // The link and CIF tags go without a trace, and the text between them stays.
        row("links leave their text", "<a href=\"x\">see</a> <CIF _a.b>c</CIF>", "see c");
        // What a CIF text may not hold comes out as the characters written.
        row("table tags of the article are characters", "<row><entry align=\"left\">1</entry></row><thead>",
            "&lt;row>&lt;entry align=\"left\">1&lt;/entry>&lt;/row>&lt;thead>");
        // Names that only begin like a known element are not that element, and a known one with a
        // foreign attribute is text as well: <b zq=1> stays visible.
        row("unknown elements and attributes are characters",
            "<tablerzq rid=\"1\">f</tablerzq> <entryzq x=1>j <b zq=1>",
            "&lt;tablerzq rid=\"1\">f&lt;/tablerzq> &lt;entryzq x=1>j &lt;b zq=1>");
        row("table of the preprint is characters", "<table bgcolor=\"red\"><tr><td>h</td></tr></table>",
            "&lt;table bgcolor=\"red\">&lt;tr>&lt;td>h&lt;/td>&lt;/tr>&lt;/table>");
        // Names are compared with their case, so &alpha; passes while &ALPHA; has its ampersand
        // escaped.
        row("entity names of the article only", "&zqent; &alpha; &amp; &lt;x &Zq; &quot; &ALPHA;",
            "&amp;zqent; &alpha; &amp; &lt;x &amp;Zq; &quot; &amp;ALPHA;");
        // In SGML these three characters close a marked section, so the last one is escaped even
        // though a ">" elsewhere stays.
        row("marked-section end", "x ]]> y", "x ]]&gt; y");
        row("angle brackets in a superscript", "a ^<x>^ b", "a <sup>&lt;x></sup> b");
        row("escaped tag start", "text &lt;img c", "text &lt;img c");
        row("print instruction", "a<?print h 1pt>b", "a<?print h 1pt>b");
        // A new tag starts before the instruction is closed, so its "<" is text, and the bold pair
        // behind it still counts.
        row("unfinished print instruction", "a <?print h <b>b</b>", "a &lt;?print h <b>b</b>");
        row("paragraph tags of the preprint", "<p>One.</p><p class=\"x\">Two.</p>", "<p>One.</p><p>Two.</p>", true,
            true);
        // With joined paragraphs a plain <p> is no more than a blank, but one with an unknown
        // attribute is still shown as characters.
        row("paragraph tags joined", "One.<p>Two. <p zq=1>", "One. Two. &lt;p zq=1>");
        row("subscript", "H~2~O", "H<inf>2</inf>O");
        QTest::newRow("subscript, HTML names") << "H~2~O <i>x</i>" << false << false << "H<sub>2</sub>O <i>x</i>"
                                                << true;
        // What the text lets through is always well formed: a marker without
        // its partner is the character written, a tag without its partner
        // goes, and crossed tags nest.
        row("unpaired marker", "~2", "~2", false);
        // Markers pair from left to right: the first two carets enclose b, the third has no
        // partner left and stays as a character, as does the tilde.
        row("last marker unpaired", "a^b^c^d ~x", "a<sup>b</sup>c^d ~x", false);
        row("tags without their partners", "a <b>b</i> c</b> <nobreak>d </b>e <i>f", "a <b>b c</b> d e f", false);
        // The bold is closed before the italics end and opened again behind them, so the r stays
        // bold. The flag still reports the crossing.
        row("crossed tags", "<i>p<b>q</i>r</b>", "<it>p<b>q</b></it><b>r</b>", false);
        // The same closing and reopening at a paragraph break is no fault, so the flag stays true.
        row("bold over a paragraph break", "<b>a\n\nb</b>", "<p><b>a</b></p><p><b>b</b></p>", true, true);
        // A tilde or caret behind a backslash belongs to an accent code and must not be counted as
        // a marker.
        row("accent codes are no markers", "\\~n x\\^o", "&ntilde; x&ocirc;");
        // The subscript is closed before the italics and opened again inside them, so the tags
        // nest and all three letters stay lowered.
        row("pair split at italics", "~a<i>b</i>c~", "<inf>a</inf><it><inf>b</inf></it><inf>c</inf>");
        // The year letter before the citation is set in italics, and the number loses its leading
        // zero: 012 gives bb12.
        row("citation with year letter", "2005a\\\\bbr012", "2005<it>a</it><bbr id=\"bb12\">");
        // A 9 in front of the three digits is dropped, so 9012 leads to the same reference as 012.
        row("citation with nine", "\\\\bbr9012", "<bbr id=\"bb12\">");
        row("citation to no reference", "x\\\\bbr000", "x");
        // Two digits are too few for a citation code, so the characters stay as written.
        row("citation code too short", "\\\\bbr12", "\\\\bbr12");
        row("scheme", "\\\\sch2", "<schemer id=\"scheme2\">");
        row("numeric code", "\\\\u000233", "&eacute;");
        row("numeric code, second form", "\\#176;", "&deg;");
        // 9 is the tab, which has no entity name, so the code becomes a reference and keeps its
        // zeros.
        row("numeric code with one digit", "\\\\u000009", "&#000009;");
        // A line of nothing but blanks separates paragraphs just as an empty line does.
        row("paragraphs kept", "One.\n  \nTwo.", "<p>One.</p><p>Two.</p>", true, true);
        // The paragraph break and the single line break both come out as one blank.
        row("paragraphs joined", "One.\n\nTwo.\nThree", "One. Two. Three");
        // The blank line at the start ends an empty first paragraph, which is kept.
        row("leading blank line", "\n\nOne", "<p></p><p>One</p>", true, true);
        row("empty value with paragraphs", "", "<p></p>", true, true);
        row("empty value", "", "");
        row("characters pass, no-break space simplified", QStringLiteral("\u00e9 a\u00a0 b"),
            QStringLiteral("\u00e9 a b"));
        // The code table: its order rules and the codes no row names.
        row("accented letters, case matters", "\\'e\\'E\\a\\A", "&eacute;&Eacute;&alpha;&Alpha;");
        // The same \% is a ring over the small a but a degree sign before the capital C, which
        // stays behind it.
        row("ring and degree", "\\%a 25\\%C", "&aring; 25&deg;C");
        // Of these marks, only the caret has a character of its own when no fitting letter
        // follows; the others stay as text, with the "<" escaped.
        row("lone marks", "\\^z \\'x \\<G \\,g \\/x", "&circ;z \\'x \\&lt;G \\,g \\/x");
        // The codes for the bond and for sim use up the blank that ends them, while times leaves
        // its blank in the text.
        row("bond takes its blank", "C\\\\db O \\\\sim 5 2\\\\times 3", "C&zdbnd;O &sim;5 2&times; 3");
        // The longer code has to be tried before its own prefix: with \\sim first, the result
        // would be &sim;eq.
        row("prefix last", "\\\\simeq", "&sime;");
        // Without a blank before it, ">=" stays as written, so the second half of the row is
        // unchanged.
        row("greater or equal only after a blank", "a >= b a>=b", "a &ge; b a>=b");
        // Longer runs of dashes win: of the four, three become &mdash; and one is left over. The
        // "+--" gives plus-minus and a single dash.
        row("plus-minus and dashes", "+-- ----", "&plusmn;- &mdash;-");
        row("sharp s", "\\&s", "ss");
        row("variant Greek names", "\\f\\e\\q", "&phiv;&epsiv;&thetas;");
        row("caron and breve of g", "\\<g\\(g \\;S", "&gcaron;&gbreve; &Scedil;");
        row("unknown double-backslash code", "\\\\square", "\\\\square");
        // No code exists for \j, so it stays. In the second case the three dots are replaced and
        // the backslash before them is left.
        row("no Greek code", "\\j \\...", "\\j \\&ctdot;");
    }

    void ciftosgml()
    {
        QFETCH(QString, text);
        QFETCH(bool, keepParagraphs);
        QFETCH(bool, sgmlTagNames);
        QWidget owner;
        cifToHtm layer(&owner);
        QFETCH(bool, ok);
        // Starts as the opposite of what is expected, so a flag that is never written fails the
        // comparison.
        bool flag = !ok;
        QTEST(layer.ciftosgml(text, &flag, keepParagraphs, sgmlTagNames), "markup");
        QCOMPARE(flag, ok);
    }

    // A numeric code of CIF text that names no character is what fits it
    // or "?" in the article, and the log says so once for each code.
    void codesOfNoCharacter()
    {
        QWidget owner;
        cifToHtm layer(&owner);
        bool paired = true;
        // 1114112 is one more than the last code point U+10FFFF, 55296 is the first surrogate, and
        // 150 is a control code that Windows-1252 uses for the en dash.
        QCOMPARE(
            layer.ciftosgml(QStringLiteral("a \\#1114112; \\\\u055296 \\#150; \\#1114112; b"), &paired, false, true),
            QStringLiteral("a ? ? &ndash; ? b"));
        QCOMPARE(layer.messageLog->logText(),
                 QStringLiteral("The numeric code 55296 names no character: the article holds \"?\" in its place<br>"
                                "The numeric code beyond U+10FFFF names no character: the article holds \"?\" in its "
                                "place<br>"
                                "The numeric code 150 names no character: the article holds U+2013 \"\u2013\", the "
                                "character Windows-1252 has for it, in its place<br>"));
    }

    // Table rows a builder wrote around CIF text: its tags stay, the text
    // of each cell is converted on its own.
    void ciftosgmlTableRows_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("markup");
        QTest::addColumn<bool>("ok");
        // The tags and attributes of the rows pass unchanged, and so do the blanks at the edges of
        // a cell.
        QTest::newRow("cells converted")
            << "<thead><row rowsep=\"1\"><entry>H~2~O</entry>"
               "<entry namest=\"col1\" nameend=\"col2\"> a <i>b</i> </entry></row></thead>"
            << "<thead><row rowsep=\"1\"><entry>H<inf>2</inf>O</entry>"
               "<entry namest=\"col1\" nameend=\"col2\"> a <it>b</it> </entry></row></thead>"
            << true;
        // A row tag with an unknown attribute or a longer name does not count as one, so it is
        // escaped like any text of the cell.
        QTest::newRow("other tags are cell text")
            << "<row><entry zq=\"1\">a</entry><entryzq>b<tt></row>"
            << "<row>&lt;entry zq=\"1\">a</entry>&lt;entryzq>b&lt;tt></row>" << true;
        // The caret in the first cell must not pair with one in the second, as a superscript would
        // then run across the cell border. It stays as a character and clears the flag.
        QTest::newRow("markers pair within a cell")
            << "<row><entry>a^2</entry><entry>^3^</entry></row>"
            << "<row><entry>a^2</entry><entry><sup>3</sup></entry></row>" << false;
    }

    // CIF text that a builder puts between its row tags spells none of them.
    void tableCellText()
    {
        QWidget owner;
        cifToHtm layer(&owner);
        // The text spells real row tags in the form that ciftosgmlTableRows() lets through. Passed
        // in directly, they would end the cell and open a new row; tableCellText() makes them
        // plain text and keeps the italics.
        const QString cell = cifToHtm::tableCellText(
            QStringLiteral("a</entry></row><row rowsep=\"1\"><entry namest=\"col1\"> <tbody><entrymode> <i>b</i>"));
        bool paired = true;
        QCOMPARE(layer.ciftosgmlTableRows(QStringLiteral("<row><entry>") + cell + QStringLiteral("</entry></row>"),
                                          &paired, true),
                 QStringLiteral("<row><entry>a&lt;/entry>&lt;/row>&lt;row rowsep=\"1\">&lt;entry namest=\"col1\"> "
                                "&lt;tbody>&lt;entrymode> <it>b</it></entry></row>"));
    }

    void ciftosgmlTableRows()
    {
        QFETCH(QString, rows);
        QWidget owner;
        cifToHtm layer(&owner);
        QFETCH(bool, ok);
        bool flag = !ok;
        QTEST(layer.ciftosgmlTableRows(rows, &flag, true), "markup");
        QCOMPARE(flag, ok);
    }

    void htmtosgml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("markup");
        QTest::newRow("empty") << "" << "";
        // The anchor and link tags go, and the link's text stays.
        QTest::newRow("cursor anchor and link") << "<A name=cursortag></A><a href=x>text</a>"
                                                << "text";
        QTest::newRow("subscripts and italics") << "H<sub>2</sub>O <i>P</i>2<sub>1</sub>"
                                                << "H<inf>2</inf>O <it>P</it>2<inf>1</inf>";
        // The three kinds of preview space all end as the same article space, so the difference
        // between them is lost here.
        QTest::newRow("preview spaces") << "1.5&unitsp;mm 2&esdsp;3&thinsp;"
                                        << "1.5&emsp14;mm 2&emsp14;3&emsp14;";
        // The image counts as a spacer in this form, with the height before the source; the next
        // row has no height and leaves nothing.
        QTest::newRow("spacer image") << "<img height=12 src=symbols/unitsp.png>"
                                      << "&emsp14;";
        QTest::newRow("spacer image, src first") << "<img src=symbols/unitsp.png>"
                                                 << "";
        // The picture and the span both show an alpha. The image is dropped and the character
        // kept, so the article does not get it twice.
        QTest::newRow("symbol image and span") << "<img height=12 src=symbols/alpha.png><span class=sym>&#945;</span>"
                                               << "&alpha;";
        // A line break becomes one blank, so between two blanks it gives three. The capital <BR>
        // and <hr/> are text, while <hr> goes.
        QTest::newRow("line breaks") << "a<br>b a <br> b a<br />b a<BR>b<hr/><hr>"
                                     << "a b a   b a b a&lt;BR>b&lt;hr/>";
        // A stand-alone ogonek joins the s behind it into one letter. The sharp s code gives
        // &szlig; here, where ciftosgml() writes "ss".
        QTest::newRow("characters rewritten") << "&#8764; &#978; &#65309; \\&amp;s &#731;S &#731;s"
                                              << "~ &#933; &zdbnd; &szlig; &Scedil; &scedil;";
        // A pair with nothing in it goes, but one that holds a blank or a space entity stays.
        QTest::newRow("empty pairs") << "<sup></sup><sup>&emsp14;</sup><i></i><b></b><i> </i>"
                                     << "<sup>&emsp14;</sup><it> </it>";
        // A bare opening span or font tag is text while its closing tag goes, so the two do not
        // come out alike.
        QTest::newRow("other case and bare tags") << "<I>x</I><span>x</span><font>y</font>"
                                                  << "&lt;I>x&lt;/I>&lt;span>x&lt;font>y";
        // The article's elements stay with the attributes its document type
        // gives them; every other tag is the characters written.
        QTest::newRow("unknown and preview-only elements")
            << "<tablerzq rid=1>a</tablerzq><table bgcolor=red>"
               "<tr bgcolor=\"#e6e6e6\"><td>h</td></tr></table><tt>t</tt>"
            << "&lt;tablerzq rid=1>a&lt;/tablerzq>&lt;table bgcolor=red>&lt;tr bgcolor=\"#e6e6e6\">&lt;td>h&lt;/td>"
               "&lt;/tr>&lt;/table>&lt;tt>t&lt;/tt>";
        // Here the foreign attribute is dropped and the tag stays, whereas ciftosgml() turns the
        // same <b zq=1> into characters.
        QTest::newRow("attributes the article lacks")
            << "<p class=\"x\" zqattr=\"1\">a</p><b zq=1>b</b><sup x=1>2</sup>"
            << "<p>a</p><b>b</b><sup>2</sup>";
        // Single quotes become double ones, so a value that itself holds a double quote cannot be
        // kept and its attribute goes.
        QTest::newRow("table model")
            << "<tgroup cols=\"2\" zq=\"1\"><colspec colnum=\"1\" colname=\"col1\" align=\"left\">"
               "<tbody><row><entry align=\"left\" valign='top' bgcolor=\"red\">x</entry>"
               "<entry align='x\"y'>y</entry></row></tbody></tgroup>"
            << "<tgroup cols=\"2\"><colspec colnum=\"1\" colname=\"col1\" align=\"left\">"
               "<tbody><row><entry align=\"left\" valign=\"top\">x</entry><entry>y</entry>"
               "</row></tbody></tgroup>";
        // Text left between the paragraphs, like the c and the d, gets a paragraph of its own.
        QTest::newRow("paragraph tags are paragraph breaks") << "<p>a</p> <p>b</p>c</p>d<p>e</p>"
                                                             << "<p>a</p> <p>b</p><p>c</p><p>d</p><p>e</p>";
        QTest::newRow("comment and instruction") << "<!-- sup --><?print h 1pt>a"
                                                 << "<!-- sup --><?print h 1pt>a";
        // The preview of a text whose tags or markers do not pair.
        QTest::newRow("inline tags without their partners") << "<b>a <i>b</b> c</sup> <sup>d"
                                                            << "<b>a b</b> c ^d";
        // An inline pair that crosses a paragraph or cell border is closed and opened again on
        // each side of it.
        QTest::newRow("inline tags over cells and paragraphs")
            << "<p><i>a</p><p>b</i></p><row><entry><b>a</entry><entry>b</b></entry></row>"
            << "<p><it>a</it></p><p><it>b</it></p><row><entry><b>a</b></entry><entry><b>b</b></entry></row>";
        // The article knows characters by decimal number only, and none
        // beyond the last of Unicode: a decimal reference of no character is "?".
        QTest::newRow("numeric references") << "a &#x3C; b &#60; c &#x2603; d &#x110000; &#1114112; &#x; e"
                                            << "a &lt; b &lt; c &#9731; d &amp;#x110000; ? &amp;#x; e";
        // Known names pass, &#945; turns into its name, and an unknown name becomes text through
        // its ampersand.
        QTest::newRow("entity names and marked-section end") << "&zqent; &amp; &nbsp; &#945; ]]> <x"
                                                             << "&amp;zqent; &amp; &nbsp; &alpha; ]]&gt; &lt;x";
    }

    void htmtosgml()
    {
        QFETCH(QString, html);
        QTEST(cifToHtm::htmtosgml(html), "markup");
    }

    // Text that stands inside a paragraph of the article takes no paragraph
    // of its own.
    void htmtosgmlInline()
    {
        // With false as second argument the paragraph tags become blanks; the default keeps them
        // but drops their class.
        QCOMPARE(cifToHtm::htmtosgml(QStringLiteral("a<p class=\"x\">b</p>c"), false), QStringLiteral("a b c"));
        QCOMPARE(cifToHtm::htmtosgml(QStringLiteral("a<p class=\"x\">b</p>c")), QStringLiteral("a<p>b</p>c"));
    }

    void htmtosgmlEnts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("markup");
        QTest::newRow("escapes first") << "a &#38; b &#60;c&#62;"
                                       << "a &amp; b &lt;c&gt;";
        // The text is read once: the &amp; made from &#38; is not joined with the #945; behind it
        // into a new reference.
        QTest::newRow("escaped reference stays") << "&#38;#945;"
                                                 << "&amp;#945;";
        QTest::newRow("named characters") << "&#233;t&#233; &#945;"
                                          << "&eacute;t&eacute; &alpha;";
        // A decimal reference with a leading zero is not looked up, and a character that is
        // already there is not turned into a name.
        QTest::newRow("other forms stay") << QStringLiteral("&#0945; \u03b1 &alpha; &#956; &#913; &#8216;")
                                          << QStringLiteral("&#0945; \u03b1 &alpha; &#956; &#913; &#8216;");
        // A hexadecimal number may have leading zeros and either case of x, but without its
        // semicolon or beyond U+10FFFF it stays as it is.
        QTest::newRow("hexadecimal as decimal") << "&#x3B1; &#X3c; &#x2603; &#x003b1; &#x110000; &#x; &#x3c"
                                                << "&alpha; &lt; &#9731; &alpha; &#x110000; &#x; &#x3c";
        // 8605 and 8669 share the name &rarrw;, so this step cannot be undone exactly;
        // namesRoundTrip() leaves that name out for this reason.
        QTest::newRow("names of the article") << "&#181; &#8776; &#8801; &#8605; &#8669; &#9001;"
                                              << "&mu; &sime; &ztbnd; &rarrw; &rarrw; &lang;";
        // Three middle dots in a row make one &hellip; and the fourth is written singly; two are
        // too few to be joined.
        QTest::newRow("middle dots") << "&#183;&#183;&#183;&#183; &#183;&#183; &#8230;"
                                     << "&hellip;&middot; &middot;&middot; &#8230;";
        QTest::newRow("accents and backslash") << "&#94;&#126;&#710;&#732;&#92;&#92;"
                                               << "&circ;&tilde;&#710;&#732;\\\\";
        QTest::newRow("private use") << "&#58228; &#10835; &#10216;"
                                     << "&And; &#10835; &#10216;";
        QTest::newRow("no name stays") << "&#99999; &#12354;"
                                       << "&#99999; &#12354;";
        // A reference names a character or stands no more: a control of 128
        // to 159 is the character of Windows-1252, anything else "?".
        QTest::newRow("references of no character")
            << "&#1114112; &#99999999999; &#55296; &#65534; &#64976; &#0; &#07; &#127; &#129; &#xD800; &#x96; &#159; "
               "&#9;&#10;&#13;"
            << "? ? ? ? ? ? ? ? ? ? &ndash; &Yuml; &#9;&#10;&#13;";
    }

    void htmtosgmlEnts()
    {
        QFETCH(QString, text);
        QTEST(cifToHtm::htmtosgmlEnts(text), "markup");
    }

    void sgmlToUnicode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("references");
        QTest::newRow("empty") << "" << "";
        // The &amp; becomes a reference of its own, so the "lt;" behind it does not turn into a
        // second "<".
        QTest::newRow("markup characters") << "&lt;&gt;&amp;lt;"
                                           << "&#60;&#62;&#38;lt;";
        QTest::newRow("references stay") << "&#945; &#x3B1;"
                                         << "&#945; &#x3B1;";
        QTest::newRow("names the table lacks") << "&quot;&apos;&rsquo;&AElig;&euro;&phi;&theta;&epsilon;&Epsilon;"
                                               << "&quot;&apos;&rsquo;&AElig;&euro;&phi;&theta;&epsilon;&Epsilon;";
        // &Alpha; and &Epsi; come back as plain Latin capitals, while &And; gives 58228, a code of
        // the private use area. &LT; has no row and stays.
        QTest::newRow("case counts") << "&alpha;&Alpha;&and;&And;&LT;&Lt;&Epsi;"
                                     << "&#945;A&#8743;&#58228;&LT;&#8810;E";
        QTest::newRow("no semicolon, second semicolon") << "&alpha &beta;;"
                                                        << "&alpha &#946;;";
        QTest::newRow("one result for two names") << "&mu;&micro;&sime;&ap;&ztbnd;&equiv;"
                                                  << "&#181;&#181;&#8776;&#8776;&#8801;&#8801;";
        QTest::newRow("plain replacements") << "&hellip;&ctdot;&Chi;&Rho;&circ;&grave;&tilde;"
                                            << "...&#183;&#183;&#183;CR&#94;&#96;&#126;";
        // The rows are applied one after another to the whole text: &Kappa; gives K, which
        // completes &KHcy;, and a later row then finds that name.
        QTest::newRow("a letter completes a later row") << "&&Kappa;Hcy;"
                                                        << "&#1061;";
        // The opposite case: the A completes &Aacute;, but the row for that name has already had
        // its turn, so it stays.
        QTest::newRow("an earlier row stays") << "&&Alpha;acute;"
                                              << "&Aacute;";
    }

    void sgmlToUnicode()
    {
        QFETCH(QString, text);
        QTEST(articleEntities::sgmlToUnicode(text), "references");
    }

    void asciiMarkup_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("ascii");
        QTest::newRow("ASCII stays") << "<p a=\"&amp;\">&#8217; x</p>" << "<p a=\"&amp;\">&#8217; x</p>";
        QTest::newRow("names where the article has them")
            << QString::fromUtf8("caf\u00e9 \u2022 \u2264 \u00a0") << "caf&eacute; &bull; &le; &nbsp;";
        // U+0085 is a control code, and the character that Windows-1252 has at that place, the
        // ellipsis 8230, takes over.
        QTest::newRow("references for the rest")
            << QString::fromUtf8("O\u2019Neill \u20ac a\u200bb \u202e \u0085 \u0391")
            << "O&#8217;Neill &#8364; a&#8203;b &#8238; &#8230; &#913;";
        // The lone surrogate is added as a QChar because UTF-8 has no form for it.
        QTest::newRow("no characters") << QString::fromUtf8("a\u0081 \uFFFF ") + QChar(0xDC00) +
                                              QString::fromUtf8(" \u009F")
                                       << "a? ? ? &Yuml;";
        // The character takes two QChars in the string, which must be joined into one reference:
        // U+1F600 is 128512.
        QTest::newRow("a character beyond the first plane") << QString::fromUtf8("x\U0001F600y") << "x&#128512;y";
        QTest::newRow("in an attribute") << QString::fromUtf8("<snm index=\"O\u2019N\">") << "<snm index=\"O&#8217;N\">";
    }

    // What the article's file holds is ASCII: no byte of a character's UTF-8
    // form can fall among the bytes that are no characters of the article.
    void asciiMarkup()
    {
        QFETCH(QString, markup);
        QTEST(articleEntities::asciiMarkup(markup), "ascii");
    }

    // Every name that the reference table writes comes back as its reference,
    // but for the three names that the way back gives in another form.
    void namesRoundTrip()
    {
        for (int i = 0; i < articleEntities::referenceRowCount; ++i) {
            const QString reference = QLatin1String(articleEntities::referenceRows[i].searched);
            const QString name = QLatin1String(articleEntities::referenceRows[i].replacement);
            // Replacements that are no entity names cannot be looked up. Of the names left out,
            // &hellip; comes back as three full stops and &ctdot; as three references to the
            // middle dot.
            if (!name.startsWith(QLatin1Char('&')) || name == QLatin1String("&hellip;") ||
                name == QLatin1String("&ctdot;") || name == QLatin1String("&rarrw;"))
                continue;
            QCOMPARE(articleEntities::sgmlToUnicode(name), reference);
        }
    }
};

KESTROW_TEST(CifToSgmlTest)
#include "ciftosgmltest.moc"
