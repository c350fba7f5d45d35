#ifndef KESTROW_APP_PAGESCRIPT_H
#define KESTROW_APP_PAGESCRIPT_H

#include <QString>
#include <QStringList>

// Data handed to the program's own web pages as script text. CIF text (block
// names above all) may hold quotes, backslashes, line breaks or
// "</script>": written as it is, such text would end the string or the
// script element and run as code. Every text goes in as a string literal
// that stands for exactly that text.
namespace pageScript
{

// A double-quoted script string for text (textEscape::scriptString).
QString stringLiteral(const QString &text);
// "[" + the literals of the texts separated by ", " + "]".
QString arrayLiteral(const QStringList &texts);
// The page with a script element declaring the given variables (name and
// value in script form) placed in front of every "</head>".
QString withDeclarations(QString page, const QStringList &declarations);
// The text of a page file; empty when it cannot be read.
QString readPage(const QString &path);

} // namespace pageScript

#endif
