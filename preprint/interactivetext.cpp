/*
 * Turns CIF text and table HTML into the pieces that the interactive preprint is built from. Links
 * are rewritten by one shared walk over the page's start tags, which hands each link's address to
 * a small writer: one writer makes clickable items, the other word processor fields. Values take
 * another path, through link removal, conversion and hyphenation in a fixed order. The layer
 * passed in supplies the conversion and keeps the hyphenation list between calls.
 */
#include "preprint/interactivetext.h"

#include "preprint/cifpreprintsc.h"
#include "preprint/preprinthtml.h"

#include "convert/pageedit.h"
#include "services/windowwork.h"

#include <QCoreApplication>
#include <QRegExp>

#include <functional>

namespace interactiveText {

QString withoutLinks(const QString &text)
{
    QString without = text;
    preprintHtml::removeLinks(without);
    return without;
}

namespace {

// Each start tag of a link ("<a" or "<A" and white space) with an address
// written href=... handed to write with that attribute.
QString eachLink(const QString &html,
                 const std::function<void(QStringView tag, const htmlTokens::Attribute &address, pageEdit::writer &out)> &write)
{
    pageEdit::page page(html);
    page.edit(page.holding({u"<a", u"<A"}), [&](const pageEdit::piece &each, int, pageEdit::writer &out) {
        const QStringView tag = page.source(each);
        // The length test must come first, as it guards the reads at 1 and 2. The white space
        // keeps out "<abbr>" and a bare "<a>".
        if (each.kind != pageEdit::piece::StartTag || tag.size() < 3 ||
            (tag.at(1) != QLatin1Char('a') && tag.at(1) != QLatin1Char('A')) || !tag.at(2).isSpace())
            return false;
        const htmlTokens::Token read = pageEdit::tagOf(tag);
        const htmlTokens::Attribute *address = nullptr;
        // There is no break, so a later href replaces an earlier one. An empty quoted address
        // counts, but "href=" with nothing behind it doesn't.
        for (const htmlTokens::Attribute &attribute : read.attributes) {
            if (tag.mid(attribute.nameFrom, attribute.nameTo - attribute.nameFrom) == QLatin1String("href") &&
                tag.mid(attribute.nameTo, 1) == QLatin1String("=") &&
                (!attribute.quote.isNull() || attribute.valueTo > attribute.valueFrom))
                address = &attribute;
        }
        if (!address)
            return false;
        write(tag, *address, out);
        return true;
    });
    return page.html();
}

} // namespace

QString clickableItems(const QString &html)
{
    // This takes the place of the word href alone, so it must end in "name": the tag's own ="#x"
    // then follows and becomes the name's value.
    static const QString item =
        QStringLiteral(" class=\"cifitem\" onclick=\"itemclicked(event, this); return false;\" name");
    return eachLink(html, [](QStringView tag, const htmlTokens::Attribute &address, pageEdit::writer &out) {
        out.tag(pageEdit::tagWith(tag, {{address.nameFrom, address.nameTo, item}}));
    });
}

// Works in two passes: start tags become the field's beginning, instruction and separator, then
// end tags become its end. The link's text stays between them as what the field shows.
QString itemFields(const QString &html)
{
    const QString fields = eachLink(html, [](QStringView tag, const htmlTokens::Attribute &address, pageEdit::writer &out) {
        out.tag(u"<span style='mso-element:field-begin'>");
        out.tag(u"</span>");
        // Takes the rest of the tag from behind the word href, so the instruction starts with the
        // equals sign.
        out.text(QStringLiteral("ADDIN VexaCIF ") + tag.mid(address.nameTo).toString());
        out.tag(u"<span style='mso-element:field-separator'>");
        out.tag(u"</span>");
    });
    pageEdit::page page(fields);
    page.edit(page.holding({u"</a>", u"</A>"}), [&page](const pageEdit::piece &each, int, pageEdit::writer &out) {
        if (each.kind != pageEdit::piece::EndTag || (page.source(each) != QLatin1String("</a>") &&
                                                     page.source(each) != QLatin1String("</A>")))
            return false;
        out.tag(u"<span style='mso-element:field-end'>");
        out.tag(u"</span>");
        return true;
    });
    return page.html();
}

// Only these exact spellings go: "<I>" or an "<i>" with attributes stays.
QString withoutItalicBold(QString text)
{
    for (const char *tag : {"<i>", "</i>", "<b>", "</b>"})
        text.remove(QLatin1String(tag));
    return text;
}

QString namesWithoutMarkers(const QString &authorBlock)
{
    QRegExp names(QStringLiteral("<div class=\"trovauthors\">.*<!-- endtrovauthorsdiv -->"));
    // Minimal matching ends at the first closing comment. For the marks below it matters more: a
    // greedy match would run from the first mark to the last and take the names between them.
    names.setMinimal(true);
    if (names.indexIn(authorBlock) < 0)
        return QString();
    QRegExp fnMarker(QStringLiteral("<span class=\"fnmarker\">.*</span>"));
    fnMarker.setMinimal(true);
    QRegExp affMarker(QStringLiteral("<span class=\"affmarker\">.*</span>"));
    affMarker.setMinimal(true);
    return names.cap(0).remove(fnMarker).remove(affMarker);
}

void progress(cifPreprintsC *layer, const QString &message)
{
    layer->logmsg(message, 2);
    windowWork::letEventsRun();
}

QString pageHtml(cifPreprintsC *layer, const QString &prepared, const QString &format)
{
    bool wellFormed = true;
    QString text = layer->cifToHtmStr(withoutLinks(prepared), format, &wellFormed);
    // The list is loaded on first use and must be there before hyphenFormat runs.
    if (layer->hyphenationList.isEmpty())
        layer->getHyphenationList(QCoreApplication::applicationDirPath() + QStringLiteral("/py/hyphen.map"));
    text = withoutLinks(layer->hyphenFormat(text));
    // When the conversion reports bad pairing, all plain italic and bold tags go, the paired ones
    // too.
    if (!wellFormed)
        text = withoutItalicBold(text);
    // Dropping tags joins the text around them, so "<<b>a name=x>" would become a link only now.
    return withoutLinks(text);
}

} // namespace interactiveText
