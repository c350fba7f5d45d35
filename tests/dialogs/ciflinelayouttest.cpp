/*
 * Checks that cifLineLayout places, measures and hit-tests the lines of CIF text, first on a bare
 * QTextDocument and then inside a cifTextEdit. The bare tests install the layout with
 * setDocumentLayout and compare its rectangles, sizes and positions with Qt's default layout or
 * with font metrics. The pane tests fetch the layout from the pane's own document, send key clicks
 * or grab the viewport, and compare the result with the layout's rectangles. Tests that read
 * pixels or caret rectangles first wait until the window is exposed.
 */
#include "dialogs/ciflinelayout.h"
#include "dialogs/ciftextedit.h"

#include "testrunner.h"

#include <QFontMetricsF>
#include <QImage>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTest>
#include <QTextCharFormat>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextLine>
#include <QtMath>

namespace
{

// Row 2 is the widest line and has 22 characters; the hit and size tests count on both.
const QString threeLines = QStringLiteral("loop_\n_atom_site_label\nC1 0.1234(2) 0.5678(3)");

// The x of column in a laid-out block, in document coordinates.
qreal columnX(const cifLineLayout &layout, const QTextBlock &block, int column)
{
    // A block has a single line here, so lineAt(0) covers it all. The block must have been laid
    // out, or there is no line to read.
    return layout.blockBoundingRect(block).left() + block.layout()->lineAt(0).cursorToX(column);
}

// How many pixels of colour the rows from top to bottom hold.
int pixelsOf(const QImage &image, const QColor &colour, int top, int bottom)
{
    // The top row counts and the bottom row does not, and rows outside the image are cut off. Only
    // exact matches count, so the blended pixels at the edge of a glyph add nothing.
    int count = 0;
    for (int y = qMax(0, top); y < qMin(image.height(), bottom); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

// Marks every "C1" in blue, as the syntax checker marks errors.
class markingHighlighter : public QSyntaxHighlighter
{
public:
    // The base class makes the document the parent, so the highlighter lives and dies with it and
    // the caller may drop the pointer.
    explicit markingHighlighter(QTextDocument *document) : QSyntaxHighlighter(document) {}

protected:
    // The search resumes one character after each hit, so it ends when indexOf gives -1. In "C1
    // 0.1" only columns 0 and 1 turn blue.
    void highlightBlock(const QString &text) override
    {
        QTextCharFormat mark;
        mark.setForeground(QColor(0, 0, 255));
        for (int at = text.indexOf(QLatin1String("C1")); at >= 0; at = text.indexOf(QLatin1String("C1"), at + 1))
            setFormat(at, 2, mark);
    }
};

} // namespace

// Qt Test runs each private slot as a test of its own; hitTest runs once for each row that
// hitTest_data adds.
class CifLineLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void linesLieWhereTheDefaultLayoutPutsThem();
    void hitTest_data();
    void hitTest();
    void documentSizeFollowsWidestLineAndLineCount();
    void lineHeightFollowsDefaultFont();
    void paneCursorInLastLine();
    void paneKeepsColumnGoingDown();
    void paneTypingChangesOnlyTheText();
    void panePaintsSelection();
    void panePaintsHighlighterMarks();
    void paneLinesFollowItsFont();
};

void CifLineLayoutTest::linesLieWhereTheDefaultLayoutPutsThem()
{
    // The line-number pane beside the CIF pane keeps the default layout:
    // its lines must lie level with the CIF lines.
    QTextDocument reference(threeLines);
    // A document has one layout at a time, so comparing two layouts takes two documents with the
    // same text.
    QTextDocument document(threeLines);
    // The layout becomes a child of the document, which deletes it; no test deletes a layout
    // itself.
    auto *layout = new cifLineLayout(&document);
    document.setDocumentLayout(layout);
    QAbstractTextDocumentLayout *defaultLayout = reference.documentLayout();
    for (int row = 0; row < document.blockCount(); ++row) {
        const QRectF rect = layout->blockBoundingRect(document.findBlockByNumber(row));
        const QRectF expected = defaultLayout->blockBoundingRect(reference.findBlockByNumber(row));
        QCOMPARE(rect.top(), expected.top());
        QCOMPARE(rect.left(), expected.left());
        // Height and width are held against the layout's own values: each row is exactly one line
        // height tall and as wide as its text, without margin or cursor width.
        QCOMPARE(rect.height(), layout->lineHeight());
        QCOMPARE(rect.width(), document.findBlockByNumber(row).layout()->lineAt(0).naturalTextWidth());
    }
    QCOMPARE(layout->lineHeight(), defaultLayout->blockBoundingRect(reference.firstBlock()).height());
}

void CifLineLayoutTest::hitTest_data()
{
    // Columns count characters from the start of the block. Column 3 of "C2\t0.5" is the 0 just
    // after the tab.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("start of the first line") << 0 << 0;
    QTest::newRow("inside the second line") << 1 << 6;
    QTest::newRow("end of the last line") << 2 << 22;
    QTest::newRow("after a tab") << 3 << 3;
}

void CifLineLayoutTest::hitTest()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QTextDocument document(threeLines + QStringLiteral("\nC2\t0.5"));
    QTextOption option = document.defaultTextOption();
    // The tab stop is set before the layout is installed. It is far enough out that the two
    // characters before the tab end short of it, so the text after the tab starts at 80 or beyond.
    option.setTabStopDistance(80);
    document.setDefaultTextOption(option);
    auto *layout = new cifLineLayout(&document);
    document.setDocumentLayout(layout);
    const QTextBlock block = document.findBlockByNumber(row);
    const QRectF rect = layout->blockBoundingRect(block);
    // Half a pixel to the right of the column's edge keeps rounding from tipping the hit to the
    // column before. The middle of the line does the same for the row.
    const QPointF point(columnX(*layout, block, column) + 0.5, rect.center().y());
    // A hit is a position in the whole document, where each line end counts as one. Row 1 starts
    // at 6, after the five characters of "loop_" and its separator, so its column 6 is position
    // 12.
    QCOMPARE(layout->hitTest(point, Qt::FuzzyHit), block.position() + column);
    if (row == 3)
        QVERIFY(columnX(*layout, block, column) >= 80);
}

void CifLineLayoutTest::documentSizeFollowsWidestLineAndLineCount()
{
    QTextDocument document(threeLines);
    auto *layout = new cifLineLayout(&document);
    document.setDocumentLayout(layout);
    // The document is as wide as the widest line shown so far.
    QCOMPARE(layout->documentSize().width(), layout->cursorWidth() + 2 * document.documentMargin());
    // Asking for a block's rectangle brings its line into the document width, so the calls matter
    // although their results are dropped.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        layout->blockBoundingRect(block);
    const QSizeF before = layout->documentSize();
    QCOMPARE(before.width(), layout->blockBoundingRect(document.lastBlock()).width() + layout->cursorWidth() +
                                 2 * document.documentMargin());
    const qreal margin = 2 * document.documentMargin();
    QCOMPARE(before.height(), 3 * layout->lineHeight() + margin);
    // An exact hit below the text finds nothing, while the fuzzy hit further down settles on the
    // last line.
    QCOMPARE(layout->hitTest(QPointF(0, before.height() + 50), Qt::ExactHit), -1);

    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n_atom_site_fract_x_with_a_much_longer_name_than_any_other"));
    // No rectangle of the new line has been asked for yet, so the edit itself must have widened
    // the document.
    const QSizeF wider = layout->documentSize();
    QCOMPARE(wider.height(), 4 * layout->lineHeight() + margin);
    QVERIFY(wider.width() > before.width());
    QVERIFY(wider.width() >= layout->blockBoundingRect(document.lastBlock()).width() + margin);
    // Far below the text, a point falls into the last line.
    QCOMPARE(layout->hitTest(QPointF(0, wider.height() + 50), Qt::FuzzyHit), document.lastBlock().position());

    // The cursor goes to the end of row 2 and selects to the end of the document. That takes the
    // line separator along with the long name, so the fourth block goes too and not just its text.
    cursor.movePosition(QTextCursor::PreviousBlock);
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // The width has to shrink again once the widest line is gone.
    QCOMPARE(layout->documentSize(), before);
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // An emptied document still holds one empty block, so it stays one line high.
    QCOMPARE(layout->documentSize().height(), layout->lineHeight() + margin);
}

void CifLineLayoutTest::lineHeightFollowsDefaultFont()
{
    QTextDocument document(threeLines);
    auto *layout = new cifLineLayout(&document);
    document.setDocumentLayout(layout);
    QFont font = document.defaultFont();
    font.setPointSize(30);
    // The font changes after the layout is installed, so the layout has to drop the line height it
    // had for the old font.
    document.setDefaultFont(font);
    const QFontMetricsF metrics(font);
    // A font may report negative leading; it counts as zero, so lines never move closer than the
    // font height.
    QCOMPARE(layout->lineHeight(), metrics.height() + qMax<qreal>(0, metrics.leading()));
    const QTextBlock last = document.lastBlock();
    QCOMPARE(layout->blockBoundingRect(last).top(), document.documentMargin() + 2 * layout->lineHeight());
    QCOMPARE(layout->blockBoundingRect(last).width(), last.layout()->lineAt(0).naturalTextWidth());
}

void CifLineLayoutTest::paneCursorInLastLine()
{
    cifTextEdit pane(nullptr);
    pane.setLineWrapMode(QTextEdit::NoWrap);
    pane.resize(400, 200);
    pane.setPlainText(threeLines);
    pane.show();
    // Caret rectangles are only compared once the window is up. A failed QVERIFY leaves the test
    // at once.
    QVERIFY(QTest::qWaitForWindowExposed(&pane, testwaits::guardMs));
    // The cast gives null unless the pane has installed a cifLineLayout by itself.
    auto *layout = qobject_cast<cifLineLayout *>(pane.document()->documentLayout());
    QVERIFY(layout);
    const QTextBlock last = pane.document()->lastBlock();
    QTextCursor cursor(last);
    // Column 4 of the last line lies between the 0 and the point of 0.1234(2).
    cursor.setPosition(last.position() + 4);
    const QRect rect = pane.cursorRect(cursor);
    // Nothing is scrolled, so viewport and document coordinates agree and the caret can be
    // compared with the layout directly.
    QCOMPARE(rect.top(), qRound(pane.document()->documentMargin() + 2 * layout->lineHeight()));
    QCOMPARE(rect.left(), qRound(columnX(*layout, last, 4)));
    // The way back: a point just right of the caret must give the position the caret was drawn
    // for.
    QCOMPARE(pane.cursorForPosition(rect.center() + QPoint(1, 0)).position(), cursor.position());
}

void CifLineLayoutTest::paneKeepsColumnGoingDown()
{
    cifTextEdit pane(nullptr);
    pane.setLineWrapMode(QTextEdit::NoWrap);
    pane.resize(400, 200);
    QStringList lines;
    for (int line = 0; line < 400; ++line)
        lines.append(QStringLiteral("C%1 0.1234(2)").arg(line));
    pane.setPlainText(lines.join(QLatin1Char('\n')));
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane, testwaits::guardMs));
    QTextCursor cursor(pane.document()->findBlockByNumber(300));
    // "C300 " has five characters, so the cursor stands before the number. All lines from 100 on
    // have the same prefix length, which keeps column 5 comparable.
    cursor.setPosition(cursor.position() + 5);
    pane.setTextCursor(cursor);
    pane.ensureCursorVisible();
    QVERIFY(pane.viewport()->rect().contains(pane.cursorRect()));
    QTest::keyClick(&pane, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(pane.textCursor().blockNumber(), 301);
    QCOMPARE(pane.textCursor().positionInBlock(), 5);
    QCOMPARE(pane.textCursor().selectedText(), QStringLiteral("0.1234(2)\u2029C301 "));
    QTest::keyClick(&pane, Qt::Key_PageDown);
    QVERIFY(pane.textCursor().blockNumber() > 305);
    QCOMPARE(pane.textCursor().positionInBlock(), 5);
    QVERIFY(pane.viewport()->rect().contains(pane.cursorRect()));
}

void CifLineLayoutTest::paneTypingChangesOnlyTheText()
{
    cifTextEdit pane(nullptr);
    pane.setLineWrapMode(QTextEdit::NoWrap);
    pane.setPlainText(threeLines);
    // The two undo calls at the end need the undo stack switched on.
    pane.document()->setUndoRedoEnabled(true);
    auto *layout = qobject_cast<cifLineLayout *>(pane.document()->documentLayout());
    QVERIFY(layout);
    const QSizeF before = layout->documentSize();
    QTextCursor cursor(pane.document()->findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    pane.setTextCursor(cursor);
    QTest::keyClicks(&pane, QStringLiteral("_with_a_much_longer_name"));
    QCOMPARE(pane.toPlainText(), QStringLiteral("loop_\n_atom_site_label_with_a_much_longer_name\nC1 0.1234(2) 0.5678(3)"));
    QVERIFY(layout->documentSize().width() > before.width());
    QTest::keyClick(&pane, Qt::Key_Return);
    QCOMPARE(pane.document()->blockCount(), 4);
    QCOMPARE(layout->documentSize().height(), before.height() + layout->lineHeight());
    // The typed characters merge into one undo step and Return makes the second, so two calls
    // bring the old text back.
    pane.undo();
    pane.undo();
    QCOMPARE(pane.toPlainText(), threeLines);
    QCOMPARE(layout->documentSize(), before);
}

void CifLineLayoutTest::panePaintsSelection()
{
    cifTextEdit pane(nullptr);
    pane.setLineWrapMode(QTextEdit::NoWrap);
    pane.resize(400, 200);
    pane.setPlainText(threeLines + QStringLiteral("\nC2 0.5"));
    QPalette palette = pane.palette();
    const QColor highlight(10, 200, 30);
    // The window may or may not be active when it is grabbed, so both colour groups get the same
    // highlight.
    palette.setColor(QPalette::Active, QPalette::Highlight, highlight);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, highlight);
    pane.setPalette(palette);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane, testwaits::guardMs));
    auto *layout = qobject_cast<cifLineLayout *>(pane.document()->documentLayout());
    QVERIFY(layout);
    QTextCursor cursor(pane.document()->findBlockByNumber(1));
    cursor.setPosition(cursor.position() + 2);
    // KeepAnchor leaves the anchor at column 2 of row 1, so the selection covers the end of row 1
    // and "C1 " of row 2.
    cursor.setPosition(pane.document()->findBlockByNumber(2).position() + 3, QTextCursor::KeepAnchor);
    pane.setTextCursor(cursor);
    const QImage image = pane.viewport()->grab().toImage();
    const auto row = [&](int number) {
        const QRectF rect = layout->blockBoundingRect(pane.document()->findBlockByNumber(number));
        // The strip is cut by at least a pixel at both ends, so the highlight of a neighbouring
        // row cannot count. A row from 4 to 19.5 is read from pixel row 5 to 17.
        return pixelsOf(image, highlight, qCeil(rect.top()) + 1, qFloor(rect.bottom()) - 1);
    };
    QCOMPARE(row(0), 0);
    QVERIFY(row(1) > 0);
    QVERIFY(row(2) > 0);
    QCOMPARE(row(3), 0);
}

void CifLineLayoutTest::panePaintsHighlighterMarks()
{
    cifTextEdit pane(nullptr);
    pane.setLineWrapMode(QTextEdit::NoWrap);
    pane.resize(400, 200);
    pane.setPlainText(QStringLiteral("C2 0.5\nC1 0.1\nC3 0.7"));
    new markingHighlighter(pane.document());
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane, testwaits::guardMs));
    // Typing in the marked line lays it out anew: the marks must stay.
    QTextCursor cursor(pane.document()->findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    pane.setTextCursor(cursor);
    QTest::keyClicks(&pane, QStringLiteral("234"));
    auto *layout = qobject_cast<cifLineLayout *>(pane.document()->documentLayout());
    QVERIFY(layout);
    const QImage image = pane.viewport()->grab().toImage();
    const auto blue = [&](int number) {
        const QRectF rect = layout->blockBoundingRect(pane.document()->findBlockByNumber(number));
        // The whole height of the row is read here, because thin glyphs leave few pixels of pure
        // blue.
        return pixelsOf(image, QColor(0, 0, 255), qFloor(rect.top()), qCeil(rect.bottom()));
    };
    QCOMPARE(blue(0), 0);
    QVERIFY(blue(1) > 0);
    QCOMPARE(blue(2), 0);
}

void CifLineLayoutTest::paneLinesFollowItsFont()
{
    // Zooming the pane changes its font: the lines grow with it.
    cifTextEdit pane(nullptr);
    pane.setPlainText(threeLines);
    auto *layout = qobject_cast<cifLineLayout *>(pane.document()->documentLayout());
    QVERIFY(layout);
    const qreal before = layout->lineHeight();
    const qreal width = layout->blockBoundingRect(pane.document()->lastBlock()).width();
    QFont font = pane.font();
    // Three times the size is asked for but only more than twice is required below, which leaves
    // room for rounding in the font metrics.
    font.setPointSize(font.pointSize() * 3);
    pane.setFont(font);
    QVERIFY(layout->lineHeight() > 2 * before);
    QVERIFY(layout->blockBoundingRect(pane.document()->lastBlock()).width() > 2 * width);
    QCOMPARE(layout->documentSize().height(), 3 * layout->lineHeight() + 2 * pane.document()->documentMargin());
}

// The moc output is included after this because the Q_OBJECT class is declared in this source file
// and not in a header.
KESTROW_TEST(CifLineLayoutTest)
#include "ciflinelayouttest.moc"
