#ifndef KESTROW_TESTS_APP_VIEWEREXCHANGE_H
#define KESTROW_TESTS_APP_VIEWEREXCHANGE_H

#include "testwaits.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

// What a browser showing a viewer page sends to the local viewer server on
// port, and what it gets back.
namespace viewerExchange
{

inline QByteArray host(int port)
{
    return "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
}

// A form post of fields to a page of the server, as the page's form sends it.
inline QByteArray form(int port, const QString &page, const QList<QPair<QByteArray, QByteArray>> &fields,
                       const QByteArray &extraHeaders = QByteArray())
{
    QByteArray body;
    for (const auto &field : fields)
        body += "--XyZ\r\nContent-Disposition: form-data; name=\"" + field.first + "\"\r\n\r\n" + field.second + "\r\n";
    body += "--XyZ--\r\n";
    return "POST /" + page.toLatin1() + " HTTP/1.1\r\n" + host(port) + extraHeaders +
           "Content-Type: multipart/form-data; boundary=XyZ\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n" + body;
}

// Sends request and collects the answer until the server closes the
// connection, as it does once it has answered (after a rendering, too), or
// milliseconds have passed.
inline QByteArray send(int port, const QByteArray &request, int milliseconds = testwaits::guardMs)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (!socket.waitForConnected(testwaits::guardMs))
        return "NO CONNECTION";
    socket.write(request);
    QByteArray answer;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < milliseconds && socket.state() != QAbstractSocket::UnconnectedState) {
        QTest::qWait(10);
        answer += socket.readAll();
    }
    return answer + socket.readAll();
}

// The addresses that the pages the program handed to the browser lead on
// to: a viewer page is opened through a page of the working folder whose
// refresh names the server's address (empty when it names none); an
// address of another kind stays as it is.
inline QStringList ledTo(const QStringList &opened)
{
    QStringList addresses;
    for (const QString &address : opened) {
        const QUrl url(address);
        if (!url.isLocalFile()) {
            addresses.append(address);
            continue;
        }
        QFile page(url.toLocalFile());
        const QRegularExpression refresh(QStringLiteral("<meta http-equiv=\"refresh\" content=\"0;url=([^\"]*)\""));
        const QRegularExpressionMatch match =
            refresh.match(page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString());
        addresses.append(match.captured(1));
    }
    return addresses;
}

} // namespace viewerExchange

#endif
