#ifndef KESTROW_PRINT_TROVHTMX_H
#define KESTROW_PRINT_TROVHTMX_H

#include "common/filewrite.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class LineEdit;
class PrintWorkers;
class QAbstractTextDocumentLayout;
class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QMainWindow;
class QPaintDevice;
class QPainter;
class QPointF;
class QPrintDialog;
class QPrintPreviewWidget;
class QPrinter;
class QTextDocument;
class QTextLayout;
class QTextTable;
class QTransform;
class QTextBlock;
class QToolBar;

// The print preview of the paper: every HTML text given becomes a print
// document (one column, and two columns where the text asks for it), laid out
// page by page by our own paginator rather than the text document's, shown in
// a preview, printed, and exported as PDF, PostScript, HTML and RTF. Batch
// callers never show it and call the file exports directly.
//
// The paginator works on a clone of each document, so the documents
// themselves are not changed by printing (unless a batch caller asks for
// the originals to be printed, see printOriginals). The dialog frees its
// documents. Documents are read, and readied for a print, on worker
// threads side by side, a long table in pieces (trovhtmxready.cpp): each
// once, a two-column document when it is first printed, and each is laid
// out once for a printer, its clone kept for the prints, previews and
// exports that follow on the same page.
class trovHtmX : public QDialog
{
    Q_OBJECT

public:
    // pictureFolder: the paper's folder, where the pictures that its texts
    // name by a relative name are (none are read when it is empty).
    trovHtmX(const QStringList &htmlTexts, const QString &file, const QString &exportText, QWidget *parent = nullptr,
             const QString &pictureFolder = QString());
    ~trovHtmX() override;

    void setVisible(bool visible) override;

    // Paints the documents in order as one print job on printer.
    void printdocs(QList<QTextDocument *> docs, QPrinter *printer);
    // The paginator: prints one document in one or two columns (see
    // trovhtmxpaginate.cpp). lineNumber in: the last number used (negative:
    // no numbering); out: the last number drawn. pageCounter in: the offset
    // of the page numbers; out: the column/page counter reached.
    void printX(QTextDocument *doc, QPrinter *printer, QPainter *painter, int const &columns,
                QString const &runningHead, QString const &pageFormat, QString const &bannerText, int *lineNumber,
                int *pageCounter);
    // Readies a clone for printing on printer: fonts, text width, table and
    // paragraph conventions of the print HTML, soft hyphens. A document
    // readied once is readied again for the same printer without change.
    void prepareDoc(QTextDocument *doc, QPrinter *printer, QPainter *painter, int const &columns);
    // What prepareDoc takes from the printer: the device laid out against,
    // the page and whether the page is the whole sheet.
    struct PrintGeometry {
        QPaintDevice *device;
        QRect pageRect;
        bool fullPage;
    };
    // keepGlyphs: the lines keep the glyphs they were laid out with, so that
    // painting shapes no text again (see trovhtmxready.cpp). unlaidWidth,
    // where given: a document that the flow's pieces cut whole
    // (flowPieces::cutsWhole) is readied but not laid out, and receives the
    // width to lay it out at (-1 where it was laid out).
    void prepareDoc(QTextDocument *doc, const PrintGeometry &geometry, int columns, bool keepGlyphs = false,
                    double *unlaidWidth = nullptr);
    static PrintGeometry printGeometry(QPrinter *printer, QPainter *painter);
    // The log's line for the lines of doc's preformatted paragraphs (pre),
    // which do not wrap, that are wider than width laid out on device: the
    // print cuts them at the page's edge. Empty when none is.
    static QString preformattedCuts(const QTextDocument *doc, QPaintDevice *device, double width);
    // The rules, running head, page number and running foot of one page.
    void printPageRunners(int index, QPainter *painter, const QRectF &rect, int const &columns,
                          const QString &runningHead, const QString &pageFormat);
    // A large diagonal banner across the page.
    void printPageBanner(QPainter *painter, const QRectF &rect, const QString &bannerText);
    // The simple loop that prints one document with its own pagination.
    void printPage(int index, QPainter *painter, const QTextDocument *doc, const QRectF &body,
                   const QPointF &pageNumberPos, int const &columns, const QString &head, const QString &foot);
    void print(QTextDocument *doc, QPrinter *printer, QPainter *painter, int const &columns, const QString &head,
               const QString &foot);
    // The geometry of one table row; bottomPad receives the largest cell
    // bottom padding of the row.
    QRectF getTableRowGeom(QAbstractTextDocumentLayout *layout, QTextTable *table, int row, double &bottomPad);

    // Unattended exports: up to three files (paper with supplement, paper,
    // supplement); see trovhtmxexport.cpp. Return false when a file could not
    // be written; error() then says why.
    bool exportPdfFile(QString const &fileBase, QList<int> &outputFlags, QStringList const &outputNames);
    bool exportPsFile(QString const &fileBase, QList<int> &outputFlags, QStringList const &outputNames);
    QString error() const { return lastError; }

    // The RTF document of an HTML text of the paper.
    QString htmToRtf(const QString &html, const QString &option) const;

    // The running state of the paginator (trovhtmxpagestate.h).
    struct PageState;
    // The rows of a ruled table, measured once (trovhtmxtablerows.h).
    struct TableRows;

    // Members read and written by callers and by the printing code.
    // Set by a batch caller that discards the dialog after its exports: the
    // paginator then readies and prints the documents themselves, not
    // clones of them (the clone of a long supplement takes most of a
    // second). The documents stay readied for this printer: the exports
    // may print them again, but the page must not change between prints.
    bool printOriginals = false;
    // Set by a batch caller whose exports are named after a file base of the
    // program's choosing beside the CIF ("folioview", the CIF's name): each
    // name made from the base is then the program's own, and a link found
    // there is replaced by the file, never written through. Names given
    // whole, and those made from a base the user chose, follow links.
    bool namesOfTheProgram = false;
    // Rows a piece of a long table holds when the documents are read (0: long
    // tables are read whole); see longtablesplit.h.
    static int rowsPerPiece;
    int lineNumbering;
    int layoutColumns;
    QStringList htmlTexts;
    // The folder of the paper's pictures named by a relative name.
    QString pictureFolder;
    QList<QTextDocument *> twoColumnDocs;
    QList<QTextDocument *> oneColumnDocs;
    QPrintPreviewWidget *preview;
    QPrinter *printer;
    QPrintDialog *printDialog;
    bool ownPrinter;
    bool initialized;
    LineEdit *pageNumEdit;
    QLabel *pageNumLabel;
    QComboBox *zoomFactor;
    QActionGroup *navGroup;
    QAction *nextPageAction;
    QAction *prevPageAction;
    QAction *firstPageAction;
    QAction *lastPageAction;
    QActionGroup *fitGroup;
    QAction *fitWidthAction;
    QAction *fitPageAction;
    QActionGroup *zoomGroup;
    QAction *zoomInAction;
    QAction *zoomOutAction;
    QActionGroup *orientationGroup;
    QAction *portraitAction;
    QAction *landscapeAction;
    QActionGroup *layoutGroup;
    QAction *singleColumnAction;
    QAction *twoColumnAction;
    QAction *lineNumbersAction;
    QActionGroup *modeGroup;
    QAction *singleModeAction;
    QAction *facingModeAction;
    QAction *overviewModeAction;
    QActionGroup *printerGroup;
    QAction *printAction;
    QAction *pageSetupAction;
    QActionGroup *exportGroup;
    QAction *exportPdfAction;
    QAction *exportPsAction;
    QAction *exportHtmlAction;
    QAction *exportRtfAction;
    QString basePath;
    QString runningFoot;
    QString htmlExportText;
    // The paper's own image files (figures and schemes): the HTML export
    // copies them beside itself and the RTF export carries them; no other
    // local file a page names is ever taken along.
    QStringList paperImages;
    QString journalCode;
    // What the documents' texts and tables were changed in to stay within
    // the print's bounds (markupBounds::forPrint, for one column and for
    // two, and forLayout as each document is read), one line for the log
    // each; the caller logs them once the dialog is made, which has read the
    // one-column documents, and boundedNote says what the two-column ones,
    // read when first printed, add.
    // htmlTexts keeps the texts as given.
    QStringList boundedNotes;
    // The paper's title and authors, from the HTML title and "author" meta
    // element of the paper's text; the printed files carry them.
    QString paperTitle;
    QString paperAuthor;

signals:
    // A line for the log about the RTF just exported: the further places
    // of its pictures that show their names (exportImages::rtf).
    void exportNote(const QString &note);
    // A line for the log about a print just painted: a table or paragraph
    // of which fewer characters reached the page than it holds (the
    // dialog's printer counts them). Each is said once a dialog.
    void printNote(const QString &note);
    // A line for the log about a document read after the dialog was made (a
    // two-column one, read when it is first printed): what the print's
    // bounds changed in it, as boundedNotes holds those of the others.
    void boundedNote(const QString &note);

private slots:
    void _q_fit(QAction *action);
    void _q_zoomIn();
    void _q_zoomOut();
    void _q_navigate(QAction *action);
    void _q_setMode(QAction *action);
    void _q_pageNumEdited();
    void _q_print();
    void _q_pageSetup();
    void _q_previewChanged();
    void _q_zoomFactorChanged();
    void changeLayout(QAction *action);
    void printPreview(QPrinter *printer);
    void exportPdf();
    void exportPs();
    void exportHtm();
    void exportRtf();

private:
    friend class TrovHtmXTest;

    void setupActions();
    void addDocuments(const QString &html, int index);
    bool isFitting();
    void setFitting(bool on);
    void updateZoomFactor();
    void updatePageNumLabel();
    void updateNavActions();

    // Shared by the exports: prints the printed list into target through a
    // temporary file beside it, so a failed write leaves an earlier file
    // untouched. postScript converts the PDF with pdftops.
    bool printToFile(const QString &target, bool postScript, fileWrite::Named named = fileWrite::Named::ByUser);
    // The printed PDF turned into PostScript, written as target: empty, or
    // the reason why not.
    static QString postScriptOf(const QString &pdf, const QString &target, fileWrite::Named named);
    bool exportFiles(QString const &fileBase, QList<int> &outputFlags, QStringList const &outputNames,
                     bool postScript);
    QList<QTextDocument *> &printedDocs();
    // Writes text to fileName through a temporary file; false and a message
    // box when it cannot be written.
    bool writeTextFile(const QString &fileName, const QString &text);
    // The file an export writes, asked for in the file dialog (title, the
    // export's suffixes, the first of them proposed, and the dialog's
    // filter); empty when the user cancels.
    QString askFileName(const QString &title, const QStringList &suffixes, const QString &filter);
    // One of the two file exports Qt prints, PDF or PostScript, to a file
    // the user names.
    void exportPrinted(const QString &title, bool postScript);
    // The toolbars of the view and of the output commands, in one row when
    // they fit the dialog's width, else in two.
    void layToolbars(QMainWindow *window, QToolBar *view, QToolBar *output);

    // Reading and readying the documents (trovhtmxready.h).
    struct Pieces;
    struct Readied;
    struct PendingRead {
        QTextDocument *doc;
        QString html;
        // What the print's bounds changed in html, for the log.
        QStringList notes;
    };
    // A print document, which reads its pictures named by a relative name
    // from pictureFolder (printdocument.h).
    QTextDocument *newDocument() const;
    // Queues doc to be read from html by readDocuments, which adds notes to
    // boundedNotes.
    void readLater(QTextDocument *doc, const QString &html, const QStringList &notes = QStringList());
    // The pages of the supporting information carry its name as their
    // running head: a first line of such a document ("doctype" "sup") that
    // says the same is taken out once the document is read.
    static void dropRepeatedHead(QTextDocument *doc);
    // Reads the queued documents of docs, side by side.
    void readDocuments(const QList<QTextDocument *> &docs);
    bool readAlike(QTextDocument *doc, const Pieces &cut);
    // Reads a document whole again, its pieces dropped.
    void wholeAgain(QTextDocument *doc);
    static QString readiedKey(const PrintGeometry &geometry, int columns);
    // Readies docs for a print on printer, side by side (read first where
    // they are not yet): laid out for their columns, their tables measured;
    // not again for the same printer. With printOriginals the documents
    // themselves, else clones of them, which a readying for another printer
    // or the dialog's end frees.
    void readyDocs(const QList<QTextDocument *> &docs, QPrinter *printer, QPainter *painter);
    const Readied *readiedFor(QTextDocument *doc, QPrinter *printer, QPainter *painter);

    QList<PendingRead> pendingReads;
    QHash<QTextDocument *, std::shared_ptr<Pieces>> pieces;
    QHash<QTextDocument *, std::shared_ptr<Readied>> readiedDocs;
    std::unique_ptr<PrintWorkers> workers;

    // Table branch of the paginator.
    void moveOn(PageState &state);
    void printParagraph(PageState &state, const QTextBlock &block);
    bool keepMoves(PageState &state, const QTextBlock &block, double blockY);
    void tableMove(PageState &state);
    void printTable(PageState &state, QTextTable *table);
    void printListTable(PageState &state, QTextTable *table);
    // A paragraph's own layout on device, its first line width wide, the
    // others laterWidth wide and laterX in: for lines the print sets where
    // the document's layout did not.
    static std::unique_ptr<QTextLayout> ownLayout(const QTextBlock &block, QPaintDevice *device, double width,
                                                  double laterWidth, double laterX);
    void printRowTable(PageState &state, QTextTable *table);
    void printTallRow(PageState &state, const TableRows &rows, int row, QTransform &column);
    void drawLineNumber(PageState &state, const QString &label, double baseY, int pointSize);
    double rowAdvance(PageState &state, const TableRows &rows, int row);

    // Emits printNote once for each note.
    void printNoteOnce(const QString &note);
    QSet<QString> printNotesSaid;
    // Adds a line to boundedNotes, once, and emits boundedNote for it once
    // the caller has taken the notes of the dialog's making.
    void addBoundedNote(const QString &line);
    bool notesHandedOn = false;

    QString oneColumnSheet;
    QString twoColumnSheet;
    bool hasTwoColumnText = false;
    QString lastError;
};

#endif
