/*
 * Opens an editor for a table cell and brings its text back into the model. createEditor picks the
 * widget, setEditorData fills it, and setModelData stores the text before it asks the shared
 * checker about it. The widget's class and read-only flag are the record of that choice: the later
 * methods read them back with casts.
 */
#include "dialogs/ciftabledelegate.h"

#include "dialogs/ciftabledelegatex.h"
#include "dialogs/tabletip.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace
{

// The column's data name, read afresh on every call: the header row may
// have been edited meanwhile.
QString columnName(const QModelIndex &index)
{
    return index.model()->index(0, index.column()).data(Qt::DisplayRole).toString();
}

} // namespace

// Without definitions the checker answers -1, so value cells open read-only and the drop-down of
// row 0 has an empty list.
cifTableDelegate::cifTableDelegate(QObject *parent)
    : QItemDelegate(parent), valueChecker(new cifTableDelegateX(parent ? parent : this))
{
}

cifTableDelegate::cifTableDelegate(QObject *parent, QList<dicDataItem> &definitions,
                                   QList<SymmetryCode> *symmetryOperations)
    : QItemDelegate(parent),
      valueChecker(new cifTableDelegateX(parent ? parent : this, definitions, symmetryOperations))
{
}

QWidget *cifTableDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    QStringList values;
    const int kind = index.row() == 0 ? 1 : valueChecker->getEditorType(columnName(index), &values);
    if (index.row() == 0)
        values = valueChecker->getDatanameList();
    QWidget *editor = nullptr;
    if (kind == 1) {
        auto *box = new QComboBox(parent);
        box->setEditable(true);
        // An editable combo box completes typing from its list by default, which could turn the
        // author's text into a listed value.
        box->setCompleter(nullptr);
        box->insertItems(0, values);
        editor = box;
    } else {
        auto *line = new QLineEdit(parent);
        // kind is 0 or -1 here; only -1, no definitions at all, locks the line.
        line->setReadOnly(kind != 0);
        editor = line;
    }
    editor->installEventFilter(const_cast<cifTableDelegate *>(this));
    return editor;
}

void cifTableDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (auto *box = qobject_cast<QComboBox *>(editor))
        box->setEditText(text); // a value outside the list still shows
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(text);
}

void cifTableDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (index.row() == 0) {
        if (box)
            model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    QString text;
    if (box)
        text = box->currentText();
    else if (line && !line->isReadOnly())
        text = line->text();
    else
        return;
    model->setData(index, text, Qt::EditRole);
    // On success checkInput returns the value and not a message, so the result is shown only when
    // ok is false.
    bool ok = true;
    QString converted;
    const QString messages = valueChecker->checkInput(columnName(index), text, &ok, &converted);
    if (!ok)
        tableTip::show(messages);
}

void cifTableDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

bool cifTableDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (auto *editor = qobject_cast<QWidget *>(watched))
            emit commitData(editor);
        return false;
    }
    // QItemDelegate's own filter is bypassed, since it would take Tab, Enter and Escape to commit
    // or close the editor.
    return QObject::eventFilter(watched, event);
}
