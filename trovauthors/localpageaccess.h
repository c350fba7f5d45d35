#ifndef KESTROW_TROVAUTHORS_LOCALPAGEACCESS_H
#define KESTROW_TROVAUTHORS_LOCALPAGEACCESS_H

#include <QNetworkAccessManager>
#include <QString>

class QUrl;

// The network of a page window that shows the helper's own pages: it loads
// the files of one folder (by their real paths, so a link there leads
// nowhere else) and the program's built-in resources, and refuses every
// other address. A page filled from a document the user received can then,
// whatever script found its way into it, neither read another file of the
// user's nor send anything to the network.
class localPageAccess : public QNetworkAccessManager
{
public:
    localPageAccess(const QString &folder, QObject *parent);

    bool allows(Operation operation, const QUrl &address) const;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override;

private:
    const QString folder;
};

#endif
