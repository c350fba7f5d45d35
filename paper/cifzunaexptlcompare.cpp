/*
 * Builds the table that compares the structures of a CIF side by side, one column to a structure
 * block, from the options stored in the CIF text. getDataCompareTable passes one CompareBuild
 * through compareOptions, compareColumns, three runs of compareSection and compareFinish, in that
 * order, since each step reads what earlier ones left in it. The steps also share the member list
 * datablocks, which compareColumns narrows to the chosen blocks and the caller puts back
 * afterwards. Missing options are appended to the document before they are read, so even a plain
 * preview edits the text for a while and then has it restored.
 */
#include "paper/cifzunaexptl.h"

#include "common/cifloop.h"
#include "common/cifstringf.h"
#include "convert/writtentext.h"
#include "paper/comparebuild.h"
#include "services/windowwork.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegExp>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVector>

namespace
{

// The order fixes the column numbers used on the rows later: 0 is the identifier, 1 the flag for
// this table, 2 the geometry flag and 3 the structure flag.
const QStringList &blockLoopNames()
{
    static const QStringList names = {QStringLiteral("_kestrow_info_datablock.id"),
                                      QStringLiteral("_kestrow_info_datablock.publ_exptl"),
                                      QStringLiteral("_kestrow_info_datablock.publ_geom"),
                                      QStringLiteral("_kestrow_info_datablock.structure")};
    return names;
}

// The first two names are loops, which may hold several values; the last two are single items,
// looked up in the last block of the CIF.
const QString supLoopName = QStringLiteral("_kestrow_info_exptl_table_extra_item");
const QString headerLoopName = QStringLiteral("_kestrow_info_exptl_table_header_item");
const QString maxColsName = QStringLiteral("_kestrow_info_exptl_table_max_cols");
const QString headnotesName = QStringLiteral("_kestrow_info_exptl_table_use_headnotes");

// The values of the first column of a one-column option loop.
QStringList loopValues(const CifLoop &loop, const QString &name)
{
    QStringList values;
    for (const QStringList &row : loop.getRows({name}, QStringList(), 0))
        values.append(row.value(0));
    return values;
}

} // namespace

// Returns the finished table for the mode. When no structure block can be found, mode 3 gets an
// empty string and the other modes get a one-cell error table.
QString cifZunaExptl::getDataCompareTable(const int &mode, const QStringList &blocks, const QString &headerItem,
                                          const QStringList &supItems, const int &columns, const int &useHeadnotes)
{
    // Builds for export, article markup or a plain preview read the stored
    // options but leave the user's CIF as it was; only a change made in the
    // options dialog (a mode 0 run with arguments) or asked for by the table
    // helper (a mode 1 run with arguments) is written back.
    const bool explicitChange = (mode == 0 || mode == 1) && (!blocks.isEmpty() || !headerItem.isEmpty() || !supItems.isEmpty() ||
                                              columns > 1 || useHeadnotes == 0 || useHeadnotes == 1);
    // The raw text: cheaper to take than the plain one, and put back as it
    // is it keeps the no-break spaces and line separators the plain text
    // would turn into spaces and line ends.
    const QString textBefore = cifDocument->toRawText();
    // Taken with the raw text before compareOptions can append anything, because restoreCifText
    // needs the state from before the first edit.
    const int undoBefore = cifDocument->availableUndoSteps();
    // A second copy besides build.savedBlocks: this one matches the untouched text, while the
    // saved one is taken in compareOptions after the identifiers are set.
    const QList<Cifblock> blocksBefore = datablocks;

    CompareBuild build;
    build.mode = mode;
    build.clickable = clickableTable;
    build.blocksArgument = blocks;
    build.headerArgument = headerItem;
    build.supArgument = supItems;
    build.columnsArgument = columns;
    build.headnotesArgument = useHeadnotes;

    // The options have to come first: compareColumns uses the stored block rows, the column count
    // and the header item. compareOptions returns true, so the outcome rests on whether a
    // structure block is found.
    const bool found = compareOptions(&build) && compareColumns(&build);
    QString result;
    if (!found) {
        datablocks = build.savedBlocks;
        result = mode == 3 ? QString()
                           : QStringLiteral("<table><tr><td>ERROR: unable to find structure blocks</td></tr></table>");
    } else {
        // Sections 0, 1 and 2 are crystal data, data collection and refinement. Each run appends
        // to the same table bodies, so the order of the calls is the order on the page.
        for (int section = 0; section < 3; ++section)
            compareSection(&build, section);
        result = compareFinish(&build);
        // Put back only after compareFinish, so that the narrowed list stays in place for the
        // sections and the computing details.
        datablocks = build.savedBlocks;
    }

    // The records' text positions and identifiers as the text has them.
    if ((!explicitChange || !found) && restoreCifText(textBefore, undoBefore))
        datablocks = blocksBefore;
    return result;
}

void cifZunaExptl::appendCifText(const QString &text)
{
    // Adds text at the end of the CIF, which places it in the last data block. That is why the
    // single options are looked up under build->lastBlock.
    QTextCursor cursor(cifDocument);
    cursor.movePosition(QTextCursor::End);
    // Keeps the new item off an unfinished last line. A text that ends with a line end has an
    // empty last block and gets no extra line.
    if (!cursor.block().text().trimmed().isEmpty())
        cursor.insertText(QStringLiteral("\n"));
    cursor.insertText(text);
}

// Searches the document's blocks in turn; with an empty block list the answer is false, so callers
// then append the item.
bool cifZunaExptl::inAnyBlock(const QString &dataName)
{
    for (const Cifblock &block : qAsConst(datablocks)) {
        if (findDataname(block.name, dataName) >= 0)
            return true;
    }
    return false;
}

void cifZunaExptl::keepEmptyOptionLoop(const QString &dataName)
{
    // Gathering drops a loop that holds only "?"; the options keep their
    // place at the end of the CIF all the same.
    if (!inAnyBlock(dataName))
        appendCifText(QStringLiteral("loop_\n") + dataName + QStringLiteral("\n?\n"));
}

// Reads the options into the build, first adding the ones the CIF lacks. An argument of the call
// takes precedence over the stored value, and the column and headnote arguments are also written
// to the text here; the loops are rewritten later by compareFinish.
bool cifZunaExptl::compareOptions(CompareBuild *build)
{
    // Has to precede the copy and the loop text below, as both use the identifiers set here.
    setBlockUuids(&datablocks);
    build->savedBlocks = datablocks;
    build->lastBlock = datablocks.isEmpty() ? QString() : datablocks.last().name;

    const QStringList &names = blockLoopNames();
    // The first name stands for the whole loop. A new loop gets one row for a block: y y y for a
    // structure, three dots for other blocks, so at first every structure is in the table.
    if (!inAnyBlock(names.first())) {
        QString loop = QStringLiteral("loop_\n") + names.join(QLatin1Char('\n')) + QLatin1Char('\n');
        for (const Cifblock &block : qAsConst(datablocks)) {
            loop += QLatin1Char('\'') + block.blockUuid + QLatin1Char('\'') +
                    (block.structure ? QStringLiteral(" y y y\n") : QStringLiteral(" . . .\n"));
        }
        appendCifText(loop);
    }
    build->blockLoopRows = createGlobalCifLoop(names, QString(), 99).getRows(names, QStringList(), 0);

    if (!inAnyBlock(supLoopName)) {
        appendCifText(QStringLiteral("loop_\n") + supLoopName + QStringLiteral("\n?\n"));
        build->supLoopCreated = true;
    }
    // The values are taken out before keepEmptyOptionLoop runs, which may append a fresh loop
    // holding only a question mark.
    const QStringList storedSup = loopValues(createGlobalCifLoop({supLoopName}, QString(), 99), supLoopName);
    keepEmptyOptionLoop(supLoopName);
    if (!inAnyBlock(headerLoopName))
        appendCifText(QStringLiteral("loop_\n") + headerLoopName + QStringLiteral("\n?\n"));
    const QStringList storedHeader = loopValues(createGlobalCifLoop({headerLoopName}, QString(), 99), headerLoopName);
    keepEmptyOptionLoop(headerLoopName);
    if (findDataname(build->lastBlock, maxColsName) < 0)
        appendCifText(maxColsName + QStringLiteral(" 4\n"));
    if (findDataname(build->lastBlock, headnotesName) < 0)
        appendCifText(headnotesName + QStringLiteral(" n\n"));
    // The program patterns are loaded only while the list is empty, so later builds reuse them.
    if (comProgRegExps.isEmpty())
        getComProgRegExps(appDir + QStringLiteral("py/prog.map"));

    // The stored number counts the label column, as the options page and the
    // table helper do, both when it is written and when it is read.
    QTextCursor cursor;
    // An argument of 5 stores 5 and gives 4 data columns. An argument of 1 or less counts as not
    // given, and the stored number is used.
    if (build->columnsArgument > 1) {
        build->dataColumns = build->columnsArgument - 1;
        replaceCifItem(build->lastBlock, maxColsName, QString::number(build->columnsArgument), QStringLiteral("REMOVE"),
                       &cursor);
    } else {
        bool ok = false;
        const int stored = getCifData(build->lastBlock, maxColsName, QString(), QString(), 1, 1, 1).value.toInt(&ok);
        // A stored 4 gives 3 data columns. Text that is not a number, or a value of 1 or less,
        // would leave no data column, so 5 is used; the count later serves as a divisor and must
        // stay above zero.
        build->dataColumns = ok && stored - 1 > 0 ? stored - 1 : 5;
    }

    // Mode 1 turns the headnotes on whatever the argument says. In the other modes 1 is on, 0 is
    // off, and another number leaves the choice to the stored item, where just the exact value y
    // counts as on.
    if (build->headnotesArgument == 1 || build->mode == 1) {
        build->useHeadnotes = true;
        replaceCifItem(build->lastBlock, headnotesName, QStringLiteral("y"), QStringLiteral("REMOVE"), &cursor);
    } else if (build->headnotesArgument == 0) {
        build->useHeadnotes = false;
        replaceCifItem(build->lastBlock, headnotesName, QStringLiteral("n"), QStringLiteral("REMOVE"), &cursor);
    } else {
        build->useHeadnotes =
            getCifData(build->lastBlock, headnotesName, QString(), QString(), 1, 1, 1).value == QLatin1String("y");
    }

    // A first item of none means that no optional row is wanted, and it also keeps the stored
    // selection from being used.
    const bool none = !build->supArgument.isEmpty() && build->supArgument.first() == QLatin1String("none");
    build->noSupItems = none;
    if (!build->supArgument.isEmpty() && !none) {
        build->selectedSupItems = build->supArgument;
    } else if (!none) {
        for (const QString &value : storedSup) {
            // Stored values are trimmed and their blanks become underscores, the form in which the
            // row keys are compared; question marks and other null values are skipped.
            if (!nullvalue(value))
                build->selectedSupItems.append(value.trimmed().replace(QLatin1Char(' '), QLatin1Char('_')));
        }
    }
    if (build->selectedSupItems.isEmpty())
        build->selectedSupItems.append(QString()); // matches no key
    build->availableHeaderItems = QStringList{QStringLiteral("Datablock_name")};
    if (!build->headerArgument.isEmpty()) {
        build->headerItem = build->headerArgument;
    } else {
        QString joined;
        for (const QString &value : storedHeader) {
            if (!nullvalue(value))
                joined += QLatin1Char(' ') + value;
        }
        // A header item stored with blanks and without quotes reads back as several loop values,
        // so they are joined again: Chemical and formula give Chemical_formula. With null values
        // only, the result is empty, which compareColumns treats like Datablock_name.
        build->headerItem = joined.trimmed().replace(QLatin1Char(' '), QLatin1Char('_'));
    }
    return true;
}

// Chooses the blocks for the columns and opens the tables. It leaves two lists: fullBlocks holds
// all blocks with their marks for the options, columnBlocks just the structures shown. Returns
// false when the document has no structure block.
bool cifZunaExptl::compareColumns(CompareBuild *build)
{
    QStringList names = build->blocksArgument;
    if (names.isEmpty()) {
        for (const QStringList &row : qAsConst(build->blockLoopRows)) {
            // Only an explicit n leaves a block out. Rows of other blocks, with a dot or question
            // mark, pass here and are dropped when columnBlocks is filled.
            if (nullvalue(row.value(0)) || row.value(1) == QLatin1String("n"))
                continue;
            const QString id = row.value(0).trimmed().replace(QLatin1Char(' '), QLatin1Char('_'));
            // An identifier without a known block gives an empty name, which matches nothing
            // below.
            names.append(blockNameById.value(id));
        }
    }
    // Counts the structures of the whole document, not the chosen ones, and so has to run before
    // datablocks is replaced. compareFinish uses the number to decide whether column heads are
    // needed.
    for (const Cifblock &block : qAsConst(datablocks)) {
        if (block.structure)
            ++build->structuresInDocument;
    }

    // Gathered again because compareOptions may have changed the text since the list was made. The
    // identifiers must be set before they are used as keys below.
    datablocks = getDatablocks();
    setBlockUuids(&datablocks);
    getBlockLinkData(&datablocks);
    QList<Cifblock> full = datablocks;
    // A name matches the blocks that carry its identifier; each name takes
    // the first of them, and of those not taken yet, in text order.
    QHash<QString, QVector<int>> blocksOfId;
    for (int i = 0; i < full.size(); ++i)
        blocksOfId[full.at(i).blockUuid].append(i);
    // Gives positions in full, so full must keep its order until the last call; it is reordered
    // only after both passes over the names.
    auto matching = [this, &blocksOfId](const QString &name) {
        return name.isEmpty() || !blockIdByName.contains(name) ? QVector<int>()
                                                               : blocksOfId.value(blockIdByName.value(name));
    };
    bool anyMatch = false;
    for (const QString &name : qAsConst(names))
        anyMatch = anyMatch || !matching(name).isEmpty();
    QList<Cifblock> candidates;
    // When none of the names fits a block, the selection is ignored and all blocks are marked and
    // become candidates.
    if (!anyMatch) {
        for (Cifblock &block : full)
            block.marked = true;
        candidates = full;
    } else {
        for (Cifblock &block : full)
            block.marked = false;
        for (const QString &name : qAsConst(names)) {
            const QVector<int> blocks = matching(name);
            if (!blocks.isEmpty())
                candidates.append(full.at(blocks.first()));
        }
        QList<Cifblock> included;
        QHash<QString, int> taken; // of the blocks of an identifier
        for (const QString &name : qAsConst(names)) {
            const QVector<int> blocks = matching(name);
            // Counts the blocks of an identifier already used, so that no block enters the list
            // twice. If one block is named twice, the first pass takes position 0 and raises the
            // count to 1; the second finds 1 < 1 false and adds nothing.
            int &next = taken[blockIdByName.value(name)];
            if (next < blocks.size()) {
                const int i = blocks.at(next++);
                full[i].marked = true;
                included.append(full.at(i));
            }
        }
        QList<Cifblock> others;
        for (const Cifblock &block : qAsConst(full)) {
            if (!block.marked)
                others.append(block);
        }
        // Named blocks come first, in the order asked for, then the rest in text order.
        // compareFinish writes the block loop in this order, and a later run without arguments
        // reads its names from those rows, which preserves the column order.
        full = included + others;
    }
    build->fullBlocks = full;
    datablocks = candidates;
    windowWork::letEventsRun();

    for (const Cifblock &block : qAsConst(candidates)) {
        if (block.structure)
            build->columnBlocks.append(block);
    }
    // When no candidate is a structure, the columns fall back to all structures of the saved list.
    // The marks in fullBlocks are not changed by this.
    if (build->columnBlocks.isEmpty()) {
        datablocks = build->savedBlocks;
        for (const Cifblock &block : qAsConst(datablocks)) {
            if (block.structure)
                build->columnBlocks.append(block);
        }
    }
    if (build->columnBlocks.isEmpty())
        return false;

    int powder = 0;
    for (const Cifblock &block : qAsConst(build->columnBlocks))
        powder += block.powder ? 1 : 0;
    // With three columns, three powder blocks give AllPowder, one or two give MixedPowder and none
    // gives NoPowder.
    build->powder = powder == build->columnBlocks.size() ? CompareBuild::AllPowder
                    : powder > 0                         ? CompareBuild::MixedPowder
                                                         : CompareBuild::NoPowder;
    // Overrides both the argument and the stored item, so it has to follow the final choice of
    // columns.
    if (build->columnBlocks.size() == 1)
        build->useHeadnotes = false;
    const QString open = build->markup() ? QStringLiteral("<thead>") : QStringLiteral("<table>");
    const QString body = build->markup() ? QStringLiteral("<tbody>") : QStringLiteral("<table>");
    // One head and one body for each table. They are only opened here; compareFinish adds the
    // closing tags.
    for (int t = 0; t < build->tableCount(); ++t) {
        build->heads.append(open);
        build->bodies.append(body);
    }

    // Block names head the columns only for this choice; with another header item no head row is
    // written here.
    if (build->headerItem.isEmpty() || build->headerItem == QLatin1String("Datablock_name")) {
        // Matches digits or the letters I, V and X, then optional letters: 12, IV and IIa fit,
        // compound-1 does not.
        const QRegExp number(QStringLiteral("^[IVX\\d]+[A-Za-z]*$"));
        const QString rowStart = build->markup() ? QStringLiteral("<row rowsep=\"1\"><entry></entry>")
                                                 : QStringLiteral("<tr><td> </td>");
        const QRegExp bracket(QStringLiteral("[\\(\\[\\{]"));
        const auto heading = [build](int j) {
            const QString text = build->columnBlocks.at(j).altName;
            return text.isEmpty() ? build->columnBlocks.at(j).name : text;
        };
        // One style for the heads of a table: a structure number is set in
        // parentheses, and then every head is, as in the HTML preprint; a
        // name that holds brackets of its own never is.
        bool parentheses = build->mode == 2;
        for (int j = 0; j < build->columnBlocks.size() && !parentheses; ++j)
            parentheses = number.exactMatch(heading(j));
        QString row = rowStart;
        for (int j = 0; j < build->columnBlocks.size(); ++j) {
            QString text = heading(j);
            // With parentheses on, IIa becomes (IIa), while a name such as cu(en) is left alone.
            if (parentheses && (number.exactMatch(text) || !text.contains(bracket)))
                text = QLatin1Char('(') + text + QLatin1Char(')');
            // A block name is an identifier, shown as written: the conversion
            // of the table's CIF text writes it as plain text.
            text = writtenText::marked(text);
            row += build->markup() ? QStringLiteral("<entry>") + text + QStringLiteral("</entry>")
                                   : QStringLiteral("<td>") + text + QStringLiteral("</td>");
            // A head row is closed when its table is full or the columns run out. With 3 data
            // columns and 5 structures, j = 2 closes the row of table 0 and j = 4 that of table 1,
            // because 4 / 3 is 1.
            if ((j + 1) % build->dataColumns == 0 || j == build->columnBlocks.size() - 1) {
                build->heads[j / build->dataColumns] += row + (build->markup() ? QStringLiteral("</row>")
                                                                                : QStringLiteral("</tr>"));
                row = rowStart;
            }
        }
    }
    return true;
}

// Collects one section's rows for every column first, then writes them across, since a label or a
// headnote can depend on the values of all columns.
void cifZunaExptl::compareSection(CompareBuild *build, int section)
{
    for (Cifblock &block : build->columnBlocks) {
        windowWork::letEventsRun();
        Cifblock *record = blockRecord(block.name);
        // Prefers the current record of the block and falls back to the column's own copy. Taking
        // a copy keeps the data independent of the list that the pointer leads into.
        const Cifblock current = record ? *record : block;
        if (section == 0)
            getCrystalData(current, QStringLiteral("B"));
        else if (section == 1)
            getCollectionData(current, QStringLiteral("B"));
        else
            getRefinementData(current, QStringLiteral("B"));
        // The three getters leave their rows in the shared member sectionRows, so they must be
        // copied before the next block is read.
        block.dataItems = sectionRows;
    }
    // Rows are matched by position, not by name. The longest column sets the count, and a shorter
    // one supplies empty items for the missing positions.
    int positions = 0;
    for (const Cifblock &block : qAsConst(build->columnBlocks))
        positions = qMax(positions, block.dataItems.size());

    static const char *const headings[] = {"Crystal data", "Data collection", "Refinement"};
    for (int r = 0; r < positions; ++r) {
        QList<CifDataItem> row;
        for (const Cifblock &block : qAsConst(build->columnBlocks))
            row.append(block.dataItems.value(r));
        const QString key = row.first().dataname.trimmed().toLower();
        bool hidden = false;
        // Receives the row and the hidden flag by pointer, so it can alter the values or suppress
        // the row before compareWriteRow sees them.
        const QString label = compareRowLabel(build, section, key, &row, &hidden);
        // The heading goes into every table, even if the first row turns out hidden. A section
        // without rows gets no heading.
        if (r == 0) {
            for (int t = 0; t < build->tableCount(); ++t) {
                const QString n = QString::number(build->tableWidth(t));
                const QString heading = QLatin1String(headings[section]);
                if (build->markup()) {
                    const QString entry = QStringLiteral("<row><entry namest=\"col1\" nameend=\"col") + n +
                                          QStringLiteral("\">");
                    // An empty row sets the section off from the one before it; the first section
                    // has none above it.
                    if (section > 0)
                        build->bodies[t] += entry + QStringLiteral("</entry></row>");
                    build->bodies[t] += entry + heading + QStringLiteral("</entry></row>");
                } else {
                    const QString cell = QStringLiteral("<tr><td colspan=\"") + n + QStringLiteral("\">");
                    if (section > 0)
                        build->bodies[t] += cell + QStringLiteral(" </td></tr>");
                    build->bodies[t] += cell + heading + QStringLiteral("</td></tr>");
                }
            }
        }
        if (!hidden)
            compareWriteRow(build, label, row);
    }
    windowWork::letEventsRun();
}
