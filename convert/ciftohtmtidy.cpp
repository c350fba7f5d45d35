#include "convert/ciftohtm.h"
#include "convert/textsearch.h"


namespace {

// Both directions apply the rows in this order. No replacement holds a
// character or a reference of a later row, so the order never changes a name.
const char *const blockNameEscapes[][2] = {
    {"\"", "&#34;"}, {"'", "&#39;"}, {"<", "&#60;"}, {">", "&#62;"}, {"~", "&#126;"}, {"^", "&#94;"}, {"\\", "&#92;"},
};

bool isSpaceAt(const QString &text, int i)
{
    return i >= 0 && i < text.size() && text.at(i).isSpace();
}

// Every start tag followed by white space becomes a blank and the tag.
QString blanksOutOfStartTag(const QString &html, const QString &tag)
{
    QString out;
    int copied = 0;
    for (int at = textSearch::find(html, tag); at >= 0; at = textSearch::find(html, tag, at)) {
        int end = at + tag.size();
        if (!isSpaceAt(html, end)) {
            at = end;
            continue;
        }
        while (isSpaceAt(html, end))
            ++end;
        out += html.midRef(copied, at - copied);
        out += QLatin1Char(' ') + tag;
        copied = at = end;
    }
    if (copied == 0)
        return html;
    out += html.midRef(copied);
    return out;
}

// Every run of white space followed by the end tag becomes the tag and a blank.
QString blanksOutOfEndTag(const QString &html, const QString &tag)
{
    QString out;
    int copied = 0;
    for (int at = textSearch::find(html, tag); at >= 0; at = textSearch::find(html, tag, at + tag.size())) {
        int start = at;
        while (start > copied && isSpaceAt(html, start - 1))
            --start;
        if (start == at)
            continue;
        out += html.midRef(copied, start - copied);
        out += tag + QLatin1Char(' ');
        copied = at + tag.size();
    }
    if (copied == 0)
        return html;
    out += html.midRef(copied);
    return out;
}

// The italic and bold tags taken out of every non-empty double-quoted src
// or href value (name in any case, white space before it).
QString formatTagsOutOfAddresses(const QString &html)
{
    const QLatin1String formatTags[] = {QLatin1String("<i>"), QLatin1String("</i>"), QLatin1String("<b>"),
                                        QLatin1String("</b>")};
    QString out;
    int copied = 0;
    int from = 0;
    for (int equals = textSearch::find(html, u"=\""); equals >= 0; equals = textSearch::find(html, u"=\"", from)) {
        from = equals + 2;
        int name = -1;
        for (const QLatin1String attribute : {QLatin1String("src"), QLatin1String("href")}) {
            const int start = equals - attribute.size();
            if (start > 0 && html.midRef(start, attribute.size()).compare(attribute, Qt::CaseInsensitive) == 0
                && isSpaceAt(html, start - 1))
                name = start;
        }
        const int close = html.indexOf(QLatin1Char('"'), equals + 2);
        if (name < 0 || close < 0 || close == equals + 2)
            continue;
        // The value is taken whole: the next attribute is looked for behind it.
        from = close + 1;
        const QStringRef value = html.midRef(equals + 2, close - equals - 2);
        if (!value.contains(QLatin1String("<i>")) && !value.contains(QLatin1String("</i>"))
            && !value.contains(QLatin1String("<b>")) && !value.contains(QLatin1String("</b>")))
            continue;
        QString cleaned = value.toString();
        for (const QLatin1String &tag : formatTags)
            cleaned.remove(tag);
        out += html.midRef(copied, equals + 2 - copied);
        out += cleaned;
        copied = close;
    }
    if (copied == 0)
        return html;
    out += html.midRef(copied);
    return out;
}

} // namespace

void cifToHtm::cleanupHtml(QString *html)
{
    // A run of white space, line breaks included, ends up as one blank on the
    // outer side of the tag; a blank already standing there stays.
    for (const char *tag : {"i", "b"}) {
        *html = blanksOutOfStartTag(*html, QLatin1Char('<') + QLatin1String(tag) + QLatin1Char('>'));
        *html = blanksOutOfEndTag(*html, QLatin1String("</") + QLatin1String(tag) + QLatin1Char('>'));
    }
    // Word lists set words in italics wherever they stand, file names and
    // link targets included; take those tags out of the attribute values.
    *html = formatTagsOutOfAddresses(*html);
}

QString cifToHtm::datablockIdToHtm(const QString &name)
{
    QString html = name;
    for (const auto &row : blockNameEscapes)
        html.replace(QLatin1String(row[0]), QLatin1String(row[1]));
    return html;
}

QString cifToHtm::datablockIdFromHtm(const QString &html)
{
    QString name = html;
    for (const auto &row : blockNameEscapes)
        name.replace(QLatin1String(row[1]), QLatin1String(row[0]));
    return name;
}
