#include "convert/ciftohtm.h"
#include "convert/formattags.h"
#include "convert/pageedit.h"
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

using pageEdit::piece;
using pageEdit::writer;

const QLatin1String formatTags[] = {QLatin1String("<i>"), QLatin1String("</i>"), QLatin1String("<b>"),
                                    QLatin1String("</b>")};

// The white space after every such start tag goes before it as one blank;
// with end, the white space before every such end tag goes after it.
void blanksOutOf(pageEdit::page &page, QLatin1String tag, bool end)
{
    const auto tagAt = [&](int at) { return page.at(at).isTag() && page.sourceAt(at) == tag; };
    QVector<int> places;
    for (const int at : page.holding({QString(tag)})) {
        if (!tagAt(at))
            continue;
        const int beside = end ? at - 1 : at + 1;
        places << at;
        if (beside >= 0 && beside < page.pieces().size())
            places << beside;
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    page.edit(places, [&](const piece &each, int at, writer &out) {
        if (each.kind == piece::Text) {
            QStringView text = page.source(each);
            const int size = text.size();
            if (!end && tagAt(at - 1)) {
                while (!text.isEmpty() && text.front().isSpace())
                    text = text.mid(1);
            }
            if (end && tagAt(at + 1)) {
                while (!text.isEmpty() && text.back().isSpace())
                    text.chop(1);
            }
            if (text.size() == size)
                return false;
            out.text(text);
            return true;
        }
        if (!tagAt(at))
            return false;
        const pageEdit::piece beside = page.at(end ? at - 1 : at + 1);
        const QStringView text = page.source(beside);
        if (beside.kind != piece::Text || text.isEmpty() || !(end ? text.back() : text.front()).isSpace())
            return false;
        if (!end)
            out.text(u" ");
        out.keep(each);
        if (end)
            out.text(u" ");
        return true;
    });
}

// The italic and bold tags taken out of every double-quoted src or href
// value that holds one.
void formatTagsOutOfAddresses(pageEdit::page &page)
{
    QVector<int> places;
    for (const QLatin1String formatTag : formatTags)
        places += page.holding({QString(formatTag)});
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    page.edit(places, [&](const piece &each, int, writer &out) {
        const QStringView source = page.source(each);
        // A value holds a tag only where its tag holds a second "<".
        if (each.kind != piece::StartTag || source.indexOf(QLatin1Char('<'), 1) < 0)
            return false;
        QVector<pageEdit::cut> cuts;
        for (const htmlTokens::Attribute &attribute : pageEdit::tagOf(source).attributes) {
            const QString name = htmlTokens::normalName(
                QStringRef(&page.html(), each.from + attribute.nameFrom, attribute.nameTo - attribute.nameFrom));
            if ((name != QLatin1String("src") && name != QLatin1String("href")) || attribute.quote != QLatin1Char('"'))
                continue;
            QString value = source.mid(attribute.valueFrom, attribute.valueTo - attribute.valueFrom).toString();
            const int size = value.size();
            for (const QLatin1String formatTag : formatTags)
                value.remove(formatTag);
            if (value.size() < size)
                cuts.append({attribute.valueFrom, attribute.valueTo, value});
        }
        if (cuts.isEmpty())
            return false;
        out.tag(pageEdit::tagWith(source, cuts));
        return true;
    });
}

} // namespace

void cifToHtm::cleanupHtml(QString *html)
{
    // Only an italic or bold tag with white space beside it, or one inside
    // another tag, gives the clean-up something to do: most texts have none.
    // Without a quote in the page the nearest "<" or ">" before a tag shows
    // whether it stands inside another; a quoted value may hold a ">".
    const FormatTagPlaces found(*html);
    const bool quoted = html->contains(QLatin1Char('"')) || html->contains(QLatin1Char('\''));
    const auto inert = [&](int tag, int at) {
        const int size = tag % 2 == 0 ? 3 : 4;
        const bool start = tag % 2 == 0;
        if (start ? at + size < html->size() && html->at(at + size).isSpace() : at > 0 && html->at(at - 1).isSpace())
            return false;
        if (quoted)
            return false;
        for (int before = at - 1; before >= 0; --before) {
            if (html->at(before) == QLatin1Char('>'))
                return true;
            if (html->at(before) == QLatin1Char('<'))
                return false;
        }
        return true;
    };
    bool inertOnly = true;
    for (int tag = 0; tag < 4 && inertOnly; ++tag) {
        for (const int at : found.places[tag]) {
            if (!inert(tag, at)) {
                inertOnly = false;
                break;
            }
        }
    }
    if (inertOnly)
        return;
    pageEdit::page page(*html);
    cleanupPage(page);
    *html = page.html();
}

void cifToHtm::cleanupPage(pageEdit::page &page)
{
    // A run of white space, line breaks included, ends up as one blank on the
    // outer side of the tag; a blank already standing there stays.
    for (int tag = 0; tag < 4; ++tag)
        blanksOutOf(page, formatTags[tag], tag % 2 == 1);
    // Word lists set words in italics wherever they stand, file names and
    // link targets included; take those tags out of the attribute values.
    formatTagsOutOfAddresses(page);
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
