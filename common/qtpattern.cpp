/*
 * Runs patterns of the classic syntax on QRegularExpression. translated rewrites the constructs
 * whose meaning differs, and compiled keeps the finished expression so that a pattern is
 * translated once per thread and greediness. Matching first scans the text for unpaired
 * surrogates, which decides whether the library has to check it again. replaceAll expands the
 * group references of a replacement itself, using the group count of the compiled pattern.
 */
#include "common/qtpattern.h"

#include <QHash>

#include <algorithm>

namespace qtPattern
{

namespace
{

// Kept without brackets, so that it can be put into a class that is already open as well as
// wrapped in one of its own.
const QLatin1String wordChars("\\p{L}\\p{N}\\p{M}_");

QString wordForm(QChar code, bool inClass)
{
    const QString word = QLatin1Char('[') + wordChars + QLatin1Char(']');
    const QString other = QStringLiteral("[^") + wordChars + QLatin1Char(']');
    switch (code.unicode()) {
    case 'w':
        return inClass ? QString(wordChars) : word;
    case 'W':
        return other;
    case 'b':
        // A boundary has a word character on exactly one side. The negative lookarounds also hold
        // at the ends of the text, so a word that starts or ends the text has its boundary there.
        return QStringLiteral("(?:(?<=") + word + QStringLiteral(")(?!") + word + QStringLiteral(")|(?<!") + word +
               QStringLiteral(")(?=") + word + QStringLiteral("))");
    default: // 'B'
        return QStringLiteral("(?:(?<=") + word + QStringLiteral(")(?=") + word + QStringLiteral(")|(?<!") + word +
               QStringLiteral(")(?!") + word + QStringLiteral("))");
    }
}

} // namespace

// Every surrogate of the text stands in a pair. Most texts hold no
// surrogate: the first loop, which the compiler runs on many characters at
// once, finds that out; only a text that holds one is walked pair by pair.
bool searchable(const QString &text)
{
    const ushort *chars = text.utf16();
    const int size = text.size();
    int first = 0;
    // The loop stops at the start of the first block that holds a surrogate. Everything before it
    // is free of them, so the walk below cannot begin in the middle of a pair.
    for (; first < size; first += 256) {
        const int end = std::min(size, first + 256);
        ushort found = 0;
        for (int i = first; i < end; ++i)
            found |= ushort((chars[i] & 0xF800) == 0xD800);
        if (found)
            break;
    }
    for (int i = first; i < size; ++i) {
        if (!QChar::isSurrogate(chars[i]))
            continue;
        if (!QChar::isHighSurrogate(chars[i]) || i + 1 >= size || !QChar::isLowSurrogate(chars[i + 1]))
            return false;
        // Steps over the low half, which would otherwise be judged alone and fail.
        ++i;
    }
    return true;
}

bool isSpace(QChar c)
{
    return c.isSpace() || c.unicode() == 0x180E;
}

QRegularExpressionMatchIterator matches(const QRegularExpression &expression, const QString &text)
{
    // The library's own check is dropped only for text proved well formed, since matching
    // malformed UTF-16 without it is undefined.
    return expression.globalMatch(text, 0, QRegularExpression::NormalMatch,
                                  searchable(text) ? QRegularExpression::DontCheckSubjectStringMatchOption
                                                    : QRegularExpression::NoMatchOption);
}

QString translated(const QString &pattern)
{
    QString out;
    out.reserve(pattern.size() + 8);
    bool inClass = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            const QChar next = pattern.at(i + 1);
            if (next == QLatin1Char('x')) {
                // Up to four hex digits make one character.
                int digits = 0;
                while (digits < 4 && i + 2 + digits < pattern.size() &&
                       QString(QStringLiteral("0123456789abcdefABCDEF")).contains(pattern.at(i + 2 + digits)))
                    ++digits;
                // Without braces the new syntax reads at most two digits: "\x00e9" would be
                // character 0 followed by "e9", so it becomes "\x{00e9}". The index moves to the
                // last digit, and the loop steps past it.
                if (digits > 0) {
                    out += QStringLiteral("\\x{") + pattern.mid(i + 2, digits) + QLatin1Char('}');
                    i += 1 + digits;
                    continue;
                }
            }
            // A word character of the classic syntax is a letter, digit,
            // mark or underscore: combining accents belong to their word.
            if (next == QLatin1Char('w') ||
                (!inClass && (next == QLatin1Char('b') || next == QLatin1Char('B') || next == QLatin1Char('W')))) {
                out += wordForm(next, inClass);
                ++i;
                continue;
            }
            // Any other escape is copied as a pair, so an escaped bracket opens no class and an
            // escaped "$" is not rewritten.
            out += c;
            out += next;
            ++i;
            continue;
        }
        if (inClass) {
            if (c == QLatin1Char(']') && !(out.endsWith(QLatin1Char('[')) || out.endsWith(QLatin1String("[^"))))
                inClass = false;
            out += c;
            continue;
        }
        if (c == QLatin1Char('['))
            inClass = true;
        // A plain "$" would also match before a line feed that ends the text; "\z" matches only at
        // the very end. Inside a class "$" is an ordinary character and never gets here.
        if (c == QLatin1Char('$'))
            out += QStringLiteral("\\z");
        else
            out += c;
    }
    return out;
}

const QRegularExpression &compiled(const QString &pattern, bool minimal)
{
    // One cache per thread needs no lock. The reference returned points into it, so it must not
    // outlive the calling thread or be handed to another.
    thread_local QHash<QString, QRegularExpression> cache[2];
    QHash<QString, QRegularExpression> &kept = cache[minimal ? 1 : 0];
    auto found = kept.find(pattern);
    if (found != kept.end())
        return *found;
    QRegularExpression::PatternOptions options =
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::UseUnicodePropertiesOption;
    // Swaps the quantifiers' greediness: "a+" then takes as little as it can.
    if (minimal)
        options |= QRegularExpression::InvertedGreedinessOption;
    QRegularExpression expression(translated(pattern), options);
    expression.optimize();
    return *kept.insert(pattern, expression);
}

bool replaceAll(QString &text, const QString &pattern, const QString &replacement, bool minimal)
{
    const int groups = compiled(pattern, minimal).captureCount();
    const bool literal = !replacement.contains(QLatin1Char('\\'));
    return replaceEach(
        text, pattern,
        [&](const QRegularExpressionMatch &match, QString &result) {
            if (literal) {
                result += replacement;
                return;
            }
            for (int i = 0; i < replacement.size(); ++i) {
                const QChar c = replacement.at(i);
                if (c == QLatin1Char('\\') && i + 1 < replacement.size() && replacement.at(i + 1).isDigit() &&
                    replacement.at(i + 1) != QLatin1Char('0')) {
                    int group = replacement.at(i + 1).digitValue();
                    int used = 1;
                    if (i + 2 < replacement.size() && replacement.at(i + 2).isDigit()) {
                        // Two digits are taken as one number only if that group exists: "\12" is
                        // group 12 in a pattern with 12 groups, but group 1 followed by "2" in one
                        // with 3.
                        const int two = group * 10 + replacement.at(i + 2).digitValue();
                        if (two <= groups) {
                            group = two;
                            used = 2;
                        }
                    }
                    // A reference to a group the pattern lacks stays in the result as written.
                    if (group <= groups) {
                        result += match.capturedRef(group);
                        i += used;
                        continue;
                    }
                }
                result += c;
            }
        },
        minimal);
}

} // namespace qtPattern
