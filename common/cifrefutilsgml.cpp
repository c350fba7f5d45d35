// The members of cifRefUtil that convert between SGML entity names and Unicode.
#include "common/cifrefutil.h"

#include "common/sgmlentities.h"

#include <QChar>
#include <QHash>
#include <QLatin1String>

namespace
{

const QHash<QString, QChar> &characterByName()
{
    static const QHash<QString, QChar> table = [] {
        QHash<QString, QChar> byName;
        byName.reserve(sgmlEntities::rowCount);
        for (int i = 0; i < sgmlEntities::rowCount; ++i)
            byName.insert(QLatin1String(sgmlEntities::rows[i].name), QChar(sgmlEntities::rows[i].character));
        return byName;
    }();
    return table;
}

bool isNameCharacter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace

QString cifRefUtil::sgmlToUnicodeEntities(const QString &text) const
{
    // One pass from left to right: a character written for a reference is
    // never read again, so "&amp;lt;" gives the text "&lt;", as when "&amp;"
    // is replaced after every other name.
    const QHash<QString, QChar> &table = characterByName();
    QString result;
    result.reserve(text.size());
    int position = 0;
    while (position < text.size()) {
        const int ampersand = text.indexOf(QLatin1Char('&'), position);
        if (ampersand < 0) {
            result += text.midRef(position);
            break;
        }
        result += text.midRef(position, ampersand - position);
        int end = ampersand + 1;
        while (end < text.size() && isNameCharacter(text.at(end)))
            ++end;
        if (end < text.size() && text.at(end) == QLatin1Char(';')) {
            const auto found = table.constFind(text.mid(ampersand + 1, end - ampersand - 1));
            if (found != table.constEnd()) {
                result += *found;
                position = end + 1;
                continue;
            }
        }
        result += QLatin1Char('&');
        position = ampersand + 1;
    }
    return result;
}
