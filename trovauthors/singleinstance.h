#ifndef KESTROW_TROVAUTHORS_SINGLEINSTANCE_H
#define KESTROW_TROVAUTHORS_SINGLEINSTANCE_H

#include <QObject>
#include <QString>

class QLocalServer;

// One running helper per user: the first start listens on a local socket,
// a later start hands its message to it and ends.
class singleInstance : public QObject
{
    Q_OBJECT

public:
    // The socket name follows from the key and the user's home folder, so
    // that two users (or a test with its own home) never meet.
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
