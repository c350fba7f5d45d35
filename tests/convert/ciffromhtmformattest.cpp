/*
 * Checks how styled spans, images and closing links of Qt's HTML export turn into CIF inline
 * markup. Each row hands one fragment and a symbol font family to repHtmTagsFormat and names the
 * exact text expected. Most rows go through a small lambda that fixes the family to Times New
 * Roman, and the last two are added directly to try other families. The input is what the earlier
 * steps leave behind, so it may hold placeholders for tilde and caret, and closing link tags
 * without their opening ones.
 */
#include "convert/ciffromhtm.h"

#include "testrunner.h"

#include <QTest>

// The third step: the spans of Qt's export to CIF inline markup. Spans are
// written as Qt 5 writes them: a blank after the opening quote, families in
// single quotes, weight before style.
class CifFromHtmFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void repHtmTagsFormat_data();
    void repHtmTagsFormat();
};

namespace {

QString span(const QString &style, const QString &text)
{
    // The two-argument form of arg replaces both places in one pass, so a percent sign with a
    // digit in the style is not taken for a place to fill.
    return QStringLiteral("<span style=\" %1\">%2</span>").arg(style, text);
}

} // namespace

void CifFromHtmFormatTest::repHtmTagsFormat_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("symbolFont");
    QTest::addColumn<QString>("text");

    const QString times = QStringLiteral("Times New Roman");
    const auto row = [&times](const char *name, const QString &html, const QString &text) {
        QTest::newRow(name) << html << times << text;
    };
    row("subscript", "H" + span("vertical-align:sub;", "2") + "O", "H~2~O");
    // Without joining, the result would hold two tildes side by side between the digits, an empty
    // pair in the middle of one subscript.
    row("adjacent subscripts join", span("vertical-align:sub;", "1") + span("vertical-align:sub;", "2"), "~12~");
    row("superscript with a size", span("font-size:8pt; vertical-align:super;", "-3"), "^-3^");
    row("bold", span("font-weight:600;", "b"), "<b>b</b>");
    row("italic", span("font-style:italic;", "i"), "<i>i</i>");
    row("bold italic, weight first", span("font-weight:600; font-style:italic;", "x"), "<i><b>x</b></i>");
    // The order of the two declarations in the style makes no difference: bold ends up inside
    // italic in both rows.
    row("bold italic, style first", span("font-style:italic; font-weight:600;", "x"), "<i><b>x</b></i>");
    row("italic subscript", span("font-style:italic; vertical-align:sub;", "i"), "<i>~i~</i>");
    row("bold italic superscript", span("font-weight:600; font-style:italic; vertical-align:super;", "n"),
        "<i><b>^n^</b></i>");
    // One overline code stands before the whole run of digits, not one before each digit.
    row("overlined digits", "P" + span("text-decoration: overline;", "12"), "P\\=12");
    row("overlined letter loses the overline", span("text-decoration: overline;", "a"), "a");
    row("overlined bold digit loses the bold", span("font-weight:600; text-decoration: overline;", "1"), "\\=1");
    row("weight 700 is not bold", span("font-weight:700;", "x"), "x");
    // A colour beside the weight is ignored and bold survives, whereas an underline in the next
    // row takes the bold with it.
    row("bold with a colour", span("font-weight:600; color:#ff0000;", "red"), "<b>red</b>");
    row("bold with an underline", span("font-weight:600; text-decoration: underline;", "u"), "u");
    row("typed colour text stays", "color:#123456; is typed", "color:#123456; is typed");
    row("italic runs over blanks", span("font-style:italic;", "a") + "  " + span("font-style:italic;", "b"),
        "<i>a b</i>");
    row("italic runs over a line break",
        span("font-style:italic;", "a") + "<br />" + span("font-style:italic;", "b"), "<i>a b</i>");
    // Blanks at the edges of a run move outside the markup; the words stay apart and the italic
    // run holds just its text.
    row("blanks at the inside edges", "x" + span("font-style:italic;", " a ") + "y", "x <i>a</i> y");
    row("empty runs vanish", "<b></b>x<i> </i>", "x ");
    // The placeholders become escaped characters after the subscript is written, so a typed tilde
    // is not confused with the tildes of the markup.
    row("placeholders after markup", "#TiLdE#" + span("vertical-align:sub;", "2") + "#CiRcUmFlEx#",
        "\\~~2~\\^");
    row("quoted symbol family", span("font-family:'Times New Roman';", "s"), "s");
    row("preview symbol family", span("font-family:'Standard Symbols l';", "s"), "s");
    row("other family", span("font-family:'DejaVu Sans';", "s"), "s");
    row("family and bold", span("font-family:'Liberation Serif'; font-weight:600;", "b"), "<b>b</b>");
    row("family with a quote", span("font-family:&quot;O'Brien&quot;;", "q"), "q");
    row("scheme image", "a<img src=\"scheme1.png\" />b", "a\n\\\\sch\nb");
    row("equation image", "<img src=\"/tmp/object_3_tex.png\" />", "\n\\\\object_3_tex\n");
    row("other image vanishes", "a<img src=\"fig.png\" />b", "ab");
    row("closing links", "a</a>b</A>c</a >", "abc");
    // A break within one span stays a line feed, unlike a break between two italic spans, which
    // becomes a blank when they join.
    row("span over a line break", span("font-style:italic;", "a<br />b"), "<i>a\nb</i>");
    QTest::newRow("empty family looks for an empty family")
        << span("font-family:'Times New Roman';", "s") + span("font-family:;", "e") << QString() << "se";
    // The parentheses must be matched literally; read as a regular expression group they would not
    // match the family name.
    QTest::newRow("family with pattern characters")
        << span("font-family:'Symbol (Pi)';", "s") << QStringLiteral("Symbol (Pi)") << "s";
}

void CifFromHtmFormatTest::repHtmTagsFormat()
{
    QFETCH(QString, html);
    QFETCH(QString, symbolFont);
    QFETCH(QString, text);
    QCOMPARE(cifFromHtm(nullptr).repHtmTagsFormat(html, symbolFont), text);
}

KESTROW_TEST(CifFromHtmFormatTest)
#include "ciffromhtmformattest.moc"
