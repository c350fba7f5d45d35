#include "core/ciftextlines.h"

#include "common/cifstringf.h"

#include <QRegExp>
#include <QTextDocument>

namespace {

// Reading a line costs about as much as copying some eight times its length
// of the whole text, so a walk copies once it has read an eighth of the text
// (and at most 64 K characters) line by line.
const int mostReadLineByLine = 65536;

const QChar lineSeparator(QChar::ParagraphSeparator);

} // namespace

cifTextLines::cifTextLines(const QTextDocument *document, int position) : document(document)
{
    if (!document)
        return;
    line = document->findBlock(position);
    if (!line.isValid())
        line = document->begin();
    copyAfter = qMin(mostReadLineByLine, document->characterCount() / 8);
    start = line.position();
    lineText = line.text();
    end = start + lineText.size();
}

void cifTextLines::next()
{
    if (atEnd())
        return;
    if (inWholeText) {
        start = end + 1;
        if (start > wholeText.size()) {
            end = -1;
            return;
        }
        end = wholeText.indexOf(lineSeparator, start);
        if (end == -1)
            end = wholeText.size();
        return;
    }
    walked += line.length();
    start += line.length();
    line = line.next();
    if (!line.isValid()) {
        end = -1;
        return;
    }
    if (walked > copyAfter) {
        takeWholeText();
        return;
    }
    lineText = line.text();
    end = start + lineText.size();
}

void cifTextLines::takeWholeText()
{
    // The raw text holds every line's text, and a paragraph separator
    // between lines, at the lines' own positions.
    wholeText = document->toRawText();
    inWholeText = true;
    lineText.clear();
    end = wholeText.indexOf(lineSeparator, start);
    if (end == -1)
        end = wholeText.size();
}

QStringRef cifTextLines::text() const
{
    if (inWholeText)
        return wholeText.midRef(start, end - start);
    return QStringRef(&lineText);
}

bool cifTextLines::isLastLine() const
{
    if (inWholeText)
        return end >= wholeText.size();
    return !line.next().isValid();
}

QChar cifText::firstNonBlank(const QStringRef &line)
{
    for (const QChar c : line) {
        if (!c.isSpace())
            return c;
    }
    return QChar();
}

bool cifText::isHeading(const QStringRef &trimmed)
{
    return trimmed.startsWith(QLatin1String("data_"), Qt::CaseInsensitive);
}

bool cifText::isLoopKeyword(const QStringRef &trimmed)
{
    return trimmed.startsWith(QLatin1String("loop_"), Qt::CaseInsensitive);
}

QStringRef cifText::firstWord(const QStringRef &trimmed)
{
    for (int i = 0; i < trimmed.size(); ++i) {
        if (trimmed.at(i).isSpace())
            return trimmed.left(i);
    }
    return trimmed;
}

QString cifText::unfold(const QString &value)
{
    if (!value.startsWith(QLatin1String("\\\n")))
        return value;
    QString joined = cifStringF::findreplace(value, QStringLiteral("\\\n"), QString());
    static const QRegExp blanksBeforeBreak(QStringLiteral("\\\\[ ]+\\n"));
    return joined.remove(blanksBeforeBreak);
}
