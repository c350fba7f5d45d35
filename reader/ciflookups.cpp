// Lookups of the document by lists of alternative data names.

#include "reader/cif.h"
#include "reader/zcifvaluetext.h"

zCifData cif::getCifDataItem(zCifBlock *block, const QStringList &names, bool *notFound)
{
    if (!block) {
        *notFound = true;
        return zCifData();
    }
    return block->getCifDataItem(names, notFound);
}

QString cif::getCifDataValue(zCifBlock *block, const QStringList &names, zCifData *item, bool *notFound)
{
    bool missing = true;
    const zCifData chosen = getCifDataItem(block, names, &missing);
    // A text field written with the CIF line-folding protocol: its folded
    // lines are one line of the value.
    const QString value = ZCifValueText::unfold(chosen.value);
    *item = chosen;
    *notFound = missing;
    return value;
}

zCifLoop cif::getCifLoop(zCifBlock *block, const QStringList &names, bool *notFound)
{
    if (!block) {
        *notFound = true;
        return zCifLoop();
    }
    return block->getCifLoop(names, notFound);
}

zCifLoop cif::getCifLoop(const QString &blockName, const QStringList &names, bool *notFound)
{
    return getCifLoop(blockNamed(blockName), names, notFound);
}

int cif::getCifData(zCifBlock *block, const QStringList &names, zCifData *item, zCifLoop *loop)
{
    bool notFound = true;
    const zCifData chosen = getCifDataItem(block, names, &notFound);
    zCifLoop found;
    int result = 0;
    if (!notFound && chosen.looped) {
        // The entry points at its own loop. The loop rule, which lets a name
        // end a longer one, could answer with an earlier loop that holds,
        // say, _diffrn_refln_index_h for _refln_index_h.
        const int index = chosen.lineOrLoop;
        if (index >= 0 && index < block->loops.size() && block->loops.at(index).holdsName(chosen.name))
            found = block->loops.at(index);
        else
            found = block->getCifLoop(QStringList{chosen.name}, &notFound);
        result = 2;
    } else if (!notFound) {
        result = 1;
    }
    *item = chosen;
    *loop = found;
    return result;
}

int cif::getCifData(const QString &blockName, const QStringList &names, zCifData *item, zCifLoop *loop)
{
    zCifBlock *block = blockNamed(blockName);
    return block ? getCifData(block, names, item, loop) : 0;
}
