// libFuzzer target of the local viewer server's request handling. The input
// is what one connection sends, as raw bytes; every "PORT" in it becomes the
// server's port and every "KEY" the key of its addresses, so that seeds can
// name the server as a page of its own does.
//
// Findings: a crash, a hang, a sanitizer report; an answer that is not an
// HTTP status line; a file written outside the working folder.

#include "net/jmolserver.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTcpSocket>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <sys/socket.h>

namespace {

QApplication *application = nullptr;
QTemporaryDir *root = nullptr;
jmolServer *server = nullptr;
int port = 0;
int runs = 0;

void fail(const char *what, const QByteArray &detail)
{
    std::fprintf(stderr, "viewer fuzzer: %s: %s\n", what, detail.left(300).constData());
    std::abort();
}

void copyTemplates(const QString &to)
{
    QDir().mkpath(to + QLatin1String("/cif"));
    const QString from = QLatin1String(KESTROW_SOURCE_DIR) + QLatin1String("/resources/jmolcif/");
    for (const char *name : {"cif/jmoli.htm", "cif/jmolo.htm", "cif/jmolm.htm", "cif/jmolp.htm", "Jmol.js"})
        QFile::copy(from + QLatin1String(name), to + QLatin1Char('/') + QLatin1String(name));
}

// Files the server may write: everything goes into the working folder.
void checkNothingOutside()
{
    const QStringList entries = QDir(root->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry != QLatin1String("work") && entry != QLatin1String("viewer"))
            fail("a file outside the working folder", entry.toUtf8());
    }
}

// A server as the main window opens it for a paper with one figure. Each
// posted figure stays with the server, and every later page is written with
// all of them: the server is made anew every so many inputs, so that
// inputs are not slowed by what earlier ones posted.
void makeServer()
{
    delete server;
    QStringList list{QStringLiteral("8"),
                     QStringLiteral("_kestrow_jmolscript.group"),
                     QStringLiteral("_kestrow_jmolscript.id"),
                     QStringLiteral("_kestrow_jmolscript.model"),
                     QStringLiteral("_kestrow_jmolscript.model_type"),
                     QStringLiteral("_kestrow_jmolscript.type"),
                     QStringLiteral("_kestrow_jmolscript.type_group"),
                     QStringLiteral("_kestrow_jmolscript.caption"),
                     QStringLiteral("_kestrow_jmolscript.script")};
    list += QStringList{"fig1", ".", "1", "o", "jmolApplet", ".", "One", "select all;"};
    list += QStringList{"fig1", "1", "1", "o", "jmolButton", ".", "Spin", "spin on;"};
    CifLoop loop(list, QString());
    QList<CifGraphic> figures;
    CifGraphic figure;
    figure.caption = QStringLiteral("One");
    figures.append(figure);
    port = 0;
    server = new jmolServer(root->path() + QLatin1String("/viewer/"), root->path() + QLatin1String("/work/"), loop,
                            {QStringLiteral("I")}, {1}, figures, &port, nullptr);
    // The headless viewer is not started: a program started for every
    // posted snapshot cost more than everything else a request does. The
    // runner answers as the wrapper does on a machine without the viewer,
    // so the rendering's script file, judgement and messages still run.
    server->viewerRunner = [](const QStringList &) {
        return QStringLiteral("jmol.sh: the viewer is not run by the fuzzer\njmol.sh ended with status 1\n");
    };
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QApplication(*argc, *argv);
    root = new QTemporaryDir;
    // Removed at the end of the run, a replay in the tests as a fuzzer's.
    std::atexit([] { delete root; });
    QDir().mkpath(root->path() + QLatin1String("/work"));
    copyTemplates(root->path() + QLatin1String("/viewer"));
    makeServer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray request(reinterpret_cast<const char *>(data), int(size));
    request.replace("PORT", QByteArray::number(port)).replace("KEY", server->pageKey().toLatin1());
    QTcpSocket socket;
    QByteArray answer;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&socket, &answer]() { answer += socket.readAll(); });
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (!socket.waitForConnected(2000))
        fail("no connection", QByteArray());
    socket.write(request);
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(2000)) {
    }
    // The request ends where the input ends: the sending half is shut, so
    // that the server either answers and closes or, for a request it cannot
    // finish, meets the end of its input and closes, and the exchange is
    // over as soon as the server is done, without waiting out a quiet time.
    ::shutdown(int(socket.socketDescriptor()), SHUT_WR);
    if (socket.state() != QAbstractSocket::UnconnectedState) {
        QEventLoop loop;
        QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, [&request]() { fail("the connection was never closed", request); });
        loop.exec();
    }
    answer += socket.readAll();
    socket.abort();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!answer.isEmpty() && !answer.startsWith("HTTP/1."))
        fail("an answer without a status line", answer);
    // The window's log grows with every request: memory an input leaves
    // behind makes libFuzzer look for a leak, which costs more than the
    // request.
    server->messageView->clear();
    // Every posted figure adds rows to the server's script loop, which each
    // page written reads through once per figure: at a few hundred inputs
    // a server spent most of a request there.
    if (++runs % 100 == 0) {
        checkNothingOutside();
        makeServer();
        // The pictures and scripts that posts leave behind, so that the folder stays small.
        QDir work(root->path() + QLatin1String("/work"));
        for (const QString &name : work.entryList({QStringLiteral("*.png"), QStringLiteral("*.spt"),
                                                   QStringLiteral("*.tif")}, QDir::Files))
            work.remove(name);
    }
    return 0;
}
