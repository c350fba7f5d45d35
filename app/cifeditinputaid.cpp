// The data input wizard started from the preprint: the place under the
// preprint cursor chooses the aid. Table frames open the table editor, the
// funding frame the funding page, section frames their editors, an item's
// link anchor ("block data name") the item's input aid, a viewer figure the
// molecular viewer. An item missing from its block is added with the value
// "?" first.
#include "app/cifedit.h"

#include "app/waitcursor.h"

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

// True when a preprint link names a CIF item: a block of the preview (by the
// name it was built with) or "BRELK", a blank and a data name. Action and
// citation links name no item.
bool namesItem(const QString &href, const QList<Cifblock> &blocks)
{
    if (!href.section(QLatin1Char(' '), 1, 1).startsWith(QLatin1Char('_')))
        return false;
    const QString block = href.section(QLatin1Char(' '), 0, 0);
    if (block.toUpper() == QLatin1String("BRELK"))
        return true;
    for (const Cifblock &record : blocks) {
        if (record.name == block)
            return true;
    }
    return false;
}

} // namespace

// The aid of the section frame that holds the cursor; true when the frame
// is a section frame, whether or not it has an aid.
bool cifedit::openSectionAid(QTextFrame *frame)
{
    QTextFrame *section = nullptr;
    for (QTextFrame *entry : qAsConst(sectionFrames)) {
        if (entry && (entry == frame || entry == frame->parentFrame())) {
            section = entry;
            break;
        }
    }
    if (!section)
        return false;
    if (section == titleFrame)
        trovwizAction_activated();
    else if (section == authorsFrame)
        editAuthorsAction_activated();
    else if (section == contactEmailFrame)
        requestItemInput(QStringLiteral("BRELK"), QStringLiteral("_publ_contact_author_email"));
    else if (section == referencesFrame)
        standardRefsAction_activated();
    else if (section != titleFootnoteFrame && section != bodyFrame && section != commentFrame)
        return false; // other sections go on to the item under the cursor
    return true;
}

// A place without an item anchor: in an mmCIF the item the frame shows, else
// the molecular-viewer figure whose image the frame holds.
void cifedit::openFrameAid(QTextFrame *frame)
{
    if (mmCifView && !datablocks.isEmpty()) {
        const Cifblock &first = datablocks.first();
        for (const CifHtmFrame &entry : first.frames) {
            if (entry.frame == frame || entry.frame == frame->parentFrame()) {
                if (!entry.dataName.isEmpty())
                    return requestItemInput(first.name, entry.dataName);
                break;
            }
        }
    }
    static const QRegExp viewerFigure(QStringLiteral("jmol\\.(fig\\d+)\\."));
    for (const CifGraphic &figure : qAsConst(figureList)) {
        for (const CifHtmImageFrame &image : figure.frames) {
            if (image.frame != frame || image.format.type() != QTextFormat::CharFormat ||
                image.format.objectType() != QTextFormat::ImageObject)
                continue;
            const QString name = image.format.toImageFormat().name();
            QRegExp match = viewerFigure;
            if (!name.isEmpty() && match.indexIn(name) > 0)
                return runHttpJmol(1, match.cap(1));
        }
    }
}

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
    if (!cifName.isEmpty()) {
        if (cifName.contains(QRegExp(QStringLiteral("_geom_bond|_geom_hbond|_extra_table"))))
            return tableWizAction_Activated();
        if (cifName.contains(QLatin1String("_kestrow_funding_html")))
            return getFundingData();
    }

    waitCursor waiting;
    if (currentFile.isEmpty() || refCheckActive || !preprintLive)
        return showTip(unavailableTip);
    // A double click on an equation's image opens the equation editor on it.
    if (openEquationAtCursor(preprintCursor))
        return;

    if (!mmCifView && !modeCB && openSectionAid(frame))
        return;

    QTextCharFormat format = preprintCursor.charFormat();
    QString anchor = format.stringProperty(QTextFormat::AnchorName);
    if (anchor.isEmpty())
        anchor = format.anchorNames().value(0);
    // The values of the experimental tables carry their item as a link, in
    // the anchor's own form, and no anchor name.
    if (anchor.isEmpty() && !mmCifView && namesItem(format.anchorHref(), datablocks))
        anchor = format.anchorHref();
    if (anchor.isEmpty() || anchor.contains(QLatin1String("geom_bond_distance")) ||
        anchor.contains(QLatin1String("geom_hbond_atom_site")) ||
        anchor.contains(QRegExp(QStringLiteral("geom_extra_table[A-Z]_col_"))))
        return openFrameAid(frame);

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
