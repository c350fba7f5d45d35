#include "print/pdfdocinfo.h"
#include "print/pdfpagesize.h"

#include "programoutput.h"
#include "testrunner.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The page size written into a PDF as Qt's printer makes it, read back with
// poppler's pdfinfo.
class PdfPageSizeTest : public QObject
{
    Q_OBJECT

private slots:
    void everyPageGetsTheSize();
};

// Qt keeps page sizes in whole points: the journal's page is written as
// 610 x 794 pt until its size is set.
void PdfPageSizeTest::everyPageGetsTheSize()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("paper.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QSizeF(609.7, 793.7), QPageSize::Point, QString(), QPageSize::ExactMatch));
        QPainter painter(&printer);
        painter.drawText(QPointF(100, 100), QStringLiteral("First page"));
        printer.newPage();
        painter.drawText(QPointF(100, 100), QStringLiteral("Second page"));
    }
    const QStringList everyPage{QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"), pdf};
    QCOMPARE(programOutput(QStringLiteral("pdfinfo"), everyPage).count(QRegularExpression(QStringLiteral("size:\\s+610 x 794 pts"))), 2);
    QVERIFY(pdfPageSize::write(pdf, QSizeF(609.7, 793.7)));
    // The document information written after it stacks on it.
    QVERIFY(pdfDocInfo::write(pdf, QStringLiteral("A title"), QString()));
    const QString info = programOutput(QStringLiteral("pdfinfo"), everyPage);
    QCOMPARE(info.count(QRegularExpression(QStringLiteral("size:\\s+609.7 x 793.7 pts"))), 2);
    QVERIFY(info.contains(QLatin1String("Title:           A title")));
    const QString text = programOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.contains(QLatin1String("First page")) && text.contains(QLatin1String("Second page")));
    // Set once more to the size it has: nothing to change.
    QVERIFY(pdfPageSize::write(pdf, QSizeF(609.7, 793.7)));
}

KESTROW_TEST(PdfPageSizeTest)
#include "pdfpagesizetest.moc"
