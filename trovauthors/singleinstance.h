#ifndef KESTROW_TROVAUTHORS_SINGLEINSTANCE_H
#define KESTROW_TROVAUTHORS_SINGLEINSTANCE_H

#include <QObject>
#include <QString>

class QLocalServer;

// One running helper per user: the first start listens on a local socket,
// a later start hands its message to it and ends. The socket lies in a
// folder only the user can enter, and each end checks that the other runs
// as the same user, so that nobody else can take a message or hold the
// place of the running helper.
class singleInstance : public QObject
{
    Q_OBJECT

public:
    // The socket's path follows from the user's private folder (the runtime
    // folder), the key and the home folder, so that two users (or a test
    // with its own home) never meet. Empty, and no instance is single, when
    // the user has no private folder for it.
    explicit singleInstance(const QString &key, QObject *parent = nullptr);

    // Sends message to a running instance; true when it was delivered.
    bool sendMessage(const QString &message, int timeoutMs);
    // Becomes the running instance; false when the socket cannot be made.
    bool listen();

    QString serverName() const { return name; }

signals:
    void messageReceived(const QString &message);

private:
    void readConnection();

    QString name;
    QLocalServer *server = nullptr;
};

#endif
