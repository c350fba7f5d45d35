// bench_acceptedpdf: the accepted-article PDF ("kestrow -acceptedpdf") of the
// three-block CIF of about 1 MB that the preprint benchmarks use, as a whole
// process with every program it starts.
//
//   bench_acceptedpdf [KESTROW]
//
// Prints the best of three runs: the time of the whole process and its peak
// memory (the largest resident size of kestrow and of the programs it ran).
// With KESTROW, another build of the program (an earlier one, say) runs
// round after round beside ours and its figures are printed too, for
// comparison only. Targets, for ours: under 12 s and under 300 MB. It
// exits non-zero on a miss, and when the PDF it made does not read back its
// title and abstract through pdftotext.

#include "benchprocess.h"
#include "preprintcif.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace
{

const double targetSeconds = 12.0;
const double targetMegabytes = 300.0;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A folder with the CIF and the production office's note of journal,
// accepted date and DOI, which the accepted-article job reads beside it.
bool paperFolder(const QString &folder)
{
    return QDir().mkpath(folder) && writeFile(folder + QStringLiteral("/ab1234.cif"), preprintCif::benchCif()) &&
           writeFile(folder + QStringLiteral("/.production_info"), "a:b:2016-03-05:E12:x:y:10.1107/S1600536816001234");
}

QString pdfText(const QString &pdf)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(120000))
        return QString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--measure") == 0)
        return benchProcess::measure(argv + 2);
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    const QString ours = QCoreApplication::applicationDirPath() + QStringLiteral("/kestrow");
    QList<benchProcess::Program> programs;
    QStringList folders;
    const QStringList builds = argc > 1 ? QStringList{ours, QString::fromLocal8Bit(argv[1])} : QStringList{ours};
    for (int k = 0; k < builds.size(); ++k) {
        // Each build works in a folder of its own, with settings of its own.
        const QString folder = scratch.filePath(QStringLiteral("run%1").arg(k));
        if (!paperFolder(folder + QStringLiteral("/paper"))) {
            std::fprintf(stderr, "cannot write the CIF under %s\n", qPrintable(folder));
            return 1;
        }
        benchProcess::Program program{k == 0 ? "kestrow" : "kestrow (compared)",
                                      {builds.at(k), QStringLiteral("-acceptedpdf"),
                                       folder + QStringLiteral("/paper/ab1234.cif")},
                                      benchProcess::withOwnUserFolder(folder)};
        program.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        programs << program;
        folders << folder + QStringLiteral("/paper");
    }
    const QVector<benchProcess::ProcessRun> best = benchProcess::bestOfRounds(programs, 3);
    bool ok = true;
    for (int k = 0; k < programs.size(); ++k) {
        const benchProcess::ProcessRun &run = best.at(k);
        if (run.seconds < 0) {
            std::printf("%-18s did not run: %s\n", programs.at(k).label, qPrintable(programs.at(k).command.first()));
            ok = false;
            continue;
        }
        const QString pdf = folders.at(k) + QStringLiteral("/ab1234a.pdf");
        const QString text = pdfText(pdf);
        const bool reads = text.contains(QLatin1String("Three structures")) && text.contains(QLatin1String("The abstract."));
        std::printf("%-18s -acceptedpdf of a %.1f MB three-block CIF, whole process, best of 3: %6.1f s (processor "
                    "%6.1f s), peak memory %6.1f MB, exit status %d; its PDF %lld bytes, title and abstract %s\n",
                    programs.at(k).label, preprintCif::benchCif().size() / 1.0e6, run.seconds, run.processor,
                    run.peakMegabytes, run.exitStatus, QFileInfo(pdf).size(), reads ? "read back" : "NOT read back");
        if (k == 0)
            ok = reads;
    }
    const benchProcess::ProcessRun &run = best.at(0);
    const bool fast = run.seconds >= 0 && run.seconds < targetSeconds && run.exitStatus == 0;
    const bool small = run.seconds >= 0 && run.peakMegabytes < targetMegabytes;
    std::printf("targets: under %.0f s (%s), peak memory under %.0f MB (%s)\n", targetSeconds, fast ? "met" : "MISSED",
                targetMegabytes, small ? "met" : "MISSED");
    return ok && fast && small ? 0 : 1;
}
