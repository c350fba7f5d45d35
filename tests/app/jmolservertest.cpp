#include "net/jmolserver.h"

#include "net/jmolscriptcheck.h"

#include "addresscatcher.h"
#include "answeringprompter.h"
#include "pagenodes.h"
#include "testjob.h"
#include "testrunner.h"
#include "viewerexchange.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QTabWidget>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>

namespace
{

const QStringList loopNames = {
    QStringLiteral("_kestrow_jmolscript.group"),   QStringLiteral("_kestrow_jmolscript.id"),
    QStringLiteral("_kestrow_jmolscript.model"),   QStringLiteral("_kestrow_jmolscript.model_type"),
    QStringLiteral("_kestrow_jmolscript.type"),    QStringLiteral("_kestrow_jmolscript.type_group"),
    QStringLiteral("_kestrow_jmolscript.caption"), QStringLiteral("_kestrow_jmolscript.script")};

CifLoop loopOf(const QList<QStringList> &rows)
{
    QStringList list{QStringLiteral("8")};
    list += loopNames;
    for (const QStringList &row : rows)
        list += row;
    return CifLoop(list, QString());
}

// A server on a working folder of its own; viewerFolder is the shipped one
// unless a test gives another.
struct serverFixture {
    explicit serverFixture(const CifLoop &loop = CifLoop(), const QString &viewer = QString())
    {
        CifLoop scripts = loop;
        QList<CifGraphic> figures;
        for (int i = 0; i < 3; ++i) {
            CifGraphic figure;
            figure.number = i;
            figure.caption = QStringLiteral("Caption %1").arg(i + 1);
            figures.append(figure);
        }
        server = new jmolServer(viewer.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1String("/jmolcif/")
                                                 : viewer,
                                work.path() + QLatin1Char('/'), scripts, {QStringLiteral("I")}, {1}, figures, &port,
                                nullptr);        // A request a test sends reaches the server however slowly the
        // machine lets it; the tests of the time for the key set it.
        server->keyMilliseconds = testwaits::guardMs;
    }
    ~serverFixture() { delete server; }

    QByteArray exchange(const QByteArray &request, int milliseconds = testwaits::guardMs)
    {
        return viewerExchange::send(port, request, milliseconds);
    }

    QByteArray host() const { return viewerExchange::host(port); }
    QByteArray key() const { return server->pageKey().toLatin1(); }
    // The request line of a GET of path, as the server's pages send it.
    QByteArray get(const QByteArray &path) const { return "GET /" + key() + '/' + path + " HTTP/1.1\r\n"; }

    // A form post of fields to a page of the server.
    QByteArray form(const QString &page, const QList<QPair<QByteArray, QByteArray>> &fields,
                    const QByteArray &extraHeaders = QByteArray()) const
    {
        return viewerExchange::form(port, server->pageKey() + QLatin1Char('/') + page, fields, extraHeaders);
    }

    QTemporaryDir work;
    int port = 0;
    jmolServer *server = nullptr;
};

} // namespace

// The local viewer server: whom it answers, what it answers, and what the
// posted figure scripts become.
class JmolServerTest : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void swappedLinkNeverServed();
    void requestInPieces();
    void interleavedConnections();
    void connectionsAreBounded();
    void connectionsWithoutTheKeyHoldNoPlace();
    void heldBytesAreBounded();
    void slowRequestsLeaveNoPlaceHeld();
    void requestLineLoggedCut_data();
    void requestLineLoggedCut();
    void deletingAFigure();
    void postedFormMergesIntoTheLoop_data();
    void postedFormMergesIntoTheLoop();
    void pagesEscapeWhatTheyShow();
    void launchOpensThePage_data();
    void launchOpensThePage();
    void noBrowserTellsTheAddress();
    void pagesWriteViewsThatPassTheCheck_data();
    void pagesWriteViewsThatPassTheCheck();
    void previewClickOpensItsFigure();
    void windowFromTheFigureList();
    void renderingFailuresAreFailures_data();
    void renderingFailuresAreFailures();
    void runnerOfItsOwn();
    void realRendering();
    void wrapperKeepsTheViewerInItsFolder();
};

void JmolServerTest::answers_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("start");
    const QByteArray host = "Host: 127.0.0.1:PORT\r\n";
    QTest::newRow("a parent folder") << "GET /KEY/tmp/../secret.txt HTTP/1.1\r\n" + host + "\r\n"
                                     << QByteArray("HTTP/1.1 404 NOT FOUND");
    QTest::newRow("a parent folder of the viewer folder") << "GET /KEY/cif/../../x HTTP/1.1\r\n" + host + "\r\n"
                                                          << QByteArray("HTTP/1.1 404 NOT FOUND");
    QTest::newRow("the bare address") << "GET /KEY/ HTTP/1.1\r\n" + host + "\r\n"
                                      << QByteArray("HTTP/1.1 404 NOT FOUND");
    QTest::newRow("a file of the working folder") << "GET /KEY/tmp/note.txt HTTP/1.1\r\n" + host + "\r\n"
                                                  << QByteArray("HTTP/1.0 200 OK\r\n\r\nnote");
    QTest::newRow("a viewer file") << "GET /KEY/jmol.sh HTTP/1.1\r\n" + host + "\r\n"
                                   << QByteArray("HTTP/1.0 200 OK\r\n\r\n#!/bin/bash");
    QTest::newRow("another host") << QByteArray("GET /KEY/tmp/note.txt HTTP/1.1\r\nHost: evil.example:80\r\n\r\n")
                                  << QByteArray("HTTP/1.1 403 FORBIDDEN");
    QTest::newRow("no host") << QByteArray("GET /KEY/tmp/note.txt HTTP/1.0\r\n\r\n")
                             << QByteArray("HTTP/1.1 403 FORBIDDEN");
    // A request that names two hosts is no page's of the server, whichever
    // of them a reader would believe.
    QTest::newRow("another host, then the server's")
        << "GET /KEY/tmp/note.txt HTTP/1.1\r\nHost: attacker.example\r\n" + host + "\r\n"
        << QByteArray("HTTP/1.1 400 BAD REQUEST");
    QTest::newRow("the server's host twice, in other cases")
        << QByteArray("GET /KEY/tmp/note.txt HTTP/1.1\r\nHOST: 127.0.0.1:PORT\r\nhost : 127.0.0.1:PORT\r\n\r\n")
        << QByteArray("HTTP/1.1 400 BAD REQUEST");
    QTest::newRow("a page of another site")
        << "GET /KEY/tmp/note.txt HTTP/1.1\r\n" + host + "Origin: http://evil.example\r\n\r\n"
        << QByteArray("HTTP/1.1 403 FORBIDDEN");
    QTest::newRow("a page of the server")
        << "GET /KEY/tmp/note.txt HTTP/1.1\r\n" + host + "Origin: http://127.0.0.1:PORT\r\n\r\n"
        << QByteArray("HTTP/1.0 200 OK");
    QTest::newRow("neither GET nor POST") << "PUT /KEY/tmp/note.txt HTTP/1.1\r\n" + host + "\r\n"
                                          << QByteArray("HTTP/1.1 400 BAD REQUEST");
    QTest::newRow("a POST naming GET is a POST, and needs a form")
        << "POST /KEY/tmp/GET/note.txt HTTP/1.1\r\n" + host + "\r\n"
        << QByteArray("HTTP/1.1 400 BAD REQUEST");
    QTest::newRow("a link to a file outside the folder") << "GET /KEY/tmp/leak.txt HTTP/1.1\r\n" + host + "\r\n"
                                                         << QByteArray("HTTP/1.1 404 NOT FOUND");
    QTest::newRow("a link that stays inside the folder") << "GET /KEY/tmp/inside.txt HTTP/1.1\r\n" + host + "\r\n"
                                                         << QByteArray("HTTP/1.0 200 OK\r\n\r\nnote");
    QTest::newRow("a folder") << "GET /KEY/tmp/folder HTTP/1.1\r\n" + host + "\r\n"
                              << QByteArray("HTTP/1.1 404 NOT FOUND");
    // Every address of the server begins with the key of its start: any
    // other local program may reach the port, and one with the right host
    // but without the key is refused.
    QTest::newRow("a file of the working folder without the key") << "GET /tmp/note.txt HTTP/1.1\r\n" + host + "\r\n"
                                                                  << QByteArray("HTTP/1.1 403 FORBIDDEN");
    QTest::newRow("a viewer file without the key") << "GET /jmol.sh HTTP/1.1\r\n" + host + "\r\n"
                                                   << QByteArray("HTTP/1.1 403 FORBIDDEN");
    QTest::newRow("the bare address without the key") << "GET / HTTP/1.1\r\n" + host + "\r\n"
                                                      << QByteArray("HTTP/1.1 403 FORBIDDEN");
    QTest::newRow("a key one digit off") << "GET /OTHERKEY/tmp/note.txt HTTP/1.1\r\n" + host + "\r\n"
                                         << QByteArray("HTTP/1.1 403 FORBIDDEN");
    QTest::newRow("the key cut short") << "GET /SHORTKEY/tmp/note.txt HTTP/1.1\r\n" + host + "\r\n"
                                       << QByteArray("HTTP/1.1 403 FORBIDDEN");
    QTest::newRow("the key later in the path") << "GET /tmp/KEY/note.txt HTTP/1.1\r\n" + host + "\r\n"
                                               << QByteArray("HTTP/1.1 403 FORBIDDEN");
    QTest::newRow("the key in the query") << "GET /tmp/note.txt?KEY HTTP/1.1\r\n" + host + "\r\n"
                                          << QByteArray("HTTP/1.1 403 FORBIDDEN");
    QTest::newRow("a form without the key")
        << "POST /tmp/jmolo.1.htm HTTP/1.1\r\n" + host +
               "Content-Type: multipart/form-data; boundary=B\r\n\r\n--B\r\nContent-Disposition: form-data; "
               "name=\"fignum\"\r\n\r\n1\r\n--B--\r\n"
        << QByteArray("HTTP/1.1 403 FORBIDDEN");
    QTest::newRow("a line without end beyond the limit")
        << "GET /" + QByteArray(int(jmolServer::maxLineLength) + 10, 'a') << QByteArray("HTTP/1.1 413");
}

void JmolServerTest::answers()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, start);
    serverFixture fixture;
    QFile note(fixture.work.path() + QLatin1String("/note.txt"));
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.write("note");
    note.close();
    // Links placed in the working folder, one to a file elsewhere.
    QTemporaryDir elsewhere;
    QFile secret(elsewhere.path() + QLatin1String("/secret.txt"));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();
    QVERIFY(QFile::link(secret.fileName(), fixture.work.path() + QLatin1String("/leak.txt")));
    QVERIFY(QFile::link(note.fileName(), fixture.work.path() + QLatin1String("/inside.txt")));
    QVERIFY(QDir(fixture.work.path()).mkdir(QStringLiteral("folder")));
    const QByteArray key = fixture.key();
    QByteArray other = key;
    other[other.size() - 1] = other.endsWith('0') ? '1' : '0';
    request.replace("PORT", QByteArray::number(fixture.port))
        .replace("OTHERKEY", other)
        .replace("SHORTKEY", key.chopped(1))
        .replace("KEY", key);
    const QByteArray answer = fixture.exchange(request);
    QVERIFY2(answer.startsWith(start), answer.left(200).constData());
}

// A writer in the working folder swaps a plain file and a link to a file
// outside it, under one name, while the name is asked for again and again:
// the answer is the plain file or a refusal, never the outside file.
void JmolServerTest::swappedLinkNeverServed()
{
    serverFixture fixture;
    QTemporaryDir elsewhere;
    QFile secret(elsewhere.path() + QLatin1String("/secret.txt"));
    QVERIFY(secret.open(QIODevice::WriteOnly) && secret.write("outside file") > 0);
    secret.close();
    const QByteArray plain = QFile::encodeName(fixture.work.path() + QLatin1String("/page.txt"));
    const QByteArray link = QFile::encodeName(fixture.work.path() + QLatin1String("/other.txt"));
    QFile page(QFile::decodeName(plain));
    QVERIFY(page.open(QIODevice::WriteOnly) && page.write("inside file") > 0);
    page.close();
    QVERIFY(QFile::link(secret.fileName(), QFile::decodeName(link)));
    const auto swap = [&]() {
        return ::renameat2(AT_FDCWD, plain.constData(), AT_FDCWD, link.constData(), RENAME_EXCHANGE) == 0;
    };
    if (!swap() || !swap())
        QSKIP("the file system cannot swap two names in one step");
    std::atomic<bool> stop{false};
    std::thread swapper([&]() {
        while (!stop)
            swap();
    });
    const QByteArray request = fixture.get("tmp/page.txt") + fixture.host() + "\r\n";
    int served = 0;
    int outside = 0;
    QElapsedTimer clock;
    clock.start();
    // Many connections at a time, so that thousands of requests meet the
    // swaps within a second or two.
    while (clock.elapsed() < 1500 && outside == 0) {
        std::vector<std::unique_ptr<QTcpSocket>> sockets;
        for (int i = 0; i < 16; ++i) {
            sockets.push_back(std::make_unique<QTcpSocket>());
            sockets.back()->connectToHost(QStringLiteral("127.0.0.1"), quint16(fixture.port));
            sockets.back()->write(request);
        }
        QElapsedTimer batch;
        batch.start();
        const auto open = [&]() {
            for (const auto &socket : sockets)
                if (socket->state() != QAbstractSocket::UnconnectedState)
                    return true;
            return false;
        };
        while (open() && batch.elapsed() < testwaits::guardMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (const auto &socket : sockets) {
            const QByteArray answer = socket->readAll();
            served += answer.endsWith("inside file");
            outside += answer.contains("outside file");
        }
        fixture.server->messageView->clear();
    }
    stop = true;
    swapper.join();
    QVERIFY2(
        outside == 0,
        qPrintable(QStringLiteral("%1 answers of the outside file, %2 of the plain one").arg(outside).arg(served)));
    QVERIFY(served > 0);
}

void JmolServerTest::requestInPieces()
{
    // Byte by byte, the page is still written and sent once the request is whole.
    serverFixture fixture;
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(fixture.port));
    QVERIFY(socket.waitForConnected(testwaits::guardMs));
    const QByteArray request = fixture.get("tmp/jmolo.1.htm?id=fig3") + fixture.host() + "\r\n";
    for (const char byte : request) {
        socket.write(&byte, 1);
        socket.flush();
        QTest::qWait(1);
    }
    QTRY_VERIFY(socket.state() == QAbstractSocket::UnconnectedState);
    const QByteArray answer = socket.readAll();
    QVERIFY2(answer.startsWith("HTTP/1.0 200 OK\r\n\r\n<html>"), answer.left(100).constData());
    QVERIFY(answer.contains("selected=\"selected\" >Fig. 3</option>"));
    // Every address of the pages names this server, whatever its port, with
    // the key of its start; the rest are names beside the page.
    const QString own = fixture.server->pageAddress() + QLatin1Char('/');
    for (const char *name : {"/jmolo.1.htm", "/jmolp.1.htm"}) {
        QFile written(fixture.work.path() + QLatin1String(name));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(written.readAll());
        QVERIFY(page.contains(own + QLatin1String("Jmol.js")));
        QVERIFY(page.contains(QLatin1String("load ") + own + QLatin1String("tmp/test.cif")));
        QCOMPARE(page.count(QLatin1String("127.0.0.1:")), page.count(own));
        const QRegularExpression reference(QStringLiteral("(?:src|href|action)=\"([^\"]*)\""));
        for (auto match = reference.globalMatch(page); match.hasNext();) {
            const QString address = match.next().captured(1);
            QVERIFY2(address.startsWith(own) || (!address.contains(QLatin1Char(':')) && !address.startsWith('/')),
                     qPrintable(address));
        }
    }
}

void JmolServerTest::interleavedConnections()
{
    // The request of one connection is never mixed with another's.
    serverFixture fixture;
    QTcpSocket first, second;
    first.connectToHost(QStringLiteral("127.0.0.1"), quint16(fixture.port));
    second.connectToHost(QStringLiteral("127.0.0.1"), quint16(fixture.port));
    QVERIFY(first.waitForConnected(testwaits::guardMs) && second.waitForConnected(testwaits::guardMs));
    first.write(fixture.get("tmp/jmolo.1.htm"));
    first.flush();
    QTest::qWait(50);
    second.write(fixture.get("jmol.sh") + fixture.host() + "\r\n");
    QTRY_VERIFY(second.state() == QAbstractSocket::UnconnectedState);
    QVERIFY(second.readAll().startsWith("HTTP/1.0 200 OK\r\n\r\n#!/bin/bash"));
    first.write(fixture.host() + "\r\n");
    QTRY_VERIFY(first.state() == QAbstractSocket::UnconnectedState);
    QVERIFY(first.readAll().startsWith("HTTP/1.0 200 OK\r\n\r\n<html>"));
}

// Connections that have sent the key hold the places: one beyond the
// bound is answered at once and closed, while the others stay; a
// connection that sends no key within its time is closed; and a page's
// request comes through again once the places are free.
void JmolServerTest::connectionsAreBounded()
{
    // Only the time for the key may close a connection here: the quiet
    // time and the time a request may take to arrive outlast the test.
    serverFixture fixture;
    fixture.server->idleMilliseconds = testwaits::guardMs;
    fixture.server->arrivalMilliseconds = testwaits::guardMs;
    fixture.server->keyMilliseconds = 1000;
    QTcpSocket silent;
    silent.connectToHost(QStringLiteral("127.0.0.1"), quint16(fixture.port));
    QVERIFY(silent.waitForConnected(testwaits::guardMs));
    // Request lines with the key, without the headers after them.
    std::vector<std::unique_ptr<QTcpSocket>> keyed;
    for (int i = 0; i <= jmolServer::maxConnections; ++i) {
        keyed.push_back(std::make_unique<QTcpSocket>());
        QTcpSocket *socket = keyed.back().get();
        socket->connectToHost(QStringLiteral("127.0.0.1"), quint16(fixture.port));
        QVERIFY(socket->waitForConnected(testwaits::guardMs));
        socket->write(i % 2 ? fixture.get("jmol.sh") : "GET /" + fixture.key() + "/tmp/jmolo.1.ht");
        socket->flush();
        QCoreApplication::processEvents();
    }
    // Whichever of them came last to the server is refused.
    const auto closed = [&]() {
        return std::count_if(keyed.cbegin(), keyed.cend(), [](const std::unique_ptr<QTcpSocket> &socket) {
            return socket->state() == QAbstractSocket::UnconnectedState;
        });
    };
    QTRY_VERIFY(closed() >= 1);
    QTRY_VERIFY(silent.state() == QAbstractSocket::UnconnectedState);
    QVERIFY(silent.readAll().startsWith("HTTP/1.1 408"));
    QCOMPARE(closed(), 1);
    for (const auto &socket : keyed) {
        if (socket->state() == QAbstractSocket::UnconnectedState)
            QVERIFY(socket->readAll().startsWith("HTTP/1.1 503"));
        else
            QVERIFY(socket->readAll().isEmpty());
    }
    for (const auto &socket : keyed)
        socket->abort();
    QVERIFY(testwaits::until([&] {
        return fixture.exchange(fixture.get("jmol.sh") + fixture.host() + "\r\n")
            .startsWith("HTTP/1.0 200 OK\r\n\r\n#!/bin/bash");
    }));
}

// Many connections that never send the key, some of them the start of a
// request line, hold no place: a page's request made meanwhile is
// answered. Of more than can wait at once, the one that waited longest
// makes room for the next.
void JmolServerTest::connectionsWithoutTheKeyHoldNoPlace()
{
    serverFixture fixture;
    fixture.server->idleMilliseconds = testwaits::guardMs;
    fixture.server->arrivalMilliseconds = testwaits::guardMs;
    std::vector<std::unique_ptr<QTcpSocket>> waiting;
    for (int i = 0; i < jmolServer::maxWaiting; ++i) {
        waiting.push_back(std::make_unique<QTcpSocket>());
        QTcpSocket *socket = waiting.back().get();
        socket->connectToHost(QStringLiteral("127.0.0.1"), quint16(fixture.port));
        QVERIFY(socket->waitForConnected(testwaits::guardMs));
        if (i % 2)
            socket->write("GET /");
        socket->flush();
        QCoreApplication::processEvents();
    }
    const QByteArray answer = fixture.exchange(fixture.get("jmol.sh") + fixture.host() + "\r\n");
    QVERIFY2(answer.startsWith("HTTP/1.0 200 OK\r\n\r\n#!/bin/bash"), answer.left(100).constData());
    // The page's connection came when the waiting ones were as many as may
    // wait: one of them went.
    const auto closed = [&]() {
        return std::count_if(waiting.cbegin(), waiting.cend(), [](const std::unique_ptr<QTcpSocket> &socket) {
            return socket->state() == QAbstractSocket::UnconnectedState;
        });
    };
    QTRY_VERIFY(closed() >= 1);
    QCOMPARE(closed(), 1);
    for (const auto &socket : waiting) {
        if (socket->state() == QAbstractSocket::UnconnectedState)
            QVERIFY(socket->readAll().startsWith("HTTP/1.1 408"));
    }
}

// Large posts that never end, over several connections: the server holds
// no more than its bound of them all, and refuses the connection whose
// bytes would go beyond it, while the others stay.
void JmolServerTest::heldBytesAreBounded()
{
    // The posts take as long as the machine lets them: no time of the
    // server's may end one.
    serverFixture fixture;
    fixture.server->idleMilliseconds = testwaits::guardMs;
    fixture.server->arrivalMilliseconds = testwaits::guardMs;
    const qint64 each = jmolServer::maxHeldBytes / 2 - 4 * 1024 * 1024;
    const QByteArray line = QByteArray(1024 * 1024 - 2, 'a') + "\r\n";
    const QByteArray head = "POST /" + fixture.key() + "/tmp/jmolo.1.htm HTTP/1.1\r\n" + fixture.host() +
                            "Content-Type: multipart/form-data; boundary=XyZ\r\n\r\n--XyZ\r\n";
    std::vector<std::unique_ptr<QTcpSocket>> posts;
    for (int i = 0; i < 3; ++i) {
        posts.push_back(std::make_unique<QTcpSocket>());
        QTcpSocket *socket = posts.back().get();
        socket->connectToHost(QStringLiteral("127.0.0.1"), quint16(fixture.port));
        QVERIFY(socket->waitForConnected(testwaits::guardMs));
        socket->write(head);
        for (qint64 sent = 0; sent < each; sent += line.size())
            socket->write(line);
        QTRY_VERIFY(socket->bytesToWrite() == 0 || socket->state() != QAbstractSocket::ConnectedState);
    }
    QTRY_VERIFY(posts.at(2)->state() == QAbstractSocket::UnconnectedState);
    // Its answer says so, unless closing the connection on the bytes still
    // coming reset it first.
    const QByteArray refused = posts.at(2)->readAll();
    QVERIFY2(refused.isEmpty() || refused.startsWith("HTTP/1.1 503"), refused.left(100).constData());
    QTest::qWait(200);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(posts.at(i)->state(), QAbstractSocket::ConnectedState);
        QVERIFY(posts.at(i)->readAll().isEmpty());
    }
}

// Connections that send a request a byte at a time, each byte within the
// quiet time, hold every place only until the time a request may take to
// arrive is up: a page's request is then answered while they go on. Their
// requests never end and the quiet time outlasts any pause of the machine,
// so only the time to arrive frees a place.
void JmolServerTest::slowRequestsLeaveNoPlaceHeld()
{
    serverFixture fixture;
    fixture.server->idleMilliseconds = testwaits::guardMs;
    fixture.server->arrivalMilliseconds = 2000;
    const QByteArray get = fixture.get("jmol.sh") + fixture.host() + "\r\n";
    std::vector<std::unique_ptr<QTcpSocket>> slow;
    for (int i = 0; i < jmolServer::maxConnections + 8; ++i) {
        slow.push_back(std::make_unique<QTcpSocket>());
        slow.back()->connectToHost(QStringLiteral("127.0.0.1"), quint16(fixture.port));
        QVERIFY(slow.back()->waitForConnected(testwaits::guardMs));
    }
    // A request line, then header lines without end.
    const QByteArray start = fixture.get("jmol.sh") + fixture.host();
    const QByteArray more = "X-More: 1\r\n";
    int sent = 0;
    QTimer dribble;
    dribble.setInterval(300);
    QObject::connect(&dribble, &QTimer::timeout, [&]() {
        const char byte = sent < start.size() ? start.at(sent) : more.at((sent - start.size()) % more.size());
        for (const auto &socket : slow)
            if (socket->state() == QAbstractSocket::ConnectedState)
                socket->write(&byte, 1);
        ++sent;
    });
    dribble.start();
    QVERIFY(testwaits::until([&] {
        return fixture.exchange(get).startsWith("HTTP/1.0 200 OK\r\n\r\n#!/bin/bash");
    }));
    for (const auto &socket : slow) {
        QTRY_VERIFY(socket->state() == QAbstractSocket::UnconnectedState);
        const QByteArray closing = socket->readAll();
        QVERIFY2(closing.startsWith("HTTP/1.1 408") || closing.startsWith("HTTP/1.1 503"), closing.constData());
    }
}

// The window logs a request line once, and only its start, whether Host and
// Origin show a page of the server or the request is refused: any local
// program, or a page of another site, may send a line of megabytes. The
// key of the server's addresses is never logged, wherever a line holds it.
void JmolServerTest::requestLineLoggedCut_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<QString>("logged");
    const QByteArray host = "Host: 127.0.0.1:PORT\r\n";
    const QByteArray longTarget = "GET /tmp/" + QByteArray(300 * 1024, 'a') + " HTTP/1.1";
    QTest::newRow("a page of the server") << QByteArray("GET /KEY/jmol.sh HTTP/1.1") << host << "GET /jmol.sh HTTP/1.1";
    const QString cut = QString::fromLatin1(longTarget.left(200)) + "...";
    QTest::newRow("another host") << "GET /KEY/" + longTarget.mid(5) << QByteArray("Host: evil.example:80\r\n") << cut;
    QTest::newRow("a page of another site") << longTarget << host + "Origin: http://evil.example\r\n" << cut;
    QTest::newRow("no host") << QByteArray("GET /KEY/jmol.sh HTTP/1.0") << QByteArray() << "GET /jmol.sh HTTP/1.0";
    QTest::newRow("the key later in the line")
        << QByteArray("GET /tmp/KEY/x?KEY HTTP/1.1") << host << "GET /tmp/x? HTTP/1.1";
    QTest::newRow("a long line of the server's page") << "GET /KEY/" + longTarget.mid(5) << host << cut;
}

void JmolServerTest::requestLineLoggedCut()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, headers);
    QFETCH(QString, logged);
    serverFixture fixture;
    fixture.server->messageView->clear();
    headers.replace("PORT", QByteArray::number(fixture.port));
    line.replace("KEY", fixture.key());
    const QByteArray answer = fixture.exchange(line + "\r\n" + headers + "\r\n");
    QVERIFY2(answer.startsWith("HTTP/1."), answer.left(100).constData());
    const QString text = fixture.server->messageView->toPlainText();
    const QStringList log = text.split(QLatin1Char('\n'));
    QCOMPARE(log.first(), logged);
    QCOMPARE(log.filter(QLatin1String("GET")).size(), 1);
    QVERIFY(!text.contains(fixture.server->pageKey()));
}

void JmolServerTest::deletingAFigure()
{
    CifLoop loop = loopOf({{"fig3", ".", "1", "o", "jmolApplet", ".", "Three", "select all;"},
                           {"fig3", "1", "1", "o", "jmolButton", ".", "Spin", "spin on;"},
                           {"fig1", ".", "1", "o", "jmolApplet", ".", "One", "select all;"}});
    serverFixture fixture(loop);
    QSignalSpy figures(fixture.server, &jmolServer::insertFigData);
    QSignalSpy loops(fixture.server, &jmolServer::scriptsAvailable);
    const QByteArray answer = fixture.exchange(fixture.form(
        QStringLiteral("tmp/jmolo.1.htm"), {{"fignum", "3"}, {"deletefig", "1"}, {"Jmolstate", "select all;"}}));
    QVERIFY2(answer.startsWith("HTTP/1.0 200 Ok\r\nContent-Type: text/html; charset=\"utf-8\"\r\n\r\n"),
             answer.constData());
    QVERIFY(answer.contains("The scripts for fig3 have been deleted."));
    QCOMPARE(figures.size(), 1);
    QCOMPARE(figures.first(), (QList<QVariant>{QString(), 3, QString()}));
    QCOMPARE(loops.size(), 1);
    const CifLoop result = fixture.server->scriptLoop;
    int deleted = 0;
    for (const QStringList &row : result.rows) {
        if (row == QStringList{"?", "?", "?", "?", "?", "?", "?", "?"})
            ++deleted;
        else
            QCOMPARE(row.first(), QStringLiteral("fig1"));
    }
    QCOMPARE(deleted, 2);
}

void JmolServerTest::postedFormMergesIntoTheLoop_data()
{
    QTest::addColumn<QStringList>("posts"); // Jmolstate of each post, in order
    QTest::addColumn<QStringList>("models"); // the main row's model after the last
    QTest::newRow("posted twice, one row") << QStringList{"select all;", "select all;"} << QStringList{"1"};
    QTest::newRow("a frame statement") << QStringList{"select all; frame 1.3; spin off;"} << QStringList{"3"};
    QTest::newRow("frame 0") << QStringList{"select all; frame 0; spin off;"} << QStringList{"0"};
    // The row of the figure follows its view to another model rather than
    // leaving a second main row behind.
    QTest::newRow("the view moved to another model")
        << QStringList{"select all; frame 1.2;", "select all; frame 1.4;"} << QStringList{"4"};
}

void JmolServerTest::postedFormMergesIntoTheLoop()
{
    QFETCH(QStringList, posts);
    QFETCH(QStringList, models);
    serverFixture fixture;
    for (const QString &state : posts) {
        const QByteArray answer = fixture.exchange(fixture.form(
            QStringLiteral("tmp/jmoli.1.htm"),
            {{"fignum", "2"}, {"Jmolstate", state.toLatin1()}, {"Qcaption", "Two\r\n\tlines"},
             {"Qbutton_one", "spin on\n ;"}, {"Qscripttwo_on", "label on;"}, {"Qscripttwo_off", "label off;"},
             {"Qscaptwo", "Labels"}, {"Qradiotwo_title", "Views"}}));
        QVERIFY(answer.startsWith("HTTP/1.0 200 Ok"));
    }
    const CifLoop loop = fixture.server->scriptLoop;
    const QList<QStringList> main = loop.getRows(
        {loopNames.at(2), loopNames.at(3), loopNames.at(6)}, {QString(), QString(), QString()}, 0);
    QList<QStringList> applets =
        loop.getRows({loopNames.at(0), loopNames.at(4), loopNames.at(2), loopNames.at(6), loopNames.at(3)},
                     {"fig2", "jmolApplet"}, 0);
    QCOMPARE(applets.size(), 1);
    QCOMPARE(applets.first().at(2), models.first());
    QCOMPARE(applets.first().at(3), QStringLiteral("Two lines"));
    QCOMPARE(applets.first().at(4), QStringLiteral("i"));
    const QList<QStringList> controls = loop.getRows(
        {loopNames.at(4), loopNames.at(1), loopNames.at(5), loopNames.at(6), loopNames.at(7)}, {}, 0);
    QCOMPARE(loop.rows.size(), 5);
    QVERIFY(controls.contains({"jmolButton", "1", ".", ".", "spin on ;"}));
    QVERIFY(controls.contains({"jmolCheckbox", "2", "c2", "Labels", "label on;"}));
    QVERIFY(controls.contains({"jmolCheckbox", "3", "c2", ".", "label off;"}));
    QVERIFY(controls.contains({"jmolRadio", "0", "g2", "Views", "."}));
    Q_UNUSED(main);
}

void JmolServerTest::pagesEscapeWhatTheyShow()
{
    // CIF text reaches the page as text: it can neither close its text area
    // nor leave its script string.
    const QString hostile = QStringLiteral("a</textarea><script>alert(1)</script>\"'");
    CifLoop loop = loopOf({{"fig1", ".", "1", "o", "jmolApplet", ".", hostile, "select all; echo \"</script>\\1\";"},
                           {"fig1", "1", "1", "o", "jmolButton", ".", hostile, "spin on; echo '</script>';"}});
    serverFixture fixture(loop);
    const QString page = fixture.server->writeJmolPages(1, 1, QStringLiteral("fig1"));
    QVERIFY(!page.contains(QLatin1String("<script>alert")));
    QVERIFY(!page.contains(QLatin1String("echo \\\"</script>")));
    QVERIFY(page.contains(QLatin1String("a&lt;/textarea&gt;&lt;script&gt;")));
    QVERIFY(page.contains(QLatin1String("echo \\\"\\u003c/script\\u003e\\\\1\\\";")));
    QVERIFY(page.contains(QLatin1String("jmolButton(\"spin on; echo \\u0027\\u003c/script\\u003e\\u0027;\"")));
    QFile figurePage(fixture.work.path() + QLatin1String("/jmolp.1.htm"));
    QVERIFY(figurePage.open(QIODevice::ReadOnly));
    const QString figure = QString::fromUtf8(figurePage.readAll());
    QVERIFY(figure.contains(QLatin1String("<b>Figure 1</b> a&lt;/textarea&gt;")));
    QVERIFY(!figure.contains(QLatin1String("<script>alert")));
}

void JmolServerTest::launchOpensThePage_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("page");
    QTest::newRow("figure page of fig3") << 1 << -1 << "fig3" << "jmolp.1.htm?id=fig3";
    QTest::newRow("type from the structure's rows") << 2 << 99 << "" << "jmolm.2.htm";
    QTest::newRow("type given") << 1 << 0 << "" << "jmoli.1.htm";
    QTest::newRow("type from the figure's rows") << 1 << 99 << "fig3" << "jmoli.1.htm?id=fig3";
}

void JmolServerTest::launchOpensThePage()
{
    QFETCH(int, model);
    QFETCH(int, type);
    QFETCH(QString, figure);
    QFETCH(QString, page);
    addressCatcher catcher;
    serverFixture fixture(loopOf({{"fig3", ".", "1", "i", "jmolApplet", ".", "Three", "select all;"},
                                  {"fig4", ".", "2", "m", "jmolApplet", ".", "Four", "cartoon on;"}}));
    fixture.server->launchJmol(model, type, figure);
    QTRY_COMPARE(viewerExchange::ledTo(catcher.taken()),
                 QStringList{fixture.server->pageAddress() + QLatin1String("/tmp/") + page});
    // What the opener was given, which every user of the machine may see on
    // its command line, holds no key: the page it opens, of the user's own
    // folder, does.
    QVERIFY(catcher.taken().first().startsWith(QLatin1String("file://")));
    QVERIFY(!catcher.taken().first().contains(fixture.server->pageKey()));
}

void JmolServerTest::noBrowserTellsTheAddress()
{
    // A desktop without a browser: the opener fails on its error output only;
    // the author is told so in a window, with the address to open by hand.
    addressCatcher catcher;
    catcher.noBrowser();
    answeringPrompter answers;
    answers.answers << 0;
    serverFixture fixture;
    fixture.server->launchJmol(1, 1, QString());
    QTRY_COMPARE(answers.asked.size(), 1);
    // The address of the page that leads on to the server's, which holds
    // the key where no log shows it.
    const QString address = QGuiApplication::clipboard()->text();
    QVERIFY2(address.startsWith(QLatin1String("file://")), qPrintable(address));
    QCOMPARE(viewerExchange::ledTo({address}),
             QStringList{fixture.server->pageAddress() + QLatin1String("/tmp/jmolo.1.htm")});
    const answeringPrompter::Question asked = answers.asked.first();
    QCOMPARE(asked.title, QStringLiteral("Kestrow"));
    QVERIFY2(asked.text.contains(QLatin1String("could not be opened")), qPrintable(asked.text));
    QVERIFY(asked.text.contains(QLatin1String("no method available")));
    QVERIFY(asked.text.contains(address));
    QCOMPARE(asked.buttons, (QStringList{QStringLiteral("Copy address"), QStringLiteral("OK")}));
    QVERIFY(fixture.server->messageView->toPlainText().contains(address));
    QVERIFY(!fixture.server->messageView->toPlainText().contains(fixture.server->pageKey()));
}

void JmolServerTest::pagesWriteViewsThatPassTheCheck_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("inorganic page") << 0;
    QTest::newRow("small-molecule page") << 1;
    QTest::newRow("macromolecule page") << 2;
}

// The view a viewer page saves, as its own scripts write it (at load, and
// after "Reset view"), is a view the script check lets the viewer run.
void JmolServerTest::pagesWriteViewsThatPassTheCheck()
{
    QFETCH(int, type);
    serverFixture fixture;
    fixture.server->writeJmolPages(1, type, QString());
    const QString prefix = type == 0 ? QStringLiteral("jmoli") : type == 2 ? QStringLiteral("jmolm") : QStringLiteral("jmolo");
    QFile written(fixture.work.path() + QLatin1Char('/') + prefix + QLatin1String(".1.htm"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QString html = QString::fromUtf8(written.readAll());
    QFile library(QCoreApplication::applicationDirPath() + QLatin1String("/jmolcif/Jmol.js"));
    QVERIFY(library.open(QIODevice::ReadOnly));
    const QString tag = QStringLiteral("<script type=\"text/javascript\" src=\"%1/Jmol.js\"></script>")
                            .arg(fixture.server->pageAddress());
    QVERIFY(html.contains(tag));
    html.replace(tag, QLatin1String("<script type=\"text/javascript\">") + QString::fromUtf8(library.readAll()) +
                          QLatin1String("</script>"));
    parsedPage page(html, true);
    const QString state = QStringLiteral("document.getElementById('Jmolstate').value");
    QTRY_VERIFY(!page.evaluate(state).toString().isEmpty());
    const QString atLoad = page.evaluate(state).toString();
    QVERIFY2(jmolScriptCheck::refusal(atLoad).isEmpty(), qPrintable(jmolScriptCheck::refusal(atLoad)));
    const QString reset = page.evaluate(QStringLiteral(
                                  "(function () { var inputs = document.getElementsByTagName('input');"
                                  "  for (var i = 0; i < inputs.length; ++i)"
                                  "    if (inputs[i].value == 'Reset view') inputs[i].onclick();"
                                  "  kestrowSave(document.forms[0]);"
                                  "  return document.getElementById('Jmolstate').value; })()"))
                              .toString();
    QVERIFY(reset.contains(QLatin1String("set fontScaling TRUE")));
    QVERIFY2(jmolScriptCheck::refusal(reset).isEmpty(), qPrintable(jmolScriptCheck::refusal(reset)));
}

void JmolServerTest::previewClickOpensItsFigure()
{
    addressCatcher catcher;
    serverFixture fixture(loopOf({{"fig3", ".", "1", "i", "jmolApplet", ".", "Three", "select all;"}}));
    QWidget preview;
    QPixmap image(20, 20);
    image.fill(Qt::red);
    fixture.server->createFigPreview(&preview, QString(), QStringLiteral("fig3"), &image);
    QVERIFY(QFile::exists(fixture.work.path() + QLatin1String("/fig3.png")));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&preview, &press);
    QTest::qWait(50);
    QVERIFY(catcher.taken().isEmpty());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&preview, &release);
    QTRY_COMPARE(viewerExchange::ledTo(catcher.taken()),
                 QStringList{fixture.server->pageAddress() + QLatin1String("/tmp/jmoli.1.htm?id=fig3")});
}

void JmolServerTest::windowFromTheFigureList()
{
    QTemporaryDir work;
    QImage rendering(40, 30, QImage::Format_RGB32);
    rendering.fill(Qt::blue);
    const QString renderingPath = work.path() + QLatin1String("/K26E01S02T03R04O05W006jmol.fig2.png");
    QVERIFY(rendering.save(renderingPath));
    QList<CifGraphic> figures;
    for (int i = 0; i < 3; ++i) {
        CifGraphic figure;
        figure.number = i;
        figure.caption = i == 1 ? QStringLiteral("A\nb \\ \"c\"") : QString();
        if (i == 1) {
            CifHtmImageFrame image;
            image.file = renderingPath;
            figure.frames.append(image);
        }
        figures.append(figure);
    }
    CifLoop loop;
    int port = 0;
    jmolServer server(QCoreApplication::applicationDirPath() + QLatin1String("/jmolcif/"), work.path() + "/", loop,
                      {QStringLiteral("a"), QStringLiteral("b")}, {1, 0}, figures, &port, nullptr);
    QVERIFY(port > 0);
    QCOMPARE(server.newFigureNumber, 4);
    QCOMPARE(server.figureCaptions,
             (QStringList{QString(), QStringLiteral("Ab \\\\ \\\"c\\\""), QString(), QString()}));
    QVERIFY(server.previewContainer->findChild<QWidget *>(QStringLiteral("fig2")));
    QVERIFY(QFile::exists(work.path() + QLatin1String("/fig2.png")));
    QCOMPARE(server.structureBox->count(), 3);
    QCOMPARE(server.tabs->currentWidget(), server.figuresPage);
    // A port in use: the message, and the caller's port kept.
    int taken = port;
    jmolServer second(QCoreApplication::applicationDirPath() + QLatin1String("/jmolcif/"), work.path() + "/", loop, {},
                      {}, figures, &taken, nullptr);
    QCOMPARE(taken, port);
    QVERIFY(second.messageView->toPlainText().startsWith(QLatin1String("Unable to start the Jmol server: ")));
}

void JmolServerTest::renderingFailuresAreFailures_data()
{
    QTest::addColumn<QString>("wrapper"); // the viewer wrapper's body
    QTest::addColumn<QString>("script");  // the figure's main script
    QTest::addColumn<QString>("logged");
    QTest::newRow("the viewer reports an error") << "echo 'script ERROR'; exit 0" << "select all;"
                                                 << "Jmol could not draw fig1: Jmol reported: script ERROR";
    // The viewer's error screen: a black picture and no word on the output.
    QTest::newRow("the viewer's error screen")
        << "for a; do case $a in PNG:*) out=${a#PNG:};; esac; done; convert -size 500x500 xc:black \"png:$out\""
        << "select all;" << "the picture is Jmol's error screen";
    QTest::newRow("a script that writes files") << "touch ran" << "select all; write image \"x.png\";"
                                                << "was not run";
    QTest::newRow("a script that loads from the network")
        << "touch ran" << "load \"http://example.org/x.cif\";" << "was not run";
}

void JmolServerTest::renderingFailuresAreFailures()
{
    QFETCH(QString, wrapper);
    QFETCH(QString, script);
    QFETCH(QString, logged);
    QTemporaryDir viewer;
    QFile jmol(viewer.path() + QLatin1String("/jmol.sh"));
    QVERIFY(jmol.open(QIODevice::WriteOnly));
    jmol.write(wrapper.toUtf8() + "\n");
    jmol.close();
    serverFixture fixture(loopOf({{"fig1", ".", "1", "o", "jmolApplet", ".", "One", script}}),
                          viewer.path() + QLatin1Char('/'));
    QSignalSpy figures(fixture.server, &jmolServer::insertFigData);
    QCOMPARE(fixture.server->writePrintScript(1, 1, QStringLiteral("fig1"), QStringLiteral("500x500")), QString());
    QCOMPARE(figures.size(), 0);
    QVERIFY2(fixture.server->messageView->toPlainText().contains(logged),
             qPrintable(fixture.server->messageView->toPlainText()));
    QCOMPARE(QFile::exists(fixture.work.path() + QLatin1String("/ran")), false);
}

void JmolServerTest::runnerOfItsOwn()
{
    // A runner put in place of the wrapper gets the wrapper's arguments, no
    // program starts, and what it drew is judged as the viewer's picture.
    QTemporaryDir viewer;
    QFile jmol(viewer.path() + QLatin1String("/jmol.sh"));
    QVERIFY(jmol.open(QIODevice::WriteOnly));
    jmol.write("touch ran\n");
    jmol.close();
    serverFixture fixture(loopOf({{"fig1", ".", "1", "o", "jmolApplet", ".", "One", "select all;"}}),
                          viewer.path() + QLatin1Char('/'));
    QStringList given;
    fixture.server->viewerRunner = [&given](const QStringList &arguments) {
        given = arguments;
        QImage picture(500, 500, QImage::Format_RGB32);
        picture.fill(Qt::white);
        picture.setPixelColor(250, 250, Qt::blue);
        picture.save(arguments.last().mid(4), "PNG");
        return QStringLiteral("drawn\n");
    };
    QSignalSpy figures(fixture.server, &jmolServer::insertFigData);
    const QString name = fixture.server->writePrintScript(1, 1, QStringLiteral("fig1"), QStringLiteral("500x500"));
    QVERIFY2(name.endsWith(QLatin1String("jmol.fig1.png")), qPrintable(fixture.server->messageView->toPlainText()));
    QCOMPARE(given, (QStringList{"-ionx", "-s", fixture.work.path() + "/print.fig1.spt", "-q", "100", "-g500x500",
                                 "-w", "PNG:" + fixture.work.path() + '/' + name}));
    QCOMPARE(figures.size(), 1);
    QCOMPARE(QFile::exists(fixture.work.path() + QLatin1String("/ran")), false);
}

void JmolServerTest::realRendering()
{
    // Debian's viewer draws the structure of a CIF through the shipped wrapper.
    serverFixture fixture(loopOf({{"fig1", ".", "1", "o", "jmolApplet", ".", "The molecule", "?"}}));
    // The viewer draws as slowly as the machine lets it: the polls only
    // guard against a hang.
    fixture.server->renderPolls = testwaits::guardMs / 1000;
    QVERIFY(QFile::copy(testrunner::ownFixture(QStringLiteral("app/molecule.cif")),
                        fixture.work.path() + QLatin1String("/test.cif")));
    QSignalSpy figures(fixture.server, &jmolServer::insertFigData);
    const QString name = fixture.server->writePrintScript(1, 1, QStringLiteral("fig1"), QStringLiteral("500x500"));
    const QString said = fixture.server->messageView->toPlainText();
    // Only a machine without the viewer is a reason to skip; any other
    // failure is one.
    if (name.isEmpty() && said.contains(QLatin1String("Jmol reported: jmol.sh:")))
        QSKIP(qPrintable(QLatin1String("the viewer cannot run here: ") + said));
    QVERIFY2(name.endsWith(QLatin1String("jmol.fig1.png")), qPrintable(said));
    const QImage image(fixture.work.path() + QLatin1Char('/') + name);
    QCOMPARE(image.size(), QSize(500, 500));
    QCOMPARE(figures.size(), 1);
    QCOMPARE(figures.first().at(1).toInt(), 1);
    QCOMPARE(figures.first().at(2).toString(), QStringLiteral("The molecule"));
    // A drawing, not the viewer's error screen (black, with the error in
    // red): a white background with the atoms drawn in colours.
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(image.pixelColor(499, 0), QColor(Qt::white));
    QSet<QRgb> colours;
    int drawn = 0;
    for (int y = 0; y < image.height(); y += 5) {
        for (int x = 0; x < image.width(); x += 5) {
            drawn += image.pixelColor(x, y) != Qt::white;
            colours.insert(image.pixel(x, y));
        }
    }
    QVERIFY2(drawn > 20, qPrintable(QString::number(drawn)));
    QVERIFY2(colours.size() > 5, qPrintable(QString::number(colours.size())));
}

void JmolServerTest::wrapperKeepsTheViewerInItsFolder()
{
    // The wrapper runs the viewer (a stand-in Java here, which notes what it
    // was given and leaves a file in its home) in the folder it is started
    // in, with a home, temporary folder and caches of its own there, which
    // go with the run.
    QTemporaryDir bin;
    QTemporaryDir work;
    QFile java(bin.path() + QLatin1String("/java"));
    QVERIFY(java.open(QIODevice::WriteOnly));
    java.write("#!/bin/sh\n{ echo \"HOME=$HOME\"; echo \"TMPDIR=$TMPDIR\"; echo \"XDG_CACHE_HOME=$XDG_CACHE_HOME\";"
               " for a; do echo \"arg=$a\"; done; } > \"$PWD/noted\"\ntouch \"$HOME/kept\"\n");
    java.close();
    java.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess wrapper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), bin.path() + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("KESTROW_JMOLDATA"), java.fileName());
    wrapper.setProcessEnvironment(environment);
    wrapper.setWorkingDirectory(work.path());
    QCOMPARE(testJob::run(wrapper, QStringLiteral("bash"),
                          {QCoreApplication::applicationDirPath() + QLatin1String("/jmolcif/jmol.sh"),
                           QStringLiteral("-ionx"), QStringLiteral("-s"), QStringLiteral("print.fig1.spt")}),
             0);
    QFile noted(work.path() + QLatin1String("/noted"));
    QVERIFY(noted.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(noted.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString home = lines.value(0).mid(5);
    QVERIFY2(home.startsWith(QDir(work.path()).canonicalPath() + QLatin1String("/.jmolhome.")) ||
                 home.startsWith(work.path() + QLatin1String("/.jmolhome.")),
             qPrintable(lines.join(QLatin1Char('\n'))));
    QCOMPARE(lines.value(1), QLatin1String("TMPDIR=") + home);
    QVERIFY(lines.value(2).startsWith(QLatin1String("XDG_CACHE_HOME=") + home));
    for (const QString &argument : {QLatin1String("-Duser.home=") + home, QLatin1String("-Djava.io.tmpdir=") + home,
                                    QStringLiteral("-XX:-UsePerfData"), QStringLiteral("-ionx"),
                                    QStringLiteral("print.fig1.spt")})
        QVERIFY2(lines.contains(QLatin1String("arg=") + argument), qPrintable(argument));
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("noted")});
}

KESTROW_TEST(JmolServerTest)
#include "jmolservertest.moc"
