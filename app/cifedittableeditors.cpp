// Which table editor opens, and on what: the table under the preprint
// cursor, the loop under the CIF cursor, the table chooser, or an empty
// custom table. Geometry and atom-site loops open in the loop editor of the
// geometry table wizard, extra tables in the custom-table editor.
#include "app/cifedit.h"

#include "app/geometryslices.h"

#include "dialogs/ciftablewidget.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/tableform.h"
#include "dialogs/tableselectform.h"

#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>

namespace
{

// The data name of the geometry loop a preprint table shows, told by the
// dashes and dots that join the atom labels of its first cell; empty when
// the table is of no such kind.
QString tableKind(QTextTable *table, bool supplementaryStyle)
{
    // Reads the text of a cell in the table's top row. A column the table lacks gives an invalid
    // cell and so an empty string, which matches none of the kinds below.
    const auto cellText = [table](int column) {
        const QTextTableCell cell = table->cellAt(0, column);
        if (!cell.isValid())
            return QString();
        QTextCursor text = cell.firstCursorPosition();
        text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return text.selectedText();
    };
    const QString first = cellText(0);
    const int dashes = first.count(QChar(0x2014));
    const int dots = first.count(QChar(0x00B7));
    if (dashes == 3)
        return QStringLiteral("_geom_torsion_atom_site_label_1");
    if (dashes == 2)
        return QStringLiteral("_geom_angle_atom_site_label_1");
    // A hydrogen bond written D—H···A counts one dash and three dots, so this test has to come
    // before the one for three dots and the one for a single dash; either would claim it
    // otherwise.
    if (dashes == 1 && dots >= 1)
        return QStringLiteral("_geom_hbond_atom_site_label_D");
    if (dots == 3)
        return QStringLiteral("_geom_contact_atom_site_label_1");
    if (dashes == 1)
        return QStringLiteral("_geom_bond_atom_site_label_1");
    // Atom tables are told by the heading of their second column instead, and only when the caller
    // asks for the supplementary style.
    if (supplementaryStyle && table->columns() > 1) {
        const QString second = cellText(1);
        if (second == QLatin1String("x"))
            return QStringLiteral("_atom_site_label");
        if (second == QLatin1String("U11") || second == QLatin1String("B11"))
            return QStringLiteral("_atom_site_aniso_label");
    }
    return QString();
}

} // namespace

// Opens the custom-table editor on the loop whose first column name is built from tableId. When
// the block lacks that column the loop list stays empty and no editor opens.
void cifedit::openExtraTableEditor(const QString &tableId, const QString &block)
{
    const QString firstColumn = QStringLiteral("_geom_extra_table") + tableId + QStringLiteral("_col_1");
    const int position = findDataname(block, firstColumn);
    QStringList loopList;
    if (position >= 1)
        loopList = findDatavalueLoop(firstColumn, position, 1);
    // getCifData answers NOT FOUND for a missing item; that becomes an empty string here, so that
    // the marker does not reach the editor as a heading or note.
    const auto text = [&](const char *name) {
        const QString value = getCifData(block, QLatin1String(name) + tableId, QString(), QString(), 1, 0, 1).value;
        return value == QLatin1String("NOT FOUND") ? QString() : value;
    };
    const QString headnote = text("_geom_table_headnote_");
    const QString head = text("_geom_extra_table_head_");
    const QString footnote = text("_geom_table_footnote_");
    if (loopList.isEmpty())
        return;
    auto *editor = new tableForm(this, tableId, block, loopList, head, headnote, footnote);
    editor->writeLike(*this);
    editor->grid()->writeLike(*this);
    tableFormWindow = editor;
    connect(editor, &tableForm::tableFinished, this, &cifedit::writeExtraTable);
    editor->show();
}

void cifedit::openTableChooser()
{
    auto *chooser = new tableSelectForm(&datablocks, this);
    connect(chooser, &tableSelectForm::launchTableWizard, this, &cifedit::geomtableWiz);
    connect(chooser, &tableSelectForm::launchExtraTableWizard, this,
            [this](const QString &block) { newtableWizAction_Activated(block); });
    chooser->show();
}

void cifedit::tableWizAction_Activated()
{
    if (currentFile.isEmpty())
        return explain(tr("Table editor"));
    if (mmCifView)
        return;
    QTextFrame *frame = textEditV->textCursor().currentFrame();
    if (!frame)
        return;
    // Inside a table the current frame is the QTextTable, while cifName may sit on the frame
    // around it, so the lookup goes one level up when needed, but no further.
    QTextFrame *parent = frame->parentFrame();
    QVariant property = frame->property("cifName");
    if (!property.isValid() && parent)
        property = parent->property("cifName");
    const QString cifName = property.toString();
    QString block;
    // cifName joins block and data name with a space: "I _geom_bond" gives the block "I". Without
    // a space before an underscore the block stays empty, and a bond table is then looked up by
    // its frame.
    if (cifName.contains(QLatin1String(" _")))
        block = cifName.left(cifName.indexOf(QLatin1String(" _")));
    if (block.isEmpty()) {
        for (const Cifblock &entry : qAsConst(datablocks)) {
            if (entry.structure && entry.bondFrame && (entry.bondFrame == frame || entry.bondFrame == parent)) {
                block = entry.name;
                break;
            }
        }
    }
    if (!block.isEmpty()) {
        // A table cut into several is known by its first part.
        if (auto *table = qobject_cast<QTextTable *>(geometrySlices::firstOfRun(frame))) {
            const QString dataName = tableKind(table, modeCPlus);
            if (!dataName.isEmpty())
                return geomtableWiz(dataName, block);
        }
    }
    QString tableId;
    // Cleared because the block read from cifName must not pass for that of an extra table: id and
    // block come from the same entry below, or both stay empty.
    block.clear();
    for (const CifExtraTable &table : qAsConst(extraTables)) {
        if (table.frame && (table.frame == frame || table.frame == parent)) {
            tableId = table.tableId;
            block = table.blockName;
            break;
        }
    }
    logmsg(QStringLiteral("table: ") + tableId.toHtmlEscaped() + QStringLiteral(" datablock: ") + block.toHtmlEscaped(),
           2);
    if (!tableId.isEmpty() && !block.isEmpty())
        return openExtraTableEditor(tableId, block);
    // Only a cursor standing directly in the section that holds the tables, not within one of
    // them, starts a new table.
    if (frame == tablesFrame)
        newtableWizAction_Activated(QStringLiteral("BRELK"));
}

void cifedit::loopeditAction_activated()
{
    if (currentFile.isEmpty())
        return explain(tr("Table (loop) editor"));
    QString block;
    QString name;
    getCurrentBlockAndName(&block, &name, 1);
    const QString lower = name.toLower();
    // This test has to precede the one for "_geom_", which these names also match. The prefix is
    // 17 characters long, so the character at index 17 is taken as the table id:
    // "_geom_extra_table3_col_1" gives "3".
    if (lower.left(17) == QLatin1String("_geom_extra_table"))
        return openExtraTableEditor(name.mid(17, 1), block);
    if (lower.left(6) == QLatin1String("_geom_") || lower.left(11) == QLatin1String("_atom_site_"))
        return geomtableWiz(name, block);
    openTableChooser();
}

void cifedit::tableWizSelectAction_activated()
{
    if (currentFile.isEmpty())
        return explain(tr("Table editor"));
    openTableChooser();
}

void cifedit::newtableWizAction_Activated(const QString &blockName)
{
    if (mmCifView)
        return;
    if (currentFile.isEmpty())
        return explain(tr("Table editor"));
    // No loop is read from the CIF here: the form starts with two sizes in place of a loop list,
    // and its result goes to writeExtraTable just like that of an existing table.
    auto *editor = new tableForm(this, QStringLiteral("z"), blockName, 2, 2);
    editor->writeLike(*this);
    editor->grid()->writeLike(*this);
    tableFormWindow = editor;
    connect(editor, &tableForm::tableFinished, this, &cifedit::writeExtraTable);
    editor->show();
}
