#include "reader/zcifblock.h"

zCifBlock::zCifBlock(const QString &name, int lineNumber) : name(name), lineNumber(lineNumber) {}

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
