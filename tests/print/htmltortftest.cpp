#include "print/htmltortf.h"

#include "programoutput.h"
#include "testrunner.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>

Q_DECLARE_METATYPE(htmlToRtf::Source)

// The RTF of both kinds of page read back by a real reader.
class HtmlToRtfTest : public QObject
{
    Q_OBJECT

private slots:
    void readerShowsThePageCharacters_data();
    void readerShowsThePageCharacters();
    void barStandsOverItsDigit_data();
    void barStandsOverItsDigit();
    void authorNoteBoldAndUnderlined_data();
    void authorNoteBoldAndUnderlined();
};

namespace
{

// The body of the page a real reader makes of the RTF of the paragraph html.
QString readBack(const QString &html, htmlToRtf::Source source)
{
    const QString rtf = htmlToRtf::convert(QStringLiteral("<p>") + html + QStringLiteral("</p>"), QString(), source);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("paper.rtf")));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(rtf.toLatin1());
    file.close();
    const QString read = programOutput(QStringLiteral("unrtf"), {QStringLiteral("--html"), file.fileName()});
    const int start = read.indexOf(QLatin1String("<body>"));
    return start < 0 ? read : read.mid(start);
}

// The text a real reader shows of the RTF of the paragraph html.
QString shownText(const QString &html, htmlToRtf::Source source)
{
    return QTextDocumentFragment::fromHtml(readBack(html, source)).toPlainText().trimmed();
}

} // namespace

void HtmlToRtfTest::readerShowsThePageCharacters_data()
{
    QTest::addColumn<htmlToRtf::Source>("source");
    QTest::newRow("print preview") << htmlToRtf::Source::PrintPreview;
    QTest::newRow("preprint") << htmlToRtf::Source::Preprint;
}

// The word processor shows the characters the page shows: references and
// named entities as the characters they stand for, a minus as a minus, and
// Greek letters and signs as themselves, not as letters of a symbol font
// that read, search and copy as Latin letters.
void HtmlToRtfTest::readerShowsThePageCharacters()
{
    QFETCH(htmlToRtf::Source, source);
    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        QSKIP("unrtf is not installed (Debian package unrtf)");
    const QString body = QStringLiteral(
        "x &lt; 5 &amp; y &gt; 2 &quot;q&quot; &#8722;3.63 (&#945;&#946;&#961;&#181;&#916;) &#8805; &#8804; "
        "&#8800; &#8594; &#8734; &#177;1.2&#160;&#197; 90&#176; &#8723; &amp;lt;");
    const QString shown = shownText(body, source);
    QCOMPARE(shown, QTextDocumentFragment::fromHtml(body).toPlainText());
}

void HtmlToRtfTest::barStandsOverItsDigit_data()
{
    QTest::addColumn<htmlToRtf::Source>("source");
    QTest::addColumn<QString>("html");
    const QString bar = QStringLiteral("<i>P</i><span style=\"text-decoration:overline\">1</span>");
    QTest::newRow("preprint") << htmlToRtf::Source::Preprint << bar;
    QTest::newRow("print preview") << htmlToRtf::Source::PrintPreview << bar;
}

// The bar of P-1 stands over its digit, as on the page: the digit and a
// combining overline, not a macron before the digit.
void HtmlToRtfTest::barStandsOverItsDigit()
{
    QFETCH(htmlToRtf::Source, source);
    QFETCH(QString, html);
    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        QSKIP("unrtf is not installed (Debian package unrtf)");
    QCOMPARE(shownText(html + QStringLiteral(" space group"), source), QString::fromUtf8("P1\xcc\x85 space group"));
}

void HtmlToRtfTest::authorNoteBoldAndUnderlined_data()
{
    QTest::addColumn<htmlToRtf::Source>("source");
    QTest::newRow("preprint") << htmlToRtf::Source::Preprint;
    QTest::newRow("print preview") << htmlToRtf::Source::PrintPreview;
}

// A number the author has to settle reads in the word processor as it does
// on the page, bold and underlined, beside the entry's plain number.
void HtmlToRtfTest::authorNoteBoldAndUnderlined()
{
    QFETCH(htmlToRtf::Source, source);
    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        QSKIP("unrtf is not installed (Debian package unrtf)");
    const QString read = readBack(
        QStringLiteral("Solvent 3 <span style=\"text-decoration:underline;\"><b>2</b></span> atoms"), source);
    QVERIFY2(read.contains(QLatin1String("Solvent 3 <u><b>2</b></u>")), qPrintable(read));
    QCOMPARE(QTextDocumentFragment::fromHtml(read).toPlainText().simplified(), QStringLiteral("Solvent 3 2 atoms"));
}

KESTROW_TEST(HtmlToRtfTest)
#include "htmltortftest.moc"
