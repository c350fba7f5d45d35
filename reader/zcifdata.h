#ifndef KESTROW_READER_ZCIFDATA_H
#define KESTROW_READER_ZCIFDATA_H

#include <QString>

// One entry of a block's item table. A single item carries its name as
// written, its value without delimiters and where it stood; every data name
// of a loop gets an entry of its own that only points at the loop.
//
// The default value, (empty, empty, empty, false, -1, -1, -1), is what a
// lookup returns when nothing is found.
struct zCifData
{
    QString name;      // single item: the data name as written; empty for a loop entry
    QString value;     // single item: the value without its delimiters
    QString delimiter; // "", "'", "\"", ";" or a CIF 2.0 triple quote
    bool looped = false;
    // Single item: the line of the data name in the text the reader
    // returned (of the value's last line after a CIF 2.0 list or table);
    // loop entry: index in the block's loops.
    int lineOrLoop = -1;
    int startOffset = -1; // single item: where its text starts in the text the reader returned
    int endOffset = -1;   // single item: where reading went on after it
};

#endif
