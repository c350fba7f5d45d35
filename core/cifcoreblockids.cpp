#include "core/cifcore.h"

#include <QTextCursor>
#include <QUuid>

namespace
{

const QString idName = QStringLiteral("_kestrow_datablock.id");

const QStringList publicationNames{"_publ_contact_author_name",
                                   "_publ_contact_author_email",
                                   "_publ_contact_author_phone",
                                   "_publ_contact_author_fax",
                                   "_publ_contact_author_id_vexa",
                                   "_publ_contact_author_address",
                                   "_publ_contact_letter",
                                   "_publ_requested_journal",
                                   "_publ_requested_category",
                                   "_publ_contact_author",
                                   "_publ_requested_coeditor_name",
                                   "_publ_author_name",
                                   "_publ_author_address",
                                   "_publ_author_email",
                                   "_publ_author_footnote",
                                   "_publ_author_id_vexa",
                                   "_publ_section_title",
                                   "_publ_section_title_footnote",
                                   "_publ_section_synopsis",
                                   "_publ_section_abstract",
                                   "_publ_section_keywords",
                                   "_publ_body_element",
                                   "_publ_body_title",
                                   "_publ_body_contents",
                                   "_publ_section_comment",
                                   "_publ_section_exptl_prep",
                                   "_publ_section_exptl_refinement",
                                   "_publ_section_acknowledgements",
                                   "_publ_section_references",
                                   "_publ_section_related_literature",
                                   "_publ_section_figure_captions",
                                   "_publ_section_table_legends",
                                   "_publ_section_introduction",
                                   "_publ_section_experimental",
                                   "_publ_section_exptl_solution",
                                   "_publ_section_discussion"};

} // namespace

void cifCore::setBlockUuids(QList<Cifblock> *blocks)
{
    blockNameById.clear();
    blockIdByName.clear();
    if (!blocks)
        return;
    for (int i = 0; i < blocks->size(); ++i) {
        Cifblock block = blocks->at(i);
        QString id;
        // The identifier must be the block's own: one read through a link
        // from another block, or one that an earlier block already carries
        // (a copied block), would make tables meant for one block land on
        // the other.
        if (findDataname(block.name, idName) == -1) {
            const int heading = findDatablock(block.name);
            if (heading == -1)
                continue;
            id = QUuid::createUuid().toString();
            QTextCursor cursor = cursorAfterHeading(heading);
            const QString quoted = QLatin1Char('\'') + id + QLatin1Char('\'');
            QString text = idName + QLatin1Char(' ') + quoted +
                           QStringLiteral("\nloop_\n_kestrow_info_datablock.id\n_kestrow_info_datablock.publ_exptl\n"
                                          "_kestrow_info_datablock.publ_geom\n_kestrow_info_datablock.structure\n") +
                           quoted + (block.structure ? QStringLiteral(" y y y\n") : QStringLiteral(" . . .\n"));
            if (!cursor.block().text().trimmed().isEmpty())
                text += QLatin1Char('\n');
            cursor.insertText(text);
        } else {
            // Read only once the block is known to hold it: a lookup of an
            // absent item goes on to the linked blocks for nothing.
            id = getCifData(block.name, idName, QString(), QString(), 1, 1, 0).value;
            if (nullvalue(id) || blockNameById.contains(id)) {
                id = QUuid::createUuid().toString();
                QTextCursor cursor;
                replaceCifItem(block.name, idName, QLatin1Char('\'') + id + QLatin1Char('\''), QStringLiteral("REMOVE"),
                               &cursor);
                // Not written (updates suspended, say): the block keeps what it had.
                if (cursor.isNull())
                    continue;
            }
        }
        block.blockUuid = id;
        (*blocks)[i] = block;
        blockNameById.insert(id, block.name);
        blockIdByName.insert(block.name, id);
    }
}

QString cifCore::getTrovBlock(QString *firstBlock)
{
    if (datablocks.isEmpty())
        return QStringLiteral("NO TROV");
    QHash<QString, int> counts;
    int marked = 0;
    for (Cifblock &block : datablocks) {
        block.marked = false;
        for (const QString &name : publicationNames) {
            if (findDataname(block.altName, name) < 0)
                continue;
            if (++counts[name] >= 2)
                logmsg(QStringLiteral("<p>Duplicate ") + name + QStringLiteral("</p>"), 2);
            block.marked = true;
        }
        if (block.marked)
            ++marked;
    }
    if (marked == 0)
        return QStringLiteral("NO TROV");
    if (marked == 1) {
        for (const Cifblock &block : qAsConst(datablocks)) {
            if (block.marked)
                return block.altName;
        }
    }
    // Every answer names blocks as the CIF pane now writes them, so that the
    // caller can find the block it is given after a rename.
    QString message = QStringLiteral("The trov data items are spread over more than one block:\n");
    for (const Cifblock &block : qAsConst(datablocks)) {
        if (!block.marked)
            continue;
        if (firstBlock && firstBlock->isEmpty())
            *firstBlock = block.altName;
        message += QStringLiteral("\ndata_") + block.altName;
    }
    logmsg(message, 2);
    return QStringLiteral("MULTIPLE TROV");
}
