/*
 * Lays the cells gathered for each block out in up to three arrangements, block by block, kind by
 * kind and side by side, and adds a hydrogen-bond table. The lambda finish cleans, converts and
 * wraps the rows of an arrangement and appends them to page. Whether page is still empty decides
 * the wrapper of a table and the number of the hydrogen-bond table. The block-by-block pass must
 * come first, because it finds out whether averaged cells occur and sets the footnote that the
 * other two arrangements repeat.
 */
#include "paper/cifzunageom.h"

#include "paper/geomcomparecells.h"

#include <QRegExp>

namespace
{

// Follows each kind of a block; the one left at the end of a table is stripped again in finish.
const QString spacerRow = QStringLiteral("<tr><td colspan=\"4\"> </td></tr>");
// Stands for one missing entry, which is a label cell and a value cell.
const QString filler = QStringLiteral("<td> </td><td> </td>");
const QString averageHeader = QStringLiteral("<tr><td> </td><td>Average</td><td>Minimum</td><td>Maximum</td></tr>");
// Closes the heading span and the table head division. The outer tablewrap division stays open
// until the caller has added the table.
const QString headingEnd = QStringLiteral("</span><!-- endheading3span --></div><!-- endtableheaddiv -->");

QString headingRow(const QString &heading)
{
    return "<tr><td colspan=\"4\">" + heading + "</td></tr>";
}

// The rows of one kind of one block: two entries a row, the first half of
// the list down the left (an odd list gains the filler for later tables),
// or in the averaged layout one entry a row.
QString kindRows(QStringList *cells, bool averaged)
{
    QString rows;
    if (averaged) {
        for (const QString &cell : qAsConst(*cells))
            rows += "<tr>" + cell + "</tr>";
        return rows;
    }
    // The filler goes into the caller's list and stays there, so a second pass over the same list
    // finds it even.
    if (cells->size() % 2 == 1)
        cells->append(filler);
    // Five entries become six with the filler, half is 3, and the rows pair entries 0 and 3, 1 and
    // 4, 2 and the filler.
    const int half = cells->size() / 2;
    for (int k = 0; k < half; ++k)
        rows += "<tr>" + cells->at(k) + cells->at(k + half) + "</tr>";
    return rows;
}

// QString::replace reads \1 in the replacement as the first capture, which finish uses to keep one
// row of a run.
void replaceAll(QString *text, const char *pattern, const QString &replacement)
{
    text->replace(QRegExp(QLatin1String(pattern)), replacement);
}

} // namespace

// Expects headings, hbonds and the four kinds to have one entry per block. The cells are not const
// because kindRows pads odd lists.
QString cifZunaGeom::geomCompareTables(GeomCompareCells *cells)
{
    const int blocks = cells->headings.size();
    int filledColumns = 0;
    for (int b = 0; b < blocks; ++b) {
        // A block with hydrogen bonds alone counts as filled too. Block headings are shown in the
        // first and last tables only when more than one block is filled.
        bool filled = !cells->hbonds.at(b).isEmpty();
        for (int k = 0; k < 4; ++k)
            filled = filled || !cells->kinds[k].at(b).isEmpty();
        filledColumns += filled ? 1 : 0;
    }
    int kindsPresent = 0;
    for (int k = 0; k < 4; ++k)
        kindsPresent += cells->largest[k] > 0 ? 1 : 0;

    QString heading = QStringLiteral("Table 2. Selected geometric parameters");
    // Without bonds and contacts only angles can be listed, hence degrees alone. If there is no
    // geometry at all the heading goes unused, since finish drops empty rows.
    if (cells->largest[0] == 0 && cells->largest[1] == 0)
        heading += QStringLiteral(" (&deg;)");
    else if (cells->largest[2] != 0 || cells->largest[3] != 0)
        heading += QStringLiteral(" (&Aring;, &deg;)");
    else
        heading += QStringLiteral(" (&Aring;)");

    QString page;
    QString footnote;
    // Each table is finished as soon as its rows stand; the first one on the
    // page keeps its head on the current page, and decides the footnote.
    auto finish = [&](const QString &rows, int variant, bool averagedCells) {
        // Nothing is added to page here, so the next table still gets the wrapper of a first one.
        if (rows.isEmpty())
            return;
        QString table = "<table>" + rows + "</table>";
        if (variant == 2 && averagedCells) {
            // Three empty marked cells shrink to one empty cell first; otherwise the joins below
            // would turn their markers into labels. Filled cells such as 1.5, 1.4 and 1.6 then
            // become the single cell "1.5 (av.),1.4 (min.),1.6 (max.)", which fits the two-cell
            // width of a column.
            replaceAll(&table, "<td[^>]*><!-- av --></td>", QStringLiteral("<td>"));
            replaceAll(&table, "<td[^>]*><!-- min --></td>", QString());
            replaceAll(&table, "<td[^>]*><!-- max --></td>", QStringLiteral("</td>"));
            replaceAll(&table, "<!-- av --></td><td[^>]*>", QStringLiteral(" (av.),"));
            replaceAll(&table, "<!-- min --></td><td[^>]*>", QStringLiteral(" (min.),"));
            table.replace(QLatin1String("<!-- max -->"), QLatin1String(" (max.)"));
        }
        // The closing table tag is part of the pattern, so just a blank row at the very end is
        // removed and the spacers between sections stay.
        const char *blankSpanRow = "<tr><td colspan=[^>]+>\\s*</td></tr></table>";
        const char *blankRow = "<tr>(<td>\\s*</td>)+</tr>";
        if (variant == 2) {
            // Rows made up of fillers go first. A row group without any entry of some kind then
            // has its separators side by side, and the next replacement reduces such a run to one.
            replaceAll(&table, blankRow, QString());
            replaceAll(&table, "(<tr><td[^>]*>\\s*</td></tr>)(<tr><td[^>]*>\\s*</td></tr>)+", QStringLiteral("\\1"));
            replaceAll(&table, blankSpanRow, QStringLiteral("</table>"));
        } else {
            replaceAll(&table, blankSpanRow, QStringLiteral("</table>"));
            replaceAll(&table, blankRow, QString());
        }
        bool ok = true;
        // The conversion runs before the footnote and the wrapper are added; compareFootnote
        // converts its own text.
        table = cifToHtmStr(table, QString(), &ok);
        if (variant == 0)
            footnote = compareFootnote(cells->geometryCodes);
        table += footnote;
        const QString wrapper = page.isEmpty()
                                    ? QStringLiteral("<div class=\"tablewrap\"><!-- nopagebreak --><div "
                                                     "class=\"tablehead\"><span class=\"heading3\">")
                                    : QStringLiteral("<div class=\"tablewrap\"><div class=\"tablehead\"><span "
                                                     "class=\"heading3\">");
        page += wrapper + heading + headingEnd + table + "</div>";
    };

    // Block by block.
    bool averagedCells = false;
    QString blockRows;
    for (int b = 0; b < blocks; ++b) {
        bool averaged = false;
        QString text;
        for (int k = 0; k < 4; ++k) {
            QStringList &list = cells->kinds[k][b];
            if (list.isEmpty())
                continue;
            // The marker is looked for in the first entry of a kind. Once it is found, the later
            // kinds of this block are laid out one entry a row too.
            if (!averaged && list.first().contains(QLatin1String("<!-- av -->"))) {
                averaged = true;
                averagedCells = true;
            }
            text += kindRows(&list, averaged) + spacerRow;
        }
        if (text.isEmpty())
            continue;
        if (averaged)
            text.prepend(averageHeader);
        // Prepended after the average header, so the block heading ends up above it.
        if (filledColumns > 1)
            text.prepend(headingRow(cells->headings.at(b)));
        blockRows += text;
    }
    finish(blockRows, 0, averagedCells);

    // Kind by kind.
    if (!averagedCells && kindsPresent >= 2 && filledColumns > 1) {
        // With one kind or one filled block this arrangement would repeat the rows of the first
        // table.
        QString rows;
        for (int k = 0; k < 4; ++k) {
            for (int b = 0; b < blocks; ++b) {
                QStringList &list = cells->kinds[k][b];
                if (!list.isEmpty())
                    rows += headingRow(cells->headings.at(b)) + kindRows(&list, false) + spacerRow;
            }
        }
        finish(rows, 1, averagedCells);
    }

    // Side by side, three blocks to a row group.
    if (filledColumns > 1 && cifFolder.isEmpty()) {
        // Holds the indexes of the blocks that have geometry; a block with hydrogen bonds alone
        // gets no column.
        QList<int> columns;
        for (int b = 0; b < blocks; ++b) {
            bool any = false;
            for (int k = 0; k < 4; ++k)
                any = any || !cells->kinds[k].at(b).isEmpty();
            if (any)
                columns << b;
        }
        // Rounds up: four columns give (4 + 2) / 3 = 2 groups.
        const int groups = (columns.size() + 2) / 3;
        QStringList heads;
        QStringList bodies;
        for (int g = 0; g < groups; ++g) {
            QString head = "<tr>";
            for (int c = g * 3; c < qMin(columns.size(), g * 3 + 3); ++c)
                head += "<td colspan=\"2\">" + cells->headings.at(columns.at(c)) + "</td>";
            heads << head + "</tr>";
            bodies << QString();
        }
        for (int k = 0; k < 4; ++k) {
            if (cells->largest[k] == 0)
                continue;
            for (int r = 0; r < cells->largest[k]; ++r) {
                QString line;
                for (int c = 0; c < columns.size(); ++c) {
                    // Lists shorter than the longest one of their kind are filled up, so the
                    // columns stay aligned.
                    line += cells->kinds[k].at(columns.at(c)).value(r, filler);
                    if (c % 3 == 2) {
                        bodies[c / 3] += "<tr>" + line + "</tr>";
                        line.clear();
                    }
                }
                // Takes the columns that do not make up a full group of three. With four columns,
                // c = 2 sends the first three to group 0 and the fourth is left for group 1.
                if (!line.isEmpty())
                    bodies[groups - 1] += "<tr>" + line + "</tr>";
            }
            for (int g = 0; g < groups; ++g) {
                // Two cells per column: with four columns the first group is 6 wide and the last 2
                // * (4 - 3) = 2.
                const int width = g < groups - 1 ? 6 : 2 * (columns.size() - 3 * g);
                bodies[g] += "<tr><td colspan=\"" + QString::number(width) + "\" ></td></tr>";
            }
        }
        QString rows;
        for (int g = 0; g < groups; ++g)
            rows += heads.at(g) + bodies.at(g);
        finish(rows, 2, averagedCells);
    }

    // Hydrogen bonds, one section per block.
    QString header;
    bool headersDiffer = false;
    QString hbondRows;
    for (int b = 0; b < blocks; ++b) {
        const QStringList &list = cells->hbonds.at(b);
        for (int k = 0; k < list.size(); ++k) {
            // Entry 0 of a block's list holds its column heads and the others its data rows. The
            // first head found serves the whole table.
            if (header.isEmpty())
                header = list.at(k);
            if (k > 0) {
                hbondRows += "<tr>" + list.at(k) + "</tr>";
                continue;
            }
            headersDiffer = headersDiffer || list.at(0) != header;
            if (filledColumns > 1) {
                // Cells inside HTML comments are not shown, so each comment opener takes one off
                // the width: five closing tags and two openers give 3.
                const int span = list.at(0).count(QLatin1String("</td>")) - list.at(0).count(QLatin1String("<!-- "));
                hbondRows +=
                    "<tr><td colspan=\"" + QString::number(span) + "\" >" + cells->headings.at(b) + "</td></tr>";
            }
        }
    }
    if (!hbondRows.isEmpty()) {
        QString table = "<tr>" + header + "</tr>" + hbondRows;
        // Blocks that fill different columns show them all.
        if (headersDiffer) {
            // Dropping the comment marks brings the hidden cells into view in heads and rows
            // alike, and the block headings are widened to match.
            table.remove(QLatin1String("<!-- "));
            table.remove(QLatin1String(" -->"));
            replaceAll(&table, "colspan=\"\\d+\"", QStringLiteral("colspan=\"5\""));
        }
        bool ok = true;
        table = cifToHtmStr("<table>" + table + "</table>", QString(), &ok) + compareFootnote(cells->hbondCodes);
        // The geometry tables share number 2, so this table is number 3 after them and takes 2
        // when it stands alone.
        const QString number = page.isEmpty() ? QStringLiteral("2") : QStringLiteral("3");
        const QString wrapper = page.isEmpty() ? QStringLiteral("<div class=\"tablewrap\"><!-- nopagebreak -->")
                                               : QStringLiteral("<div class=\"tablewrap\">");
        page += wrapper + "<div class=\"tablehead\"><span class=\"heading3\">Table " + number +
                ". Selected hydrogen-bond parameters" + headingEnd + table + "</div>";
    }
    return page;
}

// Numbers the codes by their place in the list, starting at 1, so the list must keep the order in
// which the cells refer to it. Without codes the result is an empty string, not an empty
// paragraph.
QString cifZunaGeom::compareFootnote(const QStringList &codes)
{
    QString text;
    for (int i = 0; i < codes.size(); ++i) {
        bool ok = true;
        text += " (" + intToRomNum(i + 1) + ") " + cifToHtmStr(footnoteOperation(codes.at(i)), QString(), &ok);
        if (i < codes.size() - 1)
            text += ";";
    }
    return text.isEmpty() ? text : "<p class=\"tablefootnotep\">Symmetry code(s): " + text + ".</p>";
}
