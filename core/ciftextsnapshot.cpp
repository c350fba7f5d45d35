#include "core/ciftextsnapshot.h"

#include "core/ciftextlines.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cstring>

namespace
{

const QChar lineSeparator(QChar::ParagraphSeparator);
const int runLength = 64; // lines summed up in one KeyBits

// The lines of text from the line start from on, up to to, the end of a
// line (a separator's position or the text's end).
void indexLines(const QString &text, int from, int to, QVector<int> *lineStarts, QVector<QChar> *lineKeys)
{
    for (int start = from;;) {
        int end = text.indexOf(lineSeparator, start);
        if (end == -1 || end > to)
            end = to;
        lineStarts->append(start);
        lineKeys->append(cifText::lineKey(QStringRef(&text, start, end - start)));
        if (end >= to)
            return;
        start = end + 1;
    }
}

// The length of the common start of a and b, of which n characters are
// compared; memcmp goes through the long equal stretches.
int commonPrefix(const QChar *a, const QChar *b, int n)
{
    const int chunk = 1024;
    int i = 0;
    while (i + chunk <= n && std::memcmp(a + i, b + i, chunk * sizeof(QChar)) == 0)
        i += chunk;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// The length of the common end of the texts that end before aEnd and bEnd,
// at most n.
int commonSuffix(const QChar *aEnd, const QChar *bEnd, int n)
{
    const int chunk = 1024;
    int i = 0;
    while (i + chunk <= n && std::memcmp(aEnd - i - chunk, bEnd - i - chunk, chunk * sizeof(QChar)) == 0)
        i += chunk;
    while (i < n && aEnd[-i - 1] == bEnd[-i - 1])
        ++i;
    return i;
}

} // namespace

cifTextSnapshot::~cifTextSnapshot()
{
    release();
}

void cifTextSnapshot::setEnabled(bool on)
{
    enabled = on;
    if (!on)
        release();
}

const cifTextSnapshot *cifTextSnapshot::update(QTextDocument *document)
{
    if (!enabled || !document)
        return nullptr;
    if (bound.data() != document)
        bind(document);
    // A length other than the ranges left, or a sentinel that is no longer
    // at the end (QTextDocument::clear() puts every cursor at the start),
    // means a change that came without its range.
    const int count = document->characterCount();
    if (whole || count != expectedCount || sentinel.isNull() || sentinel.position() != count - 1)
        rebuild();
    else if (changedFrom != -1 && !splice())
        rebuild();
    return this;
}

void cifTextSnapshot::adoptPlainText(QTextDocument *document, QString plainText)
{
    if (!enabled || !document)
        return;
    if (bound.data() != document)
        bind(document);
    if (plainText.size() != document->characterCount() - 1)
        return;
    // setPlainText() ends a line at a line feed and at each of these too;
    // only a text whose lines end at line feeds alone is its raw text with
    // the line feeds made paragraph separators.
    QChar *c = plainText.data();
    for (QChar *const end = c + plainText.size(); c != end; ++c) {
        const ushort u = c->unicode();
        if (u == '\n')
            *c = lineSeparator;
        else if (u == '\r' || u == QChar::ParagraphSeparator || u == 0xfdd0 || u == 0xfdd1)
            return;
    }
    wholeText = std::move(plainText);
    indexWholeText();
}

int cifTextSnapshot::lineEnd(int line) const
{
    return line + 1 < starts.size() ? starts.at(line + 1) - 1 : wholeText.size();
}

int cifTextSnapshot::lineOf(int position) const
{
    if (position < 0 || position > wholeText.size())
        return 0;
    return int(std::upper_bound(starts.cbegin(), starts.cend(), position) - starts.cbegin()) - 1;
}

int cifTextSnapshot::nextLineWith(int line, const QString &firstChars) const
{
    KeyBits wanted;
    for (const QChar c : firstChars)
        wanted.add(c);
    const int last = starts.size() - 1;
    // Lines are never negative, so a run starts where the low bits are 0.
    const QChar *key = keys.constData();
    const KeyBits *run = runs.constData();
    while (line < last) {
        if ((line & (runLength - 1)) == 0 && !run[line / runLength].meets(wanted)) {
            line += runLength;
            continue;
        }
        if (wanted.holds(key[line]) || (key[line].unicode() >= 128 && firstChars.contains(key[line])))
            return line;
        ++line;
    }
    return last;
}

void cifTextSnapshot::bind(QTextDocument *document)
{
    release();
    bound = document;
    rangeConnection = QObject::connect(document, &QTextDocument::contentsChange, document,
                                       [this](int position, int, int added) { rangeChanged(position, added); });
    moveConnection = QObject::connect(document, &QTextDocument::cursorPositionChanged, document,
                                      [this](const QTextCursor &cursor) { cursorMoved(cursor); });
}

void cifTextSnapshot::release()
{
    QObject::disconnect(rangeConnection);
    QObject::disconnect(moveConnection);
    bound = nullptr;
    ++changeCount;
    sentinel = QTextCursor();
    whole = true;
    changedFrom = -1;
    rangeSeen = false;
    indexed = false;
    rangeTaken = false;
    wholeText.clear();
    starts.clear();
    keys.clear();
    runs.clear();
}

void cifTextSnapshot::rebuild()
{
    // A change that came without its range mostly leaves most of the text
    // as it was: only the lines between the common start and end of the
    // old and the new text are counted anew.
    QString fresh = bound->toRawText();
    // The document hands its text over with room for up to twice as much.
    if (fresh.capacity() > fresh.size() + fresh.size() / 32 + 1024)
        fresh.squeeze();
    if (respliceFrom(fresh)) {
        finish();
        return;
    }
    wholeText = std::move(fresh);
    indexWholeText();
}

void cifTextSnapshot::indexWholeText()
{
    starts.clear();
    keys.clear();
    indexLines(wholeText, 0, wholeText.size(), &starts, &keys);
    summarise(0, starts.size());
    finish();
}

bool cifTextSnapshot::splice()
{
    const int count = bound->characterCount();
    const int oldSize = wholeText.size();
    const int newSize = count - 1; // the raw text leaves out the final separator
    const int from = qMin(changedFrom, qMin(oldSize, newSize));
    const int tail = qMin(qMax(0, unchangedTail - 1), qMin(oldSize, newSize) - from);
    const int delta = newSize - oldSize;

    // Lines first to last - 1 are read again: from the line that holds the
    // first change up to the first line whose separator before it lies in
    // the unchanged tail.
    const int first = lineOf(from);
    const int last = int(std::upper_bound(starts.cbegin(), starts.cend(), oldSize - tail) - starts.cbegin());
    const int regionStart = starts.at(first);
    const int oldRegionEnd = last < starts.size() ? starts.at(last) - 1 : oldSize;
    const int newRegionEnd = oldRegionEnd + delta;
    if (newRegionEnd < regionStart || newRegionEnd - regionStart > cifText::lineByLineLimit(count))
        return false;

    QString region;
    QTextBlock line = bound->findBlock(regionStart);
    if (!line.isValid() || line.position() != regionStart)
        return false;
    for (;;) {
        const QString lineText = line.text();
        region += lineText;
        const int end = line.position() + lineText.size();
        if (end >= newRegionEnd) {
            if (end != newRegionEnd)
                return false;
            break;
        }
        region += lineSeparator;
        line = line.next();
        if (!line.isValid())
            return false;
    }

    indexed = false; // until the lines are counted anew
    // Room for a longer text at its size and a little more, for the next
    // keys: the string's own growth would double a large CIF's copy.
    if (newSize > wholeText.capacity())
        wholeText.reserve(newSize + newSize / 64 + 1024);
    wholeText.replace(regionStart, oldRegionEnd - regionStart, region);
    reindexLines(first, last, newRegionEnd, delta);
    if (starts.size() != bound->blockCount() || wholeText.size() != newSize)
        return false;
    finish();
    return true;
}

bool cifTextSnapshot::respliceFrom(QString fresh)
{
    if (!indexed || starts.isEmpty())
        return false;
    const int oldSize = wholeText.size();
    const int newSize = fresh.size();
    const int from = commonPrefix(wholeText.constData(), fresh.constData(), qMin(oldSize, newSize));
    const int tail =
        commonSuffix(wholeText.constData() + oldSize, fresh.constData() + newSize, qMin(oldSize, newSize) - from);
    // As in splice(): the lines from the one that holds the first change up
    // to the first whose separator before it lies in the unchanged tail.
    const int first = lineOf(from);
    const int last = int(std::upper_bound(starts.cbegin(), starts.cend(), oldSize - tail) - starts.cbegin());
    const int oldRegionEnd = last < starts.size() ? starts.at(last) - 1 : oldSize;
    const int delta = newSize - oldSize;
    indexed = false;
    wholeText = std::move(fresh);
    reindexLines(first, last, oldRegionEnd + delta, delta);
    return true;
}

bool cifTextSnapshot::onlyChangeSince(int since, const QString &firstChars, int *from, int *delta) const
{
    if (lastSplice != changeCount || changeCount != since + 1)
        return false;
    for (const QChar c : firstChars) {
        if (c.unicode() >= 128 || spliceKeys.holds(c))
            return false;
    }
    *from = spliceFrom;
    *delta = spliceDelta;
    return true;
}

void cifTextSnapshot::reindexLines(int first, int last, int newRegionEnd, int delta)
{
    QVector<int> regionStarts;
    QVector<QChar> regionKeys;
    KeyBits touched;
    for (int line = first; line < last && line < keys.size(); ++line)
        touched.add(keys.at(line));
    spliceFrom = starts.at(first);
    indexLines(wholeText, starts.at(first), newRegionEnd, &regionStarts, &regionKeys);
    for (const QChar key : qAsConst(regionKeys))
        touched.add(key);
    const int replaced = last - first;
    const int added = regionStarts.size();
    if (added > replaced) {
        starts.insert(first, added - replaced, 0);
        keys.insert(first, added - replaced, QChar());
    } else if (added < replaced) {
        starts.remove(first, replaced - added);
        keys.remove(first, replaced - added);
    }
    std::copy(regionStarts.cbegin(), regionStarts.cend(), starts.begin() + first);
    std::copy(regionKeys.cbegin(), regionKeys.cend(), keys.begin() + first);
    if (delta != 0) {
        for (auto at = starts.begin() + first + added; at != starts.end(); ++at)
            *at += delta;
    }
    // Lines moved to other numbers move to other runs as well.
    summarise(first, added == replaced ? first + added : starts.size());
    lastSplice = changeCount;
    spliceDelta = delta;
    spliceKeys = touched;
}

void cifTextSnapshot::summarise(int fromLine, int toLine)
{
    // Every change of the lines ends here.
    ++changeCount;
    runs.resize((starts.size() + runLength - 1) / runLength);
    const int lastRun = qMin(runs.size(), (toLine + runLength - 1) / runLength);
    for (int run = fromLine / runLength; run < lastRun; ++run) {
        KeyBits bits;
        const int end = qMin(keys.size(), (run + 1) * runLength);
        for (int line = run * runLength; line < end; ++line)
            bits.add(keys.at(line));
        runs[run] = bits;
    }
}

void cifTextSnapshot::finish()
{
    // Every change moves the sentinel along to the new end, so it is only
    // put there anew after the rare change that does not. Putting a cursor
    // at a position asks the layout for the line there, and a QTextEdit's
    // layout lays the text out up to it, seconds for megabytes; a cursor
    // made at the start of a line does not ask, and a CIF mostly ends with
    // an empty line.
    const int end = bound->characterCount() - 1;
    if (sentinel.isNull() || sentinel.position() != end) {
        sentinel = QTextCursor(bound->lastBlock());
        if (sentinel.position() != end)
            sentinel.setPosition(end);
    }
    expectedCount = bound->characterCount();
    changedFrom = -1;
    unchangedTail = 0;
    rangeSeen = false;
    rangeTaken = false;
    whole = false;
    indexed = true;
}

void cifTextSnapshot::rangeChanged(int position, int added)
{
    if (whole || !bound)
        return;
    const int count = bound->characterCount();
    const int tail = qMax(0, count - (position + added));
    if (changedFrom == -1) {
        changedFrom = qMax(0, position);
        unchangedTail = tail;
    } else {
        changedFrom = qMax(0, qMin(changedFrom, position));
        unchangedTail = qMin(unchangedTail, tail);
    }
    expectedCount = count;
    rangeRevision = bound->revision();
    rangeSeen = true;
    rangeTaken = false;
}

void cifTextSnapshot::cursorMoved(const QTextCursor &cursor)
{
    if (whole || !bound || cursor != sentinel)
        return;
    // A cursor compares equal to any other at the same place, so a cursor
    // that did the edit and ends at the end of the text (an append) reports
    // the same move again after the sentinel's report has used the range.
    // With the length and the revision the range left, that is no change.
    const bool sameAsRange = bound->characterCount() == expectedCount && bound->revision() == rangeRevision;
    if (!sameAsRange || !(rangeSeen || rangeTaken))
        whole = true;
    rangeTaken = !whole;
    rangeSeen = false;
}
