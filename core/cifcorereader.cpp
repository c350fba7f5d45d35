#include "core/cifcore.h"

#include "core/ciftextlines.h"
#include "reader/zcifvaluetext.h"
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

// The item from the reader model. The names go to the reader as they are,
// empty alternatives included; "BRELK" stands for the first block that has
// the item.
CifDataItem cifCore::readerCifData(const QString &block, const QStringList &names)
{
    CifDataItem item;
    item.dataname = names.value(0);
    item.blockName = block;
    item.value = QStringLiteral("NOT FOUND");
    if (!cifObject)
        return item;

    zCifData found;
    zCifLoop loop;
    int kind = cifObject->getCifData(QLatin1String("data_") + block, names, &found, &loop);
    if (kind == 0 && block.toLower() == QLatin1String("brelk")) {
        for (zCifBlock *candidate : qAsConst(cifObject->blockPointers)) {
            kind = cifObject->getCifData(candidate, names, &found, &loop);
            if (kind > 0)
                break;
        }
    }
    if (kind == 0)
        return item;

    item.dataname = found.name;
    if (kind == 1) {
        // The entry the lookup chose, with its folded lines joined.
        item.value = ZCifValueText::unfold(found.value).trimmed();
        item.looped = found.looped;
        item.delimiter = found.delimiter;
        item.html = linkItem(block, found.name, previewText(found.name, item, 1));
        return item;
    }
    item.loopList = loop.listForm;
    item.looped = true;
    item.value = loop.getValues(found.name).join(QStringLiteral(", "));
    item.html = linkItem(block, found.name, item.value.toHtmlEscaped());
    return item;
}
