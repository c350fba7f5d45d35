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

// The elements of text at its top level, whole and in order: each runs from
// its start tag to the first end tag of its name (the form never nests an
// element in one of its own name), or is a self-closed tag. Text between
// them, comments and declarations are not elements.
QStringList topLevelElements(const QString &text);

// The list a page hands back (written) with what the exchange file held and
// the page does not edit: the elements of each wrapper other than its
// authors or addresses (the funder groups), and the elements outside the
// wrappers (the journal's category and field), each kept only where the
// written list holds no element of that name; a declaration in front too.
QString keepUnedited(const QString &held, const QString &written);

} // namespace authorListXml

#endif
