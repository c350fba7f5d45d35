#include "common/logstore.h"

void logStore::setMessage(const QString &html)
{
    lastKey.clear();
    viewStart = storedLog.size();
    storedLog += html;
}

bool logStore::addKeyedMessage(const QString &message, const QString &key)
{
    const bool replacing = !key.isEmpty() && key == lastKey;
    if (replacing)
        storedLog.truncate(lastStored);
    lastKey = key;
    lastStored = storedLog.size();
    // Appended in place: a message of tens of MB is not copied once more
    // to add the line break.
    storedLog += message;
    storedLog += QLatin1String("<br>");
    return replacing;
}

bool logStore::viewShows(const QString &message) const
{
    return storedLog.indexOf(message + QLatin1String("<br>"), viewStart) != -1;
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
