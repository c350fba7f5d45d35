/*
 * Builds the HTML tables of crystallization conditions: growth, solutions, cryo treatment and a
 * shorter growth summary. A getMM function passes its builder to crystallizationTable, which makes
 * the item, lets the builder fill it and returns the formatted markup. The builders read their
 * loops, settle the crystal columns through crystalColumns and let the row strings grow crystal by
 * crystal, so a crystal without data must still add empty cells to keep the columns aligned.
 * getXtlGrow and getXtlGrowSol can also fill a list of plain records; getXtlGrow has to run first
 * on that list, because it creates the records to which the other attaches solutions.
 */
#include "mmcif/cifmmxtl.h"

#include <QRegExp>
#include <QVector>

namespace
{

// The order of the list matters to the callers: they ask for rows with these names and read the
// values by position.
QStringList names(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *name : list)
        result << QLatin1String(name);
    return result;
}

// Calling cell() with an empty text gives exactly this markup. allEmpty and the count in
// getXtlGrow rely on that, so the two must change together.
const QString emptyCell = QStringLiteral("<td></td>");

QString cell(const QString &text)
{
    return QStringLiteral("<td>") + text + QStringLiteral("</td>");
}

// Shared start of the notes in three builders; each adds its own sentence on what happens without
// _exptl_crystal.id.
const char crystalRule[] = "Looks for _exptl_crystal.id - if found, extracts crystallization details for those id's "
                           "only (even if loop lists other ids for other crystals).";

// The positions are used as bare numbers by getXtlGrow and getXtlGrowS: 0 crystal id, 1 method, 2
// and 3 details, 4 temperature, 5 its details, 6 apparatus, 7 atmosphere, 8 pressure, 9 time, 10
// seeding, 11 its reference. A new name belongs at the end, or those indexes shift.
QStringList growthNames()
{
    return names({"_exptl_crystal_grow.crystal_id", "_exptl_crystal_grow.method", "_exptl_crystal_grow.details",
                  "_exptl_crystal_grow.pdbx_details", "_exptl_crystal_grow.temp", "_exptl_crystal_grow.temp_details",
                  "_exptl_crystal_grow.apparatus", "_exptl_crystal_grow.atmosphere", "_exptl_crystal_grow.pressure",
                  "_exptl_crystal_grow.time", "_exptl_crystal_grow.seeding", "_exptl_crystal_grow.seeding_ref"});
}

// The text columns handed to sentenceCase. Crystal id, temperature, pressure and time are left
// out; the id in particular must keep its spelling, since rows are selected by it.
QStringList growthFormatted()
{
    return names({"_exptl_crystal_grow.method", "_exptl_crystal_grow.details", "_exptl_crystal_grow.pdbx_details",
                  "_exptl_crystal_grow.temp_details", "_exptl_crystal_grow.apparatus", "_exptl_crystal_grow.atmosphere",
                  "_exptl_crystal_grow.seeding", "_exptl_crystal_grow.seeding_ref"});
}

// A joined free text with its first letter in capitals: the blank that joins
// an empty first part would otherwise take the capital. Nothing but blanks
// stays as it is.
QString capitalised(const QString &text)
{
    // Text that is not blank comes back trimmed as well as capitalised.
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? text : cifStringF::initcaps(trimmed);
}

// The details and the further details of a growth, as one text. No blank
// stands before a comma or semicolon where a part or a line of a text field
// goes on with one: the PDB writes its additions to the author's text so
// ("... lipid mix." and a line ", pH 6.5, ...").
QString joinedDetails(const QString &details, const QString &further)
{
    // Two empty parts give a single blank, not an empty text, so callers must trim before testing
    // for content. "lipid mix." and ", pH 6.5" first become "lipid mix. , pH 6.5" and then "lipid
    // mix., pH 6.5"; the pattern also takes line breaks before the comma.
    QString text = details + QLatin1Char(' ') + further;
    return text.replace(QRegExp(QStringLiteral("\\s+([,;])")), QStringLiteral("\\1"));
}

bool allEmpty(const QString &cells)
{
    // At least one cell is required, so an empty string does not count as all empty. Builders that
    // use this add a cell for each crystal first.
    return QRegExp(QStringLiteral("^(<td></td>)+$")).exactMatch(cells);
}

} // namespace

// The crystal ids of the crystallization tables: those of _exptl_crystal,
// else the distinct ids of the builder's own loop, else one empty id.
static QStringList crystalColumns(const QStringList &crystalIds, const CifLoop &loop, const QString &idName)
{
    QStringList ids = crystalIds;
    if (ids.isEmpty()) {
        // Rows without a crystal id must not open a column of their own next to named crystals.
        for (const QString &id : loop.getUniqueValues(idName)) {
            if (!id.isEmpty())
                ids << id;
        }
    }
    // The single empty id makes the callers' loops run once, so that a table has at least one data
    // column.
    if (ids.isEmpty())
        ids << QString();
    return ids;
}

// Shared first step of both growth builders. The result runs parallel to ids: entry c holds the
// rows of crystal c. The ids are overwritten but the header is appended to, so the caller must
// pass an empty header.
QList<QList<QStringList>> cifMMxtl::growthRows(const CifDataItem &item, QStringList *ids, QString *header)
{
    const QStringList growth = growthNames();
    const QStringList crystalIds = getCrystalIds();
    const CifLoop loop = sentenceCase(builderLoop(item, growth), growthFormatted());
    *ids = crystalColumns(crystalIds, loop, growth.first());
    QList<QList<QStringList>> crystals;
    for (const QString &id : *ids) {
        // A single crystal needs no heading; the header then stays empty and tableOpening writes
        // no heading row.
        if (ids->size() > 1)
            *header += cell(QStringLiteral("Crystal ") + id);
        // A crystal without rows is appended too, since skipping it would shift the later entries
        // against ids.
        crystals.append(loop.getRows(growth, {id}, 0));
    }
    return crystals;
}

// The common frame of the getMM functions. Without a data block the result is an empty text and
// the builder does not run; otherwise only the item's html is used, so a builder has to set it.
QString cifMMxtl::crystallizationTable(const QString &keyName, const std::function<void(CifDataItem *)> &build)
{
    if (datablocks.isEmpty())
        return QString();
    CifDataItem item = mmCifItem(keyName);
    build(&item);
    return fullFormatHtml(item.html);
}

// Value and html receive the same markup, and the item takes the data name that stands for the
// whole table.
void cifMMxtl::fillTable(CifDataItem *item, const QString &table, const QString &keyName)
{
    item->value = table;
    item->html = table;
    item->dataname = keyName;
}

// The heading row begins with a blank cell, which stands above the column of row labels.
QString cifMMxtl::tableOpening(const QString &header)
{
    return header.isEmpty() ? QStringLiteral("<table>")
                            : QStringLiteral("<table><tr><td> </td>") + header + QStringLiteral("</tr>");
}

// Makes four rows of texts with one cell per crystal, leaves out the rows that have no text for
// any crystal, and leaves the value empty if no row remains.
void cifMMxtl::getXtlCryo(CifDataItem *item)
{
    const QStringList cryo = names(
        {"_pdbx_exptl_crystal_cryo_treatment.crystal_id", "_pdbx_exptl_crystal_cryo_treatment.final_solution_details",
         "_pdbx_exptl_crystal_cryo_treatment.soaking_details", "_pdbx_exptl_crystal_cryo_treatment.cooling_details",
         "_pdbx_exptl_crystal_cryo_treatment.annealing_details"});
    const QStringList crystalIds = getCrystalIds();
    // The crystal id at position 0 is kept out of the case change because it is the key for
    // selecting rows.
    const CifLoop loop = sentenceCase(builderLoop(*item, cryo), cryo.mid(1));
    const QStringList ids = crystalColumns(crystalIds, loop, cryo.first());
    QVector<QString> rows(4);
    for (const QString &id : ids) {
        // Several rows for one crystal are joined with blanks into one cell per text, so that the
        // number of cells stays equal to the number of crystals.
        QVector<QString> texts(4);
        for (const QStringList &row : loop.getRows(cryo, {id}, 0)) {
            for (int k = 0; k < 4; ++k)
                texts[k] += QLatin1Char(' ') + initcaps(row.at(k + 1));
        }
        // Trimming removes the blank put before the first text. A crystal without rows gives empty
        // texts here and thus empty cells.
        for (int k = 0; k < 4; ++k)
            rows[k] += cell(texts.at(k).trimmed());
    }
    const char *labels[] = {"Final cryoprotection solution", "Soaking", "Cooling", "Annealing"};
    QString table;
    for (int k = 0; k < 4; ++k) {
        // One crystal with a text is enough to keep the row; the others then show empty cells in
        // it.
        if (!allEmpty(rows.at(k)))
            table += QStringLiteral("<tr><td>") + QLatin1String(labels[k]) + QStringLiteral("</td>") + rows.at(k) +
                     QStringLiteral("</tr>");
    }
    table = shaded(table);
    // The table tags are added last, so that a table without rows stays an empty text instead of
    // an empty frame.
    if (!table.isEmpty())
        table = QStringLiteral("<table>") + table + QStringLiteral("</table>");
    fillTable(item, table, QStringLiteral("_pdbx_exptl_crystal_cryo_treatment.final_solution_details"));
    item->note = QLatin1Char('#') + cryo.join(QLatin1Char('#')) + QLatin1Char('#') + QLatin1String(crystalRule) +
                 QStringLiteral("Otherwise, extracts crystallization details for all id's (crystals) listed in the "
                                "_exptl_crystal_grow.method loop<br>[OwnFrame]");
}

QString cifMMxtl::getMMcrystallizationCryo()
{
    return crystallizationTable(QStringLiteral("_pdbx_exptl_crystal_cryo_treatment.final_solution_details"),
                                [this](CifDataItem *item) { getXtlCryo(item); });
}

// Joins two loops: solutions are selected by crystal id, components by crystal id and solution id
// together. The table shows three kinds of solution, while the optional list receives every
// solution found for its crystal.
void cifMMxtl::getXtlGrowSol(CifDataItem *item, QList<CifXtlizationData> *list)
{
    const QStringList solNames =
        names({"_pdbx_exptl_crystal_grow_sol.crystal_id", "_pdbx_exptl_crystal_grow_sol.sol_id",
               "_pdbx_exptl_crystal_grow_sol.volume", "_pdbx_exptl_crystal_grow_sol.volume_units",
               "_pdbx_exptl_crystal_grow_sol.pH"});
    const QStringList compNames =
        names({"_pdbx_exptl_crystal_grow_comp.crystal_id", "_pdbx_exptl_crystal_grow_comp.sol_id",
               "_pdbx_exptl_crystal_grow_comp.comp_name", "_pdbx_exptl_crystal_grow_comp.conc",
               "_pdbx_exptl_crystal_grow_comp.conc_range", "_pdbx_exptl_crystal_grow_comp.conc_units",
               "_pdbx_exptl_crystal_grow_comp.comp_id", "_pdbx_exptl_crystal_grow_comp.vexa_ph"});
    const CifDataItem compItem = mmCifItem(compNames.at(0), compNames.at(1), compNames.at(2));
    const CifDataItem solItem = mmCifItem(solNames.at(0), solNames.at(1), solNames.at(4));
    const CifLoop solLoop = builderLoop(solItem, solNames);
    const CifLoop compLoop = sentenceCase(builderLoop(compItem, compNames), {compNames.at(2)});
    // The fallback ids come from the solution loop, so a crystal named only in the component loop
    // gets no column.
    const QStringList ids = crystalColumns(getCrystalIds(), solLoop, solNames.first());
    // The order is shared with rows, cells and the labels further down: position 0 is the
    // macromolecule, 1 the precipitant, 2 the reservoir.
    const QStringList kinds{QStringLiteral("macromolecule"), QStringLiteral("precipitant"),
                            QStringLiteral("reservoir")};
    QVector<QString> rows(3);
    const auto usable = [](const QString &value) {
        return !value.isEmpty() && value != QLatin1String(".") && value != QLatin1String("?");
    };
    for (const QString &id : ids) {
        QList<CifXtlizationSol> solutions;
        for (const QStringList &row : solLoop.getRows(solNames, {id}, 0)) {
            CifXtlizationSol solution;
            solution.crystalId = row.at(0);
            solution.solId = row.at(1);
            solution.volume = row.at(2);
            solution.volumeUnits = row.at(3);
            solution.pH = row.at(4);
            solution.volumeText = row.at(2) + QLatin1Char(' ') + translateUnitCode(row.at(3));
            // Both ids are needed, because different crystals may use the same solution id, such
            // as "reservoir".
            for (const QStringList &comp : compLoop.getRows(compNames, {row.at(0), row.at(1)}, 0)) {
                CifXtlizationComp component;
                component.crystalId = comp.at(0);
                component.solId = comp.at(1);
                component.compId = comp.at(6);
                component.compName = comp.at(2);
                component.conc = comp.at(3);
                component.concRange = comp.at(4);
                component.concUnits = comp.at(5);
                component.pH = comp.at(7);
                solution.components.append(component);
                // The range is shown only if the concentration itself is missing: "?" with the
                // range "10-12" gives "10-12", but "20" with the same range gives "20". The record
                // keeps both as they are.
                const QString conc = !usable(comp.at(3)) && usable(comp.at(4)) ? comp.at(4) : comp.at(3);
                const QString pH =
                    nullvalue(comp.at(7)) ? QString() : QStringLiteral("pH ") + comp.at(7) + QStringLiteral(", ");
                // Each component ends in a comma, so the next one or the pH of the solution can
                // follow directly. Tris at pH 8.0 and 50 with a unit shown as mM reads "Tris (pH
                // 8.0, 50 mM),".
                solution.componentsText += QLatin1Char(' ') + comp.at(2) + QStringLiteral(" (") + pH + conc +
                                           QLatin1Char(' ') + translateUnitCode(comp.at(5)) + QStringLiteral("),");
            }
            solutions.append(solution);
        }
        QStringList cells{emptyCell, emptyCell, emptyCell};
        for (const CifXtlizationSol &solution : solutions) {
            QString text = solution.volumeText + QStringLiteral(", ") + solution.componentsText;
            if (!nullvalue(solution.pH))
                text += QStringLiteral(" pH ") + solution.pH;
            // Trimming comes first so that a separator left at the end becomes the last character
            // and can be cut. A volume without components and pH, "2 ml, ", ends up as "2 ml".
            text = text.trimmed();
            if (text.endsWith(QLatin1Char(',')))
                text.chop(1);
            // Letter case does not matter here. A solution with another id is not shown but stays
            // in the list of solutions, and of two solutions of the same kind the later one
            // replaces the earlier in the cell.
            const int kind = kinds.indexOf(solution.solId.toLower());
            if (kind >= 0)
                cells[kind] = cell(text);
        }
        // Kinds that were not found add their empty cell, which keeps the columns of all crystals
        // aligned.
        for (int k = 0; k < 3; ++k)
            rows[k] += cells.at(k);
        // No record is created here: a crystal without a matching record in the list is passed
        // over, and solutions already attached to a matching one are replaced.
        if (list) {
            for (CifXtlizationData &entry : *list) {
                if (entry.crystalId == id)
                    entry.solutions = solutions;
            }
        }
    }
    const char *labels[] = {"Macromolecule", "Precipitant", "Reservoir"};
    QString table;
    for (int k = 0; k < 3; ++k) {
        if (!allEmpty(rows.at(k)))
            table += QStringLiteral("<tr><td>") + QLatin1String(labels[k]) + QStringLiteral("</td>") + rows.at(k) +
                     QStringLiteral("</tr>");
    }
    // Unlike the cryo table, this one is never left without rows: if all three are empty, one
    // blank row with a cell per crystal stands in.
    if (table.isEmpty())
        table = QStringLiteral("<tr><td></td>") + emptyCell.repeated(ids.size()) + QStringLiteral("</tr>");
    table = QStringLiteral("<table>") + shaded(table) + QStringLiteral("</table>");
    fillTable(item, table, QStringLiteral("_pdbx_exptl_crystal_grow_sol.crystal_id"));
    item->note = QLatin1Char('#') + solNames.join(QLatin1Char('#')) + QLatin1Char('#') +
                 compNames.join(QLatin1Char('#')) + QStringLiteral("##") + QLatin1String(crystalRule) +
                 QStringLiteral("Otherwise, extracts crystallization details for all id's listed in the "
                                "_pdbx_exptl_crystal_grow_sol loop<br>[OwnFrame]");
}

QString cifMMxtl::getMMcrystallizationSol()
{
    return crystallizationTable(QStringLiteral("_pdbx_exptl_crystal_grow_sol.crystal_id"),
                                [this](CifDataItem *item) { getXtlGrowSol(item); });
}

// Fills eight rows crystal by crystal and, if a list is given, appends one record per crystal,
// also for a crystal without growth data.
void cifMMxtl::getXtlGrow(CifDataItem *item, QList<CifXtlizationData> *list)
{
    QStringList ids;
    QString header;
    const QList<QList<QStringList>> crystals = growthRows(*item, &ids, &header);
    QVector<QString> rows(8);
    for (int c = 0; c < ids.size(); ++c) {
        const QList<QStringList> &selected = crystals.at(c);
        // The loop over the rows below adds nothing for such a crystal, so the empty cells have to
        // come from here.
        if (selected.isEmpty()) {
            for (QString &row : rows)
                row += emptyCell;
        }
        for (const QStringList &row : selected) {
            rows[0] += cell(initcaps(row.at(1)));
            // The temperature details, often a range, stand in only when there is no single
            // temperature.
            rows[1] += cell(nullvalue(row.at(4)) ? row.at(5) : row.at(4));
            rows[2] += cell(initcaps(row.at(6)));
            rows[3] += cell(row.at(7));
            rows[4] += cell(row.at(8));
            rows[5] += cell(row.at(9));
            // The reference is shown only together with its label, so a null one must not leave
            // empty brackets behind.
            rows[6] += cell(nullvalue(row.at(11)) ? initcaps(row.at(10))
                                                  : initcaps(row.at(10)) + QStringLiteral(" (reference: ") +
                                                        initcaps(row.at(11)) + QLatin1Char(')'));
            rows[7] += cell(capitalised(joinedDetails(row.at(2), row.at(3))));
        }
        if (list) {
            CifXtlizationData data;
            data.crystalId = ids.at(c);
            // With several growth rows for one crystal the record keeps the values of the last,
            // whereas the table shows a cell for each. Without rows only the crystal id is set.
            if (!selected.isEmpty()) {
                const QStringList &last = selected.last();
                data.method = last.at(1);
                data.temp = last.at(4);
                data.tempDetails = last.at(5);
                data.apparatus = last.at(6);
                data.atmosphere = last.at(7);
                data.pressure = last.at(8);
                data.time = last.at(9);
                data.seeding = last.at(10);
                data.seedingRef = last.at(11);
            }
            list->append(data);
        }
    }
    const char *labels[] = {"Crystallization method", "Temperature (K)",     "Apparatus", "Atmosphere",
                            "Pressure (kPa)",         "Crystal growth time", "Seeding",   "Additional details"};
    QString table = tableOpening(header);
    for (int k = 0; k < 8; ++k) {
        // Method, temperature and additional details are shown even when empty. The five rows
        // between are dropped once they hold as many empty cells as there are crystals: with two
        // crystals of one row each, two empty cells drop the row and one keeps it.
        const bool optional = k >= 2 && k <= 6;
        if (!optional || rows.at(k).count(emptyCell) < ids.size())
            table += QStringLiteral("<tr><td>") + QLatin1String(labels[k]) + QStringLiteral("</td>") + rows.at(k) +
                     QStringLiteral("</tr>");
    }
    table = shaded(table + QStringLiteral("</table>"));
    fillTable(item, table, QStringLiteral("_exptl_crystal_grow.method"));
    item->note = QLatin1Char('#') + growthNames().join(QLatin1Char('#')) + QLatin1Char('#') +
                 QLatin1String(crystalRule) +
                 QStringLiteral("Otherwise, extracts crystallization details for all id's (crystals) listed in the "
                                "_exptl_crystal_grow. loop. <br>[OwnFrame]");
}

QString cifMMxtl::getMMcrystallization()
{
    return crystallizationTable(QStringLiteral("_exptl_crystal_grow.method"),
                                [this](CifDataItem *item) { getXtlGrow(item); });
}

// Builds a fixed form of eight rows. Temperature and method phrases are taken out of the free-text
// details, so that what remains can serve as the composition of the reservoir solution, and they
// fill in where the CIF has no value of its own.
void cifMMxtl::getXtlGrowS(CifDataItem *item)
{
    QStringList ids;
    QString header;
    const QList<QList<QStringList>> crystals = growthRows(*item, &ids, &header);
    QVector<QString> rows(8);
    for (int c = 0; c < ids.size(); ++c) {
        const QList<QStringList> &selected = crystals.at(c);
        if (selected.isEmpty()) {
            for (QString &row : rows)
                row += emptyCell;
        }
        for (const QStringList &row : selected) {
            QString reservoir = joinedDetails(row.at(2), row.at(3));
            QString takenTemp;
            QString composed;
            if (!reservoir.trimmed().isEmpty()) {
                // Only a number followed by K is taken: "temperature 293K" gives "293", while
                // "temperature 20 C" stays in the text.
                QRegExp temperature(QStringLiteral("temperature\\s+([\\d\\.]+)\\s*K"), Qt::CaseInsensitive);
                if (temperature.indexIn(reservoir) >= 0)
                    takenTemp = temperature.cap(1);
                // The capture has to be read before this, since the replacement removes every such
                // phrase. A blank takes its place so that the neighbouring words do not run
                // together.
                reservoir.replace(temperature, QStringLiteral(" "));
                const char *methods[] = {"vapou?r\\s+diffusion", "(hanging|sitting)\\s+drop", "(micro)?dialysis"};
                // The phrases are removed from the text even if the CIF names a method; the
                // composed text is used only if it does not. Without vapour diffusion it starts
                // with a comma, as in ", sitting drop".
                for (int k = 0; k < 3; ++k) {
                    QRegExp method(QLatin1String(methods[k]), Qt::CaseInsensitive);
                    if (method.indexIn(reservoir) >= 0)
                        composed = k == 0 ? method.cap(0) : composed + QStringLiteral(", ") + method.cap(0);
                    reservoir.replace(method, QStringLiteral(" "));
                }
            }
            QString methodText = row.at(1);
            if (!row.at(1).isEmpty()) {
                // A method such as "Vapor diffusion, hanging drop" is removed piece by piece,
                // because the details may name its parts separately or in another order.
                for (const QString &piece : row.at(1).split(QLatin1Char(','))) {
                    if (!piece.isEmpty())
                        reservoir.remove(piece, Qt::CaseInsensitive);
                }
                // One pass is not enough: in ", , ," it joins the first two commas and leaves ",
                // ,", which only the next pass reduces to one.
                const QRegExp doubleComma(QStringLiteral(",\\s*,"));
                while (reservoir.contains(doubleComma))
                    reservoir.replace(doubleComma, QStringLiteral(","));
                reservoir.replace(QRegExp(QStringLiteral("\\s+\\,")), QStringLiteral(","));
                reservoir.remove(QRegExp(QStringLiteral("\\,\\s*$")));
                // A full stop before a blank is dropped, while a decimal point survives because a
                // digit follows it: "0.1 M Tris. pH 6.5" becomes "0.1 M Tris pH 6.5".
                reservoir.replace(QRegExp(QStringLiteral("\\.\\s")), QStringLiteral(" "));
            } else if (!composed.isEmpty()) {
                // Removes the comma left in front when the first of the three patterns found
                // nothing.
                methodText = composed.remove(QRegExp(QStringLiteral("^\\s*,\\s*")));
            }
            // The CIF's own temperature comes first, then its temperature details, and the number
            // found in the free text last.
            const QString temp = !nullvalue(row.at(4)) ? row.at(4) : !nullvalue(row.at(5)) ? row.at(5) : takenTemp;
            rows[0] += cell(initcaps(methodText));
            rows[1] += cell(initcaps(row.at(6)));
            rows[2] += cell(temp);
            // This row and the other three with a bare empty cell are not filled from the CIF;
            // they stay as blank fields under their labels.
            rows[3] += emptyCell;
            rows[4] += emptyCell;
            rows[5] += cell(capitalised(reservoir));
            rows[6] += emptyCell;
            rows[7] += emptyCell;
        }
    }
    const char *labels[] = {"Method",
                            "Plate type",
                            "Temperature (K)",
                            "Protein concentration",
                            "Buffer composition of protein solution",
                            "Composition of reservoir solution",
                            "Volume and ratio of drop",
                            "Volume of reservoir"};
    QString table = tableOpening(header);
    // No row is left out here, even if it is empty, so the form keeps its eight lines.
    for (int k = 0; k < 8; ++k)
        table += QStringLiteral("<tr><td>") + QLatin1String(labels[k]) + QStringLiteral("</td>") + rows.at(k) +
                 QStringLiteral("</tr>");
    table += QStringLiteral("</table>");
    fillTable(item, table, QStringLiteral("_exptl_crystal_grow.method"));
}

QString cifMMxtl::getMMcrystallizationS()
{
    return crystallizationTable(QStringLiteral("_exptl_crystal_grow.method"),
                                [this](CifDataItem *item) { getXtlGrowS(item); });
}
