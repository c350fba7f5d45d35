#ifndef KESTROW_COMMON_TEXTFOLD_H
#define KESTROW_COMMON_TEXTFOLD_H

#include <QPair>
#include <QString>
#include <QVector>

#include <functional>

// Folding of values for CIF text fields, shared by the item writer's
// cifStringF::spliteigthy and CifLoop::printLoop, which fold alike.
namespace textFold
{

// The parts of a text that a fold must not break, as [start, end) pairs in
// order (the addresses of a reference list, which stay whole on one line).
using unbrokenParts = std::function<QVector<QPair<int, int>>(const QString &text)>;

// The value trimmed, with blanks before line ends removed, folded to lines of
// at most 80 characters and runs of empty lines shortened. A line that had to
// be broken inside a word, after punctuation or before "<" ends with a
// backslash, and the result then begins with a backslash line (the CIF
// line-folding convention). No line of the result begins with ";".
QString foldTextField(const QString &value);
// The same, but a part that keepWhole names is never broken: it goes to a
// line of its own where it fits one, else the line that holds it runs on to
// the blank after it.
QString foldTextField(const QString &value, const unbrokenParts &keepWhole);

// The folding of the table editors' long values: the same breaks and
// clean-up as foldTextField, except that blanks before line ends stay and a
// line broken inside a word, after punctuation or before "<" may hold one
// character more.
QString wrapEighty(const QString &value);

// A blank before every ";" that would begin a line of a text field: such a
// line would close the field early and leave the rest of the value to be read
// as CIF, so the value loses no more than that one blank's difference.
QString protectLineStarts(const QString &text);

} // namespace textFold

#endif
