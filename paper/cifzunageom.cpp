/*
 * Reads the loop of a data name in a block, and for symmetry operations tries the xyz name before
 * falling back on the symop name.
 */
#include "paper/cifzunageom.h"

#include "core/cifcore.h"

cifZunaGeom::cifZunaGeom(QWidget *parent) : cifZunaProgs(parent) {}

cifZunaGeom::~cifZunaGeom() = default;

QStringList cifZunaGeom::blockLoop(const QString &block, const QString &dataName)
{
    return findDatavalueLoop(dataName, findDataname(block, dataName), tableLoopMode);
}

QStringList cifZunaGeom::symmetryOperationLoop(const QString &block)
{
    const QString xyz = QStringLiteral("_symmetry_equiv_pos_as_xyz");
    const int position = findDataname(block, xyz);
    // The position is already known, so blockLoop's second search is spared.
    if (position != -1)
        return findDatavalueLoop(xyz, position, tableLoopMode);
    return blockLoop(block, QStringLiteral("_space_group_symop_operation_xyz"));
}
