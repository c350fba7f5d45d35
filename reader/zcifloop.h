#ifndef KESTROW_READER_ZCIFLOOP_H
#define KESTROW_READER_ZCIFLOOP_H

#include "reader/zciflistform.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class CifLoop;

// One loop of the reader's model, a plain value type. Loops travel as their
// list form: entry 0 the number of data names in decimal, then the names,
// then all values row by row. The reader stores only the list form (its
// values held compactly, see zCifListForm), the names line and the loop's
// place in the text; names, columns and rows are built from the list form on
// first use, so a file with many loops that nobody queries costs only the
// storing of each list.
//
// Reading operations may build the loop, so none of them is const, and two
// threads must not use one loop object at once. Nothing here reports errors:
// a data name the loop lacks gives empty texts or lists.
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
    // Whether the names line holds the lower-case name whole (a loop of
    // _x_b does not hold _b); the loop is not built for it.
    bool holdsName(const QString &name) const;
    // The distinct values of a column in order of first appearance; a list
    // of one empty text when the loop lacks the name.
    QStringList getUniqueValues(const QString &dataName);
    // The rows cut down to the names, in their order ("" for a name the loop
    // lacks). A non-empty filter value must equal the row's value; with mode
    // 1 a row is kept when at least one filter holds.
    QList<QStringList> getRows(const QStringList &names, const QStringList &filterValues, const int &mode);
    // New loops; this loop is not changed.
    zCifLoop loopFromLoop(const QStringList &names);
    zCifLoop addLoop(const zCifLoop &other); // this loop's rows, then the other's, over both sets of names
    // The rows whose values equal every match value get the set values
    // (lower-case names only); mode 1 changes the first such row only.
    zCifLoop replaceInRows(const QStringList &matchNames, const QStringList &matchValues,
                           const QStringList &setNames, const QStringList &setValues, bool *replaced, int mode);

    // Row edits. An empty value in addRow takes the name's default when
    // there is one; position -1 (or one past the rows) appends.
    void addRow(const int &position, const QString &value, const QHash<QString, QString> *defaults);
    void deleteRow(const int &row);
    void moveRow(const int &from, const int &to);

    // The loop as CIF text; the tagged form carries the loop markers. No
    // line end follows the last value unless it is a text field.
    QString printLoop();
    QString printLoopTagged();
    // The content of a text field folded to lines of at most 80 characters.
    QString wrapTextField(const QString &text);

    QString namesLine; // lower-case names, each followed by one blank
    zCifListForm listForm;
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
    // look at is still empty and the loop was never built. A loop that was
    // built stays as it is, so one whose rows were all deleted does not get
    // them back from its list form.
    void buildIfEmpty(bool empty);
    CifLoop rowOperations() const;
    void takeRows(const CifLoop &edited);
    QString printed(bool tagged);

    bool built = false;
};

#endif
