#ifndef KESTROW_DIALOGS_DICFORM_H
#define KESTROW_DIALOGS_DICFORM_H

#include "common/cifstringf.h"
#include "common/cifdataitem.h"
#include "common/dicdataitem.h"
#include "common/logstore.h"
#include "core/diclookup.h"
#include "dialogs/dicdataitemblock.h"
#include "reader/zcifdictionarycache.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QCloseEvent;
class QProgressDialog;
class QHBoxLayout;
class QPushButton;
class QSplitter;
class QTextDocument;
class QTextEdit;
class QTreeWidgetItem;
class QVBoxLayout;
class cifTreeWidget;

// The dictionary browser of one CIF dictionary file (DDL1 or DDL2): the file
// as a text document, an index of its data blocks and save frames, a tree of
// categories and items beside the page of the selected definition, and the
// dictionary look-ups the rest of the program asks of it. The main window
// keeps one hidden browser per loaded dictionary and shows one on request.
//
// The file is made text when a look-up first needs it, not when it is
// loaded: a check whose definitions all come from the dictionary cache never
// needs it. The dictionary is held as its text with the start of every line (a
// line is what a text document makes a block of, and a position is a
// document position); the text document itself is made only when asked
// for, since making one of a large dictionary takes longer than everything
// else the browser does. The look-ups scan the lines of the text; block
// headers are found through an index by name. A browser whose file could
// not be read answers every look-up with "not found".
class dicForm : public QDialog, public cifStringF, public dicLookup
{
    Q_OBJECT

public:
    // Builds the hidden window and, when path is not empty, loads the
    // dictionary and its side file of program notes (path + ".info").
    dicForm(QWidget *parent, const QString &path);
    ~dicForm() override;

    // The dictionary's file name, such as "cif_core.dic".
    QString cifdicName() const override { return dicFileName; }
    // Why the dictionary file could not be read; empty when it was read.
    QString readError() const { return readErrorText; }

    // False, with readError() saying why, when the file cannot be read.
    bool loadDic(const QString &path);
    void loadKestrowInfo(const QString &path);
    // The index, with the tree filled; goOn, when given, is asked after
    // every 2001 lines whether to go on, and *stopped says that it did not.
    QList<dicDataItemBlock> getItemList(const std::function<bool()> &goOn = {}, bool *stopped = nullptr);
    void readsettings();
    void writesettings();

    // Shows the page of a data name, category or block header and returns
    // it; "Not found" when the dictionary has nothing for the name.
    QString displayDicItem(const QString &name);

    // --- look-ups of the dictionary text ---
    int findDatablockDic(const QString &token) const;
    int tryDatanames(const QString &dataName, QString *token) const;
    int findDatanameDic(int blockPosition, const QString &dataName, const QString &attribute) const;
    QString findDatavalueDic(const QString &dataName, const QString &attribute, int position);
    QString findPureLoopTextDic(int position) const;
    QStringList findDatavalueLoopFromStringDic(const QString &loopText) const;
    QStringList findDatavalueLoopDic(const QString &dataName, int position) const;
    CifDataItem getDatavalueDic(const int &blockPosition, const QString &dataName, const QString &attribute,
                                const int &mode);
    QStringList getCatKeys(const QString &name);
    QStringList getDatanamesInCategory(const QString &category) const override;
    QString getKestrowInfo(const QString &dataName) const;
    QStringList getDicExtraData(const QString &folder, const QString &dataName) const;

    // The path of the side file of earlier or extra values of a data name in
    // folder: the name in lower case + ".txt", with the characters that
    // would lead out of the folder ("/", "\") written as %2F and %5C.
    static QString extraValuesPath(const QString &folder, const QString &dataName);

    // The definition of a data name; folder, when not empty, is where the
    // side files of extra values are read from. A definition asked for
    // again without a folder is answered from memory.
    dicDataItem getDictionaryData(const QString &dataName, const QString &folder) override;

    // The page of one block: by position, or looked up by name with -1.
    // *foundPosition receives the position of the block shown, or a negative
    // number.
    QString showDicItem(const QString &name, const int &position, int *foundPosition);

    // Dictionary text to the small HTML subset the page shows.
    static QString ciftohtmMin(const QString &text);

    // What tests and the main window read of the state.
    int dicDdlVersion() const
    {
        textNeeded();
        return ddlVersion;
    }
    QString shortName() const { return dicShortName; }
    const QList<dicDataItemBlock> &blocks() const
    {
        textNeeded();
        return blockIndex;
    }
    const QList<QTreeWidgetItem *> &history() const { return itemHistory; }
    int currentHistoryIndex() const { return historyIndex; }
    // The dictionary as a text document, one block a line; null before a
    // dictionary has been read.
    QTextDocument *document() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void openDic();
    void treeClicked(QTreeWidgetItem *item, int column);
    void dicClicked();
    void fwdClicked();
    void backClicked();
    void showHelp();

private:
    void buildWindow();
    // The window's icons, set when it is first shown: the first image a
    // process reads loads the image plug-ins, which a check that never
    // shows the browser (cifread, the batch jobs) would pay for at each run.
    void setIcons();
    // The dictionary's text, its lines and its index, made from the bytes
    // read when first needed; nothing while there are none waiting. The
    // read of a large dictionary shows its progress; one for the browser's
    // own pages can be cancelled, which leaves the browser as it was.
    void readText(bool cancellable);
    void textNeeded() const;
    // The progress dialog of a read, shown; none for a small dictionary or
    // a browser that nobody sees.
    QProgressDialog *readingProgress(bool cancellable);
    void warnUnreadable(const QString &path, const QString &error);
    QString showPage(const QString &name, int position, int *foundPosition);
    void selectFoundBlock(int position);
    QString ddl1Page(const QString &trimmed, int position, const QString &heading);
    QString ddl2Page(const QString &trimmed, int position);
    QString exampleList(int position, const QString &blockName, const QString &mainColumn,
                        const QString &detailColumn, const QString &heading, bool detailFirst);
    QString ddl2Examples(int position, const QString &name, const QString &caseName, const QString &detailName);
    dicDataItem readDefinition(const QString &dataName, const QString &folder);
    // The definitions read before are kept in the dictionary cache, so that
    // the next session has them at once: taken from it with the first
    // definition asked for, written back when new ones were read.
    void takeKeptDefinitions();
    void keepDefinitions();
    void forgetDefinitions();

    // The lines of the text: the line that holds a position (-1 outside the
    // text), a line's text and position, and whether there is such a line.
    int lineAt(int position) const;
    QStringRef lineRef(int line) const;
    QString lineText(int line) const { return lineRef(line).toString(); }
    int linePosition(int line) const { return lineStarts.at(line); }
    bool isLine(int line) const { return line >= 0 && line < lineStarts.size(); }

    QVBoxLayout *vboxLayout;
    QVBoxLayout *vboxLayout1;
    QSplitter *splitter_2;
    cifTreeWidget *dicTreeWidget;
    QTextEdit *dicEdit;
    QHBoxLayout *hboxLayout1;
    QPushButton *openDicButton;
    QPushButton *backButton;
    QPushButton *fwdButton;
    QPushButton *helpButton;

    QStringList infoEntries;
    QByteArray pendingBytes; // the file read and not yet made text
    bool textPending = false;
    bool readingText = false;
    // The last read was cancelled: showing the browser does not read again.
    bool textDeclined = false;
    // With a cache, loading only stamps the file; its text is read from
    // dicPath when first needed.
    bool textFromFile = false;
    QString dicPath;
    QString dicText;         // the dictionary, line ends made line feeds
    QVector<int> lineStarts; // empty before a dictionary has been read
    QHash<QString, int> headerPositions; // case-folded block name to its first header's position
    QHash<QString, dicDataItem> definitions; // by the name asked for, as it was asked
    ZCifDictionaryCache::Stamp cacheStamp;   // of the text read, for the dictionary cache
    bool keptDefinitionsTaken = false;
    bool definitionsAdded = false;
    QHash<QString, int> categoryRecords;     // for getCatKeys; made with its first call
    mutable QTextEdit *dicHolder = nullptr; // never shown; owned here; made with the first document()
    QString dicDir;
    int ddlVersion = 1;
    QString dicShortName;
    QList<dicDataItemBlock> blockIndex;
    QStringList lastLoopList;
    QList<QTreeWidgetItem *> itemHistory;
    int historyIndex = -1;
    QString dicFileName;
    QString readErrorText;
    // The browser reports nothing: a log window of its own would only cost
    // its making.
    logStore unusedLog;
    bool iconsSet = false;
};

#endif
