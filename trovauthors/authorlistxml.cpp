#include "trovauthors/authorlistxml.h"

#include <QRegExp>

namespace authorListXml {

namespace {

QRegExp minimal(const QString &pattern)
{
    QRegExp rx(pattern);
    rx.setMinimal(true);
    return rx;
}

} // namespace

bool take(const QString &text, const QString &pattern, QString *value)
{
    QRegExp rx = minimal(pattern);
    if (rx.indexIn(text) < 0)
        return false;
    *value = rx.cap(1);
    return true;
}

QString field(const QString &text, const QString &element)
{
    QString value;
    take(text, QLatin1Char('<') + element + QStringLiteral(">(.+)</") + element + QLatin1Char('>'), &value);
    return value.trimmed();
}

QStringList all(const QString &text, const QString &pattern, bool trimmed)
{
    QRegExp rx = minimal(pattern);
    QStringList found;
    for (int pos = 0; (pos = rx.indexIn(text, pos)) >= 0; pos += qMax(1, rx.matchedLength()))
        found.append(trimmed ? rx.cap(1).trimmed() : rx.cap(1));
    return found;
}

void takeWrappers(const QString &text, QString *authors, QString *addresses)
{
    take(text, QStringLiteral("(<vexa:authors[^>]+>.*</vexa:authors>)"), authors);
    take(text, QStringLiteral("(<vexa:addresses[^>]+>.*</vexa:addresses>)"), addresses);
}

} // namespace authorListXml
