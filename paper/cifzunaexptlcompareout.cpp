/*
 * Turns the collected heads, bodies, headnotes and footnotes of a comparison build into the final
 * text: HTML for modes 0, 1 and 2, article markup for mode 3. compareFinish does this in one pass,
 * and on the way rewrites the option loops in the CIF and builds the marker comments that list the
 * available choices. Footnote marks are themselves comments, so symbols are inserted before
 * comments are stripped. In article markup this happens separately for tables and notes, in HTML
 * once over the whole result.
 */
#include "paper/cifzunaexptl.h"

#include "common/cifstringf.h"
#include "common/textescape.h"
#include "convert/writtentext.h"
#include "paper/comparebuild.h"

#include <QHash>
#include <QRegExp>
#include <QTextCursor>

namespace
{

// Makes the match stop at the first possible end. A greedy comment pattern would run from the
// start of the first comment to the end of the last and remove the text between them.
QRegExp minimalPattern(const QString &pattern)
{
    QRegExp expression(pattern);
    expression.setMinimal(true);
    return expression;
}

const QString commentPattern = QStringLiteral("<\\!\\-\\-.*\\-\\->");

} // namespace

QString cifZunaExptl::compareToMarkup(const QString &text)
{
    // The comparison table does not look at the pairing of the markers.
    bool paired = true;
    return ciftosgmlTableRows(text, &paired, true);
}

// Wraps every footnote in its own element. Blank pieces, such as the one before a leading marker,
// are skipped.
QString cifZunaExptl::markupFootnotes(const QString &footnotes)
{
    // Each note is preview HTML of its own: converted on its own, no tag or
    // marker of one can end it or open the next.
    const QString marker = QStringLiteral("<!-- fnid -->");
    QString markup;
    for (const QString &part : footnotes.split(marker)) {
        if (part.trimmed().isEmpty())
            continue;
        // The split took the marker away; it is put back so that insertFootnoteSymbols can find
        // it. The comments are removed only after that.
        QString note = marker + part;
        insertFootnoteSymbols(&note, SgmlFootnotes);
        note.remove(minimalPattern(commentPattern));
        note.remove(QStringLiteral("<br />"));
        note.remove(QStringLiteral("<br>"));
        markup += QStringLiteral("<tfn> ") + htmtosgml(note, false).simplified() + QStringLiteral(" </tfn>");
    }
    return markup;
}

QString cifZunaExptl::compareComputingText(const QStringList &blocks)
{
    return getComputerProgs(0, 2, blocks, nullptr);
}

// Relies on all sections having been written, since the headnotes, footnotes and available
// optional rows are complete only then. The steps build separate pieces, and the wrapper of the
// mode joins them near the end.
QString cifZunaExptl::compareFinish(CompareBuild *build)
{
    const int mode = build->mode;
    // Based on the structures in the document, not on the columns shown: with two structures and
    // one chosen, the head stays and tells which one it is.
    const bool single = build->structuresInDocument == 1;
    const QString progMap = appDir + QStringLiteral("py/prog.map");
    QString result;
    bool ok = true;

    // 1. The tables.
    for (int t = 0; t < build->tableCount(); ++t) {
        if (mode != 3) {
            // The head is closed as a table of its own and the body opens another. For modes 0 and
            // 2 the seam is removed at the end, which makes them one table. Mode 2 leaves out the
            // head for a single structure.
            QString text = mode == 2 && single ? QString() : build->heads.at(t) + QStringLiteral("</table>");
            text += build->bodies.at(t);
            text = findreplace(text, QStringLiteral("DUMMY"), QStringLiteral("--"));
            // The block names of the heads stay as written through both steps.
            const writtenText::aside written(&text);
            // Works from the inside out: CIF codes become HTML, then program names are formatted,
            // and only then do the names set aside return, so neither step can change them.
            text = written.back(formatComProgs(ciftohtmEnts(text, appDir, &ok), progMap), writtenAsPreview);
            if (t > 0)
                result += QStringLiteral("<br><br>");
            result += QStringLiteral("<div class=\"tabledatadiv\">") + text + QStringLiteral("</table></div>");
            continue;
        }
        QString head = build->heads.at(t) + QStringLiteral("</thead>");
        // Counts the cells of the head, label cell included, and must do so before the head is
        // cleared for a single structure, as the column specifications still need the number.
        const int columns = head.count(QStringLiteral("</entry>"));
        QString specs;
        for (int i = 1; i <= columns; ++i) {
            specs += QStringLiteral("<colspec colnum=\"") + QString::number(i) + QStringLiteral("\" colname=\"col") +
                     QString::number(i) + QStringLiteral("\" align=\"left\">");
        }
        if (single)
            head.clear();
        QString text = findreplace(head + build->bodies.at(t), QStringLiteral("DUMMY"), QStringLiteral("--"));
        // Comes before the comments are stripped, because the places for the symbols are marked by
        // comments.
        if (!build->footnotes.isEmpty())
            insertFootnoteSymbols(&text, SgmlFootnotes);
        text.remove(minimalPattern(commentPattern));
        text = compareToMarkup(formatComProgs(text, progMap));
        text.remove(QStringLiteral("<?print show &softreturn;>"));
        // Puts a fixed thin space between a number and the bracketed figure after it, as in 0.71
        // (2). Done after the conversion, so that the entity is not itself converted.
        text.replace(QRegExp(QStringLiteral("([\\d\\.]*\\d)\\s(\\(\\d+\\))")), QStringLiteral("\\1&emsp14;\\2"));
        text += QStringLiteral("</tbody>");
        // More columns get a smaller width: up to four columns use 4, five use 3.5 and six or more
        // use 2.7.
        const QString width = columns < 5 ? QStringLiteral("4") : columns == 5 ? QStringLiteral("3.5")
                                                                               : QStringLiteral("2.7");
        result += QStringLiteral("<?print show \"^colmaxwval") + width + QStringLiteral("cm><tgroup cols=\"") +
                  QString::number(columns) + QStringLiteral("\" colsep=\"0\" rowsep=\"0\" align=\"left\">") + specs +
                  text + QStringLiteral("</tgroup>");
    }

    // 2. The headnote.
    QString headnote;
    for (int i = 0; i < CompareBuild::HeadnoteCount; ++i) {
        // Trimmed first, so that no blank stands before the full stop.
        QString text = build->headnotes.at(i).trimmed();
        if (text.isEmpty())
            continue;
        // Common values may start with the comma used to string them together; it is dropped after
        // the lead-in. The kinds of headnote differ in their opening words, and all end in a full
        // stop.
        if (i == CompareBuild::CommonValues)
            text = QStringLiteral(" For all structures: ") + text.remove(QRegExp(QStringLiteral("^\\s*,"))) +
                   QLatin1Char('.');
        else if (i == CompareBuild::Refinement)
            text = QLatin1Char(' ') + compareRefinementSentence(text) + QLatin1Char('.');
        else if (i == CompareBuild::ExperimentConditions)
            text = QStringLiteral(" Experiments were carried out ") + text + QLatin1Char('.');
        else
            text = QLatin1Char(' ') + text + QLatin1Char('.');
        if (mode != 3)
            text = ciftohtmEnts(text, appDir, &ok);
        // Pieces are joined by one blank, and the first gets none in front.
        headnote += text.trimmed().prepend(headnote.isEmpty() ? QString() : QStringLiteral(" "));
    }
    // The headnote is set as a single paragraph, so line breaks inside it become blanks.
    headnote.replace(QStringLiteral("<br />"), QStringLiteral(" "));
    headnote.replace(QStringLiteral("<br>"), QStringLiteral(" "));
    if (mode != 3) {
        result.prepend(QStringLiteral("<div class=\"tableheadnote\"><p class=\"tableheadnotep\">") + headnote +
                       QStringLiteral("</p></div><!-- endtableheadnotediv -->"));
    } else {
        // Tested after the conversion, so a headnote that comes out empty adds no element. The
        // HTML modes write the surrounding division even without text.
        headnote = compareToMarkup(headnote).trimmed();
        if (!headnote.isEmpty())
            result.prepend(QStringLiteral("<tbheadn><p>") + headnote + QStringLiteral("</p></tbheadn>"));
    }

    // 3. The data-block loop and the block markers.
    QTextCursor cursor;
    QString blockMarkers;
    QString loop = QStringLiteral("loop_\n_kestrow_info_datablock.id\n_kestrow_info_datablock.publ_exptl\n"
                                  "_kestrow_info_datablock.publ_geom\n_kestrow_info_datablock.structure\n");
    int structures = 0;
    // The first stored row of each block identifier.
    QHash<QString, int> rowOfId;
    // Runs backwards because insert replaces an earlier entry for the same key: with an identifier
    // in rows 1 and 4, row 4 is entered first and row 1 overwrites it.
    for (int r = build->blockLoopRows.size() - 1; r >= 0; --r)
        rowOfId.insert(build->blockLoopRows.at(r).value(0), r);
    for (const Cifblock &block : qAsConst(build->fullBlocks)) {
        // A block without a stored row gets -1 and a null pointer, and its geometry flag then
        // becomes a question mark.
        const int r = rowOfId.value(block.blockUuid, -1);
        const QStringList *found = r < 0 ? nullptr : &build->blockLoopRows.at(r);
        QString line = QLatin1Char('\'') + block.blockUuid + QLatin1Char('\'');
        // A marked structure with a stored geometry flag n gives y n y, an unmarked one without a
        // stored row gives n ? y, and other blocks give three question marks. The geometry flag is
        // carried over because this table does not decide it.
        if (block.structure) {
            ++structures;
            if (block.marked) {
                blockMarkers += QStringLiteral("<!-- cifblock_trov:") + textEscape::htmlComment(block.name) +
                                QStringLiteral(" -->");
                line += QStringLiteral(" y");
            } else {
                blockMarkers +=
                    QStringLiteral("<!-- cifblock:") + textEscape::htmlComment(block.name) + QStringLiteral(" -->");
                line += QStringLiteral(" n");
            }
            line += found ? QLatin1Char(' ') + found->value(2) : QStringLiteral(" ?");
            line += QStringLiteral(" y");
        } else {
            line += QStringLiteral(" ? ? ?");
        }
        loop += line + QLatin1Char('\n');
    }
    // The loops are rewritten in every mode. When the run was not an explicit change,
    // getDataCompareTable afterwards restores the earlier text.
    replaceEntireCifItem(build->lastBlock, QStringLiteral("_kestrow_info_datablock.id"), loop, &cursor);
    blockMarkers = QStringLiteral("<!-- startcifblocklist -->") + blockMarkers +
                   QStringLiteral("<!-- endcifblocklist --><!-- structurecount:") + QString::number(structures) +
                   QStringLiteral(" --><!-- maxcolcount:") + QString::number(build->maxColumns()) +
                   QStringLiteral(" -->");

    // 4. The optional rows.
    QString supMarkers;
    QString supLines;
    // Only keys that are both available and selected are written back, so a selected key that no
    // row offered drops out of the loop.
    for (const QString &key : qAsConst(build->availableSupItems)) {
        if (build->selectedSupItems.contains(key)) {
            supMarkers +=
                QStringLiteral("<!-- availablesupitem_trov:") + textEscape::htmlComment(key) + QStringLiteral(" -->");
            supLines += key + QLatin1Char('\n');
        } else {
            supMarkers +=
                QStringLiteral("<!-- availablesupitem:") + textEscape::htmlComment(key) + QStringLiteral(" -->");
        }
    }
    if (!supMarkers.isEmpty())
        supMarkers = QStringLiteral("<!-- startavailablesupitemlist -->") + supMarkers +
                     QStringLiteral("<!-- endavailablesupitemlist -->");
    // A loop needs at least one value, so an empty selection is stored as a question mark, which
    // compareOptions skips as null when reading.
    replaceEntireCifItem(build->lastBlock, QStringLiteral("_kestrow_info_exptl_table_extra_item"),
                         QStringLiteral("loop_\n_kestrow_info_exptl_table_extra_item\n") +
                             (supLines.isEmpty() ? QStringLiteral("?\n") : supLines),
                         &cursor);

    // 5. The column heads.
    QString headMarkers;
    for (const QString &key : qAsConst(build->availableHeaderItems))
        headMarkers +=
            QStringLiteral("<!-- availableheaditem:") + textEscape::htmlComment(key) + QStringLiteral(" -->");
    headMarkers = QStringLiteral("<!-- startavailableheaditemlist -->") + headMarkers +
                  QStringLiteral("<!-- endavailableheaditemlist -->");
    // An empty header item is stored as a question mark and reads back as empty, which again means
    // block names.
    replaceEntireCifItem(build->lastBlock, QStringLiteral("_kestrow_info_exptl_table_header_item"),
                         QStringLiteral("loop_\n_kestrow_info_exptl_table_header_item\n") +
                             (build->headerItem.isEmpty() ? QStringLiteral("?") : build->headerItem) +
                             QLatin1Char('\n'),
                         &cursor);

    // 6. Computing details and footnotes.
    QString computing = compareComputingText(build->blocksArgument);
    // Takes the links out of the computing details but keeps their text, before the two output
    // forms part ways.
    computing.remove(QRegExp(QStringLiteral("<[Aa](\\s+href=[^>]+>)")));
    computing.remove(QRegExp(QStringLiteral("</[Aa]>")));
    QString footnotes = build->footnotes;
    QString footnoteBlock;
    if (mode != 3) {
        computing = QStringLiteral("<div id=\"computingdetailsfootnote\" class=\"computingdetails\"><p "
                                   "class=\"tablefootnote\">") +
                    computing + QStringLiteral("</p></div><!-- endcomputingdetailsdiv -->");
        if (!footnotes.isEmpty())
            footnotes = QStringLiteral("<p class=\"tablefootnote\">") + footnotes + QStringLiteral("</p>");
        // The footnotes precede the computing details, in HTML as in the markup. The computing
        // part is present even when there are no footnotes.
        footnoteBlock = QStringLiteral("<div class=\"tablefootnotesdiv\">") + footnotes + computing +
                        QStringLiteral("</div><!-- endtablefootnotesdiv -->");
    } else {
        computing = QStringLiteral("<tfn><p>") + htmtosgml(computing, false) + QStringLiteral("</p></tfn>");
        if (!footnotes.isEmpty())
            footnotes = markupFootnotes(footnotes);
        footnoteBlock = footnotes + computing;
    }

    // 7. The wrapper of the mode.
    if (mode == 0) {
        result = QStringLiteral("<br><table><tr ><td><A href=\"_exptl_table\"><!-- tnum -->Experimental "
                                "details</A></td></tr></table> ") +
                 result + footnoteBlock;
        // Made this late because the page is built from the finished build, with its available
        // rows and header items. A dialog that still exists receives the new page; otherwise one
        // is created.
        exptlOptionsPage = compareOptionsPage(*build);
        if (optionsDialog.isNull())
            optionsDialog = makeExptlOptionsWindow(exptlOptionsPage);
        else
            optionsDialog->setOptions(exptlOptionsPage);
    } else if (mode == 1) {
        // The choices travel as comments ahead of the table, between the start and end marks for
        // options. Of the output modes, just this one includes these lists.
        result = QStringLiteral("<!-- startoptions --><!-- headeritem:") + textEscape::htmlComment(build->headerItem) +
                 QStringLiteral(" -->") + headMarkers + blockMarkers + supMarkers +
                 QStringLiteral("<!-- endoptions --><div class=\"tablewrap\"><!-- nopagebreak --><div "
                                "class=\"tablehead\"><span class=\"heading3\">Table 1. Experimental "
                                "details</span><!-- endheading3span --></div><!-- endtableheaddiv -->") +
                 result + footnoteBlock + QStringLiteral("</div>");
    } else if (mode == 2) {
        result = QStringLiteral("<div class=\"tablewrapexptl\" data-structures=\"") +
                 QString::number(build->structuresInDocument) +
                 QStringLiteral("\"><div class=\"tableheadwrap\"><p class=\"tablehead\" ><span "
                                "class=\"tablenum\"><b>Table 1</b></span><br />Experimental "
                                "details</p></div><!-- endtableheadwrapdiv -->") +
                 result + footnoteBlock + QStringLiteral("</div><!-- endtablewrapexptldiv -->");
    } else {
        result = QStringLiteral("<table frame=\"topbot\" colsep=\"0\" rowsep=\"0\" pgwide=\"0\" "
                                "id=\"table1\"><tbcaption>Experimental details</tbcaption>") +
                 result + footnoteBlock + QStringLiteral("</table>");
        // Blanks at the edges of cells are trimmed. The markup then returns early: its footnote
        // symbols are already in place, and the steps below apply to HTML tags.
        result.replace(QRegExp(QStringLiteral("<entry>\\s+")), QStringLiteral("<entry>"));
        result.replace(QRegExp(QStringLiteral("\\s+</entry>")), QStringLiteral("</entry>"));
        return result;
    }

    // 8. The end of the HTML forms.
    insertFootnoteSymbols(&result, HtmlFootnotes);
    if (mode == 0 || mode == 2) {
        // Removes the seam between a head table and its body table. Separate tables are kept apart
        // by their divisions and line breaks, so they do not merge.
        result.remove(QRegExp(QStringLiteral("</table><table[^>]*>")));
        // Affects plain cells only; section headings carry a colspan attribute and do not match.
        result.replace(QStringLiteral("<td>"), QStringLiteral("<td style=\"vertical-align:top;\">"));
        result.replace(QRegExp(QStringLiteral("<table([^>]*>)")), QStringLiteral("<table width=\"100%\" \\1"));
    }
    return result;
}
