#ifndef KESTROW_FUZZ_GUMBOREAD_H
#define KESTROW_FUZZ_GUMBOREAD_H

// A page as the HTML5 parser (gumbo) reads it, for the targets whose
// findings are judged on what a browser reads: its nodes in order, an
// element's name, an attribute's value and an address as a browser parses
// it.

#include <QString>

#include <gumbo.h>

#include <functional>

namespace gumboRead {

// Visits the node and every node below it, in the order of the page.
inline void eachNode(const GumboNode *node, const std::function<void(const GumboNode *)> &visit)
{
    visit(node);
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
        return;
    const GumboVector &children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i)
        eachNode(static_cast<const GumboNode *>(children.data[i]), visit);
}

// The element's name in lower case, that of an element the parser does
// not know as written.
inline QString nameOf(const GumboElement &element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromLatin1(gumbo_normalized_tagname(element.tag));
    GumboStringPiece name = element.original_tag;
    gumbo_tag_from_original_text(&name);
    return QString::fromUtf8(name.data, int(name.length)).toLower();
}

// The address with what address parsing drops left out: tabs and line
// breaks, control characters and blanks at both ends (but no other space).
inline QString significant(const QString &value)
{
    QString address;
    for (const QChar c : value) {
        if (c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            address += c;
    }
    while (!address.isEmpty() && address.at(0).unicode() <= 0x20)
        address.remove(0, 1);
    while (!address.isEmpty() && address.at(address.size() - 1).unicode() <= 0x20)
        address.chop(1);
    return address;
}

// An attribute's value as a browser reads it. This parser reads control
// characters as U+FFFD, where a browser keeps them: a value written with
// no reference is read from its text.
inline QString valueOf(const GumboAttribute *attribute)
{
    QString written = QString::fromUtf8(attribute->original_value.data, int(attribute->original_value.length));
    if (written.startsWith(QLatin1Char('"')) || written.startsWith(QLatin1Char('\'')))
        written = written.mid(1, written.size() - 2);
    if (written.contains(QLatin1Char('&')) || attribute->original_value.data == attribute->original_name.data)
        return QString::fromUtf8(attribute->value);
    written.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    written.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    written.replace(QChar(0), QChar::ReplacementCharacter);
    return written;
}

} // namespace gumboRead

#endif
