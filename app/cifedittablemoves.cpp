// Moving and removing the tables of the preprint: one place up or down
// among the numbered tables, into the supplementary tables and back, or out
// of the preprint. A table frame is never shifted as a whole: its content is
// copied into a new frame at the target place and the old frame goes; every
// list that pointed to the old frame points to the new one. The CIF changes
// only through the stored table order, and when the author deletes an extra
// table from the CIF.
#include "app/cifedit.h"

#include "app/geometryslices.h"

#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "services/prompter.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

// Lists the direct child frames of the tables section that hold content and carry the class
// "table". moveHtmTable takes the index in this list as the table's place; with no tables section
// the list is empty and no frame is found in it.
QList<QTextFrame *> cifedit::movableTables() const
{
    QList<QTextFrame *> tables;
    if (!tablesFrame)
        return tables;
    for (QTextFrame *frame : tablesFrame->childFrames()) {
        if (frame->firstPosition() != frame->lastPosition() &&
            frame->property("className").toString() == QLatin1String("table"))
            tables.append(frame);
    }
    return tables;
}

// Must run while the old frame still exists, since the lists are matched by its address and a
// QPointer to a deleted frame reads as null. A null target means the table is removed: blocks and
// extra tables then keep their entries, without a frame.
void cifedit::repointTableFrame(QTextFrame *from, QTextFrame *to)
{
    geometryTables->repoint(from, to);
    for (QPointer<QTextFrame> &frame : tableFrames) {
        if (frame == from)
            frame = to;
    }
    tableFrames.removeAll(nullptr);
    for (Cifblock &block : datablocks) {
        for (QPointer<QTextFrame> *frame : {&block.exptlFrame, &block.bondFrame, &block.hbondFrame, &block.geomFrame}) {
            if (*frame == from)
                *frame = to;
        }
    }
    for (CifExtraTable &table : extraTables) {
        if (table.frame == from)
            table.frame = to;
    }
}

// Returns the new frame, or null when no target cursor is given, which is how a table is removed.
// The old frame is gone afterwards, so callers must go on with the returned one.
QTextFrame *cifedit::moveTableFrame(QTextFrame *frame, QTextCursor *at, const QString &className)
{
    const bool guard = htmInsertGuard;
    htmInsertGuard = true;
    const QString cifName = frame->property("cifName").toString();
    QTextCursor content(textEditV->document());
    content.setPosition(frame->firstPosition());
    content.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    const QTextDocumentFragment fragment = content.selection();
    QTextFrame *made = nullptr;
    if (at) {
        QTextFrameFormat format;
        format.setPadding(5);
        made = at->insertFrame(format);
        // Dynamic properties belong to the frame object and do not travel with the fragment.
        // Without them movableTables would not list the new frame and delTableAction_activated
        // would ignore it.
        made->setProperty("className", className);
        if (!cifName.isEmpty())
            made->setProperty("cifName", cifName);
        QTextCursor into(made->firstCursorPosition());
        into.insertFragment(fragment);
    }
    repointTableFrame(frame, made);
    // First the content, then the empty frame's two boundaries.
    content.setPosition(frame->firstPosition());
    content.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    content.removeSelectedText();
    // An emptied frame has equal first and last positions, with its opening boundary one place
    // before. If both are 101, the selection from 100 to 102 covers the two boundary characters,
    // which go together and take the frame with them.
    const int end = frame->lastPosition();
    content.setPosition(end - 1);
    content.setPosition(end + 1, QTextCursor::KeepAnchor);
    content.removeSelectedText();
    htmInsertGuard = guard;
    return made;
}

// Direction 1 moves up, 0 down, -2 to the supplementary tables, and -3 removes the table.
void cifedit::moveHtmTable(QTextFrame *frame, const int &direction, const int &noRenumber)
{
    if (!frame)
        return;
    if (frame->property("className").toString() == QLatin1String("suptable"))
        return moveHtmTableFromSup(frame, direction, noRenumber);
    const QList<QTextFrame *> tables = movableTables();
    const int index = tables.indexOf(frame);
    if (index < 0 || (direction == -2 && !supTablesFrame))
        return;
    // With three tables, index 0 going up gives -1 and index 2 going down gives 3, so at both ends
    // nothing changes. Directions -2 and -3 take the last index just to pass the range check;
    // where they lead does not depend on the neighbour.
    const int target = direction == 1 ? index - 1 : direction < 0 ? tables.size() - 1 : index + 1;
    if (target < 0 || target >= tables.size())
        return;
    QTextFrame *neighbour = tables.at(target);
    QTextCursor at(textEditV->document());
    // The step to the block before leaves the neighbour's frame; inserting at its first position
    // would nest the moved table inside it. Moving down steps out past the neighbour's end for the
    // same reason.
    if (direction == 1) {
        at.setPosition(neighbour->firstPosition());
        at.movePosition(QTextCursor::PreviousBlock);
    } else if (direction == -2) {
        at.setPosition(supTablesFrame->lastPosition());
    } else {
        at.setPosition(neighbour->lastPosition());
        at.movePosition(QTextCursor::NextBlock);
    }
    QTextFrame *made = moveTableFrame(frame, direction == -3 ? nullptr : &at,
                                      direction == -2 ? QStringLiteral("suptable") : QStringLiteral("table"));
    // A caller that passes 1 has to see to the numbering itself, and the preprint cursor is not
    // set either.
    if (noRenumber == 1)
        return;
    numberHtmTables();
    numberHtmTablesSup();
    if (made)
        textEditV->setTextCursor(made->firstCursorPosition());
}

// Brings a supplementary table back to the end of the numbered tables whatever the direction,
// except that -3 removes it.
void cifedit::moveHtmTableFromSup(QTextFrame *frame, const int &direction, const int &noRenumber)
{
    Q_UNUSED(noRenumber);
    if (!frame || !tablesFrame)
        return;
    QTextCursor at(textEditV->document());
    at.setPosition(tablesFrame->lastPosition());
    QTextFrame *made = moveTableFrame(frame, direction == -3 ? nullptr : &at, QStringLiteral("table"));
    numberHtmTables();
    if (made)
        textEditV->setTextCursor(made->firstCursorPosition());
}

// The table frame of a link in a table heading: the parent of the heading
// table that holds the preprint cursor.
static QTextFrame *tableAtCursor(htmTextEdit *pane)
{
    // Outside any nested frame the current frame is the root, which has no parent; the result is
    // null and moveHtmTable then does nothing.
    QTextFrame *current = pane->textCursor().currentFrame();
    return current ? current->parentFrame() : nullptr;
}

void cifedit::moveTableUpAction_activated()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    moveHtmTable(tableAtCursor(textEditV), 1, 0);
    QApplication::restoreOverrideCursor();
}

void cifedit::moveTableDownAction_activated()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    moveHtmTable(tableAtCursor(textEditV), 0, 0);
    QApplication::restoreOverrideCursor();
}

void cifedit::delTableAction_activated()
{
    QTextFrame *frame = tableAtCursor(textEditV);
    if (!frame || !frame->property("cifName").isValid() || !frame->property("className").isValid())
        return;
    const QString cifName = frame->property("cifName").toString();
    const QString className = frame->property("className").toString();
    const auto remove = [this, frame](int direction, bool fromCif) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        // The CIF items go first: deleteExtraTableItems finds the table by its frame, and
        // moveHtmTable clears that link in extraTables.
        if (fromCif)
            deleteExtraTableItems(frame);
        moveHtmTable(frame, direction, 0);
        QApplication::restoreOverrideCursor();
    };
    // The experimental table cannot be removed.
    if (cifName == QLatin1String("_publ_exptl"))
        return;
    // Geometry tables come back whenever their loops are published.
    if (cifName.contains(QLatin1String("_geom_hbond")) || cifName.contains(QLatin1String("_geom_bond")))
        return remove(-3, false);
    if (className == QLatin1String("suptable")) {
        if (prompter::instance()->ask(this, QMessageBox::Warning, QStringLiteral("Kestrow"),
                                      QStringLiteral("Completely delete from CIF?"), {tr("OK"), tr("Cancel")}, 0,
                                      1) == 0)
            remove(-3, true);
        return;
    }
    const int answer = prompter::instance()->ask(
        this, QMessageBox::Question, QStringLiteral("Kestrow"),
        QStringLiteral("Move to supplementary materials<br /> or completely delete from CIF?"),
        {QStringLiteral("Move to SUP"), QStringLiteral("Delete"), QStringLiteral("Cancel")}, 0, 2);
    // The answer is the index of the button: 0 moves the table and leaves its CIF items alone, 1
    // removes both, and Cancel changes nothing.
    if (answer == 0)
        remove(-2, false);
    else if (answer == 1)
        remove(-3, true);
}

// Only a frame listed in extraTables has items to delete; for another one block and id stay empty
// and the CIF is left as it is.
void cifedit::deleteExtraTableItems(QTextFrame *frame)
{
    QString block;
    QString id;
    for (const CifExtraTable &table : qAsConst(extraTables)) {
        if (table.frame == frame) {
            block = table.blockName;
            id = table.tableId;
            break;
        }
    }
    if (block.isEmpty() || id.isEmpty())
        return;
    const bool guard = cifInsertGuard;
    cifInsertGuard = true;
    QTextCursor removed;
    // The loop goes whole; the heading and the notes each as one item.
    replaceEntireCifItem(block, QStringLiteral("_geom_extra_table") + id + QStringLiteral("_col_1"), QString(),
                         &removed);
    for (const char *item : {"_geom_extra_table_head_", "_geom_table_headnote_", "_geom_table_footnote_"})
        replaceEntireCifItem(block, QLatin1String(item) + id, QString(), &removed);
    cifInsertGuard = guard;
    logmsg(tr("Extra table %1 deleted from data block %2").arg(id.toHtmlEscaped(), block.toHtmlEscaped()), 1);
}
