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

// Every match replaced, left to right; in the replacement "\N" (and "\NN"
// where the pattern has that many groups) stands for group N, the rest is
// literal. Returns whether anything matched.
bool replaceAll(QString &text, const QString &pattern, const QString &replacement, bool minimal = false);

// The pattern in the compiled engine's syntax (for tests).
QString translated(const QString &pattern);

} // namespace qtPattern

#endif
