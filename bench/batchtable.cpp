// bench_batchtable: the table helper's comparison-table job as a whole
// process.
//
//   bench_batchtable
//
// It writes a CIF of about 1 MB with three structure blocks (the
// single-crystal fixture of the tests, each block with atom-site and bond
// loops until the file has its size), then runs "kestrow -htmbo" on a fresh
// copy of it with an RTF file named, as the table helper does, and takes
// the best of three runs. Target: under 2 s. The table must compare the
// three structures, each with its cell lengths in its column, in the page
// and in the RTF file, and the CIF must keep every block and row.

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

const double targetSeconds = 2.0;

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchReport report;
    const int loopBytes = structureLoops().toUtf8().size();
    const int loops = qMax(1, (1000 * 1000 / 3) / qMax(1, loopBytes));
    QString text;
    for (int i = 1; i <= 3; ++i)
        text += block(i, loops);
    const QByteArray cif = text.toUtf8();
    // The last atom site of every copy of the loops.
    const QByteArray lastSite = "\nC300 C 0.1300(2)";

    QTemporaryDir folder;
    const QString program = QCoreApplication::applicationDirPath() + QLatin1String("/kestrow");
    double best = 1e9;
    QByteArray page;
    QString failure;
    for (int round = 0; round < 3 && failure.isEmpty(); ++round) {
        QFile file(folder.filePath(QStringLiteral("t.cif")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(cif) != cif.size()) {
            failure = QStringLiteral("the CIF could not be written");
            break;
        }
        file.close();
        QProcess kestrow;
        kestrow.setWorkingDirectory(folder.path());
        QElapsedTimer timer;
        timer.start();
        kestrow.start(program, {QStringLiteral("-htmbo"), QStringLiteral("t.cif"), QStringLiteral("-output"),
                                QStringLiteral("exptl.rtf")});
        if (!kestrow.waitForFinished(120000) || kestrow.exitStatus() != QProcess::NormalExit || kestrow.exitCode() != 0)
            failure = QStringLiteral("status %1: %2")
                          .arg(kestrow.exitCode())
                          .arg(QString::fromLocal8Bit(kestrow.readAllStandardError()).trimmed());
        best = qMin(best, timer.elapsed() / 1000.0);
        page = kestrow.readAllStandardOutput();
    }
    if (!report.check(QStringLiteral("kestrow -htmbo ran"), failure.isEmpty(),
                      failure.isEmpty() ? QStringLiteral("three runs") : failure))
        return report.exitCode();

    QStringList cells;
    for (int i = 1; i <= 3; ++i)
        cells << QStringLiteral("title=\"s%1 _cell_length_a\">7.123 (2)</a>").arg(i);
    report.holds(QStringLiteral("the table compares the three structures, each cell length in its column"),
                 QString::fromUtf8(page), QStringList{QStringLiteral("<!-- structurecount:3 -->")} + cells);
    QFile rtf(folder.filePath(QStringLiteral("exptl.rtf")));
    const QByteArray rtfText = rtf.open(QIODevice::ReadOnly) ? rtf.readAll() : QByteArray();
    const int rtfCells = rtfText.count("\\fs20 7.123 (2), 9.456 (3), 12.789 (4)\\cell");
    report.check(QStringLiteral("the RTF file holds the cell lengths of the three structures"), rtfCells == 3,
                 QStringLiteral("%1 of 3 columns, %2 bytes").arg(rtfCells).arg(rtfText.size()));
    QFile after(folder.filePath(QStringLiteral("t.cif")));
    const QByteArray kept = after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray();
    report.check(QStringLiteral("the CIF keeps every block and atom site"),
                 kept.count("\ndata_s") + kept.startsWith("data_s") == 3 && kept.count(lastSite) == 3 * loops,
                 QStringLiteral("%1 bytes of %2").arg(kept.size()).arg(cif.size()));
    report.atMost(
        QStringLiteral("kestrow -htmbo, %1 MB CIF of three blocks (best of 3)").arg(cif.size() / 1e6, 0, 'f', 2),
        best * 1000, targetSeconds * 1000, "ms");
    return report.exitCode();
}
