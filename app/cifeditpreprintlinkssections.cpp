// What the section and table links of the preprint run, in their least
// form until the section editor and the table editor are in the program:
// the paper-body rows are added, deleted and moved in the _publ_body loop
// itself and the preprint is built anew from it; a section's level is written
// into its element cell. The table commands say that they are not available.
#include "app/cifedit.h"

#include "app/prompter.h"
#include "dialogs/ciftextedit.h"

#include <QTextCursor>
#include <QTimer>

namespace
{

const QString elementName = QStringLiteral("_publ_body_element");
const QString titleName = QStringLiteral("_publ_body_title");
const QString contentsName = QStringLiteral("_publ_body_contents");

// The values of a new, empty section.
const QHash<QString, QString> emptySection{
    {elementName, QStringLiteral("section")}, {titleName, QStringLiteral("?")}, {contentsName, QStringLiteral("?")}};

} // namespace

QString cifedit::bodyLoopBlock()
{
    for (const Cifblock &block : qAsConst(datablocks)) {
        if (findDataname(block.name, contentsName) >= 0)
            return block.name;
    }
    QString first;
    return getTrovBlock(&first);
}

bool cifedit::readBodyLoop(const QString &block, CifLoop *loop)
{
    const CifDataItem item = getCifData(block, titleName, contentsName, QString(), 1, 1, 0);
    if (!item.looped)
        return false;
    *loop = CifLoop(item, QString());
    for (const QString &name : {elementName, titleName, contentsName}) {
        if (!loop->columnIndex.contains(name))
            return false;
    }
    return !loop->rows.isEmpty();
}

void cifedit::writeBodyLoop(const QString &block, const CifLoop &loop)
{
    QTextCursor cursor;
    if (!selectEntireCifItem(block, titleName, &cursor))
        return;
    const bool guard = cifInsertGuard;
    cifInsertGuard = true;
    cursor.insertText(loop.printLoop().trimmed());
    cifInsertGuard = guard;
    rebuildPreprintSoon();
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
    // Least form: a new empty section in the loop (the loop made when the
    // publication block has none), at row, or at the end for -1.
    QString block = bodyLoopBlock();
    if (findDatablock(block) < 0)
        return;
    CifLoop loop;
    if (!readBodyLoop(block, &loop)) {
        if (findDataname(block, titleName) >= 0 || findDataname(block, contentsName) >= 0)
            return; // items that stand outside a loop are the section editor's to convert
        createCifLoop(block, QStringList{elementName, titleName, contentsName}, QString(), 1, QStringList());
        return rebuildPreprintSoon();
    }
    loop.addRow(row, QString(), &emptySection);
    writeBodyLoop(block, loop);
}

void cifedit::deleteTrovBodyRow(const int &row)
{
    const QString block = bodyLoopBlock();
    CifLoop loop;
    if (!readBodyLoop(block, &loop) || row < 0 || row >= loop.rows.size())
        return;
    const QString title = loop.rows.at(row).value(loop.columnIndex.value(titleName)).trimmed();
    if (!prompter::instance()->yesNo(this, QMessageBox::Question, tr("Kestrow"),
                                     tr("Delete section %1 (%2)?").arg(row + 1).arg(title)))
        return;
    loop.deleteRow(row);
    // A loop needs one row: the last section deleted leaves an empty one.
    if (loop.rows.isEmpty())
        loop.addRow(-1, QString(), &emptySection);
    writeBodyLoop(block, loop);
}

void cifedit::moveTrovBodyRow(const int &from, const int &to)
{
    const QString block = bodyLoopBlock();
    CifLoop loop;
    if (!readBodyLoop(block, &loop) || from < 0 || to < 0 || from >= loop.rows.size() || to >= loop.rows.size() ||
        from == to)
        return;
    loop.moveRow(from, to);
    writeBodyLoop(block, loop);
}

void cifedit::changeSecLevel(const int &row, const QString &level)
{
    if (row < 1 || (level != QLatin1String("section") && level != QLatin1String("subsection")))
        return;
    const QString block = bodyLoopBlock();
    CifLoop loop;
    if (!readBodyLoop(block, &loop) || row > loop.rows.size())
        return;
    updateCif(level, block, QStringLiteral("_publ_body_element_") + QString::number(row));
    rebuildPreprintSoon();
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

void cifedit::exptlOptionsAction_activated()
{
    notBuiltYet(tr("Experimental table options"));
}
