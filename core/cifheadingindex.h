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

    // The snapshot's count of changes this describes; -1 before the first.
    int changes = -1;
    // A heading stands after a ";" line that opens a field.
    bool anyInField = false;
    QVector<Heading> headings;
    // Indexes into headings by the name after "data_" as written...
    QHash<QString, QVector<int>> byName;
    // ...and by the heading's word up to a blank or tab, case folded.
    QHash<QString, QVector<int>> byWord;
};

#endif
