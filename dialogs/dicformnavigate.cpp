// The browser's moves between pages: tree clicks, links followed in the
// page, the history buttons and the pages the main window asks for.

#include "dialogs/dicform.h"

#include "dialogs/ciftreewidget.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidgetItem>

// Shows a page without touching the history, which lets the history buttons use it too. The found
// position stays -1 unless showDicItem sets it.
QString dicForm::showPage(const QString &name, int position, int *foundPosition)
{
    int found = -1;
    const QString page = showDicItem(name, position, &found);
    dicEdit->setHtml(page);
    if (foundPosition)
        *foundPosition = found;
    return page;
}

void dicForm::selectFoundBlock(int position)
{
    for (const dicDataItemBlock &record : qAsConst(blockIndex)) {
        if (record.blockPosition != position)
            continue;
        // A child entry is visible only under an open parent, so the parent is expanded before the
        // entry is selected.
        if (record.blockKind == QLatin1String("kitten") && record.treeItem->parent())
            record.treeItem->parent()->setExpanded(true);
        dicTreeWidget->setCurrentItem(record.treeItem);
        dicTreeWidget->scrollToItem(record.treeItem, QAbstractItemView::EnsureVisible);
        // The entry goes to the end of the history, also after moves back; the pages in between
        // stay in the list.
        itemHistory.append(record.treeItem);
        historyIndex = itemHistory.size() - 1;
        return;
    }
}

QString dicForm::displayDicItem(const QString &name)
{
    // A page asked for reads the text, also after a read was cancelled;
    // cancelled now, it leaves the page as it was.
    readText(true);
    if (textDeclined)
        return ciftohtmMin(QStringLiteral("Not found"));
    int found = -1;
    const QString page = showPage(name.trimmed(), -1, &found);
    if (found != -1)
        selectFoundBlock(found);
    return page;
}

void dicForm::treeClicked(QTreeWidgetItem *item, int column)
{
    if (column != 0 || !item)
        return;
    // Column 2 of a tree entry holds the name and column 1 the block position as text.
    showPage(item->text(2), item->text(1).toInt(), nullptr);
    itemHistory.append(item);
    historyIndex = itemHistory.size() - 1;
}

void dicForm::dicClicked()
{
    const QString target = dicEdit->textCursor().charFormat().anchorHref();
    if (target.isEmpty())
        return;
    const QString name = target.trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    // textCursor gives a copy, so moving it has no effect on the editor until it is set again.
    QTextCursor cursor = dicEdit->textCursor();
    cursor.setPosition(0);
    dicEdit->setTextCursor(cursor);
    int found = -1;
    showPage(name, -1, &found);
    if (found != -1)
        selectFoundBlock(found);
}

void dicForm::backClicked()
{
    if (itemHistory.isEmpty() || historyIndex <= 0)
        return;
    // Only the index moves and nothing is appended, so the forward button can return to the page
    // just left.
    --historyIndex;
    const QTreeWidgetItem *item = itemHistory.at(historyIndex);
    showPage(item->text(2), item->text(1).toInt(), nullptr);
}

void dicForm::fwdClicked()
{
    // The last entry has no successor; the size is an int here, and the empty list is caught
    // first.
    if (itemHistory.isEmpty() || historyIndex >= itemHistory.size() - 1)
        return;
    ++historyIndex;
    const QTreeWidgetItem *item = itemHistory.at(historyIndex);
    showPage(item->text(2), item->text(1).toInt(), nullptr);
}
