#ifndef KESTROW_COMMON_QTPATTERN_H
#define KESTROW_COMMON_QTPATTERN_H

#include <QRegularExpression>
#include <QString>

// The program writes its regular expressions in Qt's classic syntax. The
// classic engine is slow on the megabytes of a long preprint page, so the
// passes that run over whole pages compile their patterns once, with the
// compiled engine, under the rules of the classic syntax: "." matches a line
// end too, "$" only the end of the text, "\xHHHH" is one character, and
// "\d", "\s" and "\w" know every script. A minimal pattern matches as little
// as possible, as the classic engine's minimal mode does.
namespace qtPattern
{

// The compiled form of a pattern, kept for the thread that asks.
const QRegularExpression &compiled(const QString &pattern, bool minimal = false);

// Every match of a compiled pattern in the text, left to right. The engine
// would check the whole text for broken surrogate pairs before each search,
// which on a long page costs more than the search: the text is checked here
// once, much faster, and only a text that fails is left to the engine's own
// check.
QRegularExpressionMatchIterator matches(const QRegularExpression &expression, const QString &text);

// Whether the engine searches the text at all: a text with a surrogate that
// stands outside a pair matches no expression. A hand-written matcher that
// stands in for an expression checks this first.
bool searchable(const QString &text);

// Whether "\s" of a compiled pattern matches the character: Qt's white
// space and U+180E, which the engine still counts as a space.
bool isSpace(QChar c);

// Every match replaced, left to right; in the replacement "\N" (and "\NN"
// where the pattern has that many groups) stands for group N, the rest is
// literal. Returns whether anything matched.
bool replaceAll(QString &text, const QString &pattern, const QString &replacement, bool minimal = false);

// Every match replaced, left to right, by what append(match, result)
// appends to the result in its place. Returns whether anything matched.
template <typename Append>
bool replaceEach(QString &text, const QString &pattern, Append append, bool minimal = false)
{
    QRegularExpressionMatchIterator matches = qtPattern::matches(compiled(pattern, minimal), text);
    if (!matches.hasNext())
        return false;
    QString result;
    result.reserve(text.size());
    int copied = 0;
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += text.midRef(copied, match.capturedStart() - copied);
        copied = match.capturedEnd();
        append(match, result);
    }
    result += text.midRef(copied);
    text = result;
    return true;
}

// The pattern in the compiled engine's syntax (for tests).
QString translated(const QString &pattern);

} // namespace qtPattern

#endif
