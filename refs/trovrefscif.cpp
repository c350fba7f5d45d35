#include "refs/trovrefs.h"

#include "reader/cif.h"
#include "reader/zcifparser.h"
#include "reader/zcifvaluetext.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRegExp>
#include <QTextStream>

#include <algorithm>

// The CIF entries of the checker: the reference list of a paper's CIF, and
// the places of the CIF where references are cited, as named text items.

namespace
{

// The items of a paper that may cite references, in the order the citation
// check reports them; the four items of every extra table follow.
QStringList scanList()
{
    QStringList names{"_publ_section_abstract",
                      "_publ_body_contents",
                      "_publ_section_comment",
                      "_publ_section_exptl_prep",
                      "_publ_section_exptl_refinement",
                      "_publ_manuscript_text",
                      "_publ_section_related_literature",
                      "_publ_section_acknowledgements",
                      "_publ_section_figure_captions",
                      "_diffrn_radiation_type",
                      "_diffrn_measurement_device_type",
                      "_diffrn_measurement_device",
                      "_pd_instr_location",
                      "_exptl_absorpt_correction_type",
                      "_exptl_absorpt_process_details",
                      "_refine_ls_weighting_scheme",
                      "_pd_proc_ls_weight",
                      "_refine_ls_weighting_details",
                      "_refine_ls_extinction_method",
                      "_pd_proc_ls_pref_orient_corr",
                      "_pd_proc_ls_profile_function",
                      "_refine_ls_abs_structure_details",
                      "_computing_data_collection",
                      "_computing_data_reduction",
                      "_computing_cell_refinement",
                      "_computing_structure_solution",
                      "_computing_structure_refinement",
                      "_computing_molecular_graphics",
                      "_computing_publication_material"};
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const QString x(QLatin1Char{letter});
        names << "_geom_extra_table_head_" + x << "_geom_table_headnote_" + x << "_geom_table_footnote_" + x
              << "_geom_extra_table" + x + "_col_1";
    }
    return names;
}

// 0 when the block lacks the name, 1 a single item (*value), 2 a looped
// one (*loop in list form).
int lookUp(zCifBlock *block, const QString &name, QString *value, QStringList *loop)
{
    bool notFound = true;
    const zCifData item = block->getCifDataItem({name}, &notFound);
    if (notFound)
        return 0;
    if (!item.looped) {
        *value = item.value;
        return 1;
    }
    zCifLoop found = block->getCifLoop({name}, &notFound);
    if (notFound)
        return 0;
    *loop = found.listForm;
    return 2;
}

} // namespace

void trovRefs::startCifRun(const QStringList &runOptions)
{
    options = runOptions;
    if (!options.contains(QStringLiteral("-nosort")))
        options.append(QStringLiteral("-sort"));
    textItems.clear();
    references.clear();
    queryList.clear();
    onlineReport.clear();
    tableItemNames.clear();
}

void trovRefs::readCifBlocks(const QList<zCifBlock *> &blocks)
{
    const QString idName = QStringLiteral("_kestrow_datablock.id");
    const QString tableName = QStringLiteral("_kestrow_info_tables.reference_item");
    QHash<QString, QString> blockById;
    for (zCifBlock *block : blocks) {
        QString id;
        QStringList unused;
        if (lookUp(block, idName, &id, &unused) == 1 && !id.isEmpty())
            blockById.insert(id, block->name);
    }

    bool anyRow = false;
    for (zCifBlock *block : blocks) {
        QString unused;
        QStringList listForm;
        if (lookUp(block, tableName, &unused, &listForm) != 2)
            continue;
        zCifLoop loop(listForm, QString());
        const QList<QStringList> rows =
            loop.getRows({QStringLiteral("_kestrow_info_tables.block_id"), tableName}, {}, 0);
        for (const QStringList &row : rows) {
            anyRow = true;
            const QString item = row.value(1).toLower();
            if (QRegExp(QStringLiteral("_geom_extra_table_head[a-z]")).indexIn(item) != 0)
                continue;
            const QString letter = item.mid(22, 1);
            const QString blockName = blockById.value(row.value(0));
            if (blockName.isEmpty())
                continue;
            for (const QString &name : {"_geom_extra_table" + letter + "_col_1", "_geom_extra_table_head_" + letter,
                                        "_geom_table_headnote_" + letter, "_geom_table_footnote_" + letter})
                tableItemNames.append(blockName + QLatin1Char(' ') + name);
        }
    }
    if (anyRow)
        tableItemNames.append(QString());

    // A submission with several structures often repeats its list in each
    // block: a reference that an earlier block gave is not read again, or
    // every reference and every citation of it would count twice.
    QStringList entries;
    const QStringList scanned = scanList();
    for (zCifBlock *block : blocks) {
        QString value;
        QStringList listForm;
        if (lookUp(block, QStringLiteral("_publ_section_references"), &value, &listForm) == 1) {
            // A folded text field: its fold marks go before the list is read,
            // as the reader takes them away everywhere.
            for (const QString &entry : referenceEntries(ZCifValueText::unfold(value))) {
                const QString same = entry.simplified();
                if (!std::any_of(entries.cbegin(), entries.cend(),
                                 [&same](const QString &given) { return given.simplified() == same; }))
                    entries.append(entry);
            }
        }
        for (const QString &name : scanned) {
            cifRefTextItem item;
            item.name = block->name + QLatin1Char(' ') + name;
            const int kind = lookUp(block, name, &item.text, &item.values);
            if (kind == 0)
                continue;
            if (kind == 1)
                item.text += QLatin1String("\n\n");
            textItems.append(item);
        }
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    references = getReferenceList(entries.join(QLatin1String("\n\n")), options);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    checkRefs();
}

void trovRefs::processCifStream(QTextStream *stream, const QStringList &runOptions)
{
    startCifRun(runOptions);
    zCifParser parser(0, QString());
    QList<zCifReport> reports;
    parser.cifStreamToString(stream, &reports, 1);
    QList<zCifBlock *> blocks;
    for (zCifBlock &block : parser.blocks)
        blocks.append(&block);
    readCifBlocks(blocks);
}

void trovRefs::processCifObject(cif *document, const QStringList &runOptions)
{
    cifObject = document;
    startCifRun(runOptions);
    readCifBlocks(document->blockPointers);
}

void trovRefs::processCifFile(const QString &path, const QStringList &runOptions)
{
    // The checker keeps the document it read for the run and releases it
    // with the next file run or with itself.
    auto document = std::make_unique<cif>(QString(), 10, QString(), true);
    if (!document->loadCif(path, -1, true)) {
        endUnreadableInput(QStringLiteral("<p><b>Error opening CIF</b></p>"), runOptions);
        return;
    }
    ownedDocument = std::move(document);
    processCifObject(ownedDocument.get(), runOptions);
}
