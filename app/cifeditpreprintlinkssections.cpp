// What the section and table links of the preprint run. The paper-body
// rows are added, deleted and moved in the _publ_body loop itself: the loop
// is read from the CIF, changed by one row, written back whole, and the body
// sections of the preprint are drawn anew from it. A section's level is
// written into its element cell. The table commands say that they are not
// available.
#include "app/cifedit.h"

#include "services/prompter.h"
#include "common/cifstringf.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextFrame>
#include <QTimer>

namespace
{

const QString elementName = QStringLiteral("_publ_body_element");
const QString titleName = QStringLiteral("_publ_body_title");
const QString contentsName = QStringLiteral("_publ_body_contents");

// The values of a new section; a column the loop has beyond these stays empty.
const QHash<QString, QString> newSection{{elementName, QStringLiteral("section")},
                                         {titleName, QStringLiteral("(section title)")},
                                         {contentsName, QStringLiteral("?")}};

// The wait cursor for the time of a section command.
class waitCursor
{
public:
    waitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~waitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

QString cifedit::bodyLoopBlock()
{
    for (const Cifblock &block : qAsConst(datablocks)) {
        if (findDataname(block.name, contentsName) >= 0)
            return block.name;
    }
    QString first;
    const QString trov = getTrovBlock(&first);
    if (trov != QLatin1String("MULTIPLE TROV") && trov != QLatin1String("NO TROV"))
        return trov;
    if (!first.isEmpty())
        return first;
    return datablocks.isEmpty() ? QString() : datablocks.first().name;
}

int cifedit::bodyBlockIndex(const QString &block) const
{
    for (int index = 0; index < datablocks.size(); ++index) {
        if (datablocks.at(index).name == block)
            return index;
    }
    return 0;
}

bool cifedit::readBodyLoop(const QString &block, CifLoop *loop)
{
    if (block.isEmpty())
        return false;
    const CifDataItem item = getCifData(block, titleName, contentsName, QString(), 1, 1, 0);
    if (!item.looped)
        return false;
    // The values stay exactly as read: a "?" is written back as "?".
    *loop = CifLoop(item, QString());
    return true;
}

void cifedit::writeBodyLoop(const QString &block, CifLoop *loop)
{
    QTextCursor cursor;
    const bool guard = cifInsertGuard;
    cifInsertGuard = true;
    replaceEntireCifItem(block, contentsName, loop->printLoop(), &cursor);
    cifInsertGuard = guard;
    // The body is drawn here: the update after a CIF edit need not draw
    // it again for the new number of rows (a loop without rows is written
    // with one row of "?").
    bodyLoopSize = loop->datanames.size() * (qMax(loop->rows.size(), 1) + 1);
    updateTrovBody(bodyBlockIndex(block), loop, QString(), nullptr);
}

void cifedit::rebuildPreprintSoon()
{
    // The link that asked for this is still being handled by the pane:
    // the frames are made anew once it has returned.
    QTimer::singleShot(0, this, [this]() {
        if (!cifClosed)
            rebuildCurrentPreprint();
    });
}

void cifedit::addTrovBodyRow(const int &row)
{
    const QString block = bodyLoopBlock();
    CifLoop loop;
    if (!readBodyLoop(block, &loop))
        return;
    loop.addRow(row, QString(), &newSection);
    writeBodyLoop(block, &loop);
}

void cifedit::deleteTrovBodyRow(const int &row)
{
    const QString block = bodyLoopBlock();
    CifLoop loop;
    if (!readBodyLoop(block, &loop) || row < 0 || row >= loop.rows.size())
        return;
    bool empty = true;
    for (const QString &value : loop.rows.at(row))
        empty = empty && nullvalue(value);
    // A section with text is deleted only when the author says so.
    if (!empty &&
        prompter::instance()->ask(this, QMessageBox::Warning, tr("Kestrow"),
                                  tr("Are you sure you wish to delete this section?\n"),
                                  {tr("Ok"), tr("Cancel")}, 0, 1) != 0)
        return;
    loop.deleteRow(row);
    writeBodyLoop(block, &loop);
}

void cifedit::moveTrovBodyRow(const int &from, const int &to)
{
    const QString block = bodyLoopBlock();
    CifLoop loop;
    if (!readBodyLoop(block, &loop) || from < 0 || to < 0 || from >= loop.rows.size() || to >= loop.rows.size())
        return;
    loop.moveRow(from, to);
    writeBodyLoop(block, &loop);
}

void cifedit::changeSecLevel(const int &row, const QString &level)
{
    // Only the level words the heading links carry are written.
    if (row < 1 || (level != QLatin1String("section") && level != QLatin1String("subsection") &&
                    level != QLatin1String("subsubsection")))
        return;
    const QString block = bodyLoopBlock();
    CifLoop loop;
    if (!readBodyLoop(block, &loop) || row > loop.rows.size())
        return;
    updateCif(level, block, elementName + QLatin1Char('_') + QString::number(row));
    const CifDataItem item = getCifData(block, titleName, contentsName, QString(), 1, 1, 0);
    if (!item.looped)
        return;
    CifLoop shown(item, QStringLiteral("nodots"));
    updateTrovBody(bodyBlockIndex(block), &shown, QString(), nullptr);
}

int cifedit::bodyRowAtCursor(bool *found)
{
    *found = false;
    const QTextCursor cursor = textEditV->textCursor();
    QTextFrame *frame = cursor.currentFrame();
    QTextFrame *parent = frame ? frame->parentFrame() : nullptr;
    QString name;
    for (const Cifblock &block : qAsConst(datablocks)) {
        for (const CifHtmFrame &record : block.frames) {
            if (record.frame && (record.frame == frame || record.frame == parent)) {
                name = record.dataName.toLower();
                break;
            }
        }
        if (!name.isEmpty())
            break;
    }
    QString number;
    if (name.startsWith(QLatin1String("_publ_body_contents_")))
        number = name.mid(20);
    else if (name.startsWith(QLatin1String("_publ_body_title_")))
        number = name.mid(17);
    *found = !number.isEmpty();
    return number.toInt();
}

void cifedit::moveSecUpAction_activated()
{
    waitCursor wait;
    bool found = false;
    const int row = bodyRowAtCursor(&found);
    moveTrovBodyRow(row - 1, row - 2);
}

void cifedit::moveSecDownAction_activated()
{
    waitCursor wait;
    bool found = false;
    const int row = bodyRowAtCursor(&found);
    moveTrovBodyRow(row - 1, row);
}

void cifedit::addSecAction_activated()
{
    waitCursor wait;
    bool found = false;
    // With no section under the cursor the new one comes first.
    addTrovBodyRow(bodyRowAtCursor(&found));
}

void cifedit::delSecAction_activated()
{
    waitCursor wait;
    // While the question is open, the preprint's cursor handler writes
    // nothing back into the CIF.
    const bool suspended = updatesSuspended;
    updatesSuspended = true;
    bool found = false;
    const int row = bodyRowAtCursor(&found);
    if (found && row - 1 != -1)
        deleteTrovBodyRow(row - 1);
    updatesSuspended = suspended;
}

void cifedit::changeSecLevelAction_activated()
{
    // Levels are changed through the level links of the headings.
}

void cifedit::delTrovSecAction_activated(const QString &dataName)
{
    QString first;
    const QString block = getTrovBlock(&first);
    QTextCursor cursor;
    if (!selectEntireCifItem(block, dataName, &cursor))
        return;
    if (!prompter::instance()->yesNo(this, QMessageBox::Question, tr("Kestrow"),
                                     tr("Delete the section %1 from the CIF?").arg(dataName)))
        return;
    const bool guard = cifInsertGuard;
    cifInsertGuard = true;
    cursor.removeSelectedText();
    cifInsertGuard = guard;
    rebuildPreprintSoon();
}

void cifedit::moveTableUpAction_activated()
{
    notBuiltYet(tr("Move table"));
}

void cifedit::moveTableDownAction_activated()
{
    notBuiltYet(tr("Move table"));
}

void cifedit::delTableAction_activated()
{
    notBuiltYet(tr("Remove table"));
}
