/*
 * Runs the wizard as a chain of slots: a page reports through a signal, and the slot that receives
 * it stores the returned texts in members, then shows the next page or the one before. A wish to
 * go back arrives inside the returned text, except from the last page, which has a signal of its
 * own. The pages are built up front, so going back shows the same objects again. writeWizData goes
 * out either from the correspondence page or from the final one.
 */
#include "dialogs/trovwiz.h"

#include "dialogs/abstractform.h"
#include "dialogs/authorform.h"
#include "dialogs/corrauform.h"
#include "dialogs/finalwizform.h"
#include "dialogs/titleform.h"

namespace
{

// The authors page returns this as its whole text, the correspondence page as a prefix to the
// name, so the two slots test for it differently.
const QString backMarker = QStringLiteral("BACKCLICKED");

} // namespace

// The title goes only to its page; the member of that name stays empty until editTitleFinished. In
// this body the bare names mean the parameters, not the members.
trovWiz::trovWiz(QWidget *parent, const QString &userFolder, const QList<Cifauthor> &authors,
                 const QList<Cifblock> &blocks, const QString &title, const QString &email, const QString &phone,
                 const QString &fax, const QString &journal, const QString &category, const QString &letter,
                 const QString &name, const QString &address, const QString &relatedLiterature)
    : QWidget(parent), email(email), address(address), name(name), phone(phone), fax(fax), journal(journal),
      category(category), letter(letter), relatedLiterature(relatedLiterature)
{
    titlePage = new titleForm(this);
    titlePage->setTitle(title);
    connect(titlePage, &titleForm::titleFinished, this, &trovWiz::editTitleFinished);

    // File names are appended directly, so userFolder must end in a separator.
    authorPage = new authorForm(this, userFolder + QLatin1String("myauthors.txt"), authors, 1);
    authorPage->setContactAuthor(name);
    connect(authorPage, &authorForm::authorsFinished, this, &trovWiz::editAuthorsFinished);

    correspondencePage = new corrAuForm(this);
    connect(correspondencePage, &corrAuForm::corrauFinished, this, &trovWiz::editCorrauFinished);
    connect(correspondencePage, &corrAuForm::corrauDone, this, &trovWiz::editCorrauDone);

    QList<Cifblock> structures;
    for (const Cifblock &block : blocks) {
        if (block.structure)
            structures.append(block);
    }
    abstractPage = new abstractForm(this, userFolder + QLatin1String("keywdS.txt"),
                                    userFolder + QLatin1String("keywdP.txt"), structures);
    connect(abstractPage, &abstractForm::abstractFinished, this, &trovWiz::editAbstractFinished);

    finalPage = new finalWizForm(this, relatedLiterature);
    connect(finalPage, &finalWizForm::finalwizFinished, this, &trovWiz::finalFinished);
    connect(finalPage, &finalWizForm::finalwizBack, this, &trovWiz::finalBack);

    titlePage->show();
}

void trovWiz::editTitleFinished(const QString &text)
{
    title = text;
    authorPage->show();
}

void trovWiz::editAuthorsFinished(const QString &text)
{
    if (text == backMarker) {
        authorPage->close();
        titlePage->show();
        return;
    }
    authorLoop = text;
    QList<Cifauthor> authors = authorPage->getAuthors();
    authorPage->close();
    // The CIF's correspondence author heads the names offered; without an
    // address of its own it has that of the author it names.
    if (!name.isEmpty()) {
        // Built from the name member, which keepCorrespondence overwrites, so on a second pass the
        // contact chosen earlier heads the list.
        Cifauthor contact;
        contact.name = name;
        contact.surname = name;
        contact.addressText = address;
        if (address.trimmed().isEmpty()) {
            // simplified() evens out spacing, so "A.  Writer" matches "A. Writer", but case still
            // counts. The first match gives its address; with none the contact's stays blank. The
            // contact itself is prepended only after this search.
            for (const Cifauthor &author : qAsConst(authors)) {
                if (corrAuForm::shownName(author).simplified() == name.simplified()) {
                    contact.addressText = author.addressText;
                    break;
                }
            }
        }
        authors.prepend(contact);
    }
    correspondencePage->setAuthorsAndEmail(authors, email, phone, fax, journal, category, letter);
    correspondencePage->show();
}

void trovWiz::keepCorrespondence(const QString &newName, const QString &newAddress, const QString &newEmail,
                                 const QString &newPhone, const QString &newFax, const QString &newJournal,
                                 const QString &newCategory, const QString &newLetter)
{
    name = newName;
    address = newAddress;
    email = newEmail;
    phone = newPhone;
    fax = newFax;
    journal = newJournal;
    category = newCategory;
    letter = newLetter;
}

void trovWiz::editCorrauDone(const QString &newName, const QString &newAddress, const QString &newEmail,
                             const QString &newPhone, const QString &newFax, const QString &newJournal,
                             const QString &newCategory, const QString &newLetter)
{
    // Stored before the marker is looked for, so the entries survive a step back too.
    keepCorrespondence(newName, newAddress, newEmail, newPhone, newFax, newJournal, newCategory, newLetter);
    correspondencePage->close();
    if (name.startsWith(backMarker)) {
        // Without the cut, "BACKCLICKEDA. Writer" would be taken as the contact's name on the next
        // pass; what remains is "A. Writer".
        name = name.mid(backMarker.size());
        authorPage->show();
        return;
    }
    abstractPage->show();
}

// Ends the wizard early. The abstract sent is empty unless the abstract page was completed before
// the author came back here, and the related literature is left out.
void trovWiz::editCorrauFinished(const QString &newName, const QString &newAddress, const QString &newEmail,
                                 const QString &newPhone, const QString &newFax, const QString &newJournal,
                                 const QString &newCategory, const QString &newLetter)
{
    keepCorrespondence(newName, newAddress, newEmail, newPhone, newFax, newJournal, newCategory, newLetter);
    authorPage->saveAuthors();
    emit writeWizData(title, authorLoop, name, address, email, phone, fax, journal, category, letter, abstract,
                      false);
}

void trovWiz::editAbstractFinished(const QString &text)
{
    abstractPage->close();
    // Whatever the marker says, this leads to the correspondence page, whose fields are not set
    // again. An abstract kept from an earlier pass is untouched.
    if (text == QLatin1String("BACKTOAUTHORS")) {
        correspondencePage->show();
        return;
    }
    abstract = text;
    finalPage->show();
}

void trovWiz::finalBack()
{
    finalPage->close();
    abstractPage->show();
}

// An unticked box empties its texts, so that their items are left alone. The authors box covers
// the correspondence and submission details as well, and decides whether saveAuthors runs.
void trovWiz::finalFinished(bool titleBox, bool authorsBox, bool abstractBox, bool relatedBox)
{
    if (!titleBox)
        title.clear();
    if (authorsBox) {
        authorPage->saveAuthors();
    } else {
        for (QString *text : {&authorLoop, &name, &address, &email, &phone, &fax, &journal, &category, &letter})
            text->clear();
    }
    if (!abstractBox)
        abstract.clear();
    emit writeWizData(title, authorLoop, name, address, email, phone, fax, journal, category, letter, abstract,
                      relatedBox);
}
