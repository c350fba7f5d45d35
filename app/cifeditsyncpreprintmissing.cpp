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

QString cifedit::publicationBlockFor(const QString &dataName, bool keepEdit, const QString &value)
{
    QString first;
    const QString trov = getTrovBlock(&first);
    if (trov == QLatin1String("NO TROV")) {
        const int answer = prompter::instance()->ask(
            this, QMessageBox::Information, QStringLiteral("Kestrow"),
            tr("Would you like to run a wizard to create the missing items, \nor just add a new block of trov data "
               "items to the CIF?"),
            {tr("Run wizard"), tr("Insert block only"), tr("Cancel")}, 0, 2);
        if (answer != 0 && answer != 1) {
            if (keepEdit)
                logmsg(tr("The preprint edit of %1 was not written into the CIF").arg(dataName), 1);
            return QString();
        }
        insertBlock(0);
        // The edit goes into the new block before the preprint is built
        // again from the CIF, so that what was typed is kept.
        if (keepEdit && getTrovBlock(nullptr) != QLatin1String("NO TROV"))
            updateCif(value, anyBlock, dataName);
        if (answer == 0)
            trovwizAction_activated();
        else
            rebuildCurrentPreprint();
        return QString();
    }
    if (trov == QLatin1String("MULTIPLE TROV")) {
        int index = 0;
        for (int i = 0; !first.isEmpty() && i < datablocks.size(); ++i) {
            if (datablocks.at(i).name == first) {
                index = i;
                break;
            }
        }
        // As with a new block: the edit goes in before the preprint is built
        // again, unless an item left standing in a loop still keeps the items
        // apart (writing would only gather again).
        const bool gathered = tidyTrovItems(index, 0);
        if (keepEdit) {
            if (gathered && getTrovBlock(nullptr) != QLatin1String("MULTIPLE TROV"))
                updateCif(value, anyBlock, dataName);
            else
                logmsg(tr("The preprint edit of %1 was not written into the CIF: the _publ_ items are spread over "
                          "several data blocks")
                           .arg(dataName),
                       1);
        }
        if (gathered)
            rebuildCurrentPreprint();
        return QString();
    }
    return trov;
}

void cifedit::addMissingItem(const QString &value, const QString &block, const QString &dataName)
{
    const QString name = dataName.toLower();
    if (name.startsWith(QLatin1String("_publ_")) || name.startsWith(QLatin1String("_vexa_publ"))) {
        const QString target = publicationBlockFor(dataName, true, value);
        if (target.isEmpty())
            return;
        if (name == QLatin1String("_publ_author_name")) {
            const QTextCursor added = insertAfterDataLine(
                target, QStringLiteral("\n\n") + authorComment + authorLoop(QStringLiteral("'Surname, Forenames'")) +
                            QStringLiteral("\n"));
            QTextCursor end = added;
            end.clearSelection();
            if (!added.isNull())
                textEdit->setTextCursor(end);
            return;
        }
        // The item holds what was typed, and the CIF gains nothing else: no
        // comment, no blank lines around it.
        const QTextCursor added = insertAfterDataLine(target, dataName + QStringLiteral("\n;\n?\n;\n"));
        if (added.isNull()) {
            logmsg(tr("The preprint edit of %1 was not written into the CIF: data block %2 was not found")
                       .arg(dataName, target),
                   1);
            return;
        }
        logmsg(QStringLiteral("Added data item ") + dataName + QStringLiteral(" to data block ") + target, 1);
        itemsAddedByTyping.insert(name, target);
        writeIntoAddedItem(value, target, dataName);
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
    const QString target = publicationBlockFor(QStringLiteral("_publ_author_name"), false, QString());
    if (target.isEmpty())
        return;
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
    const QString target = publicationBlockFor(QStringLiteral("_publ_contact_author_email"), false, QString());
    if (target.isEmpty())
        return;
    const QTextCursor added = insertAfterDataLine(
        target, QStringLiteral("\n\n_publ_contact_author_email\n;\n?\n;\n#Added by Kestrow\n\n\n"));
    if (added.isNull())
        return;
    gotoCifPosNumber(added.selectionStart() + 2);
    logmsg(QStringLiteral("Added data item _publ_contact_author_email to data block ") + target, 1);
    askForAuthorWizard();
}
