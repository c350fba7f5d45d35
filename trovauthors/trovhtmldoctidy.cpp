// The tidy that every piece of the word processor's HTML passes before the
// converter stores it: paragraph and table tags when asked for, the bare
// inline formats, the converter's own elements and coloured content.

#include "trovauthors/trovhtmldoc.h"

#include <QRegularExpression>

namespace {

// White space here includes the no-break space and the other separators.
QRegularExpression rx(const QString &pattern)
{
    return QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption);
}

} // namespace

QString trovHtmlDoc::tidyHtml(const QString &html, const QStringList &keys)
{
    const bool paragraphs = keys.contains(QStringLiteral("p"));
    const bool tables = keys.contains(QStringLiteral("table"));
    QString text = html;
    if (paragraphs)
        text.replace(rx(QStringLiteral("<p\\s+>")), QStringLiteral("<p>"));
    for (const QString tag : {"sub", "sup", "i", "b", "u"}) {
        text.replace(rx(QLatin1Char('<') + tag + QStringLiteral("\\s[^>]+>")), QLatin1Char('<') + tag + QLatin1Char('>'));
        text.replace(rx(QLatin1Char('<') + tag + QStringLiteral("\\s+>")), QLatin1Char('<') + tag + QLatin1Char('>'));
    }
    // Kept block tags are renamed for the deletion of all other tags.
    if (tables) {
        text.replace(rx(QStringLiteral("<(table|th|tr|td)(\\s[^>]+>)")), QStringLiteral("<xtrov_\\1\\2"));
        text.replace(rx(QStringLiteral("<(table|th|tr|td)\\s*>")), QStringLiteral("<xtrov_\\1>"));
        text.replace(rx(QStringLiteral("</(table|th|tr|td)\\s*>")), QStringLiteral("</xtrov_\\1>"));
    }
    if (paragraphs) {
        text.replace(rx(QStringLiteral("<p(\\s[^>]+>)")), QStringLiteral("<xtrov_p\\1"));
        text.replace(rx(QStringLiteral("<p\\s*>")), QStringLiteral("<xtrov_p>"));
        text.replace(rx(QStringLiteral("</p\\s*>")), QStringLiteral("</xtrov_p>"));
    }
    text = replaceColorSpans(text);
    static const QRegularExpression otherTags = rx(QStringLiteral(
        "<(?!(trov_[^>]+>|xtrov_[^>]+>|i>|b>|sub>|sup>|u>|/xtrov_[^>]+>|/trov_[^>]+>|/i>|/b>|/sub>|/sup>|/u>))[^>]+>"));
    text.remove(otherTags);
    text.replace(QStringLiteral("<xtrov_"), QStringLiteral("<"));
    text.replace(QStringLiteral("</xtrov_"), QStringLiteral("</"));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    static const QRegularExpression blanks = rx(QStringLiteral("\\s+"));
    text.replace(rx(QStringLiteral("<(b|i|sub|sup)>\\s+")), QStringLiteral(" <\\1>"));
    text.replace(rx(QStringLiteral("\\s+</(b|i|sub|sup)>")), QStringLiteral("</\\1> "));
    text.replace(blanks, QStringLiteral(" "));
    text.replace(QStringLiteral("</b> <b>"), QStringLiteral(" "));
    text.replace(QStringLiteral("</i> <i>"), QStringLiteral(" "));
    for (const char *joint : {"</b><b>", "</i><i>", "</sup><sup>", "</sub><sub>"})
        text.remove(QLatin1String(joint));
    text.replace(blanks, QStringLiteral(" "));
    for (const char *blank : {"<b> </b>", "<i> </i>", "<sup> </sup>", "<sub> </sub>"})
        text.replace(QLatin1String(blank), QStringLiteral(" "));
    text.replace(rx(QStringLiteral("<i>\\s+</i>")), QStringLiteral(" "));
    for (const char *empty : {"<b></b>", "<i></i>", "<sup></sup>", "<sub></sub>"})
        text.remove(QLatin1String(empty));
    text.replace(blanks, QStringLiteral(" "));
    // Trimmed with the same notion of white space.
    static const QRegularExpression ends = rx(QStringLiteral("^\\s+|\\s+$"));
    return text.remove(ends);
}
