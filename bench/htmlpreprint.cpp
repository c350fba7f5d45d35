// bench_htmlpreprint: the static HTML preprint of a three-block CIF of about
// 1 MB, and its RTF.
//
//   bench_htmlpreprint
//
// Builds the page of the CIF of preprintcif.h in the full form (journal
// formatting of a CIF not yet in journal form) and in the production form,
// five times each, and converts the page to RTF; the medians are printed.
// Target: the page under 1 s.

#include "benchtiming.h"
#include "preprintcif.h"

#include "preprint/cifpreprints.h"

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
    cifPreprints layer(&owner);
    layer.setTextEdit(&document);
    layer.datablocks = layer.getDatablocks();
    const QString output = folder.path() + QStringLiteral("/paper.htm");

    bool met = true;
    QString page;
    for (const char *mode : {"Vexa", "C-"}) {
        const double ms = medianMilliseconds(5, [&]() {
            page = layer.getZunaCPreprintHtml(QLatin1String(mode), output, QString());
        });
        const bool ok = ms < 1000 && page.size() > 0;
        met = met && ok;
        std::printf("HTML preprint, mode %-4s %8.1f ms, %8d characters (target under 1000 ms: %s)\n", mode, ms,
                    int(page.size()), ok ? "met" : "MISSED");
    }
    QString rtf;
    const double ms = medianMilliseconds(5, [&]() { rtf = cifPreprints::htmToRtf(page, QString()); });
    std::printf("its RTF                 %8.1f ms, %8d characters\n", ms, int(rtf.size()));
    return met ? 0 : 1;
}
