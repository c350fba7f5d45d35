// The preprint update after a CIF edit of any item that has no fixed frame:
// the block's own item frames, then the extra tables, the geometry tables,
// the computing programs and the experimental table of a structure block.
#include "app/cifedit.h"

#include "app/cifupdate.h"

#include <QTextFrame>

bool cifedit::isPreprintFrame(QTextFrame *frame) const
{
    return frame && (sectionFrames.contains(frame) || tableFrames.contains(frame));
}

void cifedit::updateGenericItem(cifUpdate &update)
{
    createDicPopupActions(update.dataName, update.block, getDicData(update.dataName, QString()));
    for (int index = 0; index < datablocks.size(); ++index) {
        const Cifblock &record = datablocks.at(index);
        if (record.structure)
            ++update.structureCount;
        // A later record of the same name counts only while no structure
        // block of that name has been found.
        if (update.structureRecord >= 0 || record.altName != update.block)
            continue;
        update.record = index;
        update.previewName = record.name;
        if (record.structure)
            update.structureRecord = index;
    }
    if (update.record >= 0) {
        for (const CifHtmFrame &entry : qAsConst(datablocks.at(update.record).frames)) {
            if (entry.dataName.compare(update.dataName, Qt::CaseInsensitive) != 0)
                continue;
            // Outside the supplementary style the item's own frame is left
            // as it is, and nothing else shows the item.
            if (!modeCPlus)
                return;
            bool go = false;
            const QString value = readUpdateValue(update, false, &go);
            if (!go)
                return;
            const QString html = update.name == QLatin1String("_vexa_refine_instructions_details")
                                     ? QStringLiteral("<pre>") + value + QStringLiteral("</pre>")
                                     : cifToHtmStr(value, QString(), &update.tagsOk);
            writeUpdateValue(update, entry.frame, html);
            return;
        }
    }
    if (!updateExtraTable(update))
        updateBlockTables(update);
}

void cifedit::updateBlockTables(cifUpdate &update)
{
    if (update.structureRecord < 0)
        return updateLinkedStructures(update);
    for (const char *prefix : {"_geom_bond", "_geom_angle", "_geom_torsion", "_geom_contact", "_geom_hbond",
                               "_atom_site_"}) {
        if (update.name.startsWith(QLatin1String(prefix)))
            return updateGeometryTables(update);
    }
    if (update.name.startsWith(QLatin1String("_computing_")))
        return updateLinkedItem(update, computingFrame, false);
    updateLinkedItem(update, datablocks.at(update.structureRecord).exptlFrame, true);
}

void cifedit::updateLinkedStructures(cifUpdate &update)
{
    // A block that is no structure (the overall or the pattern block of a
    // powder CIF) may still give a structure its items, read through the
    // structure's links: the structure's tables show them under this
    // block's link, and only a link of this block's is rewritten.
    const QString linked = update.record >= 0 ? datablocks.at(update.record).name : QString();
    QList<QTextFrame *> frames;
    if (!linked.isEmpty() && !update.name.startsWith(QLatin1String("_geom_")) &&
        !update.name.startsWith(QLatin1String("_atom_site_"))) {
        const bool computing = update.name.startsWith(QLatin1String("_computing_"));
        for (const Cifblock &record : qAsConst(datablocks)) {
            if (!record.structure || !record.powderLink ||
                (!record.linkListB.contains(linked) && !record.linkListC.contains(linked)))
                continue;
            QTextFrame *frame = computing ? computingFrame : record.exptlFrame;
            if (frame && !frames.contains(frame))
                frames.append(frame);
        }
    }
    if (frames.isEmpty()) {
        // Only the dictionary help follows the item.
        const CifDataItem item = getCifData(update.block, update.dataName, QString(), QString(), 1, 0, 1);
        createDicPopupActions(update.dataName, update.block, item.dicData);
        return;
    }
    // One table can show several of these structures (the comparison
    // table), each under this block's link.
    for (QTextFrame *frame : qAsConst(frames))
        updateLinkedItem(update, frame, frame != computingFrame, true);
}

void cifedit::updateLinkedItem(cifUpdate &update, QTextFrame *frame, bool skipLooped, bool everyLink)
{
    const CifDataItem item = getCifData(update.block, update.dataName, QString(), QString(), 1, 0, 1);
    createDicPopupActions(update.dataName, update.block, item.dicData);
    if (skipLooped && item.looped)
        return;
    QString html = item.html;
    // The preprint's links name the block by its preview name.
    if (update.previewName != item.blockName)
        html = findreplace(html, QStringLiteral("<A href=\"") + item.blockName + QLatin1Char(' '),
                           QStringLiteral("<A href=\"") + update.previewName + QLatin1Char(' '));
    html = cifToHtmStr(html, QString(), &update.tagsOk);
    if (everyLink)
        replaceEveryInFrame(frame, update.previewName + QLatin1Char(' ') + update.dataName, html);
    else
        replaceInFrame(frame, update.previewName + QLatin1Char(' ') + update.dataName, html);
}
