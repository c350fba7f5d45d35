// bench_acceptedpdf: the accepted-article PDF ("kestrow -acceptedpdf") as a
// whole process with every program it starts, of four CIFs: the three-block
// CIF of about 1 MB that the preprint benchmarks use, a one-block CIF of
// 1 MB whose size is long bond and angle loops, one of 1 MB of atom sites,
// and one of 2 MB of bonds and angles.
//
//   bench_acceptedpdf [KESTROW]
//
// Prints, for each CIF, the median of three runs of the whole process, the
// time a page of the PDF and the peak memory (the largest resident size of
// kestrow and of the programs it ran). With KESTROW, another build of the
// program (an earlier one, say) runs round after round beside ours and its
// figures are printed too, for comparison only. Targets, for ours: the
// bond and angle CIF of 1 MB under 7 s, every PDF under 26 ms a page, the
// three-block CIF under 12 s, and under 550 MB for the CIF of 2 MB. Each
// PDF must read back, through pdftotext, its title, its abstract and the
// last row of its longest table.

#include "benchfiles.h"
#include "benchprocess.h"
#include "benchreport.h"
#include "preprintcif.h"
#include "printcif.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>

namespace
{

const int rounds = 3;

struct Case {
    const char *name;
    QByteArray cif;
    QStringList expected; // what the PDF's text must hold
    double seconds;       // target, or 0 for none
    double megabytes;     // target, or 0 for none
};

// A folder with the CIF and the production office's note of journal,
// accepted date and DOI, which the accepted-article job reads beside it.
bool paperFolder(const QString &folder, const QByteArray &cif)
{
    return QDir().mkpath(folder) && benchFiles::write(folder + QStringLiteral("/ab1234.cif"), cif) &&
           benchFiles::write(folder + QStringLiteral("/.production_info"),
                             "a:b:2016-03-05:E12:x:y:10.1107/S1600536816001234");
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--measure") == 0)
        return benchProcess::measure(argv + 2);
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    const QString ours = QCoreApplication::applicationDirPath() + QStringLiteral("/kestrow");
    const QStringList builds = argc > 1 ? QStringList{ours, QString::fromLocal8Bit(argv[1])} : QStringList{ours};
    const QStringList three{QStringLiteral("Three structures"), QStringLiteral("The abstract."),
                            QStringLiteral("A test compound (s3)")};
    const QStringList paper{QLatin1String(printCif::title), QLatin1String(printCif::abstract)};
    const QList<Case> cases{
        {"three-block CIF of 1.0 MB", preprintCif::benchCif(), three, 12, 0},
        {"bond and angle CIF of 1.0 MB", printCif::bondAngleCif(1000000),
         paper + QStringList{QLatin1String(printCif::lastBond), QLatin1String(printCif::lastAngle)}, 7, 0},
        {"atom-site CIF of 1.0 MB", printCif::atomSiteCif(1000000), paper + QStringList{QLatin1String(printCif::lastSite)},
         0, 0},
        {"bond and angle CIF of 2.0 MB", printCif::bondAngleCif(2000000),
         paper + QStringList{QLatin1String(printCif::lastBond), QLatin1String(printCif::lastAngle)}, 0, 550},
    };

    BenchReport report;
    for (int c = 0; c < cases.size(); ++c) {
        const Case &test = cases.at(c);
        QList<benchProcess::Program> programs;
        QStringList folders;
        for (int k = 0; k < builds.size(); ++k) {
            // Each build works in a folder of its own, with settings of its own.
            const QString folder = scratch.filePath(QStringLiteral("case%1/run%2").arg(c).arg(k));
            if (!paperFolder(folder + QStringLiteral("/paper"), test.cif)) {
                report.check(QStringLiteral("the CIF is written under %1").arg(folder), false);
                return report.exitCode();
            }
            benchProcess::Program program{k == 0 ? "kestrow" : "kestrow (compared)",
                                          {builds.at(k), QStringLiteral("-acceptedpdf"),
                                           folder + QStringLiteral("/paper/ab1234.cif")},
                                          benchProcess::withOwnUserFolder(folder)};
            program.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            programs << program;
            folders << folder + QStringLiteral("/paper");
        }
        // Round after round, so that a busy moment of the machine falls on
        // every build.
        QVector<QVector<double>> seconds(programs.size());
        QVector<double> peak(programs.size(), 0);
        QVector<int> status(programs.size(), 0);
        for (int round = 0; round < rounds; ++round) {
            for (int k = 0; k < programs.size(); ++k) {
                benchProcess::ProcessRun run;
                if (!benchProcess::timedProcess(programs.at(k).command, programs.at(k).environment, &run))
                    continue;
                seconds[k] << run.seconds;
                peak[k] = qMax(peak.at(k), run.peakMegabytes);
                status[k] = qMax(status.at(k), run.exitStatus);
            }
        }
        for (int k = 0; k < programs.size(); ++k) {
            const QString label = QStringLiteral("%1, %2").arg(QLatin1String(test.name), QLatin1String(programs.at(k).label));
            const QString pdf = folders.at(k) + QStringLiteral("/ab1234a.pdf");
            const QString text = benchFiles::pdfText(pdf);
            const int pages = text.count(QLatin1Char('\f'));
            const double time = median(seconds.at(k));
            std::printf("%s: median of %d runs %.1f s, %d pages, %.1f ms a page, peak memory %.0f MB, exit status %d\n",
                        qPrintable(label), int(seconds.at(k).size()), time, pages, pages ? time * 1000 / pages : 0.0,
                        peak.at(k), status.at(k));
            std::fflush(stdout);
            if (k > 0)
                continue;
            if (!report.check(label + QStringLiteral(" ran"), seconds.at(k).size() == rounds && status.at(k) == 0,
                              QStringLiteral("%1 of %2 runs, exit status %3")
                                  .arg(seconds.at(k).size()).arg(rounds).arg(status.at(k))))
                continue;
            QStringList missing;
            for (const QString &expected : test.expected) {
                if (!text.contains(expected))
                    missing << expected;
            }
            report.check(label + QStringLiteral(": the PDF reads back its title, abstract and last rows"),
                         missing.isEmpty() && pages > 0,
                         missing.isEmpty() ? QStringLiteral("%1 pages").arg(pages)
                                           : QStringLiteral("missing: ") + missing.join(QStringLiteral(", ")));
            if (test.seconds > 0)
                report.atMost(label + QStringLiteral(", whole process"), time, test.seconds, "s");
            if (pages > 0)
                report.atMost(label + QStringLiteral(", a page"), time * 1000 / pages, 26, "ms");
            if (test.megabytes > 0)
                report.atMost(label + QStringLiteral(", peak memory"), peak.at(k), test.megabytes, "MB");
        }
    }
    return report.exitCode();
}
