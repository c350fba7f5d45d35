// The preprint update after a CIF edit of a geometry or atom-site item: the
// block's geometry tables are built again, as the preprint builds them, and
// the three fragment threads turn them into the block's table frames; an
// edit inside one geometry row rewrites that row alone where it can.
#include "app/cifedit.h"

#include "app/cifupdate.h"
#include "app/preprintbuild.h"
#include "convert/chthreadm.h"

void cifedit::updateGeometryTables(cifUpdate &update)
{
    if (updateGeometryRow(update))
        return;
    Cifblock &block = datablocks[update.structureRecord];
    atomSiteList = block.atomSites;
    // The loops read for the tables are read once more for the rows the
    // next key's update starts from.
    keepGeometryRows(true);
    QString geometry, hbonds, coordinates;
    if (modeCPlus) {
        // The coordinate tables show the atom sites, read again when they change.
        if (update.name.startsWith(QLatin1String("_atom_site_"))) {
            QList<CifAtomSite> sites;
            if (!getAtomSiteData(block.name, &sites))
                logmsg(QStringLiteral("No atom site data?"), 2);
            block.atomSites = sites;
        }
        preprintGeometryStrings(QStringLiteral("C+"), &block, &geometry, &hbonds, &coordinates);
    } else {
        preprintGeometryStrings(QStringLiteral("C"), &block, &geometry, &hbonds, nullptr);
    }
    rememberGeometryRows(block, modeCPlus ? QStringLiteral("sup") : QString());
    keepGeometryRows(false);
    if (update.structureCount > 1)
        nameTableCaptions(block.name, {&geometry, &hbonds, &coordinates});

    preprintBuild build;
    const struct {
        QString text;
        QTextFrame *frame;
        bool citations;
    } tables[] = {{geometry, block.bondFrame, true},
                  {hbonds, block.hbondFrame, true},
                  {coordinates, block.geomFrame, false}};
    for (int index = 0; index < 3; ++index) {
        if (!isPreprintFrame(tables[index].frame))
            continue;
        writeGeometryFrame(tables[index].frame,
                           QStringLiteral("<p>") + preprintGeometryTable(build, tables[index].text, false) +
                               QStringLiteral("</p>"),
                           tables[index].citations, false, frameWorkers[index]);
    }
}
