#ifndef KESTROW_CORE_LOOPDELIMITERS_H
#define KESTROW_CORE_LOOPDELIMITERS_H

#include <QChar>
#include <QString>

// The delimiters of a loop's list form, one for each entry (the count, the
// names, the values), kept as one character each: a loop of a hundred
// thousand values would otherwise hold as many texts. A value's code is its
// delimiter: ' ' for a bare value, a quote character, ';' for a text field;
// the count and the names have none.
namespace loopDelimiters {

constexpr QChar none = QChar(0);

// The delimiters as the loop's delimiter text has them: each one's text
// ("NULL" for none), joined by commas.
QString joined(const QString &codes);
// The codes of a delimiter text made by joined().
QString codesOf(const QString &joinedText);
// The delimiter text of one code, shared: no copy for each value.
const QString &text(QChar code);

} // namespace loopDelimiters

#endif
