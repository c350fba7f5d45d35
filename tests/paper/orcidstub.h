#ifndef KESTROW_TESTS_PAPER_ORCIDSTUB_H
#define KESTROW_TESTS_PAPER_ORCIDSTUB_H

#include <QByteArray>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// The ORCID look-up service on 127.0.0.1: reads each request whole (the
// look-up sends its data in the body, which the one-read stub of the app
// tests would miss), records its path and body, and answers with the given
// body, at once or answerAfter ms after the request came.
class orcidStub : public QTcpServer
{
public:
    explicit orcidStub(const QByteArray &body, int answerAfter = 0) : answerBody(body)
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this, answerAfter]() {
            QTcpSocket *socket = nextPendingConnection();
            lastSocket = socket;
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, answerAfter]() {
                received += socket->readAll();
                const int headerEnd = received.indexOf("\r\n\r\n");
                if (headerEnd < 0)
                    return;
                const QByteArray headers = received.left(headerEnd).toLower();
                const int lengthAt = headers.indexOf("content-length:");
                const int length = lengthAt < 0 ? 0 : headers.mid(lengthAt + 15).split('\r').first().trimmed().toInt();
                if (received.size() < headerEnd + 4 + length)
                    return;
                this->path = received.split(' ').value(1);
                this->body = received.mid(headerEnd + 4, length);
                received.clear();
                QTimer::singleShot(answerAfter, socket, [this, socket]() {
                    socket->write(QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                             "Connection: close\r\nContent-Length: ") +
                                  QByteArray::number(answerBody.size()) + "\r\n\r\n" + answerBody);
                    socket->disconnectFromHost();
                });
            });
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

    QByteArray path;
    QByteArray body;
    QPointer<QTcpSocket> lastSocket; // the latest connection, until it is deleted

private:
    QByteArray answerBody;
    QByteArray received;
};

#endif
