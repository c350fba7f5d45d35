// Dictionary text to the small HTML subset of the browser's page: every tag
// is escaped, then a fixed list of harmless tags is let through again, so
// that dictionary text can never bring other markup into the page.

#include "dialogs/dicform.h"

#include <QRegExp>

QString dicForm::ciftohtmMin(const QString &text)
{
    static const char *const literalRows[][2] = {
        {"&lt;p>", "<p>"},          {"&lt;/p>", "</p>"},         {"&lt;tt>", "<tt>"},
        {"&lt;/tt>", "</tt>"},      {"&lt;pre>", "<pre>"},       {"&lt;/pre>", "</pre>"},
        {"&lt;br>", "<br>"},        {"&lt;tr>", "<tr>"},         {"&lt;tr >", "<tr>"},
        {"&lt;/tr>", "</tr>"},      {"&lt;td>", "<td>"},
    };
    static const char *const laterRows[][2] = {
        {"&lt;/td>", "</td>"},         {"&lt;table>", "<table>"},     {"&lt;/table>", "</table>"},
        {"&lt;A href=", "<A href="},   {"&lt;/A>", "</A>"},           {"&lt;CIF href=", "<A href="},
        {"&lt;/CIF>", "</A>"},         {"&lt;a href=", "<A href="},   {"&lt;/a>", "</a>"},
        {"&lt;A name=", "<A name="},   {"&lt;CIF name=", "<A name="}, {"&lt;a name=", "<A name="},
        {"&lt;font", "<font"},         {"&lt;/font>", "</font>"},     {"&lt;b>", "<b>"},
        {"&lt;/b>", "</b>"},           {"&lt;i>", "<i>"},             {"&lt;/i>", "</i>"},
    };
    // Every rule acts on a "<" or on an "&lt;": most values hold neither.
    if (!text.contains(QLatin1Char('<')) && !text.contains(QLatin1String("&lt;")))
        return text;
    QString result = findreplace(text, QStringLiteral("<"), QStringLiteral("&lt;"));
    for (const auto &row : literalRows)
        result = findreplace(result, QLatin1String(row[0]), QLatin1String(row[1]));
    // A td tag loses its attributes (the loop tables' widths).
    result = findreplaceRex(result, QStringLiteral("&lt;td[^>]+>"), QStringLiteral("<td>"), 2);
    for (const auto &row : laterRows)
        result = findreplace(result, QLatin1String(row[0]), QLatin1String(row[1]));
    result.replace(QRegExp(QStringLiteral("&lt;!--[^-]+-->")), QString());
    return result;
}
