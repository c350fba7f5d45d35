#include "reader/zciflinemap.h"

#include <algorithm>

void zCifLineMap::mark(int textLine, int fileLine)
{
    // A mark that the one before already implies adds nothing: most files
    // need a mark only where a value was set aside or removed.
    if (!marks.isEmpty()) {
        const Mark &last = marks.constLast();
        if (textLine - last.textLine == fileLine - last.fileLine)
            return;
        if (textLine == last.textLine) {
            marks.last().fileLine = fileLine;
            return;
        }
    }
    marks.append(Mark{textLine, fileLine});
}

void zCifLineMap::close(int fileLine)
{
    lastFileLine = fileLine;
}

int zCifLineMap::fileLine(int textLine) const
{
    if (textLine < 0 || marks.isEmpty() || textLine < marks.constFirst().textLine)
        return textLine;
    // The last mark at or before the line.
    const auto after = std::upper_bound(marks.cbegin(), marks.cend(), textLine,
                                        [](int line, const Mark &mark) { return line < mark.textLine; });
    const Mark &at = *(after - 1);
    int line = at.fileLine + (textLine - at.textLine);
    if (after != marks.cend())
        line = std::min(line, after->fileLine);
    return lastFileLine >= 0 ? std::min(line, lastFileLine) : line;
}

int zCifLineMap::textLine(int fileLine) const
{
    if (fileLine < 0 || marks.isEmpty() || fileLine < marks.constFirst().fileLine)
        return fileLine;
    // The last mark at or before the line; the lines up to the next mark are
    // the marked element's.
    const auto after = std::upper_bound(marks.cbegin(), marks.cend(), fileLine,
                                        [](int line, const Mark &mark) { return line < mark.fileLine; });
    const Mark &at = *(after - 1);
    const int line = at.textLine + (fileLine - at.fileLine);
    return after != marks.cend() ? std::max(at.textLine, std::min(line, after->textLine - 1)) : line;
}
