#ifndef KESTROW_CONVERT_NUMBERLEDEXPRESSION_H
#define KESTROW_CONVERT_NUMBERLEDEXPRESSION_H

#include <QRegExp>
#include <QString>

// An expression whose every match begins with "\b\d", searched as QRegExp
// searches it but tried only where a digit starts a word. QRegExp's own
// search runs its matcher at nearly every place of a long text; here it
// runs once per number. Like any QRegExp it keeps the state of its last
// match: one object per thread.
class NumberLedExpression
{
public:
    NumberLedExpression() = default;
    // pattern: greedy, case-sensitive QRegExp syntax without a top-level
    // "|", starting with "\b\d" or with a group that does.
    explicit NumberLedExpression(const QString &pattern);

    bool isEmpty() const { return anchored.isEmpty(); }
    // As QRegExp::indexIn(text, from) with the caret at zero, from >= 0.
    int indexIn(const QString &text, int from) const;
    int matchedLength() const { return anchored.matchedLength(); }
    QString cap(int nth) const { return anchored.cap(nth); }

private:
    QRegExp anchored;
};

#endif
