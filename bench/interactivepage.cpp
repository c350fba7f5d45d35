// bench_interactivepage: the interactive preprint page with its two print
// pages, and a filled paper template, of a three-block CIF of about 1 MB.
//
//   bench_interactivepage
//
// Builds the pages of the CIF of preprintcif.h in the preview modes "guiC"
// and "guiCE" and fills the program's paper template, five times each; the
// medians are printed. Target: each under 2 s.

#include "benchtiming.h"
#include "preprintcif.h"

#include "preprint/cifpreprintsc.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QWidget owner;
    QTextDocument document;
    document.setPlainText(QString::fromUtf8(preprintCif::benchCif()));
    cifPreprintsC layer(&owner);
    layer.setTextEdit(&document);
    layer.datablocks = layer.getDatablocks();
    layer.appDir = QCoreApplication::applicationDirPath() + QStringLiteral("/");
    const QString output = folder.path() + QStringLiteral("/paper.htm");

    bool met = true;
    auto report = [&](const char *what, double ms, int size) {
        const bool ok = ms < 2000 && size > 0;
        met = met && ok;
        std::printf("%-28s %8.1f ms, %8d characters (target under 2000 ms: %s)\n", what, ms, size, ok ? "met" : "MISSED");
    };
    for (const char *mode : {"guiC", "guiCE"}) {
        QStringList pages;
        const double ms = medianMilliseconds(5, [&]() {
            pages = layer.getPreprintHtmlC(QLatin1String(mode), output, QString(), nullptr);
        });
        report(mode, ms, int(pages.join(QString()).size()));
    }
    QString page;
    const double ms = medianMilliseconds(5, [&]() {
        page = layer.getPreprintHtmlTemplate(QString(), output, QStringLiteral("kestrowtemplate.html"), nullptr);
    });
    report("kestrowtemplate.html", ms, int(page.size()));
    return met ? 0 : 1;
}
