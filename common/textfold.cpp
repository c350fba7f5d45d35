#include "common/textfold.h"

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
            if (test(rest.at(taken + position - placed.size())))
                return position;
        }
        return -1;
    }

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

QString fold(const QString &value, const foldReach &reach)
{
    QString trimmed = value.trimmed();
    if (reach.trimLineEnds)
        trimmed = withoutBlanksBeforeLineEnds(trimmed);
    // Guarded before the breaks are placed, so the inserted blanks are counted.
    foldedText text(textFold::protectLineStarts(trimmed));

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
        folded = true;
        const int mark = text.lastIn(lineStart, anchor + reach.punctuation, isPunctuation);
        if (mark > lineStart) {
            text.insert(mark + 1, continuation);
            anchor = mark;
            lineStart = mark + 3;
            continue;
        }
        const int opening = text.lastIn(lineStart, anchor + reach.punctuation, tag);
        if (opening > lineStart) {
            text.insert(opening, continuation);
            anchor = opening;
            lineStart = opening + 2;
            continue;
        }
        text.insert(anchor + reach.hardBreak, continuation);
        lineStart = anchor + reach.hardBreak + 2;
        anchor += reach.hardBreak + 1;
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
    return fold(value, itemReach);
}

QString textFold::wrapEighty(const QString &value)
{
    return fold(value, tableReach);
}
