// The preprint update after a CIF edit for the two views that are not a
// paper: the macromolecular view of an mmCIF and the experimental comparison
// table of several structures.
#include "app/cifedit.h"

#include "convert/chthreadm.h"
#include "dialogs/ciftextedit.h"
#include "preprint/mmtablecells.h"

#include <QComboBox>
#include <QTextBlock>
#include <QTextFrame>
#include <QTimer>
#include <QVariant>

// Converts each entry that getmmCifItemList gives for the data name at the CIF cursor, then writes
// it either to the frame the entry owns, through a worker, or over its link in tablesFrame.
// Without the focus in the CIF pane it runs only for a force of 1.
void cifedit::updatePreprintM(const int &force)
{
    preprintUpdateTimer->stop();
    if (!textEdit->hasFocus() && force != 1)
        return;
    int linePosition = -1;
    const QString dataName = dataNameAbove(textEdit->textCursor().block(), &linePosition);
    if (dataName.isEmpty() || datablocks.isEmpty())
        return;
    // The test for an empty list above is what makes first() valid here.
    const Cifblock &first = datablocks.first();
    const QString block = first.name;
    for (const CifDataItem &entry : getmmCifItemList(block, dataName, 0)) {
        bool tagsOk = true;
        QString html = mmTableCells::authorNotesShown(cifToHtmStr(entry.html, QString(), &tagsOk));
        // Two paragraphs become one with line breaks: "<p>a</p><p>b</p>" turns into
        // "<p>a<br><br>b</p>".
        html.replace(QLatin1String("</p><p>"), QLatin1String("<br><br>"));
        QTextFrame *own = nullptr;
        for (const CifHtmFrame &record : first.frames) {
            // The "#" on both sides makes the note match whole names only: "#_a.bc#" does not
            // select a frame named "_a.b".
            if (record.dataName == entry.dataname.toLower() ||
                entry.note.contains(QLatin1Char('#') + record.dataName + QLatin1Char('#'))) {
                own = record.frame;
                break;
            }
        }
        // An entry with a frame of its own is the last one written.
        if (own) {
            frameWorkers[0]->startrun(styleLinks(html, false, false), own);
            break;
        }
        if (entry.dataname.toLower() == QLatin1String("_struct.title"))
            html = QStringLiteral("<b>") + html + QStringLiteral("</b>");
        replaceInFrame(tablesFrame, entry.blockName + QLatin1Char(' ') + entry.dataname, html);
    }
    createDicPopupActions(dataName, block, getDicData(dataName, QString()));
}

// Reads the item at the CIF cursor once and replaces its link in the comparison table, under the
// name the preprint gives the structure.
void cifedit::updatePreprintB(const int &force)
{
    preprintUpdateTimer->stop();
    if (!textEdit->hasFocus() && force != 1)
        return;
    int linePosition = -1;
    const QString dataName = dataNameAbove(textEdit->textCursor().block(), &linePosition);
    if (dataName.isEmpty())
        return;
    const QString block = findCurrentDatablock(linePosition);
    blockComboBox->setEditText(block);
    // Publication items are not part of the comparison table.
    if (dataName.left(5).toLower() == QLatin1String("_publ")) {
        createDicPopupActions(dataName, block, getDicData(dataName, QString()));
        return;
    }
    // The block is matched by altName, but the table's links carry the record's name, so that name
    // is looked up first.
    QString linkBlock;
    for (const Cifblock &record : qAsConst(datablocks)) {
        if (record.altName == block && record.structure) {
            linkBlock = record.name;
            break;
        }
    }
    const CifDataItem item = getCifData(block, dataName, QString(), QString(), 1, 0, 1);
    createDicPopupActions(dataName, block, item.dicData);
    if (item.looped)
        return;
    QString html = item.html;
    // With blockName "I" and linkBlock "I_2", the link start "I " becomes "I_2 "; the closing
    // space keeps "I" from matching inside a longer block name.
    if (linkBlock != item.blockName)
        html = findreplace(html, QStringLiteral("<A href=\"") + item.blockName + QLatin1Char(' '),
                           QStringLiteral("<A href=\"") + linkBlock + QLatin1Char(' '));
    bool tagsOk = true;
    html = cifToHtmStr(html, QString(), &tagsOk);
    if (!tablesFrame)
        return;
    for (QTextFrame *frame : tablesFrame->childFrames()) {
        // Equal first and last positions mean an empty frame, which holds no link to replace.
        if (frame->firstPosition() == frame->lastPosition())
            continue;
        if (frame->property("cifName").toString() == QLatin1String("_publ_exptl")) {
            replaceInFrame(frame, linkBlock + QLatin1Char(' ') + dataName, html);
            return;
        }
    }
}
