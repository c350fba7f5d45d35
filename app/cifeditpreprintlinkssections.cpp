// What the section and table links of the preprint run. The paper-body
// rows are added, deleted and moved in the _publ_body loop itself: the loop
// is read from the CIF, changed by one row, written back whole, and the body
// sections of the preprint are drawn anew from it. A section's level is
// written into its element cell. A classic text section is commented out of
// the CIF and its frames are taken out of the preprint.
#include "app/cifedit.h"

#include "app/waitcursor.h"

#include "services/prompter.h"
#include "common/cifstringf.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextFrame>

namespace
{

const QString elementName = QStringLiteral("_publ_body_element");
const QString titleName = QStringLiteral("_publ_body_title");
const QString contentsName = QStringLiteral("_publ_body_contents");

// The values of a new section; a column the loop has beyond these stays empty.
const QHash<QString, QString> newSection{{elementName, QStringLiteral("section")},
                                         {titleName, QStringLiteral("(section title)")},
                                         {contentsName, QStringLiteral("?")}};

} // namespace

QString cifedit::bodyLoopBlock()
{
    return publicationItemBlock(contentsName);
}

QString cifedit::publicationItemBlock(const QString &dataName)
{
    for (const Cifblock &block : qAsConst(datablocks)) {
        if (findDataname(block.name, dataName) >= 0)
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
    // Nothing of the preprint goes back into the CIF while its frames go.
    updatesSuspended = true;
    // The block that holds the section, wherever the other publication
    // items stand.
    const QString block = publicationItemBlock(dataName);
    // A section with text is deleted only when the author confirms it.
    const QString value = getCifData(QStringLiteral("BRELK"), dataName, QString(), QString(), 1, 1, 0).value;
    if (!nullvalue(value) &&
        prompter::instance()->ask(this, QMessageBox::Warning, QStringLiteral("Kestrow"),
                                  tr("Are you sure you wish to delete the %1 section?\n").arg(dataName),
                                  {tr("OK"), tr("Cancel")}, 0, 1) != 0) {
        updatesSuspended = false;
        return;
    }
    waitCursor wait;
    // Commented out, not removed: the author can take the text back.
    QTextCursor commented;
    const bool guard = cifInsertGuard;
    cifInsertGuard = true;
    commentoutEntireCifItem(block, dataName, &commented);
    cifInsertGuard = guard;

    const struct {
        const char *dataName;
        QPointer<QTextFrame> *text;
        QPointer<QTextFrame> *heading;
    } sections[] = {
        {"_publ_section_comment", &commentFrame, &commentHeadFrame},
        {"_publ_section_exptl_prep", modeEX ? &synthesisFrame : &exptlPrepFrame, &exptlPrepHeadFrame},
        {"_publ_section_exptl_refinement", modeEX ? &refinementDetailsFrame : &exptlRefinementFrame,
         &exptlRefinementHeadFrame},
        {"_publ_section_related_literature", &relatedLitFrame, &relatedLitHeadFrame},
        {"_publ_manuscript_text", &manuscriptTextFrame, &manuscriptTextHeadFrame},
    };
    for (const auto &section : sections) {
        if (dataName != QLatin1String(section.dataName))
            continue;
        QTextFrame *text = *section.text;
        // The data-journal layout labels its sections with the frame before.
        QTextFrame *heading = modeEX ? frameBefore(text) : section.heading->data();
        *section.text = nullptr;
        *section.heading = nullptr;
        removePreprintFrame(text);
        removePreprintFrame(heading);
    }
    updatesSuspended = false;
}

QTextFrame *cifedit::frameBefore(QTextFrame *frame) const
{
    if (!frame || !frame->parentFrame())
        return nullptr;
    const QList<QTextFrame *> siblings = frame->parentFrame()->childFrames();
    const int index = siblings.indexOf(frame);
    return index > 0 ? siblings.at(index - 1) : nullptr;
}

void cifedit::removePreprintFrame(QTextFrame *frame)
{
    if (!frame)
        return;
    // No list may keep the frame once the document has deleted it.
    for (QPointer<QTextFrame> &listed : sectionFrames) {
        if (listed == frame)
            listed = nullptr;
    }
    tableFrames.removeAll(frame);
    for (Cifblock &record : datablocks) {
        for (int i = record.frames.size() - 1; i >= 0; --i) {
            if (record.frames.at(i).frame == frame)
                record.frames.removeAt(i);
        }
    }
    const bool guard = htmInsertGuard;
    htmInsertGuard = true;
    QTextCursor cursor(textEditV->document());
    cursor.setPosition(frame->firstPosition());
    cursor.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // The emptied frame goes with its two boundary positions.
    cursor.setPosition(frame->lastPosition() - 1);
    cursor.setPosition(frame->lastPosition() + 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    htmInsertGuard = guard;
}
