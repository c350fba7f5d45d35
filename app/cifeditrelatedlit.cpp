// The related-literature command: the references cited in the paper's text
// sections, written as sentences into the related-literature item.
#include "app/cifedit.h"

#include "services/prompter.h"
#include "common/cifloop.h"

#include <QApplication>
#include <QCursor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWhatsThis>

namespace
{

const QString relatedItem = QStringLiteral("_publ_section_related_literature");

} // namespace

// Gathers the text in two passes: first four fixed items, then the contents column of the body
// loop. Each piece is added behind a space, so the last word of one section cannot run into the
// first word of the next. The result is empty when neither pass finds anything.
QString cifedit::citingTextSections()
{
    QString text;
    for (const char *name : {"_publ_section_comment", "_publ_section_exptl_prep", "_publ_section_exptl_refinement",
                             "_publ_section_figure_captions"}) {
        const QString value =
            getCifData(QStringLiteral("BRELK"), QLatin1String(name), QString(), QString(), 0, 1, 1).value;
        // The two strings stand for an item without a value; left in, they would be searched as if
        // they were the paper's prose.
        if (value != QLatin1String("?") && value != QLatin1String("NOT FOUND"))
            text += QLatin1Char(' ') + value;
    }

    // The sections of the body loop; rows of other kinds (tables and the
    // like) cite nothing the related literature should take up.
    for (const Cifblock &block : qAsConst(datablocks)) {
        if (findDataname(block.name, QStringLiteral("_publ_body_contents")) == -1)
            continue;
        const CifDataItem body = getCifData(block.name, QStringLiteral("_publ_body_title"),
                                            QStringLiteral("_publ_body_contents"), QString(), 1, 1, 0);
        // The first block that has body contents settles the matter: if they are not in a loop, no
        // later block is tried and only the text of the fixed items is returned.
        if (!body.looped)
            break;
        const CifLoop loop(body, QStringLiteral("nodots"));
        const bool hasElement = loop.columnIndex.contains(QStringLiteral("_publ_body_element"));
        QStringList names{QStringLiteral("_publ_body_title"), QStringLiteral("_publ_body_contents")};
        if (hasElement)
            names.append(QStringLiteral("_publ_body_element"));
        for (const QStringList &row : loop.getRows(names, QStringList(), 0)) {
            // Row cells follow the order of names, so index 2 exists only when the element column
            // was asked for; hasElement must be tested first. A row with a null element is kept,
            // as is "subsection", which contains "section"; "table" is skipped.
            if (hasElement && !nullvalue(row.at(2)) && !row.at(2).contains(QLatin1String("section")))
                continue;
            text += QLatin1Char(' ') + row.at(1);
        }
        break;
    }
    return text;
}

void cifedit::getRelatedLiteratureItem()
{
    if (refusedForReferenceCheck())
        return;
    // Without an open CIF, or in one of these views, the command only shows its help text at the
    // mouse pointer and changes nothing.
    if (currentFile.isEmpty() || comparisonTableView || mmCifView || modeCE || modeCB || modeEE || modeEX) {
        QWhatsThis::showText(QCursor::pos(),
                             tr("Extract references from the Comment and Experimental text sections and include in "
                                "_publ_section_related_literature (designed for Zuna E data reports)"));
        return;
    }
    if (prompter::instance()->ask(this, QMessageBox::Information, QStringLiteral("Kestrow"),
                                  tr("This function will search the _publ text items \n(Comment, Experimental ...) "
                                     "for references and\ninclude them in the _publ_section_related_literature "
                                     "item\n (only requred for Zuna E data reports)"),
                                  {tr("OK"), tr("Cancel")}, 0, 1) != 0)
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString value = addRefsToCifitem(relatedItem, citingTextSections(), QStringLiteral("interaction"));

    const QString block = getTrovBlock(nullptr);
    if (block == QLatin1String("NO TROV") || block == QLatin1String("MULTIPLE TROV")) {
        // Override cursors stack, so every way out after the wait cursor was set has to restore it
        // once; here that happens before the message appears.
        QApplication::restoreOverrideCursor();
        prompter::instance()->ask(this, QMessageBox::Information, QStringLiteral("Kestrow"),
                                  block == QLatin1String("NO TROV")
                                      ? tr("There are no _publ_ data items.")
                                      : tr("The _publ_ data items appear in more than one data block."),
                                  {tr("OK")}, 0, 0);
        return;
    }
    if (findDataname(QStringLiteral("BRELK"), relatedItem) == -1) {
        // An empty item on the line after the publication block's heading,
        // for the value to be written into.
        const QTextBlock heading = cifDocument->findBlock(findDatablock(block));
        QTextCursor insertion(cifDocument);
        // Normally the insertion goes to the start of the line below the heading. When the heading
        // is the last line there is no such position, so its own end is used: a block's length
        // counts its separator, so "data_I" at position 0 has length 7 and the insertion goes to
        // 6, right after the "I".
        if (heading.next().isValid())
            insertion.setPosition(heading.next().position());
        else
            insertion.setPosition(heading.position() + heading.length() - 1);
        // The leading line end leaves a blank line, or ends the heading's line when that is the
        // last one. Both semicolons must begin a line to delimit a CIF text field.
        insertion.insertText(QStringLiteral("\n") + relatedItem + QStringLiteral("\n;\n?\n;\n"));
    }
    QTextCursor written;
    replaceCifItem(QStringLiteral("BRELK"), relatedItem, value, QStringLiteral(";"), &written);
    bool wellFormed = true;
    const QString html = cifToHtmStr(value, QString(), &wellFormed);
    // The CIF already holds the new value at this point; markup that fails to convert leaves only
    // the preprint frame as it was.
    if (wellFormed)
        writeToFrame(relatedLitFrame, html, 0);
    else
        logmsg(QStringLiteral("Syntax error in _publ_section_related_literature - see log"), 1);
    QApplication::restoreOverrideCursor();
}
