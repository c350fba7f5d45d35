#include "reader/zcifblock.h"

#include "reader/cif_unicode.h"
#include "reader/zcif.h"
#include "reader/zcifparser.h"

zCifBlock::zCifBlock(const QString &name, int lineNumber) : name(name), lineNumber(lineNumber) {}

zCifData zCifBlock::getCifDataItem(const QStringList &names, bool *notFound) const
{
    zCifData result;
    *notFound = true;
    bool anyFound = false;
    for (const QString &name : names) {
        const QString key = name.toLower();
        // Most recently added first: a name read as a single item and again
        // in a loop answers with its loop entry first.
        const QList<zCifData> entries = items.values(key);
        for (int k = 0; k < entries.size(); ++k) {
            zCifData entry = entries.at(k);
            if (entry.looped)
                entry.name = key;
            if (!anyFound && k == 0)
                result = entry;
            if (!zCifParser::nullvalue(entry.value)) {
                *notFound = false;
                return entry;
            }
        }
        if (!entries.isEmpty()) {
            *notFound = false;
            anyFound = true;
        }
    }
    return result;
}

zCifLoop zCifBlock::getCifLoop(const QStringList &names, bool *notFound) const
{
    for (const QString &name : names) {
        // The key must end where a name ends; it may begin inside a longer name.
        const QString key = name.toLower() + QLatin1Char(' ');
        for (const zCifLoop &loop : loops) {
            if (loop.namesLine.contains(key)) {
                *notFound = false;
                return loop;
            }
        }
    }
    *notFound = true;
    return zCifLoop();
}

QString zCifBlock::rawblock() const
{
    return CIF_UNICODE::uniToCifClean(blockText);
}

void zCifBlock::rename(const QString &newName)
{
    blockText.replace(ZCIF::tag_db + name, ZCIF::tag_db + newName);
    name = newName;
}
