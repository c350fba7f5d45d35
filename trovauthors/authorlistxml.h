#ifndef KESTROW_TROVAUTHORS_AUTHORLISTXML_H
#define KESTROW_TROVAUTHORS_AUTHORLISTXML_H

#include <QString>
#include <QStringList>

// The author list XML form is read by text patterns (minimal, case-sensitive),
// as the word processor's macros write it, not by an XML parser.
namespace authorListXml {

// The first capture of a minimal pattern in text; false when absent.
bool take(const QString &text, const QString &pattern, QString *value);
// The trimmed content of the first <element>...</element>; empty when absent.
QString field(const QString &text, const QString &element);
// The first capture of every match of a minimal pattern, in order.
QStringList all(const QString &text, const QString &pattern, bool trimmed = false);
// The author and address list wrappers found in text replace the two texts.
void takeWrappers(const QString &text, QString *authors, QString *addresses);

} // namespace authorListXml

#endif
