/*
 * Builds the HTML of the extra geometry tables, which carry a letter from A to Z within their
 * datablock. getExtraTable gives one table, getExtraTables joins those of all datablocks with
 * links around the parts, and getExtraTablesHtmTagged does the same with tagged divisions. In each
 * of them a table exists only if its first column, _col_1, is found; heading, headnote and
 * footnote are looked up by the same letter. The two all-tables forms convert their parts with
 * convertPiece, which drops unpaired emphasis, whereas getExtraTable only logs a warning.
 */
#include "paper/cifzunageom.h"

#include "core/cifcore.h"
#include "reader/cif.h"

#include <QTextDocument>

namespace
{

// The warnings of the four parts of an extra table.
const char tableWarning[] = "Warning: mismatched formatting tags in extra table";
const char headingWarning[] = "Warning: mismatched formatting tags in extra table heading";
const char headnoteWarning[] = "Warning: mismatched formatting tags in extra table headnote";
const char footnoteWarning[] = "Warning: mismatched formatting tags in extra table footnote";

QString escapeAmpersands(const QString &text)
{
    return cifStringF::findreplace(text, QStringLiteral("&"), QStringLiteral("&amp;"));
}

// Turns the boundary between two paragraphs into a break, so that text of several paragraphs can
// stand inside one cell, link or paragraph.
QString withBreaks(const QString &text, const QString &breakText)
{
    return cifStringF::findreplace(text, QStringLiteral("</p><p>"), breakText);
}

QString withoutEmphasis(QString text)
{
    // Only these four bare tags are removed; the text between them stays.
    for (const char *tag : {"<i>", "</i>", "<b>", "</b>"})
        text.remove(QLatin1String(tag));
    return text;
}

// The start has to open the table, the row, the cell and the link up to the quote of its address;
// everything it opened is closed here.
QString blankHeadingLink(const QString &start, const QString &blockId, const QString &letter)
{
    return start + blockId + " _geom_extra_table_head_" + letter + "\"> </A></td></tr></table>";
}

// linkEnd must finish the address and close the opening tag, or the table would become part of the
// attribute. For block b1 and letter A the address is "b1 _geom_extra_tableA_col_1".
QString tableLink(const QString &blockId, const QString &letter, const QString &linkEnd, const QString &table)
{
    return "<!-- xtables --><A href=\"" + blockId + " _geom_extra_table" + letter + linkEnd + table + "</A>";
}

// A piece of the all-tables forms: "&" escaped, converted, line breaks for
// paragraph ends; unpaired emphasis tags are all dropped and warned about.
QString convertPiece(cifZunaGeom *layer, const QString &piece, const QString &options, const char *warning,
                     const QString &breakText)
{
    bool paired = true;
    // The ampersands are escaped before the conversion, so entities that the conversion itself
    // writes are not escaped again. The breaks come last because they look for the paragraph tags
    // in the converted text.
    const QString html = withBreaks(layer->cifToHtmStr(escapeAmpersands(piece), options, &paired), breakText);
    if (paired)
        return html;
    layer->logmsg(warning, 1);
    return withoutEmphasis(html);
}

// Compares the exact text, so the caller trims it first.
bool nullNote(const QString &value)
{
    return value.isEmpty() || value == QLatin1String(".") || value == QLatin1String("?");
}

} // namespace

// Returns an empty string if the block has no table of this letter. The parts are put around the
// table one by one, the headnote in front, then the heading in front of that, and the footnote
// behind, so the steps must keep this order to read correctly.
QString cifZunaGeom::getExtraTable(const QString &block, const QString &letter, const QString &options)
{
    const QString firstColumn = "_geom_extra_table" + letter + "_col_1";
    const int position = findDataname(block, firstColumn);
    // Positions start to count at 1 here, so both 0 and -1 mean that there is no such table.
    if (position < 1)
        return QString();
    const QString blockId = datablockIdToHtm(block);
    bool paired = true;

    // Converts one piece and warns when its emphasis tags do not pair.
    const auto convert = [this, options, &paired](const QString &piece, const char *warning) {
        const QString html = cifToHtmStr(piece, options, &paired);
        if (!paired)
            logmsg(warning, 1);
        return html;
    };

    const QString table = listToTable(findDatavalueLoop(firstColumn, position, tableLoopMode), 0);
    QString result = tableLink(blockId, letter, "_col_1\">", convert(table, tableWarning));

    const CifDataItem headnote = getCifData(block, "_geom_table_headnote_" + letter, QString(), QString(), 1, 0, 1);
    if (headnote.value != QLatin1String("NOT FOUND"))
        result = convert("<table><tr ><td>" + headnote.html + "</td></tr></table>", headnoteWarning) + result;

    const CifDataItem heading = getCifData(block, "_geom_extra_table_head_" + letter, QString(), QString(), 1, 0, 1);
    if (heading.value == QLatin1String("NOT FOUND")) {
        // A blank link still carries the data name of the heading, so the place of the missing
        // heading can be clicked like a real one.
        result =
            cifToHtmStr(blankHeadingLink("<table><tr ><td><A href=\"", blockId, letter), options, &paired) + result;
        logmsg("Warning: missing extra table heading", 1);
    } else {
        result = convert("<table><tr ><td>" + heading.html + "</td></tr></table>", headingWarning) + result;
    }

    const CifDataItem footnote = getCifData(block, "_geom_table_footnote_" + letter, QString(), QString(), 1, 0, 1);
    if (footnote.value != QLatin1String("NOT FOUND"))
        result += convert("<table><tr ><td>" + footnote.html + "</td></tr></table>", footnoteWarning);

    // The result is wrapped in a single paragraph, so inner paragraph boundaries become double
    // breaks.
    return "<p>" + withBreaks(result, QStringLiteral("<br><br>")) + "</p>";
}

// Returns the tables of all datablocks as one text. If tables is given, each one is also stored
// there under its own key; keys is filled only along with tables and records the order, which a
// QHash does not keep.
QString cifZunaGeom::getExtraTables(const QString &options, QHash<QString, QString> *tables, QStringList *keys)
{
    // A search for the common start of the data names saves 26 lookups per block when there are no
    // extra tables.
    if (!cifDocument || !cifDocument->toPlainText().contains(QLatin1String("_geom_extra_table")))
        return QStringLiteral("<p>&nbsp;</p>");

    QString output;
    for (const Cifblock &block : qAsConst(datablocks)) {
        const QString blockId = datablockIdToHtm(block.name);
        for (char letterChar = 'A'; letterChar <= 'Z'; ++letterChar) {
            const QString letter(QLatin1Char{letterChar});
            QString text;
            const CifDataItem heading =
                getCifData(block.name, "_geom_extra_table_head_" + letter, QString(), QString(), 1, 0, 1);
            // The heading is looked up before it is known whether the letter has a table, so a
            // missing one gets the blank link without a log message.
            if (heading.value == QLatin1String("NOT FOUND")) {
                text = blankHeadingLink("<table><tr ><td><!-- tnum --><A href=\"", blockId, letter);
            } else {
                text = convertPiece(this, "<table><tr ><td><!-- tnum -->" + heading.html + "</td></tr></table>",
                                    options, headingWarning, QStringLiteral("<br>"));
            }

            // Gives nothing for a missing or null note. Otherwise the marker goes in front of the
            // note's table, which tells headnotes and footnotes apart in the joined text.
            const auto note = [&](const QString &dataName, const QString &marker, const char *warning) {
                const QString value = getCifData(block.name, dataName + letter, QString(), QString(), 1, 0, 1).value;
                if (value == QLatin1String("NOT FOUND") || nullNote(value.trimmed()))
                    return QString();
                return convertPiece(this, marker + "<table><tr ><td>" + value.trimmed() + "</td></tr></table>", options,
                                    warning, QStringLiteral("<br><br>"));
            };
            text += note(QStringLiteral("_geom_table_headnote_"), QStringLiteral("<!-- xthnote -->"), headnoteWarning);

            const QString firstColumn = "_geom_extra_table" + letter + "_col_1";
            const int position = findDataname(block.name, firstColumn);
            const bool found = position > 0;
            if (found) {
                const QString table = listToTable(findDatavalueLoop(firstColumn, position, tableLoopMode), 0);
                text += tableLink(blockId, letter, "_col_1\"><!-- xtable -->",
                                  convertPiece(this, table, options, tableWarning, QStringLiteral("<br>")));
            }
            text += note(QStringLiteral("_geom_table_footnote_"), QStringLiteral("<!-- xtfnote -->"), footnoteWarning);
            text += "<!-- endxtable -->";

            // A heading or note without a table is dropped here, since nothing has been added to
            // output yet.
            if (!found)
                continue;
            output += text;
            if (tables) {
                const QString key = block.name + " _geom_extra_" + letter.toLower();
                tables->insert(key, text);
                if (keys)
                    keys->append(key);
            }
        }
    }
    return "<p>" + output + "&nbsp;</p>";
}

// Gives each table a division of its own, with divisions for heading, headnote and footnote
// inside. The blank paragraph is returned only if the data names do not occur in the text; if they
// occur but no table can be read, the result is empty.
QString cifZunaGeom::getExtraTablesHtmTagged(const QString &options)
{
    if (!cifDocument || !cifDocument->toPlainText().contains(QLatin1String("_geom_extra_table")))
        return QStringLiteral("<p>&nbsp;</p>");

    QString output;
    // The index is needed to find the block in cifObject, so datablocks and blockPointers must
    // list the blocks in the same order.
    for (int index = 0; index < datablocks.size(); ++index) {
        const Cifblock &block = datablocks.at(index);
        for (char letterChar = 'A'; letterChar <= 'Z'; ++letterChar) {
            const QString letter(QLatin1Char{letterChar});
            const QString firstColumn = "_geom_extra_table" + letter + "_col_1";
            QStringList loop;
            // The loop comes either from the parsed object or from a search of the text, without
            // falling back from one to the other. If there is no object, no pointer for the block
            // or no such column, loop stays empty and the letter is skipped.
            if (useCifObject) {
                bool notFound = true;
                if (cifObject && index < cifObject->blockPointers.size()) {
                    zCifLoop found =
                        cifObject->getCifLoop(cifObject->blockPointers.at(index), {firstColumn}, &notFound);
                    if (!notFound)
                        loop = found.listForm;
                }
            } else {
                const int position = findDataname(block.name, firstColumn);
                if (position > 0)
                    loop = findDatavalueLoop(firstColumn, position, tableLoopMode);
            }
            if (loop.isEmpty())
                continue;
            const QString table =
                convertPiece(this, listToTable(loop, 0), options, tableWarning, QStringLiteral("<br>"));
            if (table.isEmpty())
                continue;

            // Only the value is converted: the preview conversion would
            // escape the wrapper divisions that the page looks for.
            const auto part = [&](const QString &dataName, const QString &opening, const QString &closing,
                                  const QString &empty, const char *warning, const QString &innerBreaks) {
                // For a null value the ready-made empty division is used, so each table has the
                // same set of divisions whether or not its parts hold text.
                const QString value = getCifData(block.name, dataName + letter, QString(), QString(), 1, 0, 1).value;
                if (nullvalue(value))
                    return empty;
                return opening + convertPiece(this, value, options, warning, innerBreaks) + closing;
            };
            // Paragraphs of a heading are parted by one break, those of a headnote or footnote by
            // two.
            const QString headingPart =
                part(QStringLiteral("_geom_extra_table_head_"),
                     QStringLiteral("<div class=\"tableheadwrap\"><p class=\"tablehead\"><!-- tnum -->"),
                     QStringLiteral("</p></div><!-- endtableheadwrapdiv -->"),
                     QStringLiteral("<div class=\"tableheadwrap\"><p class=\"tablehead\"><!-- tnum --></p></div>"
                                    "<!-- endtableheadwrapdiv -->"),
                     headingWarning, QStringLiteral("<br>")) +
                part(QStringLiteral("_geom_table_headnote_"),
                     QStringLiteral("<div class=\"tableheadnotewrap\"><p class=\"tableheadnote\">"),
                     QStringLiteral("</p></div><!-- endtableheadnotewrapdiv -->"),
                     QStringLiteral("<div class=\"tableheadnotewrap\"></div><!-- endtableheadnotewrapdiv -->"),
                     headnoteWarning, QStringLiteral("<br><br>"));
            const QString footnotePart =
                part(QStringLiteral("_geom_table_footnote_"),
                     QStringLiteral("<div class=\"tablefootnotewrap\"><p class=\"tablefootnote\">"),
                     QStringLiteral("</p></div><!-- endtablefootnotewrapdiv -->"),
                     QStringLiteral("<div class=\"tablefootnotewrap\"></div><!-- endtablefootnotewrapdiv -->"),
                     footnoteWarning, QStringLiteral("<br><br>"));
            // The id ends like the keys of getExtraTables, with the letter in lower case, but
            // starts with the converted block name.
            output += "<div class=\"tablewrapxtable\" id=\"" + datablockIdToHtm(block.name) + " _geom_extra_" +
                      letter.toLower() + "\">" + headingPart + table + footnotePart +
                      "</div><!-- endtablewrapxtablediv -->";
        }
    }
    return output;
}
