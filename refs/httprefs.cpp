/*
 * Works through a batch of references with one network request at a time. requestRefBatch moves
 * the addresses aside and sends the first request; httpRequestFinished stores an answer and calls
 * sendRequest for the next index, until the index passes the end of the batch. Results are
 * reported by signals, whose slots may run inside the emit and start another batch. For that
 * reason the running reply, the batch and the batch number are members that are updated in a fixed
 * order.
 */
#include "refs/httprefs.h"

#include "refs/refsettings.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace
{

// Path and query of a request, as they were sent.
QString requestPath(const QUrl &url)
{
    QString path = url.path(QUrl::FullyEncoded);
    if (url.hasQuery())
        path += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    return path;
}

} // namespace

HttpRefs::HttpRefs(QObject *parent) : QObject(parent), client(new QNetworkAccessManager(this))
{
    // Registration lets refDone carry its argument through queued connections.
    qRegisterMetaType<CifReference>();
}

// The flag is written on every call, so the pointer must not be null.
QUrl HttpRefs::requestAddress(const QString &address, bool *credentialsDropped)
{
    // The reference checker encodes the query itself; it must reach the
    // service byte for byte, so the address is read in its encoded form.
    QUrl url = QUrl::fromEncoded(address.trimmed().toUtf8(), QUrl::TolerantMode);
    *credentialsDropped = false;
    if (url.scheme() == QLatin1String("http") && !url.userInfo().isEmpty()) {
        url.setUserInfo(QString());
        *credentialsDropped = true;
    }
    return url;
}

void HttpRefs::requestRefBatch(const QList<CifReference> &references)
{
    // The old request goes first, so that its answer cannot be stored in the new batch. The new
    // number then tells an emit of the old batch, still waiting for its slots to return, that it
    // has been replaced.
    dropRunningRequest();
    ++batchNumber;
    errorText.clear();
    headerFailed = false;
    addresses.clear();
    current = -1;
    batch = references;
    if (batch.isEmpty()) {
        emit allRefsDone(QStringLiteral("ERROR - no references submitted"));
        return;
    }
    for (CifReference &reference : batch) {
        // The address is kept by position because the field is emptied: a reference whose request
        // fails or is never sent shows an empty answer, not its own address.
        addresses.append(reference.queryPath);
        // It will receive the answer.
        reference.queryPath.clear();
    }
    sendRequest(0);
}

QList<CifReference> HttpRefs::getDownloadResults() const
{
    return batch;
}

void HttpRefs::sendRequest(int index)
{
    // Going past the last index is the normal end of a batch in which no request failed.
    if (index >= batch.size()) {
        allDone(false);
        return;
    }
    current = index;
    bool credentialsDropped = false;
    const QUrl url = requestAddress(addresses.at(index), &credentialsDropped);
    const QString reference = batch.at(index).text.toHtmlEscaped();
    // A relative address can be a valid QUrl but has no host, so validity alone would not be
    // enough.
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        const QString reason = QLatin1String("Not an http or https address: ") + url.toString(QUrl::RemoveUserInfo);
        errorText += QLatin1Char('\n') + reason;
        emit httpMsg(QLatin1String("<p>Online search for ") + reference + QLatin1String(" failed: ") +
                     reason.toHtmlEscaped() + QLatin1String("</p>"));
        emit refDone(batch.at(index));
        allDone(true);
        return;
    }
    if (credentialsDropped) {
        emit httpMsg(QLatin1String("<p>The user name and password of ") +
                     url.toString(QUrl::FullyEncoded).toHtmlEscaped() +
                     QLatin1String(" were not sent: plain http would show them to anyone on the way; "
                                   "use an https address</p>"));
    }
    QNetworkRequest request(url);
    // The service may be absent: a request ends after this time at most.
    request.setTransferTimeout(refSettings::timeout());
    reply = client->get(request);
    connect(reply, &QNetworkReply::finished, this, &HttpRefs::httpRequestFinished);
}

void HttpRefs::httpRequestFinished()
{
    // The member is cleared before any signal goes out, so a slot that starts a new batch does not
    // find this finished reply and abort it. Deletion is deferred because the reply is still
    // emitting its signal and is read below.
    QNetworkReply *answer = reply;
    reply = nullptr;
    answer->deleteLater();
    const QUrl url = answer->request().url();
    const QVariant status = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The status is missing when no HTTP answer came at all, as with a refused connection; that
    // case goes on to the error branch below.
    if (status.isValid() && status.toInt() != 200) {
        // The service refused: this request and the rest of the batch are dropped.
        headerFailed = true;
        errorText += QLatin1Char('\n') + answer->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        allDone(true);
        return;
    }
    CifReference &reference = batch[current];
    // dropRunningRequest disconnects a reply before aborting it, so a cancelled request that
    // arrives here is taken as timed out.
    if (answer->error() != QNetworkReply::NoError) {
        const QString reason =
            answer->error() == QNetworkReply::OperationCanceledError
                ? QStringLiteral("No answer from %1 within %2 ms").arg(url.host()).arg(refSettings::timeout())
                : answer->errorString();
        errorText += QLatin1Char('\n') + reason;
        emit httpMsg(QLatin1String("<p>Online search for ") + reference.text.toHtmlEscaped() + QLatin1String("<br/>(") +
                     requestPath(url).toHtmlEscaped() + QLatin1String(")<br/>failed: ") + reason.toHtmlEscaped() +
                     QLatin1String("</p>"));
        const int number = batchNumber;
        // The slots get a copy: one that starts a new batch replaces the list that the local
        // reference points into.
        emit refDone(CifReference(reference));
        // After such a restart the old batch ends silently, and allRefsDone is left to the new
        // one.
        if (number == batchNumber)
            allDone(true);
        return;
    }
    const QString text = QString::fromUtf8(answer->readAll());
    // The placeholder is for the log paragraph alone.
    const QString shown = text.trimmed().isEmpty() ? QStringLiteral("NOTHING") : text.toHtmlEscaped();
    emit httpMsg(QLatin1String("<p>Online search for ") + reference.text.toHtmlEscaped() + QLatin1String("<br/>(") +
                 requestPath(url).toHtmlEscaped() + QLatin1String(")<br/>returned:</p><p>") + shown +
                 QLatin1String("</p>"));
    // Stored as decoded: a blank answer stays blank.
    reference.queryPath = text;
    // The number is taken before the emit, for comparison afterwards. Without the check, a batch
    // started by a slot would have a second request sent over its first.
    const int number = batchNumber;
    emit refDone(CifReference(reference));
    if (number == batchNumber)
        sendRequest(current + 1);
}

void HttpRefs::allDone(bool error)
{
    current = -1;
    // Each reason in errorText begins with a line feed, so a failure reads "ERROR", an empty line
    // and then the reason.
    emit allRefsDone((error ? QLatin1String("ERROR\n") : QLatin1String("OK\n")) + errorText);
}

void HttpRefs::dropRunningRequest()
{
    if (reply == nullptr)
        return;
    QNetworkReply *running = reply;
    reply = nullptr;
    // The order matters: abort emits finished at once, and httpRequestFinished, if still
    // connected, would pick up the member just set to null.
    disconnect(running, nullptr, this, nullptr);
    running->abort();
    running->deleteLater();
}
