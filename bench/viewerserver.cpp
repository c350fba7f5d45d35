// bench_viewerserver: the local viewer server, its window shown, answering
// request lines of 1 MB that any local program or a page of another site
// may send.
//
//   bench_viewerserver
//
// Sends one request whose line is 1 MB long with another host, and one with
// the server's own host, and times each from the send until the answer is
// in and the window has handled the events it left. Target: each under
// 150 ms. The first must be refused (403), the second answered as a file
// not found (404), and the window's log must stay short.

#include "benchreport.h"

#include "net/jmolserver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace
{

struct Answer {
    QByteArray bytes;
    double ms = 0;
};

Answer exchange(int port, const QByteArray &request)
{
    Answer answer;
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (!socket.waitForConnected(3000))
        return answer;
    QElapsedTimer clock;
    clock.start();
    socket.write(request);
    while (clock.elapsed() < 300000 && socket.state() != QAbstractSocket::UnconnectedState) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        answer.bytes += socket.readAll();
    }
    answer.bytes += socket.readAll();
    QCoreApplication::processEvents();
    answer.ms = clock.nsecsElapsed() / 1e6;
    return answer;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchReport report;
    QTemporaryDir work;
    CifLoop scripts;
    QList<CifGraphic> figures;
    int port = 0;
    jmolServer server(QCoreApplication::applicationDirPath() + QStringLiteral("/jmolcif/"),
                      work.path() + QLatin1Char('/'), scripts, {QStringLiteral("I")}, {1}, figures, &port, nullptr);
    server.show();
    QTest::qWaitForWindowExposed(&server);
    const QByteArray line =
        "GET /" + server.pageKey().toLatin1() + "/tmp/" + QByteArray(1024 * 1024, 'a') + " HTTP/1.1\r\n";
    const QByteArray own = "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n";
    const struct {
        const char *what;
        QByteArray headers;
        QByteArray answer;
    } cases[] = {{"another host", "Host: evil.example:80\r\n\r\n", "HTTP/1.1 403"},
                 {"the server's own host", own, "HTTP/1.1 404"}};
    for (const auto &request : cases) {
        const Answer answer = exchange(port, line + request.headers);
        report.check(QStringLiteral("a 1 MB request line with %1 is answered").arg(request.what),
                     answer.bytes.startsWith(request.answer), QString::fromLatin1(answer.bytes.left(40)));
        report.atMost(QStringLiteral("a 1 MB request line with %1").arg(request.what), answer.ms, 150, "ms");
    }
    const int logged = server.messageView->toPlainText().size();
    report.check(QStringLiteral("the window's log stays short"), logged < 1000,
                 QStringLiteral("%1 characters").arg(logged));
    return report.exitCode();
}
