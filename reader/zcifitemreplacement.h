#ifndef KESTROW_READER_ZCIFITEMREPLACEMENT_H
#define KESTROW_READER_ZCIFITEMREPLACEMENT_H

#include <QString>

// One proposed change of the reader's whole text: the span of length
// characters from start gives way to text. Proposals are collected by the
// start of their span and applied in one pass, so no step edits the text
// another step still reads positions from.
struct zCifItemReplacement
{
    QString name; // the data name the change is reported under
    int line = -1; // for the report; -1 when none
    int start = 0;
    int length = 0;
    QString text;
};

#endif
