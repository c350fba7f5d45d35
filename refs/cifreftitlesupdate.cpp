#include "refs/cifreftitles.h"

#include "common/filewrite.h"
#include "refs/refsettings.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegExp>
#include <QUrl>

// Keeping "abbrefs.txt" in step with the reference service's copy: a
// version request at every load, and the file itself when the service's
// version is higher. A new file takes effect at the next load.

namespace
{

const char failedCheck[] = "update check failed (nework problem)";

bool answered(QNetworkReply *reply)
{
    return reply->error() == QNetworkReply::NoError &&
           reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
}

} // namespace

void cifRefTitles::requestUpdateFile(const QString &fileName)
{
    if (networkManager == nullptr) {
        networkManager = new QNetworkAccessManager(this);
        connect(networkManager, &QNetworkAccessManager::finished, this, &cifRefTitles::versionRequestFinished);
    }
    QNetworkRequest request(QUrl(refSettings::updateBase() + fileName));
    // An absent service must not leave the check hanging.
    request.setTransferTimeout(refSettings::timeout());
    networkManager->get(request);
}

void cifRefTitles::versionRequestFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    reflogmsg(QStringLiteral("Checking for updates..."), 1);
    const QString address = reply->url().toString();
    // The reference checker's alias file is kept up to date the same way.
    const bool aliases = address.contains(QLatin1String("refaliases"));
    const QString name = aliases ? QStringLiteral("refaliases") : QStringLiteral("abbrefs");
    QString *localVersion = aliases ? &aliasesVersion : &abbrefsVersion;
    if (address.contains(QLatin1String("version.txt")))
        takeVersionReply(reply, name, localVersion);
    else if (address.contains(name + QLatin1String(".txt")))
        takeDataReply(reply, name, localVersion);
}

void cifRefTitles::takeVersionReply(QNetworkReply *reply, const QString &name, QString *localVersion)
{
    // The version line must end within the first 19 characters.
    const QByteArray line = answered(reply) ? reply->readLine(20) : QByteArray();
    QRegExp versionLine(QStringLiteral("#version(\\d+)\\s"));
    bool valid = false;
    int version = 0;
    if (!line.isEmpty() && versionLine.indexIn(QString::fromLatin1(line)) == 0)
        version = versionLine.cap(1).toInt(&valid);
    if (!valid) {
        reflogmsg(QLatin1String(failedCheck), 2);
        return;
    }
    if (version <= localVersion->toInt()) {
        *localVersion = versionLine.cap(1);
        reflogmsg(QStringLiteral("Up-to-date"), 1);
        return;
    }
    pendingVersions.insert(name, versionLine.cap(1));
    requestUpdateFile(name + QLatin1String(".txt"));
}

void cifRefTitles::takeDataReply(QNetworkReply *reply, const QString &name, QString *localVersion)
{
    const QString path = dataFolder + QLatin1Char('/') + name + QLatin1String(".txt");
    const QString version = pendingVersions.take(name);
    // Only a whole, well-formed file replaces the one we have: an error
    // page, an empty body or a broken transfer leaves it as it was.
    const QByteArray body = answered(reply) ? reply->readAll() : QByteArray();
    // "abbrefs.txt" begins with its version line; the alias file has one
    // among its first lines.
    const QRegExp versionLine(name == QLatin1String("refaliases") ? QStringLiteral("(^|\\n)#version\\d+(\\s|$)")
                                                                  : QStringLiteral("^#version\\d+\\s"));
    if (version.isEmpty() || versionLine.indexIn(QString::fromLatin1(body)) == -1) {
        reflogmsg(path + QLatin1String(" not updated: the reference service sent no valid file"), 2);
        return;
    }
    // A failed write never leaves a truncated table behind.
    if (const QString error = fileWrite::whole(path, body); !error.isEmpty()) {
        reflogmsg(path + QLatin1String(" not updated: ") + error, 2);
        return;
    }
    *localVersion = version;
    reflogmsg(path + QLatin1String(" UPDATED (takes affect next time you open Kestrow)"), 1);
}
