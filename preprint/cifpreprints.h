#ifndef KESTROW_PREPRINT_CIFPREPRINTS_H
#define KESTROW_PREPRINT_CIFPREPRINTS_H

#include "convert/ciffromhtm.h"
#include "preprint/ciffigs.h"
#include "net/cifgraphic.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class CifLoop;
class QWidget;
struct CifDataItem;
struct Cifauthor;

// The layer that builds the static HTML preprint of a paper (page head, main
// text, figures, structure tables, acknowledgements, funding, references,
// contents list and TeX equation images), the supporting-file list and the
// RTF form of preprint HTML. Its second base, the HTML-to-CIF converter,
// gives every method of the main window the conversion back to CIF text.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifPreprints : public cifFigs, public cifFromHtm
{
public:
    explicit cifPreprints(QWidget *parent);
    ~cifPreprints() override;

    // --- the page (cifpreprints.cpp) ---
    // The whole page for the journal mode ("C-": the short production form;
    // anything else the full form) and the output file name (its folder
    // takes the TeX images, its name less four characters is the stem);
    // stylesheet, when not empty, is the page's stylesheet address. The
    // page is built from a copy of the CIF: the journal form, audit record
    // and reference list it writes reach that copy, never the CIF pane.
    QString getZunaCPreprintHtml(const QString &mode, const QString &outputName, const QString &stylesheet);
    // The page head and the fixed top of the body.
    QString getPreprintHtmlHeader(const QString &mode, const QString &stem);
    // The stylesheet link of the page head.
    QString getPreprintHtmlCss(const QString &mode);

    // --- the journal of the paper (cifpreprintsjournal.cpp) ---
    // The style of the journal the CIF names: the one it asks for, else
    // the one that published it. "EE" for section E, "EX" for the data
    // journal, "CE" for section C, "CB" for section B; "" for any other.
    QString namedJournalStyle();
    // The style the CIF records of its last build
    // (_kestrow_info_cif.paper_type), trimmed; "" when there is none.
    QString recordedPaperType();
    // The section of the journal family the paper is for, "C" or "E", as
    // the named journal, else the recorded style, says; a paper built in
    // mode C that records "?" is for section C. "" for another journal or
    // none.
    QString paperSection();

    // Marks the CIF as brought into journal form: a dated
    // "# Formatted by Vexa Kestrow system" line in _audit_update_record (a
    // new item after the data_ line of the publication block when there is
    // none). False, with nothing written, when the CIF holds the mark already.
    bool addAuditRecord();
    // The paper's funding statement: _kestrow_funding_html of the last block
    // that has one, else the funding the author layer keeps; "" for none.
    // Only the markup of running text stays markup in it
    // (safeHtml::withTextMarkupOnly).
    QString paperFunding();

    // --- paper items (cifpreprintsitems.cpp) ---
    // One item's value as preprint HTML ("&#160;" when it has nothing to
    // show); with "fullformat" in journal style and written back through
    // formatCifItem. *item receives the record found.
    QString getCifDataHtml(CifDataItem *item, const QString &block, const QString &dataName,
                           const QString &altName1, const QString &altName2, const QString &format);
    // Writes the HTML of one item back into the CIF as its value (or removes
    // a blank synopsis, acknowledgement or title footnote).
    void formatCifItem(const QString &block, const QString &dataName, const QString &html);

    // --- the one-page HTML paper (cifpreprintsplainpage.cpp, cifpreprintsplainpagebody.cpp) ---
    // The whole paper as one plain HTML page with an inline style sheet.
    // mode "C+" adds the validation replies and each block's heading and
    // special details, "E" the related literature in place of the comment,
    // preparation, refinement details and figures; options "fullformat"
    // writes bonds and the marked references. The block list is as on entry
    // afterwards.
    QString getZunaCPreprintAsString(const QString &mode, const QString &options);

    // --- main text (cifpreprintsmain.cpp) ---
    QString getPreprintHtmlMain(const QString &mode, const QString &format, const QString &stem);

    // --- figures and schemes (cifpreprintsfigs.cpp) ---
    QString getPreprintHtmlFigs(const QString &mode, const QString &format, const QString &stem,
                                const QString &folder);

    // --- structure section (cifpreprintsstructures.cpp, cifpreprintsgeom.cpp) ---
    QString getPreprintHtmlStructures(const QString &mode, const QString &format, const QString &stem);

    // --- clean-up (cifpreprintstidy.cpp) ---
    // Preview HTML in the fixed form of the exported page; depends only on
    // its argument.
    static QString tidyHtml(const QString &html);
    // What a supporting file of the lower-case extension (or type) holds,
    // as "Text file"; "" for a key the table does not know.
    static QString supportingFileKind(const QString &key);

    // --- supporting files (cifpreprintssupfiles.cpp) ---
    // The supporting files of folder named after stem (and a block name) as
    // HTML paragraphs under a heading; "" when none qualifies.
    QString getSupFileList(const QString &, const QString &, const QString &stem, const QString &folder);

    // --- RTF (cifpreprintsrtf.cpp) ---
    // The RTF document of preprint HTML; "equalcols" gives equal table
    // columns, anything else a wide first column. A figure or equation
    // whose address the caller built inside one of linkFolders is a linked
    // picture (htmlToRtf::convert).
    static QString htmToRtf(const QString &html, const QString &option,
                            const QStringList &linkFolders = QStringList());

    // --- TeX equation images (cifpreprintstex.cpp) ---
    // Renders the CIF's TeX objects and the equation service's images of
    // page into PNG files in folder and points the page at them. Each
    // equation it makes no image of goes into unmadeEquations, each image
    // it made but could not write into unwrittenFiles.
    QString texEquationImages(const QString &page, const QString &folder);
    // How many polls of about a second each TeX run may take, and the time
    // all of them may take together (milliseconds; the setting's); tests
    // shorten both.
    int texPolls = 10;
    int texBudget;

    // --- the macromolecular paper (cifpreprintsmmtables.cpp,
    //     cifpreprintsmmtemplate.cpp, cifpreprintsmmfigs.cpp) ---
    // Tables merged into one on a common column grid: the first column the
    // labels, the cells of a narrower table spread with column spans.
    QString htmTablesToSingleHtmlTable(QStringList tables);
    // The four fixed-layout tables (source, crystallization, data collection
    // and processing, refinement), cleaned for editing; options ("xtlize" or
    // "") change none of them.
    QStringList getMMCifPreprintTablesS(const QStringList &options);
    // A paper template of the folder "py" filled from the open mmCIF: request
    // "5" to "8" the word-processor documents, anything else the plain page;
    // "" when the template cannot be read or the CIF has no data block.
    QString getMMCifPreprintTemplate(const QStringList &request);
    // The figures section: one division per figure 1, 2, ... with its
    // contents entry and problem paragraphs; in the submission run also the
    // article markup and the copies under production names.
    QString getMMCifPreprintFigs(const QStringList &options);
    // The footnotes that the marker comments of a statistics table call for,
    // each marker replaced by its note mark ("#", "&#8224;", ...).
    static QString mmTableFootnotes(QString *table);

    // --- the macromolecular paper (cifpreprintsmm*.cpp) ---
    // The paper of the open mmCIF as one HTML fragment: head, body, foot,
    // Tables 1 to 3 and figures, its contents list filled in and its TeX
    // objects turned into images. options: empty (no journal style), a
    // first entry "4" to "8" (the word-processor template), "3" (the tables
    // alone) or another digit-led list handed to the part builders.
    QString getMMCifPreprint(const QStringList &options);
    // The parts of that page; the first option is the formatting option
    // ("fullformat" when the list is empty). Each appends its entries to
    // contentsList and, with sgmlOutput, leaves its article markup.
    QString getMMCifPreprintHead(const QStringList &options);
    QString getMMCifPreprintBody(const QStringList &options);
    QString getMMCifPreprintFoot(const QStringList &options);
    // Tables 1 to 3 ("xtlize": the crystallization paper, Tables 1 and 2).
    QString getMMCifPreprintTables(const QStringList &options);
    // The same fragments as one article-markup table group on a common
    // column grid, narrower rows spread over it with spans.
    static QString htmTablesToSgml(QStringList fragments);
    // One section table of an mmCIF by its builder's name ("getMMcellData",
    // ...), as preview HTML of the first block; "" for an unknown name.
    QString mmSectionTable(const QString &builder);

    // --- mmCIF entry forms (cifpreprintsmmform*.cpp) ---
    // The entry-form page: the template with its hidden inputs (one
    // serialised loop per form category) and the CIF in its text area; the
    // CIF is marked as formatted once. "" when the template cannot be read.
    QString getHtmMMCifForms(const QString &templatePath, int form);
    // The forty form loops, each category rewritten as one marked loop in
    // the first block; alreadyFormatted 0 sets free text in sentence case.
    QList<CifLoop> getHtmFormLoopData(int alreadyFormatted);
    // The entry form of one category from the first loaded dictionary,
    // with the help page of each data name under appDir + "helpfiles/".
    QString createHtmlFormDataForCat(const QString &category, const QStringList &firstNames, const QString &suffix1,
                                     const QString &suffix2);
    // The form of "_refine_b_iso." written to standard output.
    void createHtmlFormData();

    // Shared by the parts of the macromolecular paper and its submission.
    QString sgmlHead, sgmlBody, sgmlTables, sgmlBack; // article markup of the parts
    QString articleDetails, authorDetails;             // submission records (Perl)
    QString authorReport;                              // notes on the contact author
    QString journalCode;                               // of the submission
    QString userTitle, userForename, userInitials, userSurname, userDynasty, userEmail;

    QStringList contentsList;     // the HTML lines of the page's contents list
    QString problemReport;        // HTML paragraphs on problems met while building
    bool sgmlOutput = false;      // set in the submission run: write article markup
    QString sgmlFigures;          // article markup of the figures
    QString submissionFolder;     // copies of the figure files go here (ends in "/"), or ""
    // Raised while a preprint or table is built: the CIF pane's cursor
    // handlers, the preprint updates and the pop-up menus wait for it.
    bool preprintBusy = false;
    QString stylesheetAddress;    // of the page being built

private:
    // The submitting user's contact author among the authors (positions;
    // [-1]: none), with the notes and problems it reports.
    QList<int> chooseContactAuthor(QList<Cifauthor> *authors, QStringList *courtesyTitles);
    void writeAuthorRecords(const QList<Cifauthor> &authors, const QStringList &courtesyTitles,
                            const QList<int> &chosen);
    // The paper's TeX objects in page (and in sgmlBody) as equation images
    // (and formulas).
    QString mmEquationObjects(QString page);
    // The form's author and address loops filled from the core or audit
    // author names when the form holds no surname.
    void fillFormAuthors(CifLoop *authorLoop, CifLoop *addressLoop);
    // The macromolecular template's authors (loops for the page's scripts
    // and the author block) and its four tables with their notes; *molProbity
    // is set when the refinement table reports a Ramachandran analysis.
    QString fillMMCifTemplateAuthors(QString page, bool word);
    QString fillMMCifTemplateTables(QString page, bool word, bool crystallization, bool *molProbity);
    // The figure or figure-link loop of the first block (its key name first),
    // a loop of one row when the items are not looped.
    CifLoop mmFigureLoop(const QStringList &names);
    // Copies an author's figure file into the submission folder under its
    // production name; false when the file is missing, lies outside the
    // author's folder or could not be copied.
    bool copyFigureFile(const QString &authorFolder, const QString &reference, const QString &productionName);

    QString plainPageHead() const;
    QString plainPageValidationReplies(const QString &options);
    // The authors' names, then their addresses, as paragraphs joined by
    // "</p><p>" without the outer tags; "?" without authors.
    QString plainPageAuthors();
    // A section text converted (bonds first for "fullformat"); mismatched
    // tags are logged under the section's name.
    QString plainPageSection(const QString &text, const QString &options, const QString &warning);
    // A paper item of any block, its value (or HTML form) converted, a
    // missing one as "&nbsp;".
    QString plainPageItem(const QString &dataName, bool useHtml, const QString &options, const QString &sectionName);
    // "NOT FOUND", "?", "." or blank.
    static bool plainPageMissing(const QString &value);
    // One image paragraph, sized when its format gives both sizes.
    static QString plainPageImage(const CifHtmImageFrame &image);
    // A block item in a paragraph, "" (with message logged when absent or null).
    QString plainPageBlockItem(const QString &block, const QString &dataName, const QString &message,
                               const QString &options);
    QString plainPageStructureBlock(Cifblock *block, const QString &style, const QString &options);
    QString plainPageBody(const QString &mode, const QString &options);
    // Each "<!-- tnum -->" in turn becomes the label of table 1, 2, ...
    static QString numberPlainPageTables(const QString &page);

    // The structure section's working state of one call.
    struct StructureState {
        QString mode;
        QString format;
        QList<QPair<QString, QString>> order; // (block name, item name)
        QHash<QString, QString> store;
        QStringList extraKeys;
        bool publicationTable = false;
        bool defaultOrder = false;
        int structureCount = 0;
    };
    QString buildZunaCPreprintHtml(const QString &mode, const QString &outputName);
    QString referencesSection(const QString &mode, const QString &format);
    void tableOrder(StructureState *state);
    QString exptlTables(StructureState *state, const Cifblock &block, const QString &number);
    QString specialDetails(const StructureState &state, const QString &block, const QString &number);
    QString geometryTables(StructureState *state, Cifblock *block, const QString &number);
    QString numberedGeometryTable(const StructureState &state, const QString &block, const QString &item);
    QString numberedExtraTable(StructureState *state, const QString &block, const QString &item);
    QString remainingExtraTables(StructureState *state);
};

#endif
