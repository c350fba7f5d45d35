#ifndef KESTROW_COMMON_LOGSERVICE_H
#define KESTROW_COMMON_LOGSERVICE_H

#include <QString>

class QWidget;

// The log as the layers below the windows know it: they report into it and
// read back what it holds. The log window implements it; the layers never
// see the window itself, so a change to the window cannot reach down here.
class logService
{
public:
    virtual ~logService() = default;

    // Replaces the view by html, which is also appended to the stored log.
    virtual void setMessage(const QString &html) = 0;
    // Adds message, in place of the last message when both carry the same
    // key that is not empty; true when it replaced one.
    virtual bool addKeyedMessage(const QString &message, const QString &key) = 0;
    // addKeyedMessage of a message handed over, which the log may keep in
    // its own buffer rather than copy: a report of tens of MB.
    virtual bool takeKeyedMessage(QString &&message, const QString &key) { return addKeyedMessage(message, key); }
    // Whether message was added since the view was last emptied or replaced,
    // so that the view shows it.
    virtual bool viewShows(const QString &message) const = 0;
    // Everything stored, each message followed by "<br>".
    virtual QString logText() const = 0;
    // Brings the log in front of the user.
    virtual void showLog() = 0;
};

// A new log window for the given owner. Declared here for the layers that
// keep a log and defined with the window, which sits above them.
logService *makeLogWindow(QWidget *parent);

#endif
