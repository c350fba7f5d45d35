// bench_formatting: standard formatting of every value of a CIF, the work
// the preview does when it shows a structure's data in journal style.
//
//   bench_formatting [FILE...]
//
// Without files it reads a four-block real-world CIF of the shared fixtures
// (two blocks of it make the usual publication and structure pair), or the
// project's sample CIF when the fixtures are absent. Target: under 10 ms for
// all values of a typical three-block CIF of about 300 items, in the first
// pass. Values of known journal form must come out in it, and every later
// pass must give the first pass's text.

#include "benchreport.h"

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

const double targetMilliseconds = 10.0;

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

// Values and the journal form they must take.
struct Known {
    const char *name;
    const char *value;
    const char *formatted;
};

const Known knownForms[] = {
    {"_cell_length_a", "8.6646(2)", "8.6646 (2)"},
    {"_cell_volume", "2134.65(7)", "2134.65 (7)"},
    {"_symmetry_space_group_name_H-M", "P 21 21 21", "<i>P</i>2~1~2~1~2~1~"},
    {"_chemical_formula_sum", "C18 H4 As Cl F18", "C~18~H~4~AsClF~18~"},
    {"_diffrn_radiation_type", "MoK\\a", "Mo <i>K</i>\\a"},
    {"_refine_ls_wR_factor_ref", "0.0822", "0.082"},
    {"_cell_measurement_temperature", "150(2)", "150"},
    {"_exptl_crystal_colour", "colourless", "Colourless"},
};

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

    BenchReport report;
    {
        QWidget owner;
        cifToHtm layer(&owner);
        layer.getComProgRegExps(QCoreApplication::applicationDirPath() + "/py/prog.map");
        QStringList wrong;
        for (const Known &known : knownForms) {
            const QString formatted = layer.StandardFormatting(QLatin1String(known.name), QLatin1String(known.value));
            if (formatted != QLatin1String(known.formatted))
                wrong << QStringLiteral("%1 %2 -> %3")
                             .arg(QLatin1String(known.name), QLatin1String(known.value), formatted);
        }
        report.check(QStringLiteral("values of known journal form"), wrong.isEmpty(),
                     wrong.isEmpty() ? QStringLiteral("%1 values").arg(int(std::size(knownForms)))
                                     : wrong.join(QStringLiteral("; ")));
    }
    for (const QString &fileName : qAsConst(files)) {
        const QString shown = QFileInfo(fileName).fileName();
        int blocks = 0;
        int items = 0;
        const QList<Item> values = readValues(fileName, &blocks, &items);
        if (!report.check(shown + QStringLiteral(": values read"), !values.isEmpty(),
                          QStringLiteral("%1 blocks, %2 items, %3 values").arg(blocks).arg(items).arg(values.size())))
            continue;
        // A fresh window's first pass, with the program list the preview loads.
        QWidget owner;
        cifToHtm layer(&owner);
        layer.getComProgRegExps(QCoreApplication::applicationDirPath() + "/py/prog.map");
        QStringList firstPass;
        firstPass.reserve(values.size());
        QElapsedTimer timer;
        timer.start();
        for (const Item &item : values)
            firstPass << layer.StandardFormatting(item.first, item.second);
        const double first = timer.nsecsElapsed() / 1e6;

        const int rounds = 20;
        double best = first;
        int differing = 0;
        for (int round = 0; round < rounds; ++round) {
            QStringList pass;
            pass.reserve(values.size());
            timer.restart();
            for (const Item &item : values)
                pass << layer.StandardFormatting(item.first, item.second);
            best = std::min(best, timer.nsecsElapsed() / 1e6);
            differing += pass != firstPass;
        }
        report.check(shown + QStringLiteral(": every pass formats as the first"), differing == 0,
                     QStringLiteral("%1 of %2 passes differ").arg(differing).arg(rounds));
        std::printf("%s: best of %d passes %.2f ms (%.1f us a value), for information\n", qPrintable(shown), rounds,
                    best, best * 1000.0 / values.size());
        // The preview's first pass is the one a user waits for.
        report.atMost(shown + QStringLiteral(": the first pass over every value"), first, targetMilliseconds, "ms");
    }
    return report.exitCode();
}
