/*
 * Shows a clone of a document laid out for the screen but on the printer's page size, and prints
 * that same clone. The printer's settings lead: setup turns its page and paper into screen units
 * for both the layout and the view. It runs once while the window is built and again after each
 * accepted page setup.
 */
#include "print/printpreview.h"

#include "services/commandicons.h"
#include "services/prompter.h"
#include "print/previewview.h"
#include "print/printedfile.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextFrame>
#include <QToolBar>

#include <cmath>

PrintPreview::PrintPreview(const QTextDocument *document, QWidget *parent)
    : QMainWindow(parent), previewPrinter(QPrinter::HighResolution)
{
    setWindowTitle(tr("Print preview"));
    previewPrinter.setFullPage(true);
    previewDoc = document->clone();
    pageView = new PreviewView(previewDoc, this);
    setCentralWidget(pageView);
    resize(800, 600);
    previewDoc->setUseDesignMetrics(true);
    previewDoc->documentLayout()->setPaintDevice(pageView->viewport());
    // Needs both the clone and the view, whose resolution it scales to.
    setup();
    QFont font = previewDoc->defaultFont();
    font.setPointSize(10);
    previewDoc->setDefaultFont(font);

    QToolBar *toolbar = addToolBar(tr("Print"));
    toolbar->addAction(commandIcons::icon(QStringLiteral("printpreview/print-24.png")), tr("&Print..."), this, &PrintPreview::print)
        ->setShortcut(Qt::CTRL + Qt::Key_P);
    toolbar->addAction(tr("Page Setup..."), this, &PrintPreview::pageSetup);
    toolbar->addSeparator();
    toolbar->addAction(commandIcons::icon(QStringLiteral("zoomin.png")), tr("Zoom In"), pageView, &PreviewView::zoomIn);
    toolbar->addAction(commandIcons::icon(QStringLiteral("zoomouts.png")), tr("Zoom Out"), pageView,
                       &PreviewView::zoomOut);
    toolbar->addSeparator();
    toolbar->addAction(tr("&Close"), this, &QWidget::close);
    statusBar()->setSizeGripEnabled(true);
}

PrintPreview::~PrintPreview()
{
    // The clone has no parent, so nothing else would free it.
    delete previewDoc;
}

void PrintPreview::setup()
{
    const QRectF page = previewPrinter.pageRect();
    const QRectF paper = previewPrinter.paperRect();
    // Printer dots to screen pixels: with 96 dpi on screen and 1200 dpi on the printer the factor
    // is 0.08, and a page 9921 dots wide becomes about 794 pixels.
    const double scaleX = double(pageView->logicalDpiX()) / previewPrinter.logicalDpiX();
    const double scaleY = double(pageView->logicalDpiY()) / previewPrinter.logicalDpiY();
    const QSizeF pageSize(page.width() * scaleX, page.height() * scaleY);
    paperSize = QSizeF(paper.width() * scaleX, paper.height() * scaleY);
    pageTopLeft = QPointF(page.left() * scaleX, page.top() * scaleY);

    QTextFrameFormat format = previewDoc->rootFrame()->frameFormat();
    // At 96 dpi this gives 76 pixels.
    format.setMargin(std::lround(logicalDpiY() * 0.7874029)); // 2 cm
    previewDoc->rootFrame()->setFrameFormat(format);
    previewDoc->setPageSize(pageSize);
}

void PrintPreview::print()
{
    QPrintDialog dialog(&previewPrinter, this);
    if (prompter::instance()->exec(&dialog) == QDialog::Accepted)
        printedFile::asked(&previewPrinter, this, [this]() { previewDoc->print(&previewPrinter); });
}

void PrintPreview::pageSetup()
{
    QPageSetupDialog dialog(&previewPrinter, this);
    if (prompter::instance()->exec(&dialog) != QDialog::Accepted)
        return;
    // The new sizes must be in place before the view works out its scroll ranges from them.
    setup();
    pageView->updateLayout();
    pageView->viewport()->update();
}
