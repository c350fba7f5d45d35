/*
 * Feeds small HTML strings and words to the preprint layer's helpers and compares the exact
 * strings that come back. Most tests are table-driven: a _data slot fills rows, and the slot of
 * the same name runs once for each row. Those that need a layer build a new PreprintFixture with
 * an empty document, so no search, hyphenation result or anchor carries over to the next row.
 * Hyphenation tests must first load the two map files, while the geometry test fills the layer's
 * anchor tables by hand.
 */
#include "preprintfixture.h"
#include "testrunner.h"

#include <QTest>

// The HTML helpers of the interactive preprint: element search, tidy, soft
// hyphens and geometry tagging.
class PreprintHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void escapeJavascript();
    void elementsByClass_data();
    void elementsByClass();
    void elementById_data();
    void elementById();
    void tidy_data();
    void tidy();
    void hyphenateWord_data();
    void hyphenateWord();
    void hyphenateWordKeepsResults();
    void hyphenateHtml_data();
    void hyphenateHtml();
    void tagGeometry_data();
    void tagGeometry();
    void tagGeometryWithoutTables();

private:
    // Not a slot, so Qt Test does not run it as a test. A QCOMPARE that fails in here returns from
    // this helper only: the failure is recorded, but the calling test goes on.
    void loadFivePatterns(cifPreprintsC *layer);
};

void PreprintHelpersTest::escapeJavascript()
{
    // The escapes must not compound: the single backslash becomes two, the quote gains one, and
    // the line feed turns into a backslash and the letter n.
    QCOMPARE(cifPreprintsC::escapeJavascript(QStringLiteral("a\\b\"c\n")), QStringLiteral("a\\\\b\\\"c\\n"));
    // Nothing in a value may end the string or the page's script element.
    const QString hostile = cifPreprintsC::escapeJavascript(QStringLiteral("x\r</script>\u2028y"));
    // Only absence is checked, so the replacement forms stay free to change. A raw carriage return
    // ends a JavaScript string literal, as U+2028 does in older engines, and an HTML parser ends
    // the script element at "</script" even inside a string.
    QVERIFY(!hostile.contains(QLatin1Char('\r')));
    QVERIFY(!hostile.contains(QLatin1String("</script")));
    QVERIFY(!hostile.contains(QChar(0x2028)));
}

// "expected" is the returned list and "after" is the HTML once the call is done, since the search
// edits the string it is given in the delete modes. An empty mode returns the inner content and
// leaves the HTML alone.
void PreprintHelpersTest::elementsByClass_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("after");

    const QString nested = QStringLiteral("<div class=\"a\">x<div class=\"a\">y</div>z</div>");
    QTest::newRow("nested outer: parent, then child")
        << nested << "div" << "a" << "outer" << QStringList{nested, "<div class=\"a\">y</div>"} << nested;
    // Either quote character around the class is accepted. Without "outer" the list holds only "1"
    // and "2", yet the whole elements go, tags included, leaving "rest".
    QTest::newRow("adjacent, deleted")
        << "<div class=\"d\">1</div><div class='d'>2</div>rest" << "div" << "d" << "delete" << QStringList{"1", "2"}
        << "rest";
    QTest::newRow("delete outer")
        << "x<div class=\"k\">in</div>y" << "div" << "k" << "delete outer" << QStringList{"<div class=\"k\">in</div>"}
        << "xy";
    // The start tag is found whatever its case, but nesting is counted in the case asked for. The
    // inner <DIV> does not raise the depth for "div", so the first </DIV> closes the match and the
    // result is "a<DIV>b".
    QTest::newRow("inner tag of another case is not counted")
        << "<DIV class=\"m\">a<DIV>b</DIV>c</DIV>" << "div" << "m" << "" << QStringList{"a<DIV>b"}
        << "<DIV class=\"m\">a<DIV>b</DIV>c</DIV>";
    // An empty class name also takes tables that have no class attribute, or no attributes
    // whatsoever.
    QTest::newRow("empty class: every table")
        << "<table a=\"1\">1</table><p/><table>2</table>" << "table" << "" << "" << QStringList{"1", "2"}
        << "<table a=\"1\">1</table><p/><table>2</table>";
    // Without a matching end tag there is no element: nothing is returned, and delete mode must
    // not cut the text.
    QTest::newRow("unbalanced start tag skipped")
        << "<div class=\"u\">open" << "div" << "u" << "delete" << QStringList() << "<div class=\"u\">open";
    QTest::newRow("class name is text, not a pattern")
        << "<div class=\"axb\">1</div>" << "div" << "a.b" << "" << QStringList() << "<div class=\"axb\">1</div>";
}

void PreprintHelpersTest::elementsByClass()
{
    QFETCH(QString, html);
    QFETCH(QString, tag);
    QFETCH(QString, className);
    QFETCH(QString, mode);
    QFETCH(QStringList, expected);
    QFETCH(QString, after);
    PreprintFixture f;
    // The call has to come before the check of html, because it changes html through the pointer.
    QCOMPARE(f.layer.getElementsByTagClass(&html, tag, className, mode), expected);
    QCOMPARE(html, after);
}

void PreprintHelpersTest::elementById_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("after");

    const QString twice = QStringLiteral("<div id=\"g 1\">first</div><div id=\"g 1\">second</div>");
    QTest::newRow("id twice: first only") << twice << "g 1" << "" << "first" << twice;
    // The inner div has to be counted, or the match would stop at the first </div> and leave a
    // stray end tag between "a" and "b".
    QTest::newRow("nested, outer and deleted")
        << "a<div id=\"s _geom_bonds\"><div>x</div></div>b" << "s _geom_bonds" << "delete outer"
        << "<div id=\"s _geom_bonds\"><div>x</div></div>" << "ab";
    // An unescaped "(" would make a regular expression invalid, so the id has to be matched as
    // plain text.
    QTest::newRow("special characters of the id")
        << "<div id=\"a(1\">v</div>" << "a(1" << "" << "v" << "<div id=\"a(1\">v</div>";
    // A missing id gives an empty string, and delete mode then removes nothing.
    QTest::newRow("absent") << "<div id=\"z\">v</div>" << "y" << "delete" << "" << "<div id=\"z\">v</div>";
}

void PreprintHelpersTest::elementById()
{
    QFETCH(QString, html);
    QFETCH(QString, id);
    QFETCH(QString, mode);
    QFETCH(QString, expected);
    QFETCH(QString, after);
    PreprintFixture f;
    QCOMPARE(f.layer.getElementByTagId(&html, QStringLiteral("div"), id, mode), expected);
    QCOMPARE(html, after);
}

void PreprintHelpersTest::tidy_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");

    QTest::newRow("s.u. space entity") << "1.23&esdsp;(4)" << "1.23 (4)";
    QTest::newRow("s.u. space image") << "1.23<img alt=\"\" src=\"s/esdsp.png\">(4)" << "1.23 (4)";
    QTest::newRow("bare table") << "<table>" << "<table style=\"table-layout:fixed;\" width=\"100%\">";
    // The macron becomes an overline on the digit that follows it, as in a barred index; before a
    // letter the entity stays as it is.
    QTest::newRow("macron before a digit only")
        << "&#175;1 &#175;x" << "<span style=\"text-decoration:overline\">1</span> &#175;x";
    QTest::newRow("empty") << "" << "";
    // Each div tag gets a line break on both sides, so two neighbouring tags have an empty line
    // between them. A second pass must not add further breaks.
    QTest::newRow("nested divs on lines of their own")
        << "<div><div>x</div></div>" << "\n<div>\n\n<div>\nx\n</div>\n\n</div>\n";
    // A symbol already in a Times span has that span replaced, and a bare one gets a span of its
    // own; both end in the same form, with no span inside another.
    QTest::newRow("symbol span")
        << "<span style=\"font-family:Times\">&#9001;</span>&#9001;"
        << "<span class=\"symbol9001\">&#9001;</span><span class=\"symbol9001\">&#9001;</span>";
    QTest::newRow("CIF links, colours, breaks")
        << "<CIF href=\"x\">v</CIF><td bgcolor=\"#ff0\">c</td><br>" << "v<td>c</td><br />";
    QTest::newRow("upper-case links") << "<A name=\"x\">y</A>" << "<a name=\"x\">y</a>";
    QTest::newRow("named entities") << "&deg;&shy;&Aring;&minus;" << "&#176;&#173;&#197;&#8722;";
    QTest::newRow("font list")
        << "<span style=\"font-family:Times\">x</span>" << "<span style=\"font-family:'Times New Roman',Cosmetica;\">x</span>";
    // "Times" is replaced only as a whole family name, so "Times New Roman" stays. The replacement
    // brings its own semicolon, hence the double one before "color:red"; CSS ignores the empty
    // declaration.
    QTest::newRow("longer family named after it")
        << "<span style=\"font-family:Times New Roman\">x</span><span style=\"font-family:Times;color:red\">y</span>"
        << "<span style=\"font-family:Times New Roman\">x</span><span style=\"font-family:'Times New Roman',Cosmetica;;color:red\">y</span>";
}

void PreprintHelpersTest::tidy()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    PreprintFixture f;
    const QString once = f.layer.tidyHtmlC(html);
    QCOMPARE(once, expected);
    // The pages are tidied again when they are built anew from earlier ones.
    QCOMPARE(f.layer.tidyHtmlC(once), once);
}

void PreprintHelpersTest::loadFivePatterns(cifPreprintsC *layer)
{
    // These numbers follow from the map file, so a pattern added there has to be matched here. The
    // lookups in the hyphenation tests depend on these same five patterns.
    layer->loadHyphenation(testrunner::ownFixture(QStringLiteral("preprint/hypattern.map")),
                           testrunner::ownFixture(QStringLiteral("preprint/hyword.map")));
    QCOMPARE(layer->hyphenPatterns.size(), 5);
    QCOMPARE(layer->shortestPatternKey, 2);
    QCOMPARE(layer->longestPatternKey, 5);
}

void PreprintHelpersTest::hyphenateWord_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");

    // Odd values only after three letters and before two: hy|p (3) is too
    // early, hen|at (5) breaks, he|n (2) and hena|t (4) do not.
    QTest::newRow("patterns") << "hyphenation" << "hyphen&#173;ation";
    // Patterns match regardless of case, while the output keeps the letters as written.
    QTest::newRow("case kept") << "Hyphenation" << "Hyphen&#173;ation";
    QTest::newRow("start-only pattern inside a word") << "ashyphal" << "ashyphal";
    // The break after "ta" comes before the third letter, which the patterns may not do: words of
    // the exception list are exempt from that limit.
    QTest::newRow("exception list first") << "table" << "ta&#173;ble";
    // Three letters before a break and two after it need a word of at least five.
    QTest::newRow("four letters") << "hena" << "hena";
}

void PreprintHelpersTest::hyphenateWord()
{
    QFETCH(QString, word);
    QFETCH(QString, expected);
    PreprintFixture f;
    loadFivePatterns(&f.layer);
    QCOMPARE(f.layer.hyphenateWord(word), expected);
}

void PreprintHelpersTest::hyphenateWordKeepsResults()
{
    PreprintFixture f;
    loadFivePatterns(&f.layer);
    QCOMPARE(f.layer.hyphenateWord(QStringLiteral("hyphenation")), QStringLiteral("hyphen&#173;ation"));
    // The new pattern does not occur in the word, so working it out again would give no break. The
    // same answer as before shows that the layer kept its first result.
    f.layer.hyphenPatterns.clear();
    f.layer.hyphenPatterns.insert(QStringLiteral("zz"), QStringLiteral("z1z"));
    QCOMPARE(f.layer.hyphenateWord(QStringLiteral("hyphenation")), QStringLiteral("hyphen&#173;ation"));
}

void PreprintHelpersTest::hyphenateHtml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("after a blank") << "a hyphenation." << "a hyphen&#173;ation.";
    QTest::newRow("tab becomes a space") << "a\thyphenation" << "a hyphen&#173;ation";
    // A word counts only with a blank before it, so the first word of a text is left whole.
    QTest::newRow("start of the text") << "hyphenation" << "hyphenation";
    // A word that runs on into an entity is left alone, so one that already holds a soft hyphen
    // gets no second one.
    QTest::newRow("followed by an entity") << "a hyphenation&#173;x" << "a hyphenation&#173;x";
    QTest::newRow("followed by a hyphen") << "a hyphenation-x" << "a hyphenation-x";
}

void PreprintHelpersTest::hyphenateHtml()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    PreprintFixture f;
    loadFivePatterns(&f.layer);
    QCOMPARE(f.layer.hyphenateHtml(text), expected);
}

void PreprintHelpersTest::tagGeometry_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");

    // Text is reduced to a table key before the lookup: "C1&ndash;C2" to "C1-C2", "1.523 (3)" to
    // "1.523(3)". Two anchors are stored under that value, so the link's name lists both,
    // separated by a blank.
    QTest::newRow("chain and value")
        << "C1&ndash;C2 1.523 (3)"
        << "<a class=\"fuzzy\" name=\"c12\">C1&ndash;C2</a> <a class=\"fuzzy\" name=\"b1 b2\">1.523 (3)</a>";
    QTest::newRow("no space before the s.u.") << "1.523(3)" << "1.523(3)";
    QTest::newRow("five decimals") << "1.52345 (3)" << "1.52345 (3)";
    QTest::newRow("three-digit s.u.") << "1.523 (123)" << "1.523 (123)";
    // The key is "-0.5(2)": the minus entity counts as a hyphen and the no-break space drops out,
    // while the tagged text keeps both entities.
    QTest::newRow("minus entity") << "&minus;0.5&#160;(2)" << "<a class=\"fuzzy\" name=\"t1\">&minus;0.5&#160;(2)</a>";
    // The keys are written with a hyphen, but in the page only a dash entity joins atom labels.
    QTest::newRow("plain hyphen") << "C1-C2" << "C1-C2";
    QTest::newRow("symmetry code left out of the key")
        << "C1<sup>i</sup>&ndash;C2" << "<a class=\"fuzzy\" name=\"c12\">C1<sup>i</sup>&ndash;C2</a>";
    // The longest chain wins: "C1-C2" is in the table too, but must not be tagged within the
    // three-atom chain.
    QTest::newRow("three labels") << "C1&#8211;C2&#8211;C3" << "<a class=\"fuzzy\" name=\"a123\">C1&#8211;C2&#8211;C3</a>";
    QTest::newRow("unknown value") << "2.000 (1)" << "2.000 (1)";
    // Values of the CIF's markup stay as written: only the text is tagged.
    QTest::newRow("value in a picture's text, a name and a title")
        << "<img src=\"a.png\" alt=\"q 1.523 (3) r\"> <a name=\"1.523 (3)\" title=\"t 1.523 (3) u\">ZZ</a> 1.523 (3)"
        << "<img src=\"a.png\" alt=\"q 1.523 (3) r\"> <a name=\"1.523 (3)\" title=\"t 1.523 (3) u\">ZZ</a> "
           "<a class=\"fuzzy\" name=\"b1 b2\">1.523 (3)</a>";
    QTest::newRow("chain in a value") << "<img alt=\"C1&ndash;C2\" src=\"a.png\">" << "<img alt=\"C1&ndash;C2\" src=\"a.png\">";
    // The chain has to end before the "<", so that the anchor closes ahead of the next tag and the
    // two do not nest.
    QTest::newRow("chain that runs on into a tag")
        << "C1&ndash;C2<a name=\"x\">y</a>" << "<a class=\"fuzzy\" name=\"c12\">C1&ndash;C2</a><a name=\"x\">y</a>";
}

void PreprintHelpersTest::tagGeometry()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    PreprintFixture f;
    // Keys are in reduced form, without blanks or entities. The second insert under the same key
    // must add to the first, not replace it, for the "b1 b2" rows to hold.
    f.layer.geomValueAnchors.insert(QStringLiteral("1.523(3)"), QStringLiteral("b1"));
    f.layer.geomValueAnchors.insert(QStringLiteral("1.523(3)"), QStringLiteral("b2"));
    f.layer.geomValueAnchors.insert(QStringLiteral("-0.5(2)"), QStringLiteral("t1"));
    f.layer.atomChainAnchors.insert(QStringLiteral("C1-C2"), QStringLiteral("c12"));
    f.layer.atomChainAnchors.insert(QStringLiteral("C1-C2-C3"), QStringLiteral("a123"));
    QCOMPARE(f.layer.tagGeometry(html), expected);
}

// With no anchors recorded the text comes back unchanged, although both its chain and its value
// have a form that can be tagged.
void PreprintHelpersTest::tagGeometryWithoutTables()
{
    PreprintFixture f;
    QCOMPARE(f.layer.tagGeometry(QStringLiteral("C1&ndash;C2 1.523 (3)")), QStringLiteral("C1&ndash;C2 1.523 (3)"));
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
KESTROW_TEST(PreprintHelpersTest)
#include "preprinthelperstest.moc"
