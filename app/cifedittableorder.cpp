// Restoring the stored table order at the end of every preprint build: the
// freshly built tables are put into the order of the CIF's
// _kestrow_info_tables loop; a table the stored order does not name goes to
// the supplementary tables, which is how a table the author sent there stays
// there across rebuilds.
#include "app/cifedit.h"

#include "dialogs/htmtextedit.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

namespace
{

const QString exptlKey = QStringLiteral("_kestrow_info_datablock.publ_exptl");

} // namespace

void cifedit::reorderHtmTables()
{
    const QString idName = QStringLiteral("_kestrow_info_tables.block_id");
    if (modeCPlus || mmCifView || !tablesFrame || !tableOrderWanted())
        return;
    setBlockUuids(&datablocks);
    CifDataItem stored = getCifData(QStringLiteral("BRELK"), idName, QString(), QString(), 1, 1, 0);
    bool fresh = false;
    if (!stored.looped) {
        // No order stored yet: the tables as built make it.
        fresh = modeE;
        numberHtmTables();
        stored = getCifData(QStringLiteral("BRELK"), idName, QString(), QString(), 1, 1, 0);
        if (!stored.looped)
            return;
    }
    const CifLoop loop(stored, QStringLiteral("nodots"));

    // Every table of the table area under its key.
    QHash<QString, QTextFrame *> byKey;
    QList<QPair<QString, QTextFrame *>> keyed; // in document order
    bool exptlKeyed = false;
    for (QTextFrame *frame : tablesFrame->childFrames()) {
        QString key;
        for (const Cifblock &block : qAsConst(datablocks)) {
            if (!modeE && !exptlKeyed && block.exptlFrame == frame) {
                key = exptlKey;
                exptlKeyed = true;
            } else if (block.bondFrame == frame) {
                key = block.name + QStringLiteral(" _geom");
            } else if (block.hbondFrame == frame) {
                key = block.name + QStringLiteral(" _geom_hbonds");
            }
            if (!key.isEmpty())
                break;
        }
        for (int i = 0; key.isEmpty() && i < extraTables.size(); ++i) {
            if (extraTables.at(i).frame == frame)
                key = extraTables.at(i).blockName + QStringLiteral(" _geom_extra_") + extraTables.at(i).tableId.toLower();
        }
        if (!key.isEmpty()) {
            byKey.insert(key, frame);
            keyed.append({key, frame});
        }
    }

    const QList<QStringList> rows = loop.getRows({idName, QStringLiteral("_kestrow_info_tables.reference_item")}, {}, 0);
    if (rows.isEmpty())
        return;
    QList<QTextFrame *> order;
    QSet<QTextFrame *> used;
    for (const QStringList &row : rows) {
        if (!blockNameById.contains(row.value(0)))
            blockNameById.insert(row.value(0), QString());
        const QString name = blockNameById.value(row.value(0));
        const QString item = row.value(1).toLower();
        if (nullvalue(name) || nullvalue(item))
            continue;
        QString key;
        bool extra = false;
        if (item.contains(exptlKey))
            key = exptlKey;
        else if (item.contains(QLatin1String("_geom_bond_")))
            key = name + QStringLiteral(" _geom");
        else if (item.contains(QLatin1String("_geom_hbond_")))
            key = name + QStringLiteral(" _geom_hbonds");
        else if ((extra = item.contains(QLatin1String("_geom_extra_table"))))
            key = name + QStringLiteral(" _geom_extra_") + item.right(1);
        QTextFrame *frame = byKey.value(key);
        if (key.isEmpty() || !frame || used.contains(frame))
            continue;
        used.insert(frame);
        // A paper in style E shows its extra tables as supplementary tables
        // until the author brings them in.
        if (fresh && extra) {
            moveHtmTable(frame, -2, 1);
            continue;
        }
        order.append(frame);
    }

    // The taken tables again, in stored order, at the end of the table area.
    for (QTextFrame *frame : qAsConst(order)) {
        QTextCursor at(textEditV->document());
        at.setPosition(tablesFrame->lastPosition());
        moveTableFrame(frame, &at, QStringLiteral("table"));
    }

    // The tables the stored order does not name are supplementary tables;
    // the experimental table and frames of no table stay where they are.
    for (const auto &entry : qAsConst(keyed)) {
        // Frames taken above are gone; a frame whose key another took is no table of the order.
        if (used.contains(entry.second) || byKey.value(entry.first) != entry.second)
            continue;
        const QString cifName = entry.second->property("cifName").toString();
        if (!cifName.isEmpty() && cifName != QLatin1String("_publ_exptl"))
            moveHtmTable(entry.second, -2, 1);
    }
    numberHtmTables();
    numberHtmTablesSup();
}
