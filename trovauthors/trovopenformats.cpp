/*
 * Counts the open tags of each format and keeps a stack of the counts set aside at each cell's
 * start. take() updates both, and endCell() brings the outer counts back.
 */
#include "trovauthors/trovopenformats.h"

#include <algorithm>
#include <iterator>

namespace
{

const char *const formats[] = {"i", "b", "u", "sub", "sup"};

int formatOf(const QString &name)
{
    const auto found = std::find_if(std::begin(formats), std::end(formats),
                                    [&name](const char *format) { return name == QLatin1String(format); });
    return found == std::end(formats) ? -1 : int(found - std::begin(formats));
}

} // namespace

bool trovOpenFormats::take(const QString &name, bool start)
{
    const int format = formatOf(name);
    // For "i" start, start, end, end, end the count goes 1, 2, 1, 0, and the last end tag gives
    // false.
    if (format >= 0) {
        if (start) {
            ++open[format];
            return true;
        }
        if (open[format] == 0)
            return false;
        --open[format];
        return true;
    }
    if (name == QLatin1String("td") || name == QLatin1String("th")) {
        // A browser reads no cell outside a table. A cell's start ends the
        // cell before it.
        if (tables == 0)
            return true;
        endCell();
        if (start) {
            cells.append({tables, open});
            open.fill(0);
        }
    } else if (name == QLatin1String("tr") || name == QLatin1String("tbody") || name == QLatin1String("thead") ||
               name == QLatin1String("tfoot")) {
        endCell();
    } else if (name == QLatin1String("table")) {
        if (start) {
            ++tables;
        } else if (tables > 0) {
            // The cell ends before the count drops: endCell() compares the cell's table with
            // tables, and after the decrement the outer counts would not come back.
            endCell();
            --tables;
        }
    }
    return true;
}

void trovOpenFormats::endCell()
{
    // A row tag in a nested table (tables 2) leaves the outer cell (table 1) open.
    if (cells.isEmpty() || cells.last().table != tables)
        return;
    open = cells.last().outside;
    cells.removeLast();
}
