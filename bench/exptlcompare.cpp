// bench_exptlcompare: the comparison table of ten structures.
//
//   bench_exptlcompare
//
// It makes ten structure blocks from the single-crystal fixture of the
// tests, each with 300 atom sites and 600 bonds so that every lookup walks a
// block of realistic size, and times the comparison table in the form of the
// editable preprint (mode 0, options page included) and as article markup.
// Target: one table under 150 ms. Each structure has its own temperature,
// which both tables must show in its column, in the order of the blocks.

#include "benchreport.h"
#include "exptlloops.h"
#include "paper/cifzunaexptl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegExp>
#include <QTextDocument>
#include <QWidget>

#include <cstdio>

namespace
{

const double targetSeconds = 0.15;

QString block(int index)
{
    QFile file(QStringLiteral(KESTROW_SOURCE_DIR "/tests/fixtures/paper/exptl-single.cif"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    text.replace("data_single", QStringLiteral("data_s%1").arg(index));
    text.replace("_cell_measurement_temperature 150(2)", QStringLiteral("_cell_measurement_temperature %1(2)").arg(100 + index));
    text += QLatin1Char('\n') + structureLoops();
    return text + "\n";
}

// The temperatures of the table's rows "Temperature (K)", in order: the
// linked values of the preprint's form, the entries of the article's.
QStringList temperatures(const QString &table)
{
    QStringList found;
    QRegExp linked(QStringLiteral("<A href=\"(s\\d+) _cell_measurement_temperature\">(\\d+)</A>"));
    for (int at = linked.indexIn(table); at >= 0; at = linked.indexIn(table, at + linked.matchedLength()))
        found << linked.cap(1) + QLatin1Char(' ') + linked.cap(2);
    int row = table.indexOf(QLatin1String("<entry>Temperature (K)</entry>"));
    for (; row >= 0; row = table.indexOf(QLatin1String("<entry>Temperature (K)</entry>"), row + 1)) {
        const int end = table.indexOf(QLatin1String("</row>"), row);
        QRegExp entry(QStringLiteral("<entry>(\\d+)</entry>"));
        for (int at = entry.indexIn(table, row); at >= 0 && at < end;
             at = entry.indexIn(table, at + entry.matchedLength()))
            found << entry.cap(1);
    }
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchReport report;
    QString text;
    for (int i = 1; i <= 10; ++i)
        text += block(i);
    QWidget owner;
    QTextDocument document;
    document.setPlainText(text);
    cifZunaExptl exptl(&owner);
    exptl.setTextEdit(&document);
    exptl.datablocks = exptl.getDatablocks();
    if (!report.check(QStringLiteral("the CIF has its ten blocks"), exptl.datablocks.size() == 10,
                      QStringLiteral("%1 blocks").arg(exptl.datablocks.size())))
        return report.exitCode();

    // Mode 0 links each value to its block; the article's entries are bare.
    QStringList linked;
    QStringList bare;
    for (int i = 1; i <= 10; ++i) {
        linked << QStringLiteral("s%1 %2").arg(i).arg(100 + i);
        bare << QString::number(100 + i);
    }
    for (int mode : {0, 3}) {
        QElapsedTimer timer;
        timer.start();
        const QString table = exptl.getDataCompareTable(mode, {}, QString(), {}, 0, -1);
        const double milliseconds = timer.nsecsElapsed() / 1e6;
        const QStringList shown = temperatures(table);
        report.check(QStringLiteral("mode %1: each structure's temperature in its column").arg(mode),
                     shown == (mode == 0 ? linked : bare) && !table.contains(QLatin1String("ERROR")),
                     shown.join(QStringLiteral(", ")));
        report.atMost(
            QStringLiteral("comparison table of ten structures, mode %1, %2 characters").arg(mode).arg(table.size()),
            milliseconds, targetSeconds * 1000, "ms");
    }
    return report.exitCode();
}
