#ifndef KESTROW_PREPRINT_CIFPREPRINTS_H
#define KESTROW_PREPRINT_CIFPREPRINTS_H

#include "preprint/ciffigs.h"
#include "convert/ciffromhtm.h"

class QWidget;

// The layer that builds the static HTML preprint, its structure tables, the
// macromolecular preprint and the mmCIF entry forms. Its second base, the
// HTML-to-CIF converter, gives every method of the main window the
// conversion back to CIF text.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifPreprints : public cifFigs, public cifFromHtm
{
public:
    explicit cifPreprints(QWidget *parent);
    ~cifPreprints() override;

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
};

#endif
