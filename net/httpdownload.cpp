/*
 * Starts a GET in the constructor and ends in a single downloadedText signal, whatever the
 * outcome. The caller must connect right after construction, before the event loop delivers the
 * answer. An unwanted status makes readResponseHeader abort the transfer, which leads to
 * httpRequestFinished like any other end.
 */
#include "net/httpdownload.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

HttpDownload::HttpDownload(const QString &address, QWidget *parent)
    : QDialog(parent), httpClient(new QNetworkAccessManager(this))
{
    const QUrl given(address);
    QUrl target;
    target.setScheme(given.scheme().isEmpty() ? QStringLiteral("http") : given.scheme());
    target.setHost(given.host());
    // An address without a port is asked on port 80.
    target.setPort(given.port(80));
    target.setPath(given.path().isEmpty() ? QStringLiteral("/") : given.path());
    QNetworkRequest request(target);
    if (!given.userName().isEmpty()) {
        const QByteArray credentials = (given.userName() + QLatin1Char(':') + given.password()).toUtf8();
        request.setRawHeader("Authorization", "Basic " + credentials.toBase64());
    }
    reply = httpClient->get(request);
    connect(reply, &QNetworkReply::metaDataChanged, this, &HttpDownload::readResponseHeader);
    connect(reply, &QNetworkReply::finished, this, &HttpDownload::httpRequestFinished);
}

HttpDownload::~HttpDownload() = default;

void HttpDownload::readResponseHeader()
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() != 200 && !aborted) {
        // Set first, so that another header signal does not queue a second abort. The abort itself
        // is queued to keep it from running inside the reply's own signal.
        aborted = true;
        QMetaObject::invokeMethod(reply, "abort", Qt::QueuedConnection);
    }
}

void HttpDownload::httpRequestFinished()
{
    QNetworkReply *finished = reply;
    finished->deleteLater();
    if (!aborted && finished->error() == QNetworkReply::NoError &&
        finished->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200) {
        // A missing status converts to 0, so it fails the test above just as a 404 does.
        QByteArray bytes = finished->readAll();
        const int zero = bytes.indexOf('\0');
        if (zero != -1)
            bytes.truncate(zero);
        downloaded = QString::fromLatin1(bytes);
        emit downloadedText(downloaded);
        return;
    }
    // HttpJmol::getScript compares with this exact word; change both together.
    emit downloadedText(QStringLiteral("FAILED"));
}
