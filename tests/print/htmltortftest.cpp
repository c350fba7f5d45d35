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
};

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
    const QString rtf = htmlToRtf::convert(QStringLiteral("<p>") + body + QStringLiteral("</p>"), QString(), source);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("paper.rtf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(rtf.toLatin1());
    file.close();
    const QString read = programOutput(QStringLiteral("unrtf"), {QStringLiteral("--html"), file.fileName()});
    const int start = read.indexOf(QLatin1String("<body>"));
    QVERIFY2(start >= 0, qPrintable(read));
    const QString shown = QTextDocumentFragment::fromHtml(read.mid(start)).toPlainText().trimmed();
    QCOMPARE(shown, QTextDocumentFragment::fromHtml(body).toPlainText());
}

KESTROW_TEST(HtmlToRtfTest)
#include "htmltortftest.moc"
