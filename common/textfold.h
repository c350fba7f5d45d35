#ifndef KESTROW_COMMON_TEXTFOLD_H
#define KESTROW_COMMON_TEXTFOLD_H

#include <QPair>
#include <QString>
#include <QVector>

#include <functional>

// Folding of values for CIF text fields, shared by the item writer's
// cifStringF::spliteigthy and CifLoop::printLoop, which fold alike, the
// table editors and the reader's writers.
namespace textFold
{

// The parts of a text that a fold must not break, as [start, end) pairs in
// order (the addresses of a reference list, which stay whole on one line).
using unbrokenParts = std::function<QVector<QPair<int, int>>(const QString &text)>;

// The longest line CIF 1.1 allows.
const int longestLine = 2048;

// Where the folded text stands in its text field.
enum class placement {
    // On the lines after a ";" that stands on a line of its own, as the loop
    // writers place it: the field does not open with the line-folding
    // protocol's ";\", so every backslash is read as it stands.
    ownLines,
    // Right after the opening ";": a result that begins with a backslash line
    // opens the field with ";\", and every reader of the line-folding
    // protocol joins each line that ends with a backslash (blanks and tabs
    // after it allowed) to the next. Such a result gives those readers back
    // exactly the text with its breaks: a break at a blank after a backslash
    // of the text goes elsewhere, or keeps the blank and folds after it; a
    // line of the text that ends with a backslash gets a fold mark after
    // that backslash, and its line end stands on the line after (an empty
    // one), so the result may end with a line end that the caller keeps. A
    // result that would begin with a backslash line of the text is folded.
    afterOpening
};

// The value trimmed, with blanks before line ends removed, folded to lines of
// at most 80 characters and runs of empty lines shortened. A line that had to
// be broken inside a word, after punctuation or before "<" ends with a
// backslash, and the result then begins with a backslash line (the CIF
// line-folding convention). No line of the result begins with ";".
QString foldTextField(const QString &value);
// The same, but a part that keepWhole names is never broken: it goes to a
// line of its own where it fits one, else the line that holds it runs on to
// the blank after it; a line that would run on past longestLine is folded
// there, which the line-folding protocol joins again.
QString foldTextField(const QString &value, const unbrokenParts &keepWhole, placement where = placement::ownLines);

// The folding of the table editors' long values: the same breaks and
// clean-up as foldTextField, except that blanks before line ends stay and a
// line broken inside a word, after punctuation or before "<" may hold one
// character more.
QString wrapEighty(const QString &value);

// The folding of the reader's writers: the breaks of foldTextField for lines
// of at most width characters (a width below 8 is taken as 8, which leaves
// room for a piece of a word and its fold mark), blanks removed before line
// feeds and, when carriageReturnsToo, before carriage returns; every run of
// empty lines becomes one, and line starts are left to the caller to guard.
QString foldToWidth(const QString &value, int width, bool carriageReturnsToo, placement where);

// A blank before every ";" that would begin a line of a text field: such a
// line would close the field early and leave the rest of the value to be read
// as CIF, so the value loses no more than that one blank's difference.
QString protectLineStarts(const QString &text);

} // namespace textFold

#endif
