// Items that the preprint shows but the CIF lacks: the author loop and the
// contact e-mail offered when the cursor enters their frames, and any item
// whose edited frame finds nothing to write into. Publication items go into
// the block that holds the paper's items; when there is none, the user
// chooses between the paper wizard and a new block.
#include "app/cifedit.h"

#include "services/prompter.h"
#include "convert/hcthread.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include <QCoreApplication>
#include <QTextCursor>
#include <QTextDocument>

namespace
{

const QString anyBlock = QStringLiteral("BRELK");
const QString authorComment = QStringLiteral("# Loop of author details\n");

// The author loop with one author to fill in, named by firstName.
QString authorLoop(const QString &firstName)
{
    return QStringLiteral("\nloop_\n_publ_author_name\n_publ_author_address\n_publ_author_footnote\n") + firstName +
           QStringLiteral("\n;\nDepartment\nInstitution\nAddress\nCity\nState\nZip/Post code\nCountry\n;\n"
                          ".      # Add footnote if necessary\n");
}

bool emptiedValue(const QString &value)
{
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() || trimmed == QString(QChar(0x2323));
}

} // namespace

QTextCursor cifedit::insertAfterDataLine(const QString &block, const QString &text)
{
    const int heading = findDatablock(block);
    if (heading < 0)
        return QTextCursor();
    QTextCursor insert(textEdit->document());
    insert.setPosition(heading);
    QString inserted = text;
    int lineStart = 0;
    // A "data_" line that ends the text has no line after it: it gets one.
    if (insert.movePosition(QTextCursor::NextBlock)) {
        lineStart = insert.position();
    } else {
        insert.movePosition(QTextCursor::EndOfBlock);
        lineStart = insert.position() + 1;
        inserted.prepend(QLatin1Char('\n'));
    }
    const bool guard = cifInsertGuard;
    cifInsertGuard = true;
    insert.insertText(inserted);
    cifInsertGuard = guard;
    QTextCursor added(textEdit->document());
    added.setPosition(lineStart);
    added.setPosition(insert.position(), QTextCursor::KeepAnchor);
    return added;
}

QString cifedit::publicationBlockFor(int *made)
{
    *made = 0;
    QString first;
    const QString trov = getTrovBlock(&first);
    if (trov == QLatin1String("NO TROV")) {
        const int answer = prompter::instance()->ask(
            this, QMessageBox::Information, QStringLiteral("Kestrow"),
            tr("Would you like to run a wizard to create the missing items, \nor just add a new block of trov data "
               "items to the CIF?"),
            {tr("Run wizard"), tr("Insert block only"), tr("Cancel")}, 0, 2);
        if (answer != 0 && answer != 1)
            return QString();
        insertBlock(0);
        *made = answer == 0 ? 2 : 1;
        // A template that could not be read added no block.
        const QString added = getTrovBlock(nullptr);
        return added == QLatin1String("NO TROV") || added == QLatin1String("MULTIPLE TROV") ? QString() : added;
    }
    if (trov == QLatin1String("MULTIPLE TROV")) {
        int index = 0;
        for (int i = 0; !first.isEmpty() && i < datablocks.size(); ++i) {
            if (datablocks.at(i).name == first) {
                index = i;
                break;
            }
        }
        if (!tidyTrovItems(index, 0))
            return QString();
        *made = 1;
        // Values that differ between blocks stay apart, so the items may
        // still count as spread: the block they were gathered into is the
        // publication block all the same.
        return datablocks.at(index).name;
    }
    return trov;
}

void cifedit::afterPublicationBlockMade(int made)
{
    if (made == 2)
        trovwizAction_activated();
    else if (made == 1)
        rebuildCurrentPreprint();
}

void cifedit::addMissingItem(const QString &value, const QString &block, const QString &dataName)
{
    const QString name = dataName.toLower();
    if (name.startsWith(QLatin1String("_publ_")) || name.startsWith(QLatin1String("_vexa_publ"))) {
        // Where the author is typing, before a new build of the preprint
        // takes the cursor away.
        const preprintPlace place = preprintPlaceNow();
        int made = 0;
        const QString target = publicationBlockFor(&made);
        if (target.isEmpty()) {
            logmsg(tr("The preprint edit of %1 was not written into the CIF").arg(dataName), 1);
            afterPublicationBlockMade(made);
            return;
        }
        if (name == QLatin1String("_publ_author_name")) {
            if (findDataname(target, dataName) < 0) {
                const QTextCursor added = insertAfterDataLine(
                    target, QStringLiteral("\n\n") + authorComment +
                                authorLoop(QStringLiteral("'Surname, Forenames'")) + QStringLiteral("\n"));
                QTextCursor end = added;
                end.clearSelection();
                if (!added.isNull())
                    textEdit->setTextCursor(end);
            }
            afterPublicationBlockMade(made);
            return;
        }
        QString addition;
        // A new block or the gathering brings most items; one it lacks is
        // added. The item holds what was typed, and the CIF gains nothing
        // else: no comment, no blank lines around it.
        if (findDataname(target, dataName) < 0) {
            const QTextCursor added = insertAfterDataLine(target, dataName + QStringLiteral("\n;\n?\n;\n"));
            if (added.isNull()) {
                logmsg(tr("The preprint edit of %1 was not written into the CIF: data block %2 was not found")
                           .arg(dataName, target),
                       1);
                afterPublicationBlockMade(made);
                return;
            }
            addition = QStringLiteral("Added data item ") + dataName + QStringLiteral(" to data block ") + target;
            logmsg(addition, 1);
            itemsAddedByTyping.insert(name, target);
        }
        writeIntoAddedItem(value, target, dataName);
        if (made != 1)
            return afterPublicationBlockMade(made);
        // The keys typed meanwhile go into the item before the preprint is
        // built again from the CIF; then the author types on where the
        // typing was.
        writePendingPreprintEdits();
        rebuildCurrentPreprint();
        if (!addition.isEmpty())
            logmsg(addition, 1);
        returnToPreprintPlace(place);
        return;
    }
    if (name.endsWith(QLatin1String("_special_details")) || name.startsWith(QLatin1String("_vrf_"))) {
        logmsg(tr("The preprint edit of %1 was not written into the CIF: the item is missing").arg(dataName), 1);
        return;
    }
    const QTextCursor added = insertAfterDataLine(block, dataName + QStringLiteral("   ?\n"));
    if (added.isNull()) {
        logmsg(tr("The preprint edit of %1 was not written into the CIF: data block %2 was not found")
                   .arg(dataName, block),
               1);
        return;
    }
    itemsAddedByTyping.insert(name, block);
    writeIntoAddedItem(value, block, dataName);
}

cifedit::preprintPlace cifedit::preprintPlaceNow() const
{
    preprintPlace place;
    place.focused = textEditV->hasFocus();
    const QTextCursor cursor = textEditV->textCursor();
    QTextFrame *shown = nullptr;
    if (cursor.currentFrame() && frameItem(cursor.currentFrame(), &place.block, &place.dataName, &shown))
        place.offset = cursor.position() - shown->firstPosition();
    return place;
}

QTextFrame *cifedit::frameShowing(const QString &block, const QString &dataName) const
{
    for (const Cifblock &record : datablocks) {
        for (const CifHtmFrame &entry : record.frames) {
            if (entry.frame && record.name == block && entry.dataName == dataName)
                return entry.frame;
        }
    }
    if (block != anyBlock)
        return nullptr;
    for (const QPointer<QTextFrame> &frame : sectionFrames) {
        if (frame && sectionDataName(frame) == dataName)
            return frame;
    }
    return nullptr;
}

void cifedit::returnToPreprintPlace(const preprintPlace &place)
{
    if (place.focused)
        textEditV->setFocus();
    QTextFrame *frame = place.offset < 0 ? nullptr : frameShowing(place.block, place.dataName);
    if (!frame)
        return;
    QTextCursor cursor(textEditV->document());
    cursor.setPosition(qMin(frame->firstPosition() + place.offset, frame->lastPosition()));
    textEditV->setTextCursor(cursor);
}

bool cifedit::takeBackAddedItem()
{
    if (itemsAddedByTyping.isEmpty())
        return false;
    QTextFrame *frame = textEditV->textCursor().currentFrame();
    QTextFrame *shown = frame;
    QString block;
    QString dataName;
    if (!frame || !frameItem(frame, &block, &dataName, &shown))
        return false;
    const auto added = itemsAddedByTyping.constFind(dataName.toLower());
    if (added == itemsAddedByTyping.constEnd())
        return false;
    QTextCursor range(textEditV->document());
    range.setPosition(shown->firstPosition());
    range.setPosition(shown->lastPosition(), QTextCursor::KeepAnchor);
    QString text = range.selectedText();
    text.remove(QLatin1String("Title (type here to add)"));
    text.remove(QLatin1String("(type here to add)"));
    if (!emptiedValue(text))
        return false;
    // The conversions of the keys typed before land first: one of them
    // arriving after would write the text, or the item, back.
    htmToCifWorker->waitForAll();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // Undo gives back the CIF as it was before the typing: without the
    // item, not with an empty value that nobody wrote.
    const QString into = added.value();
    itemsAddedByTyping.remove(dataName.toLower());
    QTextCursor removed;
    if (!replaceEntireCifItem(into, dataName, QString(), &removed))
        return false;
    forgetEdits(frame);
    forgetEdits(shown);
    keystrokeMirrored = false;
    logmsg(QStringLiteral("Removed data item ") + dataName + QStringLiteral(" from data block ") + into, 1);
    return true;
}

void cifedit::writeIntoAddedItem(const QString &value, const QString &block, const QString &dataName)
{
    // An emptied frame leaves the new item at "?".
    if (emptiedValue(value)) {
        gotoCifPosNumber(findDataname(block, dataName));
        return;
    }
    QTextCursor written;
    replaceCifItem(block, dataName, value, QStringLiteral(";"), &written);
    if (written.isNull()) {
        logmsg(tr("The preprint edit of %1 was not written into the CIF").arg(dataName), 1);
        return;
    }
    cifWriteHold = false;
    savedCifCursor = written;
    textEdit->setTextCursor(written);
}

void cifedit::askForAuthorWizard()
{
    if (prompter::instance()->yesNo(this, QMessageBox::Information, QStringLiteral("Kestrow"),
                                    tr("Would you like to run the trovWizard\nto enter the author details?")))
        trovwizAction_activated();
}

void cifedit::authorRule()
{
    keystrokeMirrored = false;
    setPreprintReadOnly(true);
    if (selectCifItem(anyBlock, QStringLiteral("_publ_author_name")) || refCheckActive)
        return;
    int made = 0;
    const QString target = publicationBlockFor(&made);
    if (made != 0 || target.isEmpty())
        return afterPublicationBlockMade(made);
    const QTextCursor added = insertAfterDataLine(
        target, QStringLiteral("\n\n") + authorComment + authorLoop(QStringLiteral("'?'")) + QStringLiteral("\n"));
    if (added.isNull())
        return;
    QTextCursor at(textEdit->document());
    at.setPosition(added.selectionStart() + 2);
    textEdit->setTextCursor(at);
    askForAuthorWizard();
}

void cifedit::contactRule()
{
    keystrokeMirrored = false;
    setPreprintReadOnly(true);
    QTextCursor found;
    getDatavalue(anyBlock, QStringLiteral("_publ_contact_author_email"), 0, &found, 1);
    if (!found.isNull()) {
        textEdit->setTextCursor(found);
        return;
    }
    if (refCheckActive)
        return;
    int made = 0;
    const QString target = publicationBlockFor(&made);
    if (made != 0 || target.isEmpty())
        return afterPublicationBlockMade(made);
    const QTextCursor added = insertAfterDataLine(
        target, QStringLiteral("\n\n_publ_contact_author_email\n;\n?\n;\n#Added by Kestrow\n\n\n"));
    if (added.isNull())
        return;
    gotoCifPosNumber(added.selectionStart() + 2);
    logmsg(QStringLiteral("Added data item _publ_contact_author_email to data block ") + target, 1);
    askForAuthorWizard();
}
