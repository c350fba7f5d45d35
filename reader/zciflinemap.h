#ifndef KESTROW_READER_ZCIFLINEMAP_H
#define KESTROW_READER_ZCIFLINEMAP_H

#include <QVector>

// Which line of the file a line of the text as laid out anew came from.
// The reader marks where each element begins in both; between two marks
// the lines run in step, and no line maps beyond the file's line of the
// next mark, so that a line of an element laid out longer than it stood in
// the file (a loop rebuilt, a value written in another form) stays with
// that element.
class zCifLineMap
{
public:
    // The text's line textLine is the file's line fileLine. Marks come in
    // the order of the text.
    void mark(int textLine, int fileLine);
    // The file's last line: no line maps beyond it.
    void close(int lastFileLine);
    // The file's line of the text's line textLine; textLine itself before
    // the first mark and for -1.
    int fileLine(int textLine) const;
    // The other way: the text's line that holds what the file's line fileLine
    // held, the first line of the element when the text lays that element
    // out on fewer lines; fileLine itself before the first mark and for -1.
    int textLine(int fileLine) const;

private:
    struct Mark
    {
        int textLine;
        int fileLine;
    };
    QVector<Mark> marks;
    int lastFileLine = -1; // -1 until the file's end is known
};

#endif
