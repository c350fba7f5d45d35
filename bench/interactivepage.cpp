// bench_interactivepage: the interactive preprint page with its two print
// pages, and a filled paper template, of a three-block CIF of about 1 MB.
//
//   bench_interactivepage          timing only
//   bench_interactivepage FOLDER   also leaves the pages built in FOLDER, so
//                                  that a change meant only to be faster
//                                  can be shown to build the same pages
//
// Builds the pages of the CIF of preprintcif.h in the preview modes "guiC"
// and "guiCE" and fills the program's paper template, five times each; the
// medians are printed. Target: each under 2 s.

#include "benchtiming.h"
#include "preprintcif.h"

#include "preprint/cifpreprintsc.h"

#include <QApplication>
#include <QFile>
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
    const QString keep = argc > 1 ? QString::fromLocal8Bit(argv[1]) + QLatin1Char('/') : QString();
    const auto leave = [&](const QString &name, const QString &text) {
        QFile file(keep + name);
        if (!keep.isEmpty() && file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    };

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
        for (int k = 0; k < pages.size(); ++k)
            leave(QStringLiteral("%1-%2.htm").arg(QLatin1String(mode)).arg(k), pages.at(k));
    }
    QString page;
    const double ms = medianMilliseconds(5, [&]() {
        page = layer.getPreprintHtmlTemplate(QString(), output, QStringLiteral("kestrowtemplate.html"), nullptr);
    });
    report("kestrowtemplate.html", ms, int(page.size()));
    leave(QStringLiteral("template.htm"), page);
    return met ? 0 : 1;
}
