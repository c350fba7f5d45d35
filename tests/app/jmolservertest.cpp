#include "net/jmolserver.h"

#include "addresscatcher.h"
#include "testrunner.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTabWidget>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QMutex>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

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
                                nullptr);
    }
    ~serverFixture() { delete server; }

    QByteArray exchange(const QByteArray &request)
    {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        if (!socket.waitForConnected(3000))
            return "NO CONNECTION";
        socket.write(request);
        QByteArray answer;
        for (int i = 0; i < 400 && socket.state() != QAbstractSocket::UnconnectedState; ++i) {
            QTest::qWait(10);
            answer += socket.readAll();
        }
        return answer + socket.readAll();
    }

    QByteArray host() const { return "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n"; }

    // A form post of fields to a page of the server.
    QByteArray form(const QString &page, const QList<QPair<QByteArray, QByteArray>> &fields,
                    const QByteArray &extraHeaders = QByteArray()) const
    {
        QByteArray body;
        for (const auto &field : fields)
            body += "--XyZ\r\nContent-Disposition: form-data; name=\"" + field.first + "\"\r\n\r\n" + field.second +
                    "\r\n";
        body += "--XyZ--\r\n";
        return "POST /" + page.toLatin1() + " HTTP/1.1\r\n" + host() + extraHeaders +
               "Content-Type: multipart/form-data; boundary=XyZ\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\n\r\n" + body;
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
    void requestInPieces();
    void interleavedConnections();
    void deletingAFigure();
    void postedFormMergesIntoTheLoop_data();
    void postedFormMergesIntoTheLoop();
    void pagesEscapeWhatTheyShow();
    void launchOpensThePage_data();
    void launchOpensThePage();
    void previewClickOpensItsFigure();
    void windowFromTheFigureList();
    void renderingFailuresAreFailures_data();
    void renderingFailuresAreFailures();
    void realRendering();
};

void JmolServerTest::answers_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("start");
    const QByteArray host = "Host: 127.0.0.1:PORT\r\n";
    QTest::newRow("a parent folder") << "GET /tmp/../secret.txt HTTP/1.1\r\n" + host + "\r\n"
                                     << QByteArray("HTTP/1.1 404 NOT FOUND");
    QTest::newRow("a parent folder of the viewer folder") << "GET /cif/../../x HTTP/1.1\r\n" + host + "\r\n"
                                                          << QByteArray("HTTP/1.1 404 NOT FOUND");
    QTest::newRow("the bare address") << "GET / HTTP/1.1\r\n" + host + "\r\n" << QByteArray("HTTP/1.1 404 NOT FOUND");
    QTest::newRow("a file of the working folder") << "GET /tmp/note.txt HTTP/1.1\r\n" + host + "\r\n"
                                                  << QByteArray("HTTP/1.0 200 OK\r\n\r\nnote");
    QTest::newRow("a viewer file") << "GET /jmol.sh HTTP/1.1\r\n" + host + "\r\n"
                                   << QByteArray("HTTP/1.0 200 OK\r\n\r\n#!/bin/bash");
    QTest::newRow("another host") << QByteArray("GET /tmp/note.txt HTTP/1.1\r\nHost: evil.example:80\r\n\r\n")
                                  << QByteArray("HTTP/1.1 403 FORBIDDEN");
    QTest::newRow("no host") << QByteArray("GET /tmp/note.txt HTTP/1.0\r\n\r\n")
                             << QByteArray("HTTP/1.1 403 FORBIDDEN");
    QTest::newRow("a page of another site")
        << "GET /tmp/note.txt HTTP/1.1\r\n" + host + "Origin: http://evil.example\r\n\r\n"
        << QByteArray("HTTP/1.1 403 FORBIDDEN");
    QTest::newRow("a page of the server") << "GET /tmp/note.txt HTTP/1.1\r\n" + host +
                                                 "Origin: http://127.0.0.1:PORT\r\n\r\n"
                                          << QByteArray("HTTP/1.0 200 OK");
    QTest::newRow("neither GET nor POST") << "PUT /tmp/note.txt HTTP/1.1\r\n" + host + "\r\n"
                                          << QByteArray("HTTP/1.1 400 BAD REQUEST");
    QTest::newRow("a POST naming GET is a POST, and needs a form")
        << "POST /tmp/GET/note.txt HTTP/1.1\r\n" + host + "\r\n" << QByteArray("HTTP/1.1 400 BAD REQUEST");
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
    request.replace("PORT", QByteArray::number(fixture.port));
    const QByteArray answer = fixture.exchange(request);
    QVERIFY2(answer.startsWith(start), answer.left(200).constData());
}

void JmolServerTest::requestInPieces()
{
    // Byte by byte, the page is still written and sent once the request is whole.
    serverFixture fixture;
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(fixture.port));
    QVERIFY(socket.waitForConnected(3000));
    const QByteArray request = "GET /tmp/jmolo.1.htm?id=fig3 HTTP/1.1\r\n" + fixture.host() + "\r\n";
    for (const char byte : request) {
        socket.write(&byte, 1);
        socket.flush();
        QTest::qWait(1);
    }
    QTRY_VERIFY_WITH_TIMEOUT(socket.state() == QAbstractSocket::UnconnectedState, 5000);
    const QByteArray answer = socket.readAll();
    QVERIFY2(answer.startsWith("HTTP/1.0 200 OK\r\n\r\n<html>"), answer.left(100).constData());
    QVERIFY(answer.contains("selected=\"selected\" >Fig. 3</option>"));
    // Every address of the figure page names this server, whatever its port.
    QFile figurePage(fixture.work.path() + QLatin1String("/jmolp.1.htm"));
    QVERIFY(figurePage.open(QIODevice::ReadOnly));
    const QString figure = QString::fromUtf8(figurePage.readAll());
    QVERIFY(figure.contains(QLatin1String("127.0.0.1:")));
    QCOMPARE(figure.count(QLatin1String("127.0.0.1:")),
             figure.count(QLatin1String("127.0.0.1:") + QString::number(fixture.port) + QLatin1Char('/')));
}

void JmolServerTest::interleavedConnections()
{
    // The request of one connection is never mixed with another's.
    serverFixture fixture;
    QTcpSocket first, second;
    first.connectToHost(QStringLiteral("127.0.0.1"), quint16(fixture.port));
    second.connectToHost(QStringLiteral("127.0.0.1"), quint16(fixture.port));
    QVERIFY(first.waitForConnected(3000) && second.waitForConnected(3000));
    first.write("GET /tmp/jmolo.1.htm HTTP/1.1\r\n");
    first.flush();
    QTest::qWait(50);
    second.write("GET /jmol.sh HTTP/1.1\r\n" + fixture.host() + "\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QAbstractSocket::UnconnectedState, 5000);
    QVERIFY(second.readAll().startsWith("HTTP/1.0 200 OK\r\n\r\n#!/bin/bash"));
    first.write(fixture.host() + "\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(first.state() == QAbstractSocket::UnconnectedState, 5000);
    QVERIFY(first.readAll().startsWith("HTTP/1.0 200 OK\r\n\r\n<html>"));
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
    QTRY_COMPARE(catcher.taken(),
                 QStringList{QStringLiteral("http://127.0.0.1:%1/tmp/").arg(fixture.port) + page});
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
    QTRY_COMPARE(catcher.taken(),
                 QStringList{QStringLiteral("http://127.0.0.1:%1/tmp/jmoli.1.htm?id=fig3").arg(fixture.port)});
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
    QTest::newRow("the viewer wrote no image") << "echo 'script ERROR'; exit 0" << "select all;"
                                               << "Jmol wrote no image for fig1";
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

void JmolServerTest::realRendering()
{
    // Debian's viewer draws the structure of a CIF through the shipped wrapper.
    serverFixture fixture(loopOf({{"fig1", ".", "1", "o", "jmolApplet", ".", "The molecule", "?"}}));
    QVERIFY(QFile::copy(testrunner::ownFixture(QStringLiteral("preprint/twoblocks.cif")),
                        fixture.work.path() + QLatin1String("/test.cif")));
    QSignalSpy figures(fixture.server, &jmolServer::insertFigData);
    const QString name = fixture.server->writePrintScript(1, 1, QStringLiteral("fig1"), QStringLiteral("500x500"));
    if (name.isEmpty() && fixture.server->messageView->toPlainText().contains(QLatin1String("Jmol")))
        QSKIP(qPrintable(QLatin1String("the viewer cannot run here: ") + fixture.server->messageView->toPlainText()));
    QVERIFY(name.endsWith(QLatin1String("jmol.fig1.png")));
    const QImage image(fixture.work.path() + QLatin1Char('/') + name);
    QCOMPARE(image.size(), QSize(500, 500));
    QCOMPARE(figures.size(), 1);
    QCOMPARE(figures.first().at(1).toInt(), 1);
    QCOMPARE(figures.first().at(2).toString(), QStringLiteral("The molecule"));
    // Not a blank page: the structure is drawn in colours other than white.
    int drawn = 0;
    for (int y = 0; y < image.height(); y += 5) {
        for (int x = 0; x < image.width(); x += 5)
            drawn += image.pixelColor(x, y) != Qt::white;
    }
    QVERIFY2(drawn > 20, qPrintable(QString::number(drawn)));
}

KESTROW_TEST(JmolServerTest)
#include "jmolservertest.moc"
