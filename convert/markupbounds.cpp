#include "convert/markupbounds.h"

#include "convert/cellwords.h"
#include "convert/htmltokens.h"
#include "convert/showntext.h"
#include "convert/structuredocument.h"
#include "convert/tablewidths.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLatin1String>
#include <QScreen>
#include <QTextBlock>

#include <algorithm>
#include <limits>
#include <memory>
#include <numeric>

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

// --- The print's bounds: the tables of a page ---

namespace
{

using htmlTokens::Token;

QString nameOf(const QString &page, const Token &token)
{
    return htmlTokens::normalName(page.midRef(token.nameFrom, token.nameTo - token.nameFrom));
}

// The index of a tag's attribute of that name, or -1 for none.
int attributeAt(const QString &page, const Token &token, QLatin1String name)
{
    for (int k = 0; k < token.attributes.size(); ++k) {
        const htmlTokens::Attribute &attribute = token.attributes.at(k);
        if (htmlTokens::normalName(page.midRef(attribute.nameFrom, attribute.nameTo - attribute.nameFrom)) == name)
            return k;
    }
    return -1;
}

// The value of the attribute at (none: -1, or written without "=").
QStringRef valueAt(const QString &page, const Token &token, int at)
{
    if (at < 0 || token.attributes.at(at).valueFrom < 0)
        return QStringRef();
    const htmlTokens::Attribute &attribute = token.attributes.at(at);
    return page.midRef(attribute.valueFrom, attribute.valueTo - attribute.valueFrom).trimmed();
}

// The column or row span a cell's tag asks for, as Qt's reader reads it.
int spanOf(const QString &page, const Token &token, QLatin1String name, int *at)
{
    *at = attributeAt(page, token, name);
    bool read = false;
    const int span = valueAt(page, token, *at).toInt(&read);
    return read ? qMax(1, span) : 1;
}

// Whether the cell whose tag is tokens[at] holds nothing but one of the
// section headings of the program's experimental tables, or blanks (the
// row before a heading). Such a heading spans the table's data columns and
// its label column, which a table of headings alone (a structure that
// gives none of the sections' rows) does not hold as cells.
bool headingCell(const QString &page, const QVector<Token> &tokens, int at)
{
    QString text;
    for (int i = at + 1; i < tokens.size(); ++i) {
        const Token &token = tokens.at(i);
        if (token.kind == Token::Text) {
            text += page.midRef(token.from, token.to - token.from);
        } else if (token.kind == Token::StartTag || token.kind == Token::EndTag) {
            const QString name = nameOf(page, token);
            if (name == QLatin1String("td") || name == QLatin1String("th") || name == QLatin1String("tr") ||
                name == QLatin1String("table"))
                break;
        }
    }
    text = text.replace(QLatin1String("&nbsp;"), QLatin1String(" ")).replace(QLatin1String("&#160;"), QLatin1String(" ")).trimmed();
    return text.isEmpty() || text == QLatin1String("Crystal data") || text == QLatin1String("Data collection") ||
           text == QLatin1String("Refinement");
}

// What the print writes anew of a page's tables: the column and row spans,
// by the index of their cell's tag, and the rows that go on in another row
// before a cell's tag (the text written there); and which bounds did it.
struct TableChanges {
    QHash<int, int> spans;
    QHash<int, int> rowSpans;
    QHash<int, QString> folds;
    // The widths written anew of tables wider than the print's column, by
    // the index of their tags' tokens; how many tables, and the first's
    // start tag.
    QHash<int, QString> widths;
    int tablesScaled = 0;
    int firstScaled = -1;
    bool spansBeyondWidest = false;
    bool spansBeyondRoom = false;
    bool rowSpansPushing = false;
    bool rowSpansRelaid = false;
    bool rowsDiffering = false;
    bool rowsBeyondColumns = false;
    // Of those, rows whose cells' widths were not measured, set as rows of
    // markupBounds::rowColumns whether they fit or not.
    bool rowsUnmeasured = false;
};

// No span of a table is wider than the number of cells of its widest row,
// and its spans together add no more places to those of its cells than
// their number and markupBounds::tablePadding, so that the places the
// layout makes stay in proportion to the cells written; the table is as
// wide as its widest row with its spans. Where the rows differ so much
// that the empty cells the layout adds to make every row as wide as the
// widest would pass markupBounds::tablePadding, the rows wider than some
// width go on in rows of that width, the widest that keeps the empty cells
// within the bound; a span is then no wider than that width. A row span
// pushes the cells of the rows it goes down into on to the columns after
// it, as Qt's reader places them; where that would add more places to the
// grid than markupBounds::rowSpanPlaces, or have more characters of its
// cells laid out again than are left of the page's
// markupBounds::rowSpanCharacters, the row spans are read as no longer
// than the longest that keeps them within both. A table's own rows are
// counted apart from those of tables in its cells. A row of more than
// markupBounds::rowColumns cells whose cells cannot stand side by side in
// the print's column, each as narrow as its widest word, goes on in rows of
// no more cells than that (fewer where those do not stand side by side); a
// table wider than the column gets widths that fit it (tablewidths.h).
TableChanges boundedTables(const QString &page, const QVector<Token> &tokens, int printColumns)
{
    struct cell {
        int token;
        int span;
        int rowSpan;
        // The characters of its text, those of tables in it among them.
        qint64 characters;
        // The token after its last.
        int tokenTo = -1;
    };
    struct row {
        QString startTag; // as written, or empty where the cells begin a row
        QVector<cell> cells;
    };
    struct table {
        QVector<row> rows;
        // The characters of the page before the last cell began.
        qint64 cellFrom = 0;
        // Its start tag's token; -1 for a table that Qt's reader makes of
        // rows or cells outside one.
        int token = -1;
        // The pixels of the print's column it has: a table in a cell has
        // the room of the column less what the cells around it take.
        double room = 0;
    };
    QVector<table> open; // the tables open, the innermost last
    qint64 characters = 0; // of the page's text so far
    TableChanges changes;
    // The characters of the page's cells that its row spans may still have
    // laid out again.
    qint64 relayoutRoom = markupBounds::rowSpanCharacters;
    // The spans of a row, each no wider than widest, the places they add to
    // its cells taken from *room.
    const auto spansWithin = [&changes](const row &each, int widest, qint64 *room, QVector<int> *spans) {
        spans->clear();
        for (const cell &one : each.cells) {
            const int wide = qMin(one.span, widest);
            const int span = 1 + int(qMin(qint64(wide - 1), *room));
            changes.spansBeyondWidest = changes.spansBeyondWidest || wide < one.span;
            changes.spansBeyondRoom = changes.spansBeyondRoom || span < wide;
            *room -= span - 1;
            spans->append(span);
        }
    };
    // The places of the grid the rows make beyond those of the columns
    // their cells span, each a list of cells of their column spans, where
    // each row span is read as no longer than longest: Qt's reader places
    // a cell after the columns that cells of earlier rows still span, and
    // the layout makes every row as wide as the widest. More than limit:
    // limit + 1.
    const auto rowSpanPadding = [](const QVector<QVector<cell>> &rows, int longest, qint64 limit) {
        qint64 written = 0;
        for (const QVector<cell> &each : rows) {
            for (const cell &one : each)
                written += one.span;
        }
        struct taken {
            int row = 0;
            int rowSpan = 0;
            int span = 0;
        };
        QVector<taken> columns; // what spans each column, last placed
        qint64 passed = 0;      // places of earlier rows' cells passed over
        int widest = 0;
        for (int r = 0; r < rows.size(); ++r) {
            int at = 0;
            for (const cell &one : rows.at(r)) {
                while (at < columns.size() && qint64(columns.at(at).row) + columns.at(at).rowSpan > r) {
                    // Places of the grid apart from those written.
                    passed += qMax(1, columns.at(at).span);
                    at += qMax(1, columns.at(at).span);
                    if (passed > limit)
                        return limit + 1;
                }
                if (columns.size() < at + one.span)
                    columns.resize(at + one.span);
                for (int c = at; c < at + one.span; ++c)
                    columns[c] = {r, qMin(one.rowSpan, longest), one.span};
                at += one.span;
            }
            widest = qMax(widest, at);
        }
        return qMin(limit + 1, qint64(rows.size()) * widest - written);
    };
    // The characters of the cells laid out again for the rows they span
    // beyond their first, each row span read as no longer than longest nor
    // than the rows left of its table.
    const auto relaid = [](const QVector<QVector<cell>> &rows, int longest) {
        qint64 again = 0;
        for (int r = 0; r < rows.size(); ++r) {
            for (const cell &one : rows.at(r))
                again += (qMin(qMin(one.rowSpan, longest), int(rows.size()) - r) - 1) * one.characters;
        }
        return again;
    };
    // The longest a row span of the table set so is read as, within
    // markupBounds::rowSpanPlaces and what is left of
    // markupBounds::rowSpanCharacters.
    const auto rowSpansWithin = [&](const QVector<QVector<cell>> &set) {
        int longest = 1;
        for (const QVector<cell> &each : set) {
            for (const cell &one : each)
                longest = qMax(longest, qMin(one.rowSpan, int(set.size())));
        }
        if (longest == 1)
            return longest;
        // The longest row span, up to longest, for which holds holds: it
        // holds for spans of one row, which are the rows without them.
        const auto longestWhere = [longest](const auto &holds) {
            if (holds(longest))
                return longest;
            int low = 1;
            int high = longest;
            while (high - low > 1) {
                const int middle = low + (high - low) / 2;
                if (holds(middle))
                    low = middle;
                else
                    high = middle;
            }
            return low;
        };
        // What the row spans add to the places of the rows without them.
        const qint64 limit = rowSpanPadding(set, 1, markupBounds::tablePadding) + markupBounds::rowSpanPlaces;
        const int byPlaces = longestWhere([&](int rowSpan) { return rowSpanPadding(set, rowSpan, limit) <= limit; });
        const int byText = longestWhere([&](int rowSpan) { return relaid(set, rowSpan) <= relayoutRoom; });
        const int rowSpan = qMin(byPlaces, byText);
        relayoutRoom -= relaid(set, rowSpan);
        if (rowSpan == longest)
            return longest;
        changes.rowSpansPushing = changes.rowSpansPushing || byPlaces == rowSpan;
        changes.rowSpansRelaid = changes.rowSpansRelaid || byText == rowSpan;
        for (const QVector<cell> &each : set) {
            for (const cell &one : each) {
                if (one.rowSpan > rowSpan)
                    changes.rowSpans.insert(one.token, rowSpan);
            }
        }
        return rowSpan;
    };
    // The print's column, in points and in the layout's pixels, less the
    // margin of the document (4 pixels on either side).
    const int pixelDpi = markupBounds::layoutPixelDpi();
    const double columnPixels = markupBounds::printColumnWidth(printColumns) * pixelDpi / 72 - 2 * 4;
    const double columnPoints = columnPixels * 72 / pixelDpi;
    std::unique_ptr<cellWords> words; // made for the first table it measures
    // The width of each cell of the table's rows at its narrowest, in
    // points: its widest word (no wider than the column: a longer word the
    // print breaks at the column's width) and its padding. None for a table
    // in a cell, one with row spans, or one whose words are not all
    // measured from their tags alone.
    const auto narrowestOf = [&](const table &each) {
        QVector<QVector<double>> narrowest;
        if (open.size() > 1)
            return narrowest;
        if (!words)
            words = std::make_unique<cellWords>(pixelDpi);
        const double padding =
            each.token < 0 ? 0 : 2 * tableWidths::cellPadding(page, tokens.at(each.token)) * 72 / pixelDpi;
        for (const row &one : each.rows) {
            narrowest.append(QVector<double>());
            for (const cell &measured : one.cells) {
                const int to = measured.tokenTo < 0 ? tokens.size() : measured.tokenTo;
                const double widestWord = measured.rowSpan > 1 ? -1 : words->widest(page, tokens, measured.token + 1, to);
                if (widestWord < 0)
                    return QVector<QVector<double>>();
                narrowest.last().append(qMin(columnPoints, widestWord + padding));
            }
        }
        return narrowest;
    };
    // Whether the rows set at most width columns wide, as laidOut sets them,
    // stand side by side in the print's column, each cell at its narrowest,
    // a spanning cell's width shared by its columns.
    const auto standSideBySide = [columnPoints](const QVector<QVector<double>> &narrowest,
                                                const QVector<QVector<int>> &spans, int width) {
        QVector<double> columns(width, 0.0);
        for (int r = 0; r < narrowest.size(); ++r) {
            int column = 0;
            for (int k = 0; k < narrowest.at(r).size(); ++k) {
                const int span = qMin(spans.at(r).at(k), width);
                if (column > 0 && column + span > width)
                    column = 0;
                for (int c = column; c < column + span; ++c)
                    columns[c] = qMax(columns.at(c), narrowest.at(r).at(k) / span);
                column += span;
            }
        }
        return std::accumulate(columns.begin(), columns.end(), 0.0) <= columnPoints;
    };
    const auto finish = [&](const table &each) {
        const QVector<row> &rows = each.rows;
        int widest = 0;
        qint64 cells = 0;
        // Rows of one heading each: their spans are read as written, within
        // the places they may add.
        bool headings = !rows.isEmpty();
        for (const row &each : rows) {
            widest = qMax(widest, int(each.cells.size()));
            cells += each.cells.size();
            headings = headings && each.cells.size() == 1 && each.cells.first().characters <= 32 &&
                       headingCell(page, tokens, each.cells.first().token);
        }
        if (headings)
            widest = std::numeric_limits<int>::max();
        QVector<QVector<int>> spans(rows.size());
        qint64 written = 0;
        int columnsWritten = 0;
        qint64 room = cells + markupBounds::tablePadding;
        for (int r = 0; r < rows.size(); ++r) {
            spansWithin(rows.at(r), widest, &room, &spans[r]);
            int columns = 0;
            for (int span : spans.at(r))
                columns += span;
            written += columns;
            columnsWritten = qMax(columnsWritten, columns);
        }
        // The cells the layout makes of the rows set at most width columns
        // wide, each row going on in another before the cell that would
        // pass width; spans no wider than width. Written, the rows as set.
        QVector<QVector<cell>> set;
        const auto laidOut = [&](int width, bool write) {
            qint64 rowsMade = 0;
            for (int r = 0; r < rows.size(); ++r) {
                int columns = 0;
                ++rowsMade;
                if (write)
                    set.append(QVector<cell>());
                for (int k = 0; k < spans.at(r).size(); ++k) {
                    const cell &one = rows.at(r).cells.at(k);
                    const int span = qMin(spans.at(r).at(k), width);
                    if (columns > 0 && columns + span > width) {
                        ++rowsMade;
                        columns = 0;
                        if (write) {
                            const QString &start = rows.at(r).startTag;
                            changes.folds.insert(one.token, QLatin1String("</tr>") +
                                                                (start.isEmpty() ? QStringLiteral("<tr>") : start));
                            set.append(QVector<cell>());
                        }
                    }
                    columns += span;
                    if (write) {
                        set.last().append({one.token, span, one.rowSpan, one.characters});
                        if (span != one.span)
                            changes.spans.insert(one.token, span);
                    }
                }
            }
            return rowsMade * width;
        };
        int width = columnsWritten;
        if (laidOut(width, false) - written > markupBounds::tablePadding) {
            changes.rowsDiffering = true;
            // One column keeps every row within the bound: no empty cell.
            int low = 1;
            while (width - low > 1) {
                const int middle = low + (width - low) / 2;
                if (laidOut(middle, false) - written > markupBounds::tablePadding)
                    width = middle;
                else
                    low = middle;
            }
            width = low;
        }
        // A row of more than rowColumns cells that do not stand side by
        // side in the print's column goes on in rows of rowColumns, or of
        // fewer where those do not either; where their widths are not
        // measured, in rows of rowColumns (where that keeps the empty cells
        // within the bound).
        int mostCells = 0;
        for (const row &one : rows)
            mostCells = qMax(mostCells, int(one.cells.size()));
        if (mostCells > markupBounds::rowColumns && width > markupBounds::rowColumns) {
            const QVector<QVector<double>> narrowest = narrowestOf(each);
            int folded = markupBounds::rowColumns;
            if (!narrowest.isEmpty() && standSideBySide(narrowest, spans, width))
                folded = width;
            while (!narrowest.isEmpty() && folded > 1 && folded < width && !standSideBySide(narrowest, spans, folded))
                --folded;
            if (folded < width && laidOut(folded, false) - written <= markupBounds::tablePadding) {
                width = folded;
                (narrowest.isEmpty() ? changes.rowsUnmeasured : changes.rowsBeyondColumns) = true;
            }
        }
        laidOut(width, true);
        const int rowSpan = rowSpansWithin(set);

        // Widths that fit the print's column.
        QVector<QVector<tableWidths::placed>> placed(set.size());
        for (int r = 0; r < set.size(); ++r) {
            for (const cell &one : set.at(r))
                placed[r].append({one.token, one.span, qMin(one.rowSpan, rowSpan)});
        }
        const QHash<int, QString> widths = tableWidths::fitted(page, tokens, each.token, placed, each.room, open.size() > 1);
        if (!widths.isEmpty()) {
            if (changes.tablesScaled++ == 0)
                changes.firstScaled = each.token >= 0 ? each.token : set.value(0).value(0).token;
            for (auto it = widths.constBegin(); it != widths.constEnd(); ++it)
                changes.widths.insert(it.key(), it.value());
        }
    };
    // The last cell of the innermost table has its characters.
    const auto endCell = [&open, &characters](int at) {
        table &innermost = open.last();
        if (!innermost.rows.isEmpty() && !innermost.rows.last().cells.isEmpty()) {
            cell &last = innermost.rows.last().cells.last();
            last.characters = characters - innermost.cellFrom;
            last.tokenTo = at;
        }
    };
    const auto openTable = [&](int at) {
        table opened;
        opened.token = at;
        opened.room = open.isEmpty() ? columnPixels
                                     : open.last().room - tableWidths::cellInset(page, tokens, open.last().token);
        open.append(opened);
    };
    const auto endTable = [&](int at) {
        endCell(at);
        finish(open.last());
        open.removeLast();
    };
    for (int i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens.at(i);
        if (token.kind == Token::Text) {
            characters += token.to - token.from;
            continue;
        }
        if (token.kind != Token::StartTag && token.kind != Token::EndTag)
            continue;
        const QString name = nameOf(page, token);
        if (name == QLatin1String("table")) {
            if (token.kind == Token::StartTag) {
                openTable(i);
            } else if (!open.isEmpty()) {
                endTable(i);
            }
        } else if (token.kind == Token::StartTag) {
            const bool isRow = name == QLatin1String("tr");
            const bool isCell = name == QLatin1String("td") || name == QLatin1String("th");
            // Qt's reader makes a table of rows and cells written outside
            // one, which the rows and cells after them join up to the end of
            // a table: counted so here, or to the end of the page.
            if (open.isEmpty() && (isRow || isCell))
                openTable(-1);
            if (isRow) {
                endCell(i);
                open.last().rows.append({page.mid(token.from, token.to - token.from), {}});
            } else if (isCell) {
                endCell(i);
                QVector<row> &rows = open.last().rows;
                if (rows.isEmpty())
                    rows.append(row());
                int at;
                const int span = spanOf(page, token, QLatin1String("colspan"), &at);
                const int rowSpan = spanOf(page, token, QLatin1String("rowspan"), &at);
                rows.last().cells.append({i, span, rowSpan, 0});
                open.last().cellFrom = characters;
            }
        }
    }
    while (!open.isEmpty())
        endTable(tokens.size());
    return changes;
}

// The beginning of the text of the table or cell whose start tag is
// tokens[from], as a browser shows it, for the log.
QString beginningOf(const QString &page, const QVector<Token> &tokens, int from)
{
    QString written;
    for (int i = from; i < tokens.size() && written.size() < 400; ++i) {
        const Token &token = tokens.at(i);
        if (token.kind == Token::Text)
            written += page.midRef(token.from, token.to - token.from);
        else if (token.kind == Token::StartTag || token.kind == Token::EndTag)
            written += QLatin1Char(' ');
        if (token.kind == Token::EndTag && nameOf(page, token) == QLatin1String("table"))
            break;
    }
    const QString shown = shownText::of(written).simplified();
    const int most = 40;
    return shown.size() > most ? shown.left(most) + QLatin1String("...") : shown;
}

// The page with its tables written anew as tables says.
QString withTables(const QString &page, const QVector<Token> &tokens, const TableChanges &tables)
{
    QString out;
    out.reserve(page.size() + page.size() / 64);
    int copied = 0; // the page is copied up to here
    const auto copyTo = [&](int to) {
        out.append(page.midRef(copied, to - copied));
        copied = to;
    };
    // The values of a tag written anew: the range of each, and its text.
    struct edit {
        int from;
        int to;
        QString text;
    };
    QVector<edit> edits;
    const auto editValue = [&](const Token &token, QLatin1String name, const QString &value) {
        const int at = attributeAt(page, token, name);
        edits.append({token.attributes.at(at).valueFrom, token.attributes.at(at).valueTo, value});
    };
    for (int i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens.at(i);
        if (token.kind != Token::StartTag)
            continue;
        const auto fold = tables.folds.constFind(i);
        if (fold != tables.folds.constEnd()) {
            copyTo(token.from);
            out.append(fold.value());
        }
        const auto span = tables.spans.constFind(i);
        if (span != tables.spans.constEnd())
            editValue(token, QLatin1String("colspan"), QString::number(span.value()));
        const auto rowSpan = tables.rowSpans.constFind(i);
        if (rowSpan != tables.rowSpans.constEnd())
            editValue(token, QLatin1String("rowspan"), QString::number(rowSpan.value()));
        const auto width = tables.widths.constFind(i);
        if (width != tables.widths.constEnd())
            editValue(token, QLatin1String("width"), width.value());
        if (!edits.isEmpty()) {
            std::sort(edits.begin(), edits.end(), [](const edit &a, const edit &b) { return a.from < b.from; });
            for (const edit &each : qAsConst(edits)) {
                copyTo(each.from);
                out.append(each.text);
                copied = each.to;
            }
            edits.clear();
        }
    }
    copyTo(page.size());
    return out;
}

// The pictures of the page that begin another paragraph, by the index of
// their tags among tokens: every one after markupBounds::paragraphPictures
// in a paragraph as Qt's reader reads the page. Its reader takes time in
// proportion to a paragraph for each picture put into it, so the page's
// paragraphs must hold no more before it reads it; and only the reader
// knows where it ends one. So it reads the page once with each picture in
// its place written as two characters that tell which it is (text, which
// it reads in time in proportion to it): a picture it leaves out (in a row
// of no table) is passed over.
QVector<int> pictureBreaks(const QString &page, const QVector<Token> &tokens)
{
    QVector<int> pictures; // the tokens of the pictures, in their order
    for (int i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens.at(i);
        if (token.kind == Token::StartTag && token.nameTo - token.nameFrom == 3 &&
            nameOf(page, token) == QLatin1String("img"))
            pictures.append(i);
    }
    // No paragraph can hold more than the page.
    if (pictures.size() <= markupBounds::paragraphPictures)
        return {};
    // Two characters of the private use area, 11 bits of its number each.
    const int highFirst = 0xE000, lowFirst = 0xE800, bits = 11, numbers = 1 << (2 * bits);
    QString read;
    read.reserve(page.size());
    int copied = 0;
    for (int k = 0; k < pictures.size(); ++k) {
        const Token &token = tokens.at(pictures.at(k));
        read.append(page.midRef(copied, token.from - copied));
        const int number = k % numbers;
        read.append(QChar(highFirst + (number >> bits)));
        read.append(QChar(lowFirst + (number & ((1 << bits) - 1))));
        copied = token.to;
    }
    read.append(page.midRef(copied));
    structureDocument doc;
    doc.setHtml(read);
    QVector<int> breaks;
    int next = 0; // the pictures before it are found or left out
    for (QTextBlock block = doc.begin(); block.isValid() && next < pictures.size(); block = block.next()) {
        const QString text = block.text();
        int count = 0;
        for (int at = 0; at + 1 < text.size(); ++at) {
            const int high = text.at(at).unicode() - highFirst;
            const int low = text.at(at + 1).unicode() - lowFirst;
            if (high < 0 || high >= (1 << bits) || low < 0 || low >= (1 << bits))
                continue;
            // The first picture from next on of that number.
            const int k = next + (((high << bits) | low) - next % numbers + numbers) % numbers;
            if (k >= pictures.size())
                continue;
            next = k + 1;
            ++at;
            if (++count > markupBounds::paragraphPictures) {
                breaks.append(pictures.at(k));
                count = 1;
            }
        }
    }
    return breaks;
}

} // namespace

void markupBounds::note(QStringList *notes, const QString &line)
{
    if (notes && !notes->contains(line))
        notes->append(line);
}

double markupBounds::printColumnWidth(int columns)
{
    const double page = 609.7 - 2 * 60;
    return columns == 2 ? (page - 200 * 72.0 / 1200) / 2 : page;
}

int markupBounds::layoutPixelDpi()
{
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return qRound(screen->logicalDotsPerInchY());
    return 100;
}

// Qt's reader takes "<!--StartFragment-->" wherever it stands in a page,
// in a comment, an attribute or a script, for the start of a fragment
// pasted from elsewhere, and drops all that stands before it (and, with
// it, all after "<!--EndFragment-->"). A printed page is no such fragment:
// a blank after each marker's "<!--" leaves a comment a comment and an
// attribute's text as shown, but no marker, and none can form anew, since
// each needs the "<!--" right before its name.
QString markupBounds::withoutFragmentMarkers(const QString &page)
{
    static const QLatin1String start("<!--StartFragment-->");
    static const QLatin1String end("<!--EndFragment-->");
    if (!page.contains(start) && !page.contains(end))
        return page;
    QString without = page;
    without.replace(start, QLatin1String("<!-- StartFragment-->"));
    without.replace(end, QLatin1String("<!-- EndFragment-->"));
    return without;
}

QString markupBounds::forPrint(const QString &written, QStringList *notes, int columns)
{
    const QString given = withoutFragmentMarkers(written);
    const QVector<Token> givenTokens = htmlTokens::readPage(given);
    bool partsPassedOver = false;
    const QString page = withTextBeforeTables(given, givenTokens, &partsPassedOver);
    if (partsPassedOver)
        note(notes, QStringLiteral("The print passes over the tags of rows and cells that stand in no table, as a browser "
                                   "does: the text in them goes on where it stands."));
    const QVector<Token> tokens = page == given ? givenTokens : htmlTokens::readPage(page);
    const TableChanges tables = boundedTables(page, tokens, columns);
    const bool tablesWritten =
        !tables.spans.isEmpty() || !tables.rowSpans.isEmpty() || !tables.folds.isEmpty() || !tables.widths.isEmpty();
    QString printed = tablesWritten ? withTables(page, tokens, tables) : page;
    // The pictures' paragraphs are those of the tables as printed.
    const QVector<Token> printedTokens = tablesWritten ? htmlTokens::readPage(printed) : tokens;
    const QVector<int> breaks = pictureBreaks(printed, printedTokens);
    if (!breaks.isEmpty()) {
        QString broken;
        broken.reserve(printed.size() + breaks.size() * 8);
        int copied = 0;
        for (int i : breaks) {
            const int at = printedTokens.at(i).from;
            broken.append(printed.midRef(copied, at - copied));
            // A paragraph separator, which Qt's reader makes a paragraph of
            // the same format, the space above it kept for the first and the
            // space below for the last.
            broken.append(QLatin1String("&#x2029;"));
            copied = at;
        }
        broken.append(printed.midRef(copied));
        printed = broken;
    }
    if (tables.spansBeyondWidest)
        note(notes, QStringLiteral("The print reads a column span wider than its table as no wider than the table's "
                                   "widest row."));
    if (tables.spansBeyondRoom)
        note(notes, QStringLiteral("The print reads the column spans of a table that add more than its cells and %1 "
                                   "places to its rows as spanning fewer columns.")
                        .arg(tablePadding));
    if (tables.rowsBeyondColumns && !tables.rowsDiffering)
        note(notes, QStringLiteral("The print sets the rows of a table of more than %1 cells side by side that do not stand "
                                   "side by side in its column, each as narrow as its widest word, as several rows each, "
                                   "in the order of their cells.")
                        .arg(rowColumns));
    if (tables.rowsUnmeasured && !tables.rowsDiffering)
        note(notes, QStringLiteral("The print sets the rows of a table of more than %1 cells side by side whose widths it does "
                                   "not measure (a table in a cell, a row span, a picture of no given width) as rows of %1 "
                                   "cells each, in the order of their cells.")
                        .arg(rowColumns));
    if (tables.tablesScaled > 0)
        note(notes, QStringLiteral("The print scales the widths of a table wider than its column (its own width, or its "
                                   "cells' together, beyond the column or 100 %) to fit the column: %1 of them, the first "
                                   "beginning \"%2\".")
                        .arg(tables.tablesScaled)
                        .arg(beginningOf(page, tokens, tables.firstScaled)));
    if (tables.rowsDiffering)
        note(notes, QStringLiteral("The print sets the rows of a table whose rows differ by more than %1 cells in all as "
                                   "several rows each, in the order of their cells.")
                        .arg(tablePadding));
    if (tables.rowSpansPushing)
        note(notes, QStringLiteral("The print reads the row spans of a table that would push its cells on by more than %1 "
                                   "places as spanning fewer rows.")
                        .arg(rowSpanPlaces));
    if (tables.rowSpansRelaid)
        note(notes, QStringLiteral("The print reads the row spans of a page that would have more than %1 characters of "
                                   "their cells laid out again, once for each row spanned, as spanning fewer rows.")
                        .arg(rowSpanCharacters));
    if (!breaks.isEmpty())
        note(notes, manyPicturesNote());
    return printed;
}
