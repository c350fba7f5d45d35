#include "trovauthors/trovdocumentstyles.h"

#include <QByteArray>
#include <QStringList>

#include <gumbo.h>

#include <algorithm>
#include <iterator>

namespace
{

using htmlTokens::Token;

// The value of a style's last declaration of the property (in lower case),
// as a browser takes it: its name in any case, without "!important", or a
// null string where it declares none.
QString declared(const QString &style, QLatin1String property)
{
    QString value;
    for (const QString &declaration : style.split(QLatin1Char(';'))) {
        const int colon = declaration.indexOf(QLatin1Char(':'));
        if (colon < 0 || declaration.leftRef(colon).trimmed().compare(property, Qt::CaseInsensitive) != 0)
            continue;
        value = declaration.mid(colon + 1).trimmed().toLower();
        if (value.endsWith(QLatin1String("important"))) {
            const int bang = value.lastIndexOf(QLatin1Char('!'));
            if (bang >= 0)
                value = value.left(bang).trimmed();
        }
    }
    return value;
}

// The first family of a list of families, without its quotes.
bool firstFamilyIsSymbol(const QString &families)
{
    QString first = families.section(QLatin1Char(','), 0, 0).trimmed();
    if (first.size() >= 2 && (first.startsWith(QLatin1Char('"')) || first.startsWith(QLatin1Char('\''))) &&
        first.endsWith(first.at(0)))
        first = first.mid(1, first.size() - 2).trimmed();
    return first.compare(QLatin1String("symbol"), Qt::CaseInsensitive) == 0;
}

enum class Font { Inherited, Symbol, Other };

// Whether a value holds the word, in any case: most elements' styles name
// neither a font nor a display, and need no closer reading.
bool holds(const char *value, QLatin1String word)
{
    const int size = word.size();
    for (const char *at = value; *at; ++at) {
        int i = 0;
        while (i < size && at[i] && (at[i] | 0x20) == word.at(i))
            ++i;
        if (i == size)
            return true;
    }
    return false;
}

// The font an element's own markup sets: the word processor's pair of a
// symbol character and its font first (its text is that font's
// characters, whatever family the rest of the run has), then the style's
// family, then a font element's face, which a style overrides.
Font fontOf(const GumboElement &element, bool inSymbol)
{
    const GumboAttribute *style = gumbo_get_attribute(&element.attributes, "style");
    // Outside the Symbol font only a style that names it changes anything.
    if (style && (inSymbol || holds(style->value, QLatin1String("symbol")))) {
        const QString text = QString::fromUtf8(style->value);
        if (declared(text, QLatin1String("mso-char-type")) == QLatin1String("symbol")) {
            const QString family = declared(text, QLatin1String("mso-symbol-font-family"));
            if (!family.isNull())
                return firstFamilyIsSymbol(family) ? Font::Symbol : Font::Other;
        }
        const QString family = declared(text, QLatin1String("font-family"));
        if (!family.isNull())
            return firstFamilyIsSymbol(family) ? Font::Symbol : Font::Other;
    }
    if (element.tag == GUMBO_TAG_FONT) {
        if (const GumboAttribute *face = gumbo_get_attribute(&element.attributes, "face"))
            return firstFamilyIsSymbol(QString::fromUtf8(face->value)) ? Font::Symbol : Font::Other;
    }
    return Font::Inherited;
}

// How the element's style lays it out: as a block (the outer display type
// its display names is a block's, the first keyword of the two-value
// forms: "block flex" is a block, "inline flex" is not), and whether as a
// flexible box or grid, whose elements a browser lays out as blocks too.
struct display {
    bool block = false;
    bool blockItems = false;
};

display displayOf(const GumboElement &element)
{
    const GumboAttribute *style = gumbo_get_attribute(&element.attributes, "style");
    if (!style || !holds(style->value, QLatin1String("display")))
        return display();
    static const QStringList blocks{"block",     "table",           "list-item",          "flow-root",
                                    "table-row", "table-row-group", "table-header-group", "table-footer-group",
                                    "table-cell", "table-caption"};
    static const QStringList boxes{"flex", "grid", "-webkit-box", "-webkit-flex", "-ms-flexbox", "-ms-grid"};
    const QString value = declared(QString::fromUtf8(style->value), QLatin1String("display"));
    const QStringList keywords = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    display shown;
    if (keywords.isEmpty())
        return shown;
    const bool box = boxes.contains(keywords.first()) ||
                     (keywords.first() == QLatin1String("block") && keywords.size() > 1 && boxes.contains(keywords.at(1)));
    shown.block = box || blocks.contains(keywords.first());
    shown.blockItems = box;
    return shown;
}

// Whether a style's text may declare a display of a block's kind: a
// "display" followed by a value that is not an inline one, "none" or
// "contents" (which a browser's clipboard writes on many elements).
bool mayDisplayBlock(const QStringRef &style)
{
    static const QLatin1String display("display");
    for (int at = style.indexOf(display, 0, Qt::CaseInsensitive); at >= 0;
         at = style.indexOf(display, at + 1, Qt::CaseInsensitive)) {
        int i = at + display.size();
        while (i < style.size() && style.at(i).isSpace())
            ++i;
        if (i == style.size() || style.at(i) != QLatin1Char(':'))
            continue;
        ++i;
        while (i < style.size() && style.at(i).isSpace())
            ++i;
        const QStringRef value = style.mid(i);
        if (!value.startsWith(QLatin1String("inline"), Qt::CaseInsensitive) &&
            !value.startsWith(QLatin1String("none"), Qt::CaseInsensitive) &&
            !value.startsWith(QLatin1String("contents"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Whether a tag's written attribute may set a font or a display: the page
// is parsed only for such a document.
bool maySetStyle(const QString &html, const Token &token)
{
    for (const htmlTokens::Attribute &attribute : token.attributes) {
        if (attribute.valueFrom < 0)
            continue;
        const QStringRef name = html.midRef(attribute.nameFrom, attribute.nameTo - attribute.nameFrom);
        const bool style = name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0;
        if (!style && name.compare(QLatin1String("face"), Qt::CaseInsensitive) != 0)
            continue;
        const QStringRef value = html.midRef(attribute.valueFrom, attribute.valueTo - attribute.valueFrom);
        // (A reference in it is read as the parser reads it.)
        if (value.contains(QLatin1String("symbol"), Qt::CaseInsensitive) || value.contains(QLatin1Char('&')) ||
            (style && mayDisplayBlock(value)))
            return true;
    }
    return false;
}

// Each byte offset of the page's UTF-8 form (as QString::toUtf8 writes it)
// as the position of its character in the page; the offsets in ascending
// order.
QVector<int> characterPositions(const QString &html, const QVector<int> &offsets)
{
    QVector<int> positions;
    positions.reserve(offsets.size());
    int byte = 0;
    int at = 0;
    for (const int offset : offsets) {
        while (at < html.size() && byte < offset) {
            const ushort c = html.at(at).unicode();
            if (QChar::isHighSurrogate(c) && at + 1 < html.size() && html.at(at + 1).isLowSurrogate()) {
                byte += 4;
                at += 2;
                continue;
            }
            // An unpaired surrogate is written as "?".
            byte += c < 0x80 || QChar::isSurrogate(c) ? 1 : c < 0x800 ? 2 : 3;
            ++at;
        }
        positions.append(at);
    }
    return positions;
}

} // namespace

trovDocumentStyles::trovDocumentStyles(const QString &html, const QVector<Token> &tokens)
{
    if (std::none_of(tokens.begin(), tokens.end(), [&html](const Token &token) {
            return token.kind == Token::StartTag && maySetStyle(html, token);
        }))
        return;
    const QByteArray bytes = html.toUtf8();
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    GumboOutput *output = gumbo_parse_with_options(&options, bytes.constData(), size_t(bytes.size()));
    const auto offsetOf = [&bytes](const char *data) { return int(data - bytes.constData()); };
    QVector<QPair<int, int>> symbolBytes;
    QVector<int> boundBytes;
    // The tree is walked with a stack of its own: a page may nest its
    // elements deeper than a call stack should go.
    struct pending {
        const GumboNode *node;
        bool symbol; // the font around it
        bool item;   // an element of a flexible box or grid
    };
    QVector<pending> stack{{output->document, false, false}};
    while (!stack.isEmpty()) {
        const pending each = stack.takeLast();
        const GumboNode *node = each.node;
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE) {
            const GumboStringPiece &written = node->v.text.original_text;
            if (each.symbol && written.length > 0)
                symbolBytes.append({offsetOf(written.data), offsetOf(written.data) + int(written.length)});
            continue;
        }
        const GumboVector *children = nullptr;
        bool symbol = each.symbol;
        bool items = false;
        if (node->type == GUMBO_NODE_DOCUMENT) {
            children = &node->v.document.children;
        } else if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
            const GumboElement &element = node->v.element;
            children = &element.children;
            const Font font = fontOf(element, symbol);
            if (font != Font::Inherited)
                symbol = font == Font::Symbol;
            const display shown = displayOf(element);
            if (shown.block || each.item) {
                if (element.original_tag.length > 0)
                    boundBytes.append(offsetOf(element.original_tag.data));
                if (element.original_end_tag.length > 0)
                    boundBytes.append(offsetOf(element.original_end_tag.data));
            }
            items = shown.blockItems;
        }
        if (!children)
            continue;
        for (unsigned i = children->length; i > 0; --i)
            stack.append({static_cast<const GumboNode *>(children->data[i - 1]), symbol, items});
    }
    gumbo_destroy_output(&options, output);

    // The offsets, once each and in order, as positions in the page.
    QVector<int> offsets = boundBytes;
    for (const auto &range : qAsConst(symbolBytes))
        offsets << range.first << range.second;
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    const QVector<int> positions = characterPositions(html, offsets);
    const auto positionOf = [&](int offset) {
        return positions.at(int(std::lower_bound(offsets.begin(), offsets.end(), offset) - offsets.begin()));
    };
    for (const int offset : qAsConst(boundBytes))
        blockBounds.insert(positionOf(offset));
    for (const auto &range : qAsConst(symbolBytes))
        symbolText.append({positionOf(range.first), positionOf(range.second)});
    std::sort(symbolText.begin(), symbolText.end());
}

bool trovDocumentStyles::inSymbolFont(int from, int to) const
{
    // The last range that begins before the text ends.
    const auto after = std::lower_bound(symbolText.begin(), symbolText.end(), qMakePair(to, 0));
    return after != symbolText.begin() && std::prev(after)->second > from;
}

bool trovDocumentStyles::boundsBlock(int at) const
{
    return blockBounds.contains(at);
}
