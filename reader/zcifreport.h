#ifndef KESTROW_READER_ZCIFREPORT_H
#define KESTROW_READER_ZCIFREPORT_H

#include <QString>

// One report line of the reader. Problems of the content never stop a read:
// they become report lines, in reading order, and the values concerned are
// kept.
//
// Levels: "ERROR", "WARNING", "INFO", "INFOC", "REPLACED", "REPLACEDdelims",
// "REMOVED".
struct zCifReport
{
    int line = -1; // line of the file read; -1 for the whole text
    QString level;
    QString dataName;
    QString blockName;
    QString message;
    // The same line in the text as laid out anew, which the CIF pane shows:
    // set aside values stand there on one line, and an element that shared
    // a line with another begins a line of its own. -1 where it is not known
    // or for the whole text.
    int textLine = -1;
};

#endif
