#include "common/logstore.h"

#include "common/textescape.h"

// The log keeps every message as it is shown: many quote a CIF, whose
// control characters are written out (textEscape::messageText), and a
// message asked after is looked for in that form.

void logStore::setMessage(const QString &html)
{
    lastKey.clear();
    viewStart = storedLog.size();
    storedLog += textEscape::messageText(html);
}

namespace
{

const QLatin1String lineBreak("<br>");

} // namespace

bool logStore::startMessage(const QString &key)
{
    const bool replacing = !key.isEmpty() && key == lastKey;
    if (replacing)
        storedLog.truncate(lastStored);
    lastKey = key;
    lastStored = storedLog.size();
    return replacing;
}

bool logStore::addKeyedMessage(const QString &message, const QString &key)
{
    const bool replacing = startMessage(key);
    // Appended in place: a message of tens of MB is not copied once more
    // to add the line break.
    storedLog += textEscape::messageText(message);
    storedLog += lineBreak;
    return replacing;
}

bool logStore::takeKeyedMessage(QString &&message, const QString &key)
{
    const bool replacing = startMessage(key);
    // The same buffer where the message holds no control character.
    message = textEscape::messageText(message);
    if (message.size() <= storedLog.size()) {
        storedLog += message;
    } else {
        // A message larger than the log so far (the reader's report of a
        // finding for each of many thousand values) keeps its buffer, and
        // the log goes in front of it: no second buffer of tens of MB is
        // made and filled for it where the message has the room (the
        // reader's report keeps some), else one of the size needed, not
        // the twice as large one a plain prepend would make.
        message.reserve(storedLog.size() + message.size() + lineBreak.size());
        message.prepend(storedLog);
        storedLog.swap(message);
    }
    storedLog += lineBreak;
    return replacing;
}

QStringRef logStore::lastMessage() const
{
    return QStringRef(&storedLog, lastStored, storedLog.size() - lastStored - lineBreak.size());
}

bool logStore::viewShows(const QString &message) const
{
    return storedLog.indexOf(textEscape::messageText(message) + QLatin1String("<br>"), viewStart) != -1;
}

void logStore::viewAll()
{
    lastKey.clear();
    viewStart = 0;
}

void logStore::clearView()
{
    lastKey.clear();
    viewStart = storedLog.size();
}

void logStore::clear()
{
    *this = logStore();
}
