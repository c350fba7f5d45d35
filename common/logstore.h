#ifndef KESTROW_COMMON_LOGSTORE_H
#define KESTROW_COMMON_LOGSTORE_H

#include "common/logservice.h"

// A log that only keeps its messages, for a layer that runs without a
// window (cifread's dictionary check) or never reports (a dictionary
// browser): it stores and answers as the log window does, whose view then
// always shows the whole stored log, and makes no widget, which would cost
// a batch run more than the check of a small CIF.
class logStore : public logService
{
public:
    void setMessage(const QString &html) override;
    bool addKeyedMessage(const QString &message, const QString &key) override;
    bool viewShows(const QString &message) const override;
    QString logText() const override { return storedLog; }
    // There is nothing to show.
    void showLog() override {}

private:
    QString storedLog;
    int viewStart = 0;  // where the messages a view would show begin
    int lastStored = 0; // where the last message begins
    QString lastKey;
};

#endif
