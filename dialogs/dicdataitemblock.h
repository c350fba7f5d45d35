#ifndef KESTROW_DIALOGS_DICDATAITEMBLOCK_H
#define KESTROW_DIALOGS_DICDATAITEMBLOCK_H

#include <QString>

class QTreeWidgetItem;

// One header line of a loaded dictionary: a data block or a save frame. A
// block is known by the position of its header line in the dictionary text.
struct dicDataItemBlock
{
    QString blockName;  // the header token as written: data_cell_[], save__cell.length_a
    QString parentName; // "kitten" only: the block it stands under, or a bare category name
    QString blockKind;  // "cat" at the top of the tree, "kitten" under another entry
    int blockPosition = -1;
    QTreeWidgetItem *treeItem = nullptr; // owned by the browser's tree
};

#endif
