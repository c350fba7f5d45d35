/*
 * Turns the biological assembly data of an entry into preview text: the formula weight, the
 * assembly details, and a pair of table rows with assembly and mass. Each builder reads the item
 * it is given either as a loop or as single values, builds its text and passes that to fillItem().
 * The _struct_biol category comes first; where it yields nothing, structAssemblies() and
 * polymerMasses() supply the text from _pdbx_struct_assembly and _entity. Cells of a row are read
 * by position, so the order in which names are requested decides what each index means.
 */
#include "mmcif/cifmmmol.h"

#include "common/cifloop.h"

namespace
{

const char idName[] = "_struct_biol.id";
const char detailsName[] = "_struct_biol.details";
const char weightName[] = "_struct_biol.pdbx_formula_weight";
const char methodName[] = "_struct_biol.pdbx_formula_weight_method";
const char entityWeightName[] = "_entity.formula_weight";
// The assembly of the PDB's form: id, oligomer, count, definition, method.
const char *const assemblyNames[] = {"_pdbx_struct_assembly.id", "_pdbx_struct_assembly.oligomeric_details",
                                     "_pdbx_struct_assembly.oligomeric_count", "_pdbx_struct_assembly.details",
                                     "_pdbx_struct_assembly.method_details"};

// An id worth a prefix: not empty and no null (compared exactly).
bool usableId(const QStringList &ids, int index)
{
    // The ids are a list of their own and may be shorter than the values; a value past their end
    // goes without a prefix.
    if (index >= ids.size())
        return false;
    const QString &id = ids.at(index);
    return !id.isEmpty() && id != QLatin1String("?") && id != QLatin1String(".");
}

} // namespace

// A loop gives one entry per row that has a weight: id 1, weight 28662.4 and method calculated
// become "(1)#KJZ#28662.4 (method: calculated)". A single weight is printed without its id.
void cifMMmol::getStructBiolWt(CifDataItem *item)
{
    const QString key = QLatin1String(weightName);
    QString text;
    if (item->looped) {
        const QStringList ids = getDataFromList(item->loopList, QLatin1String(idName), 1);
        const QStringList weights = getDataFromList(item->loopList, key, 1);
        const QStringList methods = getDataFromList(item->loopList, QLatin1String(methodName), 1);
        QStringList entries;
        for (int i = 0; i < weights.size(); ++i) {
            // Ids, weights and methods are matched by index, so a row without a weight is skipped,
            // not removed from its list, which would shift the others against it.
            if (nullvalue(weights.at(i)))
                continue;
            QString entry = (usableId(ids, i) ? QLatin1Char('(') + ids.at(i) + QStringLiteral(")#KJZ#") : QString()) +
                            weights.at(i);
            if (i < methods.size() && !nullvalue(methods.at(i)))
                entry += QStringLiteral(" (method: ") + methods.at(i) + QLatin1Char(')');
            entries.append(entry);
        }
        text = joinPrefixedLines(entries, QStringLiteral(" <br>"));
    } else {
        const CifDataItem method = mmCifItem(QLatin1String(methodName));
        const CifDataItem weight = mmCifItem(key);
        if (!nullvalue(weight.value)) {
            text = weight.html;
            if (!nullvalue(method.html))
                text += QStringLiteral(" (method: ") + method.html + QLatin1Char(')');
        }
    }
    text = text.trimmed();
    text.replace(QLatin1String("</p><p>"), QLatin1String("<br><br>"));
    // This html must be built before the next test, which may overwrite text. polymerMasses() runs
    // only if text is empty, and only a non-empty result replaces the html with one for
    // _entity.formula_weight. If both are empty, the html made here from the empty text stays.
    QString html = builderHtml(*item, key, text);
    if (text.isEmpty() && !(text = polymerMasses()).isEmpty())
        html = mmItemLink(firstBlockName(), QLatin1String(entityWeightName), text);
    fillItem(item, text, html, key,
             QStringLiteral("#_struct_biol.pdbx_formula_weight##_struct_biol.pdbx_formula_weight_method##_struct_"
                            "biol.id##_entity.formula_weight##_entity.type#If looped with _struct_biol.id will "
                            "include the id's. Without assembly weights, the formula weight of each polymer entity"));
}

void cifMMmol::getStructBiolDetails(CifDataItem *item)
{
    const QString key = QLatin1String(detailsName);
    QString text;
    if (item->looped) {
        const QStringList ids = getDataFromList(item->loopList, QLatin1String(idName), 1);
        const QStringList details = getDataFromList(item->loopList, key, 1);
        QStringList entries;
        for (int i = 0; i < details.size(); ++i) {
            if (nullvalue(details.at(i)))
                continue;
            entries.append((usableId(ids, i) ? QLatin1Char('(') + ids.at(i) + QStringLiteral(")#KJZ#") : QString()) +
                           details.at(i));
        }
        text = joinPrefixedLines(entries, QStringLiteral("; "));
    } else if (!nullvalue(item->value)) {
        text = item->html;
    }
    // Trimming has to come first: in text that ends in "; " the semicolon is the last character
    // only once the space is gone.
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    text.replace(QLatin1String("</p><p>"), QLatin1String("<br><br>"));
    QString html = builderHtml(*item, key, text);
    if (text.isEmpty() && !(text = structAssemblies()).isEmpty())
        html = mmItemLink(firstBlockName(), QLatin1String(assemblyNames[0]), text);
    fillItem(item, text, html, key,
             QStringLiteral("#_struct_biol.details##_struct_biol.id##_pdbx_struct_assembly.id##_pdbx_struct_"
                            "assembly.oligomeric_details##_pdbx_struct_assembly.oligomeric_count##_pdbx_struct_"
                            "assembly.details##_pdbx_struct_assembly.method_details#If more than one id, will print "
                            "(_struct_biol.id) - to be mapped elsewhere? Without _struct_biol.details, the "
                            "assemblies of _pdbx_struct_assembly"));
}

// Gives one line per assembly, or an empty string if no row says anything, which the callers treat
// as nothing to show. Id 1 with tetrameric, 4, author_defined_assembly and light scattering reads
// "(1)#KJZ#tetrameric (oligomeric count: 4); author defined assembly (light scattering)".
QString cifMMmol::structAssemblies()
{
    QStringList names;
    for (const char *name : assemblyNames)
        names.append(QLatin1String(name));
    QStringList entries;
    // The cells follow assemblyNames: 0 id, 1 oligomer, 2 count, 3 definition, 4 method.
    // Reordering that array changes what every index below reads.
    for (const QStringList &row : categoryRows(names)) {
        QString entry = row.at(1);
        if (!row.at(2).isEmpty())
            entry += (entry.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("(oligomeric count: ") +
                     row.at(2) + QLatin1Char(')');
        // How the assembly was defined, in words: "author_defined_assembly".
        QString defined = row.at(3);
        defined.replace(QLatin1Char('_'), QLatin1Char(' '));
        if (!row.at(4).isEmpty())
            defined +=
                (defined.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1Char('(') + row.at(4) + QLatin1Char(')');
        if (!defined.isEmpty())
            entry += (entry.isEmpty() ? QString() : QStringLiteral("; ")) + defined;
        // An id alone is not worth a line, so this check comes before the prefix is added.
        if (entry.isEmpty())
            continue;
        entries.append((usableId(row, 0) ? QLatin1Char('(') + row.at(0) + QStringLiteral(")#KJZ#") : QString()) +
                       entry);
    }
    return joinPrefixedLines(entries, QStringLiteral(" <br>"));
}

// Lists the weight of each polymer entity, as in "Trypsin:#KJZ#23324.3", or the bare weight where
// there is no description. Both the weight item and the mass row fall back on it.
QString cifMMmol::polymerMasses()
{
    const QStringList names{QStringLiteral("_entity.id"), QStringLiteral("_entity.type"),
                            QLatin1String(entityWeightName), QStringLiteral("_entity.pdbx_description")};
    QStringList lines;
    // An entity without a type is kept; a type that is given must read "polymer", in any letter
    // case.
    for (const QStringList &row : categoryRows(names)) {
        // Waters, ions and ligands are no part of the macromolecule's mass.
        if (row.at(2).isEmpty() || (!row.at(1).isEmpty() && row.at(1).toLower() != QLatin1String("polymer")))
            continue;
        lines.append((row.at(3).isEmpty() ? QString() : row.at(3) + QStringLiteral(":#KJZ#")) + row.at(2));
    }
    return joinPrefixedLines(lines, QStringLiteral(" <br>"));
}

// Looped or not, the data is first brought into one CifLoop, so that formatting and row handling
// have a single form to work on.
void cifMMmol::getStructBiol(CifDataItem *item)
{
    const QStringList names{QLatin1String(idName), QLatin1String(detailsName), QLatin1String(weightName),
                            QLatin1String(methodName)};
    CifLoop loop;
    if (item->looped) {
        loop = CifLoop(*item, QStringLiteral("nodots"));
    } else {
        // The list starts with the number of columns, then has the names, then the values: here
        // "4", four names, four values. A null goes in as an empty string, since leaving it out
        // would shift the values after it.
        QStringList list{QString::number(names.size())};
        list += names;
        for (const QString &name : names) {
            const QString value = mmCifItem(name).value;
            list.append(nullvalue(value) ? QString() : value);
        }
        loop.setLoop(list, QStringLiteral("nodots"));
    }
    loop = loop.formatItems({QLatin1String(detailsName), QLatin1String(methodName)}, QStringLiteral("nodots"),
                            &properNames, &genera, &italicNames, &ucAbbreviations);
    const QList<QStringList> rows = loop.getRows(names, QStringList(), 0);
    const QString assemblyStart = QStringLiteral("<tr><td>Macromolecular assembly</td><td>");
    QString assemblyRow;
    QString massRow;
    // A single row keeps its mass as given, together with the method. Any other number of rows,
    // zero included, takes the summing branch.
    if (rows.size() == 1) {
        const QStringList &row = rows.first();
        assemblyRow = assemblyStart + (nullvalue(row.at(1)) ? QString() : row.at(1)) + QStringLiteral("</td></tr>");
        massRow = QStringLiteral("<tr><td>Mass (Da)</td><td>");
        if (!nullvalue(row.at(2)))
            massRow += row.at(2);
        if (!nullvalue(row.at(3)))
            massRow += QStringLiteral(" (method: ") + row.at(3) + QLatin1Char(')');
        massRow += QStringLiteral("</td></tr>");
    } else {
        int described = 0;
        double total = 0.0;
        for (const QStringList &row : rows) {
            if (!nullvalue(row.at(1)))
                ++described;
            if (!nullvalue(row.at(2)))
                total += row.at(2).toDouble();
        }
        QString text;
        for (const QStringList &row : rows) {
            if (nullvalue(row.at(1)))
                continue;
            text += row.at(1);
            // Several described rows each carry their own mass, as in "dimer (mass: 28662.4 Da;
            // calculated)". With only one, the mass is left to the mass row.
            if (described > 1 && !nullvalue(row.at(2))) {
                text += QStringLiteral(" (mass: ") + row.at(2) + QStringLiteral(" Da");
                if (!nullvalue(row.at(3)))
                    text += QStringLiteral("; ") + row.at(3);
                text += QLatin1Char(')');
            }
            text += QStringLiteral("; ");
        }
        text = text.trimmed();
        if (text.endsWith(QLatin1Char(';')))
            text.chop(1);
        assemblyRow = assemblyStart + text + QStringLiteral("</td></tr>");
        // Six significant digits are kept: 14331.2 and 20500.41 add up to 34831.6. A total of 0
        // leaves the cell empty, which the fallback below looks for.
        const QString massCell = total > 0 ? QStringLiteral("<td>") + QString::number(total, 'g', 6) +
                                                 QStringLiteral("</td></tr>")
                                           : QStringLiteral("<td></td></tr>");
        massRow = (described > 1 ? QStringLiteral("<tr><td>Total mass (Da)</td>") : QStringLiteral("<tr><td>Mass (Da)</td>")) +
                  massCell;
    }
    // Where the category says nothing, what the PDB's form of an entry says.
    const QString emptyCell = QStringLiteral("<td></td></tr>");
    if (assemblyRow.endsWith(emptyCell))
        assemblyRow = assemblyStart + structAssemblies() + QStringLiteral("</td></tr>");
    // Only the empty cell is cut off, so the label chosen above, "Mass (Da)" or "Total mass (Da)",
    // survives. A method given without a mass already fills the cell of a single row and keeps the
    // fallback out.
    if (massRow.endsWith(emptyCell))
        massRow = massRow.left(massRow.size() - emptyCell.size()) + QStringLiteral("<td>") + polymerMasses() +
                  QStringLiteral("</td></tr>");
    const QString rowsText = assemblyRow + massRow;
    fillItem(item, rowsText, rowsText, QLatin1String(detailsName),
             QLatin1Char('#') + names.join(QLatin1Char('#')) +
                 QStringLiteral("##If more than one _struct_biol.details, will sum _struct_biol.pdbx_formula_weight"));
}
