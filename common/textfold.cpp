#include "common/textfold.h"

#include <QRegExp>

namespace
{

const int lineWidth = 80;
// A break after punctuation or before a tag leaves room for the backslash.
const int itemMarkReach = 78;
const int itemWordBreak = 77;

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
    QString result = text;
    return result.replace(QRegExp(QStringLiteral("(^|[\\n\\r]);"), Qt::CaseSensitive, QRegExp::RegExp),
                          QStringLiteral("\\1 ;"));
}

QString textFold::breakLines(QString text, int markReach, int wordBreak, bool *folded)
{
    const QRegExp whitespace(QStringLiteral("\\s"), Qt::CaseSensitive, QRegExp::RegExp);
    const QRegExp punctuation(QStringLiteral("(\\-|,|:|;|\\]|\\)|\\})"), Qt::CaseSensitive, QRegExp::RegExp);
    int anchor = 0;
    int lineStart = 0;
    *folded = false;
    while (anchor + lineWidth < text.size()) {
        const int limit = anchor + lineWidth;
        const int lineFeed = text.lastIndexOf(QLatin1Char('\n'), limit);
        if (lineFeed > lineStart) {
            anchor = lineFeed;
            lineStart = lineFeed + 1;
            continue;
        }
        const int space = text.lastIndexOf(whitespace, limit);
        if (space > lineStart) {
            text.insert(space, QLatin1Char('\n'));
            anchor = space;
            lineStart = space + 1;
            continue;
        }
        *folded = true;
        const int mark = text.lastIndexOf(punctuation, anchor + markReach);
        if (mark > lineStart) {
            text.insert(mark + 1, continuation);
            anchor = mark;
            lineStart = mark + 3;
            continue;
        }
        const int tag = text.lastIndexOf(QLatin1Char('<'), anchor + markReach);
        if (tag > lineStart) {
            text.insert(tag, continuation);
            anchor = tag;
            lineStart = tag + 2;
            continue;
        }
        text.insert(anchor + wordBreak, continuation);
        lineStart = anchor + wordBreak + 2;
        anchor += wordBreak + 1;
    }
    text.replace(QStringLiteral("\n "), QStringLiteral("\n"));
    return shortenEmptyLines(text);
}

QString textFold::foldTextField(const QString &value)
{
    QString text = value.trimmed();
    text.replace(QRegExp(QStringLiteral("[ \\t]+([\\n\\r])"), Qt::CaseSensitive, QRegExp::RegExp),
                 QStringLiteral("\\1"));
    // Guarded before the breaks are placed, so the inserted blanks are counted.
    text = protectLineStarts(text);
    bool folded = false;
    text = breakLines(text, itemMarkReach, itemWordBreak, &folded);
    // A break after punctuation can still bring a ";" to the start of a line,
    // and the blank kept in front of a guarded ";" went with the line's first blank.
    text = protectLineStarts(text);
    if (folded)
        text.prepend(continuation);
    return text;
}
