#include "print/countingprinter.h"

#include "programoutput.h"
#include "testrunner.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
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
    void tellsTextThatReachedTheSheetAgain_data();
    void tellsTextThatReachedTheSheetAgain();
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

void CountingPrinterTest::tellsTextThatReachedTheSheetAgain_data()
{
    // Draws of a paragraph "alpha beta gamma", each: the paper's place the
    // paragraph is named at (-1: none named), whether it is laid out on one
    // line or on a line a word, and where it is drawn, in heights of the
    // sheet from its top.
    QTest::addColumn<QVector<int>>("places");
    QTest::addColumn<QVector<bool>>("wordLines");
    QTest::addColumn<QVector<double>>("downs");
    QTest::addColumn<qint64>("once");
    QTest::addColumn<qint64>("again");
    QTest::addColumn<QStringList>("kept");
    const QStringList whole{QStringLiteral("alpha beta gamma")};
    QTest::newRow("drawn once") << QVector<int>{0} << QVector<bool>{false} << QVector<double>{0.2} << qint64(14)
                                << qint64(0) << whole;
    QTest::newRow("drawn twice in one place")
        << QVector<int>{0, 0} << QVector<bool>{false, false} << QVector<double>{0.2, 0.2} << qint64(14) << qint64(14)
        << whole;
    QTest::newRow("drawn twice in two places")
        << QVector<int>{0, 0} << QVector<bool>{false, false} << QVector<double>{0.2, 0.6} << qint64(14) << qint64(14)
        << whole;
    // Two layouts of one paragraph (the copies of a cell in two pieces of a
    // long flow), their lines cut otherwise.
    QTest::newRow("drawn from two layouts of it")
        << QVector<int>{0, 0} << QVector<bool>{false, true} << QVector<double>{0.2, 0.6} << qint64(14) << qint64(14)
        << whole;
    QTest::newRow("drawn off the sheet, then on it")
        << QVector<int>{0, 0} << QVector<bool>{true, false} << QVector<double>{1.2, 0.2} << qint64(14) << qint64(0)
        << whole;
    // The paragraph and another of the same text: each once.
    QTest::newRow("two paragraphs of one text")
        << QVector<int>{0, 100} << QVector<bool>{false, false} << QVector<double>{0.2, 0.6} << qint64(28) << qint64(0)
        << QStringList{whole.first(), whole.first()};
    // Text drawn where no paragraph is named cannot be told again.
    QTest::newRow("drawn twice, not named")
        << QVector<int>{-1, -1} << QVector<bool>{false, false} << QVector<double>{0.2, 0.6} << qint64(28) << qint64(0)
        << QStringList{whole.first(), whole.first()};
}

// Each run of characters counted is known by the place in the paper of the
// paragraph it is drawn of: a character drawn twice is counted once and
// once again, however the layout drawn cut its lines.
void CountingPrinterTest::tellsTextThatReachedTheSheetAgain()
{
    QFETCH(QVector<int>, places);
    QFETCH(QVector<bool>, wordLines);
    QFETCH(QVector<double>, downs);
    QFETCH(qint64, once);
    QFETCH(qint64, again);
    QFETCH(QStringList, kept);
    QTemporaryDir dir;
    CountingPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("again.pdf")));
    printer.setPageMargins(QMarginsF(60, 72, 60, 72), QPageLayout::Point);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QString text = QStringLiteral("alpha beta gamma");
    QFont font(QStringLiteral("Courier"));
    font.setPixelSize(100);
    const auto layOut = [&](QTextLayout *layout, bool wordLines) {
        layout->setFont(font);
        layout->beginLayout();
        for (double y = 0;;) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(wordLines ? 1 : page.width());
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout->endLayout();
    };
    QTextLayout oneLine(text, font, &printer);
    QTextLayout lineAWord(text, font, &printer);
    layOut(&oneLine, false);
    layOut(&lineAWord, true);
    QVERIFY(lineAWord.lineCount() == 3);
    // The paragraph drawn, and the paper it stands in.
    QTextDocument drawn(text);
    const QTextBlock paragraph = drawn.firstBlock();
    const char paper = 0;
    {
        QPainter painter(&printer);
        printer.setKeepingText(true);
        printer.setCounting(true);
        printer.countFor(0);
        for (int i = 0; i < places.size(); ++i) {
            const QTextLayout *layout = wordLines.at(i) ? &lineAWord : &oneLine;
            const QPointF origin(page.width() / 10.0, downs.at(i) * page.height());
            if (places.at(i) < 0) {
                layout->draw(&painter, origin);
                continue;
            }
            const CountingPrinter::From from(&painter, {paragraph, 0, layout, origin, -1, &paper, places.at(i)});
            layout->draw(&painter, origin);
        }
        printer.countFor(-1);
        printer.setCounting(false);
    }
    QCOMPARE(printer.tally(0).once, once);
    QCOMPARE(printer.tally(0).again, again);
    QCOMPARE(printer.tally(1).once, qint64(0));
    QCOMPARE(printer.keptText(), kept);
}

KESTROW_TEST(CountingPrinterTest)
#include "countingprintertest.moc"
