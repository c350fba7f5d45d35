// The headings of the preprint's tables: "Table N" in the table area,
// "Supplementary Table" in the supplementary area, each with its column of
// action links (move, add, delete, options), and the stored order of the
// numbered tables in the CIF (the _kestrow_info_tables loop), which the
// static preprint and the article markup read too.
//
// A heading table is a table whose first word links to a table title:
// "_exptl_table" for the experimental table, "<block> _geom_bond_distance",
// "<block> _geom_hbond_..." or "<block> _geom_extra_table_head_<X>". The
// headings live in the preprint only; they never reach the CIF.
#include "app/cifedit.h"

#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QRegExp>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QVector>

namespace
{

const QRegExp headingLink(QStringLiteral("(_exptl_table|_geom_bond_distance|_geom_hbond_|_geom_extra_table_head_)"));
const QRegExp removableLink(QStringLiteral("(_geom_bond_|_geom_hbond_|_geom_extra_)"));

const QString orderId = QStringLiteral("_kestrow_info_tables.block_id");
const QString orderItem = QStringLiteral("_kestrow_info_tables.reference_item");

struct tableLinkIcon {
    const char *href;
    const char *image;
};
const tableLinkIcon moveUp{"moveTableUpAction 1", "triang_u_16"};
const tableLinkIcon moveDown{"moveTableDownAction 1", "triang_d_16"};
const tableLinkIcon addTable{"tableWizSelectAction 1", "plus_16"};
const tableLinkIcon deleteTable{"delTableAction 1", "delete_16"};
const tableLinkIcon tableOptions{"exptlOptionsAction 1", "info_16"};

// The first word of a table's first cell, selected, and the link it carries.
struct firstWord {
    explicit firstWord(QTextTable *table)
    {
        cursor = table->cellAt(0, 0).firstCursorPosition();
        start = cursor;
        cursor.movePosition(QTextCursor::WordRight, QTextCursor::KeepAnchor);
        href = cursor.charFormat().anchorHref();
        text = cursor.selectedText();
    }
    bool heading() const { return QRegExp(headingLink).indexIn(href) >= 0; }
    bool numbered(const char *word) const
    {
        return text.startsWith(QLatin1String(word)) && href.contains(QLatin1String("tablenum"));
    }
    QTextCursor start;
    QTextCursor cursor;
    QString href;
    QString text;
};

// The direct children of a frame that are tables, in document order.
QList<QTextTable *> childTables(QTextFrame *frame)
{
    QList<QTextTable *> tables;
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            tables.append(table);
    }
    return tables;
}

} // namespace

void cifedit::writeTableHeading(QTextCursor *at, const QString &href, const QString &text)
{
    // The heading takes the title's own character format, made bold, black
    // and not underlined, and links to the title's target.
    // A heading moved between the areas keeps the target of the title; its
    // marker word is not repeated.
    QString target = href;
    if (target.endsWith(QLatin1String(" tablenum")))
        target.chop(9);
    QTextCharFormat format = at->charFormat();
    format.setAnchor(true);
    format.setAnchorHref(target + QStringLiteral(" tablenum"));
    format.setForeground(QBrush(QColor(Qt::black)));
    format.setFontUnderline(false);
    format.setFontWeight(QFont::Bold);
    at->insertText(text + QLatin1Char(' '), format);
}

void cifedit::writeTableLinks(QTextTable *table, const QList<int> &icons, const QString &suffix,
                              const QString &background)
{
    static const tableLinkIcon *const all[] = {&moveUp, &moveDown, &addTable, &deleteTable, &tableOptions};
    QTextCursor cursor = table->cellAt(0, 1).firstCursorPosition();
    for (int i = 0; i < icons.size(); ++i) {
        const tableLinkIcon *icon = all[icons.at(i)];
        QTextImageFormat image;
        image.setName(appDir + QStringLiteral("images/") + QLatin1String(icon->image) + suffix +
                      QStringLiteral(".png"));
        image.setAnchor(true);
        image.setAnchorHref(QLatin1String(icon->href));
        cursor.insertImage(image);
        if (i + 1 < icons.size())
            cursor.insertText(QStringLiteral(" "), QTextCharFormat());
    }
    QTextTableFormat format = table->format();
    format.setBackground(QBrush(QColor(background), Qt::SolidPattern));
    format.setBorder(0);
    format.setPadding(0);
    format.setCellPadding(5);
    format.setCellSpacing(5);
    format.setTopMargin(12);
    format.setBottomMargin(6);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints(
        {QTextLength(QTextLength::VariableLength, 0), QTextLength(QTextLength::FixedLength, 100)});
    table->setFormat(format);
}

void cifedit::numberHtmTables()
{
    if (modeCPlus || mmCifView || !tablesFrame || cifClosed)
        return;
    const bodyStyle style = currentBodyStyle();
    const bool guard = htmInsertGuard;
    htmInsertGuard = true;
    int number = 0;
    for (QTextFrame *frame : tablesFrame->childFrames()) {
        for (QTextTable *table : childTables(frame)) {
            firstWord word(table);
            if (!word.heading())
                continue;
            ++number;
            if (word.numbered("Table")) {
                // Only the number changes, in the format it has.
                QTextCursor old(word.start);
                old.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 7);
                const QTextCharFormat format = old.charFormat();
                old.movePosition(QTextCursor::PreviousCharacter);
                old.movePosition(QTextCursor::WordRight, QTextCursor::KeepAnchor);
                old.insertText(QString::number(number) + QLatin1Char(' '), format);
            } else {
                QTextCursor at(word.start);
                if (word.numbered("Supplementary"))
                    at.movePosition(QTextCursor::WordRight, QTextCursor::KeepAnchor, 2);
                writeTableHeading(&at, word.href, QStringLiteral("Table ") + QString::number(number));
                if (table->columns() == 2)
                    table->removeColumns(1, 1);
            }
            if (table->columns() == 1) {
                table->appendColumns(1);
                const bool removable = QRegExp(removableLink).indexIn(word.href) >= 0;
                writeTableLinks(table, {0, 1, 2, removable ? 3 : 4}, style.iconSuffix, style.background);
            }
        }
    }
    htmInsertGuard = guard;
    writeHtmTableLoop(1);
}

void cifedit::numberHtmTablesSup()
{
    if (modeCPlus || mmCifView || !supTablesFrame || cifClosed)
        return;
    const bodyStyle style = currentBodyStyle();
    const bool guard = htmInsertGuard;
    htmInsertGuard = true;
    for (QTextFrame *frame : supTablesFrame->childFrames()) {
        for (QTextTable *table : childTables(frame)) {
            firstWord word(table);
            if (!word.heading())
                continue;
            if (!word.numbered("Supplementary")) {
                QTextCursor at(word.start);
                if (word.numbered("Table"))
                    at.movePosition(QTextCursor::WordRight, QTextCursor::KeepAnchor, 2);
                writeTableHeading(&at, word.href, QStringLiteral("Supplementary Table"));
            }
            if (table->columns() == 1) {
                table->appendColumns(1);
            } else if (table->columns() == 2) {
                QTextCursor links = table->cellAt(0, 1).firstCursorPosition();
                links.setPosition(table->cellAt(0, 1).lastCursorPosition().position(), QTextCursor::KeepAnchor);
                links.removeSelectedText();
            }
            writeTableLinks(table, {0, 2, 3}, style.iconSuffix, style.background);
        }
    }
    htmInsertGuard = guard;
}

void cifedit::replaceTableInFrame(QTextFrame *frame, const QString &anchor, const QString &html)
{
    if (cifClosed || !frame)
        return;
    for (QTextTable *table : childTables(frame)) {
        for (QTextFrame::iterator it = table->begin(); !it.atEnd(); ++it) {
            if (!it.currentBlock().isValid() || !anchorInBlock(it.currentBlock(), anchor))
                continue;
            QString styled = html;
            styled.replace(QRegExp(QStringLiteral("(<[Aa]\\s[^>]+)>")),
                           QStringLiteral("\\1 style=\"text-decoration:none;color:#000000;\" >"));
            QTextCursor cursor(textEditV->document());
            cursor.setPosition(table->firstPosition() - 1);
            cursor.setPosition(table->lastPosition(), QTextCursor::KeepAnchor);
            const bool guard = htmInsertGuard;
            htmInsertGuard = true;
            cursor.insertFragment(paneFragment(styled));
            htmInsertGuard = guard;
            return;
        }
    }
}

QString cifedit::tableOrderRow(QTextFrame *frame, bool *exptlWritten)
{
    const auto quoted = [](const QString &id, const QString &item) {
        return QLatin1Char('"') + id + QStringLiteral("\" \"") + item + QStringLiteral("\"\n");
    };
    for (const Cifblock &block : qAsConst(datablocks)) {
        if (!*exptlWritten && block.exptlFrame == frame) {
            *exptlWritten = true;
            return quoted(block.blockUuid, QStringLiteral("_kestrow_info_datablock.publ_exptl"));
        }
        if (block.bondFrame == frame)
            return quoted(block.blockUuid, QStringLiteral("_geom_bond_atom_site_label_1"));
        if (block.hbondFrame == frame)
            return quoted(block.blockUuid, QStringLiteral("_geom_hbond_atom_site_label_D"));
    }
    for (const CifExtraTable &table : qAsConst(extraTables)) {
        if (table.frame != frame)
            continue;
        if (!blockIdByName.contains(table.blockName))
            blockIdByName.insert(table.blockName, QString());
        return quoted(blockIdByName.value(table.blockName), QStringLiteral("_geom_extra_table_head") + table.tableId);
    }
    return QString();
}

bool cifedit::tableOrderWanted()
{
    // A paper without tables of a structure or of the author's, and without
    // a stored order, keeps its CIF as it is.
    if (findDataname(QStringLiteral("BRELK"), orderId) >= 0)
        return true;
    if (movableTables().isEmpty())
        return false;
    for (const Cifblock &block : qAsConst(datablocks)) {
        if (block.structure)
            return true;
    }
    return !extraTables.isEmpty();
}

QString cifedit::writeHtmTableLoop(const int &write)
{
    QString rows;
    bool exptlWritten = false;
    const QList<QTextFrame *> tables = movableTables();
    // The rows name the blocks by their lasting identifiers.
    for (const Cifblock &block : qAsConst(datablocks)) {
        if (!tables.isEmpty() && block.blockUuid.isEmpty() && write == 1 && tableOrderWanted()) {
            setBlockUuids(&datablocks);
            break;
        }
    }
    // A frame that holds no table (the hydrogen-bond frame of a block
    // without hydrogen bonds, emptied to a blank line) names none.
    for (QTextFrame *frame : tables) {
        if (!childTables(frame).isEmpty())
            rows += tableOrderRow(frame, &exptlWritten);
    }
    const QString text =
        rows.isEmpty() ? QString() : QStringLiteral("loop_\n") + orderId + QLatin1Char('\n') + orderItem + QLatin1Char('\n') + rows;
    if (write != 1 || !tableOrderWanted())
        return text;
    // A CIF that stores this order already is left as it is: an unchanged
    // preprint never marks the CIF modified.
    const QString cif = textEdit->toPlainText();
    if (cif.count(orderId) == (text.isEmpty() ? 0 : 1)) {
        QTextCursor stored;
        if (text.isEmpty() || (selectEntireCifItem(QStringLiteral("BRELK"), orderId, &stored) &&
                               stored.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')).trimmed() ==
                                   text.trimmed()))
            return text;
    }
    const bool guard = cifInsertGuard;
    cifInsertGuard = true;
    // Every block's loop out, the ones holding values joined at the end;
    // that one loop then takes the new text. Loops holding nothing but
    // null values are not written back, so a CIF without an order gets the
    // loop at its end.
    createGlobalCifLoop({orderId, orderItem}, QString(), 99);
    QTextCursor written;
    if (!replaceEntireCifItem(QStringLiteral("BRELK"), orderId, text, &written) && !text.isEmpty()) {
        // In place of the blank lines that end the text, on a line of its own.
        QTextDocument *document = textEdit->document();
        int position = document->characterCount() - 1;
        while (position > 0 && document->characterAt(position - 1).isSpace())
            --position;
        QTextCursor end(document);
        end.setPosition(position);
        end.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        end.insertText(position > 0 ? QLatin1Char('\n') + text : text);
    }
    cifInsertGuard = guard;
    return text;
}
