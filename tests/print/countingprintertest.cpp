#include "print/countingprinter.h"

#include "programoutput.h"
#include "testrunner.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

// The printer that counts the characters its engine is given where they
// reach the sheet, painting a PDF read back with poppler's pdftotext.
class CountingPrinterTest : public QObject
{
    Q_OBJECT

private slots:
    void countsWhatReachesTheSheet_data();
    void countsWhatReachesTheSheet();
};

void CountingPrinterTest::countsWhatReachesTheSheet_data()
{
    QTest::addColumn<QString>("text");
    // Where the text begins, in tenths of the sheet's width from its left
    // edge (the text is a tenth of the sheet wide), and its baseline, in
    // heights of the sheet from its top.
    QTest::addColumn<double>("across");
    QTest::addColumn<double>("down");
    QTest::addColumn<bool>("clipped"); // to the text's left half
    QTest::addColumn<bool>("counting");
    QTest::addColumn<int>("counted");

    const QString word = QStringLiteral("qqqqqqqqqq");
    QTest::newRow("on the page") << word << 3.0 << 0.5 << false << true << 10;
    QTest::newRow("in the margin") << word << 0.0 << 0.02 << false << true << 10;
    QTest::newRow("half past the sheet's edge") << word << 9.5 << 0.5 << false << true << 5;
    QTest::newRow("right of the sheet") << word << 10.5 << 0.5 << false << true << 0;
    QTest::newRow("below the sheet") << word << 3.0 << 1.1 << false << true << 0;
    QTest::newRow("half clipped") << word << 3.0 << 0.5 << true << true << 5;
    QTest::newRow("counting off") << word << 3.0 << 0.5 << false << false << 0;
    QTest::newRow("blanks, soft hyphen, zero-width space")
        << QStringLiteral("q q\u00ADq\u200Bq\tq") << 3.0 << 0.5 << false << true << 5;
}

void CountingPrinterTest::countsWhatReachesTheSheet()
{
    QFETCH(QString, text);
    QFETCH(double, across);
    QFETCH(double, down);
    QFETCH(bool, clipped);
    QFETCH(bool, counting);
    QFETCH(int, counted);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("counted.pdf"));
    CountingPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageMargins(QMarginsF(60, 72, 60, 72), QPageLayout::Point);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The sheet where the painter draws: from the page's text area.
    const QRectF sheet = QRectF(printer.pageLayout().fullRectPixels(printer.resolution())).translated(-page.topLeft());
    {
        QPainter painter(&printer);
        QFont font(QStringLiteral("Courier"));
        font.setPixelSize(100);
        font.setPixelSize(qMax(1, int(100 * sheet.width() / 10 / QFontMetricsF(font, &printer).horizontalAdvance(text))));
        painter.setFont(font);
        const double width = QFontMetricsF(font, &printer).horizontalAdvance(text);
        const QPointF at(sheet.left() + across * sheet.width() / 10, sheet.top() + down * sheet.height());
        if (clipped)
            painter.setClipRect(QRectF(at.x(), sheet.top(), width / 2, sheet.height()));
        printer.setCounting(counting);
        painter.drawText(at, text);
        printer.setCounting(false);
        painter.setClipping(false);
        painter.drawText(QPointF(0, page.height() / 4), QStringLiteral("Not counted"));
    }
    QCOMPARE(printer.counted(), qint64(counted));
    // Painted on to the PDF as any printer paints it.
    const QString read = programOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY2(read.contains(QLatin1String("Not counted")), qPrintable(read));
    if (counted == 10)
        QVERIFY2(read.contains(text), qPrintable(read));
}

KESTROW_TEST(CountingPrinterTest)
#include "countingprintertest.moc"
