// bench_printready: the print-ready PDF of a three-block CIF of about 1 MB,
// as the accepted-article action makes it: the static HTML preprint, then
// the print-ready builder's paper with its supporting information.
//
//   bench_printready
//
// Prints the time of the whole process up to the written PDF, and of the
// builder alone. Target: the whole process under 3 s.

#include "preprintcif.h"

#include "preprint/cifpreprints.h"
#include "print/trovhtm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWidget>

#include <cstdio>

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
    const QFileInfo pdf(folder.path() + QStringLiteral("/paper_papsup.pdf"));
    const bool ok = wholeMs < 3000 && pdf.size() > 0;
    std::printf("print-ready PDF of a %d kB CIF: %8.1f ms in all, builder %8.1f ms, %lld bytes (target under 3000 ms: %s)\n",
                int(preprintCif::benchCif().size() / 1024), wholeMs, builderMs, pdf.size(), ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}
