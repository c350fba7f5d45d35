#ifndef KESTROW_COMMON_TEXTFOLD_H
#define KESTROW_COMMON_TEXTFOLD_H

#include <QPair>
#include <QString>
#include <QVector>

#include <functional>

// Folding of values for CIF text fields, shared by the item writer's
// cifStringF::spliteigthy and CifLoop::printLoop, which fold alike, the
// table editors and the reader's writers. A value that a fold has to break
// with a fold mark (inside a word, after punctuation, before "<") is written
// in the CIF line-folding protocol's form: fieldBody puts it right after the
// field's opening ";", which makes the field open with ";\", and every
// reader of the protocol joins each line that ends with a backslash (blanks
// and tabs after it allowed) to the next. A backslash of the text at a line
// end is then guarded, so that those readers give back exactly the text with
// its breaks: a break at a blank after such a backslash goes elsewhere, or
// keeps the blank and folds after it; a line of the text that ends with a
// backslash gets a fold mark after that backslash, and its line end stands
// on the line after (an empty one), so the result may end with a line end
// that the caller keeps. A value whose first line is a backslash alone is
// folded so too, since that line would open the protocol. Any other value
// that needs no fold comes back as it stands, to be written on the lines
// below a ";" of its own, where no reader joins lines.
namespace textFold
{

// The parts of a text that a fold must not break, as [start, end) pairs in
// order (the addresses of a reference list, which stay whole on one line).
using unbrokenParts = std::function<QVector<QPair<int, int>>(const QString &text)>;

// The longest line CIF 1.1 allows.
const int longestLine = 2048;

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
QString foldTextField(const QString &value, const unbrokenParts &keepWhole);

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
QString foldToWidth(const QString &value, int width, bool carriageReturnsToo);

// What follows a text field's opening ";", up to the line end before its
// closing one, for the result of a fold above: a folded result right after
// the ";", where every reader of the protocol looks for its first line, any
// other on the lines below. The one place that tells the two apart, so that
// every writer opens a folded field alike.
QString fieldBody(const QString &folded);

// A blank before every ";" that would begin a line of a text field: such a
// line would close the field early and leave the rest of the value to be read
// as CIF, so the value loses no more than that one blank's difference.
QString protectLineStarts(const QString &text);

} // namespace textFold

#endif
