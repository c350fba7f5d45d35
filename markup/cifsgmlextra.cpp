/*
 * Turns the extra geometry loops of one CIF block, lettered A to Z, into SGML table elements
 * joined in letter order. getExtraTablesSgml runs through the letters and lets getExtraTableSgml
 * build one table at a time; the two share running numbers for tables and footnotes, which go in
 * and out through pointers. A letter without data gives an empty string and uses up no number.
 * Blanks at the cell edges are tidied after the tables have been joined.
 */
#include "markup/cifsgml.h"

#include "common/cifloop.h"
#include "common/cifdataitem.h"

#include <QRegExp>
#include <QTextDocument>

// Both counters are written back only when a table is returned, so a return with an empty string
// leaves the numbering as it was. With tableNo 2 and footnoteNo 1, a table that has a footnote
// gets the ids table3 and tfnu2.
QString cifSgml::getExtraTableSgml(const QString &block, const QString &letter, int *tableNo, int *footnoteNo,
                                   const QString &)
{
    int tables = *tableNo;
    int footnotes = *footnoteNo;
    const CifDataItem first = getCifData(block, QLatin1String("_geom_extra_table") + letter + QLatin1String("_col_1"),
                                         QString(), QString(), 1, 1, 1);
    if (nullvalue(first.value))
        return QString();
    const QList<QStringList> rows = CifLoop(first, QStringLiteral("nodots")).rows;
    if (rows.isEmpty())
        return QString();
    // The first row fixes the width: row.value gives an empty string past the end of a shorter
    // row, and cells beyond this count are not written.
    const int columns = rows.first().size();

    // Each cell is CIF text of its own: converted alone, it can neither
    // write the table's markup nor pair its markers with another cell's.
    bool ok = true;
    const auto cellText = [&](const QString &value) {
        if (value.trimmed().isEmpty())
            return QString();
        // paired starts afresh for each cell while ok gathers the results, so a table with several
        // unpaired cells is reported once, under its first data name.
        bool paired = true;
        const QString text = cifToSgmlStr(value, QStringLiteral("fullformat"), &paired, false, true);
        ok = ok && paired;
        return text;
    };
    QString headRow;
    QString bodyRows;
    bool bodyStarted = false;
    for (const QStringList &row : rows) {
        QString cells;
        for (int k = 0; k < columns; ++k)
            cells += QLatin1String("<entry>") + cellText(row.value(k)) + QLatin1String("</entry>");
        const bool empty = cells.count(QLatin1String("<entry></entry>")) == columns;
        // The first row with any text becomes the head. Blank rows before it, or between it and
        // the first body row, are dropped; later blank rows are added to the body.
        if (headRow.isEmpty()) {
            if (!empty)
                headRow = QLatin1String("<row>") + cells + QLatin1String("</row>");
            continue;
        }
        if (!bodyStarted && empty)
            continue;
        bodyStarted = true;
        bodyRows += QLatin1String("<row>") + cells + QLatin1String("</row>");
    }
    if (headRow.isEmpty())
        return QString();
    // With one filled row there is no body for a head to stand over, so that row is written as the
    // body.
    QString body = bodyStarted ? QLatin1String("<thead>") + headRow + QLatin1String("</thead><tbody>") + bodyRows
                                     + QLatin1String("</tbody>")
                               : QLatin1String("<tbody>") + headRow + QLatin1String("</tbody>");
    body.replace(QRegExp(QStringLiteral("(<row><entry></entry></row>)+</tbody>")), QStringLiteral("</tbody>"));
    if (!ok)
        logMismatchedTags(first.dataname);
    body.replace(QLatin1String("<thead><row>"), QLatin1String("<thead valign=\"bottom\"><row rowsep=\"1\">"));
    body.replace(QLatin1String("<tbody>"), QLatin1String("<tbody valign=\"top\">"));

    QString group = QStringLiteral("<?show \"\"[ctablerule tm=-10pt]><tgroup cols=\"%1\" colsep=\"0\" rowsep=\"0\" "
                                   "align=\"left\">")
                        .arg(columns);
    for (int k = 1; k <= columns; ++k)
        group += QStringLiteral("<colspec colnum=\"%1\" colname=\"col%1\" colwidth=\"3.281cm\" align=\"left\">").arg(k);
    group += body + QLatin1String("</tgroup><?show \"\"[ctablerule tm=-12pt]>");

    CifDataItem item;
    const QString caption = getCifDataSgml(&item, block, QLatin1String("_geom_extra_table_head_") + letter, QString(),
                                           QString(), QStringLiteral("fullformat"), false, true);
    const QString headNote = getCifDataSgml(&item, block, QLatin1String("_geom_table_headnote_") + letter, QString(),
                                            QString(), QStringLiteral("fullformat"), true, true);
    const QString footnote = getCifDataSgml(&item, block, QLatin1String("_geom_table_footnote_") + letter, QString(),
                                            QString(), QStringLiteral("fullformat"), true, true);
    QString footnoteElement;
    if (footnote != QLatin1String("&nbsp;")) {
        ++footnotes;
        footnoteElement = QStringLiteral("<tfn id=\"tfnu%1\">").arg(footnotes) + footnote + QLatin1String("</tfn>");
    }
    ++tables;
    *tableNo = tables;
    *footnoteNo = footnotes;
    // arg is applied to the opening literal alone, before the CIF text is joined on; a caption
    // holding %1 would otherwise be filled in with the table number.
    return QStringLiteral("<?show [localmod id=\"pretable%1\"]><p>"
                          "<table frame=\"topbot\" colsep=\"0\" rowsep=\"0\" pgwide=\"0\" id=\"table%1\">")
               .arg(tables)
           + QLatin1String("<tbcaption>") + caption + QLatin1String("</tbcaption>")
           + (headNote == QLatin1String("&nbsp;") ? QString()
                                                  : QLatin1String("<tbheadn>") + headNote + QLatin1String("</tbheadn>"))
           + group + footnoteElement + QLatin1String("</table></p>");
}

QString cifSgml::getExtraTablesSgml(const QString &block, int *tableNo, int *footnoteNo, const QString &options)
{
    int tables = *tableNo;
    int footnotes = *footnoteNo;
    if (!cifDocument || cifDocument->find(QStringLiteral("_geom_extra_table")).isNull())
        return QString();
    QString result;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        result += getExtraTableSgml(block, QString(QLatin1Char(letter)), &tables, &footnotes, options);
    // The order matters: a cell of blanks is first stripped to an empty entry and then given one
    // space. Filling before stripping would take that space out again.
    result.replace(QRegExp(QStringLiteral("\\s+</entry>")), QStringLiteral("</entry>"));
    result.replace(QRegExp(QStringLiteral("<entry>\\s+")), QStringLiteral("<entry>"));
    result.replace(QLatin1String("<entry></entry>"), QLatin1String("<entry> </entry>"));
    *tableNo = tables;
    *footnoteNo = footnotes;
    return result;
}
