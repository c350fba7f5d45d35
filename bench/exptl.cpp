// bench_exptl: the experimental tables of a three-block CIF.
//
//   bench_exptl
//
// It reads the three small experimental fixtures of the tests (a single
// crystal, a powder and a modulated structure), gives each block 300 atom
// sites and 600 bonds so that every lookup walks a block of realistic size,
// puts the three blocks into the CIF pane's document and times the crystal
// data, data collection and refinement parts of every block, as the preprint
// builds them, in the codes "C" and "C+". Target: all three blocks under
// 20 ms (no equations: none of the blocks is a composite structure). Each
// part of each block must show known values of its block in its table.

#include "benchreport.h"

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

const double targetSeconds = 0.02;

QString fixture(const QString &name)
{
    QFile file(QStringLiteral(KESTROW_SOURCE_DIR "/tests/fixtures/paper/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The three parts of a block's experimental table.
struct Parts {
    QString crystal;
    QString collection;
    QString refinement;
};

double timeTables(cifZunaExptl *exptl, const QString &code, QList<Parts> *tables)
{
    QElapsedTimer timer;
    timer.start();
    tables->clear();
    for (int i = 0; i < exptl->datablocks.size(); ++i) {
        const Cifblock block = exptl->datablocks.at(i);
        Parts parts;
        parts.crystal = exptl->getCrystalData(block, code);
        parts.collection = exptl->getCollectionData(exptl->datablocks.at(i), code);
        parts.refinement = exptl->getRefinementData(exptl->datablocks.at(i), code);
        tables->append(parts);
    }
    return timer.nsecsElapsed() / 1e9;
}

// Values of the fixtures as each part shows them, linked to their item.
const QList<QPair<const char *, Parts>> knownValues{
    {"single",
     {"<i>a</i> = <A href=\"single _cell_length_a\">7.123 (2)</A> &#197;",
      "<A href=\"single _reflns_number_total\">1934</A> independent reflections",
      ")] = <A href=\"single _refine_ls_R_factor_gt\">0.041</A>"}},
    {"powder",
     {"<i>a</i> = <A href=\"powder _cell_length_a\">4.9896 (2)</A> &#197;",
      "Specimen mounting: ", "<i>R</i><sub>p</sub> = <A href=\"powder _pd_proc_ls_prof_R_factor\">0.061</A>"}},
    {"modulated",
     {"<A href=\"modulated _chemical_formula_sum\">Na<sub>2</sub>CO<sub>3</sub></A>",
      "<i>R</i><sub>int</sub> = <A href=\"modulated _diffrn_reflns_av_R_equivalents\">0.036</A>",
      ")] = <A href=\"modulated _refine_ls_R_factor_gt\">0.039</A>"}}};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchReport report;
    QString text;
    QStringList missing;
    for (const char *name : {"exptl-single.cif", "exptl-powder.cif", "exptl-modulated.cif"}) {
        const QString block = fixture(QLatin1String(name));
        if (block.isEmpty())
            missing << QLatin1String(name);
        text += block + structureLoops() + "\n";
    }
    if (!report.check(QStringLiteral("the three fixtures read"), missing.isEmpty(),
                      missing.isEmpty() ? QStringLiteral("all read")
                                        : QStringLiteral("missing: ") + missing.join(", ")))
        return report.exitCode();
    QWidget owner;
    QTextDocument document;
    document.setPlainText(text);
    cifZunaExptl exptl(&owner);
    exptl.setTextEdit(&document);
    exptl.datablocks = exptl.getDatablocks();
    if (!report.check(QStringLiteral("the CIF has its three blocks"), exptl.datablocks.size() == 3,
                      QStringLiteral("%1 blocks").arg(exptl.datablocks.size())))
        return report.exitCode();

    for (const char *code : {"C", "C+"}) {
        QList<Parts> tables;
        const double seconds = timeTables(&exptl, QLatin1String(code), &tables);
        int characters = 0;
        int found = 0;
        QStringList missing;
        for (int i = 0; i < tables.size(); ++i) {
            const Parts &made = tables.at(i);
            const Parts &known = knownValues.at(i).second;
            characters += made.crystal.size() + made.collection.size() + made.refinement.size();
            const QString block = QLatin1String(knownValues.at(i).first);
            for (const auto &part :
                 {qMakePair(QStringLiteral("crystal data"), made.crystal.contains(known.crystal)),
                  qMakePair(QStringLiteral("data collection"), made.collection.contains(known.collection)),
                  qMakePair(QStringLiteral("refinement"), made.refinement.contains(known.refinement))}) {
                found += part.second;
                if (!part.second)
                    missing << block + QLatin1Char(' ') + part.first;
            }
        }
        report.check(QStringLiteral("code %1: each part of each block shows its known value").arg(code),
                     missing.isEmpty() && tables.size() == 3,
                     missing.isEmpty() ? QStringLiteral("%1 of 9").arg(found)
                                       : QStringLiteral("missing in ") + missing.join(QStringLiteral(", ")));
        report.atMost(
            QStringLiteral("experimental tables of three blocks, code %1, %2 characters").arg(code).arg(characters),
            seconds * 1000, targetSeconds * 1000, "ms");
    }
    return report.exitCode();
}
