// Inline formatting of exported HTML to CIF markup. The order of the rows
// is behaviour: the style rows see a span only after its colour, size and
// family declarations are gone, the joins act on the tags the style rows
// wrote, and the placeholders for literal "~" and "^" are written out only
// after every subscript and superscript has become "~" or "^".
//
// Qt 5 writes a family in quotes (single quotes, or "&quot;" when the name
// holds a single quote); the family rows take the quoted and the bare form.
#include "convert/ciffromhtm.h"

#include "convert/replacementrows.h"

#include <QRegExp>

#include <vector>

namespace {

using R = ReplacementRow;

// Up to the family rows: closing link tags, line breaks, the overline
// code, colours and sizes, and the preview's own symbol family.
const ReplacementRows &rowsBeforeFamily()
{
    thread_local const ReplacementRows rows({
        {R::Text, "</a>", ""},
        {R::Text, "</a >", ""},
        {R::Text, "</A >", ""},
        {R::Text, "</A>", ""},
        {R::Text, "<br />", "\n"},
        {R::Text, "<br>", "\n"},
        {R::Text, "</p><p>", "\n\n"},
        // Only a digit right after the span's opening tag gets the code.
        {R::Greedy, R"((<span style="[^"]*)text-decoration\s*:\s*overline([^>]+>)([0-9]))", "\\1\\2\\=\\3",
         "overline"},
        // Colours only inside a span's style (a span may carry a text and
        // a background colour): text that the author typed stays as typed.
        {R::Greedy, R"((<span style="[^">]*)color:#......;?)", "\\1", "color:#"},
        {R::Greedy, R"((<span style="[^">]*)color:#......;?)", "\\1", "color:#"},
        {R::Minimal, R"((<span\s*[^>]+)font-size:[^;]+;)", "\\1", "font-size:"},
        {R::Minimal, R"(<span style="\s*font-family:'?Standard Symbols l'?;?\s*">(.+)</span>)", "\\1",
         "Standard Symbols l"},
        {R::Text, "font-family:Standard Symbols l;", ""},
        {R::Text, "font-family:'Standard Symbols l';", ""},
    });
    return rows;
}

// From the other families on: style spans to tags, runs joined, sub- and
// superscripts to "~" and "^", images, placeholders, empty runs.
// White space at an inside edge of a bold or italic run goes outside it,
// as one blank; a run of white space alone becomes a blank.
const std::vector<ReplacementRow> &runEdgeRows()
{
    static const std::vector<ReplacementRow> rows = {
        {R::Greedy, R"(<i>\s+)", " <i>", "<i>"},
        {R::Greedy, R"(\s+</i>)", "</i> ", "</i>"},
        {R::Greedy, R"(<i>\s+</i>)", " ", "<i>"},
        {R::Greedy, R"(<b>\s+)", " <b>", "<b>"},
        {R::Greedy, R"(\s+</b>)", "</b> ", "</b>"},
        {R::Greedy, R"(<b>\s+</b>)", " ", "<b>"},
    };
    return rows;
}

const ReplacementRows &rowsAfterFamily()
{
    thread_local const ReplacementRows rows({{
        {R::Minimal, R"((<span\s*[^>]+)font-family:[^;]+;)", "\\1", "font-family:"},

        {R::Minimal, R"(<span style="\s*vertical-align:sub;?\s*">(.+)</span>)", "<sub>\\1</sub>", "<span"},
        {R::Minimal, R"(<span style="\s*vertical-align:super;?\s*">(.+)</span>)", "<sup>\\1</sup>", "<span"},
        {R::Minimal, R"(<span style="\s*font-style:italic;\s*vertical-align:sub;?\s*">(.+)</span>)",
         "<i><sub>\\1</sub></i>", "<span"},
        {R::Minimal, R"(<span style="\s*font-style:italic;\s*vertical-align:super;?\s*">(.+)</span>)",
         "<i><sup>\\1</sup></i>", "<span"},
        {R::Minimal, R"(<span style="\s*font-weight:600;\s*vertical-align:sub;?\s*">(.+)</span>)",
         "<b><sub>\\1</sub></b>", "<span"},
        {R::Minimal, R"(<span style="\s*font-weight:600;\s*vertical-align:super;?\s*">(.+)</span>)",
         "<b><sup>\\1</sup></b>", "<span"},
        {R::Minimal,
         R"(<span style="\s*font-style:italic;\s*font-weight:600;\s*vertical-align:sub;?\s*">(.+)</span>)",
         "<i><b><sub>\\1</sub></b></i>", "<span"},
        {R::Minimal,
         R"(<span style="\s*font-style:italic;\s*font-weight:600;\s*vertical-align:super;?\s*">(.+)</span>)",
         "<i><b><sup>\\1</sup></b></i>", "<span"},
        {R::Minimal, R"(<span style="\s*font-style:italic;\s*font-weight:600;?\s*">(.+)</span>)",
         "<i><b>\\1</b></i>", "<span"},
        {R::Minimal,
         R"(<span style="\s*font-weight:600;\s*font-style:italic;\s*vertical-align:sub;?\s*">(.+)</span>)",
         "<i><b><sub>\\1</sub></b></i>", "<span"},
        {R::Minimal,
         R"(<span style="\s*font-weight:600;\s*font-style:italic;\s*vertical-align:super;?\s*">(.+)</span>)",
         "<i><b><sup>\\1</sup></b></i>", "<span"},
        {R::Minimal, R"(<span style="\s*font-weight:600;\s*font-style:italic;?\s*">(.+)</span>)",
         "<i><b>\\1</b></i>", "<span"},
        {R::Minimal, R"(<span style="\s*font-weight:600;?\s*">(.+)</span>)", "<b>\\1</b>", "<span"},
        {R::Minimal, R"(<span style="\s*font-style:italic;?\s*">(.+)</span>)", "<i>\\1</i>", "<span"},
        {R::Minimal, R"(<span style=[^>]+>(.+)</span>)", "\\1", "<span"},

        // Touching runs and runs that only white space separates join.
        {R::Greedy, R"(</i>\s+<i>)", " ", "</i>"},
        {R::Text, "</i><i>", ""},
        {R::Greedy, R"(</b>\s+<b>)", " ", "</b>"},
        {R::Text, "</b><b>", ""},
    }, runEdgeRows(), {
        {R::Greedy, R"(</b>\s+<b>)", " ", "</b>"},
        {R::Text, "</b><b>", ""},
        {R::Greedy, R"(</i>\s+<i>)", " ", "</i>"},
        {R::Text, "</i><i>", ""},

        {R::Text, "</sub><sub>", ""},
        {R::Greedy, R"(<sub>\s+)", " <sub>", "<sub>"},
        {R::Greedy, R"(\s+</sub>)", "</sub> ", "</sub>"},
        {R::Greedy, R"(<sub>\s+</sub>)", " ", "<sub>"},
        {R::Text, "</sub><sub>", ""},
        {R::Text, "<sub></sub>", ""},
        {R::Text, "~<sub>", ""},
        {R::Text, "</sub>~", ""},
        {R::Text, "<sub>", "~"},
        {R::Text, "</sub>", "~"},

        {R::Text, "</sup><sup>", ""},
        {R::Greedy, R"(<sup>\s+)", " <sup>", "<sup>"},
        {R::Greedy, R"(\s+</sup>)", "</sup> ", "</sup>"},
        {R::Greedy, R"(<sup>\s+</sup>)", " ", "<sup>"},
        {R::Text, "</sup><sup>", ""},
        {R::Text, "<sup></sup>", ""},
        {R::Text, "^<sup>", ""},
        {R::Text, "</sup>^", ""},
        {R::Text, "<sup>", "^"},
        {R::Text, "</sup>", "^"},

        {R::Minimal, R"(<img src=[^>]+scheme[^>]+>)", "\n\\\\sch\n", "<img"},
        {R::Minimal, R"(<img[^>]+src=[^>]+(object_\d+_tex)\.[^>]+>)", "\n\\\\\\1\n", "<img"},
        {R::Minimal, R"(<img src=[^>]+>)", "", "<img"},

        {R::Text, "#TiLdE#", "\\~"},
        {R::Text, "#CiRcUmFlEx#", "\\^"},
    }, runEdgeRows(), {
        {R::Text, "<i></i>", ""},
        {R::Text, "<b></b>", ""},
    }});
    return rows;
}

// The quote marks with which the export may write a family.
const char familyQuote[] = "(?:'|&quot;)?";

} // namespace

QString cifFromHtm::repHtmTagsFormat(const QString &text, const QString &symbolFont)
{
    QString converted = rowsBeforeFamily().apply(text);

    // The user's symbol family. It is a name, not a pattern: escaped, so
    // that a family such as "Symbol (Pi)" is found as it is written.
    const QString family = QRegExp::escape(symbolFont);
    const PatternRow spanOfFamily(QStringLiteral("<span style=\"\\s*font-family:") + QLatin1String(familyQuote) + family
                                      + QLatin1String(familyQuote) + QStringLiteral(";?\\s*\">(.+)</span>"),
                                  Qt::CaseSensitive, true);
    spanOfFamily.replaceAll(converted, QStringLiteral("\\1"));
    for (const QString &written : {symbolFont, QLatin1Char('\'') + symbolFont + QLatin1Char('\''),
                                   QStringLiteral("&quot;") + symbolFont + QStringLiteral("&quot;")})
        ReplacementRows::replaceText(converted, QStringLiteral("font-family:") + written + QLatin1Char(';'),
                                     QString());

    return rowsAfterFamily().apply(converted);
}
