#ifndef KESTROW_COMMON_LOGSTORE_H
#define KESTROW_COMMON_LOGSTORE_H

#include "common/logservice.h"

// A log that keeps its messages and knows which of them a view of it would
// show. A layer that runs without a window (cifread's dictionary check) or
// never reports (a dictionary browser) logs into one alone, which costs a
// batch run less than making a widget; the log window keeps its stored log
// in one and shows it.
class logStore : public logService
{
public:
    void setMessage(const QString &html) override;
    bool addKeyedMessage(const QString &message, const QString &key) override;
    bool takeKeyedMessage(QString &&message, const QString &key) override;
    // The last message added, as stored, without the line break after it;
    // valid until the log changes.
    QStringRef lastMessage() const;
    bool viewShows(const QString &message) const override;
    QString logText() const override { return storedLog; }
    // There is nothing to show.
    void showLog() override {}

    // The view shows the whole stored log again, or nothing of it until the
    // next message; clear forgets every message.
    void viewAll();
    void clearView();
    void clear();

private:
    QString storedLog;
    int viewStart = 0;  // where the messages a view would show begin
    // The key of the last message, and where it begins; no key after any
    // change of the view.
    int lastStored = 0;
    QString lastKey;
    // Forgets the last message when it carries key (not empty), and starts
    // a new one; true when it forgot one.
    bool startMessage(const QString &key);
};

#endif
