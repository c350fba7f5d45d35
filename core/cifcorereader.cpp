#include "core/cifcore.h"

#include "reader/cif.h"

// The reader-model side of the lookups, used while useCifObject is set (the
// batch runs, which read the CIF with the reader rather than from the pane).

QList<Cifblock> cifCore::readerDatablocks() const
{
    QList<Cifblock> blocks;
    if (!cifObject)
        return blocks;
    for (const zCifBlock *source : qAsConst(cifObject->blockPointers)) {
        // Save frames live in the same list; only data blocks are blocks here.
        if (!source || !source->name.startsWith(QLatin1String("data_"), Qt::CaseInsensitive))
            continue;
        Cifblock block;
        block.name = source->name.mid(5);
        block.altName = block.name;
        block.htmlId = datablockIdToHtm(block.name);
        block.structure = source->kind == QLatin1String("STRUCTURE");
        block.powder = source->powder;
        block.density = source->chargeDensity;
        block.modulated = source->modulated;
        blocks.append(block);
    }
    return blocks;
}

// Item lookups in the reader model need the document's own lookup
// (cif::getCifData), which the reader does not offer yet. Until it does,
// every item reads as absent on this path, so a batch run that relies on it
// gets "NOT FOUND" rather than a wrong value. This is the one place to
// connect it.
CifDataItem cifCore::readerCifData(const QString &block, const QString &dataName) const
{
    CifDataItem item;
    item.dataname = dataName;
    item.blockName = block;
    item.value = QStringLiteral("NOT FOUND");
    return item;
}
