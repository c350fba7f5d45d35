// Gathering the publication items of a CIF whose _publ_ and _journal_ items
// stand spread over several data blocks into one chosen block. Every value is
// read before anything is removed, and what cannot be moved safely (an item
// that shares a loop with data names of its own) is left where it stands.
#include "app/cifedit.h"

#include "services/prompter.h"
#include "common/textfold.h"
#include "dialogs/ciftextedit.h"

#include <QMessageBox>
#include <QPair>
#include <QRegExp>
#include <QTextCursor>

namespace
{

const QStringList contactItems = {
    "_publ_contact_author_name", "_publ_contact_author_email",   "_publ_contact_author_phone",
    "_publ_contact_author_fax",  "_publ_contact_author_id_vexa", "_publ_contact_author_address",
    "_publ_contact_letter",      "_publ_requested_journal",      "_publ_requested_category"};
const QStringList contactExtraItems = {"_publ_contact_author", "_publ_requested_coeditor_name"};
const QStringList authorLoopNames = {"_publ_author_name", "_publ_author_address", "_publ_author_email",
                                     "_publ_author_footnote"};
const QStringList titleItems = {"_publ_section_title", "_publ_section_title_footnote", "_publ_section_synopsis",
                                "_publ_section_abstract", "_publ_section_keywords"};
const QStringList bodyLoopNames = {"_publ_body_element", "_publ_body_title", "_publ_body_contents"};
const QStringList classicSections = {"_publ_section_comment",          "_publ_section_exptl_prep",
                                     "_publ_section_exptl_refinement", "_publ_section_acknowledgements",
                                     "_publ_section_references",       "_publ_section_related_literature",
                                     "_publ_section_figure_captions"};
const QStringList extraDefinitionLoopNames = {"_publ_manuscript_incl_extra_item", "_publ_manuscript_incl_extra_info",
                                              "_publ_manuscript_incl_extra_defn"};
const QStringList fullPaperItems = {"_publ_section_introduction",   "_publ_section_experimental",
                                    "_publ_section_exptl_solution", "_publ_section_discussion",
                                    "_publ_section_table_legends",  "_publ_manuscript_creation",
                                    "_publ_manuscript_processed",   "_publ_manuscript_text"};
const QStringList journalItems = {"_journal_coden_ASTM",
                                  "_journal_coden_Cambridge",
                                  "_journal_coeditor_address",
                                  "_journal_coeditor_code",
                                  "_journal_coeditor_email",
                                  "_journal_coeditor_fax",
                                  "_journal_coeditor_name",
                                  "_journal_coeditor_notes",
                                  "_journal_coeditor_phone",
                                  "_journal_data_validation_number",
                                  "_journal_date_accepted",
                                  "_journal_date_from_coeditor",
                                  "_journal_date_to_coeditor",
                                  "_journal_date_printers_final",
                                  "_journal_date_printers_first",
                                  "_journal_date_proofs_in",
                                  "_journal_date_proofs_out",
                                  "_journal_date_recd_copyright",
                                  "_journal_date_recd_electronic",
                                  "_journal_date_recd_hard_copy",
                                  "_journal_issue",
                                  "_journal_language",
                                  "_journal_name_full",
                                  "_journal_page_first",
                                  "_journal_page_last",
                                  "_journal_paper_category",
                                  "_journal_paper_doi",
                                  "_journal_suppl_publ_number",
                                  "_journal_suppl_publ_pages",
                                  "_journal_techeditor_address",
                                  "_journal_techeditor_code",
                                  "_journal_techeditor_email",
                                  "_journal_techeditor_fax",
                                  "_journal_techeditor_name",
                                  "_journal_techeditor_notes",
                                  "_journal_techeditor_phone",
                                  "_journal_volume",
                                  "_journal_year",
                                  "_vexa_compatibility_tag"};

// Whether a loop (its names in list form) holds a name of the three gathered
// loops: such a loop is taken whole by the loop gathering, not here.
bool holdsGatheredLoopName(const QStringList &loopList)
{
    const int count = loopList.value(0).toInt();
    for (int i = 1; i <= count && i < loopList.size(); ++i) {
        const QString name = loopList.at(i).toLower();
        if (authorLoopNames.contains(name) || bodyLoopNames.contains(name) || extraDefinitionLoopNames.contains(name))
            return true;
    }
    return false;
}

// The same loop may be met again through another of its names.
QString loopKey(const QString &block, const CifDataItem &item)
{
    return block + QLatin1Char('\n') + item.loopList.value(1).toLower();
}

// Whether an earlier group already moves this loop: its removal is listed
// under one of the loop's names.
bool removalListed(const QStringList *removals, const QString &block, const QStringList &loopList)
{
    if (!removals)
        return false;
    const int count = loopList.value(0).toInt();
    for (int i = 0; i + 1 < removals->size(); i += 2) {
        if (removals->at(i) != block)
            continue;
        for (int n = 1; n <= count && n < loopList.size(); ++n) {
            if (removals->at(i + 1).compare(loopList.at(n), Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

// Two blocks that held the same copy of a loop would list its rows twice.
CifLoop withoutRepeatedRows(CifLoop loop)
{
    QList<QStringList> seen;
    for (int row = 0; row < loop.rows.size();) {
        if (seen.contains(loop.rows.at(row))) {
            loop.deleteRow(row);
        } else {
            seen.append(loop.rows.at(row));
            ++row;
        }
    }
    return loop;
}

bool anyValueNotNull(const CifLoop &loop, const QStringList &names)
{
    for (const QStringList &row : loop.getRows(names, QStringList(), 0)) {
        for (const QString &value : row) {
            if (!cifStringF::nullvalue(value))
                return true;
        }
    }
    return false;
}

} // namespace

QString cifedit::trovItemText(const QString &dataName, const QString &joinedValue)
{
    QString value = joinedValue.trimmed();
    if (value.isEmpty() || value == QLatin1String("."))
        value = QStringLiteral("?");
    if (value == QLatin1String("?"))
        return dataName + QStringLiteral(" ?\n");
    if (!value.contains(QRegExp(QStringLiteral("\\s"))) && value.length() <= 59 &&
        !value.startsWith(QLatin1Char('_'))) {
        QString quoted;
        if (!value.contains(QLatin1Char('\'')))
            quoted = QStringLiteral(" '") + value + QStringLiteral("'\n");
        else if (!value.contains(QLatin1Char('"')))
            quoted = QStringLiteral(" \"") + value + QStringLiteral("\"\n");
        else
            return dataName + QStringLiteral("\n;\n") + textFold::protectLineStarts(value) + QStringLiteral("\n;\n");
        if (dataName.length() + quoted.length() > 77)
            quoted.prepend(QLatin1Char('\n'));
        return dataName + quoted;
    }
    // A line end at the fold's end belongs to it.
    return dataName + QStringLiteral("\n;") + textFold::fieldBody(textFold::foldTextField(value)) +
           QStringLiteral("\n;\n");
}

QString cifedit::combineTrovItems(const QStringList &names, const int &collect, const int &onlyFound,
                                  QStringList *removals, const QString &targetBlock)
{
    QString result;
    QStringList movedLoops;
    for (const QString &name : names) {
        bool found = false;
        bool inLoop = false;
        // The single items of the name, block by block in list order.
        QList<QPair<QString, QString>> singles;
        QStringList keptBlocks;
        // The pane's own text of each block: a block linked to another must
        // not report the other's value as its own, or it would be joined twice.
        for (const Cifblock &record : qAsConst(datablocks)) {
            const CifDataItem item = getCifDataAlpha(record.name, name, QString(), QString(), 1, 1, 0);
            if (item.value == QLatin1String("NOT FOUND"))
                continue;
            found = true;
            if (!item.looped) {
                singles.append({record.name, item.value.trimmed()});
                continue;
            }
            // A looped item keeps its loop: the whole loop moves as it
            // stands, once, unless it also holds the names of a loop that is
            // gathered row by row, which then takes it.
            const QString key = loopKey(record.name, item);
            if (holdsGatheredLoopName(item.loopList) || movedLoops.contains(key) ||
                removalListed(removals, record.name, item.loopList)) {
                inLoop = true;
                continue;
            }
            if (inLoop) {
                keptBlocks.append(record.name);
                continue;
            }
            inLoop = true;
            QTextCursor loopText;
            if (!selectEntireCifItem(record.name, name, &loopText)) {
                keptBlocks.append(record.name);
                continue;
            }
            movedLoops.append(key);
            result += loopText.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')).trimmed() +
                      QLatin1Char('\n');
            if (collect == 1 && removals)
                *removals << record.name << name;
        }
        if (inLoop) {
            // A value standing beside a loop of the same name cannot join it
            // without changing the loop: it stays where it is.
            for (const auto &single : qAsConst(singles))
                keptBlocks.append(single.first);
            if (!keptBlocks.isEmpty())
                noteOfGathering(
                    tr("%1 stands in a loop: it was left in data_%2").arg(name, keptBlocks.join(", data_")));
            continue;
        }
        // Two people's names joined into one would be nobody's: of values
        // that differ, the target block's own is gathered, else the first
        // met, and each other block keeps its own. Blocks that carry the
        // same copy give it once; a null value gives way to a value.
        QString value;
        QString valueBlock;
        for (const auto &single : qAsConst(singles)) {
            if (nullvalue(single.second))
                continue;
            if (value.isEmpty() || single.first == targetBlock) {
                value = single.second;
                valueBlock = single.first;
            }
            if (single.first == targetBlock)
                break;
        }
        QStringList apart;
        for (const auto &single : qAsConst(singles)) {
            if (!nullvalue(single.second) && single.second != value) {
                apart.append(single.first);
                continue;
            }
            if (collect == 1 && removals)
                *removals << single.first << name;
        }
        if (!apart.isEmpty())
            noteOfGathering(tr("%1 holds different values in data_%2 and data_%3: the value of data_%2 was "
                               "gathered, and data_%3 keeps its own")
                                .arg(name, valueBlock, apart.join(QLatin1String(", data_"))));
        if (onlyFound != 1 || found)
            result += trovItemText(name, value);
    }
    return result;
}

void cifedit::noteOfGathering(const QString &note)
{
    logmsg(note, 1);
    // The preprint is built anew after a gathering, and the build clears the
    // log: the note is shown again after it.
    gatheringNotes.append(note);
}

// A printed loop whose last row does not end its line would run into the
// next group.
static QString endedLoopText(const CifLoop &loop)
{
    QString text = loop.printLoop();
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    return text;
}

CifLoop cifedit::gatherTrovLoop(const QStringList &names)
{
    return withoutRepeatedRows(createGlobalCifLoop(names, QString(), 100));
}

bool cifedit::tidyTrovItems(const int &blockIndex, const int &ask)
{
    if (blockIndex < 0 || blockIndex >= datablocks.size())
        return false;
    // The text is only taken out of the other blocks once it has somewhere
    // to go.
    if (findDatablock(datablocks.at(blockIndex).name) < 0)
        return false;
    if (ask == 1 &&
        !prompter::instance()->yesNo(
            this, QMessageBox::Information, QStringLiteral("Kestrow"),
            tr("The _publ_ data items appear in more than one data block.\nCollect them together in a single block?")))
        return false;
    const bool wasSuspended = updatesSuspended;
    updatesSuspended = true;
    const bool wasBusy = preprintBusy;
    preprintBusy = true;
    const bool guard = cifInsertGuard;
    cifInsertGuard = true;

    QStringList removals;
    QString collected;
    const auto add = [&collected](const QString &part) { collected += QLatin1Char('\n') + part; };
    const QString target = datablocks.at(blockIndex).name;
    // The block gains every publication and journal item, most of them "?":
    // the log says where they came from.
    noteOfGathering(tr("The publication items of the data blocks were gathered into data_%1").arg(target));
    add(combineTrovItems(contactItems, 1, 0, &removals, target));
    const QString contactExtra = combineTrovItems(contactExtraItems, 1, 1, &removals, target);
    if (!contactExtra.isEmpty())
        add(contactExtra);
    add(endedLoopText(gatherTrovLoop(authorLoopNames)));
    add(combineTrovItems(titleItems, 1, 0, &removals, target));
    add(endedLoopText(gatherTrovLoop(bodyLoopNames)));
    add(combineTrovItems(classicSections, 1, 0, &removals, target));
    const CifLoop extra = gatherTrovLoop(extraDefinitionLoopNames);
    if (anyValueNotNull(extra, extraDefinitionLoopNames))
        add(endedLoopText(extra));
    const QString fullPaper = combineTrovItems(fullPaperItems, 1, 1, &removals, target);
    if (!fullPaper.isEmpty())
        add(fullPaper);
    add(combineTrovItems(journalItems, 1, 0, &removals, target));

    QTextCursor cursor;
    for (int i = 0; i + 1 < removals.size(); i += 2)
        replaceEntireCifItem(removals.at(i), removals.at(i + 1), QString(), &cursor);
    insertAfterDataLine(target, collected);

    cifInsertGuard = guard;
    preprintBusy = wasBusy;
    if (!wasSuspended)
        updatesSuspended = false;
    return true;
}
