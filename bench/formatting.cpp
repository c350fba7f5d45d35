// bench_formatting: standard formatting of every value of a CIF, the work
// the preview does when it shows a structure's data in journal style.
//
//   bench_formatting [FILE...]
//
// Without files it reads a four-block real-world CIF of the shared fixtures
// (two blocks of it make the usual publication and structure pair), or the
// project's sample CIF when the fixtures are absent. Target: under 50 ms for
// all values of a typical three-block CIF of about 300 items.

#include "convert/ciftohtm.h"
#include "common/cifencoding.h"
#include "reader/zcifparser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QTextStream>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

const double targetMilliseconds = 50.0;

using Item = QPair<QString, QString>;

// Every single item and every loop value of every block, with its data name.
QList<Item> readValues(const QString &fileName, int *blockCount, int *itemCount)
{
    QList<Item> values;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    QByteArray bytes = file.readAll();
    bytes.replace("\r\n", "\n");
    zCifParser parser(1, QString());
    QTextStream stream(&bytes, QIODevice::ReadOnly);
    CifEncoding::prepareStream(&stream, bytes);
    QList<zCifReport> reports;
    parser.cifStreamToString(&stream, &reports, 0);
    *blockCount = parser.blocks.size();
    *itemCount = 0;
    for (zCifBlock &block : parser.blocks) {
        for (const zCifData &item : qAsConst(block.items)) {
            if (!item.looped) {
                values.append({item.name, item.value});
                ++*itemCount;
            }
        }
        for (zCifLoop &loop : block.loops) {
            const QStringList names = loop.datanames();
            *itemCount += names.size();
            for (const QStringList &row : loop.rows()) {
                for (int column = 0; column < row.size() && column < names.size(); ++column)
                    values.append({names.at(column), row.at(column)});
            }
        }
    }
    return values;
}

QStringList defaultFiles()
{
    const QString fixture = QStringLiteral(KESTROW_SOURCE_DIR "/../shared/fixtures/cif/Burford_2000_p152.cif");
    if (QFileInfo::exists(fixture))
        return {fixture};
    return {QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif")};
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList files = app.arguments().mid(1);
    if (files.isEmpty())
        files = defaultFiles();

    int status = 0;
    for (const QString &fileName : qAsConst(files)) {
        int blocks = 0;
        int items = 0;
        const QList<Item> values = readValues(fileName, &blocks, &items);
        if (values.isEmpty()) {
            std::fprintf(stderr, "bench_formatting: no values read from %s\n", qPrintable(fileName));
            status = 1;
            continue;
        }
        // A fresh window's first pass, with the program list the preview loads.
        QWidget owner;
        cifToHtm layer(&owner);
        layer.getComProgRegExps(QCoreApplication::applicationDirPath() + "/py/prog.map");
        QElapsedTimer timer;
        timer.start();
        for (const Item &item : values)
            layer.StandardFormatting(item.first, item.second);
        const double first = timer.nsecsElapsed() / 1e6;

        const int rounds = 20;
        double best = first;
        for (int round = 0; round < rounds; ++round) {
            timer.restart();
            for (const Item &item : values)
                layer.StandardFormatting(item.first, item.second);
            best = std::min(best, timer.nsecsElapsed() / 1e6);
        }
        // The preview's first pass is the one a user waits for.
        const bool met = first < targetMilliseconds;
        std::printf("%s: %d blocks, %d items, %d values; first pass %.2f ms, best of %d %.2f ms (%.1f us a value) "
                    "(target %.0f ms: %s)\n",
                    qPrintable(QFileInfo(fileName).fileName()), blocks, items, int(values.size()), first, rounds, best,
                    best * 1000.0 / values.size(), targetMilliseconds, met ? "met" : "MISSED");
        if (!met)
            status = 1;
    }
    return status;
}
