// The index of the data-block headings that the block lookups start from.
#include "core/cifcore.h"

#include "core/cifheadingindex.h"
#include "core/ciftextlines.h"
#include "core/ciftextsnapshot.h"

namespace
{

// The trimmed line up to its first blank or tab: the word a heading looked
// for must be, in any case.
QStringRef headingWord(const QStringRef &trimmed)
{
    for (int k = 0; k < trimmed.size(); ++k) {
        if (trimmed.at(k) == QLatin1Char(' ') || trimmed.at(k) == QLatin1Char('\t'))
            return trimmed.left(k);
    }
    return trimmed;
}

} // namespace

const cifHeadingIndex *cifCore::headingIndex()
{
    const cifTextSnapshot *snapshot = textSnapshot->update(cifDocument);
    if (!snapshot)
        return nullptr;
    if (headingLines->changes == snapshot->changes())
        return headingLines.get();
    // An edit away from every heading and ";" line (a value typed, an item
    // written into each block in turn) only moves the headings after it,
    // unless a heading stands in a text field: whether it does depends on
    // the lines around the field too.
    int from = 0;
    int delta = 0;
    if (headingLines->changes >= 0 && !headingLines->anyInField &&
        snapshot->onlyChangeSince(headingLines->changes, QStringLiteral(";d"), &from, &delta)) {
        headingLines->moveAfter(from, delta);
        headingLines->changes = snapshot->changes();
        return headingLines.get();
    }
    cifHeadingIndex index;
    // The ";" toggle as a walk from the first line has it at each heading:
    // a heading taken ends such a walk, so none of them sets it back.
    walkHeadings(textLines(), [this, &index](const QStringRef &trimmed, int position, int fieldStart) {
        const QString word = cifText::firstWord(trimmed).toString();
        index.anyInField = index.anyInField || fieldStart != -1;
        const bool inField = fieldStart != -1 && checkDatanameInTextfield(word, position, fieldStart);
        const int at = index.headings.size();
        index.headings.append({position, inField});
        index.byName[word.mid(5)].append(at);
        index.byWord[headingWord(trimmed).toString().toCaseFolded()].append(at);
        return false;
    });
    index.changes = snapshot->changes();
    *headingLines = std::move(index);
    return headingLines.get();
}

int cifCore::walkHeadings(cifTextLines lines, const std::function<bool(const QStringRef &, int, int)> &taken)
{
    int fieldStart = -1;
    for (; !lines.atEnd(); lines.nextWith(QStringLiteral(";d"))) {
        const QStringRef raw = lines.text();
        if (raw.startsWith(QLatin1Char(';')))
            fieldStart = fieldStart == -1 ? lines.position() : -1;
        if (cifText::lineKey(raw) != QLatin1Char('d'))
            continue;
        const QStringRef trimmed = raw.trimmed();
        if (cifText::isHeading(trimmed) && taken(trimmed, lines.position(), fieldStart))
            return lines.position();
    }
    return -1;
}
