#ifndef KESTROW_READER_ZCIFPARSER_H
#define KESTROW_READER_ZCIFPARSER_H

#include "reader/pdicdata.h"
#include "reader/zcifblock.h"
#include "reader/zcifcacheditem.h"
#include "reader/zcifdata.h"
#include "reader/zcifitemreplacement.h"
#include "reader/zciflinemap.h"
#include "reader/zciflistform.h"
#include "reader/zcifreport.h"
#include "reader/zcifvaluereplacement.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMultiHash>
#include <QRegExp>
#include <QString>
#include <QStringList>

#include <functional>

class QTextStream;

// The CIF reader. Construct one for a reader mode (which loads that mode's
// dictionaries and rule files), set the options, then read a text stream
// with cifStreamToString and take blocks, cachedItems and cifVersion.
// Every problem of the content becomes a report line; nothing fails.
//
// Check modes: 0 reads without checks (dictionary files), 1 reads and
// checks values against the loaded dictionaries, 2 also writes the checker's
// corrections into the text and gives aliased loop names their defining
// names.
//
// The item and loop readers share one calling protocol: they get the current
// line (in and out), a continue offset (out, -1 when nothing is left), the
// line counter (in and out), the report list, the check mode and the block
// name. On return the line holds all the text they consumed, rewritten where
// they rewrote it; the stream parser keeps it up to the continue offset and
// scans the rest as its next line.
//
// A parser is used by one caller on one thread at a time.
class zCifParser
{
public:
    // Modes: 1 core CIF with dictionaries and value-replacement rules;
    // 10 rules without dictionaries; 2 macromolecular CIF with dictionaries;
    // 20 built-in macromolecular aliases; anything else a bare reader.
    // Missing files leave their tables empty; construction never fails.
    zCifParser(const int &mode, const QString &deletionFile);

    // Reads the whole stream and returns the text as laid out anew.
    QString cifStreamToString(QTextStream *stream, QList<zCifReport> *reports, const int &mode);

    zCifData getItem(QTextStream *stream, QString *line, int *next, int *lineNo, QList<zCifReport> *reports,
                     const int &mode, const QString &blockName);
    // The loop's list form, or an empty list when nothing is to be stored.
    QStringList getLoop(QTextStream *stream, QString *line, int *next, int *lineNo, QList<zCifReport> *reports,
                        const int &mode, const QString &blockName);
    QStringList getLoopValues(const QStringList &names, QTextStream *stream, QString *line, int *next, int *lineNo,
                              QList<zCifReport> *reports, const int &mode, const QString &blockName);
    // A CIF 2.0 list or table value; returns its token list.
    QStringList getCompoundItemValue(QTextStream *stream, QString *currentLine, int *valueLength, int *lineCounter,
                                     QList<zCifReport> *reports, const int &mode, const QString &blockName,
                                     const QString &dataName);

    // Adds the definitions of a DDL1 or DDL2 dictionary to the tables; false
    // only when the file cannot be opened. The dictionary is read by a
    // reader of its own, or taken from the dictionary cache when that holds
    // it, so this parser's blocks stay as they are.
    bool getDictionaryData(const QString &fileName, QMultiHash<QString, pDicData> *dictionary,
                           QMultiHash<QString, QString> *aliases);
    bool loadDictionary(const QString &fileName);

    // Empty, a text starting "REPLACE:" (value and delimiter were corrected),
    // or a text holding "ERROR:" (the value breaks its definition).
    QString checkDataValue(const QString &name, QString *value, QString *delimiter);
    static bool dictionaryException(const QString &name);
    static bool nullvalue(const QString &value);

    // The rule files; a blank name or a file that cannot be read gives no
    // rules, and a line that is no valid rule is skipped.
    QMultiHash<QString, zCifValueReplacement> getReplacements(const QString &fileName);
    static QList<QRegExp> getDeletions(const QString &fileName);
    static QList<QRegExp> getRequestList(const QString &fileName);
    void setRequestList(const QList<QRegExp> &requests);
    void setDeletions(const QList<QRegExp> &rules);
    QString processLoopDeletions(QStringList *names, QStringList *values, QString *report);
    QString processLoopAliases(QStringList *names, QStringList *values, QString *report);

    // The pass over a whole text once it is read: single items that are
    // aliases take their preferred names, wanted items missing from a block
    // are built from their alternatives, and in mode 2 known wrong forms of
    // a few items are corrected. Each change is reported at level
    // "REPLACED". The blocks keep describing the text as it was read.
    QString processReplacements(const QString &text, const int &mode, QList<zCifReport> *reports);
    // The proposals of the pass, keyed by the start of the span they
    // replace; they read the blocks and the tables and change nothing.
    QMap<int, zCifItemReplacement> getSingleItemAliases(const QString &text);
    QMap<int, zCifItemReplacement> getSingleItemAlternatives(const QString &text, int *addedLines, int *firstLine);
    QMap<int, zCifItemReplacement> getSingleItemAutoCorrections(const QString &text, int *addedLines,
                                                                int *firstLine, QList<zCifReport> *reports);

    QList<zCifBlock> blocks; // the last one is the block being read
    QMultiHash<QString, pDicData> dictionary;
    QMultiHash<QString, zCifValueReplacement> valueReplacements;
    QList<QRegExp> deletions;
    QList<QRegExp> requestList;
    QMultiHash<QString, QString> aliases; // alias (lower case) to defining name (lower case)
    QMultiHash<QString, QString> alternatives; // wanted name to "name [template]", first tried first
    QList<zCifCachedItem> cachedItems;
    QStringList cacheList;
    int cifVersion = 1; // set again on the first line of every read
    int targetVersion = 1;
    // The end of the message of each report of a character that the text
    // as read leaves out, and of one that it writes as a blank.
    static const QString leftOut;
    static const QString writtenAsBlank;
    // The middle of the message of each report of bytes that are not UTF-8
    // in a file that otherwise is, read as Windows-1252 reads them.
    static const QString readAsWindows1252;
    // The text, read with each byte that is not UTF-8 as a stray byte
    // (CifEncoding::strayByteCodec), with each stray byte replaced by the
    // character Windows-1252 reads it as (CifEncoding::asWindows1252), as a
    // file that is UTF-8 but for a few bytes is read. One report for each
    // line that held such bytes names them and what they were read as, the
    // text's first line being line firstLine.
    static QString strayBytesAsWindows1252(const QString &text, int firstLine, QList<zCifReport> *reports);
    // Whether characters outside ASCII are written in CIF codes: in a CIF
    // 1.1 file read for CIF 1.1. A CIF 2.0 file keeps its characters, read
    // for either version, since there a code is other text than the letter
    // it stands for in CIF 1.1, and saving the file would change its values.
    static bool writesCifCodes(int cifVersion, int targetVersion)
    {
        return cifVersion == 1 && targetVersion != 2;
    }
    bool tagging = false;
    QString skeletonText;
    // The lines of the text the last read returned, which the blocks, their
    // items and loops and the reports' textLine count, mapped to the lines
    // of the file read, which the reports' line names.
    zCifLineMap fileLines;
    // Set before a read, it is given the text laid out so far in pieces of
    // about pieceSize characters while the read goes on, so that a caller
    // on another thread can show the text meanwhile. Each piece ends at a
    // line end, the last one where the text ends; in order they are the
    // text the read returns, unless the read rewrote that text at its end
    // (characters outside the CIF set), which piecesAreTheText then tells.
    std::function<void(const QStringRef &piece)> pieceRead;
    int pieceSize = 1 << 17;
    bool piecesAreTheText = true;

private:
    // The block that takes the items being read: the last block, or after
    // the end of a save frame the data block that holds the frame; null
    // before the first block.
    zCifBlock *blockBeingRead();
    int readingBlock = -1;

    // The file's lines. The text as laid out anew has lines of its own (a
    // value set aside stands on one line, a removed item on none, an element
    // that shared a line moves to its own), while a report names the line
    // of the file, which the author finds in the file: every line taken
    // from the stream is counted here. The public readers number the line
    // they are given with their line counter.
    // A file that is UTF-8 but for a few bytes is read with those bytes as
    // stray bytes, and each line becomes the line read as Windows-1252 reads
    // those bytes, so that the line that held them is known: the reports on
    // them wait in strayByteLines until the text is laid out.
    QString nextLine(QTextStream *stream);
    bool readsStrayBytesAsWindows1252 = false;
    QList<zCifReport> strayByteLines;
    int fileLine() const { return linesRead + fileLineBase; }
    void numberGivenLine(int lineNo) { fileLineBase = lineNo - linesRead; }
    int linesRead = 0;
    int fileLineBase = 0;

    // What is left of the last line a reader read (from offset at; -1 for
    // nothing). While the stream parser reads, the readers hand it back this
    // way instead of appending it to the text they consumed, so that a line
    // holding many items is never copied once per item.
    struct RestOfLine
    {
        QString line;
        int at = -1;
    };
    // The readers on a line from offset start. The consumed text goes to
    // *text; with rest null the rest of the last line is appended to it as
    // the public readers hand it back, otherwise it is left in *rest.
    zCifData readItem(QTextStream *stream, const QString &source, int start, QString *text, int *next, int *lineNo,
                      QList<zCifReport> *reports, int mode, const QString &blockName, RestOfLine *rest);
    // The loop's list form, or an empty one when nothing is to be stored.
    zCifListForm readLoop(QTextStream *stream, const QString &source, int start, QString *text, int *next,
                          int *lineNo, QList<zCifReport> *reports, int mode, const QString &blockName,
                          RestOfLine *rest);
    // A CIF 2.0 list or table from offset start of source: the value text
    // (in the prefix form for target version 1) and where the text after it
    // goes on (at -1 when the text ended). The tokens are collected only
    // when asked for.
    // Its reports name the file's line reportFileLine.
    void readCompound(QTextStream *stream, const QString &source, int start, QString *valueText, RestOfLine *after,
                      int *lineCounter, int reportFileLine, QList<zCifReport> *reports, const QString &blockName,
                      const QString &dataName, QStringList *tokens);
    // Returns the loop's list form, names included.
    zCifListForm readLoopValues(const QStringList &names, QTextStream *stream, const QString &source, int start,
                                QString *text, int *next, int *lineNo, QList<zCifReport> *reports, int mode,
                                const QString &blockName, RestOfLine *rest);

    // The checker once the alias, the rules (in file order) and the
    // definition (null when there is none) of the name are known; the loop
    // reader looks them up once per column.
    QString checkResolved(const QString &name, const QString &key, const QList<zCifValueReplacement> &rules,
                          const pDicData *definition, QString *value, QString *delimiter);
    const pDicData *definitionOf(const QString &key) const;
    QList<zCifValueReplacement> rulesOf(const QString &key) const;
    QString keyOf(const QString &name) const;
    QString checkNumber(const QString &name, const pDicData &definition, QString *value, QString *delimiter,
                        const QString &trimmed);
    // The values of the blocks read as the text laid out has them: without
    // the frame marks, and with blanks for the separators (CIF_UNICODE), so
    // that a page made of the values holds no break the file does not.
    void textBreaksOutOfValues();
    // Warnings for lines of the text that break the CIF 1.1 limits of line
    // length and control characters; cleaned: the text is to be cleaned of
    // what no CIF holds, and a control character that goes with it is said
    // to be left out.
    void reportLineLimits(const QString &text, bool cleaned, QList<zCifReport> *reports) const;
    bool removedByRules(const QString &dataName);
    bool matchesDeletion(const QString &dataName) const;
    bool matchesRequest(const QString &dataName);
    QString rebuildLoop(const QStringList &names, const QStringList &values, const QList<bool> &kept, int width,
                        bool blankBeforeFirst) const;
};

#endif
