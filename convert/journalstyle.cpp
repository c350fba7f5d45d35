#include "convert/journalstyle.h"

#include "common/cifstringf.h"

#include <QLatin1String>
#include "common/qtpattern.h"

QString journalStyle::replaceRows(QString text, std::initializer_list<Row> rows)
{
    for (const Row &row : rows)
        text = cifStringF::findreplace(text, QLatin1String(row.first), QLatin1String(row.second));
    return text;
}

QString journalStyle::replaceRegExp(const QString &text, const QString &pattern, const QString &replacement)
{
    QString result = text;
    qtPattern::replaceAll(result, pattern, replacement);
    return result;
}
