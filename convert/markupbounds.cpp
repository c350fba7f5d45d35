#include "convert/markupbounds.h"

#include <QLatin1String>

namespace
{

// What an element is to the bounds, as flags.
enum Kind {
    Table = 1,
    TablePart = 2, // shown as written inside a table that is
    Text = 4,
    Picture = 8,
    Void = 16,           // no end tag
    EndsParagraph = 32,  // begins or ends a paragraph of the page
};

// Read once for each tag, by its length first: the filter asks at every
// tag it keeps.
template <typename Name>
int kindOf(const Name &name)
{
    const auto is = [&name](const char *each) { return name == QLatin1String(each); };
    switch (name.size()) {
    case 1:
        return is("p") ? EndsParagraph : (is("b") || is("i") || is("a")) ? Text : 0;
    case 2:
        return is("tt") ? Text : (is("tr") || is("td")) ? TablePart | EndsParagraph : 0;
    case 3:
        if (is("sub") || is("sup"))
            return Text;
        if (is("pre"))
            return Text | EndsParagraph;
        if (is("img"))
            return Picture | Void;
        return is("col") ? TablePart | Void : 0;
    case 4:
        return is("font") || is("span") ? Text : 0;
    case 5:
        return is("table") ? Table | EndsParagraph : 0;
    case 8:
        return is("colgroup") ? TablePart : 0;
    default:
        return 0;
    }
}

} // namespace

bool markupBounds::startKept(const QString &name)
{
    const int kind = kindOf(name);
    bool kept = true;
    if (kind & Table)
        kept = tables < tableDepth;
    else if (kind & Text)
        kept = texts < textDepth;
    else if (kind & TablePart)
        kept = shown.isEmpty() || shownCount.value(QStringLiteral("table")) == 0;
    else if (kind & Picture)
        kept = pictures < paragraphPictures;
    if (!kept) {
        if (!(kind & Void)) {
            shown.append(name);
            ++shownCount[name];
        }
        return false;
    }
    // A tag shown as written begins no paragraph.
    if (kind & EndsParagraph)
        pictures = 0;
    if (kind & Table)
        ++tables;
    else if (kind & Text)
        ++texts;
    else if (kind & Picture)
        ++pictures;
    if (kind & (Table | Text))
        ++openCount[name];
    return true;
}

bool markupBounds::endKept(const QString &name)
{
    if (!shown.isEmpty() && shownCount.value(name) > 0) {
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
    if (kindOf(name) & EndsParagraph)
        pictures = 0;
    return true;
}

void markupBounds::closed(const QString &name)
{
    // An end of nothing open ends nothing, to Qt's reader as to a browser:
    // it takes nothing off the depth.
    const auto open = openCount.find(name);
    if (open == openCount.end() || open.value() == 0)
        return;
    --open.value();
    const int kind = kindOf(name);
    if ((kind & Table) && tables > 0)
        --tables;
    else if ((kind & Text) && texts > 0)
        --texts;
}

void markupBounds::closed(QLatin1String name)
{
    closed(QString(name));
}
