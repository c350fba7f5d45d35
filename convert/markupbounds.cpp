#include "convert/markupbounds.h"

#include "convert/htmltokens.h"

#include <QLatin1String>
#include <QSet>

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

// The column span a cell's tag asks for, as Qt's reader reads it; the
// attribute's index in *at, or -1 for none.
int spanOf(const QString &page, const Token &token, int *at)
{
    *at = -1;
    for (int k = 0; k < token.attributes.size(); ++k) {
        const htmlTokens::Attribute &attribute = token.attributes.at(k);
        if (htmlTokens::normalName(page.midRef(attribute.nameFrom, attribute.nameTo - attribute.nameFrom)) !=
            QLatin1String("colspan"))
            continue;
        *at = k;
        bool read = false;
        const int span = attribute.valueFrom < 0
                             ? 1
                             : page.midRef(attribute.valueFrom, attribute.valueTo - attribute.valueFrom).trimmed().toInt(&read);
        return read ? span : 1;
    }
    return 1;
}

// What the print writes anew of a page's tables: the column spans, by the
// index of their cell's tag, and the rows that go on in another row before
// a cell's tag (the text written there).
struct TableChanges {
    QHash<int, int> spans;
    QHash<int, QString> folds;
    // The spans made narrower for the rows they go on in alone.
    QSet<int> foldedSpans;
};

// No row of a table is wider than the number of cells of its widest row,
// so that the cells the layout makes stay in proportion to those written.
// Where the rows differ so much that the empty cells the layout adds to
// make every row as wide as the widest would pass markupBounds::tablePadding,
// the rows wider than some width go on in rows of that width, the widest
// that keeps the empty cells within the bound; a span is then no wider
// than that width. A table's own rows are counted apart from those of
// tables in its cells.
TableChanges boundedTables(const QString &page, const QVector<Token> &tokens)
{
    struct cell {
        int token;
        int span;
    };
    struct row {
        QString startTag; // as written, or empty where the cells begin a row
        QVector<cell> cells;
    };
    QVector<QVector<row>> open; // the tables open, the innermost last
    TableChanges changes;
    // The spans of a row within room more columns than its cells.
    const auto spansWithin = [](const row &each, int room, QVector<int> *spans) {
        spans->clear();
        for (const cell &one : each.cells) {
            const int span = 1 + qMin(one.span - 1, room);
            room -= span - 1;
            spans->append(span);
        }
    };
    const auto finish = [&changes, &spansWithin](const QVector<row> &rows) {
        int widest = 0;
        for (const row &each : rows)
            widest = qMax(widest, int(each.cells.size()));
        QVector<QVector<int>> spans(rows.size());
        qint64 written = 0;
        for (int r = 0; r < rows.size(); ++r) {
            spansWithin(rows.at(r), widest - int(rows.at(r).cells.size()), &spans[r]);
            for (int span : spans.at(r))
                written += span;
        }
        // The cells the layout makes of the rows set at most width columns
        // wide, each row going on in another before the cell that would
        // pass width; spans no wider than width.
        const auto laidOut = [&](int width, bool write) {
            qint64 rowsMade = 0;
            for (int r = 0; r < rows.size(); ++r) {
                int columns = 0;
                ++rowsMade;
                for (int k = 0; k < spans.at(r).size(); ++k) {
                    const int span = qMin(spans.at(r).at(k), width);
                    if (columns > 0 && columns + span > width) {
                        ++rowsMade;
                        columns = 0;
                        if (write) {
                            const QString &start = rows.at(r).startTag;
                            changes.folds.insert(rows.at(r).cells.at(k).token,
                                                 QLatin1String("</tr>") + (start.isEmpty() ? QStringLiteral("<tr>") : start));
                        }
                    }
                    columns += span;
                    const int token = rows.at(r).cells.at(k).token;
                    if (write && span != rows.at(r).cells.at(k).span)
                        changes.spans.insert(token, span);
                    if (write && span != spans.at(r).at(k))
                        changes.foldedSpans.insert(token);
                }
            }
            return rowsMade * width;
        };
        int width = widest;
        if (laidOut(widest, false) - written > markupBounds::tablePadding) {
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
                const int span = spanOf(page, token, &at);
                open.last().last().cells.append({i, qMax(1, span)});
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

QString markupBounds::forPrint(const QString &page, QStringList *notes)
{
    const QVector<Token> tokens = htmlTokens::readPage(page);
    const TableChanges tables = boundedTables(page, tokens);
    const QHash<int, int> &spans = tables.spans;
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
    int preformatted = 0;
    bool longParagraphs = false, manyLineBreaks = false, richWords = false, wideSpans = false, foldedRows = false;
    const auto newParagraph = [&] { characters = lineBreaks = typeChanges = 0; };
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
        const auto span = spans.constFind(i);
        if (span != spans.constEnd()) {
            int at;
            spanOf(page, token, &at);
            const htmlTokens::Attribute &attribute = token.attributes.at(at);
            copyTo(attribute.valueFrom);
            out.append(QString::number(span.value()));
            copied = attribute.valueTo;
            wideSpans = wideSpans || !tables.foldedSpans.contains(i);
        }
    }
    if (!longParagraphs && !manyLineBreaks && !richWords && !wideSpans && !foldedRows)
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
        note(notes, QStringLiteral("The print reads a column span wider than its table as the columns of the table's widest row."));
    if (foldedRows)
        note(notes, QStringLiteral("The print sets the rows of a table whose rows differ by more than %1 cells in all as "
                                   "several rows each, in the order of their cells.")
                        .arg(tablePadding));
    return out;
}
