// The author-list commands: the author editor on the paper's authors, whose
// loop then replaces the CIF's author loop; the editor on the personal
// author database alone; and the warning about author addresses in which no
// country was recognised.
#include "app/cifedit.h"

#include "dialogs/authorform.h"
#include "paper/authortext.h"
#include "services/prompter.h"

#include <QTextCursor>

namespace
{

const QString anyBlock = QStringLiteral("BRELK");

// The author loop put in where the publication block has none, so that the
// editor's loop has a place to go: a value for every name.
const QString authorTemplate = QStringLiteral(
    "\n# Loop of author details\n\nloop_\n_publ_author_name\n_publ_author_address\n_publ_author_footnote\n"
    "_publ_author_email\n'Surname, Forenames'\n;\nDepartment\nInstitution\nAddress\nCity\nState\nZip/Post code\n"
    "Country\n;\n.      # Add footnote if necessary\n.\n\n");

} // namespace

QList<Cifauthor> cifedit::editableAuthors()
{
    // The core author loop is edited as the CIF writes it, its addresses
    // line by line; other author forms come through the author layer.
    bool looped = false;
    const bool core = findDataname(anyBlock, QStringLiteral("_publ_author_name")) >= 0 ||
                      findDataname(anyBlock, QStringLiteral("_publ_author.name")) >= 0;
    const QStringList list = core ? getAuthorList(&looped) : QStringList();
    if (!looped) {
        QStringList affiliations;
        QStringList notes;
        return getAuthorsVexa(&affiliations, &notes, 0, QString());
    }
    const CifLoop loop(list, QStringLiteral("nodots"));
    const auto column = [&loop](const char *core, const char *dotted) {
        const QString name = QLatin1String(core);
        return loop.columnIndex.contains(name) ? name : QLatin1String(dotted);
    };
    QList<Cifauthor> authors;
    QList<QStringList> rows = loop.getRows({column("_publ_author_name", "_publ_author.name"),
                                            column("_publ_author_address", "_publ_author.address"),
                                            column("_publ_author_footnote", "_publ_author.footnote"),
                                            column("_publ_author_email", "_publ_author.email")},
                                           QStringList(), 0);
    // A template's unfilled rows are no authors; an unknown value shows as
    // none (the loop writes the address unknown again, the footnote and
    // e-mail as none).
    authorText::dropTemplateRows(&rows);
    const auto known = [this](const QString &value) { return nullvalue(value) ? QString() : value; };
    for (const QStringList &row : qAsConst(rows)) {
        Cifauthor author;
        const QString name = row.at(0).trimmed();
        const int comma = name.indexOf(QLatin1String(", "));
        author.surname = comma > 0 ? name.left(comma).trimmed() : name;
        author.forename = comma > 0 ? name.mid(comma + 2).trimmed() : QString();
        author.name = (author.forename + QLatin1Char(' ') + author.surname).trimmed();
        author.addressText = known(row.at(1));
        author.note = known(row.at(2));
        author.email = known(row.at(3));
        authors.append(author);
    }
    return authors;
}

void cifedit::editAuthorsAction_activated()
{
    if (refusedForReferenceCheck())
        return;
    if (currentFile.isEmpty() || mmCifView)
        return explain(tr("Forms for editing the authors"));
    // Authors written as single items cannot be edited as a list; a CIF
    // without authors gets its loop when the editor finishes.
    bool looped = true;
    const bool hasAuthors = findDataname(anyBlock, QStringLiteral("_publ_author_name")) >= 0 ||
                            findDataname(anyBlock, QStringLiteral("_publ_author.name")) >= 0;
    if (hasAuthors)
        getAuthorList(&looped);
    if (!looped) {
        prompter::instance()->warning(this, QStringLiteral("Kestrow"),
                                      tr("The authors need to be in a loop in order to use this wizard.\n "));
        return;
    }
    paperAuthors = editableAuthors();
    auto *editor = new authorForm(this, userDir + QLatin1String("myauthors.txt"), paperAuthors, 0);
    editor->setUnicodeCif(unicodeCif);
    // The paper needs its contact author's e-mail: the editor says when it is missing.
    const QString contact =
        getCifData(anyBlock, QStringLiteral("_publ_contact_author_name"), QString(), QString(), 1, 1, 1).value;
    editor->setContactAuthor(nullvalue(contact) ? QString() : contact);
    authorFormWindow = editor;
    connect(editor, &authorForm::authorsFinished, this, &cifedit::editAuthorsFinished);
    editor->setVisible(true);
}

void cifedit::editAuthorsFinished(const QString &authorLoop)
{
    if (authorLoop.isEmpty())
        return;
    if (!prompter::instance()->yesNo(this, QMessageBox::Information, QStringLiteral("Kestrow"),
                                     tr("Would you like to add these authors to the CIF?")))
        return;
    bool rebuild = false;
    QTextCursor placeholder;
    if (findDataname(anyBlock, QStringLiteral("_publ_author_name")) < 0) {
        QString first;
        const QString trov = getTrovBlock(&first);
        if (trov == QLatin1String("NO TROV")) {
            if (prompter::instance()->yesNo(this, QMessageBox::Information, QStringLiteral("Kestrow"),
                                            tr("Do you wish to create a data block\ncontaining all the missing trov "
                                               "data items?"))) {
                insertBlock(0);
                rebuild = true;
            }
        } else if (trov == QLatin1String("MULTIPLE TROV")) {
            rebuild = tidyTrovItems(bodyBlockIndex(first), 0);
        } else {
            placeholder = insertAfterDataLine(trov, authorTemplate);
        }
    }
    if (!replaceAuthorLoop(authorLoop, tr("Unable to locate the _publ_author loop -\n not adding new loop (see log "
                                          "for more details)"))) {
        // The placeholder loop is taken out again rather than left behind.
        if (!placeholder.isNull()) {
            const bool guard = cifInsertGuard;
            cifInsertGuard = true;
            placeholder.removeSelectedText();
            cifInsertGuard = guard;
        }
        return;
    }
    if (rebuild)
        rebuildCurrentPreprint();
    else
        writeToFrame(authorsFrame, authorFrameHtml(), 0);
}

void cifedit::saveAuthorsAction_activated()
{
    if (!currentFile.isEmpty() && !refCheckActive)
        paperAuthors = editableAuthors();
    auto *editor = new authorForm(this, userDir + QLatin1String("myauthors.txt"), paperAuthors, 2);
    editor->setVisible(true);
}

QString cifedit::addressesWithoutCountry()
{
    if (countryNames.isEmpty())
        getCountries();
    QStringList affiliations;
    QStringList notes;
    paperAuthors = getAuthorsVexa(&affiliations, &notes, 0, QString());
    QString unknown;
    for (const Cifauthor &author : qAsConst(paperAuthors)) {
        for (const Cifaddress &address : author.addressRecords) {
            if (address.countryCode.isEmpty())
                unknown += author.addressText.trimmed() + QStringLiteral("\n\n");
        }
    }
    return unknown;
}

void cifedit::checkCountry()
{
    const QString unknown = addressesWithoutCountry();
    if (!unknown.isEmpty())
        prompter::instance()->warning(this, QStringLiteral("Kestrow"),
                                      tr("Unable to identify country in:\n\n") + unknown);
}
