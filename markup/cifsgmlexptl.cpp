#include "markup/cifsgml.h"

#include "common/cifblock.h"
#include "common/cifloop.h"
#include "common/textescape.h"

#include <QRegExp>

// The entry of the experimental part of the article and the choice of its
// layout: the order of the tables the CIF records (the preview's table
// commands write it), else the journal's default.

namespace
{

const QString orderBlockId = QStringLiteral("_kestrow_info_tables.block_id");
const QString orderItem = QStringLiteral("_kestrow_info_tables.reference_item");
const QString compareItem = QStringLiteral("_kestrow_info_datablock.publ_exptl");

bool newLayoutCode(const QString &journal)
{
    return journal == QLatin1String("ce") || journal == QLatin1String("x");
}

} // namespace

QString cifSgml::compoundLabel(const QString &blockName)
{
    static const QRegExp compound(QStringLiteral("^([IVX]+|[IVX]+[A-Za-z]|[0-9]{1,2}|[0-9]{1,2}[A-Za-z])$"));
    return compound.exactMatch(blockName) ? QLatin1Char('(') + blockName + QLatin1Char(')')
                                          : textEscape::sgmlText(blockName);
}

int cifSgml::structureCount() const
{
    int count = 0;
    for (const Cifblock &block : datablocks)
        count += block.structure ? 1 : 0;
    return count;
}

QString cifSgml::sgmlCompoundHead(const Cifblock &block, int compound, bool numbering, int structures)
{
    if (!numbering)
        return QString();
    QString head = QStringLiteral("<!-- ") + textEscape::sgmlComment(block.name) +
                   QStringLiteral(" --><sec id=\"sec2.") + QString::number(compound) + QStringLiteral("\">");
    if (structures >= 2)
        head += QStringLiteral("<st>Compound ") + compoundLabel(block.name) +
                QStringLiteral("<schemer id=\"scheme1\"></st>");
    return head;
}

QString cifSgml::getSgmlExptl(const QString &journal, const QString &cifPath, const QString &coeditorCode,
                              QString *out, const QString &options)
{
    setBlockUuids(&datablocks);

    const CifLoop loop = loopOrOneRow({orderBlockId, orderItem}, QString());
    QList<QStringList> order = loop.getRows({orderBlockId, orderItem}, QStringList(), 0);
    bool counting = false;
    bool namesCompare = false;
    for (QStringList &row : order) {
        row[0] = blockNameById.value(row.at(0));
        if (nullvalue(row.at(0)) || nullvalue(row.at(1)))
            continue;
        counting = true;
        namesCompare = namesCompare || row.at(1).toLower() == compareItem;
    }

    if (counting) {
        if (newLayoutCode(journal) && !namesCompare)
            order.prepend({QStringLiteral("BRELK"), compareItem});
        return getSgmlExptlNew(order, journal, cifPath, coeditorCode, out, options);
    }
    if (newLayoutCode(journal))
        return getSgmlExptlNew(sgmlDefaultTableOrder(), journal, cifPath, coeditorCode, nullptr, options);
    return sgmlExptlClassic();
}

// The comparison table first, then each structure's geometry, hydrogen-bond
// and extra tables, then the extra tables of the other blocks.
QList<QStringList> cifSgml::sgmlDefaultTableOrder()
{
    getBlockLinkData(&datablocks);
    QList<QStringList> order;
    // With no block at all the first row names no block; it still asks for
    // the comparison table, which then comes out empty.
    order.append({datablocks.isEmpty() ? QString() : datablocks.first().name, compareItem});
    QList<QStringList> others;
    for (const Cifblock &block : datablocks) {
        if (block.structure) {
            order.append({block.name, QStringLiteral("_geom_bond_atom_site_label_1")});
            order.append({block.name, QStringLiteral("_geom_hbond_atom_site_label_D")});
        }
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const QString extra = QStringLiteral("_geom_extra_table") + QLatin1Char(letter);
            if (findDataname(block.name, extra + QStringLiteral("_col_1")) >= 0)
                (block.structure ? order : others).append({block.name, extra});
        }
    }
    return order + others;
}
