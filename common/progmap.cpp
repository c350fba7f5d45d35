#include "common/progmap.h"

#include "common/cifencoding.h"

#include <QChar>
#include <QFile>
#include <QStringList>

bool progmap::parseLine(const QString &line, Entry *entry)
{
    // The comment test is made before trimming: an indented "#" is a name.
    if (line.startsWith(QLatin1Char('#')))
        return false;
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return false;

    const int brace = trimmed.indexOf(QLatin1Char('{'));
    if (brace >= 2) {
        // The closing brace is expected last; the last character goes whatever it is.
        entry->key = trimmed.mid(brace + 1, qMax(0, trimmed.length() - brace - 2));
        entry->name = trimmed.left(brace).trimmed().replace(QLatin1Char('%'), QLatin1Char(' '));
    } else {
        entry->name = QString(trimmed).replace(QLatin1Char('%'), QLatin1Char(' '));
        entry->key = entry->name.toUpper();
    }
    return true;
}

bool progmap::readEntries(const QString &fileName, QList<Entry> *entries)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QStringList lines = CifEncoding::decode(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        Entry entry;
        if (parseLine(line, &entry))
            entries->append(entry);
    }
    return true;
}
