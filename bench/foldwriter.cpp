// bench_foldwriter: the CIF writer of "kestrow -htmPP" with a reference that
// is one long value without a blank.
//
//   bench_foldwriter
//
// The reference "Smith, J. (2001). " and "a@b." written 25 000, 50 000 and
// 100 000 times (100 to 400 kB, one e-mail address to the reference rules,
// which keep it whole) is written as the sample paper's reference list by
// the reader's value writer, which folds it into a text field: ten writes,
// the sizes in turn, the median of five rounds each. Then "kestrow -htmPP
// sample.cif C", which checks the references and writes them so, runs on the
// sample with that list as a whole process, the sizes in turn, best of three
// each. Targets: each size in at most 2.5 times the time of the size half as
// large, for the writer and for the job (a fold whose every break searches
// the value back to its start takes four times; before, the job took 2.4,
// 9.2 and 36.6 s here), and each job under 10 s, where it is stopped. The
// written field must read back as the reference with no line longer than 80
// characters, and each page must show the whole address.

#include "benchreport.h"
#include "benchtiming.h"

#include "reader/cif.h"
#include "reader/zcifparser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace
{

const int sizes[] = {25000, 50000, 100000};
const double doublingRatio = 2.5;
const double jobSeconds = 10.0;
const int writesPerRound = 10;

QString reference(int repeats)
{
    return QStringLiteral("Smith, J. (2001). ") + QStringLiteral("a@b.").repeated(repeats);
}

QString sampleText()
{
    QFile file(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

zCifBlock *referenceBlock(cif *document)
{
    for (zCifBlock *block : qAsConst(document->blockPointers)) {
        if (block->items.count(QStringLiteral("_publ_section_references")) == 1)
            return block;
    }
    return nullptr;
}

// The writer's folds of each size, and a check that the last one reads back.
void writer(BenchReport &report, const QString &samplePath)
{
    double medians[3] = {0, 0, 0};
    QVector<double> times[3];
    QString written[3];
    for (int round = 0; round < 5; ++round) {
        for (int k = 0; k < 3; ++k) {
            cif document(samplePath, 0, QString(), false);
            zCifBlock *block = referenceBlock(&document);
            if (!block) {
                report.check(QStringLiteral("the sample has a reference list"), false);
                return;
            }
            const QString list = reference(sizes[k]) + QStringLiteral("\n\n");
            QElapsedTimer timer;
            timer.start();
            for (int write = 0; write < writesPerRound; ++write)
                document.replaceCifDataValue(block, QStringLiteral("_publ_section_references"), list, true);
            times[k].append(timer.nsecsElapsed() / 1e6);
            written[k] = document.rawCif();
        }
    }
    for (int k = 0; k < 3; ++k) {
        std::sort(times[k].begin(), times[k].end());
        medians[k] = times[k].at(times[k].size() / 2);
        std::printf("the writer, a@b. %d times: %.1f ms for %d writes (median of 5)\n", sizes[k], medians[k],
                    writesPerRound);
    }

    // The largest as the reader reads it back, and its longest line.
    zCifParser parser(0, QString());
    QList<zCifReport> reports;
    QString text = written[2];
    QTextStream stream(&text);
    parser.cifStreamToString(&stream, &reports, 1);
    cif reader;
    reader.blocks = parser.blocks;
    QString read;
    for (zCifBlock &block : reader.blocks) {
        bool notFound = true;
        zCifData item;
        const QString value = reader.getCifDataValue(&block, {QStringLiteral("_publ_section_references")}, &item,
                                                     &notFound);
        if (!notFound)
            read = value;
    }
    int longest = 0;
    for (const QString &line : written[2].split(QLatin1Char('\n')))
        longest = qMax(longest, int(line.size()));
    report.check(QStringLiteral("the written list of a@b. 100000 times reads back whole"),
                 read.simplified() == reference(sizes[2]), QStringLiteral("%1 characters read").arg(read.size()));
    report.check(QStringLiteral("no line of the written CIF is longer than 80 characters"), longest <= 80,
                 QStringLiteral("the longest %1").arg(longest));
    for (int k = 1; k < 3; ++k)
        report.atMost(QStringLiteral("the writer, a@b. %1 times beside %2 times").arg(sizes[k]).arg(sizes[k - 1]),
                      medians[k] / medians[k - 1], doublingRatio, "times");
}

struct JobRun
{
    double seconds = 0;
    QString page;
    QString failure;
    bool stopped = false;
};

JobRun runJob(const QTemporaryDir &folder, const QString &name)
{
    JobRun run;
    QProcess kestrow;
    kestrow.setWorkingDirectory(folder.path());
    QElapsedTimer timer;
    timer.start();
    kestrow.start(QCoreApplication::applicationDirPath() + QLatin1String("/kestrow"),
                  {QStringLiteral("-htmPP"), name, QStringLiteral("C")});
    if (!kestrow.waitForFinished(int(jobSeconds * 1000))) {
        kestrow.kill();
        kestrow.waitForFinished(-1);
        run.failure = QStringLiteral("stopped after %1 s").arg(jobSeconds);
        run.stopped = true;
    } else if (kestrow.exitStatus() != QProcess::NormalExit || kestrow.exitCode() != 0) {
        run.failure = QStringLiteral("status %1: %2")
                          .arg(kestrow.exitCode())
                          .arg(QString::fromLocal8Bit(kestrow.readAllStandardError()).trimmed());
    }
    run.seconds = timer.nsecsElapsed() / 1e9;
    run.page = QString::fromUtf8(kestrow.readAllStandardOutput());
    return run;
}

void job(BenchReport &report, const QString &sample)
{
    QTemporaryDir folder;
    const QString start = QStringLiteral("_publ_section_references\n;\n");
    JobRun best[3];
    for (int k = 0; k < 3; ++k) {
        QString text = sample;
        text.replace(start, start + reference(sizes[k]) + QStringLiteral("\n\n"));
        QFile file(folder.filePath(QStringLiteral("ab%1.cif").arg(sizes[k])));
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) {
            report.check(QStringLiteral("the CIFs are written"), false);
            return;
        }
    }
    // In turn, so that a busy moment of the machine falls on every size.
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 3; ++k) {
            if (round > 0 && !best[k].failure.isEmpty())
                continue;
            const JobRun run = runJob(folder, QStringLiteral("ab%1.cif").arg(sizes[k]));
            if (round == 0 || !run.failure.isEmpty() || run.seconds < best[k].seconds)
                best[k] = run;
        }
    }
    bool allRan = true;
    for (int k = 0; k < 3; ++k) {
        const QString what = QStringLiteral("kestrow -htmPP C, a@b. %1 times").arg(sizes[k]);
        if (best[k].stopped) {
            report.stopped(what + QStringLiteral(" (best of 3)"), jobSeconds * 1000, "ms");
            allRan = false;
            continue;
        }
        if (!report.check(what + QStringLiteral(" ran"), best[k].failure.isEmpty(),
                          best[k].failure.isEmpty() ? QStringLiteral("three runs") : best[k].failure)) {
            allRan = false;
            continue;
        }
        report.check(what + QStringLiteral(": the page shows the whole address"),
                     best[k].page.contains(reference(sizes[k])),
                     QStringLiteral("%1 bytes").arg(best[k].page.size()));
        report.atMost(what + QStringLiteral(" (best of 3)"), best[k].seconds * 1000, jobSeconds * 1000, "ms");
    }
    for (int k = 1; k < 3 && allRan; ++k)
        report.atMost(QStringLiteral("kestrow -htmPP C, a@b. %1 times beside %2 times").arg(sizes[k]).arg(sizes[k - 1]),
                      best[k].seconds / best[k - 1].seconds, doublingRatio, "times");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchReport report;
    const QString sample = sampleText();
    if (!report.check(QStringLiteral("the sample paper is read"), !sample.isEmpty()))
        return report.exitCode();
    QTemporaryDir folder;
    const QString samplePath = folder.filePath(QStringLiteral("sample.cif"));
    QFile copy(samplePath);
    if (!report.check(QStringLiteral("the sample is copied"),
                      copy.open(QIODevice::WriteOnly) && copy.write(sample.toUtf8()) >= 0))
        return report.exitCode();
    copy.close();
    writer(report, samplePath);
    job(report, sample);
    return report.exitCode();
}
