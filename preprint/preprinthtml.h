#ifndef KESTROW_PREPRINT_PREPRINTHTML_H
#define KESTROW_PREPRINT_PREPRINTHTML_H

#include "common/qtpattern.h"
#include "convert/textsearch.h"

#include <QRegExp>
#include <QString>

// Small pieces that the builders of the static preprint share.
namespace preprintHtml
{

// The link back to the top that every heading carries.
inline const QString topLink = QStringLiteral(" <span class=\"toplink\"><a class=\"buttons\" href=\"#top\">top</a></span>"
                                              "<!-- endtoplinkspan -->");

// Every match of a regular expression in Qt's syntax replaced, "\1" filling
// in the first group; minimal matches as little as possible.
inline void replacePattern(QString &text, const QString &pattern, const QString &replacement, bool minimal = false)
{
    qtPattern::replaceAll(text, pattern, replacement, minimal);
}

// A literal replacement over the whole page, found the fast way.
inline void replaceLiteral(QString &text, const char *search, const char *replacement)
{
    textSearch::replaceAll(text, QString::fromLatin1(search), QString::fromLatin1(replacement));
}

// The opening and closing link tags removed, the linked text kept. Every
// anchor's start goes with the ends: a named one of CIF text, left open,
// would take in the heading's link to the top and end a contents link it
// stands in.
inline void removeLinks(QString &text)
{
    text.remove(QRegExp(QStringLiteral("<[Aa]\\s+[^>]+>")));
    text.remove(QRegExp(QStringLiteral("</[Aa]>")));
}

// Italic and bold tags removed, for a text whose tags do not pair.
inline void dropItalicBold(QString &text)
{
    for (const char *tag : {"<i>", "</i>", "<b>", "</b>"})
        text.remove(QLatin1String(tag));
}

} // namespace preprintHtml

#endif
