/*
 * Builds two HTML fragments for a data block: one with atom sites, displacement parameters and
 * every geometry and hydrogen-bond row, the other with just the rows marked trov=y. The cell
 * getters number symmetry marks by position in a code list. The first fragment keeps those
 * numerals, the second renumbers them in order of use. For that, usedCodes gathers positions from
 * bonds, contacts, angles and torsions and then from hydrogen bonds, so an operation has the same
 * numeral in both published tables. Each table's codes must be collected before its marks are
 * rewritten.
 */
#include "paper/cifzunageom.h"

#include "common/cifblock.h"
#include "common/textescape.h"
#include "common/cifdataitem.h"
#include "convert/pageedit.h"

#include <QRegExp>

namespace
{

const QString filler = QStringLiteral("<td> </td><td> </td>");
// Separates the kinds of geometry within a table. The same constant is searched for when the last
// separator is removed, so both uses depend on its exact text.
const QString blankRow = QStringLiteral("<tr><td> </td><td> </td><td> </td><td> </td></tr>");

// A symmetry-code mark of a cell, its numeral captured. Numerals from xl on
// hold l and c, from 100 on digits; all of them are matched, so the
// published footnote lists every operation its table uses.
const QRegExp &markPattern()
{
    static const QRegExp pattern("<!--\\s+sc\\s+-->\\^([ivxlc]+|\\d+)\\^");
    return pattern;
}

bool published(const QString &row)
{
    return row.indexOf(QLatin1String("trov=y")) > 0;
}

// Appends the positions of the marks of a published row, in order of use.
void collectCodes(const QString &row, const QHash<QString, int> &numeralIndex, QList<int> *usedCodes)
{
    if (!published(row))
        return;
    // indexIn stores its captures in the object it is called on, so a copy is searched and the
    // shared pattern keeps no match state.
    QRegExp pattern = markPattern();
    int position = 0;
    while ((position = pattern.indexIn(row, position)) != -1) {
        const int k = numeralIndex.value(pattern.cap(1), 0);
        // The first use decides the place: marks iii, i, iii give positions 2 and 0, and the
        // repeat adds nothing.
        if (!usedCodes->contains(k))
            usedCodes->append(k);
        position += pattern.matchedLength();
    }
}

QString finishFootnote(QString text, int count, const QString &key)
{
    if (text.isEmpty())
        return text;
    text.remove(QRegExp(";\\s*$"));
    text = (count == 1 ? "Symmetry code: " : "Symmetry codes: ") + text;
    return pageEdit::builtTagsMarked("<div class=\"tablefootnotewrap\"><p class=\"tablefootnote\" >", key) + text +
           pageEdit::builtTagsMarked(".</p></div><!-- endtablefootnotewrapdiv -->", key);
}

void addEntry(QString *text, int *count, const QString &numeral, const QString &operation)
{
    // The count picks the separator here and the singular or plural wording in finishFootnote, so
    // it grows once for each entry written.
    ++*count;
    if (*count >= 2)
        *text += "; ";
    *text += " (" + numeral + ") " + cifZunaGeom::footnoteOperation(operation);
}

// Numerals as the cells carry them; empty entries leave gaps.
QString directFootnote(const QStringList &codes, const QString &key)
{
    QString text;
    int count = 0;
    for (int i = 0; i < codes.size(); ++i) {
        if (!codes.at(i).isEmpty())
            addEntry(&text, &count, cifStringF::intToRomNum(i + 1), codes.at(i));
    }
    return finishFootnote(text, count, key);
}

// Renumbers the marks of a published table in order of use and lists them.
QString renumberedFootnote(const QStringList &codes, const QList<int> &usedCodes, QString *table, const QString &key)
{
    QString text;
    int count = 0;
    for (int j = 0; j < usedCodes.size(); ++j) {
        const int k = usedCodes.at(j);
        const QString mark = "<!-- sc -->^" + cifStringF::intToRomNum(k + 1) + "^";
        // A position whose mark is not in this table is passed over but still uses up its number,
        // because the numeral comes from j and not from count. The second test keeps codes.at(k)
        // within the list.
        if (!table->contains(mark) || k >= codes.size())
            continue;
        const QString numeral = cifStringF::intToRomNum(j + 1);
        // The new mark is written without the sc comment, so a later pass cannot match it again.
        // With usedCodes 2 and 0, iii becomes i, and then the old i becomes ii without touching
        // the new one.
        table->replace(mark, "^" + numeral + "^");
        addEntry(&text, &count, numeral, codes.at(k));
    }
    return finishFootnote(text, count, key);
}

struct KindRows {
    QString all;
    QString published;
};

// Turns the cells of one kind into table rows. usedCodes and averageLayout are carried from call
// to call, so the order of the calls fixes the published numerals and the layout of later kinds.
KindRows kindRows(QStringList rows, const QHash<QString, int> &numeralIndex, QList<int> *usedCodes, bool *averageLayout)
{
    KindRows result;
    if (rows.isEmpty())
        return result;
    // Codes are collected in list order before any pairing, so in the paired layout numerals run
    // down the left column and then down the right, not across.
    for (const QString &row : rows)
        collectCodes(row, numeralIndex, usedCodes);
    // The flag is set here but not cleared: once a kind starts with an averaged row, it and the
    // kinds after it get one entry per row.
    if (!*averageLayout && rows.first().contains(QLatin1String("<!-- av -->")))
        *averageLayout = true;
    QStringList left;
    QStringList right;
    if (*averageLayout) {
        for (const QString &row : rows) {
            if (published(row))
                left << row;
            result.all += "<tr>" + row + "</tr>";
        }
        for (const QString &row : left)
            result.published += "<tr>" + row + "</tr>";
        return result;
    }
    // Pairing needs an even count. Five rows gain a filler, half is 3, and row 0 stands beside row
    // 3, row 1 beside row 4, row 2 beside the filler.
    if (rows.size() % 2 == 1)
        rows << filler;
    int half = rows.size() / 2;
    for (int j = 0; j < half; ++j) {
        if (published(rows.at(j)))
            left << rows.at(j);
        if (published(rows.at(j + half)))
            right << rows.at(j + half);
        result.all += "<tr>" + rows.at(j) + rows.at(j + half) + "</tr>";
    }
    // Left followed by right is the original list order again, and the selection is paired afresh:
    // of three entries the first stands beside the third and the second beside a filler.
    QStringList selected = left + right;
    if (selected.size() % 2 == 1)
        selected << filler;
    half = selected.size() / 2;
    for (int j = 0; j < half; ++j)
        result.published += "<tr>" + selected.at(j) + selected.at(j + half) + "</tr>";
    return result;
}

// The tests go from mixed kinds to single ones, and each relies on the earlier ones having failed;
// contacts take precedence over bonds. The last return would also be reached with four false
// flags, so the caller asks only when some kind has rows.
QString geometryHeading(bool bonds, bool contacts, bool angles, bool torsions)
{
    if ((bonds || contacts) && (angles || torsions))
        return QStringLiteral("Geometric parameters (&Aring;, &deg;)");
    if (contacts)
        return QStringLiteral("Interatomic distances (&Aring;)");
    if (bonds)
        return QStringLiteral("Bond lengths (&Aring;)");
    if (angles && torsions)
        return QStringLiteral("Bond and torsion angles (&deg;)");
    if (angles)
        return QStringLiteral("Bond angles (&deg;)");
    return QStringLiteral("Torsion angles (&deg;)");
}

struct HbondTables {
    QString all;
    QString published;
};

// The hydrogen-bond tables of every row and of the published rows, with the
// head (and its note) and footnotes; the published one continues the
// numbering of the published geometry table.
HbondTables hbondTables(const QStringList &rows, const QString &forComment, const QString &note, const QString &id,
                        const QStringList &extra, const QStringList &codes, const QList<int> &usedCodes,
                        const QString &key)
{
    QString header = rows.first();
    const int columnCount = header.count(QLatin1String("<td>"));
    // hbondUnits gets the header by address, so the cells are counted before this call and
    // headerRow is formed after it, from the header as the call leaves it.
    const QString head = pageEdit::builtTagsMarked("<div class=\"tableheadwrap\"><p class=\"tablehead\" ><a "
                                                   "name=\"hgeom\"></a><!-- tnum -->Hydrogen-bond geometry ",
                                                   key) +
                         cifZunaGeom::hbondUnits(&header) + forComment +
                         pageEdit::builtTagsMarked("</p></div><!-- endtableheadwrapdiv -->", key) + note;
    QString headerRow = "<tr>" + header + "</tr>";
    QString all;
    QString selected;
    for (int i = 1; i < rows.size(); ++i) {
        all += "<tr>" + rows.at(i) + "</tr>";
        if (rows.at(i).contains(QLatin1String("trov=y")))
            selected += "<tr>" + rows.at(i) + "</tr>";
    }
    const QString columnGroup = cifZunaGeom::hbondColumnGroup(columnCount, {&headerRow, &all, &selected});
    HbondTables tables;
    tables.all = pageEdit::builtTagsMarked("<div class=\"tablewraphbondssup\">", key) + head + "<table>" + columnGroup +
                 headerRow + all + "</table>" + directFootnote(extra, key) +
                 pageEdit::builtTagsMarked("</div><!-- endtablewraphbondssupdiv -->", key);
    // Without a selected row the published table stays empty, while the full one is still
    // returned.
    if (selected.isEmpty())
        return tables;
    QString text = head + "<table>" + columnGroup + headerRow + selected + "</table>";
    // The call rewrites the marks inside text through the pointer; the footnote it returns is then
    // appended to the rewritten table.
    text += renumberedFootnote(codes, usedCodes, &text, key);
    tables.published = pageEdit::builtTagsMarked("<div class=\"tablewraphbonds\" id=\"", key) + id + " _geom_hbonds\" >" +
                       text + pageEdit::builtTagsMarked("</div><!-- endtablewraphbondsdiv -->", key);
    return tables;
}

// The caller passes fixed wording as anchor and heading, which go inside the marked text;
// forComment, made from the block name, is joined outside it.
QString tableHead(const QString &anchor, const QString &heading, const QString &forComment, const QString &key)
{
    return pageEdit::builtTagsMarked("<div class=\"tableheadwrap\"><p class=\"tablehead\" ><a name=\"" + anchor +
                                         "\"></a><!-- tnum -->" + heading,
                                     key) +
           forComment + pageEdit::builtTagsMarked("</p></div><!-- endtableheadwrapdiv -->", key);
}

} // namespace

QString cifZunaGeom::built(const QString &own) const
{
    return pageEdit::builtTagsMarked(own, builtKey);
}

// Returns two strings, the full fragment and then the published one, and appends the block's
// script record to scriptOut if wanted. The first argument is ignored, and block must not be null,
// since it is dereferenced at once.
QStringList cifZunaGeom::getGeometryTablesHtmTagged(const QString &, Cifblock *block, const int &structureIndex,
                                                    QString *scriptOut, QMultiHash<QString, QString> *valueIndex,
                                                    QMultiHash<QString, QString> *labelIndex)
{
    // A negative structureIndex turns the script off even when scriptOut is given; the cell
    // getters then receive null for the script and both indexes.
    const bool scriptWanted = scriptOut && structureIndex >= 0;
    const QString blockName = block->name;

    QHash<QString, QString> labelMap;
    QList<CifAtomSite> sites = blockAtomSites(block, &labelMap);
    const QString atomSiteHtml =
        sites.isEmpty() ? QString() : printAtomSiteDataTagged(blockName, sites, structureIndex);
    QString adpHtml;
    QList<CifAtomDP> dps;
    if (getAtomSiteDP(blockName, &dps))
        adpHtml = printAtomSiteDPTagged(blockName, dps, structureIndex);
    else
        logmsgOnce("No _atom_site_aniso data in datablock " + blockName.toHtmlEscaped() + "?", 1);

    loadBlockOperations(*block);

    QString scriptLines;
    QString *script = scriptWanted ? &scriptLines : nullptr;
    QMultiHash<QString, QString> *values = scriptWanted ? valueIndex : nullptr;
    QMultiHash<QString, QString> *pairs = scriptWanted ? labelIndex : nullptr;
    QStringList codes;
    const QString none;
    const QStringList bondRows =
        getGeomBondCellsTagged(blockName, &codes, none, &labelMap, structureIndex, script, values, pairs);
    const QStringList contactRows =
        getGeomContactCellsTagged(blockName, &codes, none, &labelMap, structureIndex, script, values, pairs);
    const QStringList angleRows =
        getGeomAngleCellsTagged(blockName, &codes, none, &labelMap, structureIndex, script, values, pairs);
    const QStringList torsionRows =
        getGeomTorsionCellsTagged(blockName, &codes, none, &labelMap, structureIndex, script, values, pairs);
    // A copy, so operations added for hydrogen bonds stay out of the geometry footnotes, which are
    // made from codes.
    QStringList hbondCodes = codes;
    QStringList hbondExtra;
    const QStringList hbondRows = getGeomHbondCellsTagged(blockName, &hbondCodes, QStringLiteral("round"), &labelMap,
                                                          &sites, &hbondExtra, structureIndex, script, values, pairs);

    // Maps a numeral back to its list position, for instance iii to 2. It is built from hbondCodes
    // because the hydrogen-bond rows are looked up in it too.
    QHash<QString, int> numeralIndex;
    for (int i = 0; i < hbondCodes.size(); ++i)
        numeralIndex.insert(intToRomNum(i + 1), i);

    QList<int> usedCodes;
    bool averageLayout = false;
    QList<KindRows> kinds;
    for (const QStringList *rows : {&bondRows, &contactRows, &angleRows, &torsionRows})
        kinds << kindRows(*rows, numeralIndex, &usedCodes, &averageLayout);

    // Decided after the loop, because any of the four kinds may have switched averageLayout on.
    const QString headerRow = averageLayout
                                  ? QStringLiteral("<tr><td width=\"40%\"> </td><td width=\"20%\">Average</td><td "
                                                   "width=\"20%\">Minimum</td><td width=\"20%\">Maximum</td></tr>")
                                  : QString();
    const QString headComment = forComment(blockName);
    const QString id = datablockIdToHtm(blockName);

    QString geomSupTable;
    QString allRows;
    QString selRows;
    for (const KindRows &kind : kinds) {
        if (!kind.all.isEmpty())
            allRows += kind.all + blankRow;
        if (!kind.published.isEmpty())
            selRows += kind.published + blankRow;
    }
    if (!allRows.isEmpty()) {
        QString text = tableHead(QStringLiteral("geom"),
                                 geometryHeading(!bondRows.isEmpty(), !contactRows.isEmpty(), !angleRows.isEmpty(),
                                                 !torsionRows.isEmpty()),
                                 headComment, builtKey) +
                       "<table>" + headerRow + allRows + "</table>" + directFootnote(codes, builtKey);
        // Each kind adds a separator after itself, so the last one stands directly before the
        // closing tag and is removed here.
        text.replace(blankRow + "</table>", QLatin1String("</table>"));
        geomSupTable = built("<div class=\"tablewrapgeomsup\">") + text + built("</div><!-- endtablewrapgeomsupdiv -->");
    }
    QString geomSelTable;
    if (!selRows.isEmpty()) {
        // Judged by the published rows alone: if the block has bonds and angles but only bonds are
        // selected, the heading speaks of bond lengths.
        QString heading = geometryHeading(!kinds.at(0).published.isEmpty(), !kinds.at(1).published.isEmpty(),
                                          !kinds.at(2).published.isEmpty(), !kinds.at(3).published.isEmpty());
        // Lowering just the first letter leaves the case-sensitive Aring entity intact.
        heading = "Selected " + heading.left(1).toLower() + heading.mid(1);
        QString text =
            tableHead(QStringLiteral("geom"), heading, headComment, builtKey) + "<table>" + headerRow + selRows + "</table>";
        text += renumberedFootnote(codes, usedCodes, &text, builtKey);
        text.replace(blankRow + "</table>", QLatin1String("</table>"));
        geomSelTable = built("<div class=\"tablewrapgeom\" id=\"") + id + " _geom_bonds\" >" + text +
                       built("</div><!-- endtablewrapgeomdiv -->");
    }

    HbondTables hbonds;
    // Row 0 is the column header, so a single row means there is no hydrogen bond to show.
    if (hbondRows.size() >= 2) {
        // Added after the geometry rows, so numerals already given stay. If geometry used
        // positions 2 and 0 and these rows use 3 and 2, usedCodes becomes 2, 0, 3: this table
        // shows i and iii and has no ii.
        for (const QString &row : hbondRows)
            collectCodes(row, numeralIndex, &usedCodes);
        const CifDataItem details =
            getCifData(blockName, QStringLiteral("_vexa_geom_hbonds_special_details"), QString(), QString(), 1, 0, 1);
        const QString note = nullvalue(details.value)
                                 ? QString()
                                 : built("<div class=\"tableheadnotewrap\"><p class=\"tableheadnote\" >") +
                                       textEscape::htmlText(details.value) +
                                       built("</p></div><!-- endtableheadnotewrapdiv -->");
        hbonds = hbondTables(hbondRows, headComment, note, id, hbondExtra, hbondCodes, usedCodes, builtKey);
    }

    // Both containers are written even when their tables are empty, so the list keeps its two
    // entries.
    const QStringList result = {
        atomSiteHtml + adpHtml + built("<div id=\"") + id + " _geom_all\">" + geomSupTable + hbonds.all + built("</div>"),
        built("<div class=\"geomtables\" id=\"") + id + " _geom_publ\">" + geomSelTable + hbonds.published +
            built("</div>")};
    if (scriptWanted)
        scriptOut->append(blockScriptRecord(block, structureIndex, scriptLines, averageLayout));
    return result;
}

QString cifZunaGeom::blockScriptRecord(Cifblock *block, int structureIndex, const QString &scriptLines,
                                       bool averageLayout)
{
    const QString mark = averageLayout || block->modulated ? QStringLiteral("MS") : QString();
    return geomArraysReset() + scriptLines +
           cifblockRecord(block->name, {"y", "y", "y"}, structureIndex, formulaClass(block->name), mark,
                          block->auxText);
}
