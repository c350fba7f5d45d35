// The data input wizard started from the preprint: the item under the
// preprint cursor, named by its link anchor ("block data name"), is opened in
// its input aid; an item missing from its block is added with the value "?"
// first. Least form: the table editor, the funding page, the equation
// editor, the section frames and the viewer figures come with the preprint
// parts that make those frames.
#include "app/cifedit.h"

#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include <QApplication>
#include <QCursor>
#include <QRegExp>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QWhatsThis>

namespace
{

void showTip(const QString &text)
{
    QWhatsThis::showText(QCursor::pos(), text);
}

const QString unavailableTip = QStringLiteral(
    "<p><b>The data input wizard</b> can be used to add data to the CIF by double-clicking a value in the "
    "<b>preprint</b> (not activated if the preprint is disabled)</p>");
const QString noItemTip =
    QStringLiteral("<p><b>The data input wizard</b> could not determine which item to show.</p><p>Double-click a "
                   "value in the experimental table, or left-click on a value and then use the right-mouse menu.</p>");

// Restores the wait cursor on every way out.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void cifedit::requestItemInputActivated()
{
    const QTextCursor preprintCursor = textEditV->textCursor();
    QTextFrame *frame = preprintCursor.currentFrame();
    if (!frame || !frame->parentFrame())
        return;
    QVariant frameName = frame->property("cifName");
    if (!frameName.isValid())
        frameName = frame->parentFrame()->property("cifName");
    const QString cifName = frameName.toString();
    if (!cifName.isEmpty() && (cifName.contains(QRegExp(QStringLiteral("_geom_bond|_geom_hbond|_extra_table"))) ||
                               cifName.contains(QLatin1String("_kestrow_funding_html"))))
        return notBuiltYet(tr("Table and funding editors"));

    WaitCursor waiting;
    if (currentFile.isEmpty() || !preprintLive)
        return showTip(unavailableTip);
    // A double click on an equation's image opens the equation editor on it.
    if (openEquationAtCursor(preprintCursor))
        return;

    QTextCharFormat format = preprintCursor.charFormat();
    QString anchor = format.stringProperty(QTextFormat::AnchorName);
    if (anchor.isEmpty())
        anchor = format.anchorNames().value(0);
    if (anchor.isEmpty() || anchor.contains(QLatin1String("geom_bond_distance")) ||
        anchor.contains(QLatin1String("geom_hbond_atom_site")) ||
        anchor.contains(QRegExp(QStringLiteral("geom_extra_table[A-Z]_col_"))))
        return;

    QString block = anchor.section(QLatin1Char(' '), 0, 0);
    const QString dataName = anchor.section(QLatin1Char(' '), 1, 1);
    if (mmCifView)
        return requestItemInput(block, dataName);
    if (block.toUpper() == QLatin1String("BRELK"))
        return showTip(noItemTip);
    for (const Cifblock &record : qAsConst(datablocks)) {
        if (record.name == block) {
            block = record.altName; // the name the block has now
            break;
        }
    }
    statusBar()->showMessage(block + QLatin1Char(' ') + dataName);
    QTextCursor found;
    const CifDataItem item = getDatavalue(block, dataName, 0, &found, 1);
    if (item.looped)
        return showTip(noItemTip);
    if (found.isNull()) {
        const int heading = findDatablock(block);
        if (heading == -1)
            return showTip(noItemTip);
        // The new item goes after the block's heading, set apart by empty
        // lines and a note of where it came from.
        QTextCursor insert(textEdit->document());
        insert.setPosition(heading);
        insert.movePosition(QTextCursor::NextBlock);
        const int namePosition = insert.position() + 2;
        insert.insertFragment(QTextDocumentFragment::fromPlainText(
            QStringLiteral("\n\n") + dataName + QStringLiteral("   ?\n#Added by Kestrow\n\n\n")));
        insert.setPosition(namePosition);
        insert.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
        textEdit->setTextCursor(insert);
        logmsg(QStringLiteral("Added data item ") + dataName.toHtmlEscaped() + QStringLiteral(" to data block ") +
                   block.toHtmlEscaped(),
               1);
    }
    requestItemInput(block, dataName);
}
