// Print benchmark: paginates a paper of about ten pages (the fixture paper
// with its sections and table twice) in one column and exports it to PDF
// through the print preview, as the batch PDF mode does. Prints the median
// time (target: under 2 s) and the number of pages.
//
//   bench_printpdf          timing only
//   bench_printpdf FOLDER   also leaves the PDFs (one and two columns) in FOLDER

#include "benchtiming.h"
#include "print/trovhtmx.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QFile fixture(QStringLiteral(KESTROW_SOURCE_DIR "/tests/fixtures/print/paper.htm"));
    if (!fixture.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(fixture.fileName()));
        return 1;
    }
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
    if (!ok) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(dialog.error()));
        return 1;
    }
    QFile pdf(folder + QStringLiteral("/paper_papsup.pdf"));
    pdf.open(QIODevice::ReadOnly);
    const QByteArray bytes = pdf.readAll();
    const int pages = bytes.count("/Type /Page") - bytes.count("/Type /Pages");
    // The paper is the fixture's twice over: about ten pages, never one.
    const bool met = ms < 2000 && pages >= 8;
    std::printf("paginate and export a %d-page paper to PDF: %.0f ms (target 2000 ms, about ten pages: %s)\n", pages,
                ms, met ? "met" : "MISSED");
    return met ? 0 : 1;
}
