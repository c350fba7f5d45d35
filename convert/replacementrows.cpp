#include "convert/replacementrows.h"

#include "convert/textsearch.h"

namespace {

// The characters that have a meaning in a pattern.
const QString &specialCharacters()
{
    static const QString special = QStringLiteral("\\[](){}.*+?^$|");
    return special;
}

// True when every match of the pattern begins with "<": the pattern begins
// with "<" and has no alternative outside a group, or begins with "(<" and
// has no alternative at all.
bool everyMatchStartsWithLessThan(const QString &pattern)
{
    const bool direct = pattern.startsWith(QLatin1Char('<'));
    if (!direct && !pattern.startsWith(QLatin1String("(<")))
        return false;
    int depth = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\\')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            // A set ends at the first "]" that is not its first member.
            i = pattern.indexOf(QLatin1Char(']'), i + (pattern.mid(i, 3) == QLatin1String("[^]") ? 3 : 2));
            if (i < 0)
                return false;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char('|') && (!direct || depth == 0)) {
            return false;
        }
    }
    return true;
}

// The text that every match of such a pattern begins with: its characters
// from the "<" on up to the first that has a meaning in a pattern, less the
// last of them when that one is a quantifier, which may leave it out.
QString leadingLiteral(const QString &pattern)
{
    const QString &special = specialCharacters();
    static const QString quantifiers = QStringLiteral("*+?{");
    QString literal;
    for (int i = pattern.startsWith(QLatin1Char('(')) ? 1 : 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (special.contains(c)) {
            if (quantifiers.contains(c))
                literal.chop(1);
            // A group that a quantifier may leave out promises nothing
            // after its "<".
            if (c == QLatin1Char(')') && i + 1 < pattern.size() && quantifiers.contains(pattern.at(i + 1)))
                literal.truncate(1);
            break;
        }
        literal += c;
    }
    return literal.isEmpty() ? QStringLiteral("<") : literal;
}

// Whether a character of the text may stand for one of the pattern's in a
// case-blind match: the letter cases the engine may compare by, all taken,
// so that no place it would match is passed over.
bool sameLetterIgnoringCase(QChar inText, QChar inPattern)
{
    if (inText == inPattern)
        return true;
    if (inText.unicode() < 0x80 && inPattern.unicode() < 0x80)
        return inText.toLower() == inPattern.toLower();
    return inText.toLower() == inPattern.toLower() || inText.toUpper() == inPattern.toUpper() ||
           inText.toCaseFolded() == inPattern.toCaseFolded();
}

// The literal of a pattern that is a run of white space and then that
// literal, such as \s+</b>, or empty text for any other pattern.
QString literalAfterWhiteSpace(const QString &pattern)
{
    if (!pattern.startsWith(QLatin1String("\\s+")) || pattern.size() == 3 || pattern.at(3).isSpace())
        return QString();
    const QString literal = pattern.mid(3);
    for (const QChar c : literal) {
        if (specialCharacters().contains(c))
            return QString();
    }
    return literal;
}

} // namespace

PatternRow::PatternRow(const QString &text, Qt::CaseSensitivity patternCase, bool minimal)
    : pattern(text, patternCase, QRegExp::RegExp)
{
    pattern.setMinimal(minimal);
    if (patternCase == Qt::CaseSensitive)
        afterWhiteSpace = literalAfterWhiteSpace(text);
    startsWithLessThan = everyMatchStartsWithLessThan(text);
    if (startsWithLessThan) {
        leading = leadingLiteral(text);
        anchored = QRegExp(QStringLiteral("^(?:") + text + QLatin1Char(')'), patternCase, QRegExp::RegExp);
        anchored.setMinimal(minimal);
    }
}

int PatternRow::indexIn(const QString &text, int from, int *length) const
{
    if (!afterWhiteSpace.isEmpty())
        return whiteSpaceRunBefore(text, from, length);
    if (!startsWithLessThan) {
        const int at = pattern.indexIn(text, from, QRegExp::CaretAtZero);
        *length = pattern.matchedLength();
        return at;
    }
    for (int at = candidate(text, from); at >= 0; at = candidate(text, at + 1)) {
        if (anchored.indexIn(text, at, QRegExp::CaretAtOffset) == at) {
            *length = anchored.matchedLength();
            return at;
        }
    }
    return -1;
}

// A run of white space and a literal that does not begin with white space:
// the first match is the run before the first place of the literal that
// has white space before it, from the place the search starts; runs before
// different places of the literal cannot overlap, so this is what the
// pattern engine's scan of every position finds, without that scan.
int PatternRow::whiteSpaceRunBefore(const QString &text, int from, int *length) const
{
    for (int at = textSearch::find(text, afterWhiteSpace, from); at >= 0;
         at = textSearch::find(text, afterWhiteSpace, at + 1)) {
        int start = at;
        while (start > from && text.at(start - 1).isSpace())
            --start;
        if (start < at) {
            *length = at + afterWhiteSpace.size() - start;
            return start;
        }
    }
    return -1;
}

// The pattern is tried only where its leading text stands: most tags of an
// exported frame are spans, and a row for another tag would otherwise run
// the pattern engine at every one of them.
int PatternRow::candidate(const QString &text, int from) const
{
    if (isCaseSensitive())
        return textSearch::find(text, leading, from);
    for (int at = text.indexOf(QLatin1Char('<'), from); at >= 0; at = text.indexOf(QLatin1Char('<'), at + 1)) {
        int k = 1;
        while (k < leading.size() && at + k < text.size() && sameLetterIgnoringCase(text.at(at + k), leading.at(k)))
            ++k;
        if (k == leading.size())
            return at;
    }
    return -1;
}

// "\N" for an existing group N is that group's text; every other backslash
// stands for itself.
void PatternRow::appendFilled(QString &out, const QString &replacement, const QRegExp &matched)
{
    const int groups = matched.captureCount();
    for (int i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement.at(i);
        if (c == QLatin1Char('\\') && i + 1 < replacement.size() && replacement.at(i + 1).isDigit()
            && replacement.at(i + 1).digitValue() <= groups) {
            out += matched.cap(replacement.at(++i).digitValue());
        } else {
            out += c;
        }
    }
}

void PatternRow::replaceAll(QString &text, const QString &replacement) const
{
    if (!pattern.isValid())
        return;
    int length = 0;
    int at = indexIn(text, 0, &length);
    if (at < 0)
        return;
    // A white-space row has no groups: its replacement is written as it is.
    const QRegExp &matched = startsWithLessThan ? anchored : pattern;
    // Built piece by piece: replacing in place would move the rest of a
    // long frame once for every match.
    QString out;
    out.reserve(text.size());
    int copied = 0;
    while (at >= 0) {
        out.append(text.constData() + copied, at - copied);
        appendFilled(out, replacement, matched);
        copied = at + length;
        if (length == 0) {
            if (at >= text.size())
                break;
            out += text.at(at);
            copied = at + 1;
        }
        at = copied <= text.size() ? indexIn(text, copied, &length) : -1;
    }
    if (copied < text.size())
        out.append(text.constData() + copied, text.size() - copied);
    text = out;
}

bool PatternRow::replaceWhole(const QString &text, const QString &replacement, QString *replaced) const
{
    if (!pattern.exactMatch(text))
        return false;
    replaced->clear();
    appendFilled(*replaced, replacement, pattern);
    return true;
}

ReplacementRows::ReplacementRows(std::initializer_list<std::vector<ReplacementRow>> lists)
{
    for (const std::vector<ReplacementRow> &list : lists)
        add(list.data(), list.data() + list.size(), Qt::CaseSensitive);
}

ReplacementRows::ReplacementRows(std::initializer_list<ReplacementRow> rows, Qt::CaseSensitivity patternCase)
{
    add(rows.begin(), rows.end(), patternCase);
}

void ReplacementRows::add(const ReplacementRow *first, const ReplacementRow *last, Qt::CaseSensitivity patternCase)
{
    for (const ReplacementRow *it = first; it != last; ++it) {
        Compiled entry;
        entry.isPattern = it->kind != ReplacementRow::Text;
        entry.find = QString::fromUtf8(it->find);
        entry.replacement = QString::fromUtf8(it->replacement);
        entry.needle = entry.isPattern ? QString::fromUtf8(it->needle) : entry.find;
        if (entry.isPattern)
            entry.pattern = PatternRow(entry.find, patternCase, it->kind == ReplacementRow::Minimal);
        compiled.push_back(entry);
    }
}

QString ReplacementRows::apply(QString text) const
{
    for (const Compiled &row : compiled) {
        // The needle test is exact for text rows and for case-sensitive
        // patterns; a case-blind pattern's needle is searched case-blind.
        if (!row.needle.isEmpty()) {
            const bool present = row.isPattern && !row.pattern.isCaseSensitive()
                ? text.contains(row.needle, Qt::CaseInsensitive)
                : textSearch::find(text, row.needle) >= 0;
            if (!present)
                continue;
        }
        if (row.isPattern)
            row.pattern.replaceAll(text, row.replacement);
        else
            replaceText(text, row.find, row.replacement);
    }
    return text;
}

void ReplacementRows::replaceText(QString &text, const QString &find, const QString &replacement)
{
    if (!find.isEmpty())
        textSearch::replaceAll(text, find, replacement);
}
