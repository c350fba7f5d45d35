// The paper wizard's answers written into the CIF: the publication block
// is made or completed first (missing items as templates), then each answer
// that is not empty goes into its item, and the preprint's frames follow.
#include "app/cifedit.h"

#include "dialogs/ciftextedit.h"
#include "reader/zcifvaluetext.h"
#include "services/prompter.h"

#include <QTextCursor>

namespace
{

const QString anyBlock = QStringLiteral("BRELK");

// The item templates, in the order they are looked for; each goes right
// below the block's heading, so the last one added stands first.
const struct {
    const char *dataName;
    const char *text;
} itemTemplates[] = {
    {"_publ_section_abstract", "\n_publ_section_abstract\n;\n?\n;\n"},
    {"_publ_author_name",
     "\n# Loop of author details\n\nloop_\n_publ_author_name\n_publ_author_address\n_publ_author_footnote\n"
     "'Surname, Forenames'\n;\nDepartment\nInstitution\nAddress\nCity\nState\nZip/Post code\nCountry\n;\n"
     ".      # Add footnote if necessary\n\n"},
    {"_publ_section_title", "\n_publ_section_title\n;\n?\n;\n"},
    {"_publ_contact_author_address", "\n_publ_contact_author_address\n;\n?\n;\n"},
    {"_publ_contact_author_email", "\n_publ_contact_author_email ?\n"},
    {"_publ_contact_author_phone", "\n_publ_contact_author_phone ?\n"},
    {"_publ_contact_author_fax", "\n_publ_contact_author_fax ?\n"},
    {"_publ_requested_journal", "\n_publ_requested_journal ?\n"},
    {"_publ_requested_category", "\n_publ_requested_category ?\n"},
    {"_publ_contact_letter", "\n_publ_contact_letter ?\n"},
    {"_publ_contact_author_name", "\n_publ_contact_author_name ?\n"},
    {"_publ_section_related_literature", "\n_publ_section_related_literature ?\n"},
};

bool nullAnswer(const QString &text)
{
    return text.isEmpty() || text == QLatin1String("?") || text == QLatin1String(".");
}

} // namespace

void cifedit::writeQuotedItem(const QString &dataName, const QString &text)
{
    // Quoted on one line where a quotation mark can hold the text, else as
    // a text field: either way it reads back as the text.
    QTextCursor written;
    if (ZCifValueText::cif1QuoteFor(text).isNull()) {
        replaceCifItem(anyBlock, dataName, text, QStringLiteral(";"), &written);
        return;
    }
    const QChar quote = ZCifValueText::cif1QuoteFor(text);
    replaceCifItem(anyBlock, dataName, quote + text + quote, QStringLiteral("REMOVE"), &written);
}

QString cifedit::authorFrameHtml()
{
    // Every author form the author layer reads, as the head of the paper has them.
    const QString html = preprintAuthorBlock();
    return html.isEmpty() ? QStringLiteral("Author details") : html;
}

bool cifedit::replaceAuthorLoop(const QString &loopText, const QString &failure)
{
    QTextCursor loop;
    const int position = findDataname(anyBlock, QStringLiteral("_publ_author_name"));
    if (position >= 0)
        findPureLoopText(position, 1, &loop, 0);
    if (loop.isNull()) {
        prompter::instance()->ask(this, QMessageBox::Information, QStringLiteral("Kestrow"), failure, {tr("OK")}, 0,
                                  0);
        // The loop goes to the log, so that the author's entries are not lost.
        logmsg(QStringLiteral("<pre>") + loopText.toHtmlEscaped() + QStringLiteral("</pre>"), 2);
        return false;
    }
    const bool guard = cifInsertGuard;
    cifInsertGuard = true;
    loop.insertText(loopText + QLatin1Char('\n'));
    cifInsertGuard = guard;
    return true;
}

void cifedit::writeTemplate(const QString &title, const QString &authorLoop, const QString &name,
                            const QString &address, const QString &email, const QString &phone, const QString &fax,
                            const QString &journal, const QString &category, const QString &letter,
                            const QString &abstract, const bool &relatedLiterature)
{
    Q_UNUSED(relatedLiterature); // the item itself is among the templates below
    wizTitle = title;
    wizAuthorLoop = authorLoop;
    wizContactName = name;
    wizContactPostalAddress = address;
    wizContactEmail = email;
    wizContactPhone = phone;
    wizContactFax = fax;
    wizRequestedJournal = journal;
    wizRequestedCategory = category;
    wizContactLetter = letter;
    wizAbstract = abstract;

    bool created = false;
    const QString trov = getTrovBlock(nullptr);
    if (trov == QLatin1String("NO TROV")) {
        insertBlock(0);
        created = true;
    } else if (trov == QLatin1String("MULTIPLE TROV")) {
        prompter::instance()->ask(this, QMessageBox::Information, QStringLiteral("Kestrow"),
                                  tr("The _publ_ data items appear in more than one data block.\n A new block will "
                                     "be created containing the template _publ_ items."),
                                  {tr("OK")}, 0, 0);
        insertBlock(-1);
        created = true;
    } else {
        for (const auto &item : itemTemplates) {
            if (findDataname(anyBlock, QLatin1String(item.dataName)) == -1)
                insertAfterDataLine(trov, QLatin1String(item.text));
        }
    }

    const bool guard = cifInsertGuard;
    cifInsertGuard = true;
    QTextCursor written;
    bool converted = true;
    if (!title.isEmpty()) {
        replaceCifItem(anyBlock, QStringLiteral("_publ_section_title"), title, QStringLiteral(";"), &written);
        if (!created)
            writeToFrame(titleFrame,
                         titleWithoutSpacing(QStringLiteral("<b>") + cifToHtmStr(title, QString(), &converted) +
                                             QStringLiteral("</b>")) +
                             titleFootnoteSign(),
                         0);
    }
    if (!authorLoop.isEmpty() &&
        replaceAuthorLoop(authorLoop, tr("Unable to locate the _publ_author loop unambiguously -\n not adding new "
                                         "loop (see log for more details)")) &&
        !created)
        writeToFrame(authorsFrame, authorFrameHtml(), 0);
    if (!abstract.isEmpty()) {
        replaceCifItem(anyBlock, QStringLiteral("_publ_section_abstract"), abstract, QStringLiteral(";"), &written);
        if (!created)
            writeToFrame(abstractFrame,
                         QStringLiteral("<p>") + cifToHtmStr(abstract, QString(), &converted) + QStringLiteral("</p>"),
                         0);
    }
    const struct {
        const char *dataName;
        const QString &text;
    } quoted[] = {{"_publ_contact_author_email", email},
                  {"_publ_contact_author_phone", phone},
                  {"_publ_contact_author_fax", fax},
                  {"_publ_requested_journal", journal},
                  {"_publ_requested_category", category}};
    for (const auto &item : quoted) {
        if (!nullAnswer(item.text))
            writeQuotedItem(QLatin1String(item.dataName), item.text);
    }
    if (!nullAnswer(email) && !created)
        writeToFrame(contactEmailFrame, cifToHtmStr(email, QString(), &converted), 0);
    if (!nullAnswer(letter))
        replaceCifItem(anyBlock, QStringLiteral("_publ_contact_letter"), letter, QStringLiteral(";"), &written);
    if (!name.isEmpty())
        writeQuotedItem(QStringLiteral("_publ_contact_author_name"), name);
    // The address is a text field of its own lines; one whose old value
    // stood on the name's line gets its own line for the field.
    if (!address.isEmpty())
        replaceCifItem(anyBlock, QStringLiteral("_publ_contact_author_address"), address, QStringLiteral(";"),
                       &written);
    cifInsertGuard = guard;

    if (created) {
        if (trovWizWindow)
            trovWizWindow->close();
        rebuildCurrentPreprint();
    }
}
