#ifndef KESTROW_REFS_PATCH_H
#define KESTROW_REFS_PATCH_H

#include "refs/diff.h"

#include <QList>
#include <QString>

// One hunk of a patch list: a piece of a difference list with unchanged
// text (context) around it, and where it stands in the source and target
// texts. Patches roll: start1 of a later patch counts in the text as the
// earlier patches of its list leave it.
class Patch
{
public:
    Patch() = default;

    // True for a patch without records whose four numbers are 0.
    bool isNull() const;
    // The header line "@@ -a,b +c,d @@" and one encoded line per record.
    QString toString() const;

    QList<Diff> diffs;
    int start1 = 0;
    int start2 = 0;
    int length1 = 0;
    int length2 = 0;
};

#endif
