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
// The pieces of the copy are cut at the first line end after this many
// characters; a piece an edit leaves at less than a quarter of it joins its
// neighbour.
const int pieceSize = 8192;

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
    indexWholeText(plainText);
}

QString cifTextSnapshot::text() const
{
    QString whole;
    whole.reserve(size);
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            whole += lineSeparator;
        whole += pieces.at(i).text;
    }
    return whole;
}

int cifTextSnapshot::pieceOfLine(int line) const
{
    // A walk goes on in the piece of its last line, or the next one.
    for (int piece = lastPiece; piece <= lastPiece + 1 && piece < pieces.size(); ++piece) {
        if (line >= pieceLines.at(piece) && line < pieceLines.at(piece) + pieces.at(piece).starts.size())
            return lastPiece = piece;
    }
    lastPiece = int(std::upper_bound(pieceLines.cbegin(), pieceLines.cend(), line) - pieceLines.cbegin()) - 1;
    return lastPiece = qMax(0, lastPiece);
}

int cifTextSnapshot::pieceOfPosition(int position) const
{
    // A piece holds its characters and the separator after them.
    for (int piece = lastPiece; piece <= lastPiece + 1 && piece < pieces.size(); ++piece) {
        if (position >= pieceStarts.at(piece) && position <= pieceStarts.at(piece) + pieces.at(piece).text.size())
            return lastPiece = piece;
    }
    lastPiece = int(std::upper_bound(pieceStarts.cbegin(), pieceStarts.cend(), position) - pieceStarts.cbegin()) - 1;
    return lastPiece = qMax(0, lastPiece);
}

int cifTextSnapshot::lineStart(int line) const
{
    const int piece = pieceOfLine(line);
    return pieceStarts.at(piece) + pieces.at(piece).starts.at(line - pieceLines.at(piece));
}

int cifTextSnapshot::lineEnd(int line) const
{
    const int piece = pieceOfLine(line);
    const Piece &in = pieces.at(piece);
    const int local = line - pieceLines.at(piece);
    return pieceStarts.at(piece) + (local + 1 < in.starts.size() ? in.starts.at(local + 1) - 1 : in.text.size());
}

QStringRef cifTextSnapshot::lineText(int line) const
{
    const int piece = pieceOfLine(line);
    const Piece &in = pieces.at(piece);
    const int local = line - pieceLines.at(piece);
    const int start = in.starts.at(local);
    const int end = local + 1 < in.starts.size() ? in.starts.at(local + 1) - 1 : in.text.size();
    return QStringRef(&in.text, start, end - start);
}

int cifTextSnapshot::find(const QString &needle, int from, int to, Qt::CaseSensitivity sensitivity) const
{
    // A needle that holds no separator lies within one line, and so within
    // one piece; any other, and a search from the end, takes the whole text.
    if (needle.isEmpty() || from < 0 || needle.contains(lineSeparator)) {
        const QString whole = text();
        const QStringRef within(&whole, 0, to < 0 ? whole.size() : qBound(0, to, whole.size()));
        return sensitivity == Qt::CaseSensitive ? within.indexOf(needle, from)
                                                : cifText::findNoCase(whole, needle, from, within.size());
    }
    if (to < 0 || to > size)
        to = size;
    if (from > size)
        return -1;
    for (int piece = pieceOfPosition(from); piece < pieces.size() && pieceStarts.at(piece) < to; ++piece) {
        const QString &text = pieces.at(piece).text;
        const int base = pieceStarts.at(piece);
        const int localTo = qMin(text.size(), to - base);
        const int localFrom = qMax(0, from - base);
        if (localFrom > localTo)
            continue;
        const int at = sensitivity == Qt::CaseSensitive ? QStringRef(&text, 0, localTo).indexOf(needle, localFrom)
                                                        : cifText::findNoCase(text, needle, localFrom, localTo);
        if (at >= 0)
            return base + at;
    }
    return -1;
}

int cifTextSnapshot::lineOf(int position) const
{
    if (position < 0 || position > size)
        return 0;
    if (pieces.isEmpty())
        return -1;
    const int piece = pieceOfPosition(position);
    const QVector<int> &starts = pieces.at(piece).starts;
    const int local = position - pieceStarts.at(piece);
    return pieceLines.at(piece) + int(std::upper_bound(starts.cbegin(), starts.cend(), local) - starts.cbegin()) - 1;
}

int cifTextSnapshot::nextLineWith(int line, const QString &firstChars) const
{
    KeyBits wanted;
    for (const QChar c : firstChars)
        wanted.add(c);
    const int last = lines - 1;
    while (line < last) {
        const int piece = pieceOfLine(line);
        const Piece &in = pieces.at(piece);
        const int first = pieceLines.at(piece);
        const int end = qMin(in.starts.size(), last - first);
        // Lines are never negative, so a run starts where the low bits are 0.
        const QChar *key = in.keys.constData();
        const KeyBits *run = in.runs.constData();
        for (int local = line - first; local < end;) {
            if ((local & (runLength - 1)) == 0 && !run[local / runLength].meets(wanted)) {
                local += runLength;
                continue;
            }
            if (wanted.holds(key[local]) || (key[local].unicode() >= 128 && firstChars.contains(key[local])))
                return first + local;
            ++local;
        }
        line = first + in.starts.size();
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
    pieces.clear();
    pieceStarts.clear();
    pieceLines.clear();
    size = 0;
    lines = 0;
    lastPiece = 0;
}

void cifTextSnapshot::rebuild()
{
    // A change that came without its range mostly leaves most of the text
    // as it was: only the lines between the common start and end of the
    // old and the new text are counted anew.
    const QString fresh = bound->toRawText();
    if (respliceFrom(fresh)) {
        finish();
        return;
    }
    indexWholeText(fresh);
}

void cifTextSnapshot::indexWholeText(const QString &whole)
{
    pieces.clear();
    setPieces(0, 0, whole);
    // Every change of the lines moves the count on.
    ++changeCount;
    finish();
}

void cifTextSnapshot::setPieces(int first, int last, const QString &text)
{
    QVector<Piece> made;
    for (int start = 0;;) {
        const int cut = text.size() - start > pieceSize ? text.indexOf(lineSeparator, start + pieceSize) : -1;
        Piece piece;
        piece.text = cut == -1 ? text.mid(start) : text.mid(start, cut - start);
        indexLines(piece.text, 0, piece.text.size(), &piece.starts, &piece.keys);
        piece.runs.resize((piece.starts.size() + runLength - 1) / runLength);
        for (int line = 0; line < piece.keys.size(); ++line)
            piece.runs[line / runLength].add(piece.keys.at(line));
        made.append(piece);
        if (cut == -1)
            break;
        start = cut + 1;
    }
    const int kept = qMin(made.size(), last - first);
    for (int i = 0; i < kept; ++i)
        pieces[first + i] = made.at(i);
    if (kept < last - first)
        pieces.remove(first + kept, last - first - kept);
    for (int i = kept; i < made.size(); ++i)
        pieces.insert(first + i, made.at(i));
    pieceStarts.resize(pieces.size());
    pieceLines.resize(pieces.size());
    placePieces(first);
}

void cifTextSnapshot::placePieces(int first)
{
    for (int i = qMax(0, first); i < pieces.size(); ++i) {
        pieceStarts[i] = i == 0 ? 0 : pieceStarts.at(i - 1) + pieces.at(i - 1).text.size() + 1;
        pieceLines[i] = i == 0 ? 0 : pieceLines.at(i - 1) + pieces.at(i - 1).starts.size();
    }
    size = pieces.isEmpty() ? 0 : pieceStarts.last() + pieces.last().text.size();
    lines = pieces.isEmpty() ? 0 : pieceLines.last() + pieces.last().starts.size();
    lastPiece = 0;
}

int cifTextSnapshot::commonStart(const QString &other) const
{
    int same = 0;
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            if (same >= other.size() || other.at(same) != lineSeparator)
                return same;
            ++same;
        }
        const QString &text = pieces.at(i).text;
        const int inPiece = commonPrefix(text.constData(), other.constData() + same, qMin(text.size(), other.size() - same));
        same += inPiece;
        if (inPiece < text.size())
            return same;
    }
    return same;
}

int cifTextSnapshot::commonEnd(const QString &other, int n) const
{
    int same = 0;
    for (int i = pieces.size() - 1; i >= 0 && same < n; --i) {
        const QString &text = pieces.at(i).text;
        const int inPiece = commonSuffix(text.constData() + text.size(), other.constData() + other.size() - same,
                                         qMin(text.size(), n - same));
        same += inPiece;
        if (inPiece < text.size() || i == 0 || same >= n || other.at(other.size() - 1 - same) != lineSeparator)
            return same;
        ++same;
    }
    return same;
}

bool cifTextSnapshot::splice()
{
    const int count = bound->characterCount();
    const int oldSize = size;
    const int newSize = count - 1; // the raw text leaves out the final separator
    const int from = qMin(changedFrom, qMin(oldSize, newSize));
    const int tail = qMin(qMax(0, unchangedTail - 1), qMin(oldSize, newSize) - from);
    const int delta = newSize - oldSize;

    // Lines first to last - 1 are read again: from the line that holds the
    // first change up to the first line whose separator before it lies in
    // the unchanged tail.
    const int first = lineOf(from);
    const int last = lineOf(oldSize - tail) + 1;
    const int regionStart = lineStart(first);
    const int oldRegionEnd = last < lines ? lineStart(last) - 1 : oldSize;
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
    replaceLines(first, last, region, delta);
    if (lines != bound->blockCount() || size != newSize)
        return false;
    finish();
    return true;
}

bool cifTextSnapshot::respliceFrom(const QString &fresh)
{
    if (!indexed || pieces.isEmpty())
        return false;
    const int oldSize = size;
    const int newSize = fresh.size();
    const int from = commonStart(fresh);
    const int tail = commonEnd(fresh, qMin(oldSize, newSize) - from);
    // As in splice(): the lines from the one that holds the first change up
    // to the first whose separator before it lies in the unchanged tail.
    const int first = lineOf(from);
    const int last = lineOf(oldSize - tail) + 1;
    const int regionStart = lineStart(first);
    const int oldRegionEnd = last < lines ? lineStart(last) - 1 : oldSize;
    const int delta = newSize - oldSize;
    indexed = false;
    replaceLines(first, last, fresh.mid(regionStart, oldRegionEnd + delta - regionStart), delta);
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

void cifTextSnapshot::replaceLines(int first, int last, const QString &region, int delta)
{
    KeyBits touched;
    for (int line = first; line < last && line < lines; ++line) {
        const int piece = pieceOfLine(line);
        touched.add(pieces.at(piece).keys.at(line - pieceLines.at(piece)));
    }
    spliceFrom = lineStart(first);
    QVector<int> regionStarts;
    QVector<QChar> regionKeys;
    indexLines(region, 0, region.size(), &regionStarts, &regionKeys);
    for (const QChar key : qAsConst(regionKeys))
        touched.add(key);

    // The text of the pieces that hold the lines, with the lines replaced:
    // the lines before them in the first piece, the region, and the
    // separator and lines after them in the last.
    int from = pieceOfLine(first);
    int to = pieceOfLine(last - 1) + 1;
    const Piece &opening = pieces.at(from);
    const Piece &closing = pieces.at(to - 1);
    const int before = opening.starts.at(first - pieceLines.at(from));
    const int lastLocal = last - 1 - pieceLines.at(to - 1);
    const int after = lastLocal + 1 < closing.starts.size() ? closing.starts.at(lastLocal + 1) - 1 : closing.text.size();
    QString text;
    text.reserve(before + region.size() + closing.text.size() - after);
    text += QStringRef(&opening.text, 0, before);
    text += region;
    text += QStringRef(&closing.text, after, closing.text.size() - after);
    if (text.size() < pieceSize / 4) {
        if (to < pieces.size()) {
            text += lineSeparator;
            text += pieces.at(to++).text;
        } else if (from > 0) {
            text.prepend(pieces.at(--from).text + lineSeparator);
        }
    }
    setPieces(from, to, text);

    // Every change of the lines moves the count on.
    ++changeCount;
    lastSplice = changeCount;
    spliceDelta = delta;
    spliceKeys = touched;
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
