#ifndef KESTROW_DIALOGS_CIFTABLEDELEGATE_H
#define KESTROW_DIALOGS_CIFTABLEDELEGATE_H

#include "common/dicdataitem.h"
#include "paper/symmetrycode.h"

#include <QItemDelegate>
#include <QList>

class cifTableDelegateX;

// The cell editor of the loop tables. Row 0 holds the data names and is
// edited with a drop-down of every defined name; a value cell gets the
// editor its column's definition calls for (a drop-down of the permitted or
// suggested values, a line editor, or a read-only one when the table has no
// definitions at all). Leaving an editor writes the text into the cell as
// typed and then checks it; a failed check is explained in a pop-up and
// never refuses the text.
class cifTableDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit cifTableDelegate(QObject *parent);
    // symmetryOperations may be null.
    cifTableDelegate(QObject *parent, QList<dicDataItem> &definitions, QList<SymmetryCode> *symmetryOperations);

    // The checker, owned by this delegate's parent (or by the delegate when it has none).
    cifTableDelegateX *checker() const { return valueChecker; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

protected:
    // Leaving an editor commits it; keys are left to the editor and the view.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    cifTableDelegateX *valueChecker;
};

#endif
