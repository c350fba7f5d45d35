#include "core/ciftextlines.h"

#include "core/ciftextsnapshot.h"

#include <QTextDocument>

namespace
{

// Reading a line costs about as much as copying some eight times its length
// of the whole text, so a walk copies once it has read an eighth of the text
// (and at most 64 K characters) line by line.
const int mostReadLineByLine = 65536;

const QChar lineSeparator(QChar::ParagraphSeparator);

} // namespace

cifTextLines::cifTextLines(const QTextDocument *document, int position, const cifTextSnapshot *snapshot)
    : document(document), snapshot(snapshot)
{
    if (snapshot) {
        lineNumber = snapshot->lineOf(position);
        showSnapshotLine();
        return;
    }
    if (!document)
        return;
    line = document->findBlock(position);
    if (!line.isValid())
        line = document->begin();
    copyAfter = cifText::lineByLineLimit(document->characterCount());
    start = line.position();
    lineText = line.text();
    end = start + lineText.size();
}

void cifTextLines::showSnapshotLine()
{
    if (lineNumber >= snapshot->lineCount()) {
        end = -1;
        return;
    }
    start = snapshot->lineStart(lineNumber);
    end = snapshot->lineEnd(lineNumber);
}

void cifTextLines::next()
{
    if (atEnd())
        return;
    if (snapshot) {
        ++lineNumber;
        showSnapshotLine();
        return;
    }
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

void cifTextLines::nextWith(const QString &firstChars)
{
    if (atEnd())
        return;
    if (snapshot) {
        if (lineNumber + 1 >= snapshot->lineCount()) {
            next();
            return;
        }
        lineNumber = snapshot->nextLineWith(lineNumber + 1, firstChars);
        showSnapshotLine();
        return;
    }
    // Each line of the document costs a read whether passed over or not, and
    // every line the lookup sees is one it would have passed over by itself:
    // a walk with the snapshot switched off then checks the first characters
    // that the lookups give.
    Q_UNUSED(firstChars)
    next();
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
    // The walk keeps start and end inside the text.
    if (snapshot)
        return snapshot->lineText(lineNumber);
    if (inWholeText)
        return QStringRef(&wholeText, start, end - start);
    return QStringRef(&lineText);
}

bool cifTextLines::isLastLine() const
{
    if (snapshot)
        return lineNumber + 1 >= snapshot->lineCount();
    if (inWholeText)
        return end >= wholeText.size();
    return !line.next().isValid();
}

int cifText::findNoCase(const QString &text, const QString &needle, int from)
{
    return findNoCase(text, needle, from, text.size());
}

int cifText::findNoCase(const QString &whole, const QString &needle, int from, int to)
{
    const QStringRef text(&whole, 0, qBound(0, to, whole.size()));
    // Nothing folds onto an ASCII character that is no letter, nor does it
    // fold: where it stands in the text, a match may start before it.
    int mark = -1;
    for (int at = 0; at < needle.size() && mark < 0; ++at) {
        const ushort u = needle.at(at).unicode();
        if (u < 128 && !((u | 0x20) >= 'a' && (u | 0x20) <= 'z'))
            mark = at;
    }
    if (mark < 0 || from < 0)
        return text.indexOf(needle, from, Qt::CaseInsensitive);
    const QChar wanted = needle.at(mark);
    for (int at = text.indexOf(wanted, from + mark); at >= 0; at = text.indexOf(wanted, at + 1)) {
        const int start = at - mark;
        if (start + needle.size() > text.size())
            return -1;
        if (startsWithNoCase(QStringRef(&whole, start, needle.size()), needle))
            return start;
    }
    return -1;
}

int cifText::lineByLineLimit(int characterCount)
{
    return qMin(mostReadLineByLine, characterCount / 8);
}

QChar cifText::firstNonBlank(const QStringRef &line)
{
    for (const QChar c : line) {
        if (!c.isSpace())
            return c;
    }
    return QChar();
}

QChar cifText::lineKey(const QStringRef &line)
{
    const QChar c = firstNonBlank(line);
    if (c.unicode() >= 128)
        return c.toLower();
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + 32) : c;
}

bool cifText::isHeading(const QStringRef &trimmed)
{
    return trimmed.startsWith(QLatin1String("data_"), Qt::CaseInsensitive);
}

bool cifText::isLoopKeyword(const QStringRef &trimmed)
{
    return trimmed.startsWith(QLatin1String("loop_"), Qt::CaseInsensitive);
}

bool cifText::startsWithDataName(const QStringRef &text)
{
    const auto letter = [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    };
    if (text.isEmpty() || text.at(0) != QLatin1Char('_'))
        return false;
    // Letters are neither "_" nor ".", so the separator can only follow the
    // whole run of letters.
    int at = 1;
    while (at < text.size() && letter(text.at(at)))
        ++at;
    if (at == 1 || at + 1 >= text.size())
        return false;
    const QChar separator = text.at(at);
    const QChar next = text.at(at + 1);
    return (separator == QLatin1Char('_') || separator == QLatin1Char('.')) &&
           (letter(next) || (next >= QLatin1Char('1') && next <= QLatin1Char('9')));
}

bool cifText::startsWithNoCase(const QStringRef &text, const QString &prefix)
{
    if (text.size() < prefix.size())
        return false;
    const auto lower = [](ushort c) { return c >= 'A' && c <= 'Z' ? ushort(c + 32) : c; };
    for (int i = 0; i < prefix.size(); ++i) {
        const ushort a = text.at(i).unicode();
        const ushort b = prefix.at(i).unicode();
        // Beyond ASCII the library's case folding decides.
        if (a >= 128 || b >= 128)
            break;
        if (lower(a) != lower(b))
            return false;
    }
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

void cifText::simplifyInto(const QStringRef &line, QString *out)
{
    out->resize(line.size());
    QChar *written = out->data();
    int size = 0;
    bool blank = false;
    for (const QChar c : line) {
        if (c.isSpace()) {
            blank = size > 0;
            continue;
        }
        if (blank)
            written[size++] = QLatin1Char(' ');
        blank = false;
        written[size++] = c;
    }
    out->resize(size);
}

QStringRef cifText::firstWord(const QStringRef &trimmed)
{
    for (int i = 0; i < trimmed.size(); ++i) {
        if (trimmed.at(i).isSpace())
            return trimmed.left(i);
    }
    return trimmed;
}
