// The author's extra tables: a loop of _geom_extra_table<X>_col_<N> columns
// with the heading _geom_extra_table_head_<X> and the notes
// _geom_table_headnote_<X> and _geom_table_footnote_<X>, X being one letter
// from A to Z. The preprint build gives each table of a block a frame in the
// table area; a table finished in the custom-table editor is written into
// the CIF and its frame rewritten or added.
#include "app/cifedit.h"

#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "services/prompter.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

namespace
{

const QString columnName = QStringLiteral("_geom_extra_table");

} // namespace

QTextFrame *cifedit::addExtraTableFrame(const QString &block, const QString &tableId, const QString &html)
{
    QTextFrameFormat format;
    format.setPadding(5);
    QTextFrame *frame = appendFrameTo(tablesFrame, format);
    frame->setProperty("className", QStringLiteral("table"));
    frame->setProperty("cifName", block + QStringLiteral(" _extra_table") + tableId);
    extraTables.append({block, tableId, frame});
    tableFrames.append(frame);
    writeToFrame(frame, html, 0);
    return frame;
}

void cifedit::getExtraTableFrames(const QString &formattingOption)
{
    extraTables.clear();
    // A search of the core's copy of the text: no copy of a large CIF is made.
    if (!tablesFrame || findText(columnName, 0, Qt::CaseSensitive) < 0)
        return;
    for (const Cifblock &block : qAsConst(datablocks)) {
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const QString id(QLatin1Char{letter});
            const QString html = extraTableHtml(block.name, id, formattingOption);
            if (!html.isEmpty())
                addExtraTableFrame(block.name, id, html);
        }
    }
}

bool cifedit::hasExtraTable(const QString &block, const QString &tableId)
{
    return findDataname(block, columnName + tableId + QStringLiteral("_col_1")) >= 1;
}

QString cifedit::lastExtraTable(const QString &block)
{
    for (char letter = 'Z'; letter >= 'A'; --letter) {
        if (hasExtraTable(block, QString(QLatin1Char{letter})))
            return QString(QLatin1Char{letter});
    }
    return QString();
}

QString cifedit::newExtraTableId(const QString &block)
{
    // The letter after the block's last table keeps the tables in the order
    // they were made; a block that ends with Z takes its first free letter.
    const QString last = lastExtraTable(block);
    if (last.isEmpty())
        return QStringLiteral("A");
    if (last != QLatin1String("Z"))
        return QString(QChar(last.at(0).unicode() + 1));
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (!hasExtraTable(block, QString(QLatin1Char{letter})))
            return QString(QLatin1Char{letter});
    }
    return QString();
}

void cifedit::replaceSelectedLoop(QTextCursor *selected, const QString &loop)
{
    // The selection ends with the loop's last value: the line break after
    // it stays, and the new text brings one only where none follows.
    QString text = loop;
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    QTextCursor after(*selected);
    after.setPosition(selected->selectionEnd());
    if (!after.atBlockEnd() || after.atEnd())
        text += QLatin1Char('\n');
    selected->insertText(text);
}

void cifedit::logUnplacedLoop(const QString &loopText)
{
    logmsg(QStringLiteral("<pre>") + loopText.toHtmlEscaped() + QStringLiteral("</pre>"), 2);
}

void cifedit::writeExtraTable(const QString &tableId, const QString &blockName, const QString &loopText,
                              const QString &head, const QString &headnote, const QString &footnote)
{
    const auto orNull = [](const QString &text) { return text.trimmed().isEmpty() ? QStringLiteral("?") : text; };
    const QString heading = orNull(head);
    const QString topNote = orNull(headnote);
    const QString bottomNote = orNull(footnote);
    QString id = tableId;
    QString block = blockName;
    QString loop = loopText;
    // The editor names the columns after the identifier it was given.
    const auto rename = [&](const QString &letter) {
        loop = findreplace(loop, columnName + id.toLower(), columnName + letter);
        loop = findreplace(loop, columnName + id.toUpper(), columnName + letter);
        id = letter;
    };

    if (findDatablock(block) == -1) {
        // No block chosen (or one gone since): the block of the publication
        // items, or the block of the last table shown.
        if (extraTables.isEmpty()) {
            block = getTrovBlock(nullptr);
            if (block == QLatin1String("MULTIPLE TROV") || block == QLatin1String("NO TROV")) {
                if (datablocks.isEmpty()) {
                    logmsg(QStringLiteral("Cant find any datablocks"), 2);
                    return;
                }
                block = datablocks.first().name;
            }
            const QString letter = newExtraTableId(block);
            if (letter.isEmpty())
                block.clear();
            else
                rename(letter);
        } else {
            block = extraTables.last().blockName;
            const QString last = lastExtraTable(block);
            if (last == QLatin1String("Z"))
                block.clear();
            else if (!last.isEmpty())
                rename(QString(QChar(last.at(0).unicode() + 1)));
            else if (id == QLatin1String("z"))
                rename(QStringLiteral("A")); // a placeholder would never be shown again
        }
    } else if (id == QLatin1String("z")) {
        // A new table goes into the block the author chose, under a letter
        // no table of that block has.
        const QString letter = newExtraTableId(block);
        if (letter.isEmpty()) {
            logmsg(tr("Data block %1 holds 26 extra tables (A to Z) already: the new table was not added. Its "
                      "loop follows, to be copied by hand.")
                       .arg(block.toHtmlEscaped()),
                   2);
            logUnplacedLoop(loop);
            return;
        }
        rename(letter);
    }

    if (block.isEmpty()) {
        for (const Cifblock &candidate : qAsConst(datablocks)) {
            for (char letter = 'A'; letter <= 'Z' && block.isEmpty(); ++letter) {
                if (!hasExtraTable(candidate.name, QString(QLatin1Char{letter}))) {
                    block = candidate.name;
                    rename(QString(QLatin1Char{letter}));
                }
            }
            if (!block.isEmpty())
                break;
        }
    }

    if (findDatablock(block) == -1) {
        logmsg(QStringLiteral("Cant find datablock ") + block.toHtmlEscaped(), 2);
        logUnplacedLoop(loopText);
        return;
    }

    const bool guard = cifInsertGuard;
    cifInsertGuard = true;
    // Every new item goes directly under the block's data_ line, so that a
    // new table reads: loop, heading, headnote, footnote.
    const auto insertBelowHeading = [this, &block](const QString &text) {
        QTextCursor cursor(textEdit->document());
        cursor.setPosition(findDatablock(block));
        cursor.movePosition(QTextCursor::NextBlock);
        cursor.insertText(text);
    };
    const struct {
        const char *name;
        const QString &value;
        bool always;
    } items[] = {{"_geom_table_footnote_", bottomNote, false},
                 {"_geom_table_headnote_", topNote, false},
                 {"_geom_extra_table_head_", heading, true}};
    for (const auto &item : items) {
        const QString name = QLatin1String(item.name) + id;
        if (findDataname(block, name) >= 1) {
            QTextCursor written;
            replaceCifItem(block, name, item.value, QStringLiteral(";"), &written);
        } else if (item.always || item.value != QLatin1String("?")) {
            insertBelowHeading(QStringLiteral("\n") + name + QStringLiteral("\n;\n") + item.value +
                               QStringLiteral("\n;\n"));
        }
    }
    if (!hasExtraTable(block, id)) {
        insertBelowHeading(loop + QStringLiteral("\n"));
    } else {
        QTextCursor selected;
        findPureLoopText(findDataname(block, columnName + id + QStringLiteral("_col_1")), 1, &selected, 0);
        if (!selected.isNull()) {
            replaceSelectedLoop(&selected, loop);
        } else {
            prompter::instance()->ask(this, QMessageBox::Information, QStringLiteral("Kestrow"),
                                      QStringLiteral("Unable to locate the extra_table loop unambiguously-\n it has "
                                                     "been added to the log from where you can copy and paste it "
                                                     "manually"),
                                      {tr("OK")}, 0, 0);
            logmsg(QStringLiteral("Following extra table could not be placed in the CIF automatically. You may copy "
                                  "and paste it manually if you wish."),
                   2);
            logUnplacedLoop(loop);
        }
    }
    cifInsertGuard = guard;

    if (cifClosed || batchMode)
        return;
    bool shown = false;
    for (const CifExtraTable &table : qAsConst(extraTables)) {
        if (table.tableId != id || table.blockName != block)
            continue;
        const QString html = getExtraTable(block, id, QString());
        if (!html.isEmpty()) {
            if (tableFrames.contains(table.frame))
                writeToFrame(table.frame, html, 0);
            shown = true;
        }
        break;
    }
    if (!shown && tablesFrame)
        addExtraTableFrame(block, id, getExtraTable(block, id, QString()));
    numberHtmTables();
}
