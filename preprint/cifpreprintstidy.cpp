// The clean-up of preview HTML into the fixed form that the exported page,
// its RTF, the printed page and the batch pages are made from. The steps run
// in a fixed order and later steps see what earlier ones wrote, so the order
// is part of the behaviour.
#include "preprint/cifpreprints.h"
#include "preprint/preprinthtml.h"

#include "common/qtpattern.h"
#include "convert/ciftohtm.h"
#include "convert/textsearch.h"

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
    for (int at = textSearch::find(text, reference); at >= 0;
         at = textSearch::find(text, reference, at + reference.size())) {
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

// Every background attribute with a value, bgcolor="...", goes with the
// white space before it. Found by its literal start: an expression that
// may begin with white space would be tried at every blank of the page.
void removeBackgrounds(QString &text)
{
    const QString attribute = QStringLiteral("bgcolor=\"");
    QString out;
    int copied = 0;
    for (int at = textSearch::find(text, attribute); at >= 0; at = textSearch::find(text, attribute, at)) {
        const int valueStart = at + attribute.size();
        const int close = text.indexOf(QLatin1Char('"'), valueStart);
        if (close <= valueStart) { // no value, or no closing quote
            at = valueStart;
            continue;
        }
        int start = at;
        while (start > copied && text.at(start - 1).isSpace())
            --start;
        out += text.midRef(copied, start - copied);
        copied = close + 1;
        at = copied;
    }
    if (copied == 0)
        return;
    out += text.midRef(copied);
    text = out;
}

// The next link element at or after from: "<a" and white space, and all
// up to the first "</a>" behind them (the shortest match of <a\s+.*</a>);
// its start and length, or -1 where none follows.
int nextLink(const QString &text, int from, int *length)
{
    const QString open = QStringLiteral("<a");
    for (int at = textSearch::find(text, open, from); at >= 0; at = textSearch::find(text, open, at + 1)) {
        if (at + 2 >= text.size() || !text.at(at + 2).isSpace())
            continue;
        const int close = textSearch::find(text, QStringLiteral("</a>"), at + 3);
        if (close < 0)
            return -1; // and no later link has an end either
        *length = close + 4 - at;
        return at;
    }
    return -1;
}

// Symbol wrapping can put spans into attribute values of a link's opening
// tag (a title); they are taken out again there and left in the link text.
void unwrapSpansInLinkTags(QString &text)
{
    QRegExp span(QStringLiteral("<span [^>]+>(.*)</span>"));
    span.setMinimal(true);
    int position = 0;
    int length = 0;
    while ((position = nextLink(text, position, &length)) >= 0) {
        QString copy = text.mid(position, length);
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

// A pattern pass over the page, run only where the page holds the literal
// that every match of the pattern begins with: without it nothing can
// match, and the page stays as it is.
void replacePatternAfter(QString &text, const char *literal, const QString &pattern, const QString &replacement)
{
    if (textSearch::find(text, QString::fromLatin1(literal)) >= 0)
        replacePattern(text, pattern, replacement);
}

// An element of the tag holding nothing but white space becomes one blank.
// The pass runs only where an opening tag stands before white space:
// elsewhere the pattern cannot match.
void blankEmptyElements(QString &text, const char *tag)
{
    const QString open = QStringLiteral("<%1>").arg(QLatin1String(tag));
    for (int at = textSearch::find(text, open); at >= 0; at = textSearch::find(text, open, at + 1)) {
        const int next = at + open.size();
        if (next < text.size() && qtPattern::isSpace(text.at(next))) {
            replacePattern(text, QStringLiteral("<%1>\\s+</%1>").arg(QLatin1String(tag)), QStringLiteral(" "));
            return;
        }
    }
}

// Every opening division tag, from "<div" to the next ">", gets a line end
// before and after it, as the pattern (<div[^>]*>) replaced by "\n\\1\n"
// does: a tag without a later ">" and every one after it stay as they are,
// and so does a page with an unpaired surrogate, in which the pattern finds
// nothing.
void divisionsOnTheirOwnLines(QString &text)
{
    const QString open = QStringLiteral("<div");
    int at = textSearch::find(text, open);
    if (at < 0 || !qtPattern::searchable(text))
        return;
    QString out;
    out.reserve(text.size() + 256);
    int copied = 0;
    for (; at >= 0; at = textSearch::find(text, open, copied)) {
        const int close = text.indexOf(QLatin1Char('>'), at + open.size());
        if (close < 0)
            break;
        out += QStringView(text).mid(copied, at - copied);
        out += QLatin1Char('\n');
        out += QStringView(text).mid(at, close + 1 - at);
        out += QLatin1Char('\n');
        copied = close + 1;
    }
    if (copied == 0)
        return;
    out += QStringView(text).mid(copied);
    text = out;
}

} // namespace

// Rows that share one textSearch::replaceEach give what they gave one pass
// after the other, on every page: no two of their searches can overlap, and
// no replacement can complete a later row's search with the text around it.
// - A character reference ("&deg;") holds no "&" or ";" but at its ends, so
//   its match runs from an "&" to the first ";" behind it: two different
//   references never overlap, and a replacement that is itself a reference
//   completes no other one. A replacement of characters that no later
//   search holds (" ") cannot be part of a later match at all.
// - "<br>", "<br/>" and "<hr>" hold "<" only at their start, so they overlap
//   only by starting at one place, where they differ; a later match across
//   a replacement would have to begin at its "<", where it reads "<br /".
// Only rows whose first two characters are rare in a page share a pass:
// for the others ("&#", "</", "<s") the shared pass costs more than it
// saves. Rows that do not keep to the rules stay apart: " " could complete
// "<A " ("<A&unitsp;"), and "<table width" completes "<table ".
QString cifPreprints::tidyHtml(const QString &html)
{
    using textSearch::replaceEach;
    QString text = html;
    replaceEach(text, {{u"&unitsp;", u" "}, {u"&esdsp;", u" "}, {u"&thinsp;", u" "}, {u"&middot;", u"&#183;"}});
    replaceLiteral(text, "<A ", "<a ");
    replaceLiteral(text, "</A>", "</a>");
    replacePatternAfter(text, "<CIF", QStringLiteral("<CIF\\s+[^>]+>"), QString());
    replacePatternAfter(text, "</CIF>", QStringLiteral("</CIF>"), QString());
    replacePatternAfter(text, "<img", QStringLiteral("<img\\s+[^>]+src=[^>]+(?:esdsp|unitsp|thinsp)[^>]+>"),
                        QStringLiteral(" "));
    replaceLiteral(text, "&#978;", "&#933;");
    replaceLiteral(text, "&#65309;", "&#9552;");
    wrapSymbol(text, 9552);
    replaceLiteral(text, "&#8764;", "~");
    replaceLiteral(text, "\\&amp;s", "&#223;");
    replaceLiteral(text, "&square;", "&#x25A1;");
    removeBackgrounds(text);
    replaceEach(text, {{u"<br>", u"<br />"}, {u"<br/>", u"<br />"}, {u"<hr>", u"<hr />"}});
    divisionsOnTheirOwnLines(text);
    replaceLiteral(text, "</div>", "\n</div>\n");
    replaceLiteral(text, "<span style=\"font-family:Times\">&#9001;</span>", "&#9001;");
    wrapSymbol(text, 9001);
    replaceLiteral(text, "<span style=\"font-family:Times\">&#9002;</span>", "&#9002;");
    wrapSymbol(text, 9002);
    replaceLiteral(text, "<span style=\"font-family:Times\">&#8723;</span>", "&#8723;");
    replaceEach(text, {{u"&minus;", u"&#8722;"}, {u"&ndash;", u"&#8211;"}, {u"&plusmn;", u"&#177;"}, {u"&mnplus;", u"&#8723;"}});
    wrapSymbol(text, 8723);
    replaceEach(text, {{u"&Aring;", u"&#197;"}, {u"&deg;", u"&#176;"}, {u"&times;", u"&#215;"}, {u"&rarr;", u"&#8594;"}});
    replaceLiteral(text, "&nbsp;", "&#160;");
    replaceLiteral(text, "<table>", "<table width=\"100%\">");
    replaceLiteral(text, "<table ", "<table style=\"table-layout:fixed\" ");
    const QString overline = QStringLiteral("<span style=\"text-decoration:overline\">\\1</span>");
    replacePatternAfter(text, "&#175;", QStringLiteral("&#175;([0-9])"), overline);
    replacePatternAfter(text, "<span class=\"symbol175\">&#175;</span>",
                        QStringLiteral("<span class=\"symbol175\">&#175;</span>([0-9])"), overline);
    for (int number : {487, 501, 8776, 8784})
        wrapSymbol(text, number);
    cifToHtm::cleanupHtml(&text);
    unwrapSpansInLinkTags(text);
    replaceLiteral(text, "<span class=\"symbol731\">&#731;</span>S", "<span class=\"symbol350\">&#350;</span>");
    replaceLiteral(text, "<span class=\"symbol731\">&#731;</span>s", "<span class=\"symbol351\">&#351;</span>");
    replaceLiteral(text, "&#731;S", "&#350;");
    replaceLiteral(text, "&#731;s", "&#351;");
    for (const char *tag : {"sub", "sup", "b", "i"})
        blankEmptyElements(text, tag);
    return text;
}
