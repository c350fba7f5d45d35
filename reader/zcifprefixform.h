#ifndef KESTROW_READER_ZCIFPREFIXFORM_H
#define KESTROW_READER_ZCIFPREFIXFORM_H

#include <QString>
#include <QStringRef>

// The "CIF2>" prefix form: the CIF 1.1 text field into which the reader
// writes a CIF 2.0 list or table when it reads for CIF 1.1, and the way
// back. A reader of CIF 2.0 takes such a field for a text, not for the list
// it holds: a CIF 2.0 file keeps its lists and tables only when the fields
// are unfolded again before it is written.
namespace ZCifPrefixForm {

// Whether the text declares CIF 2.0: it begins with the magic code.
bool declaresCif2(const QStringRef &text);

// The text field that stands for the value text of a list or table (as it
// was written, over one or more lines): a line end, ";CIF2>" and a
// backslash, every line of the value behind "CIF2>", and ";" on a line of
// its own, which a line end ends.
QString folded(const QString &valueText);

// The CIF text with every text field of the prefix form that folded made
// of a list or table put back as that list or table, in place of the
// field; what a list stood beside on its line before it was folded stands
// beside it again. Any other text field, and a field in the prefix form
// that holds no whole list or table, stays as it is.
QString unfolded(const QString &cifText);

// The CIF text as a file is written from it: unfolded when it declares
// CIF 2.0, else as it is (a CIF 1.1 file holds its lists in the prefix
// form).
QString forWriting(const QString &cifText);

} // namespace ZCifPrefixForm

#endif
