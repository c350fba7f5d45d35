#ifndef KESTROW_PREPRINT_CIFPREPRINTSC_H
#define KESTROW_PREPRINT_CIFPREPRINTSC_H

#include "preprint/cifpreprints.h"
#include "common/cifloop.h"
#include "preprint/preprintrun.h"
#include "preprint/templaterun.h"

#include <QHash>
#include <QMultiHash>
#include <QString>
#include <QStringList>

class QWidget;
class zCifBlock;
class zCifParser;

// The layer that fills the HTML paper templates and builds the interactive
// preprint page: the per-block tables with their script records, single
// items as page HTML, the CIF as script data, and the HTML helpers the page
// builders share (element search, tidy, hyphenation, geometry tagging).
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifPreprintsC : public cifPreprints
{
public:
    explicit cifPreprintsC(QWidget *parent);
    ~cifPreprintsC() override;

    // --- element search (cifpreprintscelements.cpp) ---
    // Every element of the tag whose class is className (empty: every
    // element of the tag), in text order; an inner element of the same class
    // comes after its parent. The mode holds "outer" for the elements with
    // their own tags and "delete" to cut them out of *html.
    QStringList getElementsByTagClass(QString *html, const QString &tag, const QString &className,
                                      const QString &mode);
    // The first complete element of the tag with the id, or "" (then *html
    // stays as it was); the same modes.
    QString getElementByTagId(QString *html, const QString &tag, const QString &id, const QString &mode);

    // --- last clean-up of every interactive page (cifpreprintsctidy.cpp) ---
    QString tidyHtmlC(const QString &html);

    // --- soft hyphens in long words (cifpreprintschyphen.cpp) ---
    // The word with "&#173;" at each break the patterns allow (exceptions
    // first); results are kept.
    QString hyphenateWord(const QString &word);
    // Every word of five or more letters after white space, hyphenated.
    QString hyphenateHtml(const QString &text);
    // Fills the empty tables from the two files; hyphenateWord loads the
    // program's own "py/hypattern.map" and "py/hyword.map" this way.
    void loadHyphenation(const QString &patternFile, const QString &wordFile);

    // --- geometry values and atom chains linked to table cells
    // (cifpreprintscgeomtag.cpp) ---
    QString tagGeometry(const QString &html);

    // --- one item as page HTML (cifpreprintscitem.cpp) ---
    // "&#160;" for an item with nothing to show; "fullformat" writes the
    // shown item back into the CIF in journal form.
    QString getCifDataHtmlC(CifDataItem *item, const QString &block, const QString &dataName,
                            const QString &altName1, const QString &altName2, const QString &format);

    // --- per-block tables (cifpreprintscblocks.cpp, cifpreprintscexptl.cpp,
    // cifpreprintscgeom.cpp) ---
    // The article and the supporting sections of every structure block;
    // contents entries are appended to the two lists. With scriptText the
    // tables become clickable and editable and the script element of the
    // block records is appended to it.
    QStringList getPreprintHtmlStructuresC(const QString &mode, const QString &format, const QString &stem,
                                           QString *articleContents, QString *supportingContents,
                                           QString *scriptText);

    // --- the CIF and its dictionary as script data (cifpreprintscscript.cpp) ---
    QString cifToJavascriptCif(zCifParser *parser);
    QString cifBlockToJavascript(zCifBlock &block);
    static QString escapeJavascript(const QString &text);

    // --- powder profiles (cifpreprintscpowder.cpp) ---
    // Each value becomes its number without s.u. ("null" for no number);
    // the s.u.s come back, or an empty list when no value is a number.
    static QStringList parseOutSus(QStringList *values);
    static QString getCifDataValue(zCifBlock *block, const QStringList &names);
    static bool hasPlottablePowderData(zCifBlock *block);

    // --- the interactive page: its run, head and text blocks
    // (cifpreprintscpage.cpp, cifpreprintsctext.cpp) ---
    // Decodes the mode and output name, switches the conversion to page
    // output and fixes the format option; finishPreprintRun undoes it.
    PreprintRun startPreprintRun(const QString &mode, const QString &outputFile, const QString &stylesheet);
    void finishPreprintRun(const PreprintRun &run);
    QString preprintPageHead(const PreprintRun &run);
    // The XHTML 1.0 Transitional declaration and the html start tag.
    static QString xhtmlDocumentType();
    // Build steps 1 to 6: title, authors, abstract, body and classic sections.
    void buildPreprintTextBlocks(PreprintRun *run);

    // --- the whole interactive page (cifpreprintscbuild.cpp) ---
    // Mode ("gui" + journal mode, "vexa", "C-"), the output file the pages
    // are meant for, a stylesheet address (blank: the inline style of the
    // mode) and, when given, a text that receives the blocks' script data.
    // Returns the interactive page, the article print page and the
    // supporting-information print page, in this order.
    QStringList getPreprintHtmlC(const QString &mode, const QString &outputFile, const QString &stylesheet,
                                 QString *extra);

    // --- a paper template filled from the CIF (cifpreprintsctemplate*.cpp) ---
    // The template is a plain file name in the program's "py" folder
    // ("kestrowtemplate.html", "vexadatatemplate.html",
    // "zciftemplate_word.html"); outputFile names the page the result is
    // meant for (its name less four characters is the figure stem). Returns
    // the filled page, or "" (with a logged message) when the template is
    // not there; *scriptData, when given, receives the blocks' script data.
    // The markers "<!-- jsoncif -->", "<!-- jscif -->" and "<!-- cif -->"
    // are left for the caller.
    QString getPreprintHtmlTemplate(const QString &unused, const QString &outputFile, const QString &templateName,
                                    QString *scriptData);
    // The template's file in the template folder for a plain file name;
    // "" for any other name.
    QString preprintTemplateFile(const QString &templateName) const;

    // The figures table of a production build from the files beside the
    // output: thumbnails of "<base>fig<N>" pages and images with the CIF's
    // captions, after the links of the "<base>scheme<N>" images.
    QString getPreprintHtmlFigsC(const QString &mode, const QString &format, const QString &baseName,
                                 const QString &folder);
    // The borders of the print pages' tables, written into their start tags.
    static void printTableBorders(QString *text);

    // Set while the preview shows the short-article mode "E": the page then
    // never places the comparison table from the paper's table list.
    bool sectionEPreview = false;
    // Set while a comparison table is built for a whole paper.
    bool compareTableBuild = false;

    QMultiHash<QString, QString> geomValueAnchors; // printed value -> cell anchors
    QMultiHash<QString, QString> atomChainAnchors; // "C1-C2" -> cell anchors
    QHash<QString, QString> hyphenPatterns;        // letters -> pattern as written
    QHash<QString, QString> hyphenatedWords;       // word -> word with soft hyphens
    int shortestPatternKey = 0;
    int longestPatternKey = 0;

    // Shared by the page, the templates and the article.
    // The loop of the first name (any block), or one row of the names'
    // single values ("" for a missing or null one).
    CifLoop loopOrOneRow(const QStringList &names, const QString &alternative);

private:
    // The working state of one getPreprintHtmlStructuresC call.
    struct BlockBuild {
        QString mode;
        QString format;
        QString *articleContents = nullptr;
        QString *supportingContents = nullptr;
        bool script = false;   // script form: clickable items, block records
        bool editable = false; // mode "JSx": editable extra tables
        int structureIndex = -1;
        QString article;       // the current block's sections
        QString supporting;
        QString articleText;   // every block so far: the two results
        QString supportingText;
        QString scriptText;    // the block records so far
    };
    void exptlTablesC(const Cifblock &block, int number, bool script, QString *supporting, QString *article);
    QString specialDetailsC(const Cifblock &block, int number, bool script, const QString &format);
    void geometryStepC(BlockBuild *build, Cifblock *block);
    QString extraTablesC(const QString &format, bool editable);
    void numberTablesAndLabelBlocks(BlockBuild *build);
    static QString scriptElement(const QString &records);
    void pageTitleBlocks(PreprintRun *run);
    void pageBodySections(PreprintRun *run);
    void pageClassicSections(PreprintRun *run);
    QString bodyFormatted(const QString &text, const QString &format);

    // Steps of the interactive page after the text blocks.
    void pageFigures(PreprintRun *run);
    void pageReferences(PreprintRun *run);
    void pageTables(PreprintRun *run, QString *extra);
    void pageSections(PreprintRun *run);
    void pageCompareTable(PreprintRun *run);
    void placeListedTables(PreprintRun *run);
    void assemblePages(PreprintRun *run, QStringList *pages);
    void finishPages(const PreprintRun &run, QStringList *pages);
    // Resource names of the equation images become files of the image
    // folder; with service the images address the equation service.
    void equationImages(QString *page, bool service);
    static bool variantWithTablesC(const QString &variant);

    QList<QStringList> bodyRows(bool *hasElement); // title, contents[, element] of each body row
    QString referenceParagraphs(const QString &format); // "<p>" + text + "</p>" per parsed reference
    QString readerModelReferences();                    // the same from the reader model, with their identifiers
    QString cleanReferences(QString text);              // "" for none; escaped and converted
    QList<QStringList> tableListFromCif(bool *listed, bool *exptlListed);
    QList<QStringList> defaultTableList();
    // Geometry tables by block name + " _geom" / " _geom_hbonds", extra
    // tables by their id with the block name.
    QHash<QString, QString> tableMap(QString *article, QString *supplementary);
    // The listed tables in list order (reference items put in lower case).
    // For the page (supplementary null) the comparison table stands in a
    // div of its own and extra tables get their number span; for a template
    // they are taken as they are and extra tables leave *supplementary.
    // *placed receives the tables found, *comparePlaced (may be null) is
    // set when the comparison table is listed.
    QStringList listedTables(QList<QStringList> *list, const QHash<QString, QString> &map, QString *supplementary,
                             QStringList *placed, bool *comparePlaced);
    static QString numberTable(QString entry, int number);
    static QString numberTablesFrom(QString text, int number);
    static QString bodyNumber(const QString &element, int numbers[3]);

    // Steps of a template filling, each at its markers.
    void templateTitle(TemplateRun *run);
    void templateAuthors(TemplateRun *run);
    void templateTables(TemplateRun *run);
    void templateTexts(TemplateRun *run);
    void templateBody(TemplateRun *run);
    void templateClosingSections(TemplateRun *run);
    void templateFigures(TemplateRun *run);
    void templateReferences(TemplateRun *run);
    void templateFinish(TemplateRun *run);
    // Whether the body section at index shows anything in print: its own
    // text or that of a section within it.
    static bool sectionShows(const PreprintRun &run, int index);
    // Numbered (print, page and contents texts of the run) or, for the
    // other modes, unnumbered and titled sections only. The last section
    // numbers go to *sectionNumber (every section, as the page numbers
    // them) and *printSectionNumber (those the print shows).
    void bodySectionTexts(const PreprintRun &run, bool numbered, QString *print, QString *page, QString *contents,
                          int *sectionNumber, int *printSectionNumber);
};

#endif
