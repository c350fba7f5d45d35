#include "print/longtablesplit.h"

#include <QStringList>

namespace
{

// One tag of the text: its lower-case name, and where it begins ('<') and
// ends (one past '>').
struct Tag {
    QString name;
    bool end = false;
    bool selfClosing = false;
    int start = 0;
    int finish = 0;
};

// The elements that have no content and no end tag.
bool isVoid(const QString &name)
{
    static const QStringList names{"area", "base",  "br",   "col",    "embed", "hr",    "img",
                                   "input", "link", "meta", "param", "source", "track", "wbr"};
    return names.contains(name);
}

// What a cell may hold to read alike in any document: text and the inline
// markup of the print pages, no pictures, lists, frames or nested tables.
bool plainInRow(const QString &name)
{
    static const QStringList names{"tr", "td",    "th",     "span", "sub", "sup",  "i", "b",  "em", "strong",
                                   "u",  "s",     "small",  "big",  "font", "a",   "br", "p", "div", "code",
                                   "tt", "nobr"};
    return names.contains(name);
}

// Attributes that make a cell paint more than text or span, and a table or
// what holds it paint something of its own or float. (A table's border
// only marks its rules: the paginator draws them.)
const char *const notInCells[] = {"rowspan", "colspan", "bgcolor", "background", "border", "float", "position"};
const char *const notInTables[] = {"bgcolor", "background", "float", "position"};

template <size_t n>
bool plainAttributes(const QString &html, const Tag &tag, const char *const (&words)[n])
{
    const QString text = html.mid(tag.start, tag.finish - tag.start).toLower();
    for (const char *word : words) {
        if (text.contains(QLatin1String(word)))
            return false;
    }
    return true;
}

// Reads the tag whose '<' is at at; false where the '<' begins no tag
// (text), a comment or a declaration, whose end *next receives.
bool readTag(const QString &html, int at, Tag *tag, int *next)
{
    const int size = html.size();
    if (html.midRef(at, 4) == QLatin1String("<!--")) {
        const int close = html.indexOf(QLatin1String("-->"), at + 4);
        *next = close < 0 ? size : close + 3;
        return false;
    }
    int i = at + 1;
    if (i < size && (html.at(i) == QLatin1Char('!') || html.at(i) == QLatin1Char('?'))) {
        const int close = html.indexOf(QLatin1Char('>'), i);
        *next = close < 0 ? size : close + 1;
        return false;
    }
    tag->end = i < size && html.at(i) == QLatin1Char('/');
    if (tag->end)
        ++i;
    const int nameStart = i;
    while (i < size && html.at(i).isLetterOrNumber())
        ++i;
    if (i == nameStart) {
        *next = at + 1;
        return false;
    }
    tag->name = html.mid(nameStart, i - nameStart).toLower();
    // To the '>' outside quoted attribute values.
    QChar quote;
    for (; i < size; ++i) {
        const QChar c = html.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            break;
        }
    }
    if (i >= size) {
        *next = size;
        return false;
    }
    tag->selfClosing = html.at(i - 1) == QLatin1Char('/');
    tag->start = at;
    tag->finish = i + 1;
    *next = tag->finish;
    return true;
}

// Where the end tag of the table whose start tag ends at from begins, and
// whether a table stands inside it; -1 without an end tag.
int tableEnd(const QString &html, int from, bool *nested)
{
    *nested = false;
    int depth = 1;
    for (int at = from; (at = html.indexOf(QLatin1String("table"), at, Qt::CaseInsensitive)) >= 0; at += 5) {
        const bool start = at >= 1 && html.at(at - 1) == QLatin1Char('<');
        const bool end = at >= 2 && html.at(at - 1) == QLatin1Char('/') && html.at(at - 2) == QLatin1Char('<');
        const QChar after = at + 5 < html.size() ? html.at(at + 5) : QChar();
        if ((!start && !end) || after.isLetterOrNumber())
            continue;
        if (start) {
            *nested = true;
            ++depth;
        } else if (--depth == 0) {
            return at - 2;
        }
    }
    return -1;
}

// The rows of the table between from (after its start tag) and end (its end
// tag) when the table reads alike in a document of its own: the starts of
// its rows, and end after them. Empty when it does not.
QVector<int> plainRows(const QString &html, int from, int end)
{
    QVector<int> rows;
    int cells = -1;
    int rowCells = 0;
    bool inCell = false;
    int at = from;
    while (at < end) {
        const int open = html.indexOf(QLatin1Char('<'), at);
        const int textEnd = open < 0 || open > end ? end : open;
        // Text outside the cells reads as something of its own.
        if (!inCell) {
            for (int i = at; i < textEnd; ++i) {
                if (!html.at(i).isSpace())
                    return {};
            }
        }
        if (textEnd == end)
            break;
        Tag tag;
        int next = open + 1;
        if (!readTag(html, open, &tag, &next)) {
            if (html.midRef(open, 4) != QLatin1String("<!--"))
                return {};
            at = next;
            continue;
        }
        at = next;
        const bool rowTag = tag.name == QLatin1String("tr");
        const bool cellTag = tag.name == QLatin1String("td") || tag.name == QLatin1String("th");
        if (rows.isEmpty() && !rowTag) {
            // Before the first row: the columns' widths, nothing else.
            if (tag.name != QLatin1String("colgroup") && tag.name != QLatin1String("col"))
                return {};
            continue;
        }
        if (!plainInRow(tag.name) || !plainAttributes(html, tag, notInCells))
            return {};
        if (rowTag && !tag.end) {
            if (!rows.isEmpty()) {
                if (rowCells == 0 || (cells >= 0 && rowCells != cells))
                    return {};
                cells = rowCells;
            }
            rows.append(tag.start);
            rowCells = 0;
            inCell = false;
        } else if (rowTag || (cellTag && tag.end)) {
            inCell = false;
        } else if (cellTag) {
            ++rowCells;
            inCell = true;
        }
    }
    if (rows.isEmpty() || rowCells == 0 || (cells >= 0 && rowCells != cells))
        return {};
    rows.append(end);
    return rows;
}

// Whether text read with sheet gives each element the formats its own tag,
// its holders and its classes give it, and no cell paints more than text:
// no pseudo-classes or sibling selectors, no backgrounds, borders or floats.
bool plainSheet(const QString &sheet)
{
    if (sheet.contains(QLatin1Char('@')) || sheet.contains(QLatin1String("/*")) || sheet.contains(QLatin1String("<!--")) ||
        sheet.contains(QLatin1Char('\\')))
        return false;
    int from = 0;
    for (;;) {
        const int open = sheet.indexOf(QLatin1Char('{'), from);
        if (open < 0)
            return sheet.midRef(from).trimmed().isEmpty();
        const int close = sheet.indexOf(QLatin1Char('}'), open);
        if (close < 0)
            return false;
        const QStringRef selectors = sheet.midRef(from, open - from);
        for (const char *mark : {":", "+", "~", "}"}) {
            if (selectors.contains(QLatin1String(mark)))
                return false;
        }
        const QString declarations = sheet.mid(open + 1, close - open - 1).toLower();
        for (const char *property : {"background", "border", "float", "position"}) {
            if (declarations.contains(QLatin1String(property)))
                return false;
        }
        from = close + 1;
    }
}

} // namespace

LongTableSplit LongTableSplit::cut(const QString &html, const QString &sheet, int rowsPerPiece)
{
    LongTableSplit split;
    if (rowsPerPiece < 1 || html.contains(QLatin1String("<style"), Qt::CaseInsensitive) ||
        html.contains(QLatin1String("<link"), Qt::CaseInsensitive) || !plainSheet(sheet))
        return split;

    // The elements open at each point, as start tags: a table is cut only
    // where nothing but divisions holds it.
    QVector<Tag> open;
    int tables = 0;
    QVector<QPair<int, int>> removed; // spans of the whole text the main text leaves out
    int at = 0;
    while ((at = html.indexOf(QLatin1Char('<'), at)) >= 0) {
        Tag tag;
        int next = at + 1;
        if (!readTag(html, at, &tag, &next)) {
            at = next;
            continue;
        }
        at = next;
        if (tag.end) {
            for (int i = open.size() - 1; i >= 0; --i) {
                if (open.at(i).name == tag.name) {
                    open.resize(i);
                    break;
                }
            }
            continue;
        }
        if (tag.name != QLatin1String("table")) {
            if (!isVoid(tag.name) && !tag.selfClosing)
                open.append(tag);
            continue;
        }
        const int index = tables++;
        bool nested = false;
        const int end = tableEnd(html, tag.finish, &nested);
        if (end < 0)
            break;
        const int endFinish = html.indexOf(QLatin1Char('>'), end) + 1;
        // A nested table counts among the tables of the text as well.
        if (nested)
            tables += html.midRef(tag.finish, end - tag.finish).count(QStringLiteral("<table"), Qt::CaseInsensitive);
        at = endFinish;
        bool held = !nested && plainAttributes(html, tag, notInTables);
        for (const Tag &holder : qAsConst(open))
            held = held && (holder.name == QLatin1String("html") || holder.name == QLatin1String("body") ||
                            holder.name == QLatin1String("div")) &&
                   plainAttributes(html, holder, notInCells);
        if (!held || html.midRef(tag.finish, end - tag.finish).count(QStringLiteral("<tr"), Qt::CaseInsensitive) <
                         2 * rowsPerPiece)
            continue;
        Table table;
        table.rowStarts = plainRows(html, tag.finish, end);
        if (table.rows() < 2 * rowsPerPiece)
            continue;
        table.tableIndex = index;
        for (const Tag &holder : qAsConst(open))
            table.opening += html.midRef(holder.start, holder.finish - holder.start);
        table.opening += html.midRef(tag.start, table.rowStarts.first() - tag.start);
        table.closing = QStringLiteral("</table>");
        for (int i = open.size() - 1; i >= 0; --i)
            table.closing += QLatin1String("</") + open.at(i).name + QLatin1Char('>');
        // Pieces of about the same size; the first stays in the main text.
        const int pieces = table.rows() / rowsPerPiece;
        for (int piece = 1; piece < pieces; ++piece)
            table.cuts.append(int(qint64(table.rows()) * piece / pieces));
        // The last row stays as well: it ends the table in the main text as
        // in the whole text, and what follows a table reads differently after
        // a last cell with text than after a blank one.
        removed.append({table.rowStarts.at(table.cuts.first()), table.rowStarts.at(table.rows() - 1)});
        split.tables.append(table);
    }

    if (split.tables.isEmpty())
        return split;
    int from = 0;
    for (const QPair<int, int> &span : qAsConst(removed)) {
        split.mainText += html.midRef(from, span.first - from);
        from = span.second;
    }
    split.mainText += html.midRef(from);
    return split;
}

QString LongTableSplit::pieceText(const QString &html, int table, int piece) const
{
    const Table &t = tables.at(table);
    const int first = t.cuts.at(piece);
    const int from = t.rowStarts.at(first - 1);
    return t.opening + html.midRef(from, t.rowStarts.at(t.pieceEnd(piece)) - from) + t.closing;
}

QString LongTableSplit::rowsText(const QString &html, int table, const QVector<int> &rows) const
{
    const Table &t = tables.at(table);
    QString text = t.opening;
    for (int row : rows)
        text += html.midRef(t.rowStarts.at(row), t.rowStarts.at(row + 1) - t.rowStarts.at(row));
    return text + t.closing;
}
