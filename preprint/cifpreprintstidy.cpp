// The clean-up of preview HTML into the fixed form that the exported page,
// its RTF, the printed page and the batch pages are made from. The steps run
// in a fixed order and later steps see what earlier ones wrote, so the order
// is part of the behaviour.
#include "preprint/cifpreprints.h"
#include "preprint/preprinthtml.h"

#include "convert/ciftohtm.h"

#include <QRegExp>

using namespace preprintHtml;

namespace
{

// Every reference to character number that does not already stand right
// behind the opening tag of its own class span gets that span.
void wrapSymbol(QString &text, int number)
{
    const QString reference = QStringLiteral("&#%1;").arg(number);
    const QString open = QStringLiteral("<span class=\"symbol%1\">").arg(number);
    const QString wrapped = open + reference + QStringLiteral("</span>");
    QString out;
    int copied = 0;
    for (int at = text.indexOf(reference); at >= 0; at = text.indexOf(reference, at + reference.size())) {
        if (at >= open.size() && text.midRef(at - open.size(), open.size()) == open)
            continue;
        out += text.midRef(copied, at - copied);
        out += wrapped;
        copied = at + reference.size();
    }
    if (copied == 0)
        return;
    out += text.midRef(copied);
    text = out;
}

// Symbol wrapping can put spans into attribute values of a link's opening
// tag (a title); they are taken out again there and left in the link text.
void unwrapSpansInLinkTags(QString &text)
{
    QRegExp link(QStringLiteral("<a\\s+.*</a>"));
    link.setMinimal(true);
    QRegExp span(QStringLiteral("<span [^>]+>(.*)</span>"));
    span.setMinimal(true);
    int position = 0;
    while ((position = link.indexIn(text, position)) >= 0) {
        QString copy = link.cap(0);
        const int length = link.matchedLength();
        if (!copy.contains(QLatin1String("<span "))) {
            position += length;
            continue;
        }
        int at = 0;
        while ((at = span.indexIn(copy, at)) >= 0) {
            if (at > copy.indexOf(QLatin1Char('>')))
                break;
            const QString content = span.cap(1);
            copy.replace(at, span.matchedLength(), content);
            at += content.size();
        }
        text.replace(position, length, copy);
        position += copy.size();
    }
}

} // namespace

QString cifPreprints::tidyHtml(const QString &html)
{
    QString text = html;
    text.replace(QLatin1String("&unitsp;"), QLatin1String(" "));
    text.replace(QLatin1String("&esdsp;"), QLatin1String(" "));
    text.replace(QLatin1String("&thinsp;"), QLatin1String(" "));
    text.replace(QLatin1String("&middot;"), QLatin1String("&#183;"));
    text.replace(QLatin1String("<A "), QLatin1String("<a "));
    text.replace(QLatin1String("</A>"), QLatin1String("</a>"));
    replacePattern(text, QStringLiteral("<CIF\\s+[^>]+>"), QString());
    replacePattern(text, QStringLiteral("</CIF>"), QString());
    replacePattern(text, QStringLiteral("<img\\s+[^>]+src=[^>]+(?:esdsp|unitsp|thinsp)[^>]+>"), QStringLiteral(" "));
    text.replace(QLatin1String("&#978;"), QLatin1String("&#933;"));
    text.replace(QLatin1String("&#65309;"), QLatin1String("&#9552;"));
    wrapSymbol(text, 9552);
    text.replace(QLatin1String("&#8764;"), QLatin1String("~"));
    text.replace(QLatin1String("\\&amp;s"), QLatin1String("&#223;"));
    text.replace(QLatin1String("&square;"), QLatin1String("&#x25A1;"));
    replacePattern(text, QStringLiteral("\\s*bgcolor=\"[^\"]+\""), QString());
    text.replace(QLatin1String("<br>"), QLatin1String("<br />"));
    text.replace(QLatin1String("<br/>"), QLatin1String("<br />"));
    text.replace(QLatin1String("<hr>"), QLatin1String("<hr />"));
    replacePattern(text, QStringLiteral("(<div[^>]*>)"), QStringLiteral("\n\\1\n"));
    text.replace(QLatin1String("</div>"), QLatin1String("\n</div>\n"));
    text.replace(QLatin1String("<span style=\"font-family:Times\">&#9001;</span>"), QLatin1String("&#9001;"));
    wrapSymbol(text, 9001);
    text.replace(QLatin1String("<span style=\"font-family:Times\">&#9002;</span>"), QLatin1String("&#9002;"));
    wrapSymbol(text, 9002);
    text.replace(QLatin1String("<span style=\"font-family:Times\">&#8723;</span>"), QLatin1String("&#8723;"));
    text.replace(QLatin1String("&minus;"), QLatin1String("&#8722;"));
    text.replace(QLatin1String("&ndash;"), QLatin1String("&#8211;"));
    text.replace(QLatin1String("&plusmn;"), QLatin1String("&#177;"));
    text.replace(QLatin1String("&mnplus;"), QLatin1String("&#8723;"));
    wrapSymbol(text, 8723);
    text.replace(QLatin1String("&Aring;"), QLatin1String("&#197;"));
    text.replace(QLatin1String("&deg;"), QLatin1String("&#176;"));
    text.replace(QLatin1String("&times;"), QLatin1String("&#215;"));
    text.replace(QLatin1String("&rarr;"), QLatin1String("&#8594;"));
    text.replace(QLatin1String("&nbsp;"), QLatin1String("&#160;"));
    text.replace(QLatin1String("<table>"), QLatin1String("<table width=\"100%\">"));
    text.replace(QLatin1String("<table "), QLatin1String("<table style=\"table-layout:fixed\" "));
    const QString overline = QStringLiteral("<span style=\"text-decoration:overline\">\\1</span>");
    replacePattern(text, QStringLiteral("&#175;([0-9])"), overline);
    replacePattern(text, QStringLiteral("<span class=\"symbol175\">&#175;</span>([0-9])"), overline);
    for (int number : {487, 501, 8776, 8784})
        wrapSymbol(text, number);
    cifToHtm::cleanupHtml(&text);
    unwrapSpansInLinkTags(text);
    text.replace(QLatin1String("<span class=\"symbol731\">&#731;</span>S"), QLatin1String("<span class=\"symbol350\">&#350;</span>"));
    text.replace(QLatin1String("<span class=\"symbol731\">&#731;</span>s"), QLatin1String("<span class=\"symbol351\">&#351;</span>"));
    text.replace(QLatin1String("&#731;S"), QLatin1String("&#350;"));
    text.replace(QLatin1String("&#731;s"), QLatin1String("&#351;"));
    for (const char *tag : {"sub", "sup", "b", "i"})
        replacePattern(text, QStringLiteral("<%1>\\s+</%1>").arg(QLatin1String(tag)), QStringLiteral(" "));
    return text;
}
