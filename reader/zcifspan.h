#ifndef KESTROW_READER_ZCIFSPAN_H
#define KESTROW_READER_ZCIFSPAN_H

#include "reader/zcifdata.h"
#include "reader/zcifitemreplacement.h"

#include <QMap>
#include <QString>

// The spans of single items in the reader's whole text, and how the steps
// of the replacement pass propose a new text for one. Every proposal
// refers to the text as read; the pass applies them all at the end.
namespace ZCifSpan {

inline bool valid(const zCifData &item)
{
    return item.startOffset >= 0 && item.startOffset < item.endOffset;
}

inline QString textOf(const QString &text, const zCifData &item)
{
    return text.mid(item.startOffset, item.endOffset - item.startOffset);
}

// A span is replaced only when it still begins with the data name the step
// means, so that a position that went wrong never overwrites another item.
inline bool beginsWith(const QString &span, const QString &lowerName)
{
    return span.trimmed().toLower().startsWith(lowerName);
}

// How a proposal keeps the whole text's count of lines: it is padded to as
// many line ends as the span had; one that adds lines counts them.
enum class Commit { Full, PadOnly };

// Proposes newText for the item's span under name (lower case), when the
// span still begins with lowerSpanName. firstLine is lowered only while it
// is above 0, so that a pass starting it at 0 moves every later report.
inline bool propose(QMap<int, zCifItemReplacement> *proposals, const QString &text, const zCifData &item,
                    const QString &name, const QString &lowerSpanName, QString newText, Commit form,
                    int *addedLines, int *firstLine)
{
    if (!valid(item))
        return false;
    const QString span = textOf(text, item);
    if (!beginsWith(span, lowerSpanName))
        return false;
    const int had = span.count(QLatin1Char('\n'));
    if (form == Commit::PadOnly) {
        newText += QString(had, QLatin1Char('\n'));
    } else {
        const int has = newText.count(QLatin1Char('\n'));
        if (has < had)
            newText += QString(had - has, QLatin1Char('\n'));
        if (has > had) {
            *addedLines += has - had;
            if (*firstLine > 0)
                *firstLine = item.looped ? -1 : qMin(*firstLine, item.lineOrLoop);
        }
    }
    const int line = item.looped ? -1 : item.lineOrLoop;
    proposals->insert(item.startOffset,
                      zCifItemReplacement{name, line, item.startOffset, item.endOffset - item.startOffset, newText});
    return true;
}

} // namespace ZCifSpan

#endif
