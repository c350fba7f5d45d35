// bench_printmarkup: the printed paper of the sample CIF with a shape of
// nested markup put into its abstract, as the batch jobs make it, each a
// whole process: "kestrow -htmcoPdf CIF C" (the paper with its supporting
// information and the paper alone) and "kestrow -acceptedpdf".
//
//   bench_printmarkup
//
// The shapes, each at two sizes: tables nested in the cells of tables (125
// and 250 deep), bold and italics nested in each other (500 and 1 000 of
// each) and pictures in one paragraph (5 000 and 10 000). Qt's reader and
// layout take the cube of such a nest's depth (tables: twice the time for
// each level), and for pictures the square of the paragraph: a print that
// handed them on took 2.6 s for 16 tables, 34 s for 20, 45 s for 1 000
// pairs of bold and italics and 11 s for 5 000 pictures. The filter of CIF
// text shows what lies beyond its bounds as the characters written.
//
// Prints the best of three runs of each, in turn, with the sample alone
// for comparison. Targets: every run of the print-ready job under 1.5 s,
// about three times the sample's own 0.41-0.47 s on a quiet machine and
// far below the seconds that one more level of a nest cost (a run past
// 4.5 s is stopped); the larger size of each shape in at most 2 times the
// smaller one's time (a linear job takes no more than twice, and with the
// sample's own work about 1.1 times); the accepted-article PDF of the
// sample with 18 nested tables under 1.5 s (the sample's 0.56 s; 6.2 s
// when the tables were handed on). Each PDF must read back a sentence of
// the sample's abstract and the markup beyond the bounds as written.

#include "benchfiles.h"
#include "benchprocess.h"
#include "benchreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace
{

const double ceilingSeconds = 1.5;
const double stopSeconds = 4.5;
const double sizeRatio = 2.0;
const char *const abstractWords = "dihedral angle";

struct Shape {
    const char *name;
    const char *open;
    const char *close;
    int sizes[2];
    const char *shown; // what the PDF shows of the markup beyond the bounds
};

const Shape shapes[] = {
    {"nested tables", "<table><tr><td>", "</td></tr></table>", {125, 250}, "<table><tr><td>"},
    {"nested bold and italics", "<b><i>", "</i></b>", {500, 1000}, "<b><i>"},
    {"pictures in one paragraph", "<img src=\"f0.png\">", "", {5000, 10000}, "src=\"f0.png\">"},
};

// The sample with the shape, n times over, at the start of its abstract.
QByteArray sampleWith(const Shape *shape, int n)
{
    QFile file(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (!shape)
        return text;
    const QByteArray nest = QByteArray(shape->open).repeated(n) + "x" + QByteArray(shape->close).repeated(n) + " ";
    const QByteArray start = "In the title compound,";
    const int at = text.indexOf(start);
    return at < 0 ? QByteArray() : text.insert(at, nest);
}

// One job: a CIF in a folder of its own, run again and again.
struct Job {
    QString label;
    QString folder;
    QStringList arguments;
    QString pdf;
    QString shown;
    double best = -1;
    QString failure;
};

void runOnce(Job &job, const QProcessEnvironment &environment)
{
    // What an earlier run left beside the CIF goes: a job that finds its
    // copy of the CIF does less.
    for (const QString &name : QDir(job.folder).entryList({QStringLiteral("*.pdf"), QStringLiteral("test.cif")}))
        QFile::remove(job.folder + QLatin1Char('/') + name);
    QProcess kestrow;
    kestrow.setProcessEnvironment(environment);
    kestrow.setWorkingDirectory(job.folder);
    kestrow.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    kestrow.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kestrow"), job.arguments);
    if (!kestrow.waitForFinished(int(stopSeconds * 1000))) {
        kestrow.kill();
        kestrow.waitForFinished(-1);
        job.failure = QStringLiteral("stopped after %1 s").arg(stopSeconds);
        return;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (kestrow.exitStatus() != QProcess::NormalExit || kestrow.exitCode() != 0) {
        job.failure = QStringLiteral("status %1: %2")
                          .arg(kestrow.exitCode())
                          .arg(QString::fromLocal8Bit(kestrow.readAllStandardError()).trimmed());
        return;
    }
    if (job.best < 0 || seconds < job.best)
        job.best = seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchReport report;
    QTemporaryDir scratch;
    const QProcessEnvironment environment = benchProcess::withOwnUserFolder(scratch.filePath(QStringLiteral("home")));

    QList<Job> jobs;
    const auto add = [&](const QString &label, const QByteArray &cif, bool accepted, const QString &shown) {
        Job job;
        job.label = label;
        job.folder = scratch.filePath(QStringLiteral("job%1").arg(jobs.size()));
        job.shown = shown;
        QDir().mkpath(job.folder);
        if (cif.isEmpty() || !benchFiles::write(job.folder + QStringLiteral("/ab1234.cif"), cif) ||
            (accepted && !benchFiles::write(job.folder + QStringLiteral("/.production_info"),
                                    "a:b:2016-03-05:E12:x:y:10.1107/S1600536816001234")))
            job.failure = QStringLiteral("the CIF could not be written");
        job.arguments = accepted ? QStringList{QStringLiteral("-acceptedpdf"), QStringLiteral("ab1234.cif")}
                                 : QStringList{QStringLiteral("-htmcoPdf"), QStringLiteral("ab1234.cif"),
                                               QStringLiteral("C")};
        job.pdf = job.folder + (accepted ? QStringLiteral("/ab1234a.pdf") : QStringLiteral("/folioview.pdf"));
        jobs.append(job);
    };
    add(QStringLiteral("kestrow -htmcoPdf, the sample alone"), sampleWith(nullptr, 0), false, QString());
    for (const Shape &shape : shapes) {
        for (int n : shape.sizes)
            add(QStringLiteral("kestrow -htmcoPdf, the sample with %1 (%2)").arg(QLatin1String(shape.name)).arg(n),
                sampleWith(&shape, n), false, QLatin1String(shape.shown));
    }
    add(QStringLiteral("kestrow -acceptedpdf, the sample alone"), sampleWith(nullptr, 0), true, QString());
    add(QStringLiteral("kestrow -acceptedpdf, the sample with nested tables (18)"), sampleWith(&shapes[0], 18), true,
        QLatin1String(shapes[0].shown));

    // Round after round, so that a busy moment of the machine falls on
    // every job; one that failed or was stopped is not run again.
    for (int round = 0; round < 3; ++round) {
        for (Job &job : jobs) {
            if (job.failure.isEmpty())
                runOnce(job, environment);
        }
    }

    for (int k = 0; k < jobs.size(); ++k) {
        const Job &job = jobs.at(k);
        if (!report.check(job.label + QStringLiteral(" ran"), job.failure.isEmpty(),
                          job.failure.isEmpty() ? QStringLiteral("three runs") : job.failure))
            continue;
        const QString text = benchFiles::pdfText(job.pdf);
        QStringList expected{QLatin1String(abstractWords)};
        if (!job.shown.isEmpty())
            expected << job.shown;
        report.holds(job.label + QStringLiteral(": the abstract and the markup shown as written"), text, expected);
        report.atMost(job.label + QStringLiteral(" (best of 3)"), job.best * 1000, ceilingSeconds * 1000, "ms");
    }
    // Each shape's two sizes: the jobs after the sample alone, in pairs.
    for (int s = 0; s < int(sizeof shapes / sizeof shapes[0]); ++s) {
        const Job &smaller = jobs.at(1 + 2 * s);
        const Job &larger = jobs.at(2 + 2 * s);
        if (smaller.failure.isEmpty() && larger.failure.isEmpty())
            report.atMost(QStringLiteral("kestrow -htmcoPdf, %1: %2 beside %3")
                              .arg(QLatin1String(shapes[s].name))
                              .arg(shapes[s].sizes[1])
                              .arg(shapes[s].sizes[0]),
                          larger.best / smaller.best, sizeRatio, "times");
        else
            report.check(QStringLiteral("kestrow -htmcoPdf, %1: both sizes ran").arg(QLatin1String(shapes[s].name)),
                         false);
    }
    return report.exitCode();
}
