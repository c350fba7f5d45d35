// bench_geometrytables: all geometry tables of one large structure block.
//
//   bench_geometrytables
//
// Generates the block of geometryblock.h (2 000 bonds, 4 000 angles, 8 000
// torsion angles, 200 hydrogen bonds) and times, each from a fresh layer
// state, the preview tables (short and supplementary layout), the journal
// layout, the anchored tables of the interactive preview with their
// script records and indexes, and the geometry comparison page in its two
// modes. Target: each under 1 s.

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

const double targetSeconds = 1.0;

bool report(const char *what, const std::function<int()> &build)
{
    QElapsedTimer timer;
    timer.start();
    const int size = build();
    const double seconds = timer.nsecsElapsed() / 1e9;
    const bool met = seconds < targetSeconds && size > 0;
    std::printf("%-38s %6.3f s, %8d characters (target %.1f s: %s)\n", what, seconds, size, targetSeconds,
                met ? "met" : "MISSED");
    return met;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget owner;
    QTextDocument document;
    document.setPlainText(geometryBlock::structureBlock());
    cifZunaGeom geom(&owner);
    geom.setTextEdit(&document);
    geom.datablocks = geom.getDatablocks();
    if (geom.datablocks.isEmpty()) {
        std::printf("no data block in the generated CIF\n");
        return 1;
    }
    Cifblock block = geom.datablocks.first();

    bool ok = true;
    ok = report("preview tables, mode C",
                [&] { return int(geom.getGeometryTablesHtm("C", &block, nullptr, nullptr, nullptr).size()); }) &&
         ok;
    ok = report("preview tables, mode C+",
                [&] { return int(geom.getGeometryTablesHtm("C+", &block, nullptr, nullptr, nullptr).size()); }) &&
         ok;
    ok =
        report("journal layout, mode C+-", [&] { return int(geom.getGeometryTablesVexa("C+-", &block).size()); }) && ok;
    QMultiHash<QString, QString> values;
    QMultiHash<QString, QString> pairs;
    ok = report("anchored tables with script records",
                [&] {
                    QString script;
                    const QStringList tables =
                        geom.getGeometryTablesHtmTagged("C+-", &block, 0, &script, &values, &pairs);
                    return int(tables.join(QString()).size() + script.size());
                }) &&
         ok;
    std::printf("  value index %d entries, label index %d entries\n", int(values.size()), int(pairs.size()));
    // The comparison page reads a copy of the CIF, so that looking at it
    // leaves the pane's text as it is; the copy is part of the time.
    ok = report("comparison page, script records", [&] { return int(geom.getGeomCompareHtm("JS").size()); }) && ok;
    ok = report("comparison page, tables", [&] { return int(geom.getGeomCompareHtm("HTM").size()); }) && ok;
    return ok ? 0 : 1;
}
