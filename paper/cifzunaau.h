#ifndef KESTROW_PAPER_CIFZUNAAU_H
#define KESTROW_PAPER_CIFZUNAAU_H

#include "paper/cifaddress.h"
#include "paper/cifauthor.h"
#include "paper/cifzunaexptl.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class CifLoop;
class QWidget;

// The layer that builds the author list, affiliations and funders.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
//
// The readers work on two structured loops, the author loop
// ("_vexa_publ_author.") and the address loop ("_vexa_publ_author_address.");
// when the CIF lacks them they are made in memory from the core author items
// or from the mmCIF author names, and nothing is written into the CIF. The
// writers turn the records into the author block as preview HTML, article
// markup and XML. Nothing here reports an error by value: a paper without
// authors gives empty lists and texts, and problems go to the log.
class cifZunaAu : public cifZunaExptl
{
public:
    explicit cifZunaAu(QWidget *parent);
    ~cifZunaAu() override;

    // --- Structured readers (cifzunaauvexa.cpp) ---

    // One record per row of the author loop. *affiliationsOut receives the
    // distinct non-empty affiliation lines and *notesOut the distinct notes,
    // both in order of first appearance; with no authors at all both stay
    // as they were. mode is not read. A non-empty cifPath looks up the
    // missing e-mail addresses in the submission information beside the CIF.
    QList<Cifauthor> getAuthorsVexa(QStringList *affiliationsOut, QStringList *notesOut, int mode,
                                    const QString &cifPath);
    // The same without the e-mail look-up; *affiliationRecordsOut (may be
    // null) receives the address record of each distinct affiliation line.
    QList<Cifauthor> getAuthorsWord(QStringList *affiliationsOut, QStringList *notesOut, int mode,
                                    QList<Cifaddress> *affiliationRecordsOut);

    // --- The core author loop as a list (cifzunaaulist.cpp) ---

    // The loop of "_publ_author_name" (or "_publ_author.name") in list form;
    // *looped false, a warning logged and a one-row list of the name,
    // address and footnote when the names are not looped.
    QStringList getAuthorList(bool *looped);

    // --- Structured loops made in memory (cifzunaaucoreloops.cpp, cifzunaaummloops.cpp) ---

    // From the core author and contact-author items; false, loops untouched,
    // when "_publ_author_name" is missing or null.
    bool createVexaAuLoopsFromCoreData(CifLoop *authorLoop, CifLoop *addressLoop);
    // From "_audit_author.name" of the first data block; false, loops
    // untouched, when it is missing or null or no CIF is open.
    bool createVexaAuLoopsFromMMData(CifLoop *authorLoop, CifLoop *addressLoop);

    // --- Country map (cifzunaaucountries.cpp) ---

    // Refills countryNames and countryCodes from "py/country.map" under the
    // program folder; logs and leaves both empty when it cannot be read.
    void getCountries();

    // --- Submission information (cifzunaauemail.cpp) ---

    // The e-mail address of the only author of that surname in
    // "source/.submission_info" beside the CIF; "" when there is none, more
    // than one, or no file. forename is not compared.
    QString findEmail(const QString &surname, const QString &forename, const QString &cifPath);

    // --- Funders as article markup (cifzunaaufunders.cpp) ---

    // The "<fundref>" block of the funding HTML (fundingHtml, else
    // "source/.submission_info_funders" beside the CIF); *statementOut gets
    // the one-sentence statement. Both empty without funding text.
    QString getFundersSgml(const QString &cifPath, QString *statementOut);

    // --- Author lists (cifzunaauhtml.cpp, cifzunaausgml.cpp, cifzunaauxml.cpp) ---

    // The preview author block: author line, affiliations, correspondence
    // e-mail and notes. Modes: 1 no links, no heading; 10 no links, no
    // heading, no e-mail; 11 and above no links, no e-mail; others all.
    QString printAuthors(const QList<Cifauthor> &authors, const QStringList &affiliationTexts,
                         const QStringList &noteTexts, const int &mode);
    // The "<aug>" author group and "<shortaug>" of the article, with the
    // ORCID identifiers that the look-up service knows for the authors'
    // e-mail addresses. paperPath gives the co-editor code.
    QString printAuthorsSgml(const QList<Cifauthor> &authors, const QStringList &affiliationTexts,
                             const QStringList &noteTexts, const int &mode, const QString &paperPath);
    // The authors and their addresses as two XML lists.
    QString printAuthorsXml(const QList<Cifauthor> &authors, const QList<Cifaddress> &addressList, const int &mode);

    // --- Preprint author block (cifzunaaublock.cpp, cifzunaaunames.cpp) ---

    // Modes 3 and 4 read the core author loop in list form (names from the
    // name column, or from the forename, surname and suffix columns); every
    // other mode reads the structured loops. Refreshes paperAuthors; mode 2
    // always returns "".
    QString getAuthors(const QStringList &loopList, const int &mode);

    QList<Cifauthor> paperAuthors; // as last read for the preprint author block
    QStringList countryNames;      // country map names, in file order
    QStringList countryCodes;      // the code of each name
    // The paper's funding statement as HTML. While the paper is open it lives
    // here, out of the CIF text; saving writes it back as its item.
    QString fundingHtml;
    // How long the ORCID look-up may take; tests shorten it.
    int orcidTimeout = 30000;

private:
    // The structured reader behind getAuthorsVexa and getAuthorsWord.
    QList<Cifauthor> readAuthorLoops(QStringList *affiliationsOut, QStringList *notesOut, const QString &cifPath,
                                     QList<Cifaddress> *affiliationRecordsOut);
    // The country code of an address row whose code is null, or "" (logged).
    QString countryCodeOf(const QString &country, const QString &fullAddress);
    // Pieces of the author block shared by printAuthors and getAuthors.
    QString affiliationParagraph(const QStringList &texts);
    QString notesParagraph(const QStringList &notes);
    // The ORCID identifiers of the answer to one look-up request, by request id.
    QList<QPair<QString, QString>> lookUpOrcids(const QString &request);
    // Name forms and the search link of one record of the loop-list path.
    void authorNameForms(Cifauthor *author, int mode);
    void authorSearchLink(Cifauthor *author);
};

#endif
