#include "convert/ciftohtm.h"
#include "convert/formattags.h"
#include "convert/textsearch.h"

#include "common/textescape.h"

#include <QRegExp>
#include <QVector>

#include <algorithm>


namespace {

// Both directions apply the rows in this order. No replacement holds a
// character or a reference of a later row, so the order never changes a name.
const char *const blockNameEscapes[][2] = {
    {"\"", "&#34;"}, {"'", "&#39;"}, {"<", "&#60;"}, {">", "&#62;"}, {"~", "&#126;"}, {"^", "&#94;"}, {"\\", "&#92;"},
};

// The first place at or after from where the tag stands, as
// textSearch::find finds it. An end tag is looked for from its "/" on: "</"
// stands at nearly every tag of a long text, "/i" and "/b" seldom.
int findTag(const QString &html, QStringView tag, int from)
{
    if (!tag.startsWith(QLatin1String("</")))
        return textSearch::find(html, tag, from);
    for (int at = textSearch::find(html, tag.mid(1), std::max(from, 0) + 1); at >= 0;
         at = textSearch::find(html, tag.mid(1), at + 1)) {
        if (html.at(at - 1) == QLatin1Char('<'))
            return at - 1;
    }
    return -1;
}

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
    for (int at = findTag(html, tag, 0); at >= 0; at = findTag(html, tag, at + tag.size())) {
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

// Where the next italic or bold tag begins at or after a place; asked for
// places that never go back, so each tag is searched for only once.
class FormatTags
{
public:
    // known: the places of the tags in html, if found already.
    FormatTags(const QString &html, const FormatTagPlaces *known) : html(html), known(known) {}

    // -1 where none follows.
    int nextFrom(int from)
    {
        int next = -1;
        for (int i = 0; i < 4; ++i) {
            if (found[i] != -1 && found[i] < from)
                found[i] = known ? placeFrom(known->places[i], from) : findTag(html, tags[i], from);
            if (found[i] >= 0 && (next < 0 || found[i] < next))
                next = found[i];
        }
        return next;
    }

    // In the order of FormatTagPlaces::Tag.
    static const QString tags[4];

private:
    static int placeFrom(const QVector<int> &places, int from)
    {
        const auto it = std::lower_bound(places.begin(), places.end(), from);
        return it == places.end() ? -1 : *it;
    }

    const QString &html;
    const FormatTagPlaces *known;
    int found[4] = {-2, -2, -2, -2}; // -2: not looked for yet, -1: none
};

const QString FormatTags::tags[4] = {QStringLiteral("<i>"), QStringLiteral("</i>"), QStringLiteral("<b>"),
                                     QStringLiteral("</b>")};

// Whether the character can stand last in a src or href attribute name,
// compared without regard to case: only the characters that fold to "c" or
// "f" can, all of them but those two letters outside ASCII.
bool mayEndAddressName(QChar c)
{
    const ushort code = c.unicode() | 0x20;
    return c.unicode() >= 128 || code == 'c' || code == 'f';
}

// The italic and bold tags taken out of every non-empty double-quoted src
// or href value (name in any case, white space before it).
QString formatTagsOutOfAddresses(const QString &html, const FormatTagPlaces *known)
{
    FormatTags formatTags(html, known);
    QString out;
    int copied = 0;
    int from = 0;
    for (int quote = html.indexOf(QLatin1Char('"'), 1); quote >= 0; quote = html.indexOf(QLatin1Char('"'), from + 1)) {
        // The next `="` at or after from, found from its quote.
        if (html.at(quote - 1) != QLatin1Char('=')) {
            from = quote;
            continue;
        }
        const int equals = quote - 1;
        from = equals + 2;
        // A value that changes holds a tag: none after its start, none later.
        const int tag = formatTags.nextFrom(equals + 2);
        if (tag < 0)
            break;
        if (equals < 1 || !mayEndAddressName(html.at(equals - 1)))
            continue;
        int name = -1;
        for (const QLatin1String attribute : {QLatin1String("src"), QLatin1String("href")}) {
            const int start = equals - attribute.size();
            if (start > 0 && html.midRef(start, attribute.size()).compare(attribute, Qt::CaseInsensitive) == 0
                && isSpaceAt(html, start - 1))
                name = start;
        }
        if (name < 0)
            continue;
        const int close = html.indexOf(QLatin1Char('"'), equals + 2);
        if (close < 0 || close == equals + 2)
            continue;
        // The value is taken whole: the next attribute is looked for behind it.
        from = close + 1;
        // No quote stands in a tag: one that begins in the value ends in it.
        if (tag >= close)
            continue;
        QString cleaned = html.mid(equals + 2, close - equals - 2);
        for (const QString &formatTag : FormatTags::tags)
            cleaned.remove(formatTag);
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
    // The tags are found at once; a step whose tag the text lacks leaves the
    // text as it is. Once a step has changed the text, the places found no
    // longer hold and every later step searches for itself.
    const FormatTagPlaces found(*html);
    bool changed = false;
    int tag = 0;
    // A run of white space, line breaks included, ends up as one blank on the
    // outer side of the tag; a blank already standing there stays.
    for (const char *name : {"i", "b"}) {
        for (const bool start : {true, false}) {
            if (changed || !found.places[tag++].isEmpty()) {
                const QString before = *html;
                *html = start ? blanksOutOfStartTag(*html, QLatin1Char('<') + QLatin1String(name) + QLatin1Char('>'))
                              : blanksOutOfEndTag(*html, QLatin1String("</") + QLatin1String(name) + QLatin1Char('>'));
                changed = changed || html->constData() != before.constData();
            }
        }
    }
    // Word lists set words in italics wherever they stand, file names and
    // link targets included; take those tags out of the attribute values.
    *html = formatTagsOutOfAddresses(*html, changed ? nullptr : &found);
}

QString cifToHtm::datablockIdToHtm(const QString &name)
{
    QString html = name;
    for (const auto &row : blockNameEscapes)
        html.replace(QLatin1String(row[0]), QLatin1String(row[1]));
    return html;
}

QString cifToHtm::datablockIdInLinks(const QString &name)
{
    const QString written = datablockIdToHtm(name);
    const QString filtered = textEscape::htmlText(name);
    if (written == filtered)
        return QRegExp::escape(written);
    return QRegExp::escape(written) + QLatin1Char('|') + QRegExp::escape(filtered);
}

QString cifToHtm::datablockIdFromHtm(const QString &html)
{
    QString name = html;
    for (const auto &row : blockNameEscapes)
        name.replace(QLatin1String(row[1]), QLatin1String(row[0]));
    return name;
}
