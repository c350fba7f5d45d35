#ifndef KESTROW_TESTS_HTTPSTUB_H
#define KESTROW_TESTS_HTTPSTUB_H

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// A small HTTP server on 127.0.0.1 for the tests of the network clients:
// every request gets the same status and body unless its path has an answer
// of its own, or is held (never answered, for time-outs). The request paths
// and the whole requests are recorded.
class httpStub : public QTcpServer
{
public:
    httpStub(int status, const QByteArray &body) : answerStatus(status), answerBody(body)
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this]() {
            QTcpSocket *socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() {
                const QByteArray request = socket->readAll();
                const QString path = QString::fromLatin1(request.split(' ').value(1));
                paths.append(path);
                requests.append(request);
                if (held.contains(path))
                    return;
                const QPair<int, QByteArray> reply = answers.value(path, qMakePair(answerStatus, answerBody));
                QByteArray answer = "HTTP/1.1 " + QByteArray::number(reply.first) + " " +
                                    (reply.first == 404 ? "Not Found" : "Stub") + "\r\n";
                answer += "Content-Type: " + contentType + "\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(reply.second.size()) + "\r\n\r\n" + reply.second;
                socket->write(answer);
                socket->disconnectFromHost();
            });
        });
    }

    // The answer for one path (with its query, as requested).
    void answer(const QString &path, int status, const QByteArray &body)
    {
        answers.insert(path, qMakePair(status, body));
    }
    // Requests for this path are read and never answered.
    void hold(const QString &path) { held.insert(path); }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1/kestrow/").arg(serverPort()); }
    QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

    QStringList paths;
    QList<QByteArray> requests;
    QByteArray contentType = "text/plain"; // of every answer

private:
    int answerStatus;
    QByteArray answerBody;
    QMap<QString, QPair<int, QByteArray>> answers;
    QSet<QString> held;
};

#endif
