/*
 * Writes a patch as text: a header with the position and length in both texts, then one marked
 * line per record. The numbers are taken from the members as they stand and are not counted from
 * the records, so whoever changes diffs has to keep them in step.
 */
#include "refs/patch.h"

namespace
{

// Non-empty hunks count from 1; an empty one names the position before
// which it stands, counting from 0.
QString coordinates(int start, int length)
{
    // For start 4, length 0 gives "4,0", length 1 gives "5" and length 3 gives "5,3".
    if (length == 0)
        return QString::number(start) + QLatin1String(",0");
    if (length == 1)
        return QString::number(start + 1);
    return QString::number(start + 1) + QLatin1Char(',') + QString::number(length);
}

} // namespace

bool Patch::isNull() const
{
    return start1 == 0 && start2 == 0 && length1 == 0 && length2 == 0 && diffs.isEmpty();
}

QString Patch::toString() const
{
    QString out = QLatin1String("@@ -") + coordinates(start1, length1) + QLatin1String(" +") +
                  coordinates(start2, length2) + QLatin1String(" @@\n");
    for (const Diff &record : diffs) {
        switch (record.operation) {
        case INSERT:
            out += QLatin1Char('+');
            break;
        case DELETE:
            out += QLatin1Char('-');
            break;
        case EQUAL:
            out += QLatin1Char(' ');
            break;
        }
        out += Diff::encodeText(record.text) + QLatin1Char('\n');
    }
    return out;
}
