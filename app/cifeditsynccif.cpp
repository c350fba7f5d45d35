// The preprint following the CIF pane: a cursor move in the CIF pane starts
// the update timer; once the queued events are handled the part of the
// preprint that shows the item under the CIF cursor is rewritten, and nothing
// else. This file finds the item and its block and sends it to its branch;
// the branches are in the other cifeditsynccif*.cpp files.
#include "app/cifedit.h"

#include "app/cifupdate.h"
#include "dialogs/ciftextedit.h"

#include <QComboBox>
#include <QTextBlock>
#include <QTimer>

namespace
{

const QString anyBlock = QStringLiteral("BRELK");

} // namespace

void cifedit::updatePreprint()
{
    // A CIF pane emptied as a whole (Select All, Delete) leaves no paper to
    // show: the preprint follows it.
    if (preprintLive && textEdit->document()->isEmpty())
        return showNoPaper();
    if (comparisonTableView)
        return updatePreprintB();
    if (mmCifView)
        return updatePreprintM(0);
    updatePreprintC(0);
}

void cifedit::updatePreprintC(const int &position)
{
    preprintUpdateTimer->stop();
    if (preprintBusy || cifClosed)
        return;
    // A timer update belongs to the CIF pane's own edits: when the pane has
    // lost the focus meanwhile, the preprint is left as it is.
    if (!textEdit->hasFocus() && position < 1)
        return;
    cifUpdate update;
    if (position <= 1) {
        update.working = textEdit->textCursor();
    } else {
        update.working = QTextCursor(textEdit->document());
        update.working.setPosition(qMin(position, textEdit->document()->characterCount() - 1));
    }
    update.dataName = dataNameAbove(update.working.block(), &update.linePosition);
    if (update.dataName.isEmpty())
        return;
    update.name = update.dataName.toLower();
    update.block = findCurrentDatablock(update.linePosition);
    keepCursorOutOfProtectedItem(update.block, update.dataName, update.working);
    blockComboBox->setEditText(update.block);

    if (update.dataName.contains(QLatin1String("_publ_body")) && (modeCE || modeEE || modeCPlus || modeCB))
        return updateBodyRows(update.block, update.dataName, position);
    // Every form of the author list the author layer reads rewrites it.
    const bool authorItem = update.name.startsWith(QLatin1String("_publ_author_")) ||
                            update.name.startsWith(QLatin1String("_publ_author.")) ||
                            update.name.startsWith(QLatin1String("_vexa_publ_author")) ||
                            update.name.startsWith(QLatin1String("_audit_author"));
    if (authorItem && !update.name.startsWith(QLatin1String("_publ"))) {
        createDicPopupActions(update.dataName, update.block, getDicData(update.dataName, QString()));
        return updateAuthorList();
    }
    if (update.name.startsWith(QLatin1String("_publ")) || update.name.startsWith(QLatin1String("_vexa_publ"))) {
        createDicPopupActions(update.dataName, update.block, getDicData(update.dataName, QString()));
        // A line inside a text field that merely looks like the item.
        if (textFieldDatanames.contains(update.dataName, Qt::CaseInsensitive) &&
            findDataname(update.block, update.dataName) != update.linePosition)
            return;
        if (authorItem)
            return updateAuthorList();
        if (updateSectionText(update))
            return;
    }
    updateGenericItem(update);
}

void cifedit::updateAuthorList()
{
    // Every item of the author category rewrites the whole list, as the
    // build writes it.
    if (!preprintEditable)
        return;
    const QString authors = preprintAuthorBlock();
    writeToFrame(authorsFrame, authors.isEmpty() ? QStringLiteral("Author details") : authors, 0);
}

