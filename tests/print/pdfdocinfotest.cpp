/*
 * Prints a one-page PDF with Qt, lets pdfDocInfo::write change its title and author in place, and
 * reads the file back with outside programs, so that the result is judged by another PDF reader.
 * The tests also check that the page survives the change and that write reports failure for a file
 * it cannot use.
 */
#include "print/pdfdocinfo.h"

#include "programoutput.h"
#include "testrunner.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The title and author written into a PDF as Qt's printer makes it, read
// back with poppler's pdfinfo and pdftotext.
class PdfDocInfoTest : public QObject
{
    Q_OBJECT

private slots:
    void titleAndAuthorReadBack_data();
    void titleAndAuthorReadBack();
    void notAPdfIsLeftAlone();
};

namespace
{

QString run(const QString &program, const QStringList &arguments)
{
    return programOutput(program, arguments);
}

// Finds the line of pdfinfo that starts with the field's name and a colon and returns the rest
// without the padding. A field that is not listed gives an empty string, which is what the row
// without an author compares with.
QString infoField(const QString &pdf, const QString &field)
{
    for (const QString &line : run(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf})
                                   .split(QLatin1Char('\n'))) {
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    }
    return QString();
}

// The painter is declared last and so destroyed first, which ends the page before the printer
// goes; the PDF is complete when this returns. The old title is there for write to replace.
void writePdf(const QString &path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(QStringLiteral("Old title"));
    QPainter painter(&printer);
    painter.drawText(QPointF(100, 100), QStringLiteral("Page text"));
}

} // namespace

void PdfDocInfoTest::titleAndAuthorReadBack_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("author");
    QTest::newRow("plain") << "A title"
                           << "Ann Author and Bob Writer";
    // The mu is the Greek letter, which PDFDocEncoding lacks, so this title reads back whole only
    // if it is stored as Unicode.
    QTest::newRow("accents, Greek and PDF delimiters")
        << QString::fromUtf8("Bis(\u03bc-chlorido) \\ <x> (\"dimer\")") << QString::fromUtf8("J\u00fcrgen M\u00fcller");
    QTest::newRow("no author") << "Only a title"
                               << "";
}

void PdfDocInfoTest::titleAndAuthorReadBack()
{
    QFETCH(QString, title);
    QFETCH(QString, author);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("paper.pdf"));
    writePdf(pdf);
    QVERIFY(pdfDocInfo::write(pdf, title, author));
    QCOMPARE(infoField(pdf, QStringLiteral("Title")), title);
    QCOMPARE(infoField(pdf, QStringLiteral("Author")), author);
    // The page count shows that a reader still finds its way from the changed file to the pages.
    QCOMPARE(infoField(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    // The update stacks: a second one wins, and the page is still read.
    QVERIFY(pdfDocInfo::write(pdf, QStringLiteral("Second"), QStringLiteral("Other")));
    QCOMPARE(infoField(pdf, QStringLiteral("Title")), QStringLiteral("Second"));
    QCOMPARE(infoField(pdf, QStringLiteral("Author")), QStringLiteral("Other"));
    QVERIFY(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QLatin1String("Page text")));
}

void PdfDocInfoTest::notAPdfIsLeftAlone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("no trailer here\n");
    // Closing flushes the text; otherwise write could meet an empty file instead of one without a
    // trailer.
    file.close();
    QVERIFY(!pdfDocInfo::write(path, QStringLiteral("T"), QStringLiteral("A")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A refused file must keep its content byte for byte, so returning false alone is not enough.
    QCOMPARE(file.readAll(), QByteArray("no trailer here\n"));
    QVERIFY(!pdfDocInfo::write(dir.filePath(QStringLiteral("missing.pdf")), QStringLiteral("T"), QString()));
}

KESTROW_TEST(PdfDocInfoTest)
#include "pdfdocinfotest.moc"
