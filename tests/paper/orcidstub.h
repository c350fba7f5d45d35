#ifndef KESTROW_TESTS_PAPER_ORCIDSTUB_H
#define KESTROW_TESTS_PAPER_ORCIDSTUB_H

#include <QByteArray>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// The ORCID look-up service on 127.0.0.1: reads each request whole (the
// look-up sends its data in the body, which the one-read stub of the app
// tests would miss), records its path and body, and answers with the given
// body; a silent stub never answers.
class orcidStub : public QTcpServer
{
public:
    explicit orcidStub(const QByteArray &body, bool silent = false) : answerBody(body)
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this, silent]() {
            QTcpSocket *socket = nextPendingConnection();
            lastSocket = socket;
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, silent]() {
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
                if (silent)
                    return;
                socket->write(QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                                         "Content-Length: ") +
                              QByteArray::number(answerBody.size()) + "\r\n\r\n" + answerBody);
                socket->disconnectFromHost();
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
