// bench_geometrytables: all geometry tables of one large structure block.
//
//   bench_geometrytables
//
// Generates the block of geometryblock.h (2 000 bonds, 4 000 angles, 8 000
// torsion angles, 200 hydrogen bonds) and times, each from a fresh layer
// state, the preview tables (short and supplementary layout), the journal
// layout, the anchored tables of the interactive preview with their
// script records and indexes, and the geometry comparison page in its two
// modes. Target: each under 1 s. Each must list every row of the block,
// and show its first bond with the symmetry operator of its code (2_655).

#include "benchreport.h"
#include "geometryblock.h"

#include "common/cifblock.h"
#include "paper/cifzunageom.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextDocument>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace
{

// The operator of the code 2_655 of the first bond: -x+1/2, y+1/2, -z+1/2
// moved by one cell along a.
const char firstCode[] = "title=\"-x+3/2, y+1/2, -z+1/2\"";

// The bond, angle and torsion rows of a table, by their values (every row
// of a kind has the same).
QString tableRows(const QString &table)
{
    return QStringLiteral("%1 bonds, %2 angles, %3 torsions")
        .arg(table.count(QLatin1String(">1.523 (3)<")))
        .arg(table.count(QLatin1String(">109.5 (2)<")))
        .arg(table.count(QLatin1String("65.2 (3)<")));
}

// The records of the script, by kind.
QString scriptRecords(const QString &script)
{
    return QStringLiteral("%1 bonds, %2 angles, %3 torsions, %4 hydrogen bonds")
        .arg(script.count(QLatin1String("bonds.push(")))
        .arg(script.count(QLatin1String("angles.push(")))
        .arg(script.count(QLatin1String("torsions.push(")))
        .arg(script.count(QLatin1String("hinteractions.push(")));
}

const QString allRows = QStringLiteral("2000 bonds, 4000 angles, 8000 torsions");
const QString allRecords = QStringLiteral("2000 bonds, 4000 angles, 8000 torsions, 200 hydrogen bonds");

QString timed(BenchReport &report, const QString &what, const std::function<QString()> &build)
{
    QElapsedTimer timer;
    timer.start();
    const QString made = build();
    report.atMost(QStringLiteral("%1, %2 characters").arg(what).arg(made.size()), timer.nsecsElapsed() / 1e6, 1000,
                  "ms");
    return made;
}

// A table without the colour of its rows.
QString uncoloured(QString table)
{
    return table.remove(QStringLiteral("  bgcolor=\"#e0e3ff\"")).remove(QStringLiteral(" bgcolor=\"#e0e3ff\""));
}

void checkRows(BenchReport &report, const QString &what, const QString &rows, const QString &expected)
{
    report.check(what + QStringLiteral(": every row of the block"), rows == expected, rows);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchReport report;
    QWidget owner;
    QTextDocument document;
    document.setPlainText(geometryBlock::structureBlock());
    cifZunaGeom geom(&owner);
    geom.setTextEdit(&document);
    geom.datablocks = geom.getDatablocks();
    if (!report.check(QStringLiteral("the generated CIF has its block"), geom.datablocks.size() == 1,
                      QStringLiteral("%1 blocks").arg(geom.datablocks.size())))
        return report.exitCode();
    Cifblock block = geom.datablocks.first();
    const QString firstBond = QStringLiteral("C1---C2<a name=\"\" ") + QLatin1String(firstCode) +
                              QStringLiteral(">^i^</a></td><td width=\"20%\">1.523 (3)</td>");

    for (const char *mode : {"C", "C+"}) {
        const QString tables = timed(report, QStringLiteral("preview tables, mode %1").arg(mode), [&] {
            return geom.getGeometryTablesHtm(QLatin1String(mode), &block, nullptr, nullptr, nullptr);
        });
        checkRows(report, QStringLiteral("preview tables, mode %1").arg(mode), tableRows(tables), allRows);
        report.holds(QStringLiteral("preview tables, mode %1: the first bond with its symmetry operator").arg(mode),
                     uncoloured(tables), {firstBond});
    }
    const QString journal = timed(report, QStringLiteral("journal layout, mode C+-"),
                                  [&] { return geom.getGeometryTablesVexa(QStringLiteral("C+-"), &block); });
    checkRows(report, QStringLiteral("journal layout"), tableRows(journal), allRows);
    report.holds(QStringLiteral("journal layout: the first bond with its symmetry operator"), uncoloured(journal),
                 {firstBond});

    QMultiHash<QString, QString> values;
    QMultiHash<QString, QString> pairs;
    QStringList anchored;
    QString script;
    timed(report, QStringLiteral("anchored tables with script records"), [&] {
        script.clear();
        anchored = geom.getGeometryTablesHtmTagged(QStringLiteral("C+-"), &block, 0, &script, &values, &pairs);
        return anchored.join(QString()) + script;
    });
    std::printf("  value index %d entries, label index %d entries\n", int(values.size()), int(pairs.size()));
    QStringList rows;
    for (const QString &table : qAsConst(anchored))
        rows << tableRows(table);
    report.check(
        QStringLiteral("anchored tables: the supplementary listing and the published tables, each with every row"),
        rows == QStringList{allRows, allRows}, rows.join(QStringLiteral("; ")));
    report.holds(QStringLiteral("anchored tables: the first bond tied to its record"), anchored.join(QString()),
                 {QStringLiteral("<a name=\"0_bonds_0 C1_1_555 C2_2_655\">1.523 (3)</a>")});
    report.check(QStringLiteral("anchored tables: a script record for every row"), scriptRecords(script) == allRecords,
                 scriptRecords(script));
    report.holds(QStringLiteral("anchored tables: the first bond's record with its operator"), script,
                 {QStringLiteral("bonds.push(new cifbond(\"C1\", \"C2\", \"\", \"\", \"2_655\", \"-x+3/2, y+1/2, "
                                 "-z+1/2\", \"1.523(3)\"")});

    // The comparison page reads a copy of the CIF, so that looking at it
    // leaves the pane's text as it is; the copy is part of the time.
    const QString records = timed(report, QStringLiteral("comparison page, script records"),
                                  [&] { return geom.getGeomCompareHtm(QStringLiteral("JS")); });
    report.check(QStringLiteral("comparison page, script records: a record for every row"),
                 scriptRecords(records) == allRecords, scriptRecords(records));
    const QString compared = timed(report, QStringLiteral("comparison page, tables"),
                                   [&] { return geom.getGeomCompareHtm(QStringLiteral("HTM")); });
    checkRows(report, QStringLiteral("comparison page, tables"), tableRows(compared), allRows);
    report.holds(QStringLiteral("comparison page, tables: the first bond with its symmetry operator"), compared,
                 {QStringLiteral("C1&#8212;C2<A name=\"\" ") + QLatin1String(firstCode) +
                  QStringLiteral("><sup>i</sup></A></td><td width=\"20%\">1.523 (3)</td>")});
    return report.exitCode();
}
