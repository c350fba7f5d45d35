#include "convert/markupbounds.h"

#include <QLatin1String>

namespace
{

bool isOneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *each : names) {
        if (name == QLatin1String(each))
            return true;
    }
    return false;
}

bool isTextElement(const QString &name)
{
    return isOneOf(name, {"b", "i", "sub", "sup", "tt", "font", "span", "a", "pre"});
}

// The parts of a table, shown as written inside a table that is.
bool isTablePart(const QString &name)
{
    return isOneOf(name, {"tr", "td", "colgroup", "col"});
}

// The elements that begin or end a paragraph of the page.
bool endsParagraph(const QString &name)
{
    return isOneOf(name, {"p", "pre", "table", "tr", "td"});
}

} // namespace

bool markupBounds::startKept(const QString &name)
{
    if (endsParagraph(name))
        pictures = 0;
    bool kept = true;
    if (name == QLatin1String("table"))
        kept = tables < tableDepth;
    else if (isTextElement(name))
        kept = texts < textDepth;
    else if (isTablePart(name))
        kept = shownCount.value(QStringLiteral("table")) == 0;
    else if (name == QLatin1String("img"))
        kept = pictures < paragraphPictures;
    if (!kept) {
        // A picture or a column has no end tag.
        if (name != QLatin1String("img") && name != QLatin1String("col")) {
            shown.append(name);
            ++shownCount[name];
        }
        return false;
    }
    if (name == QLatin1String("table"))
        ++tables;
    else if (isTextElement(name))
        ++texts;
    else if (name == QLatin1String("img"))
        ++pictures;
    return true;
}

bool markupBounds::endKept(const QString &name)
{
    if (shownCount.value(name) > 0) {
        // It ends the innermost element of its name shown as written, and
        // those shown inside it. Each element is taken off once, so the
        // search costs no more than what it takes off.
        int at = shown.size() - 1;
        while (shown.at(at) != name)
            --at;
        while (shown.size() > at) {
            --shownCount[shown.last()];
            shown.removeLast();
        }
        return false;
    }
    if (endsParagraph(name))
        pictures = 0;
    return true;
}

void markupBounds::closed(const QString &name)
{
    if (name == QLatin1String("table") && tables > 0)
        --tables;
    else if (isTextElement(name) && texts > 0)
        --texts;
}
