#ifndef KESTROW_MARKUP_CIFSGML_H
#define KESTROW_MARKUP_CIFSGML_H

#include "preprint/cifpreprintsc.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
struct Cifblock;
struct CifDataItem;

// The layer that writes the paper as an SGML article and its supporting-files
// page; the top of the chain under the main window.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
//
// The head, body and back-matter builders share one parameter list: journal
// code ("c", "e", "x", "b"; exact), CIF path, co-editor code in lower case
// (the paper code that names the paper's files), the notes text (HTML
// paragraphs; "<!-- FATAL -->" in one stops the build) and an options text.
class cifSgml : public cifPreprintsC
{
public:
    explicit cifSgml(QWidget *parent);
    ~cifSgml() override;

    // The article's entity names as decimal references, for a page that
    // shows a piece of article text (a few names become plain letters).
    static QString sgmlToUnicode(const QString &text);

    // --- head, journal information and front matter (cifsgmlhead.cpp,
    // cifsgmlfront.cpp) ---
    // Document type, root start tag, journal information, access-type
    // instruction and the whole front matter; *messages is replaced by the
    // notes for the proof. Resets schemeCount, sets fundersSgml and
    // fundingStatement; may rewrite _journal_paper_category in the CIF.
    QString getSgmlHead(const QString &journal, const QString &cifPath, const QString &coeditorCode,
                        QString *messages, const QString &options);

    // --- access type (cifsgmlcopyright.cpp) ---
    // 0 open access, 1 copyright transferred, 2 no agreement (journal "c"),
    // 3 no agreement (other journals), from the agreement files beside the
    // CIF; 0 at once, reading nothing, while inHouseMode is off. *messages
    // is replaced when there is a note.
    int checkCopyright(const QString &journal, const QString &cifPath, QString *messages);

    // --- back matter (cifsgmlfoot.cpp) ---
    // Acknowledgements and references in "<bm>", then the root end tag;
    // *messages becomes the notes on suspect reference formatting.
    QString getSgmlFoot(const QString &journal, const QString &cifPath, const QString &coeditorCode,
                        QString *messages, const QString &options);

    // --- figures and schemes (cifsgmlfigs.cpp) ---
    // Figure elements (journal "e": data-file entries) from the captions and
    // the files prefix + "figN.tif" of folder; for journal "e" a problem
    // note with "<!-- FATAL -->" in place of the markup.
    QString getSgmlFigs(const QString &journal, const QString &prefix, const QString &folder,
                        const QString &options);
    // Scheme elements from the files prefix + "schemeN[a-z].tif" of folder;
    // sets schemeCount to the number placed.
    QString getSgmlSchemes(const QString &journal, const QString &prefix, const QString &folder,
                           const QString &spare);

    // --- CIF values as article text (cifsgmlvalue.cpp) ---
    // The item as article text; "&nbsp;" when it is missing, null or the
    // placeholder "(type here to add)". *item receives the record read.
    QString getCifDataSgml(CifDataItem *item, const QString &block, const QString &dataName,
                           const QString &altName1, const QString &altName2, const QString &options,
                           bool keepParagraphs, bool sgmlTagNames);
    // One value as article text; "?" for an empty value. Options:
    // "fullformat", "progformat", "noesdsp" or anything else. *ok is cleared
    // when unpaired markers or tags had to be removed.
    QString cifToSgmlStr(const QString &value, const QString &options, bool *ok, bool keepParagraphs,
                         bool sgmlTagNames);
    // The article map rows (read from mapFiles on the first call that finds
    // none) applied in order, then the tags tidied.
    QString formatGeneralSgml(const QString &text, const QStringList &mapFiles);
    // Appends the rows of one map file to sgmlFindList and sgmlReplaceList.
    void getSgmlRegExps(const QString &path);
    // Scheme references after compound labels "(I)" of the structure blocks
    // when the article has schemes; every scheme reference removed when not.
    QString xsgmltextformat(QList<Cifblock> *blocks, const QString &text);

    // --- whole-article clean-up (cifsgmlformat.cpp) ---
    // The article's last form before it is written, in ASCII (see
    // articleEntities::asciiMarkup).
    QString globalSgmlFormat(QString article);

    // --- article comparison (cifsgmlcompare.cpp) ---
    // "SAME", "ERROR: unable to open " + path, or the report of differences.
    QString sgmlFileCompare(const QString &firstPath, const QString &secondPath);
    // True when the element (group 1 of pattern) agrees in both texts;
    // lines of differences are appended to *report.
    bool sgmlElCompare(const QString &first, const QString &second, const QString &pattern, QString *report,
                       const int &printElements, const int &everyOccurrence, const int &firstOffset,
                       const int &secondOffset);
    bool sgmlElCompareWithinEl(const QString &first, const QString &second, const QString &enclosing,
                               const QString &inner, QString *report, const int &printElements);

    // --- geometry tables (cifsgmlgeom.cpp) ---
    // The geometry table and the hydrogen-bond table of one block (either
    // may be empty), classic layout and new layout. The counters are the
    // article's last table and footnote numbers, advanced by what is written.
    QStringList getGeomSgml(Cifblock *block, int *tableNo, int *footnoteNo);
    QStringList getGeomSgmlNew(Cifblock *block, int *tableNo, int *footnoteNo);

    // --- extra tables (cifsgmlextra.cpp) ---
    // The extra table of one letter of a block, or "".
    QString getExtraTableSgml(const QString &block, const QString &letter, int *tableNo, int *footnoteNo,
                              const QString &spare);
    // Every extra table of a block in letter order, cells tidied.
    QString getExtraTablesSgml(const QString &block, int *tableNo, int *footnoteNo, const QString &options);

    // --- members of the article build ---
    int schemeCount = 0;          // schemes placed by the last scheme build
    QStringList sgmlFindList;     // article map rows: patterns ...
    QStringList sgmlReplaceList;  // ... and their templates (%1 to %9)
    bool sgmlOldE = false;        // set while the previous-version command builds
    QString fundersSgml;          // funder markup of the paper
    QString fundingStatement;     // funding statement the head added; empty when none

    // Set by a run that promises no dialogs (regenerate and compare): the
    // builders then log their warnings instead of showing a box.
    bool sgmlNoDialogs = false;

    // How long each poll of the deposition-number script waits (ms); tests
    // shorten it.
    int depnoPollWait = 1000;
    // The day the article is built (publication date, journal year); null
    // means today.
    QDate articleDate;

    // --- the article build (cifsgmlbuild.cpp) ---
    // Builds the article of the open CIF, asks where to save it, writes it
    // and runs the parse check on it: "OK" when the article was written and
    // passed the check, "" when the build stopped, was cancelled or failed
    // (the user is told why). Journal "B" writes the comparison table across
    // the blocks alone ("OK" once written).
    QString getZunaSgml(const QString &journal, const QString &cifPath);
    // Rebuilds the article without dialogs into "{code}.n.sgml" beside the
    // CIF and compares it with "{code}.o.sgml": "SAME", the comparison
    // report, "ERROR: unable to save ..." when the rebuilt article cannot
    // be written (nothing is compared then), or "" without a co-editor code.
    QString getZunaSgmlBatch(const QString &journal, const QString &cifPath);
    // How long each poll of the parse check waits (ms); tests shorten it.
    int parsePollWait = 1000;

    // --- article body (cifsgmlbody.cpp) ---
    // "<bdy>" ... "</bdy>": the text sections laid out by journal code ("e",
    // "c", "x", "ce"; any other as "c"), the experimental section and its
    // tables, programs, figures, schemes and the supporting-files footnote.
    QString getSgmlBody(const QString &journal, const QString &cifPath, const QString &coeditorCode,
                        QString *messages, const QString &options);

    // --- experimental part of the article body (cifsgmlexptl*.cpp) ---
    // For every structure block its crystal data, data collection and
    // refinement as lists, with the geometry and extra tables: in the order
    // the CIF's table-order loop records, else by journal code ("ce" and "x"
    // the comparison layout, any other the classic one). Writes a block
    // identifier into the CIF for every block that has none. The three texts
    // and the pointer are handed through and not read.
    QString getSgmlExptl(const QString &journal, const QString &cifPath, const QString &coeditorCode,
                         QString *out, const QString &options);
    // The comparison layout: the tables placed and renumbered in the order of
    // tableOrder (rows of block name and reference item); the block lists
    // left out when the comparison table across the blocks is placed.
    QString getSgmlExptlNew(const QList<QStringList> &tableOrder, const QString &journal, const QString &cifPath,
                            const QString &coeditorCode, QString *out, const QString &options);
    // The label of a block in captions and compound titles, as article text:
    // the name in parentheses when it is a roman or small arabic compound
    // number, else the name escaped.
    static QString compoundLabel(const QString &blockName);

    // --- supporting-files page (cifsgmlsup*.cpp) ---
    // The page of the paper's supporting files named by the article's
    // datafile elements, as HTML paragraphs; folder holds those files; form
    // 0 is the publication page with links, 1 the proof page. Prints the
    // path of each supporting CIF it looks at on standard output.
    QString getDatafilesAsHTML(const QString &article, const QString &folder, const int &form);
    // The article of the paper whose supporting CIF is cifPath: the file
    // named by the paper's full code (the CIF's name less "sup" and its
    // number) and ".sgml" in the CIF's folder; the name of the first six
    // characters only when the first does not exist.
    static QString supArticlePath(const QString &cifPath);
    // The publication form of the page for the paper of cifPath, as the
    // "-htmSup" job makes it; "" without an article.
    QString supPageForCif(const QString &cifPath);

    // A warning box titled "Kestrow" with one OK button, or a log line
    // while sgmlNoDialogs is set.
    void sgmlWarning(const QString &text);

private:
    // Logs that the conversion of the item's value removed unpaired tags.
    void logMismatchedTags(const QString &dataName);
    // The whole front matter "<fm>" ... "</fm>" (cifsgmlfront.cpp); notes
    // are appended to *notes.
    QString sgmlFrontMatter(const QString &journal, const QString &cifPath, const QString &code,
                            const QString &folder, const QString &layout, const QString &editedBy, QString *notes);
    QString sgmlShortTitle();
    QString sgmlDates(QString *notes);
    QString sgmlDataFiles(const QString &journal, const QString &code, const QString &folder, QString *notes);
    QStringList sgmlDepositionNumbers(const QString &code, QString *notes);
    QString sgmlKeywords();
    QString sgmlAbstract(const QString &journal, const QString &code, const QString &folder);
    // The two geometry layouts share their preparation and hydrogen-bond table.
    QStringList geomSgml(Cifblock *block, int *tableNo, int *footnoteNo, bool newLayout);

    // --- the article build and the body (cifsgmlbuild.cpp, cifsgmlbody.cpp) ---
    // Atom sites of the structure blocks read into their records; the
    // co-editor code in lower case, "" when the CIF has none.
    QString sgmlPrepare();
    // The parse check of a written article; true when it found nothing.
    bool sgmlParseCheck(const QString &fileName);
    // A text item of any block as article text with paragraphs, or "&nbsp;".
    QString sgmlBodyText(const QString &dataName);
    QString sgmlBodyX();
    QString sgmlBodyCE();

    // --- the three lists of a structure block (cifsgmlexptllists.cpp) ---
    // Appends the block's crystal-data, data-collection and refinement
    // sub-sections to *text; the lists take the numbers after *listCounter,
    // which is left at the refinement list's number. The refinement
    // sub-section and its paragraph are left open.
    void sgmlExptlLists(int index, int compound, bool numbering, int *listCounter, QString *text);
    void sgmlCrystalList(int index, const QString &head, int number, QString *text);
    void sgmlCollectionList(int index, const QString &head, int number, QString *text);
    void sgmlRefinementList(int index, const QString &head, int number, QString *text);
    // The items of the rows of the part built last, with the midpoint mark.
    QString sgmlListItems(bool spaceGroupRule);
    QString sgmlSpaceGroupItem(const QString &html, bool *pairsOk);

    // --- the two layouts (cifsgmlexptlclassic.cpp, cifsgmlexptlcompare.cpp) ---
    QString sgmlExptlClassic();
    // The per-block section head; empty with numbering off.
    static QString sgmlCompoundHead(const Cifblock &block, int compound, bool numbering, int structures);
    int structureCount() const;
    QList<QStringList> sgmlDefaultTableOrder();
};

#endif
