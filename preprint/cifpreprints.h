#ifndef KESTROW_PREPRINT_CIFPREPRINTS_H
#define KESTROW_PREPRINT_CIFPREPRINTS_H

#include "convert/ciffromhtm.h"
#include "preprint/ciffigs.h"
#include "preprint/cifgraphic.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QWidget;
struct CifDataItem;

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

    // Marks the CIF as brought into journal form: a dated
    // "# Formatted by Vexa Kestrow system" line in _audit_update_record (a
    // new item after the data_ line of the publication block when there is
    // none). False, with nothing written, when the CIF holds the mark already.
    bool addAuditRecord();
    // The paper's funding statement: _kestrow_funding_html of the last block
    // that has one, else the funding the author layer keeps; "" for none.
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

    // --- supporting files (cifpreprintssupfiles.cpp) ---
    // The supporting files of folder named after stem (and a block name) as
    // HTML paragraphs under a heading; "" when none qualifies.
    QString getSupFileList(const QString &, const QString &, const QString &stem, const QString &folder);

    // --- RTF (cifpreprintsrtf.cpp) ---
    // The RTF document of preprint HTML; "equalcols" gives equal table
    // columns, anything else a wide first column.
    static QString htmToRtf(const QString &html, const QString &option);

    // --- TeX equation images (cifpreprintstex.cpp) ---
    // Renders the CIF's TeX objects and the equation service's images of
    // page into PNG files in folder and points the page at them.
    QString texEquationImages(const QString &page, const QString &folder);
    // How many polls of about a second each TeX run may take.
    int texPolls = 10;

    QStringList contentsList;     // the HTML lines of the page's contents list
    QString stylesheetAddress;    // of the page being built

private:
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
