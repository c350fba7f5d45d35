// Print benchmark: paginates a paper of about ten pages (the fixture paper
// with its sections and table twice) in one column and exports it to PDF
// through the print preview, as the batch PDF mode does. Prints the median
// time (target: under 120 ms) and the number of pages. The PDF, and the one of
// the same paper in two columns, must read back through pdftotext the
// title, the authors, the last row of both copies of the table and the last
// reference.
//
//   bench_printpdf          timing only
//   bench_printpdf FOLDER   also leaves the PDFs (one and two columns) in FOLDER

#include "benchreport.h"
#include "benchtiming.h"
#include "print/trovhtmx.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace
{

// The text of a PDF as pdftotext reads it, white space made single blanks,
// and its pages; no pages when it cannot be read.
QString pdfText(const QString &path, int *pages)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(120000) || pdftotext.exitCode() != 0) {
        *pages = 0;
        return QString();
    }
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    *pages = text.count(QLatin1Char('\f'));
    return text.simplified();
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchReport report;
    QFile fixture(QStringLiteral(KESTROW_SOURCE_DIR "/tests/fixtures/print/paper.htm"));
    if (!report.check(QStringLiteral("the fixture paper read"), fixture.open(QIODevice::ReadOnly), fixture.fileName()))
        return report.exitCode();
    QString paper = QString::fromUtf8(fixture.readAll());
    // The sections and the table once more, without a second set of markers.
    const int from = paper.indexOf(QLatin1String("<p class=\"heading2\">1."));
    const int to = paper.indexOf(QLatin1String("<p class=\"heading2\">References"));
    paper.insert(to, paper.mid(from, to - from));
    QTemporaryDir scratch;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : scratch.path();

    trovHtmX dialog({paper}, QStringLiteral("Kestrow"), QString());
    QList<int> flags{1};
    bool ok = true;
    const double ms = medianMilliseconds(5, [&] {
        ok = dialog.exportPdfFile(folder + QStringLiteral("/paper"), flags, QStringList()) && ok;
    });
    dialog.layoutColumns = 2;
    ok = dialog.exportPdfFile(folder + QStringLiteral("/paper2col"), flags, QStringList()) && ok;
    report.check(QStringLiteral("both exports written"), ok,
                 ok ? QStringLiteral("one and two columns") : dialog.error());

    const QStringList expected{QStringLiteral("A hydrogen-bonded salt of a small organic cation"),
                               QStringLiteral("Ann Author and Bert Writer"), QStringLiteral("row-90"),
                               QStringLiteral("Writer, B. (2019)")};
    int pages = 0;
    const QString one = pdfText(folder + QStringLiteral("/paper_papsup.pdf"), &pages);
    report.holds(QStringLiteral("the PDF reads back its title, authors, table and references"), one, expected);
    report.check(QStringLiteral("both copies of the table printed to their last row"),
                 one.count(QLatin1String("row-90")) == 2,
                 QStringLiteral("%1 last rows").arg(one.count(QLatin1String("row-90"))));
    // The paper is the fixture's twice over: about ten pages, never one.
    report.check(QStringLiteral("about ten pages"), pages >= 8 && pages <= 14, QStringLiteral("%1 pages").arg(pages));
    int twoColumnPages = 0;
    const QString two = pdfText(folder + QStringLiteral("/paper2col_papsup.pdf"), &twoColumnPages);
    report.holds(QStringLiteral("the two-column PDF reads back its title, authors, table and references"), two,
                 expected);
    report.check(QStringLiteral("two columns take fewer pages"), twoColumnPages > 0 && twoColumnPages < pages,
                 QStringLiteral("%1 pages").arg(twoColumnPages));
    report.atMost(QStringLiteral("paginate and export a %1-page paper to PDF (median of 5)").arg(pages), ms, 120,
                  "ms");
    return report.exitCode();
}
