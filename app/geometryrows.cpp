/*
 * Keeps the rows read for each block between edits and tells whether they still match the
 * document. contentsChange gathers edits into one span, heldFor judges the rows by comparing that
 * span with a single line, and settled, which reset also calls, starts a new span and line count.
 * A loop stores its lines as one run of bytes with start offsets, over which rewritten lines take
 * precedence. plainValues decides whether a line can be split at blanks alone.
 */
#include "app/geometryrows.h"

#include <QTextBlock>
#include <QTextDocument>

geometryRows::geometryRows(QObject *parent) : QObject(parent)
{
}

void geometryRows::follow(QTextDocument *document)
{
    if (followed)
        disconnect(followed, nullptr, this, nullptr);
    followed = document;
    forget();
    if (document)
        connect(document, &QTextDocument::contentsChange, this, &geometryRows::contentsChange);
}

// settled runs before the entry is replaced, because it uses up the change span that shows whether
// the other blocks' rows need checking. The reference points into blocks and ends when this block
// is dropped or forget is called.
geometryRows::held &geometryRows::reset(const QString &block, const QString &mode)
{
    settled(block, false);
    held &rows = blocks[block];
    rows = held();
    rows.mode = mode;
    return rows;
}

void geometryRows::forget()
{
    blocks.clear();
}

void geometryRows::drop(const QString &block)
{
    blocks.remove(block);
}

bool geometryRows::holds(const QString &block) const
{
    return blocks.contains(block);
}

void geometryRows::settled(const QString &block, bool clean)
{
    // The other blocks' rows were true when the pane last settled; past a
    // change elsewhere they are checked again before they serve.
    const bool elsewhere = !clean && (changedFrom >= 0 || (followed && followed->blockCount() != lineCount));
    for (auto each = blocks.begin(); each != blocks.end(); ++each) {
        if (each.key() == block)
            each->checked = true;
        else if (elsewhere)
            each->checked = false;
    }
    // Later changes are measured from this state; -1 means none since.
    lineCount = followed ? followed->blockCount() : 0;
    changedFrom = changedTo = -1;
}

// A span of 10 to 15 followed by a change at 12 that removes 1 character and adds 3 becomes 10 to
// 17. A removal reaching past the old end puts the end after the added text instead.
void geometryRows::contentsChange(int position, int removed, int added)
{
    if (blocks.isEmpty())
        return;
    if (changedFrom < 0) {
        changedFrom = position;
        changedTo = position + added;
        return;
    }
    // The span, in the text as it is now, that holds every change so far.
    if (changedTo > position)
        changedTo = changedTo >= position + removed ? changedTo + added - removed : position + added;
    changedFrom = qMin(changedFrom, position);
    changedTo = qMax(changedTo, position + added);
}

// On null, *clean is left untouched. Otherwise the rows are clean only if every change lies within
// line: length() counts the separator, so a line at 100 with 20 characters lets the span end at
// 120 at most.
geometryRows::held *geometryRows::heldFor(const QString &block, const QString &mode, const QTextBlock &line,
                                          bool *clean)
{
    const auto found = blocks.find(block);
    if (found == blocks.end() || found->mode != mode || !followed || line.document() != followed)
        return nullptr;
    *clean = found->checked && followed->blockCount() == lineCount &&
             (changedFrom < 0 || (changedFrom >= line.position() && changedTo < line.position() + line.length()));
    return &found.value();
}

// Each entry of fieldValue is an index into values, which must be long enough for the largest; a
// negative one yields an empty string.
QStringList geometryRows::loop::row(const QStringList &values) const
{
    QStringList fields;
    for (const int value : fieldValue)
        fields << (value < 0 ? QString() : values.at(value));
    return fields;
}

QString geometryRows::loop::line(int index) const
{
    const auto edited = rewritten.constFind(index);
    if (edited != rewritten.constEnd())
        return *edited;
    const int start = lineStarts.at(index);
    return QString::fromLatin1(lineText.constData() + start, lineStarts.at(index + 1) - start);
}

bool geometryRows::loop::lineIs(int index, const QStringRef &text) const
{
    const auto edited = rewritten.constFind(index);
    if (edited != rewritten.constEnd())
        return text == *edited;
    const int start = lineStarts.at(index);
    return text == QLatin1String(lineText.constData() + start, lineStarts.at(index + 1) - start);
}

void geometryRows::loop::appendLine(const QStringRef &text)
{
    // Only lines of plain values are kept, each character ASCII: copied a
    // character to a byte, without a string made for each line.
    if (lineStarts.isEmpty())
        lineStarts.append(0);
    const int at = lineText.size();
    lineText.resize(at + text.size());
    // Taken after the resize, which may move the bytes.
    char *out = lineText.data() + at;
    for (const QChar c : text)
        *out++ = char(c.unicode());
    lineStarts.append(lineText.size());
}

bool geometryRows::plainValues(const QString &line, QStringList *values)
{
    QVector<QStringRef> parts;
    const bool plain = plainValues(QStringRef(&line), &parts);
    values->clear();
    for (const QStringRef &part : qAsConst(parts))
        values->append(part.toString());
    return plain;
}

// A blank line gives false. The parts point into the string behind line and must not outlive it;
// after false, values may still hold those read before the refused word.
bool geometryRows::plainValues(const QStringRef &line, QVector<QStringRef> *values)
{
    values->clear();
    const QChar *const text = line.unicode();
    const int size = line.size();
    int at = 0;
    while (at < size) {
        if (text[at] == QLatin1Char(' ') || text[at] == QLatin1Char('\t')) {
            ++at;
            continue;
        }
        const int start = at;
        while (at < size && text[at] != QLatin1Char(' ') && text[at] != QLatin1Char('\t')) {
            // Letters, digits and the few signs numbers, labels and codes
            // are written with; anything else may be CIF syntax or markup.
            const ushort c = text[at].unicode();
            const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                               c == '.' || c == '(' || c == ')' || c == '+' || c == '-' || c == '?' || c == '*' ||
                               ((c == '_' || c == '\'') && at > start);
            if (!plain)
                return false;
            ++at;
        }
        const QStringRef value = line.mid(start, at - start);
        // A reserved word ends the loop. Each begins with one of these
        // letters, and a plain value holds ASCII characters alone.
        const ushort first = text[start].unicode() | 0x20;
        if (first == 'd' || first == 'l' || first == 's' || first == 'g') {
            // Compared as a prefix, since a block's name follows "data_" in the same word: "D1"
            // passes, "DATA_x" does not.
            for (const char *word : {"data_", "loop_", "save_", "global_", "stop_"}) {
                if (value.startsWith(QLatin1String(word), Qt::CaseInsensitive))
                    return false;
            }
        }
        values->append(value);
    }
    return !values->isEmpty();
}
