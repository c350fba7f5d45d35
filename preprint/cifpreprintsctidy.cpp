#include "preprint/cifpreprintsc.h"
#include "preprint/preprinthtml.h"

#include "convert/textsearch.h"

#include <QRegularExpression>

namespace {

// Every occurrence of the character reference in a span of its symbol class,
// which the page's stylesheet gives the font that has the character. Spans
// already there are left alone, so a second tidy changes nothing. The page
// is copied only where it changes: most symbols are on no page.
void wrapSymbol(QString *html, int number)
{
    const QString reference = "&#" + QString::number(number) + ";";
    const QString span = "<span class=\"symbol" + QString::number(number) + "\">";
    const QString wrapped = span + reference + "</span>";
    QString out;
    int from = 0;
    for (int at = textSearch::find(*html, reference); at >= 0; at = textSearch::find(*html, reference, from)) {
        if (out.isNull())
            out.reserve(html->size() + html->size() / 8);
        out += html->midRef(from, at - from);
        const bool inside = at >= span.size() && html->midRef(at - span.size(), span.size()) == span &&
                            html->midRef(at + reference.size(), 7) == QLatin1String("</span>");
        out += inside ? reference : wrapped;
        from = at + reference.size();
    }
    if (from == 0)
        return;
    out += html->midRef(from);
    *html = out;
}

// The pages are megabytes long: the patterns run compiled, and the dot
// matches line breaks as everywhere in the page builders.
void replaceRex(QString *html, const QString &pattern, const QString &replacement)
{
    html->replace(QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption), replacement);
}

} // namespace

using preprintHtml::replaceLiteral;

// Rows that share one textSearch::replaceEach are those that share one in
// cifPreprints::tidyHtml, whose comment says why they give what they gave
// one after the other.
QString cifPreprintsC::tidyHtmlC(const QString &input)
{
    QString html = input;
    textSearch::replaceEach(html, {{u"&unitsp;", u" "}, {u"&esdsp;", u" "}, {u"&thinsp;", u" "}, {u"&middot;", u"&#183;"}});
    replaceLiteral(html, "<A ", "<a ");
    replaceLiteral(html, "</A>", "</a>");
    replaceRex(&html, QStringLiteral("<CIF\\s+[^>]+>"), QString());
    replaceRex(&html, QStringLiteral("</CIF>"), QString());
    replaceRex(&html, QStringLiteral("<img\\s+[^>]+src=[^>]+(?:esdsp|unitsp|thinsp)[^>]+>"), QStringLiteral(" "));
    replaceLiteral(html, "&#978;", "&#933;");
    replaceLiteral(html, "&#65309;", "&#9552;");
    wrapSymbol(&html, 9552);
    replaceLiteral(html, "&#8764;", "~");
    replaceLiteral(html, "\\&amp;s", "&#223;");
    replaceLiteral(html, "&square;", "&#x25A1;");
    replaceRex(&html, QStringLiteral("\\s*bgcolor=\"[^\"]+\""), QString());
    textSearch::replaceEach(html, {{u"<br>", u"<br />"}, {u"<br/>", u"<br />"}, {u"<hr>", u"<hr />"}});
    // Each div tag on a line of its own; a second tidy must not add lines.
    replaceRex(&html, QStringLiteral("\\n*(<div[^>]*>)\\n*"), QStringLiteral("\n\\1\n"));
    replaceRex(&html, QStringLiteral("\\n*</div>\\n*"), QStringLiteral("\n</div>\n"));
    replaceLiteral(html, "<span style=\"font-family:Times\">&#9001;</span>", "&#9001;");
    wrapSymbol(&html, 9001);
    replaceLiteral(html, "<span style=\"font-family:Times\">&#9002;</span>", "&#9002;");
    wrapSymbol(&html, 9002);
    replaceLiteral(html, "<span style=\"font-family:Times\">&#8723;</span>", "&#8723;");
    textSearch::replaceEach(html, {{u"&minus;", u"&#8722;"}, {u"&ndash;", u"&#8211;"}, {u"&plusmn;", u"&#177;"}, {u"&mnplus;", u"&#8723;"}});
    wrapSymbol(&html, 8723);
    textSearch::replaceEach(html, {{u"&Aring;", u"&#197;"}, {u"&deg;", u"&#176;"}, {u"&times;", u"&#215;"}, {u"&rarr;", u"&#8594;"}});
    replaceLiteral(html, "&nbsp;", "&#160;");
    replaceLiteral(html, "<table>", "<table width=\"100%\">");
    // Tables that have their layout style already keep it.
    replaceRex(&html, QStringLiteral("<table (?!style=\"table-layout:fixed;\" )"),
               QStringLiteral("<table style=\"table-layout:fixed;\" "));
    replaceRex(&html, QStringLiteral("&#175;([0-9])"), QStringLiteral("<span style=\"text-decoration:overline\">\\1</span>"));
    replaceRex(&html, QStringLiteral("<span class=\"symbol175\">&#175;</span>([0-9])"),
               QStringLiteral("<span style=\"text-decoration:overline\">\\1</span>"));
    wrapSymbol(&html, 487);
    wrapSymbol(&html, 501);
    wrapSymbol(&html, 8776);
    wrapSymbol(&html, 8784);
    cleanupHtml(&html);
    replaceLiteral(html, "<span class=\"symbol731\">&#731;</span>S", "<span class=\"symbol350\">&#350;</span>");
    replaceLiteral(html, "<span class=\"symbol731\">&#731;</span>s", "<span class=\"symbol351\">&#351;</span>");
    replaceLiteral(html, "&#731;S", "&#350;");
    replaceLiteral(html, "&#731;s", "&#351;");
    replaceLiteral(html, "&shy;", "&#173;");
    replaceLiteral(html, "font-family:Standard Symbols l", "font-family:Times");
    replaceLiteral(html, "font-family:Times", "font-family:'Times New Roman',Cosmetica;");
    replaceLiteral(html, "<span style=\"font-family:'Times New Roman',Cosmetica;\"><span class=\"symbol8784\">",
                   "<span style=\"font-family:Cosmetica;\"><span class=\"symbol8784\">");
    return html;
}
