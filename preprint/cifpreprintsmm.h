#ifndef KESTROW_PREPRINT_CIFPREPRINTSMM_H
#define KESTROW_PREPRINT_CIFPREPRINTSMM_H

#include <QRegularExpression>
#include <QString>

// Small pieces shared by the builders of the macromolecular paper.
namespace mmPage
{

// A text as it reads back unchanged from a single-quoted Perl string.
QString perlQuoted(const QString &text);
// "'key' => 'value',\n" (value already quoted).
QString perlLine(const QString &key, const QString &value);
// What an item lookup gives for a missing or null value.
bool missingHtml(const QString &html);
// The symbol font named by the converters as the page's font list.
QString fixSymbolFont(QString html);
// Every match of expression in text replaced by with, taken literally.
QString replaceLiteral(const QString &text, const QRegularExpression &expression, const QString &with);
// The heading of a section with its link back to the top.
QString sectionHeading(const QString &anchor, const QString &title);

} // namespace mmPage

#endif
