// bench_exptlcompare: the comparison table of ten structures.
//
//   bench_exptlcompare
//
// It makes ten structure blocks from the single-crystal fixture of the
// tests, each with 300 atom sites and 600 bonds so that every lookup walks a
// block of realistic size, and times the comparison table in the form of the
// editable preprint (mode 0, options page included) and as article markup.
// Target: one table under 0.5 s.

#include "exptlloops.h"
#include "paper/cifzunaexptl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextDocument>
#include <QWidget>

#include <cstdio>

namespace
{

const double targetSeconds = 0.5;

QString block(int index)
{
    QFile file(QStringLiteral(KESTROW_SOURCE_DIR "/tests/fixtures/paper/exptl-single.cif"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    text.replace("data_single", QStringLiteral("data_s%1").arg(index));
    text.replace("_cell_measurement_temperature 150(2)", QStringLiteral("_cell_measurement_temperature %1(2)").arg(100 + index));
    text += QLatin1Char('\n') + structureLoops();
    return text + "\n";
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QString text;
    for (int i = 1; i <= 10; ++i)
        text += block(i);
    QWidget owner;
    QTextDocument document;
    document.setPlainText(text);
    cifZunaExptl exptl(&owner);
    exptl.setTextEdit(&document);
    exptl.datablocks = exptl.getDatablocks();
    if (exptl.datablocks.size() != 10) {
        std::printf("expected ten blocks, found %d\n", int(exptl.datablocks.size()));
        return 1;
    }

    bool ok = true;
    for (int mode : {0, 3}) {
        QElapsedTimer timer;
        timer.start();
        const QString table = exptl.getDataCompareTable(mode, {}, QString(), {}, 0, -1);
        const double seconds = timer.nsecsElapsed() / 1e9;
        const bool met = seconds < targetSeconds && !table.contains(QLatin1String("ERROR"));
        ok = ok && met;
        std::printf("comparison table of ten structures, mode %d: %6.3f s, %d characters (target 0.5 s: %s)\n", mode,
                    seconds, int(table.size()), met ? "met" : "MISSED");
    }
    return ok ? 0 : 1;
}
