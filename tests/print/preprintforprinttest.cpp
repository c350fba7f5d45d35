/*
 * Turns a small made-up preprint into its print copy and checks what came through. buildPreprint
 * fills a QTextDocument, preprintForPrint::html makes HTML of it, and a second QTextDocument loads
 * that HTML, so the checks read blocks, fragments and cells, found by their text through topLevel
 * and topBlock. The first two tests share that input but build it anew, so neither depends on the
 * other. The test of picture names stands apart and gives names straight to
 * preprintForPrint::controlImage.
 */
#include "print/preprintforprint.h"

#include "testrunner.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

// The print copy of the preprint: built from a small preprint laid out as
// the preprint builders lay it out (frames per section, heading bars with
// their control links, boxed captions and footnotes of the tables).
class PreprintForPrintTest : public QObject
{
    Q_OBJECT

private slots:
    void copyLeavesOutEditingControls();
    void headingsCaptionsAndFootnotesStayTogether();
    // Qt Test finds the rows by name: the slot ending in _data runs first, then controlImages once
    // for each row, so the two names must change together.
    void controlImages_data();
    void controlImages();
};

namespace
{

QString control(const char *picture)
{
    return QCoreApplication::applicationDirPath() + QLatin1String("/images/") + QLatin1String(picture);
}

// A frame at the end of the preprint holding html.
QTextFrame *addFrame(QTextDocument *preprint, const QString &html, const QTextFrameFormat &format = QTextFrameFormat(),
                     const char *role = nullptr)
{
    QTextCursor cursor(preprint);
    // A new cursor stands at the start of the document; without this move the frames would not
    // follow each other in the order of the calls.
    cursor.movePosition(QTextCursor::End);
    // insertFrame leaves the cursor inside the new frame, so the fragment inserted below becomes
    // its content and not text after it.
    QTextFrame *frame = cursor.insertFrame(format);
    if (role)
        frame->setProperty("className", QLatin1String(role));
    cursor.insertFragment(QTextDocumentFragment::fromHtml(html));
    return frame;
}

QTextFrameFormat barFormat()
{
    QTextFrameFormat format;
    format.setBackground(QColor(QStringLiteral("#ccccff")));
    format.setPadding(5);
    return format;
}

// Ends within an open b element: the caller adds the heading's words and the closing tag, as in
// infoLink("_funding") + "Funding information</b>".
QString infoLink(const char *section)
{
    return QStringLiteral("<a href=\"zunaCifINFO %1\"><img src=\"%2\"></a> <b>")
        .arg(QLatin1String(section), control("info_16_e.png"));
}

// The preprint of a short paper, as the builders make it.
void buildPreprint(QTextDocument *preprint)
{
    addFrame(preprint, QStringLiteral("<b>Zuna E research communication</b>"), barFormat(), "papertype");
    // The dagger stands outside the bold run: the printed title keeps it, while the document title
    // in the metadata is expected without it.
    addFrame(preprint, QStringLiteral("<b>Bis(&#956;-chlorido) (\"dimer\")</b>&#8224;"), QTextFrameFormat(), "title");
    addFrame(preprint,
             QStringLiteral("<p>Ann Author,<sup>a</sup>* Bob Writer<sup>b</sup> and Cy Third<sup>a</sup></p>"
                            "<p><sup>a</sup>First Place, and <sup>b</sup>Second Place</p>"),
             QTextFrameFormat(), "authors");
    addFrame(preprint, infoLink("_publ_section_keywords") + QStringLiteral("Keywords</b>"), barFormat());
    addFrame(preprint, QStringLiteral("crystal structure"));
    // This section still has its placeholder text, so both bar and text are expected to be gone:
    // the copy goes from "crystal structure" straight to "1. Comment".
    addFrame(preprint, infoLink("_publ_section_synopsis") + QStringLiteral("Synopsis</b>"), barFormat());
    addFrame(preprint, QStringLiteral("(type here to add)"));
    // A section heading bar is a table: info link, title, add and delete links.
    QTextFrame *body = addFrame(preprint, QString());
    QTextCursor inBody(body->firstCursorPosition());
    inBody.insertHtml(QStringLiteral("<table bgcolor=\"#ccccff\"><tr><td><a href=\"zunaCifINFO "
                                     "_publ_section_comment\"><img src=\"%1\"></a></td><td><b>1. Comment</b></td>"
                                     "<td><a href=\"addTrovBodyRowAction -1\"><img src=\"%2\"></a> <a "
                                     "href=\"delCommentAction -1\"><img src=\"%3\"></a></td></tr></table>")
                          .arg(control("info_16_e.png"), control("plus_16_e.png"), control("delete_16_e.png")));
    // The heading table has moved the frame's end, so the position is asked for again; the text
    // then goes below the table but stays in the body.
    inBody.setPosition(body->lastPosition());
    inBody.insertFrame(QTextFrameFormat());
    inBody.insertHtml(QStringLiteral("The <a href=\"I _cell_length_a\"><span style=\"color:#000000\">cell</span></a> "
                                     "holds <span style=\"font-family:'Standard Symbols l'\">&#945;</span> "
                                     "chains, speling aside."));
    QTextCursor mark = preprint->find(QStringLiteral("speling"));
    QTextCharFormat wave;
    wave.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    wave.setUnderlineColor(Qt::red);
    mark.mergeCharFormat(wave);
    // The geometry tables: a boxed caption, the shaded rows, a boxed footnote.
    addFrame(preprint,
             QStringLiteral("<table><tr><td>Selected geometric parameters</td></tr></table>"
                            "<table cellpadding=\"5\"><tr><td bgcolor=\"#e6e6e6\"><span "
                            "style=\"background-color:#e6e6e6\">O1—C1</span></td><td bgcolor=\"#e6e6e6\">1.22 "
                            "(2)</td></tr><tr><td>N1—C6</td><td>1.34 (2)</td></tr></table>"
                            "<table><tr><td>Symmetry code: (i) x, y, z.</td></tr></table>"
                            "<p style=\"color:gray\"><i>The comparison table's options: not available yet</i></p>"));
    // A section with just a non-breaking space counts as empty. topLevel would list such a
    // paragraph, as its text is not an empty string, so a leftover would show.
    addFrame(preprint, infoLink("_funding") + QStringLiteral("Funding information</b>"), barFormat());
    addFrame(preprint, QStringLiteral("&#160;"));
}

// The text of every top-level paragraph and a marker for every table.
QStringList topLevel(QTextDocument *document)
{
    QStringList items;
    // Walks the root frame's own children, so text inside a table or frame is not listed. A
    // "[frame]" in the result means a preprint frame was carried over, which the expected list
    // does not allow.
    for (auto it = document->rootFrame()->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *frame = it.currentFrame())
            items.append(qobject_cast<QTextTable *>(frame) ? QStringLiteral("[table]") : QStringLiteral("[frame]"));
        else if (!it.currentBlock().text().isEmpty())
            items.append(it.currentBlock().text());
    }
    return items;
}

QTextBlock topBlock(QTextDocument *document, const QString &startingWith)
{
    for (auto it = document->rootFrame()->begin(); !it.atEnd(); ++it) {
        if (!it.currentFrame() && it.currentBlock().text().startsWith(startingWith))
            return it.currentBlock();
    }
    return QTextBlock();
}

} // namespace

void PreprintForPrintTest::copyLeavesOutEditingControls()
{
    QTextDocument preprint;
    buildPreprint(&preprint);
    const QString before = preprint.toHtml();
    const QString html = preprintForPrint::html(&preprint);
    QCOMPARE(preprint.toHtml(), before);

    // The paper type is the running head, not a line of the paper.
    QVERIFY(html.contains(QLatin1String("<!-- vexadoctype:art -->")));
    QVERIFY(html.contains(QLatin1String("<!-- vexarunhead: Zuna E research communication /vexarunhead -->")));
    QVERIFY(html.contains(QLatin1String("<meta name=\"author\" content=\"Ann Author, Bob Writer and Cy Third\" />")));
    QVERIFY(!html.contains(QLatin1String("/images/")));

    QTextDocument printed;
    printed.setHtml(html);
    QCOMPARE(printed.metaInformation(QTextDocument::DocumentTitle),
             QString::fromUtf8("Bis(\u03bc-chlorido) (\"dimer\")"));
    // Three tables went in for the geometry and one comes out: the caption and footnote boxes are
    // now paragraphs around it. The grey note on the comparison table, the synopsis and the
    // funding are missing on purpose.
    const QStringList expected{QString::fromUtf8("Bis(\u03bc-chlorido) (\"dimer\")\u2020"),
                               QStringLiteral("Ann Author,a* Bob Writerb and Cy Thirda"),
                               QStringLiteral("aFirst Place, and bSecond Place"),
                               QStringLiteral("Keywords"),
                               QStringLiteral("crystal structure"),
                               QStringLiteral("1. Comment"),
                               QString::fromUtf8("The cell holds \u03b1 chains, speling aside."),
                               QStringLiteral("Selected geometric parameters"),
                               QStringLiteral("[table]"),
                               QStringLiteral("Symmetry code: (i) x, y, z.")};
    QCOMPARE(topLevel(&printed), expected);

    // Nothing in the copy is a link, a spelling mark or shaded, and the
    // symbol font, whose glyphs do not reach a PDF, is not asked for.
    for (QTextBlock block = printed.begin(); block.isValid(); block = block.next()) {
        // The outer loop also enters the table's cells, so their text is held to the same rules as
        // the paragraphs.
        for (auto part = block.begin(); !part.atEnd(); ++part) {
            const QTextCharFormat format = part.fragment().charFormat();
            QVERIFY2(!format.isAnchor() && format.anchorHref().isEmpty(), qPrintable(part.fragment().text()));
            QVERIFY(format.underlineStyle() != QTextCharFormat::WaveUnderline);
            QVERIFY(format.background().style() == Qt::NoBrush);
            QVERIFY(format.fontFamily().compare(QLatin1String("Standard Symbols l"), Qt::CaseInsensitive) != 0);
            QVERIFY(!format.isImageFormat());
        }
    }
    // With no table in the copy, value(0) is null, the cast gives null too, and QVERIFY ends the
    // test before the pointer is used.
    auto *table = qobject_cast<QTextTable *>(printed.rootFrame()->childFrames().value(0));
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    // A cell's shading is part of the cell's format, not of its text's, so the loop over the
    // fragments does not see it.
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c)
            QVERIFY(table->cellAt(r, c).format().background().style() == Qt::NoBrush);
    }
}

void PreprintForPrintTest::headingsCaptionsAndFootnotesStayTogether()
{
    QTextDocument preprint;
    buildPreprint(&preprint);
    QTextDocument printed;
    printed.setHtml(preprintForPrint::html(&preprint));
    // Gives -1 for a paragraph that was not found; PageBreak_Auto is 0, so a missing paragraph
    // cannot pass for one without a rule.
    const auto policy = [&printed](const char *text) {
        const QTextBlock block = topBlock(&printed, QLatin1String(text));
        return block.isValid() ? int(block.blockFormat().pageBreakPolicy()) : -1;
    };
    // A heading and a table's caption stay with what follows them, a table's
    // footnote with the table; everything else may stand anywhere.
    QCOMPARE(policy("Keywords"), int(QTextFormat::PageBreak_AlwaysBefore));
    QCOMPARE(policy("1. Comment"), int(QTextFormat::PageBreak_AlwaysBefore));
    QCOMPARE(policy("Selected geometric parameters"), int(QTextFormat::PageBreak_AlwaysBefore));
    QCOMPARE(policy("Symmetry code"), int(QTextFormat::PageBreak_AlwaysAfter));
    QCOMPARE(policy("crystal structure"), int(QTextFormat::PageBreak_Auto));
    QCOMPARE(policy("The cell holds"), int(QTextFormat::PageBreak_Auto));
    // Headings are set in print style: bold, not in the bar's colour.
    const QTextBlock heading = topBlock(&printed, QStringLiteral("Keywords"));
    // Reading the first fragment needs a block that exists and has text; the check of
    // policy("Keywords") above has already ended the test if the heading is not there.
    const QTextCharFormat format = heading.begin().fragment().charFormat();
    QCOMPARE(format.fontWeight(), int(QFont::Bold));
    QVERIFY(format.foreground().style() == Qt::NoBrush);
}

void PreprintForPrintTest::controlImages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("control");
    QTest::newRow("info link") << control("info_16_c.png") << true;
    QTest::newRow("built-in cursor") << QStringLiteral(":/images/cursor.png") << true;
    QTest::newRow("symbol") << QCoreApplication::applicationDirPath() + QStringLiteral("/symbols/esdsp.png") << false;
    // A picture directly in the images folder counts as a control, one in a folder below it does
    // not, so images/paper/fig1.png is taken for a figure.
    QTest::newRow("figure in a folder named images")
        << QCoreApplication::applicationDirPath() + QStringLiteral("/images/paper/fig1.png") << false;
    QTest::newRow("author's figure") << QStringLiteral("/home/author/images/fig1.png") << false;
}

void PreprintForPrintTest::controlImages()
{
    QFETCH(QString, name);
    QFETCH(bool, control);
    QCOMPARE(preprintForPrint::controlImage(name), control);
}

KESTROW_TEST(PreprintForPrintTest)
#include "preprintforprinttest.moc"
