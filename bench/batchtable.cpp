// bench_batchtable: the table helper's comparison-table job as a whole
// process.
//
//   bench_batchtable
//
// It writes a CIF of about 1 MB with three structure blocks (the
// single-crystal fixture of the tests, each block with atom-site and bond
// loops until the file has its size), then runs "kestrow -htmbo" on a fresh
// copy of it with an RTF file named, as the table helper does, and takes
// the best of three runs. Target: under 2 s.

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
    const int loopBytes = structureLoops().toUtf8().size();
    const int loops = qMax(1, (1000 * 1000 / 3) / qMax(1, loopBytes));
    QString text;
    for (int i = 1; i <= 3; ++i)
        text += block(i, loops);
    const QByteArray cif = text.toUtf8();

    QTemporaryDir folder;
    const QString program = QCoreApplication::applicationDirPath() + QLatin1String("/kestrow");
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        QFile file(folder.filePath(QStringLiteral("t.cif")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        file.write(cif);
        file.close();
        QProcess kestrow;
        kestrow.setWorkingDirectory(folder.path());
        QElapsedTimer timer;
        timer.start();
        kestrow.start(program, {QStringLiteral("-htmbo"), QStringLiteral("t.cif"), QStringLiteral("-output"),
                                QStringLiteral("exptl.rtf")});
        if (!kestrow.waitForFinished(120000) || kestrow.exitCode() != 0) {
            std::printf("kestrow -htmbo failed: %s\n", kestrow.readAllStandardError().constData());
            return 1;
        }
        best = qMin(best, timer.elapsed() / 1000.0);
        if (!kestrow.readAllStandardOutput().contains("<!-- structurecount:3 -->")) {
            std::printf("the table does not compare three structures\n");
            return 1;
        }
    }
    std::printf("kestrow -htmbo, %.2f MB CIF of three blocks: %.2f s (target %.1f s) %s\n", cif.size() / 1e6, best,
                targetSeconds, best <= targetSeconds ? "ok" : "SLOW");
    return best <= targetSeconds ? 0 : 1;
}
