/*
 * Builds the table of how the sample was produced, with one column per entity and one row per kind
 * of step. getEntityProd() turns the protocols of _pdbx_entity_prod_protocol into CifEntProtocol
 * steps and lets productionTable() lay them out. If that table comes out empty, the same layout is
 * run on the steps expressionSteps() draws from _entity_src_gen. A step reaches a row only if its
 * type equals the row's label exactly, so labels and steps have to come from the same set.
 */
#include "mmcif/cifmmmol.h"

#include "common/cifloop.h"

namespace
{

// The protocol types in the order of the table's rows, with their labels;
// "other" also takes every type not in the list.
const struct {
    // Compared exactly, letter case included: "pcr" is not "PCR" and lands under "Additional
    // details".
    const char *type;
    const char *label;
} protocolTypes[] = {
    {"selection", "Target selection"}, {"PCR", "PCR"},       {"cloning", "Cloning"},
    {"expression", "Expression"},      {"growth", "Growth"}, {"purification", "Purification"},
    {"NMR", "NMR"},                    {"other", "Additional details"},
};

// The rows an entry's engineered sources give where it has no protocols.
const QStringList expressionLabels{QStringLiteral("Expression host"), QStringLiteral("Expression vector"),
                                   QStringLiteral("Plasmid")};

} // namespace

// One production step of one entity: its place in the data, the entity,
// the row it goes into (the label of its protocol type) and its text.
struct cifMMmol::CifEntProtocol {
    int row;
    QString entityId;
    QString type;
    QString text;
};

void cifMMmol::getEntityProd(CifDataItem *item)
{
    const QStringList names{QStringLiteral("_pdbx_entity_prod_protocol.entity_id"),
                            QStringLiteral("_pdbx_entity_prod_protocol.protocol_type"),
                            QStringLiteral("_pdbx_entity_prod_protocol.protocol")};
    QList<QStringList> columns;
    if (item->looped) {
        columns = getDataListsFromList(formattedLoopList(*item, {names.at(2)}), names);
    } else {
        for (const QString &name : names) {
            const QString value = mmCifItem(name).value;
            // An unusable value becomes an empty string, so the single row keeps all three
            // columns. If its text is empty too, no table results and the expression data takes
            // over.
            columns.append(QStringList(usableValue(value) ? value : QString()));
        }
    }
    const QStringList &entityIds = columns.at(0);
    const QStringList &types = columns.at(1);
    const QStringList &texts = columns.at(2);

    QStringList labels;
    for (const auto &known : protocolTypes)
        labels.append(QLatin1String(known.label));
    QList<CifEntProtocol> protocols;
    for (int j = 0; j < types.size(); ++j) {
        // The type starts as the last label, "Additional details", and is replaced only when a
        // known type matches. That entry therefore has to stay last in protocolTypes.
        CifEntProtocol protocol{j, entityIds.value(j), labels.last(), initcaps(texts.value(j))};
        for (const auto &known : protocolTypes) {
            if (types.at(j) == QLatin1String(known.type))
                protocol.type = QLatin1String(known.label);
        }
        protocols.append(protocol);
    }
    QString table = productionTable(labels, protocols);
    if (table.isEmpty())
        table = productionTable(expressionLabels, expressionSteps());
    fillItem(item, table, table, names.at(1),
             QStringLiteral("#_pdbx_entity_prod_protocol.entity_id##_pdbx_entity_prod_protocol.protocol_type##_pdbx_"
                            "entity_prod_protocol.protocol##_entity_src_gen.entity_id##_entity_src_gen.pdbx_host_org_"
                            "scientific_name##_entity_src_gen.pdbx_host_org_strain##_entity_src_gen.pdbx_host_org_"
                            "vector##_entity_src_gen.plasmid_name#Includes all protocol types in output, though "
                            "published version would ignore inapplicable items. Maps entity id's etc. Questions "
                            "unknown protocols/ entity ids [NB: uses new loop access/sorting functions OwnFrame]. "
                            "Without protocols, the expression host, vector and plasmid of each engineered entity"));
}

// Splits each source row into three steps: host, vector and plasmid. Empty ones are passed on as
// well, since productionTable() leaves out rows without text.
QList<cifMMmol::CifEntProtocol> cifMMmol::expressionSteps()
{
    QList<CifEntProtocol> steps;
    const QList<QStringList> rows = categoryRows(
        {QStringLiteral("_entity_src_gen.entity_id"), QStringLiteral("_entity_src_gen.pdbx_host_org_scientific_name"),
         QStringLiteral("_entity_src_gen.pdbx_host_org_strain"), QStringLiteral("_entity_src_gen.pdbx_host_org_vector"),
         QStringLiteral("_entity_src_gen.plasmid_name")});
    for (int j = 0; j < rows.size(); ++j) {
        const QStringList &row = rows.at(j);
        QString host = row.at(1);
        // A host named with its strain ("Escherichia coli BL21(DE3)") is not
        // given the strain again.
        const auto squeezed = [](QString text) { return text.remove(QLatin1Char(' ')).toLower(); };
        if (!host.isEmpty() && !row.at(2).isEmpty() && !squeezed(host).contains(squeezed(row.at(2))))
            host += QStringLiteral(" (strain: ") + row.at(2) + QLatin1Char(')');
        // k picks the label and the cell together: 0 is the host built above, 1 reads cell 3
        // (vector) and 2 reads cell 4 (plasmid). Cell 2, the strain, is already part of the host.
        for (int k = 0; k < 3; ++k)
            steps.append({j, row.at(0), expressionLabels.at(k), k == 0 ? host : row.at(k + 2)});
    }
    return steps;
}

// Returns an empty string if no step has text under one of the labels for an entity with a column.
// getEntityProd() takes that as the sign to try its second source.
QString cifMMmol::productionTable(const QStringList &labels, const QList<CifEntProtocol> &steps)
{
    // One column per described entity, in order of first appearance, so
    // that the table reads the same on every run.
    ensureEntityDescriptions();
    QStringList columnIds;
    QStringList seen;
    for (const CifEntProtocol &step : steps) {
        if (seen.contains(step.entityId))
            continue;
        // The id is noted before its description is checked, so an undescribed entity is looked up
        // once. It gets no column, and its steps do not appear in the table.
        seen.append(step.entityId);
        if (usableValue(entityDescriptions.value(step.entityId)))
            columnIds.append(step.entityId);
    }

    QString header;
    if (!columnIds.isEmpty()) {
        header = QStringLiteral("<tr><td></td>");
        for (const QString &id : qAsConst(columnIds))
            header += QStringLiteral("<td>") + entityDescriptions.value(id) + QStringLiteral("</td>");
        header += QStringLiteral("</tr>");
    }
    QString rows;
    for (const QString &label : labels) {
        QString row = QStringLiteral("<tr><td>") + label + QStringLiteral("</td>");
        bool hasText = false;
        for (const QString &id : qAsConst(columnIds)) {
            row += QStringLiteral("<td>");
            // Steps of the same type and entity share one cell, in the order of the data, each
            // after a space.
            for (const CifEntProtocol &step : steps) {
                if (step.type == label && step.entityId == id) {
                    row += QLatin1Char(' ') + step.text;
                    hasText = hasText || !step.text.isEmpty();
                }
            }
            row += QStringLiteral("</td>");
        }
        // A row counts only if some step gave it text, so kinds of step the entry does not mention
        // leave no blank rows.
        if (hasText)
            rows += row + QStringLiteral("</tr>");
    }
    QString table;
    if (!rows.isEmpty()) {
        table = QStringLiteral("<table>") + header + rows + QStringLiteral("</table>");
        table.replace(QLatin1String("<tr>"), QLatin1String("<tr bgcolor=\"#e6e6e6\">"));
    }
    return table;
}

QString cifMMmol::getMMproduction()
{
    CifDataItem item = mmCifItem(QStringLiteral("_pdbx_entity_prod_protocol.protocol"));
    // The item is a local copy that getEntityProd() fills, so its html may be read only after this
    // call.
    getEntityProd(&item);
    return sectionHtml(item.html, QStringLiteral("<br><br>"));
}
