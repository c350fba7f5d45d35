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
// medians are printed. Target: each under 2.4 s. Each must hold the paper's
// title, the first structure's cell length in the form of its mode, and the
// first bond with the anchor that ties it to its script record.

#include "benchreport.h"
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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

    BenchReport report;
    const QString bond = QStringLiteral("<a name=\"0_bonds_0 O1_1_555 C2_1_555\">1.390 (2)</a>");
    const QStringList common{QStringLiteral("Three structures"), QStringLiteral("The abstract."), bond};
    const QList<QPair<const char *, QStringList>> modes{
        {"guiC", {QStringLiteral("<i>a</i> = 7.1234 (3) &#197;")}},
        {"guiCE",
         {QStringLiteral("<a href=\"s1 _cell_length_a\">7.1234 (3)</a>"),
          QStringLiteral(
              ">(s1)</td><td style=\"vertical-align:top;\">(s2)</td><td style=\"vertical-align:top;\">(s3)</td>")}}};
    for (const auto &mode : modes) {
        QStringList pages;
        const double ms = medianMilliseconds(
            5, [&]() { pages = layer.getPreprintHtmlC(QLatin1String(mode.first), output, QString(), nullptr); });
        const QString all = pages.join(QString());
        report.check(QStringLiteral("%1: the preview page and its two print pages").arg(mode.first), pages.size() == 3,
                     QStringLiteral("%1 pages").arg(pages.size()));
        report.holds(
            QStringLiteral("%1: the pages hold the title, the cell length and the anchored bond").arg(mode.first), all,
            common + mode.second);
        report.atMost(QStringLiteral("%1, %2 characters (median of 5)").arg(mode.first).arg(all.size()), ms, 2400,
                      "ms");
        for (int k = 0; k < pages.size(); ++k)
            leave(QStringLiteral("%1-%2.htm").arg(QLatin1String(mode.first)).arg(k), pages.at(k));
    }
    QString page;
    const double ms = medianMilliseconds(5, [&]() {
        page = layer.getPreprintHtmlTemplate(QString(), output, QStringLiteral("kestrowtemplate.html"), nullptr);
    });
    report.holds(
        QStringLiteral("kestrowtemplate.html: the page holds the title, the cell length and the anchored bond"), page,
        {QStringLiteral("<h1 class=\"title\">Three structures</h1>"), QStringLiteral("The abstract."),
         QStringLiteral("name=\"s1 _cell_length_a\">7.1234 (3)</a>"), bond});
    report.atMost(QStringLiteral("kestrowtemplate.html, %1 characters (median of 5)").arg(page.size()), ms, 2400, "ms");
    leave(QStringLiteral("template.htm"), page);
    return report.exitCode();
}
