// The print's bound of the text that stands in a table but in none of its
// cells: a browser sets it before the table, Qt's reader leaves it out
// (text after "<table>" or "<tr>") or adds it to the cell before it (text
// between cells). The HTML5 parser, gumbo, says where a browser sets it.
// And the text after a table that holds no cell, which Qt's reader leaves
// out, stands apart from the text before it, as a browser sets it.
#include "convert/markupbounds.h"

#include "common/textescape.h"
#include "convert/htmltokens.h"

#include <QByteArray>
#include <QHash>
#include <QLatin1String>
#include <QVector>

#include <gumbo.h>

#include <algorithm>
#include <iterator>
#include <utility>

namespace
{

using htmlTokens::Token;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\f') ||
           c == QLatin1Char('\r');
}

// The HTML5 parser looks through the elements open for the table at each
// piece it sets before one: the pieces times the elements open, as the
// page's tags say, within which it is read as a browser reads it. A page
// of no more elements open than the program's pages, whose filter of CIF
// text keeps elements within markupBounds' depths, is far within it; one
// of thousands nested, and thousands of such pieces, is read as Qt's
// reader reads it.
const qint64 parserSteps = qint64(1) << 24;

QString nameOf(const QString &page, const Token &token)
{
    return htmlTokens::normalName(page.midRef(token.nameFrom, token.nameTo - token.nameFrom));
}

// Takes a table's tag into a state kept for each table open, the innermost
// last: its start tag opens one (false), its end tag ends the innermost.
// False where the tag is no table's.
bool tookTableTag(const QString &name, bool start, QVector<bool> *tables)
{
    if (name != QLatin1String("table"))
        return false;
    if (start)
        tables->append(false);
    else if (!tables->isEmpty())
        tables->removeLast();
    return true;
}

// How many pieces the page may hold of such text, as its tags are written:
// text that is not blank, or start tags of elements that are no part of a
// table, inside a table but outside its cells.
qint64 piecesOutsideCells(const QString &page, const QVector<Token> &tokens)
{
    qint64 pieces = 0;
    QVector<bool> inCell; // for each table open, the innermost last
    for (const Token &token : tokens) {
        if (token.kind == Token::Text) {
            if (!inCell.isEmpty() && !inCell.last() &&
                std::any_of(page.begin() + token.from, page.begin() + token.to, [](QChar c) { return !isBlank(c); }))
                ++pieces;
            continue;
        }
        if (token.kind != Token::StartTag && token.kind != Token::EndTag)
            continue;
        const QString name = nameOf(page, token);
        const bool start = token.kind == Token::StartTag;
        if (tookTableTag(name, start, &inCell) || inCell.isEmpty())
            continue;
        if (name == QLatin1String("td") || name == QLatin1String("th") || name == QLatin1String("caption")) {
            inCell.last() = start;
        } else if (name == QLatin1String("tr")) {
            inCell.last() = false;
        } else if (start && !inCell.last() && name != QLatin1String("tbody") && name != QLatin1String("thead") &&
                   name != QLatin1String("tfoot") && name != QLatin1String("colgroup") && name != QLatin1String("col")) {
            ++pieces;
        }
    }
    return pieces;
}

// The start tags of a table's rows, cells and captions written where no
// table is open, each as its range of the page: a browser passes over
// them, the text after them standing where it was written, where Qt's
// reader leaves out the text of such a row, makes a table of such a cell
// and a paragraph of such a caption. (It passes over the other parts of a
// table there, and end tags that close nothing, as a browser does.)
QVector<std::pair<int, int>> partsOutsideTables(const QString &page, const QVector<Token> &tokens)
{
    QVector<std::pair<int, int>> found;
    int open = 0; // tables
    for (const Token &token : tokens) {
        if (token.kind != Token::StartTag && token.kind != Token::EndTag)
            continue;
        const QString name = nameOf(page, token);
        if (name == QLatin1String("table")) {
            if (token.kind == Token::StartTag)
                ++open;
            else if (open > 0)
                --open;
        } else if (open == 0 && token.kind == Token::StartTag &&
                   (name == QLatin1String("tr") || name == QLatin1String("td") || name == QLatin1String("th") ||
                    name == QLatin1String("caption"))) {
            found.append({token.from, token.to});
        }
    }
    return found;
}

// The places of the start tags of cells that stand in a table but in no
// row of it (written after "<table>", a caption or a table's body, or after
// a row's end): a browser reads each as in a row it begins there. Qt's
// reader makes a table of its own of such a cell, inside the table, which
// the table's end tag then ends in its place: the table stays open, and
// the page after it, every later table among it, runs on in its last
// cell, each such table a level deeper, which the layout takes twice as
// long for, and the text after the table joins the cell's last word.
QVector<int> cellsOutsideRows(const QString &page, const QVector<Token> &tokens)
{
    QVector<int> found;
    QVector<bool> inRow; // for each table open, the innermost last
    for (const Token &token : tokens) {
        if (token.kind != Token::StartTag && token.kind != Token::EndTag)
            continue;
        const QString name = nameOf(page, token);
        const bool start = token.kind == Token::StartTag;
        if (tookTableTag(name, start, &inRow) || inRow.isEmpty())
            continue;
        if (name == QLatin1String("tr")) {
            inRow.last() = start;
        } else if (name == QLatin1String("td") || name == QLatin1String("th")) {
            if (start && !inRow.last())
                found.append(token.from);
            inRow.last() = inRow.last() || start;
        } else if (name == QLatin1String("tbody") || name == QLatin1String("thead") || name == QLatin1String("tfoot") ||
                   name == QLatin1String("caption") || name == QLatin1String("colgroup") ||
                   (start && name == QLatin1String("col"))) {
            // (each ends the row open, as a browser reads it)
            inRow.last() = false;
        }
    }
    return found;
}

bool isVoidName(const QString &name)
{
    static const char *const voids[] = {"br",  "img", "hr",    "col",   "wbr",    "input", "area",
                                        "base", "link", "meta", "param", "source", "track", "embed"};
    return std::any_of(std::begin(voids), std::end(voids), [&name](const char *each) { return name == QLatin1String(each); });
}

// The most elements the page holds open at once, as its tags say: each
// start tag of an element with content opens one, which its end tag ends;
// a paragraph or list entry ends one of its name, a cell the cell open in
// its table and a row the row. (The parser ends more: so many are the most
// it has open but for the few it adds, such as a table's body.)
int deepestNest(const QString &page, const QVector<Token> &tokens)
{
    QHash<QString, int> open;
    int depth = 0;
    int deepest = 0;
    struct tableOpen {
        bool cell = false;
        bool row = false;
    };
    QVector<tableOpen> tables; // the innermost last
    const auto end = [&](const QString &name) {
        auto found = open.find(name);
        if (found != open.end() && found.value() > 0) {
            --found.value();
            --depth;
        }
    };
    const QString cell = QStringLiteral("td"), header = QStringLiteral("th"), row = QStringLiteral("tr");
    for (const Token &token : tokens) {
        if (token.kind != Token::StartTag && token.kind != Token::EndTag)
            continue;
        const QString name = nameOf(page, token);
        const bool isCell = name == cell || name == header;
        const bool isRow = name == row;
        if (token.kind == Token::EndTag) {
            end(name);
            if (name == QLatin1String("table") && !tables.isEmpty())
                tables.removeLast();
            else if ((isCell || isRow) && !tables.isEmpty())
                (isCell ? tables.last().cell : tables.last().row) = false;
            continue;
        }
        if (isVoidName(name))
            continue;
        if (name == QLatin1String("p") || name == QLatin1String("li"))
            end(name);
        if ((isCell || isRow) && !tables.isEmpty()) {
            tableOpen &innermost = tables.last();
            if (innermost.cell) {
                end(cell);
                end(header);
            }
            if (isRow && innermost.row)
                end(row);
            innermost.cell = isCell;
            innermost.row = innermost.row || isRow;
        }
        if (name == QLatin1String("table"))
            tables.append(tableOpen());
        ++open[name];
        deepest = std::max(deepest, ++depth);
    }
    return deepest;
}

// The page in UTF-8 for the parser, and the place in the page of each of
// its bytes (and of its end). A lone surrogate is written as U+FFFD.
struct Encoded {
    QByteArray bytes;
    QVector<int> charAt;

    explicit Encoded(const QString &page)
    {
        bytes.reserve(page.size() + page.size() / 8);
        charAt.reserve(page.size() + page.size() / 8 + 1);
        for (int i = 0; i < page.size(); ++i) {
            uint code = page.at(i).unicode();
            const bool pair = QChar::isHighSurrogate(code) && i + 1 < page.size() && page.at(i + 1).isLowSurrogate();
            if (pair)
                code = QChar::surrogateToUcs4(page.at(i), page.at(i + 1));
            else if (QChar::isSurrogate(code))
                code = 0xFFFD;
            const int before = bytes.size();
            if (code < 0x80) {
                bytes.append(char(code));
            } else if (code < 0x800) {
                bytes.append(char(0xC0 | (code >> 6)));
                bytes.append(char(0x80 | (code & 0x3F)));
            } else if (code < 0x10000) {
                bytes.append(char(0xE0 | (code >> 12)));
                bytes.append(char(0x80 | ((code >> 6) & 0x3F)));
                bytes.append(char(0x80 | (code & 0x3F)));
            } else {
                bytes.append(char(0xF0 | (code >> 18)));
                bytes.append(char(0x80 | ((code >> 12) & 0x3F)));
                bytes.append(char(0x80 | ((code >> 6) & 0x3F)));
                bytes.append(char(0x80 | (code & 0x3F)));
            }
            for (int b = before; b < bytes.size(); ++b)
                charAt.append(i);
            if (pair)
                ++i;
        }
        charAt.append(page.size());
    }

    // The place in the page of a byte offset the parser gives.
    int at(unsigned offset) const { return charAt.at(int(qMin<unsigned>(offset, unsigned(bytes.size())))); }

    // Whether a piece of text the parser points to is the page's own.
    bool holds(const GumboStringPiece &piece) const
    {
        return piece.length > 0 && piece.data >= bytes.constData() &&
               piece.data + piece.length <= bytes.constData() + bytes.size();
    }
};

const GumboVector *childrenOf(const GumboNode *node)
{
    if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE)
        return &node->v.element.children;
    if (node->type == GUMBO_NODE_DOCUMENT)
        return &node->v.document.children;
    return nullptr;
}

unsigned startOf(const GumboNode *node)
{
    if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE)
        return node->v.element.start_pos.offset;
    if (node->type == GUMBO_NODE_DOCUMENT)
        return 0;
    return node->v.text.start_pos.offset;
}

// Whether the node or one inside it was written at from or later: a node
// the parser placed before a table that was written inside it. (An element
// the parser made anew, such as a bold reopened for the text, has the place
// of the one it repeats.)
bool writtenFrom(const GumboNode *node, unsigned from)
{
    QVector<const GumboNode *> pending{node};
    while (!pending.isEmpty()) {
        const GumboNode *each = pending.takeLast();
        if (startOf(each) >= from)
            return true;
        if (const GumboVector *children = childrenOf(each)) {
            for (unsigned c = 0; c < children->length; ++c)
                pending.append(static_cast<const GumboNode *>(children->data[c]));
        }
    }
    return false;
}

bool isVoid(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_BR:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_COL:
    case GUMBO_TAG_WBR:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_AREA:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_META:
    case GUMBO_TAG_PARAM:
    case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_TRACK:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_KEYGEN:
        return true;
    default:
        return false;
    }
}

// The name of an element's tag as written ("<b ...>", "</b>"), as the
// page's tokens name it; empty where the piece is no tag.
QString writtenName(const GumboStringPiece &tag)
{
    const QString text = QString::fromUtf8(tag.data, int(tag.length));
    const QVector<Token> tokens = htmlTokens::read(text);
    if (tokens.size() != 1 || (tokens.first().kind != Token::StartTag && tokens.first().kind != Token::EndTag))
        return QString();
    return nameOf(text, tokens.first());
}

// Whether the end tag that the parser gives an element is its own.
bool endsItself(const GumboElement &element)
{
    const QString ending = writtenName(element.original_end_tag);
    if (ending.isEmpty())
        return false;
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return ending == QLatin1String(gumbo_normalized_tagname(element.tag));
    return ending == writtenName(element.original_tag);
}

// The text moved before one table: what it is written as there, and the
// places of the page it no longer stands at.
class Moved
{
public:
    Moved(const Encoded &page, unsigned tableFrom, unsigned tableTo) : page(page), tableFrom(tableFrom), tableTo(tableTo) {}

    // Writes the node as Qt's reader reads what a browser shows of it: its
    // text with its references written anew, its elements with their start
    // tags as written and ended.
    void take(const GumboNode *node)
    {
        // (elements, then their end tags, from the stack of our own: CIF
        // text may nest them deeper than a call stack should go)
        QVector<std::pair<const GumboNode *, bool>> pending{{node, false}};
        while (!pending.isEmpty()) {
            const auto [each, ending] = pending.takeLast();
            if (each->type == GUMBO_NODE_TEXT || each->type == GUMBO_NODE_WHITESPACE || each->type == GUMBO_NODE_CDATA) {
                textEscape::appendHtmlText(&written, QString::fromUtf8(each->v.text.text));
                leaveOut(each->v.text.start_pos.offset, each->v.text.original_text);
                continue;
            }
            if (each->type != GUMBO_NODE_ELEMENT)
                continue;
            const GumboElement &element = each->v.element;
            const QString name = QString::fromUtf8(gumbo_normalized_tagname(element.tag));
            // An element of no name the parser knows is no element to Qt's
            // reader either: its content alone is written.
            const bool known = element.tag != GUMBO_TAG_UNKNOWN;
            if (ending) {
                if (known)
                    written += QLatin1String("</") + name + QLatin1Char('>');
                // The parser names as the element's end the end tag that
                // ended it, which may be another's: the table's own, or its
                // row's or body's, that ended it with them. That tag stays
                // where it was written: left out, the table would stay open
                // to Qt's reader, the text after it would be lost in it,
                // and each later table would nest a level deeper.
                if (endsItself(element))
                    leaveOut(element.end_pos.offset, element.original_end_tag);
                continue;
            }
            // A tag of the page as written, else (an element the parser
            // made of no start tag) its name alone.
            const GumboStringPiece &tag = element.original_tag;
            const bool asWritten = page.holds(tag) && tag.length > 1 && tag.data[0] == '<' && tag.data[1] != '/';
            if (known)
                written += asWritten ? QString::fromUtf8(tag.data, int(tag.length)) : QLatin1Char('<') + name + QLatin1Char('>');
            leaveOut(element.start_pos.offset, tag);
            if (isVoid(element.tag))
                continue;
            pending.append({each, true});
            for (unsigned c = element.children.length; c > 0; --c)
                pending.append({static_cast<const GumboNode *>(element.children.data[c - 1]), false});
        }
    }

    QString written;
    // Ranges of the page, from, to.
    QVector<std::pair<int, int>> leftOut;

private:
    // What the page wrote at offset, where it stands inside the table.
    void leaveOut(unsigned offset, const GumboStringPiece &piece)
    {
        if (!page.holds(piece) || offset < tableFrom || offset + piece.length > tableTo)
            return;
        leftOut.append({page.at(offset), page.at(offset + unsigned(piece.length))});
    }

    const Encoded &page;
    unsigned tableFrom;
    unsigned tableTo;
};

// The page with the text that stands in a table but in none of its cells
// set before the table, as the HTML5 parser places it; the page's rows
// and cells stand in tables and rows.
QString textBeforeTables(const QString &page, const QVector<Token> &tokens)
{
    const qint64 pieces = piecesOutsideCells(page, tokens);
    if (pieces == 0 || pieces * (deepestNest(page, tokens) + 16) > parserSteps)
        return page;
    const Encoded encoded(page);
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    GumboOutput *output = gumbo_parse_with_options(&options, encoded.bytes.constData(), size_t(encoded.bytes.size()));

    // What goes before each table (the place of its start tag), and what
    // the page no longer holds where it was written.
    QVector<std::pair<int, QString>> insertions;
    QVector<std::pair<int, int>> leftOut;
    QVector<const GumboNode *> pending{output->document};
    while (!pending.isEmpty()) {
        const GumboNode *node = pending.takeLast();
        const GumboVector *children = childrenOf(node);
        if (!children)
            continue;
        for (unsigned c = 0; c < children->length; ++c) {
            const auto *child = static_cast<const GumboNode *>(children->data[c]);
            pending.append(child);
            if (child->type != GUMBO_NODE_ELEMENT || child->v.element.tag != GUMBO_TAG_TABLE ||
                !encoded.holds(child->v.element.original_tag))
                continue;
            const GumboElement &table = child->v.element;
            const unsigned from = table.start_pos.offset;
            const unsigned to = table.end_pos.offset + unsigned(table.original_end_tag.length);
            // The nodes the parser placed before it, which were written in
            // it, are those just before it.
            unsigned first = c;
            while (first > 0 && writtenFrom(static_cast<const GumboNode *>(children->data[first - 1]), from))
                --first;
            if (first == c)
                continue;
            Moved moved(encoded, from, to);
            for (unsigned k = first; k < c; ++k)
                moved.take(static_cast<const GumboNode *>(children->data[k]));
            insertions.append({encoded.at(from), moved.written});
            leftOut += moved.leftOut;
        }
    }
    gumbo_destroy_output(&options, output);
    if (insertions.isEmpty())
        return page;

    std::sort(insertions.begin(), insertions.end(),
              [](const std::pair<int, QString> &a, const std::pair<int, QString> &b) { return a.first < b.first; });
    std::sort(leftOut.begin(), leftOut.end());
    QString out;
    out.reserve(page.size() + page.size() / 16);
    int copied = 0; // the page is copied up to here
    int removal = 0;
    const auto copyTo = [&](int to) {
        // Up to to, without what is left out.
        while (copied < to) {
            while (removal < leftOut.size() && leftOut.at(removal).second <= copied)
                ++removal;
            if (removal < leftOut.size() && leftOut.at(removal).first <= copied) {
                copied = qMin(to, leftOut.at(removal).second);
                continue;
            }
            const int end = removal < leftOut.size() ? qMin(to, leftOut.at(removal).first) : to;
            out.append(page.midRef(copied, end - copied));
            copied = end;
        }
    };
    for (const auto &insertion : qAsConst(insertions)) {
        copyTo(insertion.first);
        out.append(insertion.second);
    }
    copyTo(page.size());
    return out;
}

// The page with text written at each of the places, in their order.
QString writtenAt(const QString &page, const QVector<int> &places, QLatin1String text)
{
    QString written;
    written.reserve(page.size() + places.size() * text.size());
    int copied = 0;
    for (int at : places) {
        written.append(page.midRef(copied, at - copied));
        written.append(text);
        copied = at;
    }
    written.append(page.midRef(copied));
    return written;
}

// Whether an element of the name begins or ends a block of Qt's reader
// where its tag stands, as it begins or ends one of a browser's.
bool partsBlocks(const QString &name)
{
    static const char *const blocks[] = {"p",      "div",   "table", "caption", "thead", "tbody", "tfoot",
                                         "tr",     "td",    "th",    "ul",      "ol",    "li",    "dl",
                                         "dt",     "dd",    "h1",    "h2",      "h3",    "h4",    "h5",
                                         "h6",     "pre",   "hr",    "center",  "blockquote", "address",
                                         "body",   "html",  "head"};
    return std::any_of(std::begin(blocks), std::end(blocks), [&name](const char *each) { return name == QLatin1String(each); });
}

// The places just after the end tags of tables that hold no cell, where
// the page shows something after such a table before a block begins or
// ends. A browser sets a table apart from the text around it, even one of
// no cells (or of a caption alone); Qt's reader leaves out a table of no
// cells, and ends no paragraph after its caption, so that the words
// before and after it would run together into one.
QVector<int> partsAfterEmptyTables(const QString &page, const QVector<Token> &tokens)
{
    QVector<int> found;
    QVector<bool> holdsCell; // for each table open, the innermost last
    for (int i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens.at(i);
        if (token.kind != Token::StartTag && token.kind != Token::EndTag)
            continue;
        const QString name = nameOf(page, token);
        const bool start = token.kind == Token::StartTag;
        if (name == QLatin1String("table") && !start && !holdsCell.isEmpty() && !holdsCell.last()) {
            holdsCell.removeLast();
            for (int next = i + 1; next < tokens.size(); ++next) {
                const Token &after = tokens.at(next);
                if (after.kind == Token::Text) {
                    if (std::any_of(page.begin() + after.from, page.begin() + after.to, [](QChar c) { return !isBlank(c); })) {
                        found.append(token.to);
                        break;
                    }
                    continue;
                }
                if (after.kind != Token::StartTag && after.kind != Token::EndTag)
                    continue;
                const QString afterName = nameOf(page, after);
                if (partsBlocks(afterName))
                    break;
                if (after.kind == Token::StartTag && (afterName == QLatin1String("img") || afterName == QLatin1String("br"))) {
                    found.append(token.to);
                    break;
                }
            }
            continue;
        }
        if (tookTableTag(name, start, &holdsCell) || holdsCell.isEmpty())
            continue;
        if (start && (name == QLatin1String("td") || name == QLatin1String("th")))
            holdsCell.last() = true;
    }
    return found;
}

// The page with an empty block after each table that holds no cell, where
// the page shows something after it in the same block: Qt's reader then
// begins a block there, as a browser does after the table, and adds no
// line of its own for it.
QString partedAtEmptyTables(const QString &page, const QVector<Token> &tokens)
{
    const QVector<int> parts = partsAfterEmptyTables(page, tokens);
    return parts.isEmpty() ? page : writtenAt(page, parts, QLatin1String("<div></div>"));
}

} // namespace

QString markupBounds::withTextBeforeTables(const QString &page, const QVector<htmlTokens::Token> &tokens,
                                          bool *passedOver)
{
    const QVector<std::pair<int, int>> stray = partsOutsideTables(page, tokens);
    if (passedOver)
        *passedOver = !stray.isEmpty();
    if (!stray.isEmpty()) {
        QString kept;
        kept.reserve(page.size());
        int copied = 0;
        for (const auto &tag : stray) {
            kept.append(page.midRef(copied, tag.first - copied));
            copied = tag.second;
        }
        kept.append(page.midRef(copied));
        // (none is left: no table opens or ends where one was)
        return withTextBeforeTables(kept, htmlTokens::readPage(kept));
    }
    const QVector<int> rowless = cellsOutsideRows(page, tokens);
    if (!rowless.isEmpty()) {
        // (each cell stands in its row then)
        const QString rowed = writtenAt(page, rowless, QLatin1String("<tr>"));
        const QVector<Token> rowedTokens = htmlTokens::readPage(rowed);
        const QString moved = textBeforeTables(rowed, rowedTokens);
        return partedAtEmptyTables(moved, moved == rowed ? rowedTokens : htmlTokens::readPage(moved));
    }
    const QString moved = textBeforeTables(page, tokens);
    return partedAtEmptyTables(moved, moved == page ? tokens : htmlTokens::readPage(moved));
}
