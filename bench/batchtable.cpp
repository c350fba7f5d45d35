// bench_batchtable: batch jobs of the table helper and the journal's
// preprint as whole processes.
//
//   bench_batchtable
//
// It writes a CIF of about 1 MB with three structure blocks (the
// single-crystal fixture of the tests, each block with atom-site and bond
// loops until the file has its size), then runs "kestrow -htmbo" on a fresh
// copy of it with an RTF file named, as the table helper does, and takes
// the best of three runs. Target: under 0.6 s. The table must compare the
// three structures, each with its cell lengths in its column, in the page
// and in the RTF file, and the CIF must keep every block and row.
//
// Then it runs "kestrow -htmx" on the sample paper followed by 10 000 and
// by 20 000 blocks of two lines each, in turn, best of three each. Targets:
// the CIF of 20 000 blocks in at most 2.5 times the time of 10 000 (a job
// that grows with the square of the blocks takes four times), and each
// under its ceiling, 8 s and 17 s (a run past it is stopped): about 1.5
// times a quiet machine's, and far below the minutes a job quadratic in
// the blocks takes. The two pages must be the same paper of the sample,
// and both CIFs be left as they were.

#include "benchreport.h"
#include "exptlloops.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace
{

const double targetSeconds = 0.6;
// The -htmx runs of many blocks: the most the larger may take beside the
// smaller, and the ceilings of each.
const double blocksRatio = 2.5;
const double tenThousandSeconds = 8.0;
const double twentyThousandSeconds = 17.0;

QString block(int index, int loops)
{
    QFile file(QStringLiteral(KESTROW_SOURCE_DIR "/tests/fixtures/paper/exptl-single.cif"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    text.replace("data_single", QStringLiteral("data_s%1").arg(index));
    for (int i = 0; i < loops; ++i)
        text += QLatin1Char('\n') + structureLoops();
    return text + "\n";
}

// The sample paper followed by the given number of two-line blocks.
QByteArray sampleWithBlocks(int blocks)
{
    QFile file(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (!text.endsWith('\n'))
        text += '\n';
    for (int k = 1; k <= blocks; ++k)
        text += "data_b" + QByteArray::number(k) + "\n_cell_length_a 5." + QByteArray::number(k) + "\n";
    return text;
}

struct JobRun
{
    double seconds = 0;
    QByteArray page; // the standard output
    QByteArray cif;  // the CIF as the job left it
    QString failure; // empty when the job ran to its end with status 0
    bool stopped = false; // at its limit, before its end
};

// One run of kestrow with the arguments on a fresh copy of the CIF, written
// as name in the folder; stopped after limit seconds.
JobRun runJob(const QTemporaryDir &folder, const QString &name, const QByteArray &cif, const QStringList &arguments,
              double limit)
{
    JobRun run;
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(cif) != cif.size()) {
        run.failure = QStringLiteral("the CIF could not be written");
        return run;
    }
    file.close();
    QProcess kestrow;
    kestrow.setWorkingDirectory(folder.path());
    QElapsedTimer timer;
    timer.start();
    kestrow.start(QCoreApplication::applicationDirPath() + QLatin1String("/kestrow"), arguments);
    if (!kestrow.waitForFinished(int(limit * 1000))) {
        kestrow.kill();
        kestrow.waitForFinished(-1);
        run.failure = QStringLiteral("stopped after %1 s").arg(limit);
        run.stopped = true;
    } else if (kestrow.exitStatus() != QProcess::NormalExit || kestrow.exitCode() != 0) {
        run.failure = QStringLiteral("status %1: %2")
                          .arg(kestrow.exitCode())
                          .arg(QString::fromLocal8Bit(kestrow.readAllStandardError()).trimmed());
    }
    run.seconds = timer.elapsed() / 1000.0;
    run.page = kestrow.readAllStandardOutput();
    QFile after(folder.filePath(name));
    run.cif = after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray();
    return run;
}

void tableJob(BenchReport &report)
{
    const int loopBytes = structureLoops().toUtf8().size();
    const int loops = qMax(1, (1000 * 1000 / 3) / qMax(1, loopBytes));
    QString text;
    for (int i = 1; i <= 3; ++i)
        text += block(i, loops);
    const QByteArray cif = text.toUtf8();
    // The last atom site of every copy of the loops.
    const QByteArray lastSite = "\nC300 C 0.1300(2)";

    QTemporaryDir folder;
    double best = 1e9;
    JobRun run;
    for (int round = 0; round < 3 && run.failure.isEmpty(); ++round) {
        run = runJob(folder, QStringLiteral("t.cif"), cif,
                     {QStringLiteral("-htmbo"), QStringLiteral("t.cif"), QStringLiteral("-output"),
                      QStringLiteral("exptl.rtf")},
                     120);
        best = qMin(best, run.seconds);
    }
    if (!report.check(QStringLiteral("kestrow -htmbo ran"), run.failure.isEmpty(),
                      run.failure.isEmpty() ? QStringLiteral("three runs") : run.failure))
        return;

    QStringList cells;
    for (int i = 1; i <= 3; ++i)
        cells << QStringLiteral("title=\"s%1 _cell_length_a\">7.123 (2)</a>").arg(i);
    report.holds(QStringLiteral("the table compares the three structures, each cell length in its column"),
                 QString::fromUtf8(run.page), QStringList{QStringLiteral("<!-- structurecount:3 -->")} + cells);
    QFile rtf(folder.filePath(QStringLiteral("exptl.rtf")));
    const QByteArray rtfText = rtf.open(QIODevice::ReadOnly) ? rtf.readAll() : QByteArray();
    const int rtfCells = rtfText.count("\\fs20 7.123 (2), 9.456 (3), 12.789 (4)\\cell");
    report.check(QStringLiteral("the RTF file holds the cell lengths of the three structures"), rtfCells == 3,
                 QStringLiteral("%1 of 3 columns, %2 bytes").arg(rtfCells).arg(rtfText.size()));
    const QByteArray &kept = run.cif;
    report.check(QStringLiteral("the CIF keeps every block and atom site"),
                 kept.count("\ndata_s") + kept.startsWith("data_s") == 3 && kept.count(lastSite) == 3 * loops,
                 QStringLiteral("%1 bytes of %2").arg(kept.size()).arg(cif.size()));
    report.atMost(
        QStringLiteral("kestrow -htmbo, %1 MB CIF of three blocks (best of 3)").arg(cif.size() / 1e6, 0, 'f', 2),
        best * 1000, targetSeconds * 1000, "ms");
}

void preprintOfManyBlocks(BenchReport &report)
{
    const struct {
        int blocks;
        double limit;
    } sizes[] = {{10000, tenThousandSeconds}, {20000, twentyThousandSeconds}};
    QTemporaryDir folder;
    QByteArray cifs[2];
    JobRun best[2];
    for (int k = 0; k < 2; ++k)
        cifs[k] = sampleWithBlocks(sizes[k].blocks);
    // In turn, so that a busy moment of the machine falls on both sizes.
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 2; ++k) {
            if (round > 0 && !best[k].failure.isEmpty())
                continue;
            const QString name = QStringLiteral("many%1.cif").arg(sizes[k].blocks);
            JobRun run = runJob(folder, name, cifs[k], {QStringLiteral("-htmx"), name}, sizes[k].limit);
            if (round == 0 || !run.failure.isEmpty() || run.seconds < best[k].seconds)
                best[k] = run;
        }
    }
    for (int k = 0; k < 2; ++k) {
        const QString what = QStringLiteral("kestrow -htmx, the sample and %1 blocks").arg(sizes[k].blocks);
        // Stopped at its ceiling, the job missed it.
        if (best[k].stopped) {
            report.stopped(what + QStringLiteral(" (best of 3)"), sizes[k].limit * 1000, "ms");
            continue;
        }
        if (!report.check(what + QStringLiteral(" ran"), best[k].failure.isEmpty(),
                          best[k].failure.isEmpty() ? QStringLiteral("three runs") : best[k].failure))
            continue;
        report.holds(what + QStringLiteral(": the sample's paper"), QString::fromUtf8(best[k].page),
                     {QStringLiteral("7.1234 (3), 11.0452 (5), 14.6671 (6)"), QStringLiteral("<!-- ENDOFBODY -->")});
        report.check(what + QStringLiteral(": the CIF as it was"), best[k].cif == cifs[k],
                     QStringLiteral("%1 bytes of %2").arg(best[k].cif.size()).arg(cifs[k].size()));
        report.atMost(what + QStringLiteral(" (best of 3)"), best[k].seconds * 1000, sizes[k].limit * 1000, "ms");
    }
    if (best[0].failure.isEmpty() && best[1].failure.isEmpty()) {
        report.check(QStringLiteral("kestrow -htmx: the same page for 10 000 and 20 000 blocks"),
                     best[0].page == best[1].page);
        report.atMost(QStringLiteral("kestrow -htmx, 20 000 blocks beside 10 000"), best[1].seconds / best[0].seconds,
                      blocksRatio, "times");
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchReport report;
    tableJob(report);
    preprintOfManyBlocks(report);
    return report.exitCode();
}
