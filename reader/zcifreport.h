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
    int line = -1; // line of the text as laid out anew; -1 for the whole text
    QString level;
    QString dataName;
    QString blockName;
    QString message;
};

#endif
