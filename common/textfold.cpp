#include "common/textfold.h"

#include <algorithm>

namespace
{

// Which blanks and tabs before line ends a fold removes.
enum class lineEndBlanks { kept, beforeLineFeeds, beforeLineEnds };

// How far a line may reach, and what a fold cleans up. When a line has to be
// broken inside a word, the item writer leaves room for the backslash one
// column earlier than the table editors, whose folded lines have always
// been a character longer.
struct foldReach {
    int lineWidth;   // reach of a break at a line end or white space, from the anchor
    int punctuation; // last column searched for punctuation or "<", from the anchor
    int hardBreak;   // column of a break inside a word, from the anchor
    lineEndBlanks trim;
    bool guardLineStarts; // a ";" that would begin a line gets a blank in front
    bool oneEmptyLine;    // every run of empty lines becomes one (else shortenEmptyLines)
};

const foldReach itemReach = {80, 78, 77, lineEndBlanks::beforeLineEnds, true, false};
const foldReach tableReach = {80, 79, 78, lineEndBlanks::kept, true, false};

const QString continuation = QStringLiteral("\\\n");

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Runs of three to sixteen line feeds become one empty line; longer runs keep
// a little more, as the item writer has always done.
QString shortenEmptyLines(QString text)
{
    for (int run = 6; run >= 3; --run)
        text.replace(QString(run, QLatin1Char('\n')), QStringLiteral("\n\n"));
    return text;
}

// Every run of three or more line feeds made two: one empty line.
QString oneEmptyLine(const QString &text)
{
    if (!text.contains(QLatin1String("\n\n\n")))
        return text;
    QString result;
    result.reserve(text.size());
    int feeds = 0;
    for (const QChar c : text) {
        feeds = c == QLatin1Char('\n') ? feeds + 1 : 0;
        if (feeds <= 2)
            result.append(c);
    }
    return result;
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

// The text without the blanks and tabs that stand before a line feed, or
// before any line end where carriage returns count too.
QString withoutBlanksBeforeLineEnds(const QString &text, bool carriageReturnsToo)
{
    QString result;
    result.reserve(text.size());
    const QChar *characters = text.constData();
    const int size = text.size();
    int runStart = -1; // where the run of blanks before k began in the result, or -1
    for (int k = 0; k < size; ++k) {
        const QChar c = characters[k];
        if (isBlank(c)) {
            if (runStart < 0)
                runStart = result.size();
            result.append(c);
            continue;
        }
        if (runStart >= 0 && (c == QLatin1Char('\n') || (carriageReturnsToo && c == QLatin1Char('\r'))))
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

    // The last position in (after, to] that passes test, or -1.
    template <typename Test> int lastIn(int after, int to, Test test) const
    {
        for (int position = to; position > after; --position) {
            if (test(position))
                return position;
        }
        return -1;
    }

    // The first position in [from, to] that passes test, or -1.
    template <typename Test> int firstIn(int from, int to, Test test) const
    {
        for (int position = from; position <= to && position < size(); ++position) {
            if (test(position))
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

// Calls found(backslash, lineEnd) for every backslash of text that ends a
// line, blanks and tabs after it allowed: the backslashes that a reader of
// the line-folding protocol takes for fold marks. lineEnd is where the line
// end (or the end of the text) stands.
template <typename Found> void eachBackslashAtLineEnd(const QString &text, Found found)
{
    const QChar *characters = text.constData();
    const int size = text.size();
    for (int k = 0; k <= size; ++k) {
        if (k < size && !isLineEnd(characters[k]))
            continue;
        int before = k - 1;
        while (before >= 0 && isBlank(characters[before]))
            --before;
        if (before >= 0 && characters[before] == QLatin1Char('\\'))
            found(before, k);
    }
}

// Whether the text's first line is a backslash alone, blanks and tabs after
// it allowed: the line with which a text field opens the line-folding
// protocol.
bool opensFold(const QString &text)
{
    if (!text.startsWith(QLatin1Char('\\')))
        return false;
    int k = 1;
    while (k < text.size() && isBlank(text.at(k)))
        ++k;
    return k == text.size() || isLineEnd(text.at(k));
}

struct foldResult {
    QString text;
    bool folded = false;
};

// One fold of value. With guardBackslashes, a break at white space goes
// where its line does not end with a backslash of the text, or keeps the
// blank and folds after it, and every line of the result that still ends
// with a backslash of the text gets a fold mark after that backslash, its
// line end then standing on a line of its own; the result is then always
// folded.
foldResult foldOnce(const QString &value, const foldReach &reach, const textFold::unbrokenParts &keepWhole,
                    bool guardBackslashes)
{
    const int lineWidth = reach.lineWidth;
    QString trimmed = value.trimmed();
    if (reach.trim != lineEndBlanks::kept)
        trimmed = withoutBlanksBeforeLineEnds(trimmed, reach.trim == lineEndBlanks::beforeLineEnds);
    // Guarded before the breaks are placed, so the inserted blanks are counted.
    const QString guarded = reach.guardLineStarts ? textFold::protectLineStarts(trimmed) : trimmed;
    foldedText text(guarded);
    const QVector<QPair<int, int>> parts = keepWhole ? keepWhole(guarded) : QVector<QPair<int, int>>();
    // A break inserted before position, which lies in the rest.
    const auto breakable = [&](int position) { return !partAround(parts, text.restIndex(position)); };
    // Where the fold put its marks, in order: the backslash of each.
    QVector<int> marks;
    const auto fold = [&](int position) {
        text.insert(position, continuation);
        marks.append(position);
    };

    const auto lineFeed = [&](int position) { return text.at(position) == QLatin1Char('\n'); };
    // "\s" as the pattern engine of the program's patterns reads it.
    const auto whitespace = [&](int position) { return text.at(position).isSpace(); };
    const auto punctuation = [&](int position) { return isPunctuation(text.at(position)); };
    const auto tag = [&](int position) { return text.at(position) == QLatin1Char('<'); };
    int anchor = 0;
    int lineStart = 0;
    // Whether the line being placed, ended before position, would end with a
    // backslash of the text (blanks and tabs after it allowed).
    const auto backslashBefore = [&](int position) {
        int before = position - 1;
        while (before >= lineStart && isBlank(text.at(before)))
            --before;
        return before >= lineStart && text.at(before) == QLatin1Char('\\');
    };
    bool folded = guardBackslashes;
    while (anchor + lineWidth < text.size()) {
        const int limit = anchor + lineWidth;
        const int feed = text.lastIn(lineStart, limit, lineFeed);
        if (feed > lineStart) {
            anchor = feed;
            lineStart = feed + 1;
            continue;
        }
        int space = text.lastIn(lineStart, limit, whitespace);
        if (guardBackslashes && space > lineStart && backslashBefore(space)) {
            const int elsewhere =
                text.lastIn(lineStart, space - 1, [&](int p) { return whitespace(p) && !backslashBefore(p); });
            // Else the blank stays on its line and the fold mark follows it,
            // where the next line then starts with neither a blank that a
            // reader would drop nor a ";" that would be guarded, and the line
            // keeps within its reach; failing that, the break stays and the
            // clean-up below guards the backslash.
            const int kept = elsewhere > lineStart ? -1 : text.lastIn(lineStart, limit - 2, [&](int p) {
                return isBlank(text.at(p)) && !whitespace(p + 1) && text.at(p + 1) != QLatin1Char(';');
            });
            if (elsewhere > lineStart) {
                space = elsewhere;
            } else if (kept > lineStart) {
                fold(kept + 1);
                anchor = kept;
                lineStart = kept + 3;
                continue;
            }
        }
        if (space > lineStart) {
            text.insert(space, QStringLiteral("\n"));
            anchor = space;
            lineStart = space + 1;
            continue;
        }
        // Not before a ";": a line that began with it would close the
        // field, and the blank that guards it would join the text.
        const auto foldsAfter = [&](int position) {
            return breakable(position + 1) &&
                   (position + 1 >= text.size() || text.at(position + 1) != QLatin1Char(';'));
        };
        int mark = text.lastIn(lineStart, anchor + reach.punctuation, punctuation);
        while (mark > lineStart && !foldsAfter(mark))
            mark = text.lastIn(lineStart, mark - 1, punctuation);
        if (mark > lineStart) {
            folded = true;
            fold(mark + 1);
            anchor = mark;
            lineStart = mark + 3;
            continue;
        }
        int opening = text.lastIn(lineStart, anchor + reach.punctuation, tag);
        while (opening > lineStart && !breakable(opening))
            opening = text.lastIn(lineStart, opening - 1, tag);
        if (opening > lineStart) {
            folded = true;
            fold(opening);
            anchor = opening;
            lineStart = opening + 2;
            continue;
        }
        const int hardBreak = anchor + reach.hardBreak;
        const QPair<int, int> *part = partAround(parts, text.restIndex(hardBreak));
        if (!part) {
            folded = true;
            fold(hardBreak);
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
            fold(partStart);
            anchor = partStart;
            lineStart = partStart + 2;
            continue;
        }
        const int after = text.firstIn(partEnd, partEnd + lineWidth, whitespace);
        // A blank after a part that ends with a backslash stays on its line,
        // the fold mark after it, where the next line starts with neither a
        // blank nor a ";".
        const bool keepBlank = guardBackslashes && after != -1 && isBlank(text.at(after)) && backslashBefore(after) &&
                               after + 1 < text.size() && !whitespace(after + 1) &&
                               text.at(after + 1) != QLatin1Char(';');
        // With no blank near, the line is folded after the part, or after
        // the ";" that follow it: a line that began with one would close the
        // field, and the blank that guards it would join the text.
        int foldAfter = partEnd;
        while (after == -1 && foldAfter < partEnd + lineWidth && foldAfter < text.size() &&
               text.at(foldAfter) == QLatin1Char(';'))
            ++foldAfter;
        // Where the line that runs on ends, its fold mark counted.
        const int runOnEnd = after != -1                        ? (keepBlank ? after + 2 : after)
                             : partEnd + lineWidth < text.size() ? foldAfter + 1
                                                                 : text.size();
        // A backslash of the text at its end gets a fold mark of its own.
        const bool guardedEnd = guardBackslashes && !keepBlank && (after != -1 || runOnEnd == text.size()) &&
                                backslashBefore(runOnEnd);
        if (runOnEnd + (guardedEnd ? 1 : 0) - lineStart > textFold::longestLine) {
            // Longer than a CIF line may be: folded where the line is full,
            // which the line-folding protocol joins again; the next line
            // must not begin with a ";", which would close the field, nor
            // with a blank, which goes from the start of a line.
            int full = lineStart + textFold::longestLine - 1;
            while (full > lineStart + 1 && (text.at(full) == QLatin1Char(';') || whitespace(full)))
                --full;
            folded = true;
            fold(full);
            anchor = full + 1;
            lineStart = full + 2;
            continue;
        }
        if (keepBlank) {
            fold(after + 1);
            anchor = after;
            lineStart = after + 3;
        } else if (after != -1 && lineFeed(after)) {
            anchor = after;
            lineStart = after + 1;
        } else if (after != -1) {
            text.insert(after, QStringLiteral("\n"));
            anchor = after;
            lineStart = after + 1;
        } else if (partEnd + lineWidth < text.size()) {
            folded = true;
            fold(foldAfter);
            anchor = foldAfter;
            lineStart = foldAfter + 2;
        } else {
            break;
        }
    }

    QString result = text.text();
    // Which of the backslashes at line ends are the text's, in order; the
    // clean-up below only takes blanks from line starts and line feeds from
    // runs of them, so it keeps every such backslash and its order.
    QVector<bool> ofText;
    if (guardBackslashes) {
        auto nextMark = marks.cbegin();
        eachBackslashAtLineEnd(result, [&](int backslash, int) {
            while (nextMark != marks.cend() && *nextMark < backslash)
                ++nextMark;
            ofText.append(nextMark == marks.cend() || *nextMark != backslash);
        });
    }
    result.replace(QStringLiteral("\n "), QStringLiteral("\n"));
    result = reach.oneEmptyLine ? oneEmptyLine(result) : shortenEmptyLines(result);
    // A break after punctuation can still bring a ";" to the start of a line,
    // and the blank kept in front of a guarded ";" went with the line's first blank.
    if (reach.guardLineStarts)
        result = textFold::protectLineStarts(result);
    if (guardBackslashes && ofText.contains(true)) {
        // The text's backslash gets a fold mark of its own after it (and
        // after its blanks), and its line end follows on the next line.
        QString guarded;
        guarded.reserve(result.size() + 16);
        int copied = 0;
        int found = 0;
        eachBackslashAtLineEnd(result, [&](int, int lineEnd) {
            if (!ofText.value(found++))
                return;
            guarded.append(result.constData() + copied, lineEnd - copied).append(continuation);
            copied = lineEnd;
        });
        result = guarded.append(result.constData() + copied, result.size() - copied);
    }
    return {result, folded};
}

QString fold(const QString &value, const foldReach &reach, const textFold::unbrokenParts &keepWhole)
{
    foldResult once = foldOnce(value, reach, keepWhole, false);
    // A backslash of the text that a reader of the protocol would take for
    // a fold mark is guarded; a text without one is folded as it always was.
    if ((once.folded || opensFold(once.text)) && value.contains(QLatin1Char('\\')))
        once = foldOnce(value, reach, keepWhole, true);
    if (once.folded)
        once.text.prepend(continuation);
    return once.text;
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

QString textFold::foldToWidth(const QString &value, int width, bool carriageReturnsToo)
{
    width = qMax(width, 8);
    const foldReach reach = {width,
                             width - 2,
                             width - 3,
                             carriageReturnsToo ? lineEndBlanks::beforeLineEnds : lineEndBlanks::beforeLineFeeds,
                             false,
                             true};
    return fold(value, reach, nullptr);
}

QString textFold::fieldBody(const QString &folded)
{
    // Every folded result, and only such a one, begins with the protocol's
    // opening line: a text whose first line was a backslash alone was
    // folded for it.
    return folded.startsWith(continuation) ? folded : QLatin1Char('\n') + folded;
}
