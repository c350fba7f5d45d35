#include "preprint/cifpreprintsc.h"

#include <QRegularExpression>

namespace {

// Every occurrence of the character reference in a span of its symbol class,
// which the page's stylesheet gives the font that has the character. Spans
// already there are left alone, so a second tidy changes nothing.
void wrapSymbol(QString *html, int number)
{
    const QString reference = "&#" + QString::number(number) + ";";
    const QString span = "<span class=\"symbol" + QString::number(number) + "\">";
    const QString wrapped = span + reference + "</span>";
    QString out;
    int from = 0;
    for (int at = html->indexOf(reference); at >= 0; at = html->indexOf(reference, from)) {
        out += html->midRef(from, at - from);
        const bool inside = at >= span.size() && html->midRef(at - span.size(), span.size()) == span &&
                            html->midRef(at + reference.size(), 7) == QLatin1String("</span>");
        out += inside ? reference : wrapped;
        from = at + reference.size();
    }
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

QString cifPreprintsC::tidyHtmlC(const QString &input)
{
    QString html = input;
    html.replace(QLatin1String("&unitsp;"), QLatin1String(" "));
    html.replace(QLatin1String("&esdsp;"), QLatin1String(" "));
    html.replace(QLatin1String("&thinsp;"), QLatin1String(" "));
    html.replace(QLatin1String("&middot;"), QLatin1String("&#183;"));
    html.replace(QLatin1String("<A "), QLatin1String("<a "));
    html.replace(QLatin1String("</A>"), QLatin1String("</a>"));
    replaceRex(&html, QStringLiteral("<CIF\\s+[^>]+>"), QString());
    replaceRex(&html, QStringLiteral("</CIF>"), QString());
    replaceRex(&html, QStringLiteral("<img\\s+[^>]+src=[^>]+(?:esdsp|unitsp|thinsp)[^>]+>"), QStringLiteral(" "));
    html.replace(QLatin1String("&#978;"), QLatin1String("&#933;"));
    html.replace(QLatin1String("&#65309;"), QLatin1String("&#9552;"));
    wrapSymbol(&html, 9552);
    html.replace(QLatin1String("&#8764;"), QLatin1String("~"));
    html.replace(QLatin1String("\\&amp;s"), QLatin1String("&#223;"));
    html.replace(QLatin1String("&square;"), QLatin1String("&#x25A1;"));
    replaceRex(&html, QStringLiteral("\\s*bgcolor=\"[^\"]+\""), QString());
    html.replace(QLatin1String("<br>"), QLatin1String("<br />"));
    html.replace(QLatin1String("<br/>"), QLatin1String("<br />"));
    html.replace(QLatin1String("<hr>"), QLatin1String("<hr />"));
    // Each div tag on a line of its own; a second tidy must not add lines.
    replaceRex(&html, QStringLiteral("\\n*(<div[^>]*>)\\n*"), QStringLiteral("\n\\1\n"));
    replaceRex(&html, QStringLiteral("\\n*</div>\\n*"), QStringLiteral("\n</div>\n"));
    html.replace(QLatin1String("<span style=\"font-family:Times\">&#9001;</span>"), QLatin1String("&#9001;"));
    wrapSymbol(&html, 9001);
    html.replace(QLatin1String("<span style=\"font-family:Times\">&#9002;</span>"), QLatin1String("&#9002;"));
    wrapSymbol(&html, 9002);
    html.replace(QLatin1String("<span style=\"font-family:Times\">&#8723;</span>"), QLatin1String("&#8723;"));
    html.replace(QLatin1String("&minus;"), QLatin1String("&#8722;"));
    html.replace(QLatin1String("&ndash;"), QLatin1String("&#8211;"));
    html.replace(QLatin1String("&plusmn;"), QLatin1String("&#177;"));
    html.replace(QLatin1String("&mnplus;"), QLatin1String("&#8723;"));
    wrapSymbol(&html, 8723);
    html.replace(QLatin1String("&Aring;"), QLatin1String("&#197;"));
    html.replace(QLatin1String("&deg;"), QLatin1String("&#176;"));
    html.replace(QLatin1String("&times;"), QLatin1String("&#215;"));
    html.replace(QLatin1String("&rarr;"), QLatin1String("&#8594;"));
    html.replace(QLatin1String("&nbsp;"), QLatin1String("&#160;"));
    html.replace(QLatin1String("<table>"), QLatin1String("<table width=\"100%\">"));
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
    html.replace(QLatin1String("<span class=\"symbol731\">&#731;</span>S"), QLatin1String("<span class=\"symbol350\">&#350;</span>"));
    html.replace(QLatin1String("<span class=\"symbol731\">&#731;</span>s"), QLatin1String("<span class=\"symbol351\">&#351;</span>"));
    html.replace(QLatin1String("&#731;S"), QLatin1String("&#350;"));
    html.replace(QLatin1String("&#731;s"), QLatin1String("&#351;"));
    html.replace(QLatin1String("&shy;"), QLatin1String("&#173;"));
    html.replace(QLatin1String("font-family:Standard Symbols l"), QLatin1String("font-family:Times"));
    html.replace(QLatin1String("font-family:Times"), QLatin1String("font-family:'Times New Roman',Cosmetica;"));
    html.replace(QLatin1String("<span style=\"font-family:'Times New Roman',Cosmetica;\"><span class=\"symbol8784\">"),
                 QLatin1String("<span style=\"font-family:Cosmetica;\"><span class=\"symbol8784\">"));
    return html;
}
