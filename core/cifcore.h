#ifndef KESTROW_CORE_CIFCORE_H
#define KESTROW_CORE_CIFCORE_H

#include "common/cifblock.h"
#include "common/cifloop.h"
#include "convert/ciftohtm.h"
#include "core/cifdataitem.h"
#include "core/cifloopitem.h"
#include "core/cifspacegroup.h"
#include "dialogs/dicdataitem.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>

class QSyntaxHighlighter;
class QTextDocument;
class QWidget;
class cif;
class dicForm;

// The layer through which the rest of the main window reads and edits the
// open CIF as plain text, line by line, directly in the CIF pane's document.
//
// Lines are the text blocks of the document, positions character offsets
// from its start. Every lookup walks the lines anew: the user may have
// edited the text since the last one. Lookups answer -1, an empty block name
// or "NOT FOUND" when they find nothing; the block name "BRELK" (any case)
// asks the operations that accept it to search every block. An operation
// that hands back a cursor sets it null first, so a null cursor afterwards
// means that nothing was found or written.
//
// The members that describe the value read last (lastDelimiter, lastTexTag,
// lastValueStart, lastValueEnd, lastLoopList) are overwritten by every read;
// callers read them straight after the call.
class cifCore : public cifToHtm
{
public:
    explicit cifCore(QWidget *parent);
    ~cifCore() override;

    // --- document and data blocks (cifcoreblocks.cpp) ---
    // Makes document the text that every later operation reads and edits.
    void setTextEdit(QTextDocument *document);
    // Position of the heading line of the named block (case-sensitive), or -1.
    int findDatablock(const QString &block);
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
    // Inserts text as a new line after the block's heading; false when the
    // block is not found.
    bool addDataItem(const QString &block, const QString &text);

    // --- loops (cifcoreloopparse.cpp, cifcoreloop.cpp) ---
    QStringList findDatavalueLoopFromString(const QString &loopText, QList<int> *errorLines);
    QList<CifLoopItem> findDatavalueLoopFromStringAndSelectItem(const QString &loopText, int *selection,
                                                                QList<int> *errorLines);
    QString findPureLoopText(const int &position, const int &loopMode, QTextCursor *cursor, int keepTrailing);
    QStringList findDatavalueLoop(const QString &dataName, int loopPosition, const int &loopMode);

    // --- values (cifcorevalue.cpp) ---
    QString findDatavalue(const QString &block, const QString &dataName, int namePosition, int option,
                          QTextCursor *cursor, const int &loopMode);
    CifDataItem getDatavalue(const QString &block, const QString &dataName, const int &joinMode,
                             QTextCursor *cursor, const int &loopMode);

    // --- editing (cifcorereplace.cpp) ---
    void replaceCifItem(const QString &block, const QString &dataName, const QString &value,
                        const QString &writeForm, QTextCursor *cursor);
    bool selectEntireCifItem(const QString &block, const QString &dataName, QTextCursor *cursor);
    bool commentoutEntireCifItem(const QString &block, const QString &dataName, QTextCursor *cursor);
    bool replaceEntireCifItem(const QString &block, const QString &dataName, const QString &text,
                              QTextCursor *cursor);

    // --- item retrieval (cifcoregetdata.cpp) ---
    CifDataItem getCifData(const QString &block, const QString &dataName, const QString &altName1,
                           const QString &altName2, const int &joinMode, const int &skipCheck,
                           const int &loopMode);
    CifDataItem getCifDataAlpha(const QString &block, const QString &dataName, const QString &altName1,
                                const QString &altName2, const int &joinMode, const int &skipCheck,
                                const int &loopMode);

    // --- dictionaries named by the CIF (cifcoredictionaries.cpp) ---
    // Lower-case file names: "cif_core.dic", each distinct name of the
    // blocks' _audit_conform dictionary items, then the powder, charge-density
    // and modulated-structure dictionaries for blocks that hold such data.
    QStringList getDictionaries();

    // --- space-group list (cifcorespacegroups.cpp) ---
    // Replaces spaceGroups by the rows of "user/spacegrps.txt" under the
    // program folder: "#" lines are comments, five fields split at "@"; a
    // missing file leaves the list empty.
    void getSpaceGroups();

    // --- preview HTML of a value (ciftohtmstr.cpp) ---
    // The markup converted, then the journal-style formatting that options
    // asks for ("fullformat", "progformat", "nounitformat"), the spacers,
    // "et al." in italics and the user's symbol font; "?" for an empty value.
    // Clears *ok on unpaired markers or unbalanced italic or bold tags.
    QString cifToHtmStr(const QString &value, const QString &options, bool *ok);

    // --- dictionary check of one item (cifcheckdata.cpp) ---
    QString checkCifData(const CifDataItem &item, dicDataItem *definition);

    // --- block links, gathered loops, identifiers, publication block ---
    bool getBlockLinkData(QList<Cifblock> *blocks);
    CifLoop createCifLoop(const QString &block, const QStringList &names, const QString &category, int mode,
                          const QStringList &defaults);
    CifLoop createGlobalCifLoop(const QStringList &names, const QString &category, int mode);
    void setBlockUuids(QList<Cifblock> *blocks);
    QString getTrovBlock(QString *firstBlock);

    cif *cifObject;
    bool useCifObject;
    QTextDocument *cifDocument;
    QString appDir;
    QString userDir;
    QString tmpDir;
    QString symbolFont;
    QList<Cifblock> datablocks;
    QStringList dicNames;
    QList<dicDataItem> dicItemCache;
    QList<CifSpaceGroup> spaceGroups;
    QHash<QString, QString> blockNameById;
    QHash<QString, QString> blockIdByName;
    QSyntaxHighlighter *cifHighlighter;
    dicForm *newDicForm;
    QList<dicForm *> dicForms;
    QString lastDelimiter;
    QString lastTexTag;
    QStringList textFieldDatanames;
    int lastValueStart;
    int lastValueEnd;
    QStringList lastLoopList;

private:
    void logTextFieldWarning(const QString &word, int position);
    void markErrorLine(QTextBlock line, int column);
    int documentLineStart(int lineNumber) const;
    void logMissingQuote(QChar quote, int lineNumber, QList<int> *errorLines);
    int loopImbalance(int columns, int values, int loopLine, QList<int> *errorLines);
    QTextCursor cursorAfterHeading(int headingPosition);
    QString linkItem(const QString &block, const QString &dataName, const QString &shown) const;
    QString previewText(const QString &dataName, const CifDataItem &item, const int &joinMode);
    QList<Cifblock> readerDatablocks() const;
    void removeMarkerLines(const QString &block, const QStringList &markers);
    void reduceBlankLines(QTextCursor cursor);
    CifDataItem readerCifData(const QString &block, const QString &dataName) const;
};

#endif
