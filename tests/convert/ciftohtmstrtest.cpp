/*
 * Runs single CIF values through cifCore::cifToHtmStr and compares the preview HTML, the success
 * flag and the layer's state with what is expected. One table-driven test covers markup, spacers,
 * pictures and fonts, and smaller tests look at the log, the status text and the suspend flag. Two
 * tests work on generated text: one compares the converter with its own output under another font,
 * the other compares cifStringF::findreplaceRexPy with a loop of plain searches. A layer gets its
 * folder and symbol font from setUp before it converts anything.
 */
#include "core/cifcore.h"

#include "dialogs/logform.h"

#include "generatedtext.h"
#include "testrunner.h"

#include <QCoreApplication>
#include <QRegExp>
#include <QTest>
#include <QWidget>

namespace {

// The folder the build copies the resources to, as the main window sets it.
QString appFolder()
{
    // applicationDirPath() ends without a slash, and picture() appends "symbols/" directly, so the
    // slash has to be added here.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

// Builds the image tag expected in the result. The height goes in as passed: the default gives
// height=12 without quotes, and a caller that wants quotes passes them as part of the string. The
// three-argument arg() fills all places in one pass, so a percent sign in the folder's path is not
// read as another place.
QString picture(const QString &file, const QString &height = QStringLiteral("12"))
{
    return QStringLiteral("<img height=%1 src=\"%2symbols/%3\">").arg(height, appFolder(), file);
}

} // namespace

// The conversion of one CIF value to preview HTML, with its options.
class CifToHtmStrTest : public QObject
{
    Q_OBJECT

private slots:
    void cifToHtmStr_data();
    void cifToHtmStr();
    void emptyValueLeavesTheFlags();
    void unbalancedTagsAreLogged();
    void unpairedMarkerSuspendsUpdates();
    void fullFormatQuotesOnlyThePipelinesPictures();
    void symbolFontInSpansOnly();
    void lookBehindAndAddressesAsTheExpressionsRead_data();
    void lookBehindAndAddressesAsTheExpressionsRead();

private:
    // Not a slot, so Qt Test does not run it as a test; a test that makes a layer has to call it
    // itself.
    void setUp(cifCore *layer, const QString &symbolFont = QStringLiteral("Standard Symbols l"));
};

void CifToHtmStrTest::setUp(cifCore *layer, const QString &symbolFont)
{
    layer->appDir = appFolder();
    layer->symbolFont = symbolFont;
}

void CifToHtmStrTest::cifToHtmStr_data()
{
    // The columns must match the QFETCH names and types in cifToHtmStr(), and each row streams its
    // values in this order.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("options");
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<QString>("symbolFont");
    QTest::addColumn<QString>("html");

    const QString standard = QStringLiteral("Standard Symbols l");
    // Short form for rows with no options, pictures on and the usual symbol font. Rows that differ
    // in one of these write out all five values.
    const auto row = [&](const char *name, const QString &value, const QString &html) {
        QTest::newRow(name) << value << QString() << true << standard << html;
    };
    row("blank value", "   ", "?");
    row("trimmed", "  H~2~O \n", "H<sub>2</sub>O");
    row("script escaped", "<script>x</script>", "&lt;script&gt;x&lt;/script&gt;");
    row("et al. with its dot", "Smith et al. (2001)", "Smith <i>et al.</i> (2001)");
    row("et al without a dot", "Smith et al 2001", "Smith <i>et al.</i> 2001");
    row("et. al.", "Smith et. al.", "Smith <i>et al.</i>");
    row("capital Et untouched", "Et al.", "Et al.");
    row("italic et al. kept", "Smith <i>et al.</i>", "Smith <i>et al.</i>");
    // The tag name comes out in capitals, but the "et al" in the address gets no italics, as a tag
    // inside the value would break the link.
    row("et al inside a link target", "<a href=\"et al.htm\">x</a>", "<A href=\"et al.htm\">x</A>");
    row("uncertainty spacer picture", "a=1.234(5)", "a=1.234" + picture("esdsp.png") + "(5)");
    // The number before the bracket needs two digits at least, since the expression asks for \d+
    // twice; a lone 5 cannot fill both.
    row("one digit gets no spacer", "a=5(1)", "a=5(1)");
    QTest::newRow("uncertainty spacer without pictures") << "a=1.234(5)" << QString() << false << standard
                                                        << "a=1.234&#160;(5)";
    // The uncertainty spacer where (\b)(\d+\.?\d+)(\(\d+\)) matches.
    const QStringList uncertainties[] = {
        {"x1.234(5)", "x1.234&#160;(5)"}, {"x1.3(5)", "x1.3(5)"},   {"1.2.34(5)", "1.2.34&#160;(5)"},
        {"12(3)45(6)", "12&#160;(3)45&#160;(6)"}, {"a_12(3)", "a_12(3)"}, {"12.(3)", "12.(3)"},
        {"1.234(5a)", "1.234(5a)"}, {"(5)", "(5)"}, {"-10.5(12)", "-10.5&#160;(12)"},
    };
    // The rows trace the word boundary and the digits. In "x1.234(5)" no boundary stands before
    // the 1, but one follows the dot, so 234 matches; in "x1.3(5)" only the single 3 is left
    // there, which is too short. An underscore is a word character, so "a_12(3)" has no boundary
    // before its digits. "12(3)45(6)" gets two spacers.
    for (const QStringList &uncertainty : uncertainties)
        QTest::addRow("uncertainty spacer: %s", qPrintable(uncertainty.at(0)))
            << uncertainty.at(0) << QString() << false << standard << uncertainty.at(1);
    // Pictures are on here, so the missing spacer is due to the options alone.
    QTest::newRow("no spacers asked") << "a=1.234(5)" << "progformat nounitformat" << true << standard
                                      << "a=1.234(5)";
    QTest::newRow("user's symbol font") << R"(\a)" << QString() << true << "Times New Roman"
                                        << "<span style=\"font-family:Times New Roman\">&#945;</span>";
    QTest::newRow("user's symbol font in the spans, not in the words of the text")
        << R"(\a font-family:Standard Symbols l)" << QString() << true << "Times New Roman"
        << "<span style=\"font-family:Times New Roman\">&#945;</span> font-family:Standard Symbols l";
    // A name that differs from the usual family only in case comes out in the usual spelling, with
    // a small l at the end.
    QTest::newRow("symbol font in other case") << R"(\a)" << QString() << true << "Standard Symbols L"
                                               << "<span style=\"font-family:Standard Symbols l\">&#945;</span>";
    // The raw string holds two backslashes. The blank that ends the code is used up with it, so
    // the O follows the picture directly.
    QTest::newRow("symbol picture with the application folder")
        << R"(C\\db O)" << QString() << true << standard << "C" + picture("dbnd.png") + "O";
}

void CifToHtmStrTest::cifToHtmStr()
{
    QFETCH(QString, value);
    QFETCH(QString, options);
    QFETCH(bool, pictures);
    QFETCH(QString, symbolFont);
    QFETCH(QString, html);
    QWidget owner;
    cifCore layer(&owner);
    setUp(&layer, symbolFont);
    // Export mode is the opposite of the pictures column: with it on, the uncertainty spacer is
    // expected as &#160; instead of an image.
    layer.exportMode = !pictures;
    // Starts as false, so the check below passes only if the converter sets it.
    bool ok = false;
    const QString result = layer.cifToHtmStr(value, options, &ok);
    QCOMPARE(result, html);
    QVERIFY(ok);
    // The expected paths name the real folder, so this token must not be left in any result.
    QVERIFY(!result.contains(QLatin1String("/Kestrow_APPDIR/")));
}

void CifToHtmStrTest::emptyValueLeavesTheFlags()
{
    QWidget owner;
    cifCore layer(&owner);
    setUp(&layer);
    // Set beforehand to show that an empty value does not clear it; a converted value with paired
    // markers does, as unpairedMarkerSuspendsUpdates() shows.
    layer.updatesSuspended = true;
    bool ok = false;
    QCOMPARE(layer.cifToHtmStr(QString(), QString(), &ok), QStringLiteral("?"));
    QVERIFY(ok);
    QVERIFY(layer.updatesSuspended);
    QVERIFY(layer.messageLog->logText().isEmpty());
}

void CifToHtmStrTest::unbalancedTagsAreLogged()
{
    QWidget owner;
    cifCore layer(&owner);
    setUp(&layer);
    // Starts as true, so a converter that leaves the flag alone fails the test.
    bool ok = true;
    QCOMPARE(layer.cifToHtmStr("<i>x", QString(), &ok), QStringLiteral("<i>x"));
    QVERIFY(!ok);
    QVERIFY(layer.updatesSuspended);
    QVERIFY(layer.mismatchedMarkup);
    // The log holds the message with a line break tag behind it, the status text the bare message;
    // a change of the wording has to be made in both.
    QCOMPARE(layer.messageLog->logText(), QStringLiteral("Warning: mismatched italic or bold tags<br>"));
    QCOMPARE(layer.statusText, QStringLiteral("Warning: mismatched italic or bold tags"));
}

void CifToHtmStrTest::unpairedMarkerSuspendsUpdates()
{
    QWidget owner;
    cifCore layer(&owner);
    setUp(&layer);
    bool ok = true;
    // The first marker opens the superscript and nothing closes it: the HTML keeps the open tag,
    // and the flags report it.
    QCOMPARE(layer.cifToHtmStr("x^2", QString(), &ok), QStringLiteral("x<sup>2"));
    QVERIFY(!ok);
    QVERIFY(layer.updatesSuspended);
    QVERIFY(layer.mismatchedMarkup);
    // A lone marker is not reported as an italic or bold fault, although it sets the same two
    // flags.
    QVERIFY(!layer.messageLog->logText().contains(QLatin1String("italic or bold")));
    // The same layer is used again on purpose: a value whose markers pair must lift the suspension
    // that the one before it left.
    layer.cifToHtmStr("x^2^", QString(), &ok);
    QVERIFY(ok);
    QVERIFY(!layer.updatesSuspended);
}

void CifToHtmStrTest::fullFormatQuotesOnlyThePipelinesPictures()
{
    // The pictures the pipeline wrote get a quoted height; the spacer
    // pictures, written afterwards, keep the plain one.
    QWidget owner;
    cifCore layer(&owner);
    setUp(&layer);
    bool ok = false;
    // One value that needs both kinds of picture: the bond code gives dbnd.png, and the
    // uncertainty in 1.234(5) gives esdsp.png.
    const QString html = layer.cifToHtmStr(R"(C\\db O, d = 1.234(5))", QStringLiteral("fullformat"), &ok);
    QVERIFY(ok);
    QVERIFY2(html.contains(picture("dbnd.png", "\"12\"")), qPrintable(html));
    QVERIFY2(html.contains(picture("esdsp.png")), qPrintable(html));
}

// The user's symbol font is named in the symbol-font spans alone: on any
// text the result is that of the usual family with the spans' family
// renamed, and the family's words in the text, in any case and with any
// blanks, stay as written.
void CifToHtmStrTest::symbolFontInSpansOnly()
{
    // U+017F is the long s, which Unicode case folding turns into a plain s, so a caseless search
    // could take it for the start of the family's name. The \a piece is what brings symbol spans
    // into the text.
    const QStringList pieces = {"standard", "Standard", "STANDARD", QString(QChar(0x17f)) + "tandard", " ", "  ", "\t",
                                "symbols", "Symbols", "SYMBOLS", "symbol", "l", "L", "s", "x", "\\a", "\n"};
    QWidget owner;
    cifCore layer(&owner);
    setUp(&layer, QStringLiteral("Font s"));
    // The fixed seed gives the same texts in every run, so a failing round can be repeated.
    QRandomGenerator random(4711);
    bool ok = false;
    int spans = 0;
    for (int round = 0; round < 2000; ++round) {
        const QString value = generatedText(random, pieces, 12);
        layer.symbolFont = QStringLiteral("Standard Symbols l");
        QString expected = layer.cifToHtmStr(value, QString(), &ok);
        // Counted before the replacement below, which removes the very tags counted here.
        spans += expected.count(QLatin1String("<span style=\"font-family:Standard Symbols l\">"));
        // Renames the whole opening tag and not just the family, so the same words in the running
        // text stay as they are in the expected string too.
        expected.replace(QLatin1String("<span style=\"font-family:Standard Symbols l\">"),
                         QLatin1String("<span style=\"font-family:Font s\">"));
        layer.symbolFont = QStringLiteral("Font s");
        QCOMPARE(layer.cifToHtmStr(value, QString(), &ok), expected);
    }
    // Guards the test itself: with few spans in the 2000 texts, the comparison would say little
    // about the renaming.
    QVERIFY(spans > 100);
}

void CifToHtmStrTest::lookBehindAndAddressesAsTheExpressionsRead_data()
{
    QTest::addColumn<QString>("behind");
    QTest::addColumn<QString>("expression");
    QTest::newRow("et al. as cifToHtmStr writes it") << "<i>" << R"(\b(et)\.?\s*(al)(\.?|\b))";
    // This look-behind has no fixed length, unlike the plain text in the other two rows.
    QTest::newRow("blanks behind the tag") << R"(<i>\s*)" << R"(\bet)";
    QTest::newRow("one letter, any run") << "a" << "x+";
}

// findreplaceRexPy decides a literal look-behind and a place inside an src or
// href value without copying or searching back through the text before the
// match; on any text it gives what the expressions give there.
void CifToHtmStrTest::lookBehindAndAddressesAsTheExpressionsRead()
{
    QFETCH(QString, behind);
    QFETCH(QString, expression);
    const QStringList pieces = {" src=\"", " href=\"", "src=\"", "\tsrc=\"", " SRC=\"", "\"", "<i>", " ",
                                "et", "al", ".", "x", "a", "="};
    // Tells whether a match of rx reaches the very end of the text before the place in question.
    // For `x src="a` the attribute expression matches 7 characters from index 1, and 1 + 7 is the
    // size 8, so the place is inside the value. With the closing quote added the size is 9 and the
    // match still ends at 8, so it is outside.
    const auto endsRightBefore = [](QRegExp &rx, const QString &before) {
        const int at = rx.lastIndexIn(before, before.size());
        return at != -1 && at + rx.matchedLength() == before.size();
    };
    QRegExp rx(expression);
    QRegExp behindRx("(" + behind + ")");
    QRegExp attribute(R"(\s(src|href)="[^"]*)");
    QRandomGenerator random(4711);
    for (int round = 0; round < 3000; ++round) {
        const QString text = generatedText(random, pieces, 14);
        QString expected = text;
        int at = 0;
        while ((at = rx.indexIn(expected, at)) != -1) {
            const int length = rx.matchedLength();
            // Taken from the text as rewritten so far, so brackets put in by earlier rounds count
            // for the look-behind as well.
            const QString before = expected.left(at);
            // QRegExp has no look-behind, so the loop tests the text before the match itself. A
            // match right behind the unwanted text or inside an open src or href value is put back
            // unchanged.
            const QString filled = endsRightBefore(behindRx, before) || endsRightBefore(attribute, before)
                                       ? rx.cap(0)
                                       : QStringLiteral("<%1>").arg(rx.cap(0));
            expected.replace(at, length, filled);
            // Goes on behind the inserted text, so it is not matched again. An empty match moves
            // one character further, or the loop would stay in place.
            at += filled.size() + (length == 0 ? 1 : 0);
        }
        QCOMPARE(cifStringF::findreplaceRexPy(text, "(?<!" + behind + ")" + expression, "<%1>", 0), expected);
    }
}

KESTROW_TEST(CifToHtmStrTest)
#include "ciftohtmstrtest.moc"
