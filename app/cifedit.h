#ifndef KESTROW_APP_CIFEDIT_H
#define KESTROW_APP_CIFEDIT_H

#include "app/checkcopylines.h"
#include "preprint/cifextratable.h"
#include "common/filewrite.h"
#include "convert/pageguard.h"
#include "net/cifgraphic.h"
#include "markup/cifsgml.h"
#include "dialogs/logform.h"
#include "reader/zcifcacheditem.h"
#include "reader/zcifreport.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocumentFragment>

class HttpInfo;
class QAction;
class QActionGroup;
class QCheckBox;
class QClipboard;
class QComboBox;
class QDialog;
class QKeyEvent;
class QLabel;
class QMenu;
class QSpinBox;
class QSplashScreen;
class QSplitter;
class QTextBlock;
class dataNameFinder;
class geometrySlices;
class geometryRows;
class tableRows;
class trovHtmX;
class QTextCursor;
class QTextEdit;
class QTextFrame;
class QTextTable;
class QTimer;
class QToolBar;
class QToolButton;
class chThread;
class cif;
namespace batchRecords
{
struct production;
}
class chThreadm;
class cifSyntaxHighlighter;
class cifTextEdit;
class hcThread;
class CifTexEditor;
class htmTextEdit;
class procThread;
class QProgressDialog;
class QTextFrameFormat;
struct preprintBuild;
struct cifUpdate;
class refForm;
class setupForm;
class spellThread;
class symForm;
class webDialog;

// The main window: the CIF pane beside the preprint pane, the log window, the
// commands, and the document handling of the open CIF. It is the top of the
// chain of layers, whose state it owns for its whole life.
//
// Its methods are spread over files by topic: start-up (cifedit.cpp), panes,
// actions, menus, status line, settings, events, loading, saving, blocks, the
// syntax checker, and the seams where the subsystems still to come take over
// (cifeditseams*.cpp).
class cifedit : public QMainWindow, public cifSgml
{
    Q_OBJECT

public:
    // The interactive window. A non-empty cifPath is opened once the window
    // is built.
    cifedit(const QString &programPath, const QString &cifPath);
    // The batch forms: the whole job runs inside the constructor.
    cifedit(const QString &cif, const QStringList &options);
    explicit cifedit(const QString &cif);
    cifedit(const QString &cif, const QString &second, const QString &mode);
    ~cifedit() override;

    // The log window into which the layers below report; they know it only
    // as their log service, which the log window implements.
    logForm *const logWindow = static_cast<logForm *>(messageLog);

    // --- start-up (cifedit.cpp) ---
    void init(const QString &programPath);
    void showStartupInfo();
    // The version-check value as the month rule leaves it: a stored value is
    // kept only in the month before the one it names.
    static int dueCheckVersion(int stored, int month);

    // --- panes (cifeditpanes.cpp) ---
    void createCentralWidgets();
    // --- commands, menus, status line ---
    void createActions();
    void createMenus();
    void createToolBars();
    // The style button as it stands before any build: "Generate preprint".
    void showGenerateButtonUnset();
    void createStatusBar();

    // --- settings (cifeditoptions.cpp) ---
    void writeSettings();
    void setAppdir(const QString &programPath);

    // --- loading (cifeditload.cpp) ---
    bool loadFile(const QString &fileName);
    void loadDictionaries();
    QString extractFundingDataFromCif(const QString &cifPath);
    void chooseModeOnLoad();
    // --- saving (cifeditsave.cpp) ---
    bool saveFile(const QString &fileName);
    bool maybeSave();
    void closecif();
    void setCurrentFile(const QString &fileName);
    // text with the values the reader held aside put back.
    QString restoreHeldItems(QString text) const;
    // --- blocks and navigation (cifeditblocks.cpp) ---
    int listDatablocks(QString *currentBlock);
    void getCurrentBlockAndName(QString *block, QString *dataName, const int &force);
    int getCifLineNumber(QTextBlock block);
    void insertBlock(const int &kind);
    void insertBlockStr(const QString &text, const int &ignored);
    // --- the syntax checker (cifeditlexvet.cpp) ---
    // Runs the checker on file: below 1 poll in the background (reported by
    // lexvetFinished), otherwise waiting at most that many polls of about a
    // second. False when it failed to start, failed or timed out; *clean is
    // false only when it reported messages.
    bool runLexvet(const QString &file, const int &polls, bool *clean);
    // The checker's report as log paragraphs, every line number a link; more
    // than 50 lines are cut to the first 50 (which is logged).
    QString lexvetReportHtml(QString report, bool hideLongLines, const QString &heading);
    // What the log says of a run that checked nothing; empty for a run that did.
    QString lexvetFailure(const QString &output);
    // Writes the copy of the CIF that the checks read (the autosave copy),
    // also where the autosave timer pauses; false when it could not be written.
    bool writeCheckCopy();
    // Takes the copy a check has read away again while the CIF holds no
    // edit: left beside the CIF it would stand for edits there are none of.
    void dropUneditedCopy();
    // The autosave copy and its check at the end of a load, with no events
    // processed before the checker starts. False when the copy could not be
    // written or the check failed; *clean is false only when it reported
    // messages.
    bool autoSaveAndCheckLoad(bool *clean);
    // --- the reference check (cifeditrefcheck.cpp) ---
    // Asks for the check's options and starts it on the open CIF.
    void checkReferences();
    // While the preprint shows the reference check, a command that needs the
    // paper says so in the status line and returns true.
    bool refusedForReferenceCheck();
    bool referenceCheckRunning = false; // a check started here has not ended yet
    // The checker's options for a code of the options dialog, with the
    // citation rules of the journal style (E, else EX) behind them.
    static QStringList referenceCheckOptions(int code, bool styleE, bool styleEX);
    // --- the citations of a finished check in the preprint (cifeditcitations.cpp) ---
    // A citation text with its checker's anchors made preview links: matched
    // ones to their reference, suspicious ones red and to "bbr000", uncertain
    // ones followed by a blue link to each candidate.
    static QString citationLinks(QString text);
    // The same as preview HTML.
    QString citationHtml(const QString &text);
    // Shows one text item's citations ("data_block name" key) in the frame
    // that shows the item in the current style; the HTML written into the
    // related-literature and the manuscript-text frame is kept for the
    // uncited references.
    void showCitations(const QString &key, const QString &text, QString *relatedLiteratureHtml,
                       QString *manuscriptHtml);
    void showBodyCitations(const Cifblock &block, const QString &loopText);
    // The frame of an extra table, by its block name + " _extra_table" + letter.
    QTextFrame *extraTableFrame(const QString &name) const;
    // --- single references (cifeditreflookup.cpp) ---
    // The reference around the CIF cursor, joined into one line: the run of
    // lines that are neither empty nor a text field's ";" line; on a ";"
    // line the selection. Empty on an empty line.
    QString referenceAtCursor();
    // Writes the query of the house journals' look-up service into a parsed
    // reference to one of them; false, with the reference unchanged, when it
    // is none or its volume and page cannot make one.
    bool isZunaRef(CifReference *reference);

    // --- seams of the preprint (cifeditseamspreprint.cpp) ---
    void buildCPreprint(const QString &mode, const QString &formattingOption);
    void createDocLayout(const QString &mode);
    // The preprint's sections for one journal-style mode, into the frames
    // that createDocLayout made (cifeditpreprint*.cpp).
    void getZunaCPreprint(const QString &mode, const QString &formattingOption);
    // Replaces a frame's content by HTML (mode 0) or appends it; nothing for
    // a null frame or while the CIF is closed.
    void writeToFrame(QTextFrame *frame, const QString &html, const int &mode);
    // A geometry table frame, its links styled as styleLinks does. A large
    // table is written in slices (see geometrySlices); anything else goes to
    // worker, or is written at once without one.
    void writeGeometryFrame(QTextFrame *frame, const QString &html, bool citations, bool queries,
                            chThreadm *worker);
    // Whether tables of the preprint still wait to be written.
    bool preprintFilling() const;
    // A part of a geometry table's text made HTML as the build makes the
    // whole, its links styled as its frame's; the markup state the preprint
    // is in stays as it was, but for a mismatch found.
    QString geometryTablePart(const QString &text, bool warn);
    // The update of the frame showing the CIF item at the CIF cursor: 0 from
    // the timer (only while the CIF pane has the focus), 1 whatever the focus.
    void updatePreprintC(const int &position);
    // The HTML of a preprint frame, the preprint cursor marked in it.
    QString getTextFromFrame(QTextFrame *frame) const;
    // Replacing the text one item link covers, and the link styles.
    bool anchorInBlock(const QTextBlock &block, const QString &href) const;
    bool replaceInBlock(const QTextBlock &block, const QString &href, const QString &html);
    void replaceInFrame(QTextFrame *frame, const QString &href, const QString &html);
    // The same for every run of the link in the frame, table cells included.
    void replaceEveryInFrame(QTextFrame *frame, const QString &href, const QString &html);
    void formatHrefs(const QTextBlock &block);
    // Links black and without underline; with citations, while the reference
    // check's results are shown, citation links in their colours, and with
    // queries the reference-list queries too.
    QString styleLinks(const QString &html, bool citations, bool queries) const;
    // The updates for the macromolecular view (1: whatever the focus) and
    // for the comparison table.
    void updatePreprintM(const int &force);
    void updatePreprintB(const int &force = 0);
    // --- tables of the preprint (cifedittablenumbers.cpp, cifedittablemoves.cpp) ---
    // Heads, numbers and links the tables of the table area, then stores
    // their order in the CIF; the second heads the supplementary tables.
    void numberHtmTables();
    void numberHtmTablesSup();
    void replaceTableInFrame(QTextFrame *frame, const QString &anchor, const QString &html);
    // The stored table order as a loop text; with write 1 also in the CIF.
    QString writeHtmTableLoop(const int &write);
    // Moves a table frame: 1 up, 0 down, -1 to the end, -2 into the
    // supplementary tables, -3 out of the preprint; noRenumber 1 leaves the
    // numbering and the cursor to the caller.
    void moveHtmTable(QTextFrame *frame, const int &direction, const int &noRenumber);
    void moveHtmTableFromSup(QTextFrame *frame, const int &direction, const int &noRenumber);
    // Puts the freshly built tables into the order the CIF stores.
    void reorderHtmTables();
    // The heading link of a table over the cursor's selection: text in bold
    // black, linked to href (the title's target) and "tablenum".
    void writeTableHeading(QTextCursor *at, const QString &href, const QString &text);
    // The action links of a heading table in its second cell (indexes: 0 up,
    // 1 down, 2 add, 3 delete, 4 options) and the heading table's format.
    void writeTableLinks(QTextTable *table, const QList<int> &icons, const QString &suffix, const QString &background);
    // Whether the paper's table order belongs in the CIF: it stores one
    // already, or it has tables of a structure or extra tables.
    bool tableOrderWanted();
    // The stored-order row of a table frame; empty for a frame of no table.
    QString tableOrderRow(QTextFrame *frame, bool *exptlWritten);
    // The movable tables of the table area: its child frames that hold
    // something and are tables.
    QList<QTextFrame *> movableTables() const;
    // Every reference to a moved table frame now points to its new frame
    // (null for a removed table).
    void repointTableFrame(QTextFrame *from, QTextFrame *to);
    // A frame replaced by a new frame holding its content at the cursor
    // (none for a null cursor); returns the new frame.
    QTextFrame *moveTableFrame(QTextFrame *frame, QTextCursor *at, const QString &className);
    // Removes an extra table's loop, heading and notes from the CIF.
    void deleteExtraTableItems(QTextFrame *frame);
    // --- figures and schemes (cifeditfigures.cpp) ---
    void writeFigs(const QString &formattingOption);
    void writeSchemes();
    // --- extra tables (cifeditextratables.cpp) ---
    void getExtraTableFrames(const QString &formattingOption);
    // A frame for extra table tableId of block at the end of the table area.
    QTextFrame *addExtraTableFrame(const QString &block, const QString &tableId, const QString &html);
    // Whether the block has extra table tableId (its first column).
    bool hasExtraTable(const QString &block, const QString &tableId);
    // The highest letter of the block's extra tables; empty when it has none.
    QString lastExtraTable(const QString &block);
    // The letter of a new extra table of the block; empty when A to Z are taken.
    QString newExtraTableId(const QString &block);
    // A loop that could not be written, in the log for copying by hand.
    void logUnplacedLoop(const QString &loopText);
    // The loop text in place of the selected loop, one line break after it.
    void replaceSelectedLoop(QTextCursor *selected, const QString &loop);
    // --- table editors (cifedittableeditors.cpp, cifeditgeomtables.cpp) ---
    void openExtraTableEditor(const QString &tableId, const QString &block);
    void openTableChooser();
    // The hydrogen-bond notes for the loop editor: the item, its text and
    // its label; a block without the item gets it first.
    void hbondNotes(const QString &blockName, QString *name, QString *text, QString *label);
    // Whether two loop texts hold the same data names (in any case) and the
    // same values, in the same order, however they are laid out.
    bool sameLoop(const QString &first, const QString &second);
    // The edited loop in the layout the CIF gives the old one: its heading,
    // every row the editor left as it was and the comments and blank lines
    // between them keep their lines; rows edited or added take the editor's
    // layout, and rows deleted go. The edited text as it is where the two
    // name other columns or a row of either takes other than one line.
    QString loopInItsLayout(const QString &old, const QString &edited);
    // The value rows of a loop's text, one a line: the loop's names, the
    // lines before its values, and for each line after them its values
    // (empty for a blank or comment line). False where a row takes other
    // than one line.
    bool loopRowLines(const QString &loop, QStringList *names, QStringList *heading, QStringList *lines,
                      QList<QStringList> *rows);
    // The block's geometry tables built again from the CIF after a loop of
    // dataName was written.
    void refreshGeometryTables(const QString &dataName, const QString &blockName);
    // The frames of the block's geometry and hydrogen-bond tables in the
    // table area, by their names or the links of their headings.
    void findGeometryFrames(const QString &blockName, QTextFrame **geometry, QTextFrame **hbonds);
    void updateTrovBody(const int &blockIndex, CifLoop *loop, const QString &text, int *sectionCounter);
    void convertToTrovBody();
    // The rows (element, title, contents) of a new body loop in the
    // research-communication style or another, and those appended to an
    // existing loop for the classic texts that are not empty.
    static QList<QStringList> defaultBodyRows(bool researchCommunication, const QString &comment,
                                              const QString &preparation, const QString &refinement);
    static QList<QStringList> appendedBodyRows(bool researchCommunication, const QString &comment,
                                               const QString &preparation, const QString &refinement);
    // The text without the body loop that a build adds, with the default
    // sections and no text in them, to a CIF that has none: no edit of the
    // user's.
    static QString withoutDefaultBody(const QString &text);
    // Asks on the choice page whether to convert the classic texts and keeps
    // the answer as the preference; returns the page's answer.
    int askBodyConversion();
    void creatMsText();
    // Records the journal style of the latest build in the CIF: one
    // paper-type loop, at the end of the last block.
    void setKestrowinfo();
    // True when the CIF holds the paper-type record once, as its last lines.
    bool paperTypeRecorded(const QString &record);
    // The text, trimmed, without its one-row paper-type loops.
    static QString withoutPaperType(const QString &text);
    // The block of the publication items; several such blocks give "BRELK"
    // and the first of them in *firstBlock.
    QString publicationBlock(QString *firstBlock);
    // The block for a text item: the first that holds it, else the
    // publication block, else the first publication block or the first block.
    QString textItemBlock(const QString &dataName, const QString &publication, const QString &firstBlock);
    // A text value read from the CIF, trimmed; empty when it is missing or null.
    static QString textItemValue(const QString &value);
    // The publication block (see publicationBlock) and the classic text
    // sections read from it, each empty when missing or null.
    struct classicTexts {
        QString publication;
        QString firstBlock;
        QString comment;
        QString preparation;
        QString refinement;
    };
    // False when the CIF has no block; the block list is read first when a
    // build has not read it yet.
    bool readClassicTexts(classicTexts *sections);
    // One text item of the publication block, by textItemValue.
    QString publicationText(const QString &publication, const char *dataName);
    // The macromolecular view of an mmCIF in the preprint pane, with its
    // progress shown or (a rebuild after an edit) not.
    void getmmCifTable(bool withProgress = true);
    // The view built again once the CIF's edits pause: the paper and the
    // joined cells of its tables show values that no item update reaches.
    void rebuildMmView();
    // The code of the journal style of the latest build ("C" when no flag is set).
    QString currentModeCode() const;
    void restoreDefaultMode();
    void rebuildCurrentPreprint();
    // The preprint of a CIF without a paper to show (no data block, or a
    // pane emptied): an empty pane that takes no edits and writes nothing
    // into the CIF, until the next build.
    void showNoPaper();
    void disableTextEditV(const bool &disable);
    void updateAllTrov();
    // Every preprint edit not yet in the CIF is written into it now: the
    // CIF then holds the texts as the preprint shows them.
    void writePendingPreprintEdits();
    // Opens the funding page with the funders of the paper.
    void getFundingData();
    // The funding frame's sentence for the statement.
    QString fundingStatementHtml() const;
    void reformatTrovBody(const QString &mode);
    // How body rows (title, contents and, with hasElement, element) fit the
    // six sections of a research communication: 0 they fit already, 1 a
    // section with text has no place among them, 2 *newRows (element,
    // title, contents) hold the body rewritten into them.
    static int planResearchBody(const QList<QStringList> &bodyRows, bool hasElement, const QString &comment,
                                const QString &preparation, const QString &refinement,
                                QList<QStringList> *newRows);
    // The page of the section requirements, and the page that offers the
    // rewritten body; showResearchPage runs one and returns its answer.
    static QString researchNoticePage();
    QString researchConversionPage(const QList<QStringList> &newRows);
    int showResearchPage(const QString &html);
    // Moves the publication and journal items of every block into the block at
    // blockIndex, below its data_ line. With ask 1 the user is asked first;
    // false when the user declines or the block is not in the text.
    bool tidyTrovItems(const int &blockIndex, const int &ask);
    // The named single items merged over all blocks, as CIF text; collect 1
    // lists a block name and data name in removals for every item to take out.
    // Of values that differ between blocks, the one of targetBlock (else the
    // first) is taken and the others stay in their blocks, which is logged.
    QString combineTrovItems(const QStringList &names, const int &collect, const int &onlyFound,
                             QStringList *removals, const QString &targetBlock = QString());
    // Logs a note of a gathering, and keeps it for the log of the next build.
    void noteOfGathering(const QString &note);
    // One merged item as CIF text, quoted or as a text field as its value needs.
    QString trovItemText(const QString &dataName, const QString &joinedValue);
    // The loop of these names from every block, taken out of the text.
    CifLoop gatherTrovLoop(const QStringList &names);
    void searchforartwork();
    void setHelpInfo();
    void createDicPopupActions(QString dataName, QString block, dicDataItem item);

    // --- the paper wizard (cifeditpaperwizard.cpp, cifeditwizardoutput.cpp) ---
    // Gathers what the wizard's pages show from the CIF: the wiz* texts
    // and the abstract fields of every structure block's record.
    void requestTrovData();
    // The five-character disorder code of a block from its atom-site
    // disorder assembly and group (looped values joined) and its occupancy
    // values, one per site.
    static QString disorderCode(const QString &assembly, const QString &group, const QStringList &occupancies);
    static bool formulaHasHydrogen(const QString &formula);
    // An address with single blanks inside its lines, no blank at a line's
    // ends, and no "?".
    static QString tidiedAddress(QString address);
    // Writes a one-line answer into its item, quoted so that it reads back
    // as typed.
    void writeQuotedItem(const QString &dataName, const QString &text);
    // The authors frame's HTML for the CIF's author loop.
    QString authorFrameHtml();
    // Puts the loop text in place of the CIF's author loop; false, after the
    // failure message and with the loop text in the log, when that loop
    // cannot be located.
    bool replaceAuthorLoop(const QString &loopText, const QString &failure);
    // --- the author-list commands (cifeditauthors.cpp) ---
    // The paper's authors for the author editor: the core author loop's
    // rows as the CIF writes them, else the authors the author layer reads.
    QList<Cifauthor> editableAuthors();
    // The address texts of the authors' addresses in which no country was
    // recognised, each followed by an empty line; checkCountry warns of them.
    QString addressesWithoutCountry();
    void checkCountry();

    // --- the single-value input wizard and the dictionary browsers (cifeditwizard.cpp) ---
    void showInputWizFm(const CifDataItem &item);
    void requestItemInput(const QString &block, const QString &dataName);
    void insertFromWizFm(const QString &dataName, const QString &block, const QString &value);
    // Rewrites the preprint cell of a value the wizard wrote into a structure block.
    void showWizardValue(const QString &block, const QString &dataName);
    void lookupDatanameA(const QString &dataName);
    void openInputWizard(CifDataItem &item);
    // --- the loop editors of the input aid (cifeditmmforms.cpp) ---
    // The crystallization wizard on the block's data; the CIF changes only
    // when the wizard's OK writes them back (replaceXtlizeData).
    void openXtlizeWizard(const QString &block);
    void openLoopEditor(const QString &block, const QString &dataName, const CifDataItem &item);
    // --- the input aid's section-frame and frame-without-anchor paths (cifeditinputaid.cpp) ---
    bool openSectionAid(QTextFrame *frame);
    void openFrameAid(QTextFrame *frame);

    // --- in-house production: absorption scaling, TeX test (cifeditproduction.cpp) ---
    // Starts the absorption-scaling program on the open CIF: mode 0 offers
    // its factors once it ends, mode 1 logs its first answer.
    void generateKdi(const int &mode);
    // --- the accepted-article PDF (cifeditaccepted.cpp) ---
    // The actions of the in-house production menu, which exists only while
    // the in-house switch is on.
    void createProductionActions();
    // The accepted article of the CIF read by a batch job, whose preprint
    // page is given: "<base>a.pdf", or nothing when the production-info file
    // names no journal.
    void acceptedPdfBatch(const QString &cifPath, QString page);
    // The steps both entries share, from the first-page foot to the PDF;
    // the interactive entry reports them in the log.
    void acceptedArticle(bool batch, const QString &basePath, QString page, const QString &letter,
                         const QString &doi, QString date);
    // The licence statement of the accepted article's first-page foot: open
    // access, unless the copyright check of a "c" paper (on the agreement
    // files beside basePath's CIF) says the publisher holds the copyright.
    QString acceptedLicence(const QString &letter, const QString &basePath);
    // --- the supplementary-materials PostScript (cifeditsupplement.cpp) ---
    // "<base>extended.ps" of the open paper for the journal letter; mode 1
    // is the proof with line numbers.
    void makeZunaSup(const QString &journalLetter, const int &supplementaryMode);
    // The static preprint handed to the print-ready builder, with the
    // supporting-files page of the article markup "<base>.sgml" (when it is
    // there) in a "vexadatafiles" comment before "</body>".
    QString supplementPage(const QString &journalLetter, int supplementaryMode);
    // The builder's option list for the journal letter and mode.
    QStringList supplementOptions(const QString &journalLetter, int supplementaryMode) const;
    // The journal letter of the production number when it is one of
    // accepted; otherwise a warning and an empty text.
    QString productionJournalLetter(const QString &accepted);
    // The two supplementary slots: the letters they take and the mode they pass.
    void supplementSlot(const QString &accepted, int mode);
    // Before a production run: the CIF without citation tags, the tool
    // dialogs closed and the panes in their default mode.
    void prepareProductionRun();
    // --- the article-markup production run (cifeditarticle.cpp) ---
    // Checks the paper, builds and saves its article markup for the journal
    // of its production number, saves the CIF, adds the supplementary
    // PostScript when supplementaryMode > 0 and runs the post-processing.
    void makeZunaSgml(const int &supplementaryMode);
    void createArticleActions();
    // --- pre-production checks and the script conversion (cifeditpreproduction.cpp) ---
    void createPreproductionActions();
    // Checks the production data of the paper for the journal of
    // journalCode ("c" or "ex"); only a paper without problems is converted
    // by the script, and the CIF then saved.
    void checkForProduction(const QString &journalCode);
    // The conversion script run on the autosave copy into an article-markup
    // file the user names; its report goes to the log.
    void runPyCifToSgm(const QString &journalCode);
    // One line for each block whose melting point lies below its
    // diffraction temperature, in block order.
    QString meltingPointProblems();
    // --- export of the preprint (cifeditexport.cpp) ---
    // "Export RTF" after "Export PDF" in the preprint menu.
    void addExportActions();

public slots:
    // Adds the scaled transmission factors of the absorption-factor file
    // beside the CIF to its blocks, after asking, and saves.
    void scaleTransFactors();
    void rurudiAction_activated();
    void makeAcceptedDoc();
    void makeZunaSupTrov();
    void makeZunaSupProof();
    void ciftosgmlActionSup_activated();
    void ciftosgmlAction_activated();
    void ciftosgmlActionOldE_activated();
    void ciftosgmlActionC_activated();
    void ciftosgmlActionE_activated();
    // The preprint written to an RTF or HTML file the user names.
    void makeRtf();
    void htmfileSave();
    // Typesets the CIF pane's selection with the TeX runner, as a test.
    void runTex();
    // CIF file commands.
    void open();
    bool save();
    bool saveAs();
    void closecifslot();
    void importCIF();
    void changeBlocks();
    void ciffilePrint();
    void recentCifMenuTriggered();
    // Writes the autosave copy once the CIF holds an edit (before that there
    // is nothing to keep, and nothing is written); false when it could not
    // be written (or there is no CIF to copy), so that the copy on disk is
    // not this CIF's text.
    bool autoSave();
    void documentWasModified();
    // Editing.
    void editCutAction_activated();
    void editCopyAction_activated();
    void editPasteAction_activated();
    void specialPasteCif();
    void undoAction();
    void redoAction();
    // Undo (true) or redo in the pane that has the focus. The preprint steps
    // through its own history while it has one, else through the CIF's.
    void stepHistory(bool undo);
    void stepCifHistory(bool undo, bool preprintFollows);
    // Every step added to the preprint's history: one the CIF wrote ends it.
    void preprintStepAdded();
    // The CIF cursor's column in the status line, and its line when it
    // moved to another line (or withLine asks for it).
    void showCifCursorPosition(bool withLine);
    void findrep();
    void findrepUpdate(int position);
    void spellUpdate(QList<int> positions);
    // Blocks and jumps from the log window, the status line and the line box.
    void gotoDatablock(const QString &entry);
    void gotoCifItem(const QString &target);
    void gotoCifPosNumber(const int &position);
    void gotoCifLineNumber(const int &line);
    // The CIF pane.
    void textEdit_cursorPositionChanged();
    void cifContentsChange();
    // Says in the status line when the loaded CIF has lines over the CIF limit.
    void reportLongLines();
    void textEdit_scrolled(const int &value);
    void execCifPopupMenu();
    void extraMenuTriggered(QAction *action);
    void lookupDataname();
    void popupItemInfo();
    void requestItemInputActivated();
    void getFileItem();
    void addFileItem(const QString &dataName, const QString &block, const QString &text);
    void highlightCif(bool on);
    void highlightCifOptions();
    // Preprint modes, navigation and editing.
    void zunaBAction_activated();
    void zunaCAction_activated();
    void mmCifAction_activated();
    void zunaCEAction_activated();
    void zunaEEAction_activated();
    void zunaXAction_activated();
    void zunaEAction_activated();
    void zunaCActionF_activated();
    void zunaCActionS_activated();
    // The print preview on the journal's printed documents of the open
    // paper (or on the comparison table and its geometry page).
    void htmfilePrint();
    void makePdf();
    void setMode(QAction *action);
    void updatePreprint();
    void updateCif(const QString text, const QString block, const QString dataName);
    void findrepUpdateV(QTextFrame *frame);
    void writeFragment(const int index);
    void writeFragmentM(QTextFrame *frame);
    void textEditV_cursorPositionChanged();
    void preprintContentsChange(int position, int removed, int added);
    void execHtmPopupMenu();
    void editEquation();
    void boldAction_activated();
    void italicAction_activated();
    void subscriptA_activated();
    void superscriptA_activated();
    void normalscriptA_activated();
    void insertSymbol(QString html);
    void textEditVkeyEvent(QKeyEvent *event);
    void preprintEditRefused();
    void takePlaceholder();
    void textEditV_anchorClicked(QPoint position, QString href);
    void textEditV_anchorMouseover(QPoint position, QString href);
    void specialPasteHtm();
    void insertEquation(CifEquation equation);
    void updateFundingData(int result);
    // Write-back of the crystallization wizard and of the loop editor.
    void replaceXtlizeData(const CifLoop &growth, const CifLoop &solutions, const CifLoop &components);
    void replaceGeomLoop(const QString &dataName, const QString &block, const QString &loopText);
    // A finished custom table written into the CIF and the preprint.
    void writeExtraTable(const QString &tableId, const QString &blockName, const QString &loopText,
                         const QString &head, const QString &headnote, const QString &footnote);
    // The loop editor on a geometry or atom-site loop of a block.
    void geomtableWiz(const QString &dataName, const QString &blockName);
    // An empty custom table for a block ("BRELK": the block is chosen when
    // the table is written).
    void newtableWizAction_Activated(const QString &blockName = QStringLiteral("BRELK"));
    // The table editor for the table under the preprint cursor, the funding
    // page, and the molecular viewer (mode 1 opens it on the figure named).
    void tableWizAction_Activated();
    void runHttpJmol(const int &mode = 0, const QString &figure = QString());
    // Checks, references, wizards, tables and figures.
    void checkCif();
    void spellCheckCif();
    void spellCheckHtm();
    void checkRefsAction_activated();
    // Cites the references of the text sections in the related-literature
    // item, with a keyword for each chosen by the user.
    void getRelatedLiteratureItem();
    void standardRefsAction_activated();
    void lookupRefAction_activated();
    void onlineAuditrixAction_activated();
    // The results of a finished reference check: the checker's report, the
    // checked list as HTML, the text items' keys and texts with their
    // citations marked, and the paragraph citing the uncited references.
    void refCheckResults(const QString &report, const QString &referenceHtml, const QStringList &citationKeys,
                         const QStringList &citationTexts, const QString &uncited);
    // The checker's run has ended, with results or without: the preprint
    // keeps the check's view, and the status line says how to edit again.
    void referenceCheckFinished();
    // The background run of the syntax checker has ended: its report.
    void lexvetFinished();
    // The validation reply form from the validation service's client, placed
    // after the first block's data_ line (and shown in the log where it
    // cannot be placed).
    void onlineAuditrixVrf(const QString &form);
    // The validation client asks to check again: a fresh copy submitted
    // through the newest client.
    void onlineSubmitAuditrix();
    void trovwizAction_activated();
    // The paper wizard's answers into the CIF; an empty text leaves its item.
    void writeTemplate(const QString &title, const QString &authorLoop, const QString &name, const QString &address,
                       const QString &email, const QString &phone, const QString &fax, const QString &journal,
                       const QString &category, const QString &letter, const QString &abstract,
                       const bool &relatedLiterature);
    void editAuthorsAction_activated();
    // The author editor's loop into the CIF, after asking.
    void editAuthorsFinished(const QString &authorLoop);
    void saveAuthorsAction_activated();
    void loopeditAction_activated();
    void tableWizSelectAction_activated();
    void addFigActionActivated();
    // Takes an image for figure number (above 0) or as a new scheme (0),
    // with a caption for the figure; an empty file removes the figure's
    // images.
    void addFig(const QString &file, const int &number, const QString &caption = QString());
    // Add image's "Insert image": the image is kept beside the CIF under
    // the name by which the figure search finds it again (keptImage), then
    // taken; the status line says where it went. search is the dialog's
    // "Search for images when CIF is opened" box.
    void insertImage(const QString &file, int number, QCheckBox *search);
    // The viewer server's script loop, written into the CIF.
    void addHttpJmolScripts(const CifLoop &loop);
    // "Make Jmol schemes": the 3D scheme beside the CIF.
    void makeZunaXschemes();
    void delFigActionActivated();
    void resizeFigActionActivated(QAction *entry);
    // Window layout, zoom and fonts.
    void splitActionActivated();
    void zoomInActionActivated();
    void zoomOutActionActivated();
    void updateCifFontSettings(const QString &family);
    void updateHtmFontSettings(const QString &family);
    // Preferences.
    void setup();
    void updateSettings();
    void updatePathSettings(const QString &path);
    void setFigSearch(const int &value);
    void setCheckVersion(const int &value);
    void set_prefs_convert(const int &value);
    // Status line, version notice, tool windows.
    void showStatusLogMsg();
    void clearStatusLabelMsg();
    void statusTextCleared(const QString &was) override;
    void statusClicked();
    void versionAlert();
    void about();
    void helpdoc();
    void showCifLog();
    void closeAllForms();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

public:
    // --- panes ---
    QSplitter *splitter = nullptr;
    QWidget *cifSide = nullptr; // the line numbers and the CIF pane
    QTextEdit *lineNos = nullptr;
    cifTextEdit *textEdit = nullptr;
    htmTextEdit *textEditV = nullptr;

    // --- commands ---
    QAction *openAction, *saveAction, *saveAsAction, *closeAction, *exitAction, *importCifAction,
        *changeBlocksAction, *cifPrintAction;
    QAction *editCutAction, *editCopyAction, *editPasteAction, *editUndoAction, *editRedoAction, *findAction;
    QAction *spellCifAction, *spellHtmAction;
    QAction *zunaBAction, *mmCifAction, *zunaCEAction, *zunaCAction, *zunaEEAction, *zunaXAction, *zunaEAction,
        *zunaCActionF, *zunaCActionS, *printPreprintAction;
    QAction *exportPreprintAction, *exportPdfAction;
    QAction *cifCheckAction, *cifDicAction, *checkRefsAction, *relatedLitAction, *standardRefsAction, *trovwizAction,
        *inputWizAction, *loopeditAction, *tableWizSelectAction, *loopeditActionV, *editAuthorsAction,
        *saveAuthorsAction;
    QAction *aboutAction, *helpdocAction, *setupAction;
    QAction *boldAction, *italicAction, *symbolAction, *subscriptA, *superscriptA, *normalscriptA;
    QAction *splitAction, *zoomInAction, *zoomOutAction;
    QAction *modeOneAction, *modeTwoAction, *modeThreeAction, *modeFourAction, *modeFiveAction, *modeSixAction;
    QAction *makeJmolSchemesAction = nullptr;
    QAction *itemInfoAction, *lookupRefAction, *onlineAuditrixAction, *delFigAction, *addFigAction,
        *equationAction, *fileItemAction, *highlightAction, *highlightOptionsAction;
    QActionGroup *modeGroup = nullptr;
    symForm *symbolForm = nullptr;
    QToolButton *highlightButton = nullptr;
    QMenu *highlightMenu = nullptr;

    // --- menus and toolbars ---
    QMenu *cifMenu, *recentMenu, *editMenu, *preprintMenu, *generateMenu, *htmPopupMenu, *figureMenu,
        *scaleMenu, *toolsMenu, *cifPopupMenu, *permittedMenu, *helpMenu;
    QAction *recentCifActions[10];
    QToolBar *cifToolBar, *toolsToolBar, *editToolBar, *preprintToolBar, *viewsToolBar;
    QSpinBox *lineSpinBox = nullptr;
    QComboBox *blockComboBox = nullptr;
    QToolButton *generateButton = nullptr;

    // --- status line ---
    QLabel *statusLabel = nullptr;
    QLabel *logLinkLabel = nullptr;
    QTimer *statusTimer = nullptr;

    // --- timers and workers ---
    QTimer *preprintUpdateTimer = nullptr;
    // Starts at each edit of the CIF while the macromolecular view is shown.
    QTimer *mmViewTimer = nullptr;
    bool mmViewShown = false; // the preprint pane holds the macromolecular view
    int mmViewRevision = -1;  // the CIF document's revision that view shows
    QTimer *autoSaveTimer = nullptr;
    // Answers which data name a line of the CIF pane belongs to.
    dataNameFinder *dataNames = nullptr;
    // Intervals in milliseconds; tests shorten them.
    int autoSaveInterval = 60000;
    int statusInterval = 10000;
    hcThread *htmToCifWorker = nullptr;
    chThread *fragmentWorker = nullptr;
    chThreadm *frameWorkers[3] = {nullptr, nullptr, nullptr};
    // The large geometry tables of the preprint, written a slice at a time.
    geometrySlices *geometryTables = nullptr;
    // The rows of the geometry loops the tables were last built from.
    geometryRows *geometryLoopRows = nullptr;
    // The small tables written whole into their frames, rewritten row by row.
    tableRows *tableFrameRows = nullptr;
    procThread *lexvetRunner = nullptr; // the syntax checker's latest run
    procThread *rurudiRunner = nullptr; // the absorption-scaling program's latest run
    procThread *texRunner = nullptr;    // the TeX test's latest run
    QAction *acceptedDocAction = nullptr;
    QAction *ciftosgmlActionSup = nullptr;
    QAction *ciftosgmlAction = nullptr;
    QAction *ciftosgmlActionOldE = nullptr;
    QAction *ciftosgmlActionC = nullptr;
    QAction *ciftosgmlActionE = nullptr;
    QAction *exportRtfAction = nullptr;
    procThread *cif2sgmRunner = nullptr; // the conversion script's latest run
    int cif2sgmPolls = 30;               // polls of about a second each; tests shorten it
    QAction *rurudiAction = nullptr;
    QAction *supTrovAction = nullptr;
    QAction *supProofAction = nullptr;
    QMenu *productionMenu = nullptr;
    QSplashScreen *splash = nullptr;    // null once start-up is over

    // --- dialogs ---
    refForm *refDialog = nullptr;
    QPointer<QDialog> findDialog, spellDialog; // the newest of each
    setupForm *setupDialog = nullptr;
    HttpInfo *versionNotice = nullptr;
    QPointer<webDialog> fundingDialog;
    QPointer<QWidget> authorFormWindow, trovWizWindow, auditrixWindow, inputWizWindow, tableFormWindow,
        loopFormWindow, insertFigWindow, jmolServerWindow, xtlizeWindow;
    // The port of the viewer server: 0 until one listens, and again after
    // every load, so that the next server takes a port of its own.
    int viewerPort = 0;
    QClipboard *clipboard = nullptr;

    // --- settings kept in memory ---
    // The program folder and the user folder are the text core's appDir and
    // userDir, both kept with a final "/".
    QStringList recentCifs;
    QString workingDir;
    int checkVersion = 1;
    int checkMode = 1;         // "lexvetfparsetype": 2 autocorrect on opening, 1 only report
    int convertPreference = 0; // "prefs_convert"
    int figSearch = 0;
    QString cifFontFamily;
    int htmFontSize = 12;
    int cifFontSize = 10;

    // --- the open CIF ---
    QString currentFile; // empty: no CIF is open
    bool cifClosed = true;
    bool cifLoading = false;
    // While the first build of a CIF being opened runs: what it writes into
    // the CIF does not mark the file modified in the title.
    bool cifOpening = false;
    bool mmCifView = false;
    // The sentence that tells a CIF of the DDLm names of CIF 2.0 that the
    // preprint reads the CIF 1 core names; empty for every other CIF.
    QString dialectNote;
    bool citationTagsShown = false;
    bool keystrokeMirrored = false;
    QList<zCifCachedItem> cachedItems;
    QList<zCifReport> lastReports;

    // --- preprint and navigation ---
    bool preprintLive = false;
    bool preprintEditable = false;
    bool followInCif = false;
    bool followInPreprint = false;
    bool holdPreprintUpdate = false;
    bool inputWizOpen = false;
    bool htmInsertGuard = false; // a programmatic change of the preprint pane
    bool cifInsertGuard = false; // a programmatic change of the CIF pane
    bool cifUndoing = false;     // an undo or redo of the CIF pane is under way
    bool preprintFollowsCif = false; // the preprint is written from the CIF on an undo asked for there
    QString itemDescription;     // dictionary help on the last data name looked up (HTML)
    bool forcedCursorUpdate = false;  // a replacement asks for the cursor handling without focus
    int lastCursorLine = -1;          // start of the line the CIF cursor was last on
    bool lineLimitCursorShown = false; // the forbidden pointer of a line too long to break
    int navigationMode = -1;     // 6: view preprint only
    bool comparisonTableView = false;
    bool itemRemovedByEdit = false;
    int bodyRowMarker = -1;  // index of the body-loop item the last row update was about
    int bodyCountMarker = -1;
    int bodyLoopSize = -1;   // items (names and values) of the body loop as last laid out
    int lastPreprintPosition = -1; // the preprint cursor of the last handled move

    // The preprint document's section frames, null where the layout of the
    // mode has none. The document owns them; every layout resets them.
    QPointer<QTextFrame> titleFrame, authorsFrame, contactEmailFrame, titleFootnoteFrame, keywordsFrame, synopsisFrame,
        abstractFrame, schemeFrame, bodyFrame, commentFrame, commentHeadFrame, relatedLitFrame, relatedLitHeadFrame,
        manuscriptTextFrame, manuscriptTextHeadFrame, synthesisFrame, refinementDetailsFrame, exptlPrepFrame,
        exptlPrepHeadFrame, exptlRefinementFrame, exptlRefinementHeadFrame, tablesFrame, extraTablesFrame,
        computingFrame, acknowledgementsFrame, fundingFrame, referencesFrame, figuresFrame, supTablesFrame,
        lastKeyFrame;
    QList<QPointer<QTextFrame>> sectionFrames; // in layout order, null where a mode skips one
    // The frames the user changed since their text last went to the CIF:
    // only a changed frame is written back, so moving through a frame never
    // rewrites its item. "View preprint only" keeps them until it is left.
    QList<QPointer<QTextFrame>> editedFrames;
    // The items that typing into a section without one added to the CIF,
    // by lower-case data name, with the block each went into; kept while
    // the preprint's history can still take that typing back.
    QHash<QString, QString> itemsAddedByTyping;
    // What the last gatherings of publication items left where it stood,
    // logged again after the next build of the preprint clears the log.
    QStringList gatheringNotes;
    bool forcePreprintSync = false; // a command asks for the hand-over without focus
    bool cifWriteHold = false;      // the last write gave "." or met a TeX-tagged item
    QTextCursor savedCifCursor;     // the CIF place of the last write from the preprint
    QTextCursor savedPreprintCursor; // the preprint place of the last write while the cursor is not shown there
    QList<QPointer<QTextFrame>> tableFrames; // table frames in the order they were made
    QList<CifExtraTable> extraTables;  // one per extra-table frame made, in that order
    bool imagesShown = false; // a figure or scheme image stands in the preprint
    bool batchMode = false;   // the window works for a batch conversion
    // The artwork search of the loaded CIF, reset by every load.
    bool artworkFound = false;
    QStringList artworkFiles;
    QString artworkDir;
    // The paper wizard's texts: gathered from the CIF before it starts,
    // replaced by its answers when it finishes.
    QString wizTitle, wizContactEmail, wizContactPhone, wizContactFax, wizRequestedJournal, wizRequestedCategory,
        wizContactLetter, wizContactName, wizContactPostalAddress, wizRelatedLitLabel, wizAuthorLoop, wizAbstract;

    // The colours of the journal styles (background B, text F), set by
    // every layout and read by the section builders.
    QString coreColourB, coreColourF, zunacColourB, zunacColourF, zunaeColourB, zunaeColourF, zunaxColourB,
        zunaxColourF, zunabColourB, zunabColourF, zunafColourB;
    int splitState = 1;
    QByteArray defaultSplitterState;
    QHash<QString, QString> helpInfo;

    // The exit status of a batch run: 0, or 1 after a failure that the job
    // reported on standard error.
    int batchExitStatus = 0;

    // --- batch jobs (cifeditbatch*.cpp) ---
    // The print-ready export jobs ("-htmcoPdf", "-htmcoPs", "-htmcoX"), run
    // after the one-file start-up with the option that chose them.
    void batchPrintReady(const QString &option);
    // Whether a print part of the page builder holds nothing to print (only
    // white space and marker comments).
    static bool printPartEmpty(const QString &part);
    // The page builder's mode name of the journal style the preprint shows.
    QString journalModeName() const;
    // What build() gives: a page of the paper built from the CIF. The pane's
    // parsed references (with a reference check's results) and block
    // identifiers, which a build replaces, are put back afterwards; so are
    // the CIF's modified state and the window's title where the build left
    // the text as it found it.
    template <typename Build>
    auto keepingPaneState(Build build) -> decltype(build())
    {
        const QList<CifReference> references = paperRefs;
        const QHash<QString, QString> namesById = blockNameById;
        const QHash<QString, QString> idsByName = blockIdByName;
        const PaneText text = paneText();
        auto page = build();
        paperRefs = references;
        blockNameById = namesById;
        blockIdByName = idsByName;
        putPaneStateBack(text);
        return page;
    }
    // The CIF pane's text and its state before a build for an export.
    struct PaneText {
        QString text;
        bool modified = false;
        QString title;
    };
    PaneText paneText();
    void putPaneStateBack(const PaneText &state);
    // The print preview on the printed documents of the open paper (or on
    // the comparison table and its geometry page), made but not shown; the
    // window is its parent.
    trovHtmX *makePrintPreview();
    // The macromolecular paper as one XHTML page for the print preview.
    QString macromolecularPrintPage();
    // The comparison table and the geometry comparison page as printed
    // documents, without links; *wholePage receives both as one page whose
    // CIF items call the page script.
    QStringList comparisonPrintDocuments(QString *wholePage);
    // The accepted-article job: the journal's static preprint page of the
    // CIF, built by the journal conversion, made into the accepted PDF.
    void batchAcceptedPdf(QString page);
    // A page that holds CIF text as it leaves the program (pageGuard): what
    // the program's templates and builders do not write is made text and
    // named, on standard error in a batch job, else in the log. Pictures by
    // whole path may come from the paper's, the program's, the user and the
    // scratch folder, and those of the folders alsoFrom.
    QString guardedPage(const QString &page, pageGuard::Exit exit, const QStringList &alsoFrom = QStringList());
    // Names what the print changed in its documents to stay within the
    // bounds of its layout (trovHtmX::boundedNotes), as guardedPage names
    // what it made text.
    void logBoundedPrint(const QStringList &notes);
    // Each HTML fragment put into the preprint pane's document passes it.
    QTextDocumentFragment paneFragment(const QString &html);
    // Writes text to standard output as UTF-8.
    static void batchWrite(const QString &text);
    // Ends the job as failed, the reason on standard error.
    void batchFail(const QString &reason);
    // Says something of the job on standard error, which still succeeds.
    static void batchWarn(const QString &message);
    // Writes content as the whole file at path; one that cannot be written
    // fails the job (the file named, the reason said) and keeps its old
    // content, and the job goes on with its other outputs. A file the job
    // names itself beside the CIF is written as a file of its own, never
    // through a link found there.
    bool batchWriteFile(const QString &path, const QByteArray &content,
                        fileWrite::Named named = fileWrite::Named::ByUser);
    // The same for a write already done: error is what fileWrite said.
    bool batchWritten(const QString &path, const QString &error);
    // The HTML of the structure tables of one CIF file, which it makes the
    // window's current paper (the supporting-information page reads it).
    QString getVexaSupHtml(const QString &cifPath, const QString &stylesheet, const QString &mode);
    QString batchCifPath;     // the CIF of the batch job, as given
    QString batchCifFolder;   // its canonical folder, set by the jobs that work beside it
    QString previewHost;      // the web server of the preview pages and their images
    bool tiffFiguresOnly = false; // "-tiffs_only", or a journal layout that takes TIFF figures only
    // An accepted close asks the application to quit; tests that close
    // windows inside their own event loops switch that off.
    bool quitApplicationOnClose = true;
    // A close was asked for while the window's work was on the stack: it
    // goes on once the work has returned.
    bool closeWaiting = false;

private:
    void settleUserFolder(const QString &storedFolder);
    // The text sections that the related literature takes its citations
    // from, joined with blanks: the classic sections and the body sections.
    QString citingTextSections();
    // The platform's data folder of the program + "trovusr/", made with its
    // "tmp" folder and the template files copied in; empty when it cannot
    // be made.
    static QString automaticUserFolder(const QString &templates);
    void placeOnScreen();
    void showSplash();
    void finishSplash();
    void zoomPane(int step, const QString &explanation);
    bool readCif(const QString &fileName, QByteArray *bytes);
    // The first part of a load: the text of bytes (the file's, or an
    // autosave copy's) read into the CIF pane with its held-aside parts taken
    // out; returns the reader's block names. It asks nothing, so that it can
    // run again on the autosave copy before the rest of the load.
    QStringList readIntoPane(const QString &fileName, const QByteArray &bytes);
    // The preprint's builders read the CIF 1 core names: a text of the DDLm
    // names of CIF 2.0 gets a nearly empty paper, which this sentence
    // explains (the log, the preprint's head, a batch job's standard error);
    // empty for a text of CIF 1 names. defined tells which CIF 1 names the
    // dictionaries define, for the sentence's example.
    static QString ddlmNote(const QString &text, const std::function<bool(const QString &)> &defined);
    // The rest of the load, once, for the text that the pane holds;
    // restored: that text is an autosave copy, not the file.
    void finishLoad(const QString &fileName, const QStringList &blockNames, bool restored);
    QByteArray earlierAutosaveCopy(const QString &fileName) const;
    // Asks whether the autosave copy of fileName, left by an earlier
    // session, is to be loaded instead; never when it holds no edits.
    bool offerAutosaveCopy(const QString &fileName, const QByteArray &copy);
    // What the autosave writes: the CIF with every held-aside part put back;
    // lines, when given, says where its lines stand in the pane.
    QString autosaveText(checkCopyLines *lines = nullptr);
    // How the lines of the copy beside the CIF, as last written for a check
    // or by the autosave, stand in the pane; and those of the copy the
    // checker's latest run reads, whose report links to the pane's lines.
    checkCopyLines checkCopyMap;
    checkCopyLines lexvetLines;
    // Starts the checker on file without waiting for it; background: its end
    // is reported by lexvetFinished; eventsFirst: the events waiting are
    // processed before the start.
    void startLexvet(const QString &file, bool background, bool eventsFirst);
    // The report of the checker started last, waited for at most polls polls.
    bool reportLexvet(int polls, bool *clean);
    // Closes the viewer server's window and lets the server go; a page it
    // is still answering finishes first.
    void closeViewerServer();
    void makeScratchFolder();
    void removeScratchFolder();
    void refillBlockCombo(const QStringList &blockNames);
    // Writes each held text to its placeholder's ".cache" file of the
    // scratch folder; a file that cannot be written is skipped.
    void writeHeldItems(const QList<zCifCachedItem> &items) const;
    void closeInputWizard();
    // The batch start-up and the jobs (cifeditbatch*.cpp). How a job reads
    // its CIF: as plain text, through the CIF reader (values held aside),
    // or into a reader document that the builders then read.
    enum class batchReading { PlainText, Reader, ReaderDocument };
    void batchPrologue(const QString &cifPath, int parseType);
    // Reads the CIF into the window as the current paper; false (after
    // batchFail) when it cannot be read or is no CIF (packed, or without a
    // data block). The reader's errors, of a CIF that is read all the same,
    // are told in one line on standard error.
    bool batchReadCif(const QString &cifPath, batchReading how, int readerMode);
    // Says on standard error, once, that the paper of a CIF of the DDLm
    // names lacks most of its values, as the window's log says it.
    void batchTellDialect();
    // Fails the job with "cannot read", the file and why; false.
    bool batchCannotRead(const QString &cifPath, const QString &why);
    // Names on standard error each equation the job made no image of, and
    // lets the reader document go.
    void batchEnd();
    // The rest of the reader-document start-up, after the load.
    void batchSetText(const QString &text);
    void batchComparisonTable(const QString &option);
    void batchGeometryScript();
    void batchLoopEdit();
    // The CIF as the helper pages carry it, in a hidden text area.
    QString batchCifTextArea() const;
    void batchTemplatePreprint();
    // The paper's material from the CIF's folder, which it makes the job's
    // CIF folder: with figures, the viewer figures (drawn once, from a
    // "test.cif" copy made only where none exists), figures and schemes;
    // always the equations and the funding text. Returns the page name: the
    // CIF's file name less four characters, then ".htm".
    QString batchPaperMaterial(bool figures);
    // The paper template filled from the CIF (markers left for the caller).
    QString batchFilledTemplate(const QString &pageName, const QString &templateName, QString *scriptData);
    // Whether the template page's template is there; if not, the job fails
    // naming it.
    bool batchTemplateFound(const QString &templateName);
    void batchCompareFragment();
    void batchReferenceCheckPage();
    void batchMacromolecular(const QStringList &options);
    // The macromolecular preprint for the options, and the entry-form page.
    // With a production run the builder also fills the run's records,
    // reports and article pieces.
    QString batchMmPreprint(const QStringList &options, batchRecords::production *run);
    QString batchMmFormPage(const QString &templatePath, int formSet);
    void batchMmForms(const QStringList &options);
    void batchMmOutput(const QStringList &options);
    void batchMmProduction(const QStringList &options, QString page, const batchRecords::production &run);
    void batchSupportingPage(const QString &stylesheet);
    void batchJournalPreprint(const QString &stylesheet, const QString &layout, bool accepted);
    cif *batchReaderDocument = nullptr; // owned; deleted at the end of the job
    QByteArray batchCifCodec;           // the encoding the CIF file was read in
    // A journal-style mode command: the preprint built anew in mode.
    void buildInMode(const QString &mode);
    // Records a first full-formatting build: one dated line in the audit record.
    void writeFormattedMarker();
    // The section builders of getZunaCPreprint (cifeditpreprint*.cpp).
    void preprintProgress(preprintBuild &build, int value, const QString &label);
    // Keeping the two panes in step (cifeditsynccif.cpp, cifeditsyncpreprint.cpp).
    // The data name of a fixed section frame of the paper, or empty.
    QString sectionDataName(QTextFrame *frame) const;
    bool frameItem(QTextFrame *frame, QString *block, QString *dataName, QTextFrame **matched = nullptr) const;
    void handOverFrame(QTextFrame *frame);
    // The preprint's cursor handling (cifeditsyncpreprintcursor.cpp).
    // The frame's edits to the converter, or logged where they cannot go.
    void handOverEdits(QTextFrame *section, const QString &block, const QString &dataName);
    void setPreprintReadOnly(bool readOnly);
    bool selectCifItem(const QString &block, const QString &dataName);
    bool blockFrameOf(QTextFrame *frame, bool parentToo, QString *block, QString *dataName,
                      QTextFrame **shown = nullptr) const;
    void fixedFrameRule(QTextFrame *entry);
    void sectionRule(QTextFrame *entry, const QString &dataName);
    void itemLinkPath(const QString &link);
    void showMmCifInfo(const QString &dataName);
    // Missing items and publication blocks (cifeditsyncpreprintmissing.cpp).
    void authorRule();
    void contactRule();
    // The publication block that a missing publication item goes into.
    // With none the user chooses between the paper wizard and a new block;
    // items spread over several blocks are gathered into the first of them.
    // *made: 0 the block was there, 1 a block was added or the items were
    // gathered (the preprint is to be built anew), 2 a block was added for
    // the wizard. Empty when the user cancelled or no block resulted.
    QString publicationBlockFor(int *made);
    // What follows a publication block made as *made of publicationBlockFor says.
    void afterPublicationBlockMade(int made);
    // The place of the preprint cursor by the item whose frame holds it, so
    // that a new build of the preprint can put it back.
    struct preprintPlace {
        QString block;
        QString dataName;
        int offset = -1; // from the start of the item's frame; -1: in no item's frame
        bool focused = false;
    };
    preprintPlace preprintPlaceNow() const;
    void returnToPreprintPlace(const preprintPlace &place);
    // The frame of the last build that shows the item; null when none does.
    QTextFrame *frameShowing(const QString &block, const QString &dataName) const;
    QTextCursor insertAfterDataLine(const QString &block, const QString &text);
    void addMissingItem(const QString &value, const QString &block, const QString &dataName);
    void writeIntoAddedItem(const QString &value, const QString &block, const QString &dataName);
    // After an undo in the preprint: when it took back all that was typed
    // into a section whose item the typing added, the item goes again and
    // true; false when the undo is to be handed over as any edit.
    bool takeBackAddedItem();
    void askForAuthorWizard();
    // The CIF text of a frame as the preprint shows it now (cifeditsyncpreprintall.cpp).
    QString frameHtmlForCif(QTextFrame *frame) const;
    QString cifTextFromFrame(QTextFrame *frame);
    bool frameEdited(QTextFrame *frame) const;
    void forgetEdits(QTextFrame *frame);
    // The paper-body rows after a CIF edit (cifeditsyncpreprintbody.cpp).
    void updateBodyRows(const QString &block, const QString &dataName, const int &position);
    void updateBodyRow(int row, int columns, const QList<CifLoopItem> &items, int selected, int cursorOffset,
                       const QString &selectedColumn, int blockIndex);
    void writeBodyCell(const QString &value, const QString &block, const QString &dataName);
    // The preprint update after a CIF edit, by branch (cifeditsynccif*.cpp).
    // The data name of the nearest data-name line at or above line within
    // its block and loop, with that line's position; empty when none.
    QString dataNameAbove(QTextBlock line, int *linePosition);
    void keepCursorOutOfProtectedItem(const QString &block, const QString &dataName, const QTextCursor &cursor);
    void updateAuthorList();
    bool updateSectionText(cifUpdate &update);
    // The value at the CIF cursor, marked where the cursor stands in a text
    // field; *go is false when its frame is to be left as it is (TeX, an
    // unquoted null value with nullTest, a name that is not the item's).
    QString readUpdateValue(cifUpdate &update, bool nullTest, bool *go);
    // Writes the converted value, or logs the syntax error and writes nothing.
    void writeUpdateValue(cifUpdate &update, QTextFrame *frame, const QString &html);
    void updateFigureCaptions(cifUpdate &update);
    void updateContactEmail(cifUpdate &update);
    // The e-mail frame's HTML for a contact e-mail as the journal prints it,
    // with its label; empty for a null value.
    QString contactEmailHtml(const QString &email, bool *converted);
    void updateGenericItem(cifUpdate &update);
    bool updateExtraTable(cifUpdate &update);
    void updateBlockTables(cifUpdate &update);
    void updateGeometryTables(cifUpdate &update);
    // An edit inside one row of a bond, contact, angle or torsion loop that
    // changes only that row's cell: the one table row is rewritten in place.
    // False, with nothing changed, where it cannot be shown to be so.
    bool updateGeometryRow(cifUpdate &update);
    // The block's geometry loops as the last full build of its tables read
    // them, for updateGeometryRow.
    void rememberGeometryRows(const Cifblock &block, const QString &cellMode);
    // Whether the rows held for the block still read as the pane shows them
    // after a change elsewhere, the edited line aside; where they do, they
    // are taken as the pane's again.
    bool recheckGeometryRows(const Cifblock &block, int editedLine);
    void updateLinkedItem(cifUpdate &update, QTextFrame *frame, bool skipLooped, bool everyLink = false);
    // An item of a block that is no structure, in the tables of the
    // structures that read it through their links.
    void updateLinkedStructures(cifUpdate &update);
    // Whether a frame is one the preprint's layout or build made.
    // The sibling frame before frame, null for the first one.
    QTextFrame *frameBefore(QTextFrame *frame) const;
    // Deletes a frame from the preprint and from every list that names it.
    void removePreprintFrame(QTextFrame *frame);
    bool isPreprintFrame(QTextFrame *frame) const;
    void placePreprintCursor(QTextFrame *frame);
    // The HTML of one extra table of a block, as the preprint shows it.
    QString extraTableHtml(const QString &block, const QString &letter, const QString &formattingOption);
    // With several structures each table caption ends with its block's name.
    static void nameTableCaptions(const QString &blockName, const QList<QString *> &texts);
    QString preprintText(preprintBuild &build, const CifDataItem &item, const QString &texText,
                         const QString &placeholder, bool logMissing, bool formatBondsFirst);
    QString preprintConvert(preprintBuild &build, const QString &text, const QString &option,
                            const QString &itemName);
    // A heading's label in the mode's text colour, bold, in the sans-serif face.
    static QString headingLabelHtml(const QString &foreground, const QString &label);
    QString preprintLabel(const preprintBuild &build, const QString &label) const;
    QString preprintInfoLink(const preprintBuild &build, const QString &dataName, const QString &icon) const;
    QTextFrame *insertFrameAt(int position, const QTextFrameFormat &format);
    QTextFrame *insertFrameAfter(QTextFrame *anchor, const QTextFrameFormat &format);
    QTextFrame *appendFrameTo(QTextFrame *container, const QTextFrameFormat &format);
    void recordFrame(const QString &block, const QString &dataName, QTextFrame *frame);
    void preprintHead(preprintBuild &build);
    void preprintPrepare(preprintBuild &build);
    void preprintTextSections(preprintBuild &build);
    // Inserts a section heading bar at at: a one-row table in the mode's
    // background, no border, full width, the given column widths, cells
    // centred vertically; *info is the first cell, indented for its links.
    static QTextTable *insertHeadingBar(QTextCursor *at, const QString &background,
                                       const QVector<QTextLength> &columns, QTextCursor *info);
    QTextFrame *sectionHeadingTable(preprintBuild &build, QTextFrame *anchor, const QString &dataName,
                                    const QString &label, const QString &links, QPointer<QTextFrame> *headFrame);
    void preprintClassicSections(preprintBuild &build);
    void preprintHeader(preprintBuild &build);
    void preprintBlockTables(preprintBuild &build);
    void preprintBlockHeading(preprintBuild &build, Cifblock &block);
    void preprintExptlTable(preprintBuild &build, Cifblock &block);
    void preprintBlockTextItem(preprintBuild &build, Cifblock &block, const QString &dataName,
                               const QString &missing, bool always);
    void preprintGeometry(preprintBuild &build, Cifblock &block, bool coordinates);
    QString preprintGeometryTable(preprintBuild &build, QString text, bool warn);
    // A geometry table's text (not "?" nor empty) made HTML for its frame,
    // without the paragraph around it.
    QString geometryTableHtml(const QString &text, bool warn);
    // Writes a geometry table frame of the build. With plainRows (the rows
    // of its loops hold nothing the markup conversion reads), the tables of
    // a large table that wait are made HTML only when they are written.
    void preprintGeometryFrame(preprintBuild &build, QTextFrame *frame, const QString &text, bool warn,
                               bool plainRows);
    QTextFrame *preprintTableFrame(const QString &cifName);
    void preprintBondFrames(preprintBuild &build, Cifblock &block, const QString &geometry, const QString &hbonds,
                            bool plainRows);
    void preprintComparison(preprintBuild &build);
    void preprintRefinement(preprintBuild &build);
    void preprintComputing(preprintBuild &build);
    void preprintClosing(preprintBuild &build);
    // The parts the preprint build asks other layers for, each in one spot.
    // The author block of the paper, empty when the CIF names no author.
    QString preprintAuthorBlock();
    void preprintGeometryStrings(const QString &tableCode, Cifblock *block, QString *geometry, QString *hbonds,
                                 QString *coordinates);
    QString preprintComputerProgs(int structureCount);
    // The paper's reference list read afresh into paperRefs, one entry per
    // reference: its marked text for "fullformat", else its working text.
    QStringList preprintReferences(const QString &formattingOption);
    // The small-angle-scattering summary table of the CIF in the pane, or
    // the empty text for a CIF without scattering results.
    QString scatteringTables();
    // Inserts text with the preprint and its updates held while it goes in,
    // and then gathers the publication items into the first block if asked.
    void insertHeld(QTextCursor *cursor, const QString &text, bool gatherPublicationItems = false);
    // Explains a command that is not available at the mouse pointer.
    void explain(const QString &text);
    cifSyntaxHighlighter *syntaxHighlighter() const;

public:
    // --- preprint links and editing (cifeditpreprintlinks*.cpp, cifeditpreprintedit*.cpp) ---
    // The tool tip of an action link's href; empty for any other link.
    static QString actionLinkToolTip(const QString &href);
    // The paper-body rows of the _publ_body loop (row indexes from 0; -1
    // appends) and a section's level (row from 1), each followed by a new
    // build of the preprint.
    void addTrovBodyRow(const int &row);
    void deleteTrovBodyRow(const int &row);
    void moveTrovBodyRow(const int &from, const int &to);
    void changeSecLevel(const int &row, const QString &level);
    // Comments a classic text section out of the CIF (after asking, when it
    // holds text) and takes its frames out of the preprint.
    void delTrovSecAction_activated(const QString &dataName);
    void moveTableUpAction_activated();
    void moveTableDownAction_activated();
    void delTableAction_activated();
    // Shows the options dialog of the comparison table (nothing before the
    // first comparison table was built); its Apply rebuilds the table.
    void exptlOptionsAction_activated();
    // The comparison table built again with the applied options and written
    // into its frame of the preprint, the tables then numbered again.
    void rebuildExptlTable(const QStringList &blocks, const QString &headerItem, const QStringList &supItems,
                           const int &columns, const int &useHeadnotes);
    // Writes the comparison table's HTML into its preprint frame.
    void writeComparisonTable(QTextFrame *frame, QString html);
    // Opens the equation editor on the equation whose image is under the
    // cursor; false when there is none.
    bool openEquationAtCursor(const QTextCursor &cursor);
    // Records which pane the author used last (for the symbol picker).
    void trackFocusedPane();
    QPointer<QTextEdit> lastFocusedPane; // the pane whose cursor the author moved last
    QTextCursor lastKeyCopy;             // the CIF place after the last key copied there
    QPointer<CifTexEditor> texEditorWindow; // the newest equation editor

    // The section commands for the section under the preprint's cursor.
    void moveSecUpAction_activated();
    void moveSecDownAction_activated();
    void addSecAction_activated();
    void delSecAction_activated();
    void changeSecLevelAction_activated();
    QAction *moveSecUpAction = nullptr, *moveSecDownAction = nullptr, *addSecAction = nullptr,
            *delSecAction = nullptr, *changeSecLevelAction = nullptr;

private:
    // The icon suffix and colours of the body-section headings in the
    // preprint's mode.
    struct bodyStyle {
        QString iconSuffix;
        QString background;
        QString foreground;
    };
    bodyStyle currentBodyStyle() const;
    QString bodyIconLink(const bodyStyle &style, const QString &href, const QString &icon) const;
    // Removes the frames and records of the last drawing of the body
    // sections; returns where the new ones go.
    int clearBodySections(QList<CifHtmFrame> *records);
    void drawBodySection(QTextCursor *at, const bodyStyle &style, int blockIndex, int row, const QString &number,
                         const QString &nextLevel, bool outOfOrder, const QString &title, const QString &contents);
    QString bodyLoopBlock();
    // The first block that holds the data name; else the publication block,
    // the first block holding publication items or the first block.
    QString publicationItemBlock(const QString &dataName);
    // The index of a block in the block list, 0 when it is not there.
    int bodyBlockIndex(const QString &block) const;
    bool readBodyLoop(const QString &block, CifLoop *loop);
    // Writes the changed loop into the CIF and draws the body sections anew.
    void writeBodyLoop(const QString &block, CifLoop *loop);
    // The 1-based row of the body section under the preprint's cursor; 0
    // when there is none, and *found false when no section frame is there.
    int bodyRowAtCursor(bool *found);
    bool preprintFormattingAllowed(const QString &description);
    static QString scriptedSymbolHtml(QString html, QTextCharFormat::VerticalAlignment alignment);
    void scriptSelection(QTextCharFormat::VerticalAlignment alignment, const QString &description);
    bool keyCopyFrame(QTextFrame *frame) const;
    // Whether a CIF position lies in the item that a preprint frame shows.
    bool keyCopyPlace(QTextFrame *frame, int position);
    bool symbolFrame(QTextFrame *frame) const;
    void openTexEditor(const CifEquation &equation);

public:
    // Clipboard text as it goes into the CIF pane: markup and characters
    // turned into CIF codes, "~", "^" and CIF codes kept; a character
    // without a code kept, in a CIF 1.1 file as its numeric character code,
    // with a log line that names it where it is outside the known set. The
    // text ends at a NUL.
    QString pastedCifText(QString text);
    bool preprintPasteAllowed() const;
    // "(", then "|" and each atom label of the blocks with atom sites, ")":
    // the rows of these labels are skipped by the spelling dialog.
    QString atomLabelPattern();
    // The names of the paper's authors as the CIF gives them, trimmed, and
    // the surnames of the authors its references cite.
    QStringList authorNames();
    // The computing programs of "py/prog.map" as the paper writes them, and
    // the letter words of those with digits or hyphens: no spelling mistakes.
    QStringList computingProgramNames();
    // The frame text of the figure captions, numbered, from the captions'
    // CIF text; *tagsOk false when their markup does not balance.
    QString figureFrameHtml(const QString &captions, const QString &formattingOption, bool *tagsOk);
    // The captions of a figure-captions text, one per paragraph, empty ones left out.
    static QStringList captionParagraphs(const QString &captions);
    // The heading paragraph of Figure number above a caption rewritten from
    // the CIF; while images are shown it carries the link that shows them.
    QString figureHeading(int number) const;
    // The file beside the CIF that the figure search takes for the image
    // added as figure number (a new scheme for 0): file itself when the
    // search finds it so already, else a copy under stem, "fig" or
    // "scheme", the number and, for a further image of a figure, the
    // letter after its last one ("paperfig1.png", "paperfig1a.png"),
    // written after asking where another picture has that name. file
    // itself when none could be written; *note says what was done, and
    // *findable whether the search finds the image returned.
    QString keptImage(const QString &file, int number, QString *note, bool *findable);
    // Writes the figure captions into the CIF, adding the captions item to
    // the paper's block (else the first block) when the CIF has none.
    void writeFigureCaptions(const QString &captions);
    // The caption of the figure under the cursor, selected in *range, when
    // the cursor stands in the figure frame's text (a caption or a heading);
    // false elsewhere.
    bool captionAt(const QTextCursor &at, QTextCursor *range) const;
    // The figure (or scheme) image whose frame holds the preprint cursor:
    // its list, figure and image; the figures are searched only while
    // imagesShown is set, the schemes also without it when asked to.
    bool imageAtCursor(bool schemesWithoutFlag, QList<CifGraphic> **list, int *graphic, int *image);
    // A title's HTML without the spacing of standard uncertainties and thin spaces.
    static QString titleWithoutSpacing(QString title);
    // The dagger that points from the title at its footnote, as the title
    // frame ends with it; empty when the CIF has no footnote.
    QString titleFootnoteSign();

private:
    // The uncited references of a check added to the text item of the style
    // (cifeditrefresults.cpp).
    struct uncitedTarget;
    void addUncitedReferences(const uncitedTarget &target, const QString &paragraph);
    // Spelling of the preprint (cifeditspellpreprint.cpp).
    QString markedItemHtml(spellThread *speller, const CifDataItem &item, bool *tagsOk);
    // writeToFrame (mode 0) for HTML with spelling marks, drawn as red waves.
    void writeMarkedFrame(QTextFrame *frame, const QString &html);
    void markBodySections(spellThread *speller);
    // For a word of the preprint that the spell check marked, under the
    // cursor in a text the author may edit: the checker's suggestions put
    // first in menu, each replacing the word when chosen. The actions are
    // the menu's; the caller deletes them after the menu has run.
    QList<QAction *> offerSpellingSuggestions(QMenu *menu);
    // The frame under the preprint cursor goes over to the CIF now, as on
    // a move out of it.
    void handOverCursorFrame();
};

#endif
