#include "mmcif/cifmmmol.h"

#include "common/cifloop.h"

namespace
{

// One production protocol of one entity.
struct CifEntProtocol {
    int row;
    QString entityId;
    QString type;
    QString text;
};

// The protocol types in the order of the table's rows, with their labels;
// "other" also takes every type not in the list.
const struct {
    const char *type;
    const char *label;
} protocolTypes[] = {
    {"selection", "Target selection"}, {"PCR", "PCR"},       {"cloning", "Cloning"},
    {"expression", "Expression"},      {"growth", "Growth"}, {"purification", "Purification"},
    {"NMR", "NMR"},                    {"other", "Additional details"},
};

} // namespace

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
            columns.append(QStringList(usableValue(value) ? value : QString()));
        }
    }
    const QStringList &entityIds = columns.at(0);
    const QStringList &types = columns.at(1);
    const QStringList &texts = columns.at(2);

    QList<CifEntProtocol> protocols;
    for (int j = 0; j < types.size(); ++j) {
        CifEntProtocol protocol{j, entityIds.value(j), QStringLiteral("other"), initcaps(texts.value(j))};
        for (const auto &known : protocolTypes) {
            if (types.at(j) == QLatin1String(known.type))
                protocol.type = types.at(j);
        }
        protocols.append(protocol);
    }

    // One column per described entity, in order of first appearance, so
    // that the table reads the same on every run.
    ensureEntityDescriptions();
    QStringList columnIds;
    QStringList seen;
    for (const QString &id : entityIds) {
        if (seen.contains(id))
            continue;
        seen.append(id);
        if (usableValue(entityDescriptions.value(id)))
            columnIds.append(id);
    }

    QString header;
    if (!columnIds.isEmpty()) {
        header = QStringLiteral("<tr><td></td>");
        for (const QString &id : qAsConst(columnIds))
            header += QStringLiteral("<td>") + entityDescriptions.value(id) + QStringLiteral("</td>");
        header += QStringLiteral("</tr>");
    }
    QString rows;
    for (const auto &type : protocolTypes) {
        QString row = QStringLiteral("<tr><td>") + QLatin1String(type.label) + QStringLiteral("</td>");
        bool hasText = false;
        for (const QString &id : qAsConst(columnIds)) {
            row += QStringLiteral("<td>");
            for (const CifEntProtocol &protocol : qAsConst(protocols)) {
                if (protocol.type == QLatin1String(type.type) && protocol.entityId == id) {
                    row += QLatin1Char(' ') + protocol.text;
                    hasText = hasText || !protocol.text.isEmpty();
                }
            }
            row += QStringLiteral("</td>");
        }
        if (hasText)
            rows += row + QStringLiteral("</tr>");
    }
    QString table;
    if (!rows.isEmpty()) {
        table = QStringLiteral("<table>") + header + rows + QStringLiteral("</table>");
        table.replace(QLatin1String("<tr>"), QLatin1String("<tr bgcolor=\"#e6e6e6\">"));
    }
    fillItem(item, table, table, names.at(1),
             QStringLiteral("#_pdbx_entity_prod_protocol.entity_id##_pdbx_entity_prod_protocol.protocol_type##_pdbx_"
                            "entity_prod_protocol.protocol#Includes all protocol types in output, though published "
                            "version would ignore inapplicable items. Maps entity id's etc. Questions unknown "
                            "protocols/ entity ids [NB: uses new loop access/sorting functions OwnFrame]"));
}

QString cifMMmol::getMMproduction()
{
    CifDataItem item = mmCifItem(QStringLiteral("_pdbx_entity_prod_protocol.protocol"));
    getEntityProd(&item);
    return sectionHtml(item.html, QStringLiteral("<br><br>"));
}
