// The geometry table wizard: the bond, contact, angle, torsion and
// hydrogen-bond loops of a block (and any other loop the entry actions send)
// in the loop editor, with the block's atom labels and symmetry codes as the
// choices of their columns; and the edited loop written back into the CIF,
// after which the block's geometry tables are built again in the preprint.
#include "app/cifedit.h"

#include "app/preprintbuild.h"
#include "convert/chthreadm.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/ciftablewidget.h"
#include "dialogs/loopform.h"
#include "services/prompter.h"

#include <QHash>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace
{

// Where a column's choices come from.
enum class choices { none, allLabels, hydrogenLabels, otherLabels, symmetry };

// One column as the editor is given it. The name is written here in the case getDicData is asked
// for, which for the hydrogen-bond loop differs from the lower-case names of a new loop.
struct geometryColumn {
    const char *name;
    // With none, the dictionary entry keeps whatever choices getDicData gave it; the other values
    // replace them with labels or symmetry codes of the block.
    choices offered;
};

// One kind of geometry loop: the start of its data names, the columns of a
// new loop (in their order) and the dictionary entries handed to the editor.
struct geometryLoop {
    // Must be lower case, since it is compared with the start of a lower-cased data name.
    const char *test;
    // The number of names becomes the leading count of a new loop, so adding a name here also adds
    // one "?" to its first row.
    QList<const char *> columns;
    QList<geometryColumn> entries;
};

// The list is built on the first call and lives until the program ends, so a pointer to one of its
// elements stays valid after the call, as geomtableWiz needs.
const QList<geometryLoop> &geometryLoops()
{
    using c = choices;
    static const QList<geometryLoop> loops{
        {"_geom_bond",
         {"_geom_bond_atom_site_label_1", "_geom_bond_atom_site_label_2", "_geom_bond_site_symmetry_1",
          "_geom_bond_site_symmetry_2", "_geom_bond_distance", "_geom_bond_publ_flag"},
         {{"_geom_bond_atom_site_label_1", c::allLabels},
          {"_geom_bond_atom_site_label_2", c::allLabels},
          {"_geom_bond_distance", c::none},
          {"_geom_bond_site_symmetry_1", c::symmetry},
          {"_geom_bond_site_symmetry_2", c::symmetry},
          {"_geom_bond_publ_flag", c::none}}},
        {"_geom_contact_",
         {"_geom_contact_atom_site_label_1", "_geom_contact_atom_site_label_2", "_geom_contact_site_symmetry_1",
          "_geom_contact_site_symmetry_2", "_geom_contact_distance", "_geom_contact_publ_flag"},
         {{"_geom_contact_atom_site_label_1", c::allLabels},
          {"_geom_contact_atom_site_label_2", c::allLabels},
          {"_geom_contact_distance", c::none},
          {"_geom_contact_site_symmetry_1", c::symmetry},
          {"_geom_contact_site_symmetry_2", c::symmetry},
          {"_geom_contact_publ_flag", c::none}}},
        {"_geom_angle",
         {"_geom_angle_atom_site_label_1", "_geom_angle_atom_site_label_2", "_geom_angle_atom_site_label_3",
          "_geom_angle_site_symmetry_1", "_geom_angle_site_symmetry_2", "_geom_angle_site_symmetry_3", "_geom_angle",
          "_geom_angle_publ_flag"},
         {{"_geom_angle_atom_site_label_1", c::allLabels},
          {"_geom_angle_atom_site_label_2", c::allLabels},
          {"_geom_angle_atom_site_label_3", c::allLabels},
          {"_geom_angle", c::none},
          {"_geom_angle_site_symmetry_1", c::symmetry},
          {"_geom_angle_site_symmetry_2", c::symmetry},
          {"_geom_angle_site_symmetry_3", c::symmetry},
          {"_geom_angle_publ_flag", c::none}}},
        {"_geom_torsion",
         {"_geom_torsion_atom_site_label_1", "_geom_torsion_atom_site_label_2", "_geom_torsion_atom_site_label_3",
          "_geom_torsion_atom_site_label_4", "_geom_torsion_site_symmetry_1", "_geom_torsion_site_symmetry_2",
          "_geom_torsion_site_symmetry_3", "_geom_torsion_site_symmetry_4", "_geom_torsion",
          "_geom_torsion_publ_flag"},
         {{"_geom_torsion_atom_site_label_1", c::allLabels},
          {"_geom_torsion_atom_site_label_2", c::allLabels},
          {"_geom_torsion_atom_site_label_3", c::allLabels},
          {"_geom_torsion_atom_site_label_4", c::allLabels},
          {"_geom_torsion", c::none},
          {"_geom_torsion_site_symmetry_1", c::symmetry},
          {"_geom_torsion_site_symmetry_2", c::symmetry},
          {"_geom_torsion_site_symmetry_3", c::symmetry},
          {"_geom_torsion_site_symmetry_4", c::symmetry},
          {"_geom_torsion_publ_flag", c::none}}},
        {"_geom_hbond_",
         {"_geom_hbond_atom_site_label_d", "_geom_hbond_atom_site_label_h", "_geom_hbond_atom_site_label_a",
          "_geom_hbond_site_symmetry_d", "_geom_hbond_site_symmetry_h", "_geom_hbond_site_symmetry_a",
          "_geom_hbond_distance_dh", "_geom_hbond_distance_ha", "_geom_hbond_distance_da", "_geom_hbond_angle_dha",
          "_geom_hbond_publ_flag"},
         {{"_geom_hbond_atom_site_label_D", c::otherLabels},
          {"_geom_hbond_atom_site_label_H", c::hydrogenLabels},
          {"_geom_hbond_atom_site_label_A", c::otherLabels},
          {"_geom_hbond_distance_DH", c::none},
          {"_geom_hbond_distance_HA", c::none},
          {"_geom_hbond_distance_DA", c::none},
          {"_geom_hbond_angle_DHA", c::none},
          {"_geom_hbond_site_symmetry_D", c::symmetry},
          {"_geom_hbond_site_symmetry_H", c::symmetry},
          {"_geom_hbond_site_symmetry_A", c::symmetry},
          {"_geom_hbond_publ_flag", c::none}}},
    };
    return loops;
}

// The label set in hbondNotes spells this name out again, so the two have to be changed together.
const QString notesName = QStringLiteral("_vexa_geom_hbonds_special_details");

// Looks at direct children only: a table nested deeper, inside a frame of this frame, does not
// count.
bool holdsTable(QTextFrame *frame)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (qobject_cast<QTextTable *>(child))
            return true;
    }
    return false;
}

// Whether a later frame of the same area holds a table.
bool tableFollows(QTextFrame *frame)
{
    // The frame needs a parent, so the root frame of a document must not be passed.
    const QList<QTextFrame *> siblings = frame->parentFrame()->childFrames();
    for (int i = siblings.indexOf(frame) + 1; i < siblings.size(); ++i) {
        if (holdsTable(siblings.at(i)))
            return true;
    }
    return false;
}

} // namespace

// Gathers the loop and the choices for its columns and opens the editor on them. Nothing is
// written back here: the edited loop comes later through tableFinished to replaceGeomLoop. A loop
// list holds the column count, then the data names, then the values row by row, so a bond loop
// with one row is "6", six names and six values, 13 entries in all.
void cifedit::geomtableWiz(const QString &dataName, const QString &blockName)
{
    if (mmCifView)
        return;
    QStringList loopList;
    const int position = findDataname(blockName, dataName);
    if (position > 0) {
        loopList = findDatavalueLoop(dataName, position, 1);
        // A count, one name and one value make three entries, so a shorter list holds no row. It
        // is emptied because both branches below take an empty list to mean that the block has no
        // such loop.
        if (loopList.size() <= 2)
            loopList.clear();
    }
    const QString name = dataName.trimmed();

    QList<CifAtomSite> sites;
    QList<SymmetryCode> operations;
    for (const Cifblock &block : qAsConst(datablocks)) {
        if (block.name != blockName)
            continue;
        sites = block.atomSites;
        // The sites held with the block are used first; the CIF text is read again only when there
        // are none. If that fails too, the editor still opens, without labels to choose from.
        if (sites.isEmpty() && !getAtomSiteData(blockName, &sites))
            logmsg(QStringLiteral("No atom site data in datablock ") + blockName.toHtmlEscaped() + QStringLiteral("?"),
                   1);
        // The data names are tried in this order, and the first that gives any operation ends the
        // search, so operations of two lists are never mixed.
        for (const char *operation : {"_symmetry_equiv_pos_as_xyz", "_space_group_symop_operation_xyz",
                                      "_space_group_symop_ssg_operation_algebraic"}) {
            operations = getSymmetryCodes(blockName, QLatin1String(operation));
            if (!operations.isEmpty())
                break;
        }
        break;
    }
    // One list for each value of choices, indexed by that value; the one for none stays empty. A
    // further enumerator needs a larger array.
    QStringList offered[5];
    for (const CifAtomSite &site : qAsConst(sites)) {
        offered[int(choices::allLabels)].append(site.label);
        // Each label goes into the list of all labels and into one of these two. Any type symbol
        // other than exactly "H", an empty one included, puts the site among the donor and
        // acceptor choices.
        offered[int(site.typeSymbol == QLatin1String("H") ? choices::hydrogenLabels : choices::otherLabels)].append(
            site.label);
    }
    // In CIF site symmetry codes the digits after the underscore are cell translations counted
    // from 5, so 555 means no translation: operation 3 is offered as "3_555".
    for (const SymmetryCode &operation : qAsConst(operations))
        offered[int(choices::symmetry)].append(operation.id + QStringLiteral("_555"));

    const QString lower = name.toLower();
    const geometryLoop *kind = nullptr;
    // No prefix in the table begins another, so the order of the kinds does not affect the match.
    for (const geometryLoop &loop : geometryLoops()) {
        if (lower.startsWith(QLatin1String(loop.test))) {
            kind = &loop;
            break;
        }
    }
    QList<dicDataItem> entries;
    QString extraName, extraText, extraLabel;
    if (kind) {
        // The list is built in the form findDatavalueLoop returns, so the editor need not tell a
        // new loop from one that was read. A new hydrogen-bond loop is "11", eleven names and
        // eleven "?".
        if (loopList.isEmpty()) {
            // A block without such a loop starts from one row of "?".
            loopList.append(QString::number(kind->columns.size()));
            for (const char *column : kind->columns)
                loopList.append(QLatin1String(column));
            for (int i = 0; i < kind->columns.size(); ++i)
                loopList.append(QStringLiteral("?"));
        }
        for (const geometryColumn &column : kind->entries) {
            dicDataItem entry = getDicData(QLatin1String(column.name), QString());
            if (column.offered != choices::none)
                entry.extraValues = offered[int(column.offered)];
            entries.append(entry);
        }
        // This may insert the notes item into the CIF text before the editor opens. The loop was
        // read into loopList earlier, so the shift in positions does not matter to it.
        if (QLatin1String(kind->test) == QLatin1String("_geom_hbond_"))
            hbondNotes(blockName, &extraName, &extraText, &extraLabel);
    } else {
        // For a loop of another kind there is no set of columns to start from, so it can be edited
        // but not created.
        if (loopList.isEmpty())
            return;
        // The second condition of the loop keeps the index inside the list if the count is larger
        // than the names that follow it. These columns get no labels or symmetry codes as choices.
        const int columns = loopList.first().toInt();
        for (int i = 1; i <= columns && i < loopList.size(); ++i)
            entries.append(getDicData(loopList.at(i), QString()));
    }

    auto *editor = new loopForm(this, name, blockName, loopList, entries, operations, extraName, extraText, extraLabel);
    editor->writeLike(*this);
    editor->grid()->writeLike(*this);
    loopFormWindow = editor;
    connect(editor, &loopForm::lookupDicitem, this, &cifedit::lookupDatanameA);
    connect(editor, &loopForm::tableFinished, this, &cifedit::replaceGeomLoop);
    if (!extraName.isEmpty())
        connect(editor, &loopForm::tableXitemFinished, this, &cifedit::insertFromWizFm);
    editor->show();
}

// Name and label are filled in whatever is found, which is why the caller can use a non-empty name
// as the sign that the editor has a notes field. The text is set only when the item has a value.
void cifedit::hbondNotes(const QString &blockName, QString *name, QString *text, QString *label)
{
    *name = notesName;
    *label = QStringLiteral("Notes on hydrogen-bond geometry (_vexa_geom_hbonds_special_details)");
    const QString value = getCifData(blockName, notesName, QString(), QString(), 1, 0, 1).value;
    if (!nullvalue(value)) {
        *text = value;
        return;
    }
    // An item that is present with a null value such as "?" gives something other than "NOT
    // FOUND", and no second one is added. A block that cannot be found gets none either.
    const int heading = findDatablock(blockName);
    if (value != QLatin1String("NOT FOUND") || heading < 0)
        return;
    // The notes item is added at once, so that the editor's notes have a
    // place to go.
    const bool guard = cifInsertGuard;
    // The earlier state is put back afterwards instead of false, so a caller that had already set
    // the guard keeps it.
    cifInsertGuard = true;
    QTextCursor cursor(textEdit->document());
    cursor.setPosition(heading);
    cursor.movePosition(QTextCursor::NextBlock);
    const int at = cursor.position();
    cursor.insertText(QStringLiteral("\n\n") + notesName + QStringLiteral("   ?\n#Added by Kestrow\n\n\n"));
    cifInsertGuard = guard;
    // The inserted text begins with two line breaks of one position each, so the item's name
    // starts at the insertion point plus two. The step after this selects its first character, and
    // the pane's cursor is set once the guard is back in its earlier state.
    cursor.setPosition(at + 2);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    textEdit->setTextCursor(cursor);
    logmsg(QStringLiteral("Added data item ") + notesName + QStringLiteral(" to data block ") +
               blockName.toHtmlEscaped(),
           1);
}

// Places the edited loop in the CIF and then brings the preprint up to date. A missing block or a
// loop that cannot be located sends the text to the log, a block without the loop gets a new one,
// and a changed loop replaces the old. The cursor replaced stays null unless an existing loop was
// located, and later steps rely on that.
void cifedit::replaceGeomLoop(const QString &dataName, const QString &block, const QString &loopText)
{
    // The editor's text may end with the loop's last line break; the
    // written loop keeps the one the text had after it.
    QString loop = loopText;
    if (loop.endsWith(QLatin1Char('\n')))
        loop.chop(1);
    QTextCursor replaced;
    const bool guard = cifInsertGuard;
    cifInsertGuard = true;
    const int heading = findDatablock(block);
    if (heading == -1) {
        logmsg(QStringLiteral("Cant find datablock ") + block.toHtmlEscaped(), 2);
        logUnplacedLoop(loopText);
    } else if (findDataname(block, dataName) == -1) {
        logmsg(QStringLiteral("Cant find data loop containing ") + dataName.toHtmlEscaped(), 2);
        QTextCursor cursor(textEdit->document());
        // The new loop goes in at the start of the line below the block's heading. The line break
        // chopped above is added again, as otherwise the text after it would join the last row.
        cursor.setPosition(heading);
        cursor.movePosition(QTextCursor::NextBlock);
        cursor.insertText(loop + QLatin1Char('\n'));
        logmsg(QStringLiteral("Created new loop"), 2);
    } else {
        // Gives two results: the old loop as text, for the comparison, and the cursor that marks
        // it in the CIF, for the replacement. A null cursor means that no loop could be settled
        // on.
        const QString old = findPureLoopText(findDataname(block, dataName), 1, &replaced, 0);
        if (replaced.isNull()) {
            prompter::instance()->ask(this, QMessageBox::Information, QStringLiteral("Kestrow"),
                                      QStringLiteral("Unable to locate the  loop unambiguously-\n it has been added "
                                                     "to the log from where you can copy and paste it manually"),
                                      {tr("OK")}, 0, 0);
            logmsg(QStringLiteral("Following table could not be placed in the CIF automatically. You may copy and "
                                  "paste it manually if you wish."),
                   2);
            logUnplacedLoop(loopText);
        } else if (!sameLoop(old, loop)) {
            // A loop the author did not change keeps the layout it has, and
            // one changed keeps it where it was not.
            replaceSelectedLoop(&replaced, loopInItsLayout(old, loop));
        }
    }
    // No path above returns early, so the guard is restored in every case before the preprint is
    // touched.
    cifInsertGuard = guard;

    // The CIF already holds the new loop here; only the update of the preprint is left out.
    if (cifClosed || batchMode)
        return;
    if (mmCifView) {
        if (!replaced.isNull()) {
            replaced.movePosition(QTextCursor::NextBlock);
            textEdit->setTextCursor(replaced);
        }
        return updatePreprintM(1);
    }
    refreshGeometryTables(dataName, block);
}

// Compares parsed entries, so spacing and line breaks between values make no difference. Data
// names match in any case, while values must match exactly: "C1" and "c1" differ. A loop that
// gives no entries counts as changed and is therefore written.
bool cifedit::sameLoop(const QString &first, const QString &second)
{
    const QStringList one = findDatavalueLoopFromString(first, nullptr);
    const QStringList other = findDatavalueLoopFromString(second, nullptr);
    if (one.size() != other.size() || one.isEmpty() || one.first() != other.first())
        return false;
    const int names = one.first().toInt();
    for (int i = 1; i < one.size(); ++i) {
        if (one.at(i).compare(other.at(i), i <= names ? Qt::CaseInsensitive : Qt::CaseSensitive) != 0)
            return false;
    }
    return true;
}

// Splits a loop into its heading lines and the lines below, with rows running parallel to lines: a
// blank or comment line has an empty row. It succeeds only if every row stands whole on one line.
// The lists in rows are appended to, so the caller passes it empty, and after false the outputs
// may be partly filled.
bool cifedit::loopRowLines(const QString &loop, QStringList *names, QStringList *heading, QStringList *lines,
                           QList<QStringList> *rows)
{
    const QStringList all = findDatavalueLoopFromString(loop, nullptr);
    // For a loop that could not be read the list is empty, value(0) is an empty string and the
    // count becomes 0, which ends the method.
    const int columns = all.value(0).toInt();
    if (columns < 1 || all.size() <= columns)
        return false;
    *names = all.mid(1, columns);
    // The line end after the last row ends it, and opens no line.
    QStringList text = loop.split(QLatin1Char('\n'));
    if (loop.endsWith(QLatin1Char('\n')))
        text.removeLast();
    int first = 1;
    while (first < text.size() && text.at(first).trimmed().startsWith(QLatin1Char('_')))
        ++first;
    *heading = text.mid(0, first);
    *lines = text.mid(first);
    QStringList values;
    for (const QString &line : qAsConst(*lines)) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) {
            rows->append(QStringList());
            continue;
        }
        // A semicolon at the start opens a text value that may run over several lines, which
        // cannot be kept line by line.
        if (trimmed.startsWith(QLatin1Char(';')))
            return false;
        // Each line is read as the body of a loop with one column, and mid(2) drops the count and
        // the made-up name. "C1 C2 1.54" gives "1", "_row_value" and three values, so it is a row
        // only in a loop of three columns.
        const QStringList row = findDatavalueLoopFromString(QStringLiteral("loop_\n_row_value\n") + line, nullptr).mid(2);
        if (row.size() != columns)
            return false;
        rows->append(row);
        values += row;
    }
    // Nothing the line-by-line reading missed or read otherwise.
    return values == all.mid(1 + columns);
}

// Merges the edited rows with the old lines: a row found again keeps its old line, a new one takes
// the editor's, and the old loop's comments and blank lines stay. With old lines A, #note, B, C
// and edited rows A, X, C the result is A, X, #note, C. If either loop cannot be split into lines,
// or the names differ even in case, the edited text is returned as it is.
QString cifedit::loopInItsLayout(const QString &old, const QString &edited)
{
    QStringList oldNames, editedNames, oldHeading, editedHeading, oldLines, editedLines;
    QList<QStringList> oldRows, editedRows;
    if (!loopRowLines(old, &oldNames, &oldHeading, &oldLines, &oldRows) ||
        !loopRowLines(edited, &editedNames, &editedHeading, &editedLines, &editedRows) || oldNames != editedNames)
        return edited;
    // Where each row stands in the old loop, in line order.
    const auto key = [](const QStringList &row) { return row.join(QChar(0x1f)); };
    // Equal rows share one key, and their line numbers are listed in ascending order. The control
    // character between the values keeps "C1", "2" and "C", "12" from giving the same key.
    QHash<QString, QVector<int>> places;
    for (int i = 0; i < oldRows.size(); ++i) {
        if (!oldRows.at(i).isEmpty())
            places[key(oldRows.at(i))].append(i);
    }
    QStringList text = oldHeading;
    int next = 0; // the first old line not yet taken or passed
    // Old rows that are passed over are not copied, which is how a row deleted in the editor
    // disappears.
    const auto takeFillersUpTo = [&](int end) {
        for (; next < end; ++next) {
            if (oldRows.at(next).isEmpty())
                text.append(oldLines.at(next));
        }
    };
    for (int i = 0; i < editedRows.size(); ++i) {
        // Blank and comment lines of the edited text are dropped; those in the result come from
        // the old loop.
        if (editedRows.at(i).isEmpty())
            continue;
        const QVector<int> at = places.value(key(editedRows.at(i)));
        // Only a line at or after next can be taken, so no old line is used twice and the result
        // follows the edited order. When A, B becomes B, A, row B takes its old line, and A, now
        // behind next, is written from the editor's text.
        const auto found = std::lower_bound(at.begin(), at.end(), next);
        if (found == at.end()) {
            text.append(editedLines.at(i));
            continue;
        }
        takeFillersUpTo(*found);
        text.append(oldLines.at(*found));
        next = *found + 1;
    }
    takeFillersUpTo(oldLines.size());
    return text.join(QLatin1Char('\n'));
}

// Rebuilds the preprint tables of one block after its loop was edited. It does nothing unless the
// block is marked as a structure and the data name belongs to a geometry or atom site loop.
void cifedit::refreshGeometryTables(const QString &dataName, const QString &blockName)
{
    int structures = 0;
    Cifblock *entry = nullptr;
    // The loop does not stop at the match, because all structures have to be counted. The entry
    // points into datablocks, so that list must not be changed while it is in use.
    for (Cifblock &block : datablocks) {
        structures += block.structure ? 1 : 0;
        if (!entry && block.structure && block.name == blockName)
            entry = &block;
    }
    const QString lower = dataName.toLower();
    const auto startsWith = [&lower](std::initializer_list<const char *> prefixes) {
        for (const char *prefix : prefixes) {
            if (lower.startsWith(QLatin1String(prefix)))
                return true;
        }
        return false;
    };
    if (!entry || !startsWith({"_geom_bond", "_geom_angle", "_geom_torsion", "_geom_contact", "_geom_hbond",
                               "_atom_site_"}))
        return;
    atomSiteList = entry->atomSites;
    QString geometry, hbonds, atoms;
    if (modeCPlus) {
        // The block still holds the atom sites from before the edit, so they are read again from
        // the text before the tables are made from them.
        if (lower.startsWith(QLatin1String("_atom_site_"))) {
            QList<CifAtomSite> sites;
            if (!getAtomSiteData(entry->name, &sites))
                logmsg(QStringLiteral("No atom site data?"), 2);
            entry->atomSites = sites;
        }
        preprintGeometryStrings(QStringLiteral("C+"), entry, &geometry, &hbonds, &atoms);
    } else {
        preprintGeometryStrings(QStringLiteral("C"), entry, &geometry, &hbonds, nullptr);
    }
    // With a single structure the captions need no block name.
    if (structures > 1)
        nameTableCaptions(entry->name, {&geometry, &hbonds, &atoms});
    preprintBuild build;
    // This array and citations, frames and refresh below share one index: 0 for bonds, angles,
    // torsions and contacts, 1 for hydrogen bonds, 2 for atoms.
    const QString parts[] = {preprintGeometryTable(build, geometry, false), preprintGeometryTable(build, hbonds, false),
                             preprintGeometryTable(build, atoms, false)};
    const bool citations[] = {true, true, false};

    QTextFrame *frames[] = {entry->bondFrame, entry->hbondFrame, entry->geomFrame};
    bool refresh[] = {false, false, false};
    if (modeE || modeCPlus) {
        // Only frames the build made are refreshed; none is made.
        for (int i = 0; i < 3; ++i) {
            // The list is searched by pointer alone, so a frame that is not in it is never
            // dereferenced.
            refresh[i] = frames[i] && tableFrames.contains(frames[i]);
            if (!refresh[i])
                frames[i] = nullptr;
        }
    } else {
        findGeometryFrames(entry->name, &frames[0], &frames[1]);
        const bool bondKind = startsWith({"_geom_bond", "_geom_angle", "_geom_torsion", "_geom_contact"});
        const bool hbondKind = startsWith({"_geom_hbond"});
        for (int i = 0; i < 2; ++i) {
            // A frame that already exists is refreshed whichever loop was edited. One added below
            // is filled only if the edited loop is of its kind: an edited angle loop in a paper
            // with neither frame adds both and fills the first.
            refresh[i] = true;
            if (frames[i])
                continue;
            QTextFrameFormat format;
            format.setPadding(5);
            frames[i] = appendFrameTo(tablesFrame, format);
            frames[i]->setProperty("className", QStringLiteral("table"));
            // This is the text findGeometryFrames looks for, for example "I _geom_bond" for block
            // I. Without it the next edit would not find the frame and would add another.
            frames[i]->setProperty("cifName", entry->name + (i == 0 ? QStringLiteral(" _geom_bond")
                                                                    : QStringLiteral(" _geom_hbond")));
            tableFrames.append(frames[i]);
            (i == 0 ? entry->bondFrame : entry->hbondFrame) = frames[i];
            refresh[i] = i == 0 ? bondKind : hbondKind;
        }
        frames[2] = nullptr;
        // A frame the build left without a table (a block whose loop had
        // nothing marked for publication) may stand before the tables the
        // paper already numbers: its first table goes after them, so that
        // their numbers, which the text cites, stay as they were.
        for (int i = 0; i < 2; ++i) {
            if (refresh[i] && !parts[i].isEmpty() && !holdsTable(frames[i]) && tableFollows(frames[i])) {
                QTextCursor end(textEditV->document());
                end.setPosition(tablesFrame->lastPosition());
                // If no moved frame is returned, the table is written into the frame where it
                // stands.
                if (QTextFrame *moved = moveTableFrame(frames[i], &end, QStringLiteral("table")))
                    frames[i] = moved;
            }
        }
    }

    // The cursor goes to the hydrogen-bond frame only for that loop; every other kind, atom sites
    // included, uses the geometry frame.
    QTextFrame *shown = lower.startsWith(QLatin1String("_geom_hbond")) ? frames[1] : frames[0];
    if (shown) {
        QTextCursor end(textEditV->document());
        end.setPosition(shown->lastPosition());
        textEditV->setTextCursor(end);
    }
    for (int i = 0; i < 3; ++i) {
        if (!refresh[i] || !frames[i])
            continue;
        // A table that is now empty is replaced by a blank paragraph, so the old one does not stay
        // and the frame keeps its place. Such a frame then counts as holding no table when a later
        // edit fills it.
        if (parts[i].isEmpty())
            writeToFrame(frames[i], QStringLiteral("<p>&nbsp;</p>"), 0);
        else
            writeGeometryFrame(frames[i], QStringLiteral("<p>") + parts[i] + QStringLiteral("</p>"), citations[i], false,
                               frameWorkers[i]);
    }
}

// Finds the block's two table frames in the preprint itself, by the property set on added frames
// or by the link in a table's heading. The first match of each kind wins, and a result stays null
// if there is none.
void cifedit::findGeometryFrames(const QString &blockName, QTextFrame **geometry, QTextFrame **hbonds)
{
    *geometry = *hbonds = nullptr;
    if (!tablesFrame)
        return;
    const QString bondKey = blockName.toLower() + QStringLiteral(" _geom_bond");
    const QString hbondKey = blockName.toLower() + QStringLiteral(" _geom_hbond");
    // The space after the block name in the keys keeps block "I" from matching "II _geom_bond".
    // Only the start is compared, so a longer item name such as "I _geom_bond_distance" matches as
    // well.
    const auto test = [&](const QString &name, QTextFrame *frame) {
        const QString value = name.toLower();
        if (!*geometry && value.startsWith(bondKey))
            *geometry = frame;
        else if (!*hbonds && value.startsWith(hbondKey))
            *hbonds = frame;
    };
    for (QTextFrame *child : tablesFrame->childFrames()) {
        if (child->property("cifName").isValid())
            test(child->property("cifName").toString(), child);
        // The tables' headings link to the block's geometry items.
        for (QTextFrame::iterator it = child->begin(); !(*geometry && *hbonds) && !it.atEnd(); ++it) {
            // The iterator also stops at plain text blocks, where currentFrame() is null and so is
            // the cast.
            auto *table = qobject_cast<QTextTable *>(it.currentFrame());
            if (!table)
                continue;
            // charFormat() describes the character before the cursor, so the cursor is first moved
            // over the first word of the top left cell to read the link there.
            QTextCursor word = table->cellAt(0, 0).firstCursorPosition();
            word.movePosition(QTextCursor::WordRight, QTextCursor::KeepAnchor);
            test(word.charFormat().anchorHref(), table->parentFrame());
        }
        if (*geometry && *hbonds)
            return;
    }
}
