#include "convert/markupbounds.h"

#include "convert/htmltokens.h"

#include <QLatin1String>
#include <QSet>
#include <QtNumeric>

#include <algorithm>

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

// --- The print's bounds ---

namespace
{

using htmlTokens::Token;

bool isWhiteSpace(QChar c)
{
    const ushort u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f';
}

// The elements within a line of text: a tag of any other begins or ends a
// paragraph, a cell or a line of its own to Qt's reader.
bool isInline(const QString &name)
{
    static const char *const names[] = {"a",    "b",    "i",   "u",    "s",      "em",   "strong", "small", "big",
                                        "sub",  "sup",  "font", "span", "tt",    "code", "img",    "strike", "cite",
                                        "kbd",  "samp", "var",  "dfn",  "q",     "nobr"};
    for (const char *each : names) {
        if (name == QLatin1String(each))
            return true;
    }
    return false;
}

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

// The number a tag's attribute of that name gives, as Qt's reader reads it
// ("inf" as a number larger than any room), or -1 where there is none; the
// attribute's index in *at, or -1.
double numberOf(const QString &page, const Token &token, QLatin1String name, int *at)
{
    *at = attributeAt(page, token, name);
    bool read = false;
    const double value = valueAt(page, token, *at).toDouble(&read);
    if (!read || qIsNaN(value))
        return -1;
    return qIsInf(value) && value > 0 ? 1e18 : value;
}

// The column or row span a cell's tag asks for, as Qt's reader reads it.
int spanOf(const QString &page, const Token &token, QLatin1String name, int *at)
{
    *at = attributeAt(page, token, name);
    bool read = false;
    const int span = valueAt(page, token, *at).toInt(&read);
    return read ? qMax(1, span) : 1;
}

// What the print writes anew of a page's tables: the column and row spans,
// by the index of their cell's tag, and the rows that go on in another row
// before a cell's tag (the text written there).
struct TableChanges {
    QHash<int, int> spans;
    QHash<int, int> rowSpans;
    QHash<int, QString> folds;
    // The spans made narrower for the rows they go on in alone.
    QSet<int> foldedSpans;
};

// No span of a table is wider than the number of cells of its widest row,
// nor do the spans of one row add more columns than that, so that the
// cells the layout makes stay in proportion to those written; the table is
// as wide as its widest row with its spans. Where the rows differ so much
// that the empty cells the layout adds to make every row as wide as the
// widest would pass markupBounds::tablePadding, the rows wider than some
// width go on in rows of that width, the widest that keeps the empty cells
// within the bound; a span is then no wider than that width. A row span
// pushes the cells of the rows it goes down into on to the columns after
// it, as Qt's reader places them; where that would add more places to the
// grid than markupBounds::rowSpanPlaces, the row spans are read as no
// longer than the longest that keeps them within it. A table's own rows
// are counted apart from those of tables in its cells.
TableChanges boundedTables(const QString &page, const QVector<Token> &tokens)
{
    struct cell {
        int token;
        int span;
        int rowSpan;
    };
    struct row {
        QString startTag; // as written, or empty where the cells begin a row
        QVector<cell> cells;
    };
    QVector<QVector<row>> open; // the tables open, the innermost last
    TableChanges changes;
    // The spans of a row, each no wider than widest and together adding no
    // more than widest columns to its cells.
    const auto spansWithin = [](const row &each, int widest, QVector<int> *spans) {
        spans->clear();
        int room = widest;
        for (const cell &one : each.cells) {
            const int span = 1 + qMin(qMin(one.span, widest) - 1, room);
            room -= span - 1;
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
    const auto finish = [&changes, &spansWithin, &rowSpanPadding](const QVector<row> &rows) {
        int widest = 0;
        for (const row &each : rows)
            widest = qMax(widest, int(each.cells.size()));
        QVector<QVector<int>> spans(rows.size());
        qint64 written = 0;
        int columnsWritten = 0;
        for (int r = 0; r < rows.size(); ++r) {
            spansWithin(rows.at(r), widest, &spans[r]);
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
                        set.last().append({one.token, span, one.rowSpan});
                        if (span != one.span)
                            changes.spans.insert(one.token, span);
                        if (span != spans.at(r).at(k))
                            changes.foldedSpans.insert(one.token);
                    }
                }
            }
            return rowsMade * width;
        };
        int width = columnsWritten;
        if (laidOut(width, false) - written > markupBounds::tablePadding) {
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
        laidOut(width, true);

        int longest = 1;
        for (const QVector<cell> &each : set) {
            for (const cell &one : each)
                longest = qMax(longest, qMin(one.rowSpan, int(set.size())));
        }
        if (longest == 1)
            return;
        // What the row spans add to the places of the rows without them.
        const qint64 limit = rowSpanPadding(set, 1, markupBounds::tablePadding) + markupBounds::rowSpanPlaces;
        const auto within = [&](int rowSpan) { return rowSpanPadding(set, rowSpan, limit) <= limit; };
        if (within(longest))
            return;
        // Row spans of one row only are the rows without them.
        int low = 1;
        while (longest - low > 1) {
            const int middle = low + (longest - low) / 2;
            if (within(middle))
                low = middle;
            else
                longest = middle;
        }
        for (const QVector<cell> &each : set) {
            for (const cell &one : each) {
                if (one.rowSpan > low)
                    changes.rowSpans.insert(one.token, low);
            }
        }
    };
    for (int i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens.at(i);
        if (token.kind != Token::StartTag && token.kind != Token::EndTag)
            continue;
        const QString name = nameOf(page, token);
        if (name == QLatin1String("table")) {
            if (token.kind == Token::StartTag) {
                open.append(QVector<row>());
            } else if (!open.isEmpty()) {
                finish(open.last());
                open.removeLast();
            }
        } else if (token.kind == Token::StartTag && !open.isEmpty()) {
            if (name == QLatin1String("tr")) {
                open.last().append({page.mid(token.from, token.to - token.from), {}});
            } else if (name == QLatin1String("td") || name == QLatin1String("th")) {
                if (open.last().isEmpty())
                    open.last().append(row());
                int at;
                const int span = spanOf(page, token, QLatin1String("colspan"), &at);
                const int rowSpan = spanOf(page, token, QLatin1String("rowspan"), &at);
                open.last().last().cells.append({i, span, rowSpan});
            }
        }
    }
    while (!open.isEmpty()) {
        finish(open.last());
        open.removeLast();
    }
    return changes;
}

void note(QStringList *notes, const QString &line)
{
    if (notes && !notes->contains(line))
        notes->append(line);
}

} // namespace

QString markupBounds::forPrint(const QString &page, QStringList *notes, const QSizeF &pictureRoom)
{
    const QVector<Token> tokens = htmlTokens::readPage(page);
    const TableChanges tables = boundedTables(page, tokens);
    QString out;
    int copied = 0; // the page is copied up to here
    const auto copyTo = [&](int to) {
        if (out.isEmpty())
            out.reserve(page.size() + page.size() / 64);
        out.append(page.midRef(copied, to - copied));
        copied = to;
    };
    // Where a paragraph goes on in another: a paragraph separator, which
    // Qt's reader makes a paragraph of the same format, the space above it
    // kept for the first and the space below for the last.
    const QLatin1String paragraphBreak("&#x2029;");
    int characters = 0; // of the paragraph
    int lineBreaks = 0;
    int typeChanges = 0; // within the word
    int pictures = 0;
    int preformatted = 0;
    bool longParagraphs = false, manyLineBreaks = false, richWords = false, wideSpans = false, foldedRows = false,
         longRowSpans = false, manyPictures = false, largePictures = false;
    const auto newParagraph = [&] { characters = lineBreaks = typeChanges = pictures = 0; };
    // The values of a tag written anew: the range of each, and its text.
    struct edit {
        int from;
        int to;
        QString text;
    };
    QVector<edit> edits;
    const auto editValue = [&](const Token &token, int at, const QString &text) {
        const htmlTokens::Attribute &attribute = token.attributes.at(at);
        edits.append({attribute.valueFrom, attribute.valueTo, text});
    };
    for (int i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens.at(i);
        if (token.kind == Token::Text) {
            bool inReference = false;
            for (int at = token.from; at < token.to; ++at) {
                const QChar c = page.at(at);
                if (preformatted > 0 && c == QLatin1Char('\n')) {
                    newParagraph(); // each line of a pre is a paragraph of its own
                    continue;
                }
                if (isWhiteSpace(c)) {
                    inReference = false;
                    typeChanges = 0;
                    if (preformatted == 0 && characters >= paragraphCharacters) {
                        copyTo(at);
                        out.append(paragraphBreak);
                        copied = at + 1;
                        newParagraph();
                        longParagraphs = true;
                        continue;
                    }
                } else if (!inReference && !c.isLowSurrogate() && preformatted == 0) {
                    if (characters >= 2 * paragraphCharacters) {
                        copyTo(at);
                        out.append(paragraphBreak);
                        newParagraph();
                        longParagraphs = true;
                    } else if (typeChanges > wordTypeChanges) {
                        copyTo(at);
                        out.append(QLatin1String("&#x200B;"));
                        typeChanges = 0;
                        richWords = true;
                    }
                }
                if (c == QLatin1Char('&'))
                    inReference = true;
                else if (inReference && !c.isLetterOrNumber() && c != QLatin1Char('#'))
                    inReference = false;
                ++characters;
            }
            continue;
        }
        if (token.kind != Token::StartTag && token.kind != Token::EndTag)
            continue;
        const QString name = nameOf(page, token);
        if (name == QLatin1String("br")) { // "</br>" too, as readers take it
            typeChanges = 0;
            if (++lineBreaks > paragraphLineBreaks) {
                copyTo(token.from);
                out.append(paragraphBreak);
                copied = token.to;
                newParagraph();
                manyLineBreaks = true;
            }
        } else if (isInline(name)) {
            ++typeChanges;
            if (name == QLatin1String("img") && token.kind == Token::StartTag) {
                if (++pictures > paragraphPictures) {
                    copyTo(token.from);
                    out.append(paragraphBreak);
                    newParagraph();
                    pictures = 1;
                    manyPictures = true;
                }
                // A picture larger than the room is set at its size there,
                // its proportions kept; a size that is not given follows
                // the given one in the picture's own proportions.
                int widthAt, heightAt;
                const double width = numberOf(page, token, QLatin1String("width"), &widthAt);
                const double height = numberOf(page, token, QLatin1String("height"), &heightAt);
                double scale = 1;
                if (width > 0 && pictureRoom.width() > 0)
                    scale = qMin(scale, pictureRoom.width() / width);
                if (height > 0 && pictureRoom.height() > 0)
                    scale = qMin(scale, pictureRoom.height() / height);
                if (scale < 1) {
                    if (width > 0)
                        editValue(token, widthAt, QString::number(qMax(1, int(width * scale))));
                    if (height > 0)
                        editValue(token, heightAt, QString::number(qMax(1, int(height * scale))));
                    largePictures = true;
                }
            }
        } else {
            newParagraph();
            if (name == QLatin1String("pre"))
                preformatted = qMax(0, preformatted + (token.kind == Token::StartTag ? 1 : -1));
        }
        const auto fold = tables.folds.constFind(i);
        if (fold != tables.folds.constEnd()) {
            copyTo(token.from);
            out.append(fold.value());
            foldedRows = true;
        }
        int at;
        const auto span = tables.spans.constFind(i);
        if (span != tables.spans.constEnd()) {
            spanOf(page, token, QLatin1String("colspan"), &at);
            editValue(token, at, QString::number(span.value()));
            wideSpans = wideSpans || !tables.foldedSpans.contains(i);
        }
        const auto rowSpan = tables.rowSpans.constFind(i);
        if (rowSpan != tables.rowSpans.constEnd()) {
            spanOf(page, token, QLatin1String("rowspan"), &at);
            editValue(token, at, QString::number(rowSpan.value()));
            longRowSpans = true;
        }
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
    if (!longParagraphs && !manyLineBreaks && !richWords && !wideSpans && !foldedRows && !longRowSpans &&
        !manyPictures && !largePictures)
        return page;
    copyTo(page.size());
    if (longParagraphs)
        note(notes, QStringLiteral("The print sets a paragraph of more than %1 characters as several paragraphs, at word ends.")
                        .arg(paragraphCharacters));
    if (manyLineBreaks)
        note(notes, QStringLiteral("The print sets a paragraph of more than %1 line breaks as several paragraphs.")
                        .arg(paragraphLineBreaks));
    if (richWords)
        note(notes, QStringLiteral("The print lets a line break within a word of more than %1 changes of type.")
                        .arg(wordTypeChanges));
    if (wideSpans)
        note(notes, QStringLiteral("The print reads a column span wider than its table as no wider than the table's "
                                   "widest row."));
    if (foldedRows)
        note(notes, QStringLiteral("The print sets the rows of a table whose rows differ by more than %1 cells in all as "
                                   "several rows each, in the order of their cells.")
                        .arg(tablePadding));
    if (longRowSpans)
        note(notes, QStringLiteral("The print reads the row spans of a table that would push its cells on by more than %1 "
                                   "places as spanning fewer rows.")
                        .arg(rowSpanPlaces));
    if (manyPictures)
        note(notes, QStringLiteral("The print sets a paragraph of more than %1 pictures as several paragraphs.")
                        .arg(paragraphPictures));
    if (largePictures)
        note(notes, QStringLiteral("The print sets a picture larger than the page at the page's size, in its proportions."));
    return out;
}
