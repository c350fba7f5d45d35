#ifndef KESTROW_REFS_HTTPREFS_H
#define KESTROW_REFS_HTTPREFS_H

#include "refs/cifreference.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Sends the online search requests of one batch of references to the
// reference service and collects the answers. Each reference carries the
// full address of its request in queryPath; the answer, decoded as UTF-8,
// comes back in the same field. Requests go one after another, each to the
// host of its own address; the first failure ends the batch.
class HttpRefs : public QObject
{
    Q_OBJECT

public:
    explicit HttpRefs(QObject *parent = nullptr);

    // Starts a batch, dropping any batch still running. An empty list is
    // answered at once, before the call returns, with
    // allRefsDone("ERROR - no references submitted").
    void requestRefBatch(const QList<CifReference> &references);
    // The references of the last batch, with the answers received so far.
    QList<CifReference> getDownloadResults() const;

    // The address to request for a reference's queryPath. Its query is taken
    // as already encoded and sent as it stands. A user name or password in a
    // plain "http" address is removed, so it is never sent in the clear, and
    // *credentialsDropped is set; an "https" address keeps them.
    static QUrl requestAddress(const QString &address, bool *credentialsDropped);

signals:
    // One reference has been answered, or its request failed (empty answer).
    void refDone(const CifReference &reference);
    // The batch is over: "OK" or "ERROR", a line feed, then a line feed and
    // the reason for each failure.
    void allRefsDone(const QString &status);
    // A log paragraph for one answer or one failure.
    void httpMsg(const QString &paragraph);

private slots:
    void httpRequestFinished();

private:
    void sendRequest(int index);
    void allDone(bool error);
    void dropRunningRequest();

    QNetworkAccessManager *client;
    QList<CifReference> batch;
    // The request address of each reference of the batch, by position.
    QStringList addresses;
    int current = -1;
    QNetworkReply *reply = nullptr;
    // Set when an answer came with a status other than 200.
    bool headerFailed = false;
    QString errorText;
    // Counts the batches, so that a batch started from a slot of refDone
    // is not mistaken for the one that emitted it.
    int batchNumber = 0;
};

#endif
