#include "paper/cifzunaau.h"

#include "services/cifeditsettings.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPair>
#include <QRegExp>
#include <QTimer>
#include <QUrl>

// The request holds the authors' e-mail addresses: it travels in the body
// of a POST, never in the address, where it would end up in server and
// proxy logs. The call waits for the answer with the window's events
// running, and never longer than orcidTimeout; nothing of the request
// outlives the call.
QList<QPair<QString, QString>> cifZunaAu::lookUpOrcids(const QString &request)
{
    QList<QPair<QString, QString>> found;
    QNetworkAccessManager manager;
    QNetworkRequest call(QUrl(cifeditSettings::orcidsite() + QStringLiteral("/orcid/getvorcid.php")));
    call.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *reply = manager.post(call, QByteArray("json=") + request.toUtf8().toPercentEncoding());

    QEventLoop wait;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &wait, &QEventLoop::quit);
    timer.start(orcidTimeout);
    if (!reply->isFinished())
        wait.exec();

    QString answer;
    if (!reply->isFinished()) {
        reply->abort();
        logmsg(QStringLiteral("The ORCID look-up did not answer in time; the authors are written without ORCID"), 2);
    } else if (reply->error() != QNetworkReply::NoError) {
        logmsg(QStringLiteral("The ORCID look-up failed (%1); the authors are written without ORCID")
                   .arg(reply->errorString().toHtmlEscaped()),
               2);
    } else {
        answer = QString::fromUtf8(reply->readAll());
    }
    delete reply;

    QRegExp object(QStringLiteral("\\{[^\\}]*\"orcid\"\\s*:\\s*\"([^\"]+)\"[^\\}]*\\}"));
    QRegExp id(QStringLiteral("\"id\"\\s*:\\s*\"(orc\\d+)\""));
    int position = 0;
    while ((position = object.indexIn(answer, position)) >= 0) {
        if (id.indexIn(object.cap(0)) >= 0)
            found.append(qMakePair(id.cap(1), object.cap(1)));
        position += qMax(1, object.matchedLength());
    }
    return found;
}
