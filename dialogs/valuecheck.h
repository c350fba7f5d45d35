#ifndef KESTROW_DIALOGS_VALUECHECK_H
#define KESTROW_DIALOGS_VALUECHECK_H

#include <QChar>
#include <QString>

// The checks of one typed value against a dictionary definition that the
// single-value input wizard and the table editors share, so that a value
// passes or fails alike in both.
namespace valueCheck
{

// The quote (or semicolon) that encloses the text, else a null character.
QChar delimiter(const QString &text);
// The text is one of the enumeration's values (joined by ",\t"), ignoring
// case; refinement flags pass when every letter is a permitted one.
bool permitted(const QString &dataName, const QString &text, const QString &enumeration);
// Checks a number with its s.u. and exponent against a range ("min:max",
// either side may be empty; a text without ":" is no range). Returns the
// message paragraphs, empty when the number passes; name goes into the
// message of a text that is no number. *ok is always written.
QString number(const QString &name, const QString &text, const QString &range, bool *ok);

} // namespace valueCheck

#endif
