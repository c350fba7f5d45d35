#ifndef KESTROW_READER_ZCIFLOOP_H
#define KESTROW_READER_ZCIFLOOP_H

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// One loop of the reader's model, a plain value type. Loops travel as their
// list form: entry 0 the number of data names in decimal, then the names,
// then all values row by row. The reader stores only the list form, the
// names line and the loop's place in the text; names, columns and rows are
// built from the list form on first use, so a file with many loops that
// nobody queries costs only the storing of each list.
class zCifLoop
{
public:
    // Empty names line, a list form holding one empty string, line -1.
    zCifLoop();
    zCifLoop(const QStringList &listForm, const QString &options);

    // Fills the loop from a list form; an empty list reads listForm again.
    // With the option "nodots", "." and "?" become empty values; without it
    // empty values become ".".
    void setLoop(const QStringList &list, const QString &options);
    void setStringOptions(const QString &options);

    QStringList datanames();       // lower-case names in column order
    QList<QStringList> rows();     // complete rows only
    QList<QStringList> columns();  // one list per name, incomplete last row included
    QStringList values();          // all values in row order
    QStringList getValues(const QString &dataName); // empty when the loop lacks the name

    QString namesLine; // lower-case names, each followed by one blank
    QStringList listForm;
    int lineNumber = -1;
    int startOffset = -1;
    int endOffset = -1;
    QHash<QString, int> nameIndex;
    QStringList nameList;
    QStringList valueList;
    QList<QStringList> columnList;
    QList<QStringList> rowList;

private:
    // Reading operations build the loop from listForm when the list they
    // look at is still empty.
    void buildIfEmpty(bool empty);
};

#endif
