#ifndef KESTROW_TROVAUTHORS_APPLICATION_H
#define KESTROW_TROVAUTHORS_APPLICATION_H

#include <QObject>
#include <QString>
#include <QStringList>

class QWebFrame;
class pageWindow;
class trovHtmlDoc;
class trovAuthorsWidget;
class wordWebWidget;

// The author helper's run: the document it was started for, the user's copy
// of the resources, the author database, the page windows, and the bridge
// object "trovAuthors" through which the helper's own pages call its slots.
class Application : public QObject
{
    Q_OBJECT

public:
    // The document argument names the word-processor document and, after its
    // last "_", the file through which the two exchange the author list.
    // batch: store the document's author list and build no window.
    Application(QObject *parent, const QString &documentArgument, bool batch = false);
    ~Application() override;

    void setWebPage(const QString &page);
    QString webPage() const { return webpage; }

    // Splits the document argument into its folder, document name and
    // exchange file name (the text from the last "_" on).
    static void splitDocumentArgument(const QString &argument, QString *folder, QString *name, QString *exchange);
    // Copies a folder tree into a new folder; false when the destination
    // exists or a copy fails.
    static bool cpDir(const QString &source, const QString &destination);
    static bool rmDir(const QString &folder);

    // Where the helper keeps the user's copy of its resources and, when the
    // document's folder is unknown, the master author database.
    static QString resourceCopyFolder();
    static QString masterFolder();

    QString resourcesInUse() const { return resourceFolder; }
    // 0, or 1 once a file of the user's could not be written: the exit
    // status of the batch store.
    int exitStatus() const { return status; }
    QString exchangeFilePath() const;
    // The exchange file's text; *refused says why it was not read (empty
    // when it was). Beside a document it is a file of the document's folder.
    QString readExchangeFile(QString *refused, QStringList *changes = nullptr) const;
    // What the helper says of an exchange file it did not read, and why.
    QString exchangeFileUnread(const QString &refused) const;
    QString updateScriptPath() const;

    trovAuthorsWidget *authorsEditor() const { return authorsWindow; }
    trovHtmlDoc *converter() const { return htmlDoc; }

public slots:
    // Merges the document's author list (or, with no exchange file, the one
    // given) into the author database; says which list it stored.
    QString storeTrovAuthors(const QString &authors = QString(), const QString &addresses = QString());
    void trovAuthorsReady(const QString &first, const QString &second, const QString &html = QString());
    void loadTrovAuthors(const QString &authors = QString(), const QString &addresses = QString(),
                         const QString &markupAuthorGroup = QString(), const QString &page = QString());

    QString convertClipboardToHtml();
    QString convertClipboardToMathML();

    void hideSplash();
    void showTrovAuthors();
    void hideTrovAuthors();
    void showInfo(const QString &page);
    void hideInfo();
    void resizeInfo(int width, int height);
    void insertSymbol(const QString &symbol);
    // Opens the address in the desktop's browser; pageNotOpened says when
    // that failed.
    void launchBrowser(const QString &address);

    // Has the converter build the article's author group from the editor's
    // lists (and check their identifiers online); true when it is not empty.
    bool addAuthorElements(const QString &authors, const QString &addresses);

    // One command of the converter's protocol: "FILE:" or "FILE_IT:" and the
    // document's path, a piece's style name (its HTML is on the clipboard),
    // "SAVE" or "POSTPROCESS". False when the article was not written; "SAVE"
    // writes nothing while no part of the paper was added.
    bool addHtmlElement(const QString &text);
    // Whether a part of the paper was added since the article was started.
    bool paperAdded() const;
    // Starts the reference check; its end is announced by sgmlCreated().
    QString getParsedReferences(const QString &options);
    QString getParsedReferences();
    // What the last reference check came to: checked online, the service
    // not reached (the references left as they were), or the check skipped.
    QString referenceCheckNote() const;
    // Puts the supporting-information cover page of the article at path on
    // the clipboard; false when the article file does not open.
    bool getSupData(const QString &path);

    void searchOrcid(const QString &address);
    void searchPelm(const QString &address);
    void addOrcid(const QString &first, const QString &second);
    void addPelmSrchResult(const QString &text);

    void quit();

public:
    // The clipboard's HTML, or empty text; the argument is not used.
    QString getClipboardHtml(const QString &unused = QString()) const;
    // Named entities to numeric references: the article's own table first,
    // then the MathML and HTML names; none is left bare.
    static QString sgmlToUnicode(const QString &text);
    static QString mathmlToUnicode(const QString &text);
    // The reduction of word-processor HTML to italic, bold, sub- and superscript.
    static QString reduceHtml(const QString &html);
    // Whether a frame at this address may reach the bridge: the helper's own
    // pages and the pages of the configured search services only.
    bool bridgeAllowed(const QUrl &address) const;

    void setVisible(bool visible);
    bool isVisible() const;

signals:
    void sgmlCreated();
    // The browser could not open the address of launchBrowser, and why.
    void pageNotOpened(const QString &address, const QString &reason);
    void supDataXml(const QString &xml);
    void trovAuthorsXml(const QString &first, const QString &second);

private slots:
    void pageLoaded(bool ok);
    void showCharmap();

private:
    // Writes text as the whole file at path; one that cannot be written
    // keeps its old content and is said, with the reason: in a message, or
    // in the batch store on standard error.
    bool writeUserFile(const QString &path, const QString &text);
    // What the converter had to say of the article it wrote: in a message,
    // or in the batch store on standard error. The message shows the first
    // ten notes; where there are more, all of them go to the notes file at
    // path (kept to the last run once it exists), which the message names.
    void sayNotes(const QStringList &notes, const QString &path);
    // Says text in the helper's message box, or in the batch store on
    // standard error. Notes quote the document, its file names and what the
    // services answered: their control characters are shown written out
    // (textEscape::messageText), as every message shows them.
    void say(const QString &text);
    void refreshResourceCopy();
    void prepareAuthorDatabase();
    void createWindows();
    void confine(pageWindow *window, bool ownPagesOnly);
    QString pageAddress(const QString &page) const;
    void offerBridge(QWebFrame *frame);
    void runInAuthorPage(const QString &script);
    void placeBeside(QWidget *window, int dx, int dy);

    wordWebWidget *pelmWindow = nullptr;
    wordWebWidget *orcidWindow = nullptr;
    wordWebWidget *charmapWindow = nullptr;
    wordWebWidget *infoWindow = nullptr;
    QString exchangeFileName;
    QString documentName;
    QString documentFolder;
    wordWebWidget *splashWindow = nullptr;
    trovAuthorsWidget *authorsWindow = nullptr;
    QString resourceFolder;
    trovHtmlDoc *htmlDoc = nullptr;
    QString webpage;
    bool batchStore = false;
    int status = 0;
    // What the start has to tell: the editor's status line says it when it
    // first shows a list, the batch store on standard error.
    QStringList startNotes;
    // The folder of the document the converter was last started on with
    // "FILE:": its ".submission_info" supplies authors the exchange file lacks.
    QString submissionFolder;
};

#endif
