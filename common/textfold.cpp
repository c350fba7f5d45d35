#include "common/textfold.h"

#include <QRegExp>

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
    QString result = text;
    return result.replace(QRegExp(QStringLiteral("(^|[\\n\\r]);"), Qt::CaseSensitive, QRegExp::RegExp),
                          QStringLiteral("\\1 ;"));
}

namespace
{

QString fold(const QString &value, const foldReach &reach)
{
    QString text = value.trimmed();
    if (reach.trimLineEnds)
        text.replace(QRegExp(QStringLiteral("[ \\t]+([\\n\\r])"), Qt::CaseSensitive, QRegExp::RegExp),
                     QStringLiteral("\\1"));
    // Guarded before the breaks are placed, so the inserted blanks are counted.
    text = textFold::protectLineStarts(text);

    const QRegExp whitespace(QStringLiteral("\\s"), Qt::CaseSensitive, QRegExp::RegExp);
    const QRegExp punctuation(QStringLiteral("(\\-|,|:|;|\\]|\\)|\\})"), Qt::CaseSensitive, QRegExp::RegExp);
    int anchor = 0;
    int lineStart = 0;
    bool folded = false;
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
        folded = true;
        const int mark = text.lastIndexOf(punctuation, anchor + reach.punctuation);
        if (mark > lineStart) {
            text.insert(mark + 1, continuation);
            anchor = mark;
            lineStart = mark + 3;
            continue;
        }
        const int tag = text.lastIndexOf(QLatin1Char('<'), anchor + reach.punctuation);
        if (tag > lineStart) {
            text.insert(tag, continuation);
            anchor = tag;
            lineStart = tag + 2;
            continue;
        }
        text.insert(anchor + reach.hardBreak, continuation);
        lineStart = anchor + reach.hardBreak + 2;
        anchor += reach.hardBreak + 1;
    }

    text.replace(QStringLiteral("\n "), QStringLiteral("\n"));
    text = shortenEmptyLines(text);
    // A break after punctuation can still bring a ";" to the start of a line,
    // and the blank kept in front of a guarded ";" went with the line's first blank.
    text = textFold::protectLineStarts(text);
    if (folded)
        text.prepend(continuation);
    return text;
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
