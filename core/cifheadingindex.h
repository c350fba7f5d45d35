#ifndef KESTROW_CORE_CIFHEADINGINDEX_H
#define KESTROW_CORE_CIFHEADINGINDEX_H

#include <QHash>
#include <QString>
#include <QVector>

// Where the data-block headings of the CIF pane's text stand, so that a
// lookup in one block of many goes to its heading at once instead of
// walking every heading above it (a lookup per block then costs the whole
// text, and a CIF of thousands of blocks minutes).
//
// It holds every heading line, in text order, with whether it lies inside
// a text field as the ";" lines above it have it; the lookups decide from
// that as their walks from the first line would.
struct cifHeadingIndex {
    struct Heading {
        int position;
        bool inTextField;
    };

    // Where heading at stands now.
    int positionOf(int at) const { return headings.at(at).position + (at >= shiftFrom ? shiftDelta : 0); }
    // An edit at from moved the text after it by delta characters. The
    // headings after it move by a pending shift: edits that each go further
    // down the text (an item written into every block in turn) then move
    // each heading once, not once for every edit above it.
    void moveAfter(int from, int delta)
    {
        int first = 0;
        for (int count = headings.size(); count > 0;) {
            const int half = count / 2;
            if (positionOf(first + half) <= from) {
                first += half + 1;
                count -= half + 1;
            } else {
                count = half;
            }
        }
        const int settled = first >= shiftFrom ? first : headings.size();
        for (int at = shiftFrom; at < settled; ++at)
            headings[at].position += shiftDelta;
        shiftDelta = first >= shiftFrom ? shiftDelta + delta : delta;
        shiftFrom = first;
    }

    // The snapshot's count of changes this describes; -1 before the first.
    int changes = -1;
    // A heading stands after a ";" line that opens a field.
    bool anyInField = false;
    QVector<Heading> headings;
    // Headings from shiftFrom on stand shiftDelta characters after their
    // position.
    int shiftFrom = 0;
    int shiftDelta = 0;
    // Indexes into headings by the name after "data_" as written...
    QHash<QString, QVector<int>> byName;
    // ...and by the heading's word up to a blank or tab, case folded.
    QHash<QString, QVector<int>> byWord;
};

#endif
