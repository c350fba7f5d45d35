// bench_exptl: the experimental tables of a three-block CIF.
//
//   bench_exptl
//
// It reads the three small experimental fixtures of the tests (a single
// crystal, a powder and a modulated structure), gives each block 300 atom
// sites and 600 bonds so that every lookup walks a block of realistic size,
// puts the three blocks into the CIF pane's document and times the crystal
// data, data collection and refinement parts of every block, as the preprint
// builds them. Target: all three blocks under 0.3 s (no equations: none of
// the blocks is a composite structure). The comparison form ("B") is timed
// as well, for information.

#include "common/cifblock.h"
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

const double targetSeconds = 0.3;

QString fixture(const QString &name)
{
    QFile file(QStringLiteral(KESTROW_SOURCE_DIR "/tests/fixtures/paper/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

double timeTables(cifZunaExptl *exptl, const QString &code, int *characters)
{
    QElapsedTimer timer;
    timer.start();
    *characters = 0;
    for (int i = 0; i < exptl->datablocks.size(); ++i) {
        const Cifblock block = exptl->datablocks.at(i);
        *characters += exptl->getCrystalData(block, code).size();
        *characters += exptl->getCollectionData(exptl->datablocks.at(i), code).size();
        *characters += exptl->getRefinementData(exptl->datablocks.at(i), code).size();
    }
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QString text;
    for (const char *name : {"exptl-single.cif", "exptl-powder.cif", "exptl-modulated.cif"}) {
        const QString block = fixture(QLatin1String(name));
        if (block.isEmpty()) {
            std::printf("missing fixture %s\n", name);
            return 1;
        }
        text += block + structureLoops() + "\n";
    }
    QWidget owner;
    QTextDocument document;
    document.setPlainText(text);
    cifZunaExptl exptl(&owner);
    exptl.setTextEdit(&document);
    exptl.datablocks = exptl.getDatablocks();
    if (exptl.datablocks.size() != 3) {
        std::printf("expected three blocks, found %d\n", int(exptl.datablocks.size()));
        return 1;
    }

    bool ok = true;
    for (const char *code : {"C", "C+", "B"}) {
        int characters = 0;
        const double seconds = timeTables(&exptl, QLatin1String(code), &characters);
        const bool timed = QLatin1String(code) != QLatin1String("B");
        const bool met = seconds < targetSeconds && characters > 0;
        if (timed)
            ok = ok && met;
        std::printf("experimental tables of three blocks, code %-2s: %6.3f s, %d characters (%s)\n", code, seconds,
                    characters, timed ? (met ? "target 0.3 s: met" : "target 0.3 s: MISSED") : "for information");
    }
    return ok ? 0 : 1;
}
