#ifndef KESTROW_CORE_CIFLOOPITEM_H
#define KESTROW_CORE_CIFLOOPITEM_H

#include <QString>

// One element of a loop read with offsets into the loop text, so that a
// caller can select exactly one value (delimiters included) in the CIF pane:
// the loop's document position plus [startOffset, endOffset).
struct CifLoopItem
{
    QString kind;      // "columns", "dataname", "data", or empty for a filler
    QString text;      // count, data name as written, or value without delimiters
    QString delimiter; // ";" or the quote character; empty for bare values
    int lineIndex = -1; // loop-text line of the name or value (closing line of a text field)
    int startOffset = -1;
    int endOffset = -1;
};

#endif
