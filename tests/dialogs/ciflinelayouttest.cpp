#include "dialogs/ciflinelayout.h"

#include "testrunner.h"

#include <QFontMetricsF>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextLine>

namespace
{

const QString threeLines = QStringLiteral("loop_\n_atom_site_label\nC1 0.1234(2) 0.5678(3)");

// The x of column in a laid-out block, in document coordinates.
qreal columnX(const cifLineLayout &layout, const QTextBlock &block, int column)
{
    return layout.blockBoundingRect(block).left() + block.layout()->lineAt(0).cursorToX(column);
}

} // namespace

class CifLineLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void linesLieWhereTheDefaultLayoutPutsThem();
    void hitTest_data();
    void hitTest();
    void documentSizeFollowsWidestLineAndLineCount();
    void lineHeightFollowsDefaultFont();
};

void CifLineLayoutTest::linesLieWhereTheDefaultLayoutPutsThem()
{
    // The line-number pane beside the CIF pane keeps the default layout:
    // its lines must lie level with the CIF lines.
    QTextDocument reference(threeLines);
    QTextDocument document(threeLines);
    auto *layout = new cifLineLayout(&document);
    document.setDocumentLayout(layout);
    QAbstractTextDocumentLayout *defaultLayout = reference.documentLayout();
    for (int row = 0; row < document.blockCount(); ++row) {
        const QRectF rect = layout->blockBoundingRect(document.findBlockByNumber(row));
        const QRectF expected = defaultLayout->blockBoundingRect(reference.findBlockByNumber(row));
        QCOMPARE(rect.top(), expected.top());
        QCOMPARE(rect.left(), expected.left());
        QCOMPARE(rect.height(), layout->lineHeight());
        QCOMPARE(rect.width(), document.findBlockByNumber(row).layout()->lineAt(0).naturalTextWidth());
    }
    QCOMPARE(layout->lineHeight(), defaultLayout->blockBoundingRect(reference.firstBlock()).height());
}

void CifLineLayoutTest::hitTest_data()
{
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
    option.setTabStopDistance(80);
    document.setDefaultTextOption(option);
    auto *layout = new cifLineLayout(&document);
    document.setDocumentLayout(layout);
    const QTextBlock block = document.findBlockByNumber(row);
    const QRectF rect = layout->blockBoundingRect(block);
    const QPointF point(columnX(*layout, block, column) + 0.5, rect.center().y());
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
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        layout->blockBoundingRect(block);
    const QSizeF before = layout->documentSize();
    QCOMPARE(before.width(), layout->blockBoundingRect(document.lastBlock()).width() + layout->cursorWidth() +
                                 2 * document.documentMargin());
    const qreal margin = 2 * document.documentMargin();
    QCOMPARE(before.height(), 3 * layout->lineHeight() + margin);
    QCOMPARE(layout->hitTest(QPointF(0, before.height() + 50), Qt::ExactHit), -1);

    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n_atom_site_fract_x_with_a_much_longer_name_than_any_other"));
    const QSizeF wider = layout->documentSize();
    QCOMPARE(wider.height(), 4 * layout->lineHeight() + margin);
    QVERIFY(wider.width() > before.width());
    QVERIFY(wider.width() >= layout->blockBoundingRect(document.lastBlock()).width() + margin);
    // Far below the text, a point falls into the last line.
    QCOMPARE(layout->hitTest(QPointF(0, wider.height() + 50), Qt::FuzzyHit), document.lastBlock().position());

    cursor.movePosition(QTextCursor::PreviousBlock);
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QCOMPARE(layout->documentSize(), before);
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    QCOMPARE(layout->documentSize().height(), layout->lineHeight() + margin);
}

void CifLineLayoutTest::lineHeightFollowsDefaultFont()
{
    QTextDocument document(threeLines);
    auto *layout = new cifLineLayout(&document);
    document.setDocumentLayout(layout);
    QFont font = document.defaultFont();
    font.setPointSize(30);
    document.setDefaultFont(font);
    const QFontMetricsF metrics(font);
    QCOMPARE(layout->lineHeight(), metrics.height() + qMax<qreal>(0, metrics.leading()));
    const QTextBlock last = document.lastBlock();
    QCOMPARE(layout->blockBoundingRect(last).top(), document.documentMargin() + 2 * layout->lineHeight());
    QCOMPARE(layout->blockBoundingRect(last).width(), last.layout()->lineAt(0).naturalTextWidth());
}

KESTROW_TEST(CifLineLayoutTest)
#include "ciflinelayouttest.moc"
