/*
 * Opens PrintPreview on a local document and compares its scroll bar and zoom with figures worked
 * out from paperSize and the viewport. The drag test sends mouse events to the viewport and reads
 * the same vertical bar. Both look straight into the members of the window and its view, so no
 * menu or button takes part.
 */
#include "print/printpreview.h"

#include "print/previewview.h"
#include "testrunner.h"

#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

#include <cmath>

// The small preview window: its own copy of the document, page geometry,
// zoom and dragging.
class PrintPreviewTest : public QObject
{
    Q_OBJECT

private slots:
    void pagesAndScrollRanges();
    void dragFollowsTheMouse();
};

void PrintPreviewTest::pagesAndScrollRanges()
{
    QTextDocument source;
    source.setHtml(QStringLiteral("<p>One page of text.</p>"));
    PrintPreview window(&source);
    window.show();
    QVERIFY(window.previewDoc != &source);
    QCOMPARE(window.previewDoc->toPlainText(), source.toPlainText());
    QCOMPARE(window.previewDoc->pageCount(), 1);

    PreviewView *view = window.pageView;
    const QSize viewport = view->viewport()->size();
    // The range counts 30 above and 30 below the paper. qMax holds it at 0 where the whole page
    // fits.
    const int height = int(std::lround(window.paperSize.height() + 2 * 30));
    QCOMPARE(view->verticalScrollBar()->maximum(), qMax(0, height - viewport.height()));

    // Zooming in grows the pages and the range with them.
    view->zoomIn();
    QCOMPARE(view->scale, 1.2);
    // The zoom applies to the paper but not to the 60 around it: a height of 800 would give 1020,
    // not 1032.
    const int zoomed = int(std::lround(window.paperSize.height() * 1.2 + 2 * 30));
    QCOMPARE(view->verticalScrollBar()->maximum(), qMax(0, zoomed - viewport.height()));
    QCOMPARE(view->verticalScrollBar()->singleStep(), 20);
}

void PrintPreviewTest::dragFollowsTheMouse()
{
    QTextDocument source;
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("<p>Line %1</p>").arg(i);
    source.setHtml(text);
    PrintPreview window(&source);
    window.show();
    PreviewView *view = window.pageView;
    QScrollBar *bar = view->verticalScrollBar();
    // The drag below moves the bar by 50; too short a range would cut the value off at its
    // maximum.
    QVERIFY(bar->maximum() > 100);

    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 200));
    QMouseEvent move(QEvent::MouseMove, QPoint(50, 150), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
    QCOMPARE(bar->value(), 50);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 150));

    // A press at the top-left pixel starts no drag.
    // (QTest takes a null point for the widget's centre: send the press itself.)
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(0, 0), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &press);
    // Had the press begun a drag, 40 down would take the bar from 50 to 10.
    QMouseEvent still(QEvent::MouseMove, QPoint(0, 40), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &still);
    QCOMPARE(bar->value(), 50);
}

KESTROW_TEST(PrintPreviewTest)
#include "printpreviewtest.moc"
