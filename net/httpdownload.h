#ifndef KESTROW_NET_HTTPDOWNLOAD_H
#define KESTROW_NET_HTTPDOWNLOAD_H

#include <QDialog>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches the text behind one address with a GET and reports it once, through
// downloadedText: the body as Latin-1 up to its first zero byte, or "FAILED"
// for a status other than 200, a network error or an aborted request. Only
// the address's path is requested (a query is not sent); a user name and
// password in the address are sent as credentials. Never shown: a dialog
// only so that it has a parent and signals, as its callers expect.
class HttpDownload : public QDialog
{
    Q_OBJECT

public:
    HttpDownload(const QString &address, QWidget *parent);
    ~HttpDownload() override;

signals:
    void downloadedText(QString text);

private slots:
    void httpRequestFinished();
    void readResponseHeader();

private:
    QNetworkAccessManager *httpClient;
    QNetworkReply *reply = nullptr;
    bool aborted = false;
    QString downloaded;
};

#endif
