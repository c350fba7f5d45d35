// bench_mmpreprint: the macromolecular paper of a real 480 kB mmCIF, and
// its entry-form loops.
//
//   bench_mmpreprint [mmCIF]
//
// Builds the page five times and the forty form loops three times (each on
// a fresh copy, since they rewrite the CIF); the medians are printed.
// Targets: the page under 1 s, the form loops under 2 s.

#include "benchtiming.h"

#include "common/cifloop.h"
#include "preprint/cifpreprints.h"

#include <QApplication>
#include <QFile>
#include <QTextDocument>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QStringLiteral(KESTROW_SOURCE_DIR "/../shared/fixtures/mmcif/1YGG.cif");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::printf("no mmCIF at %s\n", qPrintable(path));
        return 1;
    }
    const QString text = QString::fromUtf8(file.readAll());
    QWidget owner;
    QTextDocument document;
    cifPreprints layer(&owner);
    layer.appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const auto load = [&]() {
        document.setPlainText(text);
        layer.setTextEdit(&document);
        layer.datablocks = layer.getDatablocks();
    };
    load();
    QString page;
    const double pageMs = medianMilliseconds(5, [&]() { page = layer.getMMCifPreprint(QStringList()); });
    const bool pageMet = pageMs < 1000 && !page.isEmpty();
    std::printf("paper page   %8.1f ms, %8d characters (target under 1000 ms: %s)\n", pageMs, int(page.size()),
                pageMet ? "met" : "MISSED");
    int loops = 0;
    const double formMs = medianMilliseconds(3, [&]() {
        load();
        loops = layer.getHtmFormLoopData(0).size();
    });
    const bool formMet = formMs < 2000 && loops == 40;
    std::printf("form loops   %8.1f ms, %8d loops (target under 2000 ms: %s)\n", formMs, loops,
                formMet ? "met" : "MISSED");
    return pageMet && formMet ? 0 : 1;
}
