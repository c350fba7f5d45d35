#ifndef KESTROW_CORE_CIFCORE_H
#define KESTROW_CORE_CIFCORE_H

#include "common/cifblock.h"
#include "common/cifloop.h"
#include "convert/ciftohtm.h"
#include "common/cifdataitem.h"
#include "core/cifloopitem.h"
#include "core/cifspacegroup.h"
#include "common/dicdataitem.h"
#include "common/textfold.h"
#include "core/diclookup.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QRegExp>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>

#include <functional>
#include <memory>

class QSyntaxHighlighter;
class QTextDocument;
class QWidget;
class cif;
class cifTextLines;
class cifTextSnapshot;
struct cifHeadingIndex;

// The layer through which the rest of the main window reads and edits the
// open CIF as plain text, line by line, directly in the CIF pane's document.
//
// Lines are the text blocks of the document, positions character offsets
// from its start. Lookups walk a snapshot of the text that is brought up to
// date with every edit, the user's or the layer's own (see cifTextSnapshot):
// they answer exactly as a walk of the document itself would. Lookups answer
// -1, an empty block name or "NOT FOUND" when they find nothing; the block
// name "BRELK" (any case) asks the operations that accept it to search every
// block. An operation that hands back a cursor sets it null first, so a null
// cursor afterwards means that nothing was found or written.
//
// The members that describe the value read last (lastDelimiter, lastTexTag,
// lastValueStart, lastValueEnd, lastLoopList) are overwritten by every read;
// callers read them straight after the call.
class cifCore : public cifToHtm
{
public:
    // The log as cifStringF takes it: a batch check gives a logStore.
    explicit cifCore(QWidget *parent, logService *log = nullptr);
    ~cifCore() override;

    // The loop mode of the readers of structure tables: a loop is checked as
    // in mode 1 but read whatever its length, so that a block with thousands
    // of angles keeps its angle table.
    static constexpr int tableLoopMode = 2;

    // --- document and data blocks (cifcoreblocks.cpp) ---
    // Makes document the text that every later operation reads and edits.
    void setTextEdit(QTextDocument *document);
    // The same for a document the caller has just set to plainText with
    // setPlainText(): the text is kept as the lookups' copy of the document
    // instead of being read back out of it (a batch check of a large CIF).
    void setTextEdit(QTextDocument *document, QString plainText);
    // Puts the document's text back to textBefore after a build that was to
    // leave it as it found it: its edits undone while the undo steps since
    // undoBefore reach, else the whole text set anew. False when the text
    // had not changed.
    bool restoreCifText(const QString &textBefore, int undoBefore);
    // Position of the heading line of the named block (case-sensitive), or -1.
    int findDatablock(const QString &block);
    // Off, every lookup walks the document itself and nothing is kept
    // between lookups; for checks of the snapshot against the document.
    void setTextSnapshotEnabled(bool on);
    // Name of the block that holds the position, or "" when none does.
    QString findCurrentDatablock(const int &position);
    // The data blocks in text order, with their extent and content flags.
    QList<Cifblock> getDatablocks();

    // --- data names (cifcoredataname.cpp) ---
    // Position of the line holding the data name in the block, or of its
    // loop's "loop_" line; -1 when absent. Names and blocks compare without
    // regard to case.
    int findDataname(const QString &block, const QString &dataName);
    // True when the line at linePosition really lies in the text field that
    // the ";" line at fieldStart opened.
    bool checkDatanameInTextfield(const QString &text, const int &linePosition, const int &fieldStart);
    // Logs that word, at the line at position, stands inside a text field;
    // a warning the log window shows already is not written again.
    void logTextFieldWarning(const QString &word, int position);
    // Inserts text as a new line after the block's heading; false when the
    // block is not found.
    bool addDataItem(const QString &block, const QString &text);

    // --- loops (cifcoreloopparse.cpp, cifcoreloop.cpp) ---
    // The loop text (from its "loop_" line on) in list form: the number of
    // names, the names, the values row by row; "SYNTAX ERROR" when values
    // stand on the "loop_" line. Faulty lines are logged and their document
    // line numbers (counted from lastValueStart's line) appended to
    // errorLines, which may be null.
    QStringList findDatavalueLoopFromString(const QString &loopText, QList<int> *errorLines);
    // The same loop as records with offsets into the loop text; *selection
    // goes in as an offset and comes back as the index (without the count
    // record) of the value holding it, or -1.
    QList<CifLoopItem> findDatavalueLoopFromStringAndSelectItem(const QString &loopText, int *selection,
                                                                QList<int> *errorLines);
    // The text of the loop whose "loop_" line holds position, selected in
    // *cursor; "NOT FOUND" and a null cursor when there is none, or when the
    // strict mode gives up on it: mode 1 on a loop past 1000 lines or with a
    // data name inside a text field, mode 2 (the table readers) only on the
    // latter. Any other mode reads on.
    QString findPureLoopText(const int &position, const int &loopMode, QTextCursor *cursor, int keepTrailing);
    // The loop at loopPosition in list form, its faulty lines marked for the
    // highlighter; "NOT FOUND" when it cannot be read.
    QStringList findDatavalueLoop(const QString &dataName, int loopPosition, const int &loopMode);

    // --- values (cifcorevalue.cpp) ---
    // The value after the data name whose line starts at namePosition (a
    // looped item: its loop as an HTML table), selected in *cursor; option 9
    // selects the delimiters too, an option above 9 is the pane's cursor,
    // marked in a text field's value. "NOT FOUND" for position -1, an empty
    // text when the name has no value.
    QString findDatavalue(const QString &block, const QString &dataName, int namePosition, int option,
                          QTextCursor *cursor, const int &loopMode);
    // The item of a block ("BRELK": any block) as a record. joinMode 1: a
    // looped item's value is its column joined; 2: the same list form, the
    // value only the column's first two values joined, which tells a
    // column from a null value as well, for callers that read the rows.
    CifDataItem getDatavalue(const QString &block, const QString &dataName, const int &joinMode, QTextCursor *cursor,
                             const int &loopMode);

    // --- editing (cifcorereplace.cpp) ---
    // Writes a new value: as a text field for the write form ";", with its
    // own delimiters for "REMOVE", otherwise between the old delimiters where
    // they can hold it. Refusals are logged; *cursor stays null then. A text
    // field is folded without breaking a part that keepWhole names.
    void replaceCifItem(const QString &block, const QString &dataName, const QString &value, const QString &writeForm,
                        QTextCursor *cursor, const textFold::unbrokenParts &keepWhole = nullptr);
    // The whole item, name and value, or the whole loop holding it: selected,
    // commented out, or replaced (deleted for an empty text). False when the
    // item or its value is not found.
    bool selectEntireCifItem(const QString &block, const QString &dataName, QTextCursor *cursor);
    bool commentoutEntireCifItem(const QString &block, const QString &dataName, QTextCursor *cursor);
    bool replaceEntireCifItem(const QString &block, const QString &dataName, const QString &text, QTextCursor *cursor);

    // --- item retrieval (cifcoregetdata.cpp) ---
    // The item under the name or its alternatives (empty: none), with its
    // preview link; items missing in a block are looked up in its linked
    // blocks. Reads the reader model while useCifObject is set.
    CifDataItem getCifData(const QString &block, const QString &dataName, const QString &altName1,
                           const QString &altName2, const int &joinMode, const int &skipCheck, const int &loopMode);
    // A plain unquoted value as the CIF pane writes it: the value reading
    // turns its underscores into blanks (the rule that serves space groups
    // and the like), which a code or an identifier must keep. Any other
    // value as it was read.
    QString writtenValue(const CifDataItem &item) const;
    // The item as the block itself holds it, from the reader model or the
    // pane as getCifData reads it, without the linked blocks.
    CifDataItem blockCifData(const QString &block, const QString &dataName, const QString &altName1,
                             const QString &altName2, const int &joinMode, const int &skipCheck,
                             const int &loopMode);
    // The same, always from the pane, without the linked blocks.
    CifDataItem getCifDataAlpha(const QString &block, const QString &dataName, const QString &altName1,
                                const QString &altName2, const int &joinMode, const int &skipCheck,
                                const int &loopMode);

    // --- dictionaries named by the CIF (cifcoredictionaries.cpp) ---
    // Lower-case file names without repeats: "cif_core.dic", then block by
    // block the names of its _audit_conform dictionary item (a blank in a
    // single name read as "_") and the powder, charge-density and
    // modulated-structure dictionaries when the block holds such data.
    QStringList getDictionaries();
    // True for a name that can only mean a file of the dictionary folder: no
    // folder part, not "." or "..".
    static bool isPlainDictionaryName(const QString &name);
    // True when a name is that of a macromolecular dictionary ("cif_mm.dic",
    // or any name holding "pdbx"): the CIF is then a macromolecular one.
    static bool namesMacromolecularDictionary(const QStringList &dictionaries);
    // The dictionary files a fresh check of the CIF reads, in search order,
    // as the main window loads them for the names of getDictionaries: the
    // core dictionary first, or for a macromolecular CIF "cif_pdbx.dic" in
    // place of the core and of the other names of the macromolecular one.
    static QStringList dictionarySearchOrder(const QStringList &dictionaries, bool macromolecular);

    // --- space-group list (cifcorespacegroups.cpp) ---
    // Replaces spaceGroups by the rows of "user/spacegrps.txt" under the
    // program folder: "#" lines are comments, five fields split at "@"; a
    // missing file leaves the list empty.
    void getSpaceGroups();

    // --- space-group symbols (cifcorespacegroupcheck.cpp) ---
    // The index of the trimmed symbol in spaceGroups (notation holding
    // "h-m": Hermann-Mauguin, else holding "hall": Hall), or -1 after a
    // logged warning.
    int checkSpaceGroup(const QString &symbol, const QString &notation);
    // Logs whether the block's two symbols are known and name one group.
    void checkSpaceGroupSymbols(const Cifblock &block);
    // The index in spaceGroups of a Hall symbol (trimmed, any letter case),
    // or -1; nothing is logged.
    int hallSymbolRow(const QString &symbol) const;
    // The Hermann-Mauguin symbol of the block's group where the block gives
    // none: that of the row of its Hall symbol (under either data name), or,
    // failing that, of its International Tables number where every row of
    // the number has one symbol (a number names no setting). Empty when
    // neither names one.
    QString impliedHermannMauguin(const QString &block);
    // item, a Hermann-Mauguin symbol read as null, with the implied symbol as
    // its value, shown and linked as the symbol read under item's data name
    // would be; item as it came where none is implied.
    CifDataItem withImpliedHermannMauguin(const QString &block, CifDataItem item);

    // --- cell against crystal system (cifcorecellcheck.cpp) ---
    // "OK" when the cell (s.u. allowed, "NOT FOUND" read as "?") fits the
    // crystal system, else the system the cell values indicate.
    QString checkCellData(const QString &crystalSystem, const QString &a, const QString &b, const QString &c,
                          const QString &alpha, const QString &beta, const QString &gamma);

    // --- value rules beyond the dictionary (cifcorespecialcheck.cpp) ---
    // False when the melting point lies below the diffraction temperature;
    // empty arguments are read from the block and handed back.
    bool meltingPointOK(const QString &block, QString *meltingPoint, QString *temperature);
    // A message paragraph for a crystal colour or formula value that breaks
    // the rules of its item; empty otherwise.
    QString specialCheck(const QString &dataName, const QString &value);

    // --- dictionary check of the whole CIF (cifcoreparsecif.cpp) ---
    // Walks the pane's text and logs every finding with links to it.
    void parseCif();
    // The findings of the last run: those of the walk (items, loops and the
    // walk's own) in text order, then the space-group messages; each with
    // the position of its line (a space-group message: of its item, or of
    // the block's heading when the item is missing), its data name (the
    // first of a loop; empty where none) and its messages.
    struct CheckFinding {
        int position = 0;
        QString dataName;
        QString messages;
    };
    QList<CheckFinding> lastCheckFindings;
    // A finding's messages as plain text lines, each with the data name it
    // speaks of (the first one in it, else the finding's).
    static QList<QPair<QString, QString>> findingLines(const CheckFinding &finding);
    QString validationAddress; // shown in the closing lines of a check run

    // --- loop checks (cifcorecheckloop.cpp) ---
    // "end position blank messages" for the loop whose "loop_" line is at
    // position: keys, duplicate rows, names and values.
    QString fetchAndCheckLoop(const QString &block, const int &position);
    // The name and value checks of the loop an item carries.
    QString CheckLoop(const CifDataItem &item);

    // --- value check (cifcheckdata.cpp, by cifValueRules) ---
    // Messages for one value that breaks its definition's type, range or
    // permitted values; empty when it passes.
    QString checkDataTypeAndValue(const dicDataItem &entry, const CifDataItem &item);

    // --- automatic corrections (cifcoreautocorrect.cpp) ---
    // Rewrites known wrong values of every structure block in the pane.
    void autocorrectDataitems();
    void autocorrectDataitemsInBlock(const QString &block);

    // --- preview HTML of a value (ciftohtmstr.cpp) ---
    // The markup converted, then the journal-style formatting that options
    // asks for ("fullformat", "progformat", "nounitformat"), the spacers,
    // "et al." in italics and the user's symbol font; "?" for an empty value.
    // Clears *ok on unpaired markers or unbalanced italic or bold tags.
    QString cifToHtmStr(const QString &value, const QString &options, bool *ok);

    // --- dictionary check of one item (cifcheckdata.cpp) ---
    // Fills *definition with the item's dictionary entry; nothing at all
    // while no dictionary is loaded.
    QString checkCifData(const CifDataItem &item, dicDataItem *definition);
    // "end position blank messages" for one name of a block, for the
    // whole-CIF run; logs and marks nothing.
    QString checkCifDataItem(const QString &block, const QString &dataName);
    // The definition of a data name from the loaded dictionaries, "NOT
    // FOUND" as its found name when none defines it; folder, when not empty,
    // is where side files of extra values are read from. Exact hits are
    // kept in dicItemCache.
    dicDataItem getDicData(const QString &dataName, const QString &folder);
    // Forgets every kept definition; called whenever the loaded
    // dictionaries change or another CIF is opened.
    void clearDicCache();
    // True for names that are never reported as missing from the
    // dictionaries: names of other programs' and of our own prefixes, also
    // as the item part of a dotted name ("_refine.vexa_...").
    static bool dictionaryException(const QString &dataName);

    // --- dialect (cifcoredialect.cpp) ---
    // The first DDLm data name of CIF 2.0 ("_cell.length_a") that the text
    // writes outside its text fields, our own dotted names and the author
    // loop's (read in either form) aside; empty for a CIF of CIF 1 core
    // names. With isCif1Name, the first whose CIF 1 form (the dot an
    // underscore: "_cell_length_a") it accepts comes first, and that form
    // is given in *cif1Name; when no name has one, *cif1Name is empty.
    static QString ddlmDataName(const QString &cifText,
                                const std::function<bool(const QString &)> &isCif1Name = nullptr,
                                QString *cif1Name = nullptr);

    // --- block links (cifcorelinks.cpp) ---
    // Codes, types and links of powder, modulated, composite and reference
    // blocks, filled into the records in place; true when any were found.
    bool getBlockLinkData(QList<Cifblock> *blocks);

    // --- gathered loops (cifcorecreateloop.cpp) ---
    // The items of the names in one block gathered into one loop. Mode 0
    // only gathers; 1 to 98 also tidy the block so the items stand in that
    // loop (2 and 3 between marker lines); 99 takes them out of the text.
    CifLoop createCifLoop(const QString &block, const QStringList &names, const QString &category, int mode,
                          const QStringList &defaults);
    // The same over every block of datablocks, joined; mode 99 writes the
    // joined loop at the end of the CIF, mode 100 leaves that to the caller.
    CifLoop createGlobalCifLoop(const QStringList &names, const QString &category, int mode);

    // --- block identifiers and the publication block (cifcoreblockids.cpp) ---
    // Gives every block its own lasting identifier in the CIF and fills the
    // records' blockUuid and the two identifier maps.
    void setBlockUuids(QList<Cifblock> *blocks);
    // The block of datablocks that holds the paper's publication items,
    // "MULTIPLE TROV" or "NO TROV"; *firstBlock (may be null; only when
    // empty) gets the first such block when there are several.
    QString getTrovBlock(QString *firstBlock);

    cif *cifObject;             // the reader model of batch runs; not owned
    bool useCifObject;          // read blocks and items from cifObject
    // Set while the related-literature paragraph is built: a value written
    // meanwhile (while its dialog is open) skips the suspension and tag tests.
    bool refsUpdating = false;
    QTextDocument *cifDocument; // the CIF pane's document; not owned
    // The values whose superscript or subscript mark was left open, in the
    // order met: data name and the line, which follows later edits. The main
    // window clears them with mismatchedMarkup.
    struct UnclosedMark {
        QString dataName;
        QTextCursor at;
    };
    QList<UnclosedMark> unclosedMarks;
    // Each of them as "name (line N)".
    QStringList unclosedMarkPlaces() const;
    QString appDir;
    QString userDir;
    QString tmpDir;
    QString symbolFont;
    QList<Cifblock> datablocks; // the blocks as the main window last listed them
    QStringList dicNames;
    QList<dicDataItem> dicItemCache;
    // The findings of the value check in the log of the open CIF, by block,
    // data name and value: an item is checked at every keystroke and by
    // every builder that shows it, and logged once; the last one logged, in
    // the same form, gives way to the next finding about its item.
    QSet<QString> loggedFindings;
    QString lastFinding;
    QList<CifSpaceGroup> spaceGroups;
    // checkSpaceGroup's loose patterns, by the stored form they are made of.
    QHash<QString, QRegExp> looseSymbolPatterns;
    QHash<QString, QString> blockNameById;
    QHash<QString, QString> blockIdByName;
    QSyntaxHighlighter *cifHighlighter; // the pane's highlighter; none in batch runs
    dicLookup *newDicForm;                // browsers of the loaded dictionaries; not owned
    QList<dicLookup *> dicForms;
    QString lastDelimiter;
    // The delimiters of the loop read last by findDatavalueLoopFromString,
    // one code a list-form entry (loopdelimiters.h): lastDelimiter unjoined.
    QString lastLoopDelimiters;
    QString lastTexTag;
    QStringList textFieldDatanames; // names met alone on a text field's last line
    int lastValueStart;
    int lastValueEnd;
    QStringList lastLoopList;

    // The lines of the bound document from the line that holds position on.
    cifTextLines textLines(int position = 0);
    // Where text first stands in the bound document at or after position
    // from, or -1: a search of the snapshot, as QTextDocument::find searches
    // the document line by line (text holds no line break).
    int findText(const QString &text, int from, Qt::CaseSensitivity sensitivity);
    // The document's text as the file holds it (cifFileText): for the bound
    // document made from the snapshot, a copy of its text rather than a walk
    // over every line; any other document (a build may bind a copy for a
    // while) is read itself.
    QString fileText(QTextDocument *document);

private:
    std::unique_ptr<cifTextSnapshot> textSnapshot;
    std::unique_ptr<cifHeadingIndex> headingLines;
    // The headings of the bound document as its snapshot has them, brought
    // up to date first; null while the snapshot is switched off, where the
    // lookups walk the document themselves (cifcoreheadings.cpp).
    const cifHeadingIndex *headingIndex();
    // Where the block whose heading line is at heading ends: the next
    // heading outside its text fields, or -1 at the end of the text.
    int nextHeading(int heading);
    // The heading lines from lines on, with the ";" toggle of a walk that
    // starts there: taken gets each heading's trimmed line, its position and
    // where the text field the toggle has open began (-1 for none), and
    // ends the walk by answering true. The position of the heading taken,
    // or -1.
    int walkHeadings(cifTextLines lines, const std::function<bool(const QStringRef &, int, int)> &taken);
    bool keepingFindings = false; // set while parseCif runs
    // getCifData with the record of the block looked up through firstRecord
    // (the index in datablocks of the first record of each name, which the
    // caller keeps while it changes no record's name or place) instead of
    // a walk over the records: for a lookup in every block of thousands.
    CifDataItem getCifData(const QString &block, const QString &dataName, const QString &altName1,
                           const QString &altName2, const int &joinMode, const int &skipCheck, const int &loopMode,
                           const QHash<QString, int> *firstRecord);

    // Logs a message of a check; while parseCif runs it is kept in
    // lastCheckFindings as well.
    void logCheckMessage(const QString &message, int level, int position, const QString &dataName);
    int checkSpaceGroup(const QString &symbol, const QString &notation, const CifDataItem &item);

    void markErrorLine(QTextBlock line, int column);
    int documentLineStart(int lineNumber) const;
    void logMissingQuote(QChar quote, int lineNumber, QList<int> *errorLines);
    int loopImbalance(int columns, int values, int loopLine, QList<int> *errorLines);
    QTextCursor cursorAfterHeading(int headingPosition);
    // Reads the loop whose "loop_" line is at loopPosition into lastLoopList
    // as findDatavalue reads a looped item, without making its table.
    void readLoopItem(const QString &dataName, int loopPosition, int loopMode);
    QString linkItem(const QString &block, const QString &dataName, const QString &shown) const;
    QString previewText(const QString &dataName, const CifDataItem &item, const int &joinMode);
    // A value's preview text with a superscript or subscript mark left open
    // closed at its end, so that it ends with the value; the place is noted
    // in unclosedMarks and the markup counts as mismatched.
    QString marksClosed(const QString &dataName, const CifDataItem &item, const QString &shown);
    QList<Cifblock> readerDatablocks() const;
    void removeMarkerLines(const QString &block, const QStringList &markers);
    void reduceBlankLines(QTextCursor cursor);
    CifDataItem readerCifData(const QString &block, const QStringList &names);
    QString checkItemMessages(const dicDataItem &entry, const CifDataItem &item, const QString &block,
                              bool fromRun);
    // delimiterCodes: one code a list-form entry (loopdelimiters.h).
    QString checkLoopColumns(const QStringList &list, const QString &delimiterCodes);
    QString checkColumnValues(const dicDataItem &entry, const QString &dataName, const QStringList &list,
                              const QString &delimiterCodes);
};

#endif
