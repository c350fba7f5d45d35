#ifndef KESTROW_APP_GEOMETRYROWS_H
#define KESTROW_APP_GEOMETRYROWS_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringRef>
#include <QVector>

class QTextBlock;
class QTextDocument;
struct GeomKind;

// The rows of one structure block's bond, contact, angle and torsion loops
// as the last full build of its geometry table read them, each with its line
// in the CIF pane. A key typed into an angle loop of tens of thousands of
// rows changes one row: knowing the rows, the update reads that line alone
// and rewrites one table row instead of building the whole table again.
//
// The rows stay true only while the pane's text has changed nowhere but in
// the one line being looked at: every change of the pane is followed, and
// any other (another line, a line added or removed, another text loaded)
// leaves the rows unusable until they are read again.
class geometryRows : public QObject
{
    Q_OBJECT

public:
    struct loop {
        const GeomKind *kind = nullptr;
        int firstLine = -1;      // the pane's line of the first row
        int values = 0;          // the values on each row's line
        QVector<int> fieldValue; // per field of GeomKind::columns its value on the line, or -1
        // Each row's line as the table read it, all of them in one text: a
        // row's line is plain values, ASCII alone, so one byte a character
        // holds it, and an angle loop's tens of thousands of lines make one
        // string. A line the update rewrote stands apart.
        QByteArray lineText;
        QVector<int> lineStarts; // per row where its line begins, then the end
        QHash<int, QString> rewritten;
        int lineCount() const { return lineStarts.isEmpty() ? 0 : lineStarts.size() - 1; }
        // The line of a row as it is now kept.
        QString line(int index) const;
        // Whether the text is the row's line as kept.
        bool lineIs(int index, const QStringRef &text) const;
        void appendLine(const QStringRef &text);
        void rewriteLine(int index, const QString &text) { rewritten.insert(index, text); }
        QVector<int> entries;    // per row its place among the table's entries, or -1 unshown
        QVector<int> rowOfEntry; // per entry its row
        int run = -1;            // which run of cut tables the loop's table is, or -1
        QStringList header;      // the "loop_" line and the names' lines
        // A row's fields in the order of GeomKind::columns, from its line's values.
        QStringList row(const QStringList &values) const;
    };
    struct held {
        QString mode;
        QList<loop> loops;
        QStringList codes;                  // the operations as the table numbers them
        QHash<QString, QString> operations; // per site-symmetry code its operation
        // The pane has changed since the rows were read or checked only
        // where the rows know it.
        bool checked = true;
    };

    explicit geometryRows(QObject *parent = nullptr);

    // The pane whose changes are followed.
    void follow(QTextDocument *document);
    // Rows of a block about to be read from the pane as it stands now: the
    // other blocks' rows are kept only while the pane has not changed since
    // they were read.
    held &reset(const QString &block, const QString &mode);
    void forget();

    // The rows of a block for the mode, or null. *clean: the pane changed
    // since they were read only inside line; else they are to be checked
    // against the pane before they serve.
    held *heldFor(const QString &block, const QString &mode, const QTextBlock &line, bool *clean);
    void drop(const QString &block);
    // Whether rows of the block are held, for any mode.
    bool holds(const QString &block) const;
    // The changes so far are in the rows: those of the other blocks too, when
    // the pane changed only inside line since the rows were read or checked.
    void settled(const QString &block, bool clean);

    // The values of a line written as one row of plain values: none quoted,
    // none a text field, a comment or something that ends a loop, and no
    // character that the preprint's markup conversion reads. False for any
    // other line.
    static bool plainValues(const QString &line, QStringList *values);
    // The same, each value a part of line: a loop's rows are read line after
    // line, tens of thousands of them, without a string made for each value.
    static bool plainValues(const QStringRef &line, QVector<QStringRef> *values);

private:
    void contentsChange(int position, int removed, int added);

    QPointer<QTextDocument> followed;
    QHash<QString, held> blocks;
    int lineCount = 0;
    // The span of the pane that changed since the rows were read, or -1.
    int changedFrom = -1;
    int changedTo = -1;
};

#endif
