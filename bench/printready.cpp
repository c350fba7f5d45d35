// bench_printready: the print-ready PDF of a three-block CIF of about 1 MB,
// as the accepted-article action makes it: the static HTML preprint, then
// the print-ready builder's paper with its supporting information.
//
//   bench_printready
//
// Prints the time of the whole process up to the written PDF, of the
// builder alone, and of the whole process a page of the PDF. Targets: the
// whole process under 6.5 s and under 22 ms a page (the same time for its
// 296 pages). The PDF must read back,
// through pdftotext, the paper's title and abstract and the heading of the
// last data block of its supporting information.

#include "benchreport.h"
#include "preprintcif.h"

#include "preprint/cifpreprints.h"
#include "print/trovhtm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWidget>

int main(int argc, char **argv)
{
    QElapsedTimer whole;
    whole.start();
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QWidget owner;
    QTextDocument document;
    document.setPlainText(QString::fromUtf8(preprintCif::benchCif()));
    cifPreprints layer(&owner);
    layer.setTextEdit(&document);
    layer.datablocks = layer.getDatablocks();
    const QString htm = folder.path() + QStringLiteral("/paper.htm");
    const QString page = layer.getZunaCPreprintHtml(QStringLiteral("C-"), htm, QString());

    QElapsedTimer builder;
    builder.start();
    { trovHtm job(page, {QString(), htm, QStringLiteral("-e"), QStringLiteral("-artsup"), QStringLiteral("-pdf"),
                         QStringLiteral("-rh"), QStringLiteral("Accepted article")}); }
    const double builderMs = builder.nsecsElapsed() / 1e6;
    const double wholeMs = whole.nsecsElapsed() / 1e6;

    const QString pdf = folder.path() + QStringLiteral("/paper_papsup.pdf");
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    pdftotext.waitForFinished(300000);
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    const int pages = text.count(QLatin1Char('\f'));
    std::printf("print-ready PDF of a %d kB CIF: %.0f ms in all, builder %.0f ms, %d pages, %lld bytes\n",
                int(preprintCif::benchCif().size() / 1024), wholeMs, builderMs, pages, QFileInfo(pdf).size());

    BenchReport report;
    QStringList missing;
    for (const char *expected : {"Three structures", "The abstract.", "A test compound (s3)"}) {
        if (!text.contains(QLatin1String(expected)))
            missing << QLatin1String(expected);
    }
    report.check(QStringLiteral("the PDF reads back its title, abstract and last data block"),
                 missing.isEmpty() && pages > 0,
                 missing.isEmpty() ? QStringLiteral("%1 pages").arg(pages)
                                   : QStringLiteral("missing: ") + missing.join(QStringLiteral(", ")));
    report.atMost(QStringLiteral("print-ready PDF, whole process"), wholeMs, 6500, "ms");
    if (pages > 0)
        report.atMost(QStringLiteral("print-ready PDF, whole process a page"), wholeMs / pages, 22, "ms");
    return report.exitCode();
}
