// Document, section and table tags out of exported HTML, and the tidying
// of the finished CIF text.
#include "convert/ciffromhtm.h"

#include "convert/replacementrows.h"

QString cifFromHtm::repHtmTagsSec(const QString &text)
{
    // Attribute forms and table tags are found in any case; bare tags only
    // as the export writes them. Minimal matching, so a comment or style
    // element ends at its first closing mark.
    using R = ReplacementRow;
    thread_local const ReplacementRows rows(
        {
            {R::Minimal, R"(<!doctype\s[^>]+>)", "", "<!"},
            {R::Text, "<html>", ""},
            {R::Minimal, R"(<html\s[^>]+>)", "", "<html"},
            {R::Minimal, R"(<style[^>]*>.*</style>)", "", "<style"},
            {R::Text, "</html>", ""},
            {R::Text, "<head>", ""},
            {R::Minimal, R"(<head\s[^>]+>)", "", "<head"},
            {R::Text, "</head>", ""},
            {R::Text, "<meta>", ""},
            {R::Minimal, R"(<meta\s[^>]+>)", "", "<meta"},
            // Qt 5 writes each cell's text as a paragraph, and a line feed
            // between the table's tags: a cell is its text alone.
            {R::Minimal, R"((<table[^>]*>|<tr[^>]*>|</td>|</tr>)\s+(?=<))", "\\1", "<t"},
            {R::Minimal, R"(<td([^>]*)>\s*<p(\s[^>]*)?>)", "<td\\1>", "<td"},
            {R::Minimal, R"(</p>\s*</td>)", "</td>", "</td"},
            {R::Minimal, R"(<table[^>]*>)", "", "<table"},
            {R::Minimal, R"(</table[^>]*>)", "", "</table"},
            {R::Minimal, R"(<tr[^>]*>)", "", "<tr"},
            {R::Minimal, R"(</tr[^>]*>)", "\n", "</tr"},
            {R::Minimal, R"(<td[^>]*>)", "", "<td"},
            {R::Minimal, R"(</td[^>]*>)", " ", "</td"},
            {R::Minimal, R"(<body\s[^>]+>)", "", "<body"},
            {R::Text, "<body>", ""},
            {R::Text, "</body>", ""},
            {R::Minimal, R"(<p\s[^>]+>)", "\n", "<p"},
            {R::Text, "<p>", "\n"},
            {R::Text, "</p>", "\n"},
            {R::Minimal, R"(<ul\s[^>]+>)", "", "<ul"},
            {R::Text, "<ul>", ""},
            {R::Text, "</ul>", ""},
            {R::Minimal, R"(<li\s[^>]+>)", "\n", "<li"},
            {R::Text, "<li>", "\n"},
            {R::Text, "</li>", "\n"},
            {R::Text, "<!--StartFragment-->", ""},
            {R::Text, "<!--EndFragment-->", ""},
            {R::Minimal, R"(<!--.*-->)", "", "<!--"},
            {R::Minimal, R"(<font\s[^>]+>)", "", "<font"},
            {R::Minimal, R"(</?font>)", "", "font>"},
        },
        Qt::CaseInsensitive);
    if (!text.contains(QLatin1Char('<')))
        return text;
    return rows.apply(text);
}

QString cifFromHtm::repTidy(const QString &text)
{
    using R = ReplacementRow;
    thread_local const ReplacementRows rows({
        // The image step doubled every backslash; this one sequence goes
        // back to a single backslash.
        {R::Text, "\\\\`n", "\\`n"},
        {R::Text, "\n\n\n\n\n\n", "\n\n"},
        {R::Text, "\n\n\n\n\n", "\n\n"},
        {R::Text, "\n\n\n\n", "\n\n"},
        {R::Text, "\n\n\n", "\n\n"},
        {R::Text, "<i>et al.,</i>", "<i>et al.</i>,"},
        {R::Text, ",</i>", "</i>,"},
        {R::Text, ",</i>", "</i>,"},
        {R::Text, ",</b>", "</b>,"},
        {R::Greedy, R"(</i>\s+<i>)", " ", "</i>"},
        {R::Greedy, R"(</b>\s+<b>)", " ", "</b>"},
        {R::Text, "</b><b>", ""},
        {R::Text, "</i><i>", ""},
    });
    return rows.apply(text);
}
