/*
 * Gives a network client a real socket to talk to inside the test's own process. Connections and
 * requests are handled by signals, so answers go out only while the test runs the event loop.
 */
#ifndef KESTROW_TESTS_APP_HTTPSTUB_H
#define KESTROW_TESTS_APP_HTTPSTUB_H

#include <QByteArray>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// A one-answer HTTP server on 127.0.0.1 for the tests of the network
// clients: every request gets the same status and body; the request paths
// are recorded.
class httpStub : public QTcpServer
{
public:
    httpStub(int status, const QByteArray &body) : answerStatus(status), answerBody(body)
    {
        // Port 0 lets the system pick a free port, which base() then reads back.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this]() {
            QTcpSocket *socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() {
                const QByteArray request = socket->readAll();
                // "GET /kestrow/version1.txt HTTP/1.1" splits at its spaces and leaves the path as
                // item 1.
                paths.append(QString::fromLatin1(request.split(' ').value(1)));
                QByteArray answer = "HTTP/1.1 " + QByteArray::number(answerStatus) + " Stub\r\n";
                answer += "Content-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(answerBody.size()) + "\r\n\r\n" + answerBody;
                socket->write(answer);
                // Qt closes the socket only after the pending answer has been written.
                socket->disconnectFromHost();
            });
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1/kestrow/").arg(serverPort()); }

    QStringList paths;

private:
    int answerStatus;
    QByteArray answerBody;
};

#endif
