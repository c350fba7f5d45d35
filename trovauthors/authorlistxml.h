#ifndef KESTROW_TROVAUTHORS_AUTHORLISTXML_H
#define KESTROW_TROVAUTHORS_AUTHORLISTXML_H

#include <QString>
#include <QStringList>

// The author list XML form is read as the word processor's macros write it,
// by element names, not by an XML parser: an element runs from its start tag
// to the first end tag of its name after it (as the minimal, case-sensitive
// pattern "<name>(.*)</name>" finds it), and a value is the text between.
//
// Every search here is one forward scan: a start tag that has no end tag of
// its name after it ends the search, since no later start tag has one either.
// A received file of unclosed tags therefore costs no more than its length.
namespace authorListXml {

// Whether an element needs content: "<name>(.+)</name>" (NonEmpty) takes the
// first end tag after at least one character, so "<id></id>" holds no value.
enum class Content { Any, NonEmpty };

// Where one element lies in the text: its start tag at start, its content
// from contentStart to contentEnd, and the text after its end tag at end.
struct Span {
    int start = -1;
    int contentStart = -1;
    int contentEnd = -1;
    int end = -1;
    bool found() const { return start >= 0; }
};

// The first element of that name at or after from. With attributes, its
// start tag carries at least one character before its ">" (the wrappers,
// "<vexa:authors xmlns:vexa=...>").
Span find(const QString &text, const QString &name, int from = 0, Content content = Content::Any,
          bool attributes = false);

// The content of the first element of that name; false when there is none.
bool take(const QString &text, const QString &name, QString *value);
// The trimmed content of the first element with content; empty when absent.
QString field(const QString &text, const QString &name);
// Every element of that name, whole, in order.
QStringList elements(const QString &text, const QString &name);
// The content of every element of that name, in order.
QStringList contents(const QString &text, const QString &name, Content content = Content::Any, bool trimmed = false);
// The author and address list wrappers found in text replace the two texts.
void takeWrappers(const QString &text, QString *authors, QString *addresses);

// The text a value of the form stands for: its character references (also
// "&#X...;", which the pages' own reading took as one) and the five entities
// of XML read, one pass, so "&amp;lt;" is "&lt;".
QString valueText(const QString &value);

// The text with the content of every element of that name with content
// taken out ("<corrauthor>y</corrauthor>" becomes "<corrauthor></corrauthor>").
QString emptied(const QString &text, const QString &name);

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
