#include "common/textfold.h"

#include <algorithm>

namespace
{

const int lineWidth = 80;

// How far a line may reach when it has to be broken inside a word. The item
// writer leaves room for the backslash one column earlier than the table
// editors, whose folded lines have always been a character longer.
struct foldReach {
    int punctuation; // last column searched for punctuation or "<", from the anchor
    int hardBreak;   // column of a break inside a word, from the anchor
    bool trimLineEnds;
};

const foldReach itemReach = {78, 77, true};
const foldReach tableReach = {79, 78, false};

const QString continuation = QStringLiteral("\\\n");

// Runs of three to sixteen line feeds become one empty line; longer runs keep
// a little more, as the item writer has always done.
QString shortenEmptyLines(QString text)
{
    for (int run = 6; run >= 3; --run)
        text.replace(QString(run, QLatin1Char('\n')), QStringLiteral("\n\n"));
    return text;
}

} // namespace

QString textFold::protectLineStarts(const QString &text)
{
    // A hand-written pass rather than a pattern: it runs over values of
    // megabytes, and a pattern engine tries every position.
    QString result;
    const QChar *characters = text.constData();
    const int size = text.size();
    int copied = 0;
    for (int k = 0; k < size; ++k) {
        if (characters[k] != QLatin1Char(';') ||
            (k > 0 && characters[k - 1] != QLatin1Char('\n') && characters[k - 1] != QLatin1Char('\r')))
            continue;
        if (result.isEmpty())
            result.reserve(size + 16);
        result.append(characters + copied, k - copied).append(QLatin1Char(' '));
        copied = k;
    }
    if (copied == 0 && result.isEmpty())
        return text;
    return result.append(characters + copied, size - copied);
}

namespace
{

// The text without the blanks and tabs that stand before a line end.
QString withoutBlanksBeforeLineEnds(const QString &text)
{
    QString result;
    result.reserve(text.size());
    const QChar *characters = text.constData();
    const int size = text.size();
    int runStart = -1; // where the run of blanks before k began in the result, or -1
    for (int k = 0; k < size; ++k) {
        const QChar c = characters[k];
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (runStart < 0)
                runStart = result.size();
            result.append(c);
            continue;
        }
        if (runStart >= 0 && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            result.truncate(runStart);
        runStart = -1;
        result.append(c);
    }
    return result;
}

bool isPunctuation(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char(',') || c == QLatin1Char(':') || c == QLatin1Char(';') ||
           c == QLatin1Char(']') || c == QLatin1Char(')') || c == QLatin1Char('}');
}

// The text being folded: the lines placed so far, final, and the rest of
// the value after them. Every break falls at or after the start of the line
// being placed, and every search looks only from there to at most a line
// width beyond, so folding a value takes time in proportion to its length,
// however long its lines. Positions count in the folded text.
class foldedText
{
public:
    explicit foldedText(const QString &rest) : rest(rest) { placed.reserve(rest.size() + rest.size() / 32 + 8); }

    int size() const { return placed.size() + rest.size() - taken; }

    // The last position in (after, to] whose character passes test, or -1.
    template <typename Test> int lastIn(int after, int to, Test test) const
    {
        for (int position = to; position > after; --position) {
            if (test(at(position)))
                return position;
        }
        return -1;
    }

    // The first position in [from, to] whose character passes test, or -1.
    template <typename Test> int firstIn(int from, int to, Test test) const
    {
        for (int position = from; position <= to && position < size(); ++position) {
            if (test(at(position)))
                return position;
        }
        return -1;
    }

    QChar at(int position) const { return rest.at(restIndex(position)); }

    // Where a position of the folded text lies in the value; positions
    // before the line being placed are final and have none.
    int restIndex(int position) const { return taken + position - placed.size(); }

    // inserted put in before position, which lies in the rest.
    void insert(int position, const QString &inserted)
    {
        const int moved = position - placed.size();
        placed.append(rest.constData() + taken, moved);
        taken += moved;
        placed.append(inserted);
    }

    QString text()
    {
        placed.append(rest.constData() + taken, rest.size() - taken);
        taken = rest.size();
        return placed;
    }

private:
    QString placed;
    const QString rest;
    int taken = 0; // characters of rest moved to placed
};

// The part of parts that position lies inside (not at its start), or null.
const QPair<int, int> *partAround(const QVector<QPair<int, int>> &parts, int position)
{
    auto after = std::upper_bound(parts.cbegin(), parts.cend(), position,
                                  [](int at, const QPair<int, int> &part) { return at < part.first; });
    if (after == parts.cbegin())
        return nullptr;
    --after;
    return position > after->first && position < after->second ? &*after : nullptr;
}

QString fold(const QString &value, const foldReach &reach, const textFold::unbrokenParts &keepWhole)
{
    QString trimmed = value.trimmed();
    if (reach.trimLineEnds)
        trimmed = withoutBlanksBeforeLineEnds(trimmed);
    // Guarded before the breaks are placed, so the inserted blanks are counted.
    const QString guarded = textFold::protectLineStarts(trimmed);
    foldedText text(guarded);
    const QVector<QPair<int, int>> parts = keepWhole ? keepWhole(guarded) : QVector<QPair<int, int>>();
    // A break inserted before position, which lies in the rest.
    const auto breakable = [&](int position) { return !partAround(parts, text.restIndex(position)); };

    const auto lineFeed = [](QChar c) { return c == QLatin1Char('\n'); };
    // "\s" as the pattern engine of the program's patterns reads it.
    const auto whitespace = [](QChar c) { return c.isSpace(); };
    const auto tag = [](QChar c) { return c == QLatin1Char('<'); };
    int anchor = 0;
    int lineStart = 0;
    bool folded = false;
    while (anchor + lineWidth < text.size()) {
        const int limit = anchor + lineWidth;
        const int feed = text.lastIn(lineStart, limit, lineFeed);
        if (feed > lineStart) {
            anchor = feed;
            lineStart = feed + 1;
            continue;
        }
        const int space = text.lastIn(lineStart, limit, whitespace);
        if (space > lineStart) {
            text.insert(space, QStringLiteral("\n"));
            anchor = space;
            lineStart = space + 1;
            continue;
        }
        int mark = text.lastIn(lineStart, anchor + reach.punctuation, isPunctuation);
        while (mark > lineStart && !breakable(mark + 1))
            mark = text.lastIn(lineStart, mark - 1, isPunctuation);
        if (mark > lineStart) {
            folded = true;
            text.insert(mark + 1, continuation);
            anchor = mark;
            lineStart = mark + 3;
            continue;
        }
        int opening = text.lastIn(lineStart, anchor + reach.punctuation, tag);
        while (opening > lineStart && !breakable(opening))
            opening = text.lastIn(lineStart, opening - 1, tag);
        if (opening > lineStart) {
            folded = true;
            text.insert(opening, continuation);
            anchor = opening;
            lineStart = opening + 2;
            continue;
        }
        const int hardBreak = anchor + reach.hardBreak;
        const QPair<int, int> *part = partAround(parts, text.restIndex(hardBreak));
        if (!part) {
            folded = true;
            text.insert(hardBreak, continuation);
            lineStart = hardBreak + 2;
            anchor += reach.hardBreak + 1;
            continue;
        }
        // A part that cannot be broken: on a line of its own where it fits
        // one, else the line runs on to the blank after it.
        const int partStart = hardBreak - (text.restIndex(hardBreak) - part->first);
        const int partEnd = hardBreak + (part->second - text.restIndex(hardBreak));
        if (partStart > lineStart + 1 && part->second - part->first <= reach.hardBreak) {
            folded = true;
            text.insert(partStart, continuation);
            anchor = partStart;
            lineStart = partStart + 2;
            continue;
        }
        const int after = text.firstIn(partEnd, partEnd + lineWidth, whitespace);
        if (after != -1 && lineFeed(text.at(after))) {
            anchor = after;
            lineStart = after + 1;
        } else if (after != -1) {
            text.insert(after, QStringLiteral("\n"));
            anchor = after;
            lineStart = after + 1;
        } else if (partEnd + lineWidth < text.size()) {
            folded = true;
            text.insert(partEnd, continuation);
            anchor = partEnd;
            lineStart = partEnd + 2;
        } else {
            break;
        }
    }

    QString result = text.text();
    result.replace(QStringLiteral("\n "), QStringLiteral("\n"));
    result = shortenEmptyLines(result);
    // A break after punctuation can still bring a ";" to the start of a line,
    // and the blank kept in front of a guarded ";" went with the line's first blank.
    result = textFold::protectLineStarts(result);
    if (folded)
        result.prepend(continuation);
    return result;
}

} // namespace

QString textFold::foldTextField(const QString &value)
{
    return fold(value, itemReach, nullptr);
}

QString textFold::foldTextField(const QString &value, const unbrokenParts &keepWhole)
{
    return fold(value, itemReach, keepWhole);
}

QString textFold::wrapEighty(const QString &value)
{
    return fold(value, tableReach, nullptr);
}
