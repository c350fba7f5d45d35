#ifndef KESTROW_MMCIF_CIFMM_H
#define KESTROW_MMCIF_CIFMM_H

#include "mmcif/cifmmrefine.h"

#include "common/cifdataitem.h"

#include <QList>
#include <QString>

class QWidget;

// The top of the mmCIF layers: item look-up by section and the tables of an
// mmCIF paper.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifMM : public cifMMrefine
{
public:
    explicit cifMM(QWidget *parent);
    ~cifMM() override;

    // The item of one data name, filled by the section builder that owns the
    // name's category (name compared lower-cased and trimmed). The given item
    // is used when it carries a data name, else the name is read from block.
    // A name no builder owns keeps its value; its note becomes "#name#".
    CifDataItem getmmCifItem(const QString &block, const QString &name, const CifDataItem &item, const int &mode);
    // The items a CIF edit at the name rewrites: for a single item the
    // builder's item when its note says "OwnFrame", else the item as read;
    // for a loop column one item per builder the loop's names reach, and
    // one per name no builder covers (its column's values joined by ", ").
    QList<CifDataItem> getmmCifItemList(const QString &block, const QString &name, const int &mode);
};

#endif
