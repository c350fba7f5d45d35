#ifndef KESTROW_NET_JMOLSERVER_H
#define KESTROW_NET_JMOLSERVER_H

#include "common/cifloop.h"
#include "net/cifgraphic.h"

#include <QByteArray>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QFile;
class QPixmap;
class QPushButton;
class QTabWidget;
class QTcpServer;
class QTcpSocket;
class QTextEdit;
class QTimer;
class QVBoxLayout;

// The local molecular-viewer server: a tool window listing the paper's
// viewer figures, and a small HTTP server on 127.0.0.1 that serves the viewer
// pages it writes into the working folder, the CIF copy "test.cif" and the
// viewer's files, and takes back what the pages post: figure scripts (merged
// into the viewer-script loop and handed to the main window), snapshots and
// requests for print-quality images, which the headless viewer renders.
//
// It speaks only to pages of its own. Any local program, another user's
// too, can reach a port of 127.0.0.1, so every address of the server begins
// with a key made at random for this start (pageAddress), which only the
// pages the server writes and the program know: a request without it is
// refused, and the key is never logged. A request must also name 127.0.0.1
// (or localhost) at its port as its one Host, and an Origin, when sent,
// must be that same address. Each connection carries one request, read into a state of
// its own, with limits on line and request length; the connections held at
// once and the bytes held over all of them are bounded too, and a
// connection that sends nothing (or takes nothing of its answer) for a
// while is closed, so that no page nor other local program can fill the
// program's memory or keep connections open.
//
// Model types: 0 inorganic, 1 small molecule, 2 macromolecule; the pages and
// the script loop write them as "i", "o" and "m".
class jmolServer : public QDialog
{
    Q_OBJECT

public:
    jmolServer(const QString &viewerFolder, const QString &workFolder, CifLoop &scripts,
               const QStringList &structures, const QList<int> &modelTypes, QList<CifGraphic> &figures, int *port,
               QWidget *parent);
    ~jmolServer() override;

    void setScriptLoop(CifLoop &scripts);
    // Shows imagePath (or, when no such file exists, the pixmap) in a preview
    // named name inside container, keeps a PNG copy name + ".png" in the
    // working folder and opens the figure's page on a click.
    void createFigPreview(QWidget *container, const QString &imagePath, const QString &name, QPixmap *pixmap);
    // Merges the controls of the last posted form into scriptLoop.
    void scriptsToLoop();
    // Writes the editing page and the figure page of a structure (model
    // number), model type and figure ("fig" + number, or empty for a new
    // figure); returns the editing page's text, or "Unable to write Jmol
    // page" when a template cannot be read.
    QString writeJmolPages(const int &model, const int &type, const QString &figId);
    // Writes the pages and opens the chosen one in the desktop browser;
    // type -1 opens the figure page, and -1 or any value above 2 takes the
    // type from the figure's (or the structure's) stored scripts.
    void launchJmol(const int &model, const int &type, const QString &figId);
    // Renders the figure's main script without a window to a PNG image of
    // size ("WxH") in the working folder; returns its file name, empty when
    // the viewer did not run or wrote no image. A "500x500" image becomes
    // the figure of the paper through insertFigData.
    QString writePrintScript(const int &model, const int &modelType, const QString &id, const QString &size);

    // The script-string form of a caption: line breaks and tabs removed,
    // backslashes doubled, quotes escaped.
    static QString scriptStringCaption(QString caption);
    // A text as the inside of a double-quoted script string that also stands
    // safely in a page, a single-quoted attribute included: what a script
    // string cannot hold, and "<", ">", "&" and "'", written as escapes.
    static QString scriptLiteral(const QString &text);

    // The display settings of the viewer for a model type, as every default
    // script ends.
    static QString viewerStyle(int modelType);

    // The address every page of the server begins with: the loopback
    // address, the port and the key of this start, without a slash at its
    // end.
    QString pageAddress() const;
    // The key alone (hexadecimal digits), for a caller that builds requests
    // as the pages send them (the request fuzzer).
    QString pageKey() const { return key; }

    // How many polls of about a second a headless rendering waits; tests
    // shorten it.
    int renderPolls = 60;
    // How long a connection may send nothing while its request comes, or
    // take nothing of its answer, in milliseconds; tests shorten it. The
    // time a request's answer takes to make (a rendering) does not count.
    int idleMilliseconds = 5000;
    // How long a whole request (its headers and body) may take to arrive
    // from the connection's start, however steadily its bytes come, in
    // milliseconds; tests shorten it.
    int arrivalMilliseconds = 10000;
    // How long a connection may take to send the key, at the start of its
    // request line, from the connection's start, in milliseconds: only a
    // connection that has sent it holds one of the places; tests change it.
    int keyMilliseconds = 2000;

    // Runs the headless viewer's wrapper with these arguments and returns
    // what it printed (or procThread's "FAILED_TO_START"); a null string
    // when the rendering was given up. Unset, the viewer folder's "jmol.sh"
    // runs; a caller that must not start a program per rendering (the
    // request fuzzer) puts in its own.
    std::function<QString(const QStringList &arguments)> viewerRunner;

signals:
    void scriptsAvailable(CifLoop loop);
    void insertFigData(QString imagePath, int figureNumber, QString caption);

private slots:
    void incoming();
    void readClient();
    void showHelp();
    void launchButtonClicked();
    void modelChanged(int index);
    // The desktop could not open a viewer page: the author is told, with the
    // address to open by hand.
    void pageNotOpened(const QString &address, const QString &reason);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

public:
    // One request as it arrives on its connection.
    struct request {
        int lineCount = 0;
        qint64 size = 0;
        QString method;
        QString target;     // after the key, when the request began with it
        bool keyed = false; // whether it did
        QString line; // the request line until it is logged
        QString host, origin;
        int hosts = 0; // Host headers given
        bool headersDone = false;
        QString boundary;
        QByteArray body;
        bool complete = false;
        qint64 order = 0; // the connection's place in the order they came
        // Closes the connection when it stays quiet; stopped while the
        // answer is made.
        QTimer *idle = nullptr;
    };
    // The limits that keep a peer from filling memory: the longest line and
    // the longest request (a posted snapshot is one long line). A
    // connection's buffer holds one longest line at most.
    static constexpr qint64 maxLineLength = 16 * 1024 * 1024;
    static constexpr qint64 maxRequestLength = 48 * 1024 * 1024;
    // The limits over all connections: how many that have sent the key are
    // held at once (a page opens a few at a time) and how many bytes of
    // requests they all hold together, which one longest request stays well
    // within. A connection that has not sent the key within its short time
    // is closed, and of more than maxWaiting such connections the one that
    // has waited longest is closed, so that connections without the key
    // never keep a page's requests out.
    static constexpr int maxConnections = 32;
    static constexpr int maxWaiting = 128;
    static constexpr qint64 maxHeldBytes = 64 * 1024 * 1024;

    QTcpServer *server;
    QPushButton *closeButton;
    QComboBox *modelTypeBox;
    QComboBox *structureBox;
    QPushButton *launchButton;
    QTabWidget *tabs;
    QWidget *newFigurePage;
    QWidget *figuresPage;
    QWidget *previewContainer;
    QPushButton *helpButton;
    QTextEdit *messageView;
    QVBoxLayout *previewLayout;
    int newFigureNumber = 0;
    QList<int> modelTypes;
    CifLoop scriptLoop;
    QStringList buttonScripts, buttonCaptions, checkboxOnScripts, checkboxOffScripts, checkboxCaptions, radioScripts,
        radioCaptions;
    QString mainScript, mainCaption;
    QStringList figureCaptions;
    QString figureId, radioTitle1, radioTitle2;
    QString viewerFolder;
    QString workFolder;
    QString pageModelType;
    // The page number of the pages written last: the structure number, or
    // the model that the figure's view shows.
    int writtenPageNumber = 1;

private:
    void startListening(int *port);
    quint16 port() const;
    // Whether a request comes from a page of this server.
    bool ownPeer(const request &state) const;
    // Whether target's first segment is the key; if so, that segment and
    // the slash after it are taken off.
    bool takeKey(QString *target) const;
    // The bytes of requests the connections hold, read or still buffered.
    qint64 heldBytes() const;
    // A connection stayed quiet: a request not yet whole is answered as
    // timed out, an answer not taken is given up.
    void idleConnection(QTcpSocket *socket);
    // The time for a request to arrive is up: one not yet whole is answered
    // as timed out.
    void arrivalOver(QTcpSocket *socket);
    // The time for the key is up: a connection that has not sent it, in
    // what it has sent so far, is answered as timed out.
    void keyOver(QTcpSocket *socket);
    // Reads what a connection has sent and answers once its request is whole.
    void readFrom(QTcpSocket *socket);
    // Whether the start of a request line, as it has come so far, holds the
    // key where takeKey looks for it.
    bool keyAtStart(const QByteArray &start) const;
    // A connection has sent the key: it takes a place, or is refused when
    // every place is held. Whether it took one.
    bool takePlace(QTcpSocket *socket);
    // Connections that have sent neither the key nor a whole request line.
    int waitingConnections() const;
    void finishHeaders(QTcpSocket *socket, request &state);
    void answerGet(QTcpSocket *socket, const request &state);
    void answerFigureDownload(QTcpSocket *socket, const request &state);
    void answerForm(QTcpSocket *socket, const request &state);
    void resetPostedControls();
    // The fields of a multipart body, first value of each name, trimmed.
    static QHash<QString, QString> formFields(const QByteArray &body, const QString &boundary);
    // Sends the bytes and closes the connection.
    void reply(QTcpSocket *socket, const QByteArray &bytes);
    void notFound(QTcpSocket *socket);
    // A file of folder named by a request path; empty when the path would
    // leave the folder.
    static QString fileIn(const QString &folder, const QString &path);
    // Opens source on file when what the name leads to is a plain file
    // whose real place lies inside folder; false otherwise.
    static bool openServed(QFile *source, const QString &folder, const QString &file);
    // The viewer folder's wrapper run with arguments, polled while the
    // window stays alive; a null string when it was given up or the server
    // went away meanwhile.
    QString runWrapper(const QStringList &arguments, const QString &id);
    void placePreview(QWidget *preview, int number);
    void removePreview(int number);

    QHash<QTcpSocket *, request> requests;
    // How many connections have come since the start.
    qint64 connectionsCome = 0;
    // The key of this start: 128 bits from the system's cryptographic
    // source, as hexadecimal digits.
    QString key;
};

#endif
