// The viewer server's window: its tabs, the figure previews, the choice of
// structure and model type, and the listening socket.
#include "net/jmolserver.h"

#include "common/filewrite.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegExp>
#include <QScrollArea>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace
{

QLabel *wrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Wrapping lets the layout make the label narrower than its text; unwrapped, one long sentence
    // would set the least width of the whole window.
    label->setWordWrap(true);
    return label;
}

} // namespace

// The port pointer works both ways: it carries the wanted port in and the port really taken out,
// and may be null. Listening starts near the end, once the key, the tabs and the message view that
// a listening failure writes to exist.
jmolServer::jmolServer(const QString &viewerDir, const QString &workDir, CifLoop &scripts,
                       const QStringList &structures, const QList<int> &types, QList<CifGraphic> &figures, int *port,
                       QWidget *parent)
    : QDialog(parent), modelTypes(types), scriptLoop(scripts), viewerFolder(viewerDir), workFolder(workDir)
{
    // Four 32-bit words are 16 bytes, so the key comes out as 32 hexadecimal digits.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    key = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
    resetPostedControls();
    tabs = new QTabWidget(this);
    figuresPage = new QWidget;
    auto *scroll = new QScrollArea(figuresPage);
    previewLayout = new QVBoxLayout;
    previewContainer = new QWidget;

    // A file name such as "K00E00S00T00R00O00W000jmol.fig" anywhere in the path marks a viewer
    // rendering. Figures with other names, or with more than one frame, get no preview.
    static const QRegExp rendering(QStringLiteral("K\\d\\dE\\d\\dS\\d\\dT\\d\\dR\\d\\dO\\d\\dW\\d\\d\\djmol\\.fig"));
    bool previews = false;
    for (int i = 0; i < figures.size(); ++i) {
        const CifGraphic &figure = figures.at(i);
        // Every figure adds its caption, preview or not, so that a caption's index stays the
        // figure's place in the list.
        figureCaptions.append(scriptStringCaption(figure.caption));
        if (figure.frames.size() == 1 && figure.frames.first().file.contains(rendering)) {
            auto *preview = new QWidget;
            // A stored number of 0 gives the name "fig1". Without a fallback pixmap, a missing
            // image file leaves the preview blank.
            createFigPreview(preview, figure.frames.first().file,
                             QStringLiteral("fig%1").arg(figure.number + 1), nullptr);
            previewLayout->addWidget(preview);
            previews = true;
        }
    }
    previewLayout->addStretch(1);
    previewContainer->setLayout(previewLayout);
    scroll->setWidget(previewContainer);
    scroll->setWidgetResizable(true);
    auto *figuresLayout = new QVBoxLayout(figuresPage);
    figuresLayout->addWidget(wrappedLabel(tr("Click an image to launch Jmol in your default browser"), figuresPage));
    figuresLayout->addWidget(scroll);
    tabs->addTab(figuresPage, tr("Current Jmol figures"));
    // The previews stand on white whatever the desktop's theme. A plain widget paints its window
    // colour only with autoFillBackground set, so the palette alone would not be enough.
    QPalette white = previewContainer->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        white.setColor(group, QPalette::Base, Qt::white);
        white.setColor(group, QPalette::Window, Qt::white);
    }
    previewContainer->setPalette(white);
    previewContainer->setAutoFillBackground(true);
    newFigureNumber = figures.size() + 1;
    // The new figure has an empty caption of its own at the end: with three figures
    // newFigureNumber is 4 and its caption stands at index 3.
    figureCaptions.append(QString());

    structureBox = new QComboBox;
    // With no structure names given, one structure called "1" stands in, so the box is never
    // empty.
    const QStringList names = structures.isEmpty() ? QStringList{QStringLiteral("1")} : structures;
    for (const QString &name : names)
        structureBox->addItem(tr("Structure %1").arg(name));
    // The superimposed entry comes after the structures, so a structure's index in the box stays
    // its index in the list. With two structures they are 0 and 1, and the superimposed entry is
    // 2.
    if (names.size() > 1)
        structureBox->addItem(tr("Superimposed structures"));
    structureBox->setEnabled(structureBox->count() > 1);
    // The activated signal comes from the user's choice only, not from an index set by the
    // program.
    connect(structureBox, QOverload<int>::of(&QComboBox::activated), this, &jmolServer::modelChanged);
    modelTypeBox = new QComboBox;
    modelTypeBox->addItems({tr("Inorganic"), tr("Small molecule"), tr("Macromolecule")});
    // The box has the three entries 0 to 2, in the order of the model types. An empty list of
    // types gives 0, and a stored value outside the range is brought to the nearer end.
    modelTypeBox->setCurrentIndex(qBound(0, modelTypes.value(0, 0), 2));
    launchButton = new QPushButton(tr("Start Jmol"));
    connect(launchButton, &QPushButton::clicked, this, &jmolServer::launchButtonClicked);

    newFigurePage = new QWidget;
    auto *newLayout = new QVBoxLayout(newFigurePage);
    newLayout->addWidget(wrappedLabel(
        tr("Select the structure and structure type, then click Start Jmol to launch Jmol in your default browser"),
        newFigurePage));
    newLayout->addWidget(structureBox);
    newLayout->addWidget(modelTypeBox);
    newLayout->addWidget(launchButton);
    newLayout->addStretch(1);
    tabs->addTab(newFigurePage, tr("New Jmol figure"));
    if (!previews)
        tabs->setCurrentWidget(newFigurePage);

    auto *helpPage = new QWidget;
    auto *helpLayout = new QVBoxLayout(helpPage);
    auto *help = wrappedLabel(
        tr("<p>Kestrow opens the Jmol pages in your default web browser. On a page you write the view of the "
           "figure as a Jmol script (selection, orientation, colours, sizes, labels), with its caption and the "
           "buttons, checkboxes and radio buttons of the interactive figure. When you save the page, Kestrow draws "
           "the figure with Jmol on this machine and puts it into the paper at once.</p><p>A view script may only "
           "show the structure: a script that does more (reading or writing files, running other scripts) is not "
           "run.</p><p>You do not need to be connected to the internet &ndash; Kestrow serves the Jmol pages to "
           "your browser as long as the current CIF remains open. If no browser opens, Kestrow tells you the "
           "page's address to open by hand.</p><p>When you close the CIF, the browser is disconnected from the "
           "Kestrow server.</p><p>Jmol scripts are stored in your CIF &ndash; please take great care if you wish "
           "to edit them manually.</p>"),
        helpPage);
    help->setTextFormat(Qt::RichText);
    helpLayout->addWidget(help);
    helpLayout->addStretch(1);
    tabs->addTab(helpPage, tr("Help"));
    if (structureBox->count() == 1)
        tabs->setCurrentWidget(helpPage);

    helpButton = new QPushButton(this);
    helpButton->setFlat(true);
    helpButton->setIcon(QIcon(QStringLiteral(":/images/infowiz.png")));
    helpButton->setIconSize(QSize(22, 22));
    connect(helpButton, &QPushButton::clicked, this, &jmolServer::showHelp);
    closeButton = new QPushButton(tr("Close"), this);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    // The server's messages (a listening failure, the requests it answered)
    // stand below the tabs, where the author sees why a page does not come.
    messageView = new QTextEdit(this);
    messageView->setReadOnly(true);
    messageView->setMaximumHeight(80);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(messageView);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(helpButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    setWindowTitle(tr("Kestrow - Jmol server"));
    // Wide enough for the three tabs and the help text side by side.
    resize(460, 540);
    startListening(port);
    setWindowFlags(Qt::Tool);
}

jmolServer::~jmolServer()
{
    // The listening socket and its connections go while the request table
    // they leave is still there; as a child of the window it would go
    // after it, and an open connection would remove itself from a table
    // already destroyed.
    delete server;
}

// A null port, or a value of 0, lets the system pick a free port. When listening fails, the
// caller's value stays as it was and the reason goes to the message view.
void jmolServer::startListening(int *port)
{
    // The server object is made before the attempt to listen and stays after a failure, so port()
    // and the destructor can use it either way.
    server = new QTcpServer(this);
    const int wanted = port ? *port : 0;
    if (!server->listen(QHostAddress::LocalHost, quint16(wanted))) {
        messageView->append(tr("Unable to start the Jmol server: %1").arg(server->errorString()));
        return;
    }
    if (port)
        *port = server->serverPort();
    connect(server, &QTcpServer::newConnection, this, &jmolServer::incoming);
}

// Gives 0 while the server is not listening.
quint16 jmolServer::port() const
{
    return server->serverPort();
}

QString jmolServer::pageAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(port()) + key;
}

void jmolServer::setScriptLoop(CifLoop &scripts)
{
    scriptLoop = scripts;
}

void jmolServer::incoming()
{
    // One newConnection signal can stand for several pending connections, so the queue is emptied
    // each time.
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        // Deleting the socket later, from the event loop, lets slots that still use it finish. Its
        // destruction then takes its entry out of the request table.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // A place is taken only with the key (see takePlace); of the
        // connections still without it, the one that has waited longest
        // makes room.
        if (waitingConnections() >= maxWaiting) {
            // The lowest order number among connections with neither a key nor a whole request
            // line marks the oldest. The new socket is not in the table yet, so it cannot be
            // chosen itself.
            QTcpSocket *longest = nullptr;
            qint64 first = 0;
            for (auto connection = requests.cbegin(); connection != requests.cend(); ++connection) {
                const request &held = connection.value();
                if (!held.complete && !held.keyed && held.lineCount == 0 && (!longest || held.order < first)) {
                    longest = connection.key();
                    first = held.order;
                }
            }
            if (longest)
                reply(longest, "HTTP/1.1 408 REQUEST TIMEOUT\r\n\r\n");
        }
        // The reference holds only until the table next changes, since an insertion may move the
        // entries. The lambdas below therefore capture the socket or timer pointer, never the
        // state.
        request &state = requests[socket];
        state.order = ++connectionsCome;
        // Once the buffer is full, the socket stops taking data and the peer has to wait, so
        // unread bytes cannot pile up in memory.
        socket->setReadBufferSize(maxLineLength + 2);
        // As the socket's child the timer goes with it. The three limits are read here, so a
        // changed value counts only for later connections. By default a silent connection meets
        // the key limit first, at 2000 ms, before the idle limit at 5000 ms.
        state.idle = new QTimer(socket);
        state.idle->setSingleShot(true);
        state.idle->setInterval(idleMilliseconds);
        state.idle->start();
        QTimer *idle = state.idle;
        connect(idle, &QTimer::timeout, this, [this, socket]() { idleConnection(socket); });
        // However steadily its bytes come, a request has a time to arrive in
        // whole, so that slow connections cannot hold every place.
        QTimer::singleShot(arrivalMilliseconds, socket, [this, socket]() { arrivalOver(socket); });
        // The key comes first, and soon.
        QTimer::singleShot(keyMilliseconds, socket, [this, socket]() { keyOver(socket); });
        // An answer that is being taken keeps its connection.
        connect(socket, &QTcpSocket::bytesWritten, idle, [idle]() {
            // Only a running timer is started afresh. One stopped while the answer is made must
            // not be set going by bytes written.
            if (idle->isActive())
                idle->start();
        });
        connect(socket, &QTcpSocket::readyRead, this, &jmolServer::readClient);
        // By the time this signal comes the socket is partly destroyed, so the pointer serves as a
        // table key only and is not followed.
        connect(socket, &QObject::destroyed, this, [this, socket]() { requests.remove(socket); });
    }
}

// The container must not have a layout yet, as one is installed here. Its object name and the
// event filter tie a click on it to the figure.
void jmolServer::createFigPreview(QWidget *container, const QString &imagePath, const QString &name, QPixmap *pixmap)
{
    auto *image = new QLabel;
    image->setFrameStyle(QFrame::Panel | QFrame::Plain);
    image->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    image->setMinimumSize(150, 150);
    image->setMaximumSize(150, 150);
    image->setScaledContents(true);
    image->setAlignment(Qt::AlignCenter);
    QPixmap shown;
    // An existing file wins over the pixmap, even when it cannot be read as an image.
    if (!imagePath.isEmpty() && QFile::exists(imagePath))
        shown.load(imagePath);
    else if (pixmap)
        shown = *pixmap;
    image->setPixmap(shown);
    // The folder and name are joined without a separator, so workFolder has to end with a slash.
    // With no image to show, nothing is written, and an earlier copy of that name stays.
    if (!shown.isNull())
        fileWrite::image(workFolder + name + QLatin1String(".png"), shown.toImage(), "PNG");
    auto *column = new QVBoxLayout;
    column->addWidget(image);
    column->addWidget(new QLabel(name));
    auto *row = new QHBoxLayout(container);
    row->addLayout(column);
    row->addStretch(1);
    container->setObjectName(name);
    container->installEventFilter(this);
}

// An index without a stored type leaves the type box alone: with two types listed, choosing entry
// 2, the superimposed structures, keeps the type last shown.
void jmolServer::modelChanged(int index)
{
    if (index >= 0 && index < modelTypes.size())
        modelTypeBox->setCurrentIndex(qBound(0, modelTypes.at(index), 2));
}

void jmolServer::showHelp()
{
    QWhatsThis::showText(QCursor::pos(),
                         tr("Make figures of the structure with Jmol in your browser; see the Help tab."));
}

// Closing only hides the window. The ignored event keeps the dialog and its server alive, so pages
// open in the browser go on being served.
void jmolServer::closeEvent(QCloseEvent *event)
{
    hide();
    event->ignore();
}

QString jmolServer::scriptStringCaption(QString caption)
{
    // Breaks and tabs go without a blank in their place, so two words parted only by a line break
    // run together.
    caption.remove(QRegExp(QStringLiteral("[\\n\\r\\t]+")));
    // Backslashes have to be doubled before quotes are escaped; the other way round, the backslash
    // put before a quote would be doubled too and the quote would end the string.
    caption.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    caption.replace(QLatin1String("\""), QLatin1String("\\\""));
    return caption;
}

// Works on UTF-16 units, so a character outside the basic plane passes as its two halves
// unchanged. Unlike scriptStringCaption, it keeps line breaks and tabs, as escapes.
QString jmolServer::scriptLiteral(const QString &text)
{
    QString literal;
    literal.reserve(text.size() + 8);
    for (const QChar character : text) {
        const ushort code = character.unicode();
        switch (code) {
        case '\\':
            literal += QLatin1String("\\\\");
            break;
        case '"':
            literal += QLatin1String("\\\"");
            break;
        default:
            if (code < 0x20 || code == '<' || code == '>' || code == '&' || code == '\'' || code == 0x2028 ||
                code == 0x2029)
                literal += QStringLiteral("\\u%1").arg(code, 4, 16, QLatin1Char('0'));
            else
                literal += character;
        }
    }
    return literal;
}
