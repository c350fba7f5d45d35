#include "trovauthors/localpageaccess.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

// The answer to a refused address: an error, and no byte.
class refusedReply : public QNetworkReply
{
public:
    refusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest &request, QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        setError(ContentAccessDenied, QStringLiteral("The helper's pages reach no address outside their folder."));
        setFinished(true);
        // The page connects to the reply after it is made.
        QTimer::singleShot(0, this, [this]() {
            emit errorOccurred(ContentAccessDenied);
            emit finished();
        });
    }

    void abort() override {}
    qint64 bytesAvailable() const override { return 0; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

} // namespace

localPageAccess::localPageAccess(const QString &folder, QObject *parent)
    : QNetworkAccessManager(parent), folder(folder)
{
}

bool localPageAccess::allows(Operation operation, const QUrl &address) const
{
    if (operation != GetOperation && operation != HeadOperation)
        return false;
    const QString scheme = address.scheme();
    if (scheme == QLatin1String("qrc") || scheme == QLatin1String("data"))
        return true;
    if (scheme != QLatin1String("file") || !address.host().isEmpty())
        return false;
    const QString own = QFileInfo(folder).canonicalFilePath();
    const QString real = QFileInfo(address.toLocalFile()).canonicalFilePath();
    return !own.isEmpty() && real.startsWith(own + QLatin1Char('/'));
}

QNetworkReply *localPageAccess::createRequest(Operation operation, const QNetworkRequest &request,
                                              QIODevice *outgoingData)
{
    if (!allows(operation, request.url()))
        return new refusedReply(operation, request, this);
    return QNetworkAccessManager::createRequest(operation, request, outgoingData);
}
