// The paper wizard's answers written into the CIF: the publication block
// is made or completed first (a missing item as its template, for the
// answers that go into it), then each answer that changes its item goes
// in, and the preprint's frames follow.
#include "app/cifedit.h"

#include "common/cifloop.h"
#include "core/cifvaluerules.h"
#include "dialogs/authorform.h"
#include "dialogs/ciftextedit.h"
#include "reader/zcifvaluetext.h"
#include "services/prompter.h"

#include <QTextCursor>

#include <utility>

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
};

bool nullAnswer(const QString &text)
{
    return text.isEmpty() || text == QLatin1String("?") || text == QLatin1String(".");
}

// A text as it is compared with the CIF's value of its item: each line
// trimmed, no empty lines at the ends.
QString comparedText(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.trimmed();
    return lines.join(QLatin1Char('\n')).trimmed();
}

// True when the author loop holds the CIF's authors as they are, whatever
// the form it writes them in (columns, quotes, line folds).
bool sameAuthors(cifedit *window, const QString &loopText)
{
    const CifLoop written(window->findDatavalueLoopFromString(loopText, nullptr), QStringLiteral("nodots"));
    const QList<QStringList> rows =
        written.getRows({QStringLiteral("_publ_author_name"), QStringLiteral("_publ_author_address"),
                         QStringLiteral("_publ_author_footnote"), QStringLiteral("_publ_author_email")},
                        QStringList(), 0);
    const QList<Cifauthor> authors = window->editableAuthors();
    if (rows.size() != authors.size())
        return false;
    const auto known = [](const QString &value) {
        return cifStringF::nullvalue(value) ? QString() : value.simplified();
    };
    for (int i = 0; i < rows.size(); ++i) {
        const Cifauthor &author = authors.at(i);
        const QStringList &row = rows.at(i);
        if (known(row.at(0)) != known(authorForm::recordName(author.surname, author.forename)) ||
            known(row.at(1)) != known(author.addressText) || known(row.at(2)) != known(author.note) ||
            known(row.at(3)) != known(author.email))
            return false;
    }
    return true;
}

} // namespace

void cifedit::writeQuotedItem(const QString &dataName, const QString &text)
{
    // Quoted on one line where a quotation mark can hold the text, else as
    // a text field: either way it reads back as the text. A permitted value
    // of the dictionary that needs no delimiters stands bare, as the reader
    // would otherwise correct it on the next opening.
    QTextCursor written;
    if (!ZCifValueText::needsDelimiters(text) && cifValueRules(getDicData(dataName, QString()), dataName).permits(text)) {
        replaceCifItem(anyBlock, dataName, text, QStringLiteral("REMOVE"), &written);
        return;
    }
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
    Q_UNUSED(relatedLiterature); // the final page keeps that choice hidden and unchecked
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

    // Only what the user chose or typed goes into the CIF: an answer that is
    // empty, or says what the CIF says already, leaves its item as it was
    // (in its own form), and an item the CIF lacks is added only for an
    // answer that goes into it.
    const auto changes = [this](const char *dataName, const QString &answer) {
        const CifDataItem item = getCifData(anyBlock, QLatin1String(dataName), QString(), QString(), 1, 1, 1);
        return !answer.isEmpty() && comparedText(answer) != comparedText(item.value);
    };
    const bool writeTitle = changes("_publ_section_title", title);
    const bool writeAuthors = !authorLoop.isEmpty() && !sameAuthors(this, authorLoop);
    const bool writeAbstract = changes("_publ_section_abstract", abstract);
    const bool writeEmail = !nullAnswer(email) && changes("_publ_contact_author_email", email);
    const bool writePhone = !nullAnswer(phone) && changes("_publ_contact_author_phone", phone);
    const bool writeFax = !nullAnswer(fax) && changes("_publ_contact_author_fax", fax);
    const bool writeJournal = !nullAnswer(journal) && changes("_publ_requested_journal", journal);
    const bool writeCategory = !nullAnswer(category) && changes("_publ_requested_category", category);
    const bool writeLetter = !nullAnswer(letter) && changes("_publ_contact_letter", letter);
    const bool writeName = changes("_publ_contact_author_name", name);
    const bool writeAddress = changes("_publ_contact_author_address", address);
    QStringList answered;
    const std::pair<const char *, bool> items[] = {
        {"_publ_section_title", writeTitle},          {"_publ_author_name", writeAuthors},
        {"_publ_section_abstract", writeAbstract},    {"_publ_contact_author_email", writeEmail},
        {"_publ_contact_author_phone", writePhone},   {"_publ_contact_author_fax", writeFax},
        {"_publ_requested_journal", writeJournal},    {"_publ_requested_category", writeCategory},
        {"_publ_contact_letter", writeLetter},        {"_publ_contact_author_name", writeName},
        {"_publ_contact_author_address", writeAddress}};
    for (const auto &item : items) {
        if (item.second)
            answered << QLatin1String(item.first);
    }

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
            if (answered.contains(QLatin1String(item.dataName)) &&
                findDataname(anyBlock, QLatin1String(item.dataName)) == -1)
                insertAfterDataLine(trov, QLatin1String(item.text));
        }
    }

    const bool guard = cifInsertGuard;
    cifInsertGuard = true;
    QTextCursor cursor;
    bool converted = true;
    if (writeTitle) {
        replaceCifItem(anyBlock, QStringLiteral("_publ_section_title"), title, QStringLiteral(";"), &cursor);
        if (!created)
            writeToFrame(titleFrame,
                         titleWithoutSpacing(QStringLiteral("<b>") + cifToHtmStr(title, QString(), &converted) +
                                             QStringLiteral("</b>")) +
                             titleFootnoteSign(),
                         0);
    }
    if (writeAuthors &&
        replaceAuthorLoop(authorLoop, tr("Unable to locate the _publ_author loop unambiguously -\n not adding new "
                                         "loop (see log for more details)")) &&
        !created)
        writeToFrame(authorsFrame, authorFrameHtml(), 0);
    if (writeAbstract) {
        replaceCifItem(anyBlock, QStringLiteral("_publ_section_abstract"), abstract, QStringLiteral(";"), &cursor);
        if (!created)
            writeToFrame(abstractFrame,
                         QStringLiteral("<p>") + cifToHtmStr(abstract, QString(), &converted) + QStringLiteral("</p>"),
                         0);
    }
    const struct {
        const char *dataName;
        const QString &text;
        bool write;
    } quoted[] = {{"_publ_contact_author_email", email, writeEmail},
                  {"_publ_contact_author_phone", phone, writePhone},
                  {"_publ_contact_author_fax", fax, writeFax},
                  {"_publ_requested_journal", journal, writeJournal},
                  {"_publ_requested_category", category, writeCategory}};
    for (const auto &item : quoted) {
        if (item.write)
            writeQuotedItem(QLatin1String(item.dataName), item.text);
    }
    if (writeEmail && !created)
        writeToFrame(contactEmailFrame, contactEmailHtml(email, &converted), 0);
    if (writeLetter)
        replaceCifItem(anyBlock, QStringLiteral("_publ_contact_letter"), letter, QStringLiteral(";"), &cursor);
    if (writeName)
        writeQuotedItem(QStringLiteral("_publ_contact_author_name"), name);
    // The address is a text field of its own lines; one whose old value
    // stood on the name's line gets its own line for the field.
    if (writeAddress)
        replaceCifItem(anyBlock, QStringLiteral("_publ_contact_author_address"), address, QStringLiteral(";"),
                       &cursor);
    cifInsertGuard = guard;

    if (created) {
        if (trovWizWindow)
            trovWizWindow->close();
        rebuildCurrentPreprint();
    }
}
